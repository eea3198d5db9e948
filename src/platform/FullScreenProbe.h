#pragma once

#include <optional>
#include <string>

namespace quivvo::platform {

/**
 * Whether the window in front fills the screen (a video, a presentation, a game), asked just before a movement is
 * due: a movement then shows a player's controls or moves a slide's pointer. Exists only where the session lets a
 * program know (X11, Windows); a Wayland compositor keeps the other programs' windows to itself.
 */
class FullScreenProbe {
public:
    virtual ~FullScreenProbe() = default;

    /** True while a full-screen window (or a presentation, or the user's "busy" state) is in front; empty when
     * the answer cannot be had just now (no window is active, the window manager does not say). */
    virtual std::optional<bool> fullScreenInFront() = 0;

    /** Where the answer comes from, for the log, e.g. "_NET_ACTIVE_WINDOW and _NET_WM_STATE". */
    virtual std::string source() const = 0;
};

} // namespace quivvo::platform
