// The global shortcut as X11KeyGrab holds it on an X server of the test's own: keys sent by xdotool reach it
// whatever lock is on, a combination another client holds is reported as taken, and once let go it is free again.

#include "platform/x11/X11KeyGrab.h"
#include "PrivateXDisplay.h"

#include <cstdlib>
#include <memory>
#include <poll.h>
#include <QElapsedTimer>
#include <QTest>
#include <X11/keysym.h>
#include <xcb/xcb.h>

using quivvo::platform::EventSource;
using quivvo::platform::KeyCombination;
using quivvo::platform::ShortcutBinding;
using quivvo::platform::X11KeyGrab;
using quivvo::platform::x11KeysymForKey;

// Tests a key grab end to end against a private X server: init() starts one for the test row, the
// test opens a grab on it by display name, binds keys and types with xdotool, and cleanup() stops
// the server. Presses are counted by a callback while pumpUntil() dispatches the grab's event
// source, so a test has to pump before it reads its counter. OtherProgram is a second client on
// the same display and shows from outside whether the keys are held or free. Where xdotool or a
// private display cannot be had, the tests are skipped rather than failed.
Q_DECLARE_METATYPE(ShortcutBinding::State)

namespace {

// How long a key may take to reach the grab; the server hands it on within milliseconds.
constexpr int settleMs = 5'000;
// How long the grab is given to (wrongly) report a press that was not there.
constexpr int quietMs = 300;

// The flags stand in the order control, alt, shift, meta, as combinations() passes them.
// OtherProgram::grabsCtrlAltP() asks the server for the same keys on its own account, so the two
// must change together.
const KeyCombination ctrlAltP{true, true, false, false, "P"};

// The tests compare these names rather than the states themselves, so that a failing QCOMPARE
// prints "taken" against "bound" instead of two values nobody can read.
QString stateName(ShortcutBinding::State state)
{
    switch (state) {
    case ShortcutBinding::State::Bound:
        return QStringLiteral("bound");
    case ShortcutBinding::State::Pending:
        return QStringLiteral("pending");
    case ShortcutBinding::State::Taken:
        return QStringLiteral("taken");
    case ShortcutBinding::State::UnknownKey:
        return QStringLiteral("unknown key");
    case ShortcutBinding::State::Refused:
        return QStringLiteral("refused");
    }
    // The switch has no default, so a compiler can warn when a state is added without a name. A
    // value outside the enumeration ends here and gives a null string, which equals none of the
    // names.
    return {};
}

/** Hands the grab's connection what arrives, as the event loop does, for @p milliseconds or until @p done. */
template <typename Done> bool pumpUntil(EventSource& source, Done done, int milliseconds = settleMs)
{
    // Dispatching comes before asking done, and done before the clock, so a press that is already
    // waiting counts even when no time is left. With a done that stays false this becomes a fixed
    // wait that goes on dispatching; the tests use it so to show that nothing more arrives.
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        source.dispatch();
        if (done()) {
            return true;
        }
        const qint64 left = milliseconds - timer.elapsed();
        if (left <= 0) {
            return false;
        }
        pollfd descriptor{source.descriptor(), POLLIN, 0};
        // Waits for input for 50 ms at the most, or for what is left: 50 with 5000 ms to go, 20
        // with 20 to go. The short steps bring dispatch() round again even when the socket stays
        // quiet, since xcb may already have read an event into its own queue. How poll() ended
        // does not matter, as the loop dispatches either way.
        poll(&descriptor, 1, static_cast<int>(std::min<qint64>(left, 50)));
    }
}

/** Another program on the display, which grabs keys of its own. */
class OtherProgram {
public:
    explicit OtherProgram(const QString& display) : m_connection(xcb_connect(display.toLatin1().constData(), nullptr))
    {
        // The root window of the first screen: a passive grab there catches the keys whichever
        // window below it has the focus, which makes it a grab for the whole screen.
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    // The server drops a client's grabs when its connection closes, so the keys need no release of
    // their own here.
    ~OtherProgram() { xcb_disconnect(m_connection); }
    // The object owns its connection; a copy would disconnect the same one a second time.
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;

    /** The key code the keyboard gives @p keysym at its first level; 0 for none. */
    xcb_keycode_t keycodeOf(xcb_keysym_t keysym)
    {
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        // Both ends of the range count, hence the 1: key codes 8 to 255 make 248, which still fits
        // the eight bits that the request has for it.
        const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
        xcb_get_keyboard_mapping_reply_t* reply = xcb_get_keyboard_mapping_reply(
            m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, count), nullptr);
        xcb_keycode_t found = 0;
        if (reply != nullptr) {
            const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(reply);
            for (int key = 0; key < count && found == 0; ++key) {
                // The reply is one flat table with keysyms_per_keycode entries for a key, so the
                // first entry of a key is what it types without Shift. With 7 entries to a key,
                // the third key's row begins at 14. The search stops at the first match; a missing
                // reply or keysym leaves 0, which is no valid key code.
                if (keysyms[key * reply->keysyms_per_keycode] == keysym) {
                    found = static_cast<xcb_keycode_t>(setup->min_keycode + key);
                }
            }
        }
        std::free(reply);
        return found;
    }

    /**
     * Grabs Ctrl+Alt+P with @p locks on (none: as a program that knows nothing of locks would); whether it got
     * it.
     */
    bool grabsCtrlAltP(std::uint16_t locks = 0)
    {
        const xcb_keycode_t p = keycodeOf(XK_p);
        // The checked request together with xcb_request_check() waits for the server's verdict, so
        // on return the grab either stands or has been refused. The server refuses a key and
        // modifier set that another client holds. It compares modifiers exactly, so a grab with a
        // lock bit is a different grab from the one without, which takenByAnotherProgram() relies
        // on.
        xcb_generic_error_t* error = xcb_request_check(
            m_connection,
            xcb_grab_key_checked(m_connection, 1, m_root,
                                 static_cast<std::uint16_t>(XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | locks), p,
                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        // Key code 0 means any key in this request, so its success would say nothing about P; a
        // keyboard without a p therefore counts as not having got it.
        const bool got = p != 0 && error == nullptr;
        std::free(error);
        return got;
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
};

} // namespace

// QTest runs init() and cleanup() round every data row, so a row begins with a fresh server,
// without locks or grabs left by the one before. The grabs and other programs are locals of the
// tests and are gone before cleanup() stops the server they are connected to.
class TestX11KeyGrab : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase() skips the whole class, so no test has to ask for xdotool again.
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
            QSKIP("xdotool is not installed (package xdotool)");
        }
    }

    void init()
    {
        m_x = std::make_unique<PrivateXDisplay>();
        QString whyNot;
        m_display = m_x->start(whyNot);
        // An empty name means that no server came up; the reason that start() left in whyNot
        // becomes the skip message.
        if (m_display.isEmpty()) {
            QSKIP(qPrintable(whyNot));
        }
    }

    void cleanup() { m_x.reset(); }

    void keysyms_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("keysym"); // 0 for no key

        QTest::newRow("a letter: its small one") << "P" << XK_p;
        QTest::newRow("a digit") << "7" << XK_7;
        QTest::newRow("F1") << "F1" << XK_F1;
        QTest::newRow("F12") << "F12" << XK_F12;
        QTest::newRow("F35") << "F35" << XK_F35;
        QTest::newRow("PgUp") << "PgUp" << XK_Prior;
        QTest::newRow("PgDown") << "PgDown" << XK_Next;
        QTest::newRow("Ins") << "Ins" << XK_Insert;
        QTest::newRow("Del") << "Del" << XK_Delete;
        QTest::newRow("Esc") << "Esc" << XK_Escape;
        QTest::newRow("ScrollLock") << "ScrollLock" << XK_Scroll_Lock;
        QTest::newRow("Backspace") << "Backspace" << XK_BackSpace;
        QTest::newRow("Space") << "Space" << XK_space;
        QTest::newRow("Pause") << "Pause" << XK_Pause;
        QTest::newRow("Print") << "Print" << XK_Print;
        QTest::newRow("Return") << "Return" << XK_Return;
        QTest::newRow("an arrow") << "Left" << XK_Left;
        QTest::newRow("a comma") << "," << XK_comma;
        QTest::newRow("a slash") << "/" << XK_slash;
        // The bytes are UTF-8 for a capital A with diaeresis, U+00C4; its small form has a keysym
        // of its own in the Latin-1 range.
        QTest::newRow("a Latin-1 letter: its small one") << "\xc3\x84" << XK_adiaeresis;
        // Beyond Latin-1 a keysym is the code point plus 0x1000000: the euro sign is U+20AC, so
        // 0x10020ac.
        QTest::newRow("a character past Latin-1") << "\xe2\x82\xac" << 0x10020ac;
        // The function keys run from F1 to F35. F0 and F36 lie just outside, and F01 shows that a
        // leading zero spoils the name.
        QTest::newRow("F0") << "F0" << 0;
        QTest::newRow("F36") << "F36" << 0;
        QTest::newRow("F01") << "F01" << 0;
        QTest::newRow("a name of no key") << "Teleport" << 0;
        QTest::newRow("nothing") << "" << 0;
        QTest::newRow("two characters") << "ab" << 0;
        QTest::newRow("a space by itself") << " " << 0;
    }

    void keysyms()
    {
        QFETCH(QString, key);
        QFETCH(int, keysym);
        const auto found = x11KeysymForKey(key.toStdString());
        // Finding no keysym is compared as 0, the value the rows without a key carry.
        QCOMPARE(found ? int(*found) : 0, keysym);
    }

    void pressedWhateverLockIsOn_data()
    {
        QTest::addColumn<QStringList>("locks"); // the lock keys pressed once before the shortcut

        QTest::newRow("no lock") << QStringList{};
        QTest::newRow("Num Lock") << QStringList{QStringLiteral("Num_Lock")};
        QTest::newRow("Caps Lock") << QStringList{QStringLiteral("Caps_Lock")};
        QTest::newRow("Num Lock and Caps Lock") << QStringList{QStringLiteral("Num_Lock"), QStringLiteral("Caps_Lock")};
    }

    void pressedWhateverLockIsOn()
    {
        QFETCH(QStringList, locks);
        const auto grab = X11KeyGrab::open(m_display.toStdString());
        QVERIFY(grab);
        int presses = 0;
        grab->setPressedCallback([&] { ++presses; });
        const ShortcutBinding binding = grab->bind(ctrlAltP);
        QCOMPARE(stateName(binding.state), stateName(ShortcutBinding::State::Bound));
        const auto source = grab->eventSource();
        // The locks go on after bind(), so the grab must already cover them when they change. The
        // server matches modifiers exactly, and a grab of plain Ctrl+Alt+P would miss the press
        // once Num Lock or Caps Lock adds its bit.
        for (const QString& lock : locks) {
            QCOMPARE(m_x->run(QStringLiteral("xdotool"), {QStringLiteral("key"), lock}), 0);
        }
        QCOMPARE(m_x->run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+p")}), 0);
        QVERIFY(pumpUntil(*source, [&] { return presses >= 1; }));
        // Once per press, and other keys are not the shortcut.
        QCOMPARE(m_x->run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+o")}), 0);
        QCOMPARE(m_x->run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+p")}), 0);
        // The two wrong combinations get quietMs to show up. Waiting above for at least one press
        // and comparing with exactly one only here also catches a single press that is reported
        // twice.
        pumpUntil(
            *source, [] { return false; }, quietMs);
        QCOMPARE(presses, 1);
        QCOMPARE(m_x->run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+p")}), 0);
        QVERIFY(pumpUntil(*source, [&] { return presses >= 2; }));
        QCOMPARE(presses, 2);
    }

    void combinations_data()
    {
        QTest::addColumn<bool>("control");
        QTest::addColumn<bool>("alt");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("meta");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("typed"); // as xdotool names the keys

        QTest::newRow("Meta+F5") << false << false << false << true << "F5"
                                 << "super+F5";
        QTest::newRow("Shift+PgUp") << false << false << true << false << "PgUp"
                                    << "shift+Prior";
        QTest::newRow("Ctrl+,") << true << false << false << false << ","
                                << "ctrl+comma";
        QTest::newRow("Ctrl+Shift+Del") << true << false << true << false << "Del"
                                        << "ctrl+shift+Delete";
        QTest::newRow("Alt+Pause") << false << true << false << false << "Pause"
                                   << "alt+Pause";
        // A character the keyboard types with Shift: the Shift that types it is part of the press.
        QTest::newRow("Ctrl+!") << true << false << false << false << "!"
                                << "ctrl+shift+1";
        // Typed with the same keys as the row before: Shift is already down to type the
        // exclamation mark, so asking for it as well must come to the same press.
        QTest::newRow("Ctrl+Shift+!") << true << false << true << false << "!"
                                      << "ctrl+shift+1";
    }

    void combinations()
    {
        QFETCH(bool, control);
        QFETCH(bool, alt);
        QFETCH(bool, shift);
        QFETCH(bool, meta);
        QFETCH(QString, key);
        QFETCH(QString, typed);
        const auto grab = X11KeyGrab::open(m_display.toStdString());
        QVERIFY(grab);
        int presses = 0;
        grab->setPressedCallback([&] { ++presses; });
        const ShortcutBinding binding = grab->bind({control, alt, shift, meta, key.toStdString()});
        QCOMPARE(stateName(binding.state), stateName(ShortcutBinding::State::Bound));
        QCOMPARE(m_x->run(QStringLiteral("xdotool"), {QStringLiteral("key"), typed}), 0);
        QVERIFY(pumpUntil(*grab->eventSource(), [&] { return presses == 1; }));
    }

    void aKeyHeldDownIsOnePress()
    {
        const auto grab = X11KeyGrab::open(m_display.toStdString());
        QVERIFY(grab);
        int presses = 0;
        grab->setPressedCallback([&] { ++presses; });
        QCOMPARE(stateName(grab->bind(ctrlAltP).state), stateName(ShortcutBinding::State::Bound));
        const auto source = grab->eventSource();
        // Held past the server's repeat delay (660 ms), the key repeats as releases and presses.
        QCOMPARE(m_x->run(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("ctrl+alt+p")}), 0);
        QVERIFY(pumpUntil(*source, [&] { return presses >= 1; }));
        // 1200 ms is 540 ms more than the repeat delay, time enough for repeats to arrive; the
        // count must still be 1 after the key is up.
        pumpUntil(
            *source, [] { return false; }, 1'200);
        QCOMPARE(m_x->run(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("ctrl+alt+p")}), 0);
        pumpUntil(
            *source, [] { return false; }, quietMs);
        QCOMPARE(presses, 1);
        // Let go and pressed again, it is a press again.
        QCOMPARE(m_x->run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+p")}), 0);
        QVERIFY(pumpUntil(*source, [&] { return presses == 2; }));
    }

    void takenByAnotherProgram()
    {
        OtherProgram other(m_display);
        // The other client must be first, since the server keeps the grab of whoever came before.
        // It takes the combination without locks, so the variants with a lock on are still free
        // when bind() tries.
        QVERIFY(other.grabsCtrlAltP());
        const auto grab = X11KeyGrab::open(m_display.toStdString());
        QVERIFY(grab);
        const ShortcutBinding binding = grab->bind(ctrlAltP);
        QCOMPARE(stateName(binding.state), stateName(ShortcutBinding::State::Taken));
        QCOMPARE(QString::fromStdString(binding.detail), QStringLiteral("Ctrl+Alt+P is grabbed by another program"));
        // What it could have had with a lock on is let go again: nothing of it is left on the display.
        OtherProgram third(m_display);
        // The grab object is still alive here, so these two succeed because bind() gave back what
        // it had got, not because its connection closed.
        QVERIFY(third.grabsCtrlAltP(XCB_MOD_MASK_LOCK));
        QVERIFY(third.grabsCtrlAltP(XCB_MOD_MASK_2 | XCB_MOD_MASK_LOCK));
    }

    void unknownKeys_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("detail");

        QTest::newRow("a name of no key") << "Teleport"
                                          << "\"Teleport\" names no key";
        QTest::newRow("nothing") << ""
                                 << "\"\" names no key";
        // A key that a US keyboard, Xvfb's, does not have.
        QTest::newRow("a character the keyboard lacks") << "\xe2\x82\xac"
                                                        << "the keyboard has no key \xe2\x82\xac";
    }

    void unknownKeys()
    {
        QFETCH(QString, key);
        QFETCH(QString, detail);
        const auto grab = X11KeyGrab::open(m_display.toStdString());
        QVERIFY(grab);
        const ShortcutBinding binding = grab->bind({true, true, false, false, key.toStdString()});
        QCOMPARE(stateName(binding.state), stateName(ShortcutBinding::State::UnknownKey));
        QCOMPARE(QString::fromStdString(binding.detail), detail);
    }

    void releasedForOthers_data()
    {
        QTest::addColumn<bool>("byDestructor");
        QTest::newRow("release()") << false;
        QTest::newRow("the grab gone") << true;
    }

    void releasedForOthers()
    {
        QFETCH(bool, byDestructor);
        auto grab = X11KeyGrab::open(m_display.toStdString());
        QVERIFY(grab);
        int presses = 0;
        grab->setPressedCallback([&] { ++presses; });
        QCOMPARE(stateName(grab->bind(ctrlAltP).state), stateName(ShortcutBinding::State::Bound));
        // Fetched before the grab may be destroyed: the pump at the end dispatches this source
        // after grab.reset(), so it has to stay usable beyond the grab's own life.
        const auto source = grab->eventSource();
        OtherProgram other(m_display);
        // Shows that the keys were held to begin with; without it the success after letting go
        // would prove nothing.
        QVERIFY(!other.grabsCtrlAltP());
        if (byDestructor) {
            grab.reset();
        } else {
            grab->release();
        }
        QVERIFY(other.grabsCtrlAltP());
        // Nor does a press reach the grab any more; its connection, should the event loop still hold it, is quiet.
        QCOMPARE(m_x->run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+p")}), 0);
        pumpUntil(
            *source, [] { return false; }, quietMs);
        QCOMPARE(presses, 0);
    }

    void bindingAgainReplacesTheKeys()
    {
        const auto grab = X11KeyGrab::open(m_display.toStdString());
        QVERIFY(grab);
        QCOMPARE(stateName(grab->bind(ctrlAltP).state), stateName(ShortcutBinding::State::Bound));
        QCOMPARE(stateName(grab->bind({true, false, true, false, "F5"}).state),
                 stateName(ShortcutBinding::State::Bound));
        OtherProgram other(m_display);
        // The first combination has to be free once the second is bound. This is asked while the
        // grab still lives and holds Ctrl+Shift+F5.
        QVERIFY(other.grabsCtrlAltP());
        int presses = 0;
        grab->setPressedCallback([&] { ++presses; });
        QCOMPARE(m_x->run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+shift+F5")}), 0);
        QVERIFY(pumpUntil(*grab->eventSource(), [&] { return presses == 1; }));
    }

private:
    std::unique_ptr<PrivateXDisplay> m_x;
    QString m_display;
};

// No QGuiApplication is made, so the test process needs no display of its own; X is reached
// through the private server.
QTEST_GUILESS_MAIN(TestX11KeyGrab)
#include "tst_x11keygrab.moc"
