// What assistive technology is told of the custom controls: role, name, state, value and actions, read through
// the same QAccessibleInterface that the desktop's bridge reads. The events that announce a change reach only an
// active bridge, which the offscreen platform has not: the end-to-end test test_accessibility.py hears them.

#include "widgets/Accessibility.h"
#include "widgets/ActivityIndicator.h"
#include "widgets/NumberBox.h"
#include "widgets/StatusBar.h"
#include "widgets/ToggleSwitch.h"

#include <algorithm>
#include <memory>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace quivvo;

namespace {

// Each test puts a control in a fresh window, asks Qt for its accessible interface and compares
// the answers with what the control was given; several then drive the control through that
// interface and count the signals that follow. installAccessibility() runs once, before the first
// interface is asked for. init() runs before each data row, so no control outlives its row by more
// than the next setup. A test that checks a name taken from the caption makes the label the buddy
// of its control. Interfaces of the controls come through iface(), which ends the whole run when
// there is none, so the tests use its result without a null check.
QAccessibleInterface* iface(QObject* object)
{
    QAccessibleInterface* result = QAccessible::queryAccessibleInterface(object);
    if (result == nullptr) {
        qFatal("no accessible interface for %s", object->metaObject()->className());
    }
    return result;
}

} // namespace

// Lets a role be the type of a test data column, as QTest keeps columns in Qt's meta-type system.
// The macro specialises a Qt template, so it has to stand at global scope, outside the anonymous
// namespace.
Q_DECLARE_METATYPE(QAccessible::Role)

class TestAccessibility : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();

    void switchIsACheckBoxNamedByItsCaption_data();
    void switchIsACheckBoxNamedByItsCaption();
    void switchToggleActionActsLikeSpace_data();
    void switchToggleActionActsLikeSpace();

    void numberBoxIsASpinButtonWithItsRange_data();
    void numberBoxIsASpinButtonWithItsRange();
    void numberBoxValueFollowsTheUser_data();
    void numberBoxValueFollowsTheUser();

    void timeBoxReadsItsTime_data();
    void timeBoxReadsItsTime();

    void menuItemIsNamedByItsCaptionAlone_data();
    void menuItemIsNamedByItsCaptionAlone();

    void busyIndicatorIsAProgressBarWithoutRange();
    void statusBarPanesAreNamed();
    void alertAppearsWithItsWholeText();
    void givenRoleReplacesTheClasses_data();
    void givenRoleReplacesTheClasses();

private:
    // Owns the controls of the current row as their parent or ancestor. init() builds the new
    // window before the assignment deletes the old one; the last one goes with the test object,
    // while the application still exists.
    std::unique_ptr<QWidget> m_window;
    // A child of m_window, deleted with it, so the pointer holds only until the next init()
    // replaces both.
    QLabel* m_caption = nullptr;
};

void TestAccessibility::initTestCase()
{
    installAccessibility();
}

void TestAccessibility::init()
{
    m_window = std::make_unique<QWidget>();
    // The ampersand marks an access key and is not part of the name: the tests expect "Run Every
    // :", with the space and the colon kept. The label names nothing until a test calls
    // setBuddy().
    m_caption = new QLabel(QStringLiteral("Run &Every :"), m_window.get());
}

void TestAccessibility::switchIsACheckBoxNamedByItsCaption_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("off") << false << true;
    QTest::newRow("on") << true << true;
    QTest::newRow("on, disabled") << true << false;
}

void TestAccessibility::switchIsACheckBoxNamedByItsCaption()
{
    QFETCH(bool, on);
    QFETCH(bool, enabled);
    auto* toggle = new ToggleSwitch(m_window.get());
    m_caption->setBuddy(toggle);
    toggle->setState(on);
    toggle->setEnabled(enabled);
    QAccessibleInterface* a = iface(toggle);

    QCOMPARE(a->role(), QAccessible::CheckBox);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Run Every :"));
    QCOMPARE(a->text(QAccessible::Value), on ? QStringLiteral("On") : QStringLiteral("Off"));
    QVERIFY(a->state().checkable);
    // The members of QAccessible::State are bit-fields of an integer type; the cast gives QCOMPARE
    // two operands of the same type, bool.
    QCOMPARE(bool(a->state().checked), on);
    QCOMPARE(bool(a->state().disabled), !enabled);
    QVERIFY(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    QCOMPARE(a->actionInterface()->keyBindingsForAction(QAccessibleActionInterface::toggleAction()),
             QStringList{QStringLiteral("Space")});
}

void TestAccessibility::switchToggleActionActsLikeSpace_data()
{
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("how");
    QTest::newRow("toggle action") << true << "action";
    QTest::newRow("space") << true << "space";
    QTest::newRow("code") << true << "code";
    QTest::newRow("toggle action, disabled") << false << "action";
}

// A new switch is off, so one toggle by whichever route leaves it on with one click counted. The
// expected values therefore follow from the enabled column alone: in the disabled row the action
// must change nothing, which leaves off and no click.
void TestAccessibility::switchToggleActionActsLikeSpace()
{
    QFETCH(bool, enabled);
    QFETCH(QString, how);
    auto* toggle = new ToggleSwitch(m_window.get());
    toggle->setEnabled(enabled);
    int clicks = 0;
    connect(toggle, &ToggleSwitch::clicked, this, [&] { ++clicks; });
    QAccessibleInterface* a = iface(toggle);

    if (how == "action") {
        a->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    } else if (how == "space") {
        QTest::keyClick(toggle, Qt::Key_Space);
    } else {
        // A change made by code is held to the same result as one made by the user: clicked must
        // be emitted once here too.
        toggle->setState(true);
    }

    QCOMPARE(toggle->isOn(), enabled);
    QCOMPARE(bool(a->state().checked), enabled);
    QCOMPARE(clicks, enabled ? 1 : 0);
}

// The last two rows put the value on a limit, 0 of 0 to 99 and 50 of 0 to 50, where a wrong
// comparison at the edge would show. The step of 5 differs from the 1 of the other rows, so a
// fixed step size would fail.
void TestAccessibility::numberBoxIsASpinButtonWithItsRange_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("value");
    QTest::newRow("minutes") << 1 << 60 << 1 << 5;
    QTest::newRow("pixels") << 1 << 99 << 1 << 10;
    QTest::newRow("battery, at zero") << 0 << 99 << 1 << 0;
    QTest::newRow("step of 5") << 0 << 50 << 5 << 50;
}

void TestAccessibility::numberBoxIsASpinButtonWithItsRange()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, step);
    QFETCH(int, value);
    auto* box = new NumberBox(m_window.get());
    m_caption->setBuddy(box);
    // The limits go in before the value, so the value is given under the row's own range and not
    // under the one the box starts with.
    box->setMinValue(minimum);
    box->setMaxValue(maximum);
    box->setSmallStep(step);
    box->setValue(value);
    m_window->show();
    QAccessibleInterface* a = iface(box);

    QCOMPARE(a->role(), QAccessible::SpinBox);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Run Every :"));
    QCOMPARE(a->text(QAccessible::Value), QString::number(value));
    QAccessibleValueInterface* v = a->valueInterface();
    QVERIFY(v != nullptr);
    QCOMPARE(v->currentValue().toInt(), value);
    QCOMPARE(v->minimumValue().toInt(), minimum);
    QCOMPARE(v->maximumValue().toInt(), maximum);
    QCOMPARE(v->minimumStepSize().toInt(), step);
    // The text, which has the focus, is named like the box.
    auto* edit = box->findChild<QLineEdit*>(QStringLiteral("edit"));
    QCOMPARE(iface(edit)->text(QAccessible::Name), QStringLiteral("Run Every :"));
}

// Each row starts from 5 in the range 1 to 60. Up gives 5 + 1 = 6; a 7 typed after the 5 gives 57;
// 12 is taken as it is; 500 is cut to 60. Setting 5 again changes nothing, so no report is
// expected. The first word of the text chooses the route and the rest is its argument.
void TestAccessibility::numberBoxValueFollowsTheUser_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("expected");
    QTest::addColumn<int>("reports");
    QTest::newRow("up") << "up" << 6 << 1;
    QTest::newRow("typed") << "type 7" << 57 << 1;
    QTest::newRow("set through the interface, in range") << "set 12" << 12 << 1;
    QTest::newRow("set through the interface, clamped") << "set 500" << 60 << 1;
    QTest::newRow("set to the value it has") << "set 5" << 5 << 0;
}

void TestAccessibility::numberBoxValueFollowsTheUser()
{
    QFETCH(QString, how);
    QFETCH(int, expected);
    QFETCH(int, reports);
    auto* box = new NumberBox(m_window.get());
    box->setMinValue(1);
    box->setMaxValue(60);
    box->setValue(5);
    box->setMaxLength(0);
    m_window->show();
    QAccessibleInterface* a = iface(box);
    auto* edit = box->findChild<QLineEdit*>(QStringLiteral("edit"));
    int reported = 0;
    // Connected after the setup, so that the setValue(5) above is not counted as a report.
    connect(box, &NumberBox::changeValue, this, [&] { ++reported; });

    if (how == "up") {
        // Keys go to the inner line edit, which has the focus when a user types, and not to the
        // box around it.
        QTest::keyClick(edit, Qt::Key_Up);
    } else if (how.startsWith("type ")) {
        // Puts the cursor behind the 5 and drops any selection. Typed in front, the 7 would make
        // 75, above the maximum; typed over a selection it would make 7.
        edit->end(false);
        QTest::keyClicks(edit, how.mid(5));
    } else {
        // Skips the four characters of "set ", as the branch above skips the five of "type ". The
        // number goes in unchecked, so that the row with 500 tests the clamping of the interface.
        a->valueInterface()->setCurrentValue(how.mid(4).toInt());
    }

    QCOMPARE(a->valueInterface()->currentValue().toInt(), expected);
    // A value a screen reader sets is one the user gives: the dialog hears of it as of a step.
    QCOMPARE(reported, reports);
}

// The numeric value is the count of minutes since midnight: 9 * 60 + 30 = 570 and 23 * 60 + 59 =
// 1439, which is also the maximum the test expects.
void TestAccessibility::timeBoxReadsItsTime_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QString>("text");
    QTest::newRow("morning") << QTime(9, 30) << 570 << "09:30";
    QTest::newRow("midnight") << QTime(0, 0) << 0 << "00:00";
    QTest::newRow("last minute") << QTime(23, 59) << 1439 << "23:59";
}

// A time is offered in two forms that must agree: minutes through the value interface, and the
// displayed text through the text interface, whole, by line and by character.
void TestAccessibility::timeBoxReadsItsTime()
{
    QFETCH(QTime, time);
    QFETCH(int, minute);
    QFETCH(QString, text);
    auto* edit = new QTimeEdit(m_window.get());
    edit->setDisplayFormat(QStringLiteral("HH:mm"));
    m_caption->setBuddy(edit);
    edit->setTime(time);
    m_window->show();
    QAccessibleInterface* a = iface(edit);

    QCOMPARE(a->role(), QAccessible::SpinBox);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Run Every :"));
    QCOMPARE(a->text(QAccessible::Value), text);
    QCOMPARE(a->valueInterface()->currentValue().toInt(), minute);
    QCOMPARE(a->valueInterface()->minimumValue().toInt(), 0);
    QCOMPARE(a->valueInterface()->maximumValue().toInt(), 1439);
    QVERIFY(a->textInterface() != nullptr);
    QCOMPARE(a->textInterface()->text(0, a->textInterface()->characterCount()), text);
    int start = -1;
    int end = -1;
    // The text is a single line, so any offset within it gives all of it, with the bounds 0 and 5
    // for the five characters of "HH:mm".
    QCOMPARE(a->textInterface()->textAtOffset(1, QAccessible::LineBoundary, &start, &end), text);
    QCOMPARE(std::pair(start, end), std::pair(0, 5));
    // At offset 1 the character alone is expected, such as "9" of "09:30".
    QCOMPARE(a->textInterface()->textAtOffset(1, QAccessible::CharBoundary, &start, &end), text.mid(1, 1));

    // The new value has to differ from the row's own, or an ignored call would pass. Midnight is
    // therefore set to 61, which is 01:01, and the other rows to 0.
    a->valueInterface()->setCurrentValue(minute == 0 ? 61 : 0);
    QCOMPARE(edit->time(), minute == 0 ? QTime(1, 1) : QTime(0, 0));
}

// The name ends at the tab, and the shortcut text behind it is dropped. A single ampersand yields
// the access key, so "&Quit" expects Alt+Q and not the Ctrl+Q that follows the tab. A doubled one
// stands for a literal ampersand and gives no access key.
void TestAccessibility::menuItemIsNamedByItsCaptionAlone_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accelerator");
    QTest::newRow("shortcut text") << "Settings\tCtrl+S"
                                   << "Settings"
                                   << "";
    QTest::newRow("access key and shortcut text") << "&Quit\tCtrl+Q"
                                                  << "Quit"
                                                  << "Alt+Q";
    QTest::newRow("doubled ampersand") << "Save && Go\tCtrl+G"
                                       << "Save & Go"
                                       << "";
}

void TestAccessibility::menuItemIsNamedByItsCaptionAlone()
{
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(QString, accelerator);
    auto* menu = new QMenu(m_window.get());
    QAction* action = menu->addAction(text);
    int triggered = 0;
    connect(action, &QAction::triggered, this, [&] { ++triggered; });
    QAccessibleInterface* item = iface(menu)->child(0);

    QVERIFY(item != nullptr);
    // The item's object is the action itself, as a menu entry has no widget of its own.
    QCOMPARE(item->object(), action);
    QCOMPARE(item->role(), QAccessible::MenuItem);
    QCOMPARE(item->text(QAccessible::Name), name);
    QCOMPARE(item->text(QAccessible::Accelerator), accelerator);
    QCOMPARE(item->parent()->object(), menu);
    // What the menu shows stays as it was.
    QCOMPARE(action->text(), text);

    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(triggered, 1);
    // The same interface is kept across the change, so its state has to be read from the action at
    // each call. A press on the disabled item must leave the count at 1.
    action->setEnabled(false);
    QVERIFY(item->state().disabled);
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(triggered, 1);
}

void TestAccessibility::busyIndicatorIsAProgressBarWithoutRange()
{
    auto* indicator = new ActivityIndicator(m_window.get());
    m_window->show();
    QAccessibleInterface* a = iface(indicator);
    QCOMPARE(a->role(), QAccessible::ProgressBar);
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("Busy"));
    // Minimum and maximum both 0 is Qt's convention for a progress bar whose total is unknown.
    QCOMPARE(a->valueInterface()->minimumValue().toInt(), 0);
    QCOMPARE(a->valueInterface()->maximumValue().toInt(), 0);
    QVERIFY(!a->state().busy);

    indicator->setAnimate(true);
    QVERIFY(a->state().busy);
    indicator->setAnimate(false);
    QVERIFY(!a->state().busy);
}

void TestAccessibility::statusBarPanesAreNamed()
{
    auto* bar = new StatusBar(m_window.get());
    auto* pane = new StatusPane(bar);
    auto* progress = new ProgressStatus(bar);
    progress->setTotalParts(200);
    progress->setPartsComplete(50);
    QCOMPARE(iface(bar)->role(), QAccessible::StatusBar);

    QAccessibleInterface* text = iface(pane);
    QCOMPARE(text->role(), QAccessible::StaticText);
    // The caption changes after the interface was fetched, so the name must be read from the pane
    // when asked for, not kept from the start.
    pane->setCaption(QStringLiteral("Checking for updates"));
    QCOMPARE(text->text(QAccessible::Name), QStringLiteral("Checking for updates"));

    QAccessibleInterface* bars = iface(progress);
    QCOMPARE(bars->role(), QAccessible::ProgressBar);
    QCOMPARE(bars->text(QAccessible::Name), QStringLiteral("Progress"));
    // The text is a percentage, 50 of 200 parts being 25%, while the value interface gives the
    // parts themselves.
    QCOMPARE(bars->text(QAccessible::Value), QStringLiteral("25%"));
    QCOMPARE(bars->valueInterface()->currentValue().toInt(), 50);
    QCOMPARE(bars->valueInterface()->maximumValue().toInt(), 200);
}

void TestAccessibility::alertAppearsWithItsWholeText()
{
    auto* label = new QLabel(m_window.get());
    setAccessibleRole(label, QAccessible::AlertMessage);
    // The isVisible() check further down can hold only while the parent window is shown.
    m_window->show();
    QAccessibleInterface* a = iface(label);
    QCOMPARE(a->role(), QAccessible::AlertMessage);

    // The label became visible with its window, so it is the empty message that hides it.
    announceAlert(label, QString());
    QVERIFY(label->isHidden());

    // The label may show the message cut short; the alert reads all of it.
    label->setText(QStringLiteral("The working hours cannot…"));
    announceAlert(label, QStringLiteral("The working hours cannot begin and end at the same time."));
    QVERIFY(label->isVisible());
    QCOMPARE(a->text(QAccessible::Name), QStringLiteral("The working hours cannot begin and end at the same time."));
    announceAlert(label, QString());
    QVERIFY(label->isHidden());
}

void TestAccessibility::givenRoleReplacesTheClasses_data()
{
    QTest::addColumn<QAccessible::Role>("role");
    QTest::newRow("window") << QAccessible::Window;
    QTest::newRow("indicator") << QAccessible::Indicator;
    QTest::newRow("separator") << QAccessible::Separator;
}

void TestAccessibility::givenRoleReplacesTheClasses()
{
    QFETCH(QAccessible::Role, role);
    auto* widget = new QWidget(m_window.get());
    // The tooltip is set in each row, so that the window and separator rows show that it becomes
    // the value for an indicator only.
    widget->setToolTip(QStringLiteral("idle"));
    setAccessibleRole(widget, role);
    QAccessibleInterface* a = iface(widget);
    QCOMPARE(a->role(), role);
    // An indicator reads its tooltip as its value.
    QCOMPARE(a->text(QAccessible::Value), role == QAccessible::Indicator ? QStringLiteral("idle") : QString());
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
