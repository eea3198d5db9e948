#include "X11Backend.h"

#include "../MonotonicTicks.h"

#include <X11/extensions/XTest.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
// The extension's request and reply as they go over the wire, for XCB's generic request call.
#include <X11/Xmd.h>
#include <X11/extensions/saverproto.h>
#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <array>
#include <cstdlib>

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
    int major = 0;
    int minor = 0;
    m_hasXTest = XTestQueryExtension(m_display, &eventBase, &errorBase, &major, &minor) != 0;
}

X11Connection::~X11Connection()
{
    XCloseDisplay(m_display);
}

namespace {

// XCB keeps the extension's opcode here once it has asked the server for it.
xcb_extension_t screenSaverExtension{ScreenSaverName, 0};

static_assert(sizeof(xScreenSaverQueryInfoReq) == sz_xScreenSaverQueryInfoReq);
static_assert(sizeof(xScreenSaverQueryInfoReply) == sz_xScreenSaverQueryInfoReply);

} // namespace

X11IdleClock::X11IdleClock(std::shared_ptr<X11Connection> connection)
    : m_connection(std::move(connection)), m_start(monotonicTickCount())
{
    Display* display = m_connection->display();
    m_root = static_cast<std::uint32_t>(DefaultRootWindow(display));
    m_xcb = xcb_connect(DisplayString(display), nullptr);
    if (xcb_connection_has_error(m_xcb) == 0) {
        const xcb_query_extension_reply_t* extension = xcb_get_extension_data(m_xcb, &screenSaverExtension);
        m_hasScreenSaver = extension != nullptr && extension->present != 0;
    }
}

X11IdleClock::~X11IdleClock()
{
    // Also what an unanswered question leaves behind.
    xcb_disconnect(m_xcb);
}

std::uint32_t X11IdleClock::idleMilliseconds()
{
    // A server that cannot tell reports no input at all: the idle time keeps growing and nothing counts as
    // the user's activity. A server that is gone is not asked again.
    if (!m_hasScreenSaver || xcb_connection_has_error(m_xcb) != 0) {
        m_question.reset();
        return monotonicTickCount() - m_start;
    }
    bool answered = !m_question || takeAnswer(false);
    std::uint32_t now = monotonicTickCount();
    if (answered && !(m_answer && recentEnough(m_answer->askedAt, m_answer->inputsBefore, now))) {
        // Nothing recent enough to age: this reading waits for the server.
        if (m_question && !recentEnough(m_question->askedAt, m_question->inputsBefore, now)) {
            xcb_discard_reply(m_xcb, m_question->sequence);
            m_question.reset();
        }
        if (!m_question) {
            ask();
        }
        answered = m_question && takeAnswer(true);
        now = monotonicTickCount();
    }
    // The next reading's answer is on its way while the program sleeps.
    if (!m_question && xcb_connection_has_error(m_xcb) == 0) {
        ask();
    }
    if (!answered || !m_answer) {
        return now - m_start;
    }
    return m_answer->idle + (now - m_answer->askedAt);
}

void X11IdleClock::ask()
{
    const std::uint64_t inputs = m_connection->inputsSent();
    if (m_inputsSynced != inputs) {
        // The program's movements went over the other connection: once this returns the server has handled them,
        // so the answer counts them.
        XSync(m_connection->display(), False);
        m_inputsSynced = inputs;
    }
    const std::uint32_t askedAt = monotonicTickCount();
    xScreenSaverQueryInfoReq request{};
    request.drawable = m_root;
    // XCB fills in the opcodes and the length, and needs two entries of its own before the request's.
    std::array<iovec, 4> parts{};
    parts[2].iov_base = &request;
    parts[2].iov_len = sz_xScreenSaverQueryInfoReq;
    static const xcb_protocol_request_t protocol{2, &screenSaverExtension, X_ScreenSaverQueryInfo, 0};
    // Checked: a refusal comes back with the answer rather than as an event nobody reads.
    const unsigned int sequence = xcb_send_request(m_xcb, XCB_REQUEST_CHECKED, parts.data() + 2, &protocol);
    if (sequence == 0) {
        return;
    }
    xcb_flush(m_xcb);
    m_question = Question{sequence, askedAt, inputs};
}

bool X11IdleClock::takeAnswer(bool wait)
{
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (wait) {
        reply = xcb_wait_for_reply(m_xcb, m_question->sequence, &error);
    } else if (xcb_poll_for_reply(m_xcb, m_question->sequence, &reply, &error) == 0) {
        // Not here yet: the answer before it is still good for a while.
        return true;
    }
    const Question question = *m_question;
    m_question.reset();
    std::free(error);
    // Nothing is selected on this connection, but the server sends some events to every client (a new keyboard
    // mapping): read along with the answers, they would pile up.
    while (xcb_generic_event_t* event = xcb_poll_for_queued_event(m_xcb)) {
        std::free(event);
    }
    if (reply == nullptr) {
        // Refused, or the connection is gone: nothing to age any more either.
        m_answer.reset();
        return false;
    }
    const auto* info = static_cast<const xScreenSaverQueryInfoReply*>(reply);
    m_answer = Answer{static_cast<std::uint32_t>(info->idle), question.askedAt, question.inputsBefore};
    std::free(reply);
    return true;
}

bool X11IdleClock::recentEnough(std::uint32_t askedAt, std::uint64_t inputsBefore, std::uint32_t now) const
{
    // An answer from before the program's own movement would hide that movement from the next reading and
    // show it one later, when it looks like the user's.
    return inputsBefore == m_connection->inputsSent() && now - askedAt <= maxAnsweredAgeMs;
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
    m_connection->noteInputSent();
    XTestFakeRelativeMotionEvent(display, dx, dy, CurrentTime);
    XFlush(display);
}

namespace {

/** The core pointer as the server keeps it, asked about the default screen's root window. */
struct PointerQuery {
    bool onThisScreen = false;
    int rootX = 0;
    int rootY = 0;
    unsigned int mask = 0; ///< modifier keys and buttons; filled in even when the pointer is on another screen
};

PointerQuery queryPointer(Display* display)
{
    PointerQuery query;
    Window root = 0;
    Window child = 0;
    int winX = 0;
    int winY = 0;
    query.onThisScreen = XQueryPointer(display, DefaultRootWindow(display), &root, &child, &query.rootX,
                                       &query.rootY, &winX, &winY, &query.mask) != False;
    return query;
}

} // namespace

std::optional<PointerPosition> X11PointerInjector::position()
{
    const PointerQuery query = queryPointer(m_connection->display());
    if (!query.onThisScreen) {
        return std::nullopt;
    }
    return PointerPosition{query.rootX, query.rootY};
}

std::optional<bool> X11PointerInjector::buttonHeld()
{
    const PointerQuery query = queryPointer(m_connection->display());
    return (query.mask & (Button1Mask | Button2Mask | Button3Mask | Button4Mask | Button5Mask)) != 0;
}

void X11PointerInjector::moveTo(PointerPosition where)
{
    Display* display = m_connection->display();
    m_connection->noteInputSent();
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
