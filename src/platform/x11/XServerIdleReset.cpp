#include "XServerIdleReset.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace quivvo::platform {

XServerIdleReset::XServerIdleReset(std::string displayName) : m_displayName(std::move(displayName))
{
}

bool XServerIdleReset::reset(std::string& whyNot)
{
    // libxcb, not Xlib: a server that goes away while we talk to it is an error to report here, where Xlib would
    // end the program.
    xcb_connection_t* connection = xcb_connect(m_displayName.empty() ? nullptr : m_displayName.c_str(), nullptr);
    const auto closeConnection = [](xcb_connection_t* c) { xcb_disconnect(c); };
    std::unique_ptr<xcb_connection_t, decltype(closeConnection)> owner(connection, closeConnection);
    if (const int error = xcb_connection_has_error(connection); error != 0) {
        whyNot = "cannot connect to the X server (xcb error " + std::to_string(error) + ")";
        return false;
    }
    // Waited for, so the reset is done before the connection closes and a refusal is seen.
    const xcb_void_cookie_t cookie = xcb_force_screen_saver_checked(connection, XCB_SCREEN_SAVER_RESET);
    if (xcb_generic_error_t* error = xcb_request_check(connection, cookie)) {
        whyNot = "the X server refused the reset (error " + std::to_string(error->error_code) + ")";
        std::free(error);
        return false;
    }
    if (const int error = xcb_connection_has_error(connection); error != 0) {
        whyNot = "the X server closed the connection (xcb error " + std::to_string(error) + ")";
        return false;
    }
    return true;
}

} // namespace quivvo::platform
