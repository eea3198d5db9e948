#include "X11FullScreen.h"

#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace quivvo::platform {

namespace {

/** A reply or an error from XCB, freed when it goes. */
template <typename T> struct Freed {
    T* pointer = nullptr;
    ~Freed() { std::free(pointer); }
    Freed() = default;
    Freed(const Freed&) = delete;
    Freed& operator=(const Freed&) = delete;
};

std::uint32_t atom(xcb_connection_t* connection, const char* name)
{
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    Freed<xcb_intern_atom_reply_t> reply;
    reply.pointer = xcb_intern_atom_reply(connection, cookie, nullptr);
    return reply.pointer != nullptr ? reply.pointer->atom : std::uint32_t{XCB_ATOM_NONE};
}

} // namespace

std::unique_ptr<X11FullScreen> X11FullScreen::open(const std::string& displayName)
{
    xcb_connection_t* connection = xcb_connect(displayName.empty() ? nullptr : displayName.c_str(), nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<X11FullScreen>(new X11FullScreen(connection));
}

X11FullScreen::X11FullScreen(xcb_connection_t* connection) : m_xcb(connection)
{
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(m_xcb));
    if (screens.rem > 0) {
        m_root = screens.data->root;
    }
    m_activeWindow = atom(m_xcb, "_NET_ACTIVE_WINDOW");
    m_state = atom(m_xcb, "_NET_WM_STATE");
    m_fullScreen = atom(m_xcb, "_NET_WM_STATE_FULLSCREEN");
}

X11FullScreen::~X11FullScreen()
{
    xcb_disconnect(m_xcb);
}

std::optional<bool> X11FullScreen::fullScreenInFront()
{
    if (xcb_connection_has_error(m_xcb) != 0 || m_root == 0 || m_activeWindow == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    // Nothing is selected on this connection, but the server sends some events to every client (a new keyboard
    // mapping): read along with the answers, they would pile up.
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(m_xcb)) {
        std::free(event);
    }
    Freed<xcb_generic_error_t> error;
    Freed<xcb_get_property_reply_t> active;
    active.pointer = xcb_get_property_reply(
        m_xcb, xcb_get_property(m_xcb, 0, m_root, m_activeWindow, XCB_ATOM_WINDOW, 0, 1), &error.pointer);
    // No window manager that keeps the property, or no window active (a click on the desktop): nothing to tell.
    if (active.pointer == nullptr || active.pointer->type != XCB_ATOM_WINDOW || active.pointer->format != 32 ||
        xcb_get_property_value_length(active.pointer) < 4) {
        return std::nullopt;
    }
    const xcb_window_t window = *static_cast<const xcb_window_t*>(xcb_get_property_value(active.pointer));
    if (window == XCB_WINDOW_NONE) {
        return std::nullopt;
    }
    Freed<xcb_generic_error_t> stateError;
    Freed<xcb_get_property_reply_t> state;
    // A window has few states; 64 is more than the window-manager hints define.
    state.pointer = xcb_get_property_reply(m_xcb, xcb_get_property(m_xcb, 0, window, m_state, XCB_ATOM_ATOM, 0, 64),
                                           &stateError.pointer);
    if (state.pointer == nullptr) {
        // The window went away between the two questions.
        return std::nullopt;
    }
    if (state.pointer->type != XCB_ATOM_ATOM || state.pointer->format != 32) {
        // A window in no particular state has no such property at all.
        return false;
    }
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(state.pointer));
    const int count = xcb_get_property_value_length(state.pointer) / 4;
    for (int i = 0; i < count; ++i) {
        if (atoms[i] == m_fullScreen) {
            return true;
        }
    }
    return false;
}

std::string X11FullScreen::source() const
{
    return "_NET_ACTIVE_WINDOW and _NET_WM_STATE";
}

} // namespace quivvo::platform
