#pragma once

#include "../IdleClock.h"
#include "../PointerInjector.h"

#include <cstdint>
#include <memory>
#include <optional>

struct _XDisplay;
struct xcb_connection_t;

namespace quivvo::platform {

/** One connection to the X server, shared by the X11 services. */
class X11Connection final {
public:
    /** Opens the display named by DISPLAY; returns nothing when that fails. */
    static std::shared_ptr<X11Connection> open();
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    _XDisplay* display() const { return m_display; }
    bool hasXTest() const { return m_hasXTest; }

    /** Counts the pointer movements sent through this connection, so that a reading taken before one is known. */
    void noteInputSent() { ++m_inputsSent; }
    std::uint64_t inputsSent() const { return m_inputsSent; }

private:
    explicit X11Connection(_XDisplay* display);
    _XDisplay* m_display;
    bool m_hasXTest = false;
    std::uint64_t m_inputsSent = 0;
};

/**
 * Idle time as the MIT-SCREEN-SAVER extension reports it, read without waiting for the X server: each reading
 * asks for the next one, and the answer, read at the following call, is aged by the time since it was asked for.
 * A user's input therefore shows one call later than it would with a round trip per call. A call finds no recent
 * enough answer (the first, one after a pause longer than maxAnsweredAgeMs, one after a movement of the program's
 * own X11PointerInjector) waits for a fresh one, so the program's own movement shows at the very next call.
 *
 * The questions go over an XCB connection of the clock's own to the same display: an error or a lost server is
 * then the clock's to handle, where Xlib would end the program. Without the extension, after an error and with the
 * server gone the idle time counts from the clock's creation, as if nobody had touched anything since.
 */
class X11IdleClock final : public IdleClock {
public:
    explicit X11IdleClock(std::shared_ptr<X11Connection> connection);
    ~X11IdleClock() override;
    X11IdleClock(const X11IdleClock&) = delete;
    X11IdleClock& operator=(const X11IdleClock&) = delete;

    std::uint32_t idleMilliseconds() override;
    std::uint32_t tickCount() override;
    std::string source() const override;

    /**
     * The oldest answer that is aged rather than asked for again: two samples' worth at one every 500 ms, so that
     * a late timer never costs a round trip, while a reading after a longer pause is never older than this.
     */
    static constexpr std::uint32_t maxAnsweredAgeMs = 1000;

private:
    /** A question on its way: its sequence number on the connection, and what was so when it was asked. */
    struct Question {
        unsigned int sequence = 0;
        std::uint32_t askedAt = 0;
        std::uint64_t inputsBefore = 0;
    };
    /** The server's idle time at the moment it was asked for (askedAt, on our tick count). */
    struct Answer {
        std::uint32_t idle = 0;
        std::uint32_t askedAt = 0;
        std::uint64_t inputsBefore = 0;
    };

    void ask();
    /** Takes the answer to the question on its way, waiting for it or not; false when the server refused it. */
    bool takeAnswer(bool wait);
    /** Whether an answer to a question asked then can stand for the idle time now. */
    bool recentEnough(std::uint32_t askedAt, std::uint64_t inputsBefore, std::uint32_t now) const;

    std::shared_ptr<X11Connection> m_connection;
    xcb_connection_t* m_xcb = nullptr;
    std::uint32_t m_root = 0;
    bool m_hasScreenSaver = false;
    std::uint32_t m_start;
    /** The count of the program's movements that the server is known to have handled. */
    std::uint64_t m_inputsSynced = 0;
    std::optional<Question> m_question;
    std::optional<Answer> m_answer;
};

/** Relative motion through XTest, which the server counts as real input and accelerates like a mouse. */
class X11PointerInjector final : public PointerInjector {
public:
    explicit X11PointerInjector(std::shared_ptr<X11Connection> connection);
    void moveBy(int dx, int dy) override;
    std::optional<PointerPosition> position() override;
    void moveTo(PointerPosition where) override;
    /** The buttons' state as the server keeps it for the core pointer, whichever window holds a grab. */
    std::optional<bool> buttonHeld() override;

private:
    std::shared_ptr<X11Connection> m_connection;
};

/**
 * Makes the window manager map the window in the normal state next time, whatever WM_HINTS asked for before:
 * a minimized window keeps "iconic" there after it was hidden, and a window manager maps it as an icon again.
 * A window that is gone is left alone.
 */
void x11MapNextInNormalState(X11Connection& connection, unsigned long window);

} // namespace quivvo::platform
