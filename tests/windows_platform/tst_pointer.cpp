// Relative movement through SendInput, the exact return through the absolute position, and the buttons held.

#include "TestHarness.h"
#include "WineDesktop.h"
#include "win/WinPointerInjector.h"

#include <string>
#include <windows.h>

using namespace quivvo::platform;

// Drives the system's real cursor and mouse buttons and checks that WinPointerInjector reports
// what happened. Each movement test first sets an absolute position, so where the cursor was
// before does not matter. The button tests press through SendInput by way of Press and read the
// state back through heldState. Cursor and buttons are shared by the whole desktop, so a button
// left down would spoil the next test, which is why Press also releases in its destructor.
QV_TEST(positionIsTheSystemsCursor)
{
    quivvo::wintest::useTheDesktop();
    WinPointerInjector pointer;
    pointer.moveTo({200, 150});
    const auto where = pointer.position();
    QV_CHECK(where.has_value());
    QV_COMPARE(where->x, 200);
    QV_COMPARE(where->y, 150);
    POINT cursor{};
    QV_CHECK(GetCursorPos(&cursor));
    QV_COMPARE(cursor.x, 200L);
    QV_COMPARE(cursor.y, 150L);
}

QV_TEST(relativeMovementGoesUpLeftThenTheStartIsRestoredExactly)
{
    quivvo::wintest::useTheDesktop();
    WinPointerInjector pointer;
    const PointerPosition start{300, 240};
    pointer.moveTo(start);
    // An empty optional never equals a value, so this fails as well when the position cannot be
    // read.
    QV_CHECK(pointer.position() == start);

    // The system's pointer acceleration may stretch the distance, never turn it around.
    pointer.moveBy(-10, -10);
    const auto out = pointer.position();
    QV_CHECK(out.has_value());
    // From 300 the cursor must land between 260 and 299, and from 240 between 200 and 239: some
    // movement, at most four times the ten asked for.
    QV_CHECK(out->x < start.x && out->x >= start.x - 40);
    QV_CHECK(out->y < start.y && out->y >= start.y - 40);

    pointer.moveBy(10, 10);
    const auto back = pointer.position();
    QV_CHECK(back.has_value());
    QV_CHECK(back->x > out->x && back->y > out->y);
    // Acceleration may make the way back differ from the way out, so only its direction is checked
    // above; the absolute move makes up any difference.
    if (!(*back == start)) {
        pointer.moveTo(start);
    }
    QV_CHECK(pointer.position() == start);
}

namespace {

std::string heldState(WinPointerInjector& pointer)
{
    // The answer has three states: an empty optional means the buttons could not be told, which
    // must not pass for released.
    const auto held = pointer.buttonHeld();
    return !held ? "unknown" : *held ? "held" : "released";
}

/** One button pressed through SendInput, as a mouse presses it, and released again at the latest when it goes. */
class Press {
public:
    Press(DWORD down, DWORD up, DWORD data) : m_up(up), m_data(data) { QV_COMPARE(send(down), 1u); }
    ~Press()
    {
        // Zero marks a button that release() has already let go.
        if (m_up != 0) {
            send(m_up); // unchecked: a destructor must not throw
        }
    }
    // A copy would send the release a second time from its own destructor.
    Press(const Press&) = delete;
    Press& operator=(const Press&) = delete;
    void release()
    {
        const UINT sent = send(m_up);
        // Cleared before the check, so that a failed comparison does not make the destructor send
        // the release again.
        m_up = 0;
        QV_COMPARE(sent, 1u);
    }

private:
    UINT send(DWORD flags) const
    {
        INPUT input{};
        input.type = INPUT_MOUSE;
        input.mi.dwFlags = flags;
        // The X buttons share their down and up flags and differ only in this field; for the other
        // buttons it is 0.
        input.mi.mouseData = m_data;
        // SendInput returns how many events it inserted, so 1 means success.
        return SendInput(1, &input, sizeof input);
    }
    DWORD m_up;
    DWORD m_data;
};

} // namespace

QV_TEST(eachHeldButtonIsSeenUntilItIsReleased)
{
    quivvo::wintest::useTheDesktop();
    struct Button {
        const char* name;
        DWORD down;
        DWORD up;
        DWORD data;
    };
    const Button buttons[] = {
        {"left", MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 0},
        {"right", MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, 0},
        {"middle", MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, 0},
        {"back (X1)", MOUSEEVENTF_XDOWN, MOUSEEVENTF_XUP, XBUTTON1},
        {"forward (X2)", MOUSEEVENTF_XDOWN, MOUSEEVENTF_XUP, XBUTTON2},
    };
    WinPointerInjector pointer;
    QV_COMPARE(heldState(pointer), std::string("released"));
    for (const Button& button : buttons) {
        Press press(button.down, button.up, button.data);
        QV_COMPARE_IN(button.name, heldState(pointer), std::string("held"));
        press.release();
        QV_COMPARE_IN(button.name, heldState(pointer), std::string("released"));
    }
}

QV_TEST(aButtonStillHeldCountsWhenAnotherIsReleased)
{
    quivvo::wintest::useTheDesktop();
    WinPointerInjector pointer;
    Press left(MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 0);
    Press right(MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, 0);
    // The button pressed first is released first, so the state must come from the one still down
    // and not from the latest event.
    left.release();
    QV_COMPARE(heldState(pointer), std::string("held"));
    right.release();
    QV_COMPARE(heldState(pointer), std::string("released"));
}

QV_MAIN
