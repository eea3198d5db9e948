#include "X11Backend.h"

#include "../MonotonicTicks.h"

#include <X11/extensions/scrnsaver.h>
#include <X11/extensions/XTest.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace quivvo::platform {

std::shared_ptr<X11Connection> X11Connection::open()
{
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return nullptr;
    }
    return std::shared_ptr<X11Connection>(new X11Connection(display));
}

X11Connection::X11Connection(_XDisplay* display) : m_display(display)
{
    int eventBase = 0;
    int errorBase = 0;
    m_hasScreenSaver = XScreenSaverQueryExtension(m_display, &eventBase, &errorBase) != 0;
    int major = 0;
    int minor = 0;
    m_hasXTest = XTestQueryExtension(m_display, &eventBase, &errorBase, &major, &minor) != 0;
}

X11Connection::~X11Connection()
{
    XCloseDisplay(m_display);
}

X11IdleClock::X11IdleClock(std::shared_ptr<X11Connection> connection)
    : m_connection(std::move(connection)), m_start(monotonicTickCount())
{
}

std::uint32_t X11IdleClock::idleMilliseconds()
{
    // A server that cannot tell reports no input at all: the idle time keeps growing and nothing counts as
    // the user's activity.
    XScreenSaverInfo info{};
    Display* display = m_connection->display();
    if (!m_connection->hasScreenSaverExtension() ||
        XScreenSaverQueryInfo(display, DefaultRootWindow(display), &info) == 0) {
        return monotonicTickCount() - m_start;
    }
    return static_cast<std::uint32_t>(info.idle);
}

std::uint32_t X11IdleClock::tickCount()
{
    return monotonicTickCount();
}

std::string X11IdleClock::source() const
{
    return "the X server (MIT-SCREEN-SAVER)";
}

X11PointerInjector::X11PointerInjector(std::shared_ptr<X11Connection> connection) : m_connection(std::move(connection))
{
}

void X11PointerInjector::moveBy(int dx, int dy)
{
    if (!m_connection->hasXTest()) {
        return;
    }
    Display* display = m_connection->display();
    XTestFakeRelativeMotionEvent(display, dx, dy, CurrentTime);
    XFlush(display);
}

std::optional<PointerPosition> X11PointerInjector::position()
{
    Display* display = m_connection->display();
    Window root = 0;
    Window child = 0;
    int rootX = 0;
    int rootY = 0;
    int winX = 0;
    int winY = 0;
    unsigned int mask = 0;
    if (XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &winX, &winY, &mask) ==
        False) {
        return std::nullopt;
    }
    return PointerPosition{rootX, rootY};
}

void X11PointerInjector::moveTo(PointerPosition where)
{
    Display* display = m_connection->display();
    XWarpPointer(display, None, DefaultRootWindow(display), 0, 0, 0, 0, where.x, where.y);
    XFlush(display);
}

namespace {
int ignoreErrors(Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

void x11MapNextInNormalState(X11Connection& connection, unsigned long window)
{
    Display* display = connection.display();
    // A window destroyed meanwhile must not end the program through Xlib's default error handler.
    XSync(display, False);
    const auto previousHandler = XSetErrorHandler(ignoreErrors);
    if (XWMHints* hints = XGetWMHints(display, window)) {
        if ((hints->flags & StateHint) != 0 && hints->initial_state != NormalState) {
            hints->initial_state = NormalState;
            XSetWMHints(display, window, hints);
        }
        XFree(hints);
    }
    // Done before the caller goes on to map the window through its own connection.
    XSync(display, False);
    XSetErrorHandler(previousHandler);
}

} // namespace quivvo::platform
