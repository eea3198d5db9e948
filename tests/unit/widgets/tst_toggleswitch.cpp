// The toggle switch: which changes report clicked(), by the user and by code, and how it looks.

#include "widgets/ToggleSwitch.h"

#include <memory>
#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>

using quivvo::ToggleSwitch;
using quivvo::ToggleSwitchState;

// Drives two real ToggleSwitch widgets with code assignments and simulated mouse and key events,
// then compares the states read at each clicked() with an expected list. Most cases build a
// Window, call record() on a switch, act through setState() or userAction(), and check the shared
// reported list. A handler added before the start state is set would record that setup too. The
// tests that depend on focus wait for the window to become active before they act. The look test
// needs no window and compares grabbed images instead.
Q_DECLARE_METATYPE(ToggleSwitchState)

namespace {

using States = QList<ToggleSwitchState>;
constexpr auto On = ToggleSwitchState::On;
constexpr auto Off = ToggleSwitchState::Off;

/** A window with two switches, shown and active, so that focus and keys behave as on a desktop. */
struct Window {
    Window()
    {
        auto* layout = new QVBoxLayout(&window);
        // The parent window owns both switches and deletes them with itself, so these raw pointers
        // must not be deleted here.
        first = new ToggleSwitch(&window);
        second = new ToggleSwitch(&window);
        layout->addWidget(first);
        layout->addWidget(second);
        window.show();
        // Activation is only requested here and completes later, so keyboard tests must still call
        // qWaitForWindowActive() first.
        window.activateWindow();
    }

    /** The state seen by every clicked() of the switch, read inside the handler as the dialog will. */
    void record(ToggleSwitch* which)
    {
        // Reading State() inside the handler proves that the new state is in place before the
        // signal goes out. The lambda holds this, so a Window must not be copied or moved after
        // the call, and a second call for the same switch would record each click twice.
        QObject::connect(which, &ToggleSwitch::clicked, which, [this, which] { reported << which->State(); });
    }

    QWidget window;
    ToggleSwitch* first;
    ToggleSwitch* second;
    // Both switches append here in order of arrival. An entry does not tell which one sent it.
    States reported;
};

void userAction(ToggleSwitch* target, const QString& action)
{
    // At the hinted size of 140 by 40 both points lie at mid-height inside the switch, so the
    // caption click must toggle just as the track click does.
    const QPoint onTrack(50, 20);
    const QPoint onCaption(120, 20);
    if (action == "click") {
        QTest::mouseClick(target, Qt::LeftButton, {}, onTrack);
    } else if (action == "click caption") {
        QTest::mouseClick(target, Qt::LeftButton, {}, onCaption);
    } else if (action == "right click") {
        QTest::mouseClick(target, Qt::RightButton, {}, onTrack);
    } else if (action == "release outside") {
        QTest::mousePress(target, Qt::LeftButton, {}, onTrack);
        // The release goes to the switch that saw the press, but 30 pixels past its right edge: x
        // is 170 at a width of 140.
        QTest::mouseRelease(target, Qt::LeftButton, {}, QPoint(target->width() + 30, 20));
    } else if (action == "space") {
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, Qt::Key_Space);
    } else if (action == "held space") {
        target->setFocus(Qt::TabFocusReason);
        QTest::keyPress(target, Qt::Key_Space);
        for (int i = 0; i < 3; ++i) {
            // The last argument marks the press as an auto-repeat, which is how a held key
            // arrives. With the first press and the final release around three of these, the
            // switch must report once.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
            QApplication::sendEvent(target, &repeat);
        }
        QTest::keyRelease(target, Qt::Key_Space);
    } else if (action == "ctrl+space") {
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, Qt::Key_Space, Qt::ControlModifier);
    } else if (action == "return") {
        target->setFocus(Qt::TabFocusReason);
        QTest::keyClick(target, Qt::Key_Return);
    } else {
        // QFAIL returns from this helper only, so the caller's loop still goes on to its next
        // action.
        QFAIL(qPrintable("unknown action " + action));
    }
}

} // namespace

class TestToggleSwitch : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startsOffAt140By40();
    // Qt Test pairs a slot with its _data slot by name, so the two must be renamed together.
    void codeReportsEveryChangeAndNoRepeat_data();
    void codeReportsEveryChangeAndNoRepeat();
    void userToggles_data();
    void userToggles();
    void tabMovesTheFocusAndSpaceTogglesOnlyThatSwitch();
    void disabledSwitchIgnoresTheUserButNotCode_data();
    void disabledSwitchIgnoresTheUserButNotCode();
    void lookShowsStateAndEnabledness();
};

void TestToggleSwitch::startsOffAt140By40()
{
    ToggleSwitch toggle;
    QCOMPARE(toggle.State(), Off);
    QVERIFY(!toggle.isOn());
    QCOMPARE(toggle.sizeHint(), QSize(140, 40));
    QVERIFY(toggle.focusPolicy() & Qt::TabFocus);
    QVERIFY(toggle.focusPolicy() & Qt::ClickFocus);
}

void TestToggleSwitch::codeReportsEveryChangeAndNoRepeat_data()
{
    QTest::addColumn<States>("assigned");
    QTest::addColumn<States>("reported");
    QTest::newRow("off to on") << States{On} << States{On};
    QTest::newRow("off to off") << States{Off} << States{};
    QTest::newRow("on, then on again") << States{On, On} << States{On};
    QTest::newRow("on and back") << States{On, Off} << States{On, Off};
    // Starting from Off, the first Off changes nothing, On reports, the second On does not, Off
    // reports, its repeat does not, and the last On reports: On, Off, On.
    QTest::newRow("repeats among changes") << States{Off, On, On, Off, Off, On} << States{On, Off, On};
}

void TestToggleSwitch::codeReportsEveryChangeAndNoRepeat()
{
    QFETCH(States, assigned);
    QFETCH(States, reported);
    Window w;
    w.record(w.first);
    for (const ToggleSwitchState state : assigned) {
        w.first->setState(state);
        QCOMPARE(w.first->State(), state);
    }
    QCOMPARE(w.reported, reported);

    // The bool form is the same assignment.
    w.reported.clear();
    // The rows end in different states, so the check starts from whatever is left. After "on and
    // back" this is false: assigning false must report nothing, and assigning true must report On.
    const bool on = w.first->isOn();
    w.first->setState(on);
    QCOMPARE(w.reported, States{});
    w.first->setState(!on);
    QCOMPARE(w.reported, States{on ? Off : On});
}

void TestToggleSwitch::userToggles_data()
{
    QTest::addColumn<ToggleSwitchState>("start");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<States>("reported");
    QTest::newRow("click turns on") << Off << QStringList{"click"} << States{On};
    QTest::newRow("click turns off") << On << QStringList{"click"} << States{Off};
    QTest::newRow("every click reports") << Off << QStringList{"click", "click", "click"} << States{On, Off, On};
    QTest::newRow("the caption is part of the switch") << Off << QStringList{"click caption"} << States{On};
    QTest::newRow("space turns on") << Off << QStringList{"space"} << States{On};
    QTest::newRow("space twice") << On << QStringList{"space", "space"} << States{Off, On};
    QTest::newRow("held space toggles once") << Off << QStringList{"held space"} << States{On};
    QTest::newRow("right click does nothing") << Off << QStringList{"right click"} << States{};
    QTest::newRow("letting go outside takes it back") << Off << QStringList{"release outside"} << States{};
    QTest::newRow("ctrl+space is not space") << Off << QStringList{"ctrl+space"} << States{};
    QTest::newRow("return is the dialog's") << Off << QStringList{"return"} << States{};
    QTest::newRow("mouse and keyboard mixed")
        << Off << QStringList{"click", "space", "click caption"} << States{On, Off, On};
}

void TestToggleSwitch::userToggles()
{
    QFETCH(ToggleSwitchState, start);
    QFETCH(QStringList, actions);
    QFETCH(States, reported);
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    // Set before record(), or a row that starts On would see an extra On in front of its expected
    // list.
    w.first->setState(start);
    w.record(w.first);
    for (const QString& action : actions) {
        userAction(w.first, action);
    }
    QCOMPARE(w.reported, reported);
    // The last report must match the final state, and without reports the start state must remain.
    // This catches a change made silently.
    QCOMPARE(w.first->State(), reported.isEmpty() ? start : reported.last());
}

void TestToggleSwitch::tabMovesTheFocusAndSpaceTogglesOnlyThatSwitch()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.first->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.second);
    // Both are recorded, so a toggle of the first switch would show up as an extra entry.
    w.record(w.first);
    w.record(w.second);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(w.reported, States{On});
    QVERIFY(w.second->isOn());
    QVERIFY(!w.first->isOn());
}

void TestToggleSwitch::disabledSwitchIgnoresTheUserButNotCode_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("click") << "click";
    QTest::newRow("space") << "space";
}

void TestToggleSwitch::disabledSwitchIgnoresTheUserButNotCode()
{
    QFETCH(QString, action);
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.first->setEnabled(false);
    w.record(w.first);
    userAction(w.first, action);
    QCOMPARE(w.reported, States{});
    QVERIFY(!w.first->isOn());
    // The dialog still sets a disabled switch off from code, and that is reported.
    w.first->setState(On);
    // This Off counts as a change only because of the On before it. From the initial Off it would
    // report nothing.
    w.first->setState(Off);
    QCOMPARE(w.reported, (States{On, Off}));
}

void TestToggleSwitch::lookShowsStateAndEnabledness()
{
    // Four looks, all different: off, on, and each of them disabled.
    ToggleSwitch toggle;
    // No layout sizes this unshown switch. One fixed size for all grabs leaves painting as the
    // only source of difference.
    toggle.resize(toggle.sizeHint());
    QList<QImage> looks;
    // The images land in the order enabled off, enabled on, disabled off, disabled on. A failure
    // naming looks 0 and 2 thus means that disabling does not alter the off look.
    for (const bool enabled : {true, false}) {
        toggle.setEnabled(enabled);
        for (const ToggleSwitchState state : {Off, On}) {
            toggle.setState(state);
            looks << toggle.grab().toImage();
        }
    }
    for (qsizetype i = 0; i < looks.size(); ++i) {
        // Starting at i + 1 compares each pair once and no image with itself, six comparisons for
        // four looks.
        for (qsizetype j = i + 1; j < looks.size(); ++j) {
            QVERIFY2(looks[i] != looks[j], qPrintable(QString("look %1 equals look %2").arg(i).arg(j)));
        }
    }
}

QTEST_MAIN(TestToggleSwitch)
#include "tst_toggleswitch.moc"
