#pragma once

#include <string>

namespace quivvo::platform {

/**
 * Resets one X server's idle time the way a screen saver's "reset" does (the SYNC extension's IDLETIME counter
 * and the screen saver's timer start again from zero) without moving that server's pointer.
 *
 * Each reset makes a connection of its own and closes it again, so a server that the compositor starts and
 * stops on demand is neither started nor kept up by us, and one that was restarted is reached all the same.
 */
class XServerIdleReset final {
public:
    /** For the display of that name ("" for the one DISPLAY names). */
    explicit XServerIdleReset(std::string displayName);

    /** Resets the server's idle time; false with the reason in whyNot when the server could not be reached. */
    bool reset(std::string& whyNot);

private:
    std::string m_displayName;
};

} // namespace quivvo::platform
