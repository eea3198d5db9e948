#pragma once

#include "../FullScreenProbe.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

struct xcb_connection_t;

namespace quivvo::platform {

/**
 * The window manager's word on the window in front: the root window's _NET_ACTIVE_WINDOW, and whether that window's
 * _NET_WM_STATE holds _NET_WM_STATE_FULLSCREEN. Asked over an XCB connection of the probe's own, so that an error
 * (the window went away between the two questions) or a lost server is the probe's to handle, where Xlib would end
 * the program.
 */
class X11FullScreen final : public FullScreenProbe {
public:
    /** Connects to @p displayName (as DISPLAY spells it; empty for DISPLAY itself); null when no X server answers
     * there. */
    static std::unique_ptr<X11FullScreen> open(const std::string& displayName);
    ~X11FullScreen() override;
    X11FullScreen(const X11FullScreen&) = delete;
    X11FullScreen& operator=(const X11FullScreen&) = delete;

    std::optional<bool> fullScreenInFront() override;
    std::string source() const override;

private:
    explicit X11FullScreen(xcb_connection_t* connection);

    xcb_connection_t* m_xcb;
    std::uint32_t m_root = 0;
    std::uint32_t m_activeWindow = 0;
    std::uint32_t m_state = 0;
    std::uint32_t m_fullScreen = 0;
};

} // namespace quivvo::platform
