#pragma once

#include "../PointerInjector.h"
#include "../x11/XServerIdleReset.h"

#include <memory>
#include <string>

namespace quivvo::platform {

/**
 * Moves the pointer through the compositor and keeps Xwayland's idle time fresh as well.
 *
 * A compositor hands pointer motion to Xwayland only while the pointer is over an X11 window, so X11 programs
 * that read the X server's idle time (its IDLETIME counter) would see every movement made elsewhere as no input
 * at all. Each movement therefore also resets that server's idle time, while an Xwayland of this user runs; one
 * that is not running (a compositor that starts it on demand) is not started for it.
 */
class XwaylandIdleKeeper final : public PointerInjector {
public:
    XwaylandIdleKeeper(std::unique_ptr<PointerInjector> pointer, std::string displayName);

    void moveBy(int dx, int dy) override;
    std::optional<PointerPosition> position() override;
    void moveTo(PointerPosition where) override;

    /** Whether an Xwayland process of this user runs. */
    static bool xwaylandRuns();

private:
    std::unique_ptr<PointerInjector> m_pointer;
    XServerIdleReset m_reset;
    std::string m_displayName;
    bool m_failureReported = false;
};

} // namespace quivvo::platform
