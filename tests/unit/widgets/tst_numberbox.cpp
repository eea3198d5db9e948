// The number box: exactly when changeValue() reports, and with which value, for code, keys, buttons and typing.

#include "widgets/NumberBox.h"

#include <limits>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using quivvo::NumberBox;

namespace {

using Values = QList<int>;

/** A shown, active window with the box and a second field to move the focus to. */
struct Window {
    // Builds the box with loading on and connects the recorder last, so reported starts empty
    // whatever the arguments. The box is created before the second field, which puts that field
    // next in the tab order.
    explicit Window(int minValue = 1, int maxValue = 60, int largeStep = 10, int start = 5)
    {
        auto* layout = new QVBoxLayout(&window);
        box = new NumberBox(&window);
        other = new QLineEdit(&window);
        layout->addWidget(box);
        layout->addWidget(other);
        // Settings go in as the dialog's layout puts them: quietly.
        box->setLoading(true);
        // The range goes in before the value because setValue() clamps even while loading: a start
        // of 80 needs the maximum of 99 in place first.
        box->setMinValue(minValue);
        box->setMaxValue(maxValue);
        box->setLargeStep(largeStep);
        box->setMaxLength(2);
        box->setValue(start);
        box->setLoading(false);
        // Value() is read while the signal is being delivered, so the list holds what a listener
        // would see at each report, not the final value.
        QObject::connect(box, &NumberBox::changeValue, box, [this] { reported << box->Value(); });
        window.show();
        // Activation is only requested here. Tests that depend on keyboard focus wait for it with
        // qWaitForWindowActive().
        window.activateWindow();
    }

    // The children are looked up by object name and come back null if the name differs, so
    // renaming one in the widget breaks these tests.
    QLineEdit* edit() const { return box->findChild<QLineEdit*>("edit"); }
    QToolButton* up() const { return box->findChild<QToolButton*>("up"); }
    QToolButton* down() const { return box->findChild<QToolButton*>("down"); }

    /** Focus in by Tab, which selects the whole text, as a user arriving at the box would. */
    void enter()
    {
        // The box passes focus on to its line edit through its focus proxy. With the text
        // selected, the first typed digit replaces the 5 and a single Backspace empties the box.
        box->setFocus(Qt::TabFocusReason);
        edit()->selectAll();
    }

    Values reported; // first, so that it outlives the window
    QWidget window;
    // Both are children of window, which deletes them.
    NumberBox* box;
    QLineEdit* other;
};

/** Types like a keyboard, including characters QTest::keyClicks cannot type. */
void typeText(QWidget* target, const QString& text)
{
    // Characters go in one at a time, so each has its own chance to be refused or reported.
    for (const QChar c : text) {
        // Qt's key codes for printable ASCII equal the upper-case character, so 'a' is sent as
        // Key_A. Anything else goes as Key_unknown, and only the event's text carries the
        // character.
        const Qt::Key key = c.unicode() < 128 && c.isPrint() ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, target, key, QString(c), Qt::NoModifier);
    }
}

} // namespace

class TestNumberBox : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void layoutIsCentredTextWithCompactButtons_data();
    void layoutIsCentredTextWithCompactButtons();
    void codeAssignmentIsClampedAndReportedWhenChanged_data();
    void codeAssignmentIsClampedAndReportedWhenChanged();
    void typingReportsEachTypedNumber_data();
    void typingReportsEachTypedNumber();
    void leavingClampsAndReportsOnlyAChange_data();
    void leavingClampsAndReportsOnlyAChange();
    void anotherWindowTakingTheActivationIsNoLeaving();
    void spinButtonOfAnotherBoxEndsTheEdit();
    void stepsStopAtTheEnds_data();
    void stepsStopAtTheEnds();
    void buttonsAreDisabledAtTheEnds();
    void loadingReportsNothing();
    void rangeChangeBringsTheValueIn();
};

// The local names below are columns, not widgets: box is the size given to the number box.
void TestNumberBox::layoutIsCentredTextWithCompactButtons_data()
{
    // The buttons keep their drawn proportion, 34 wide on a box 40 high, at whatever size the box is laid out.
    QTest::addColumn<QSize>("box");
    QTest::addColumn<int>("buttonWidth");
    QTest::newRow("as drawn") << QSize(118, 40) << 34;
    // The same proportion at half size: 20 * 34 / 40 = 17.
    QTest::newRow("at 96 dpi") << QSize(59, 20) << 17;
}

void TestNumberBox::layoutIsCentredTextWithCompactButtons()
{
    QFETCH(QSize, box);
    QFETCH(int, buttonWidth);
    Window w;
    // The size is fixed before the wait, so that the child geometry is settled when it is
    // measured.
    w.box->setFixedSize(box);
    QVERIFY(QTest::qWaitForWindowExposed(&w.window));
    QVERIFY(w.edit() && w.up() && w.down());
    QCOMPARE(w.edit()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCOMPARE(w.edit()->text(), "5");
    QCOMPARE(w.box->MaxLength(), 2);
    for (QToolButton* button : {w.up(), w.down()}) {
        QCOMPARE(button->width(), buttonWidth);
        // QRect::right() is the last column inside the rectangle. On a box 118 wide, that is 117,
        // with the button starting at 84 and the edit ending at 83.
        QCOMPARE(button->geometry().right(), w.box->width() - 1);
        // A button that took the focus would pull it out of the edit, and a click would then count
        // as leaving the box.
        QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }
    QVERIFY(w.up()->geometry().bottom() < w.down()->geometry().top());
    QCOMPARE(w.edit()->geometry().right() + 1, w.up()->geometry().left());
    // enter() relies on this proxy: focus set on the box has to land in the edit.
    QCOMPARE(w.box->focusProxy(), w.edit());
}

void TestNumberBox::codeAssignmentIsClampedAndReportedWhenChanged_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("assigned");
    QTest::addColumn<int>("value");
    QTest::addColumn<Values>("reported");
    // Range 1 to 60, as for the interval.
    QTest::newRow("same value") << 5 << 5 << 5 << Values{};
    QTest::newRow("new value in range") << 5 << 7 << 7 << Values{7};
    QTest::newRow("zero comes up to 1") << 5 << 0 << 1 << Values{1};
    QTest::newRow("negative comes up to 1") << 5 << -3 << 1 << Values{1};
    QTest::newRow("500 comes down to 60") << 5 << 500 << 60 << Values{60};
    // The extremes of int show that clamping holds at both ends of the type, with no wrap to the
    // other side.
    QTest::newRow("int minimum") << 5 << std::numeric_limits<int>::min() << 1 << Values{1};
    QTest::newRow("int maximum") << 5 << std::numeric_limits<int>::max() << 60 << Values{60};
    // The comparison is made after clamping: 500 becomes 60, which the box already holds, so
    // nothing is reported.
    QTest::newRow("clamped to the current value") << 60 << 500 << 60 << Values{};
    QTest::newRow("clamped to the current minimum") << 1 << 0 << 1 << Values{};
    QTest::newRow("top of the range") << 5 << 60 << 60 << Values{60};
}

void TestNumberBox::codeAssignmentIsClampedAndReportedWhenChanged()
{
    QFETCH(int, start);
    QFETCH(int, assigned);
    QFETCH(int, value);
    QFETCH(Values, reported);
    Window w(1, 60, 10, start);
    w.box->setValue(assigned);
    QCOMPARE(w.reported, reported);
    QCOMPARE(w.box->Value(), value);
    QCOMPARE(w.edit()->text(), QString::number(value));
}

void TestNumberBox::typingReportsEachTypedNumber_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<Values>("reported");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    // Range 1 to 60, holding 5, its text selected.
    QTest::newRow("75 reports 7 then 75, unclamped") << "75" << Values{7, 75} << "75" << 75;
    QTest::newRow("in range") << "42" << Values{4, 42} << "42" << 42;
    QTest::newRow("zero") << "0" << Values{0} << "0" << 0;
    // The text keeps its zero while the edit goes on; only the number read from it changes, from 0
    // to 7.
    QTest::newRow("leading zero") << "07" << Values{0, 7} << "07" << 7;
    // Unlike setValue(), typing reports even when the number stays the same: the selected 5 is
    // replaced by another 5.
    QTest::newRow("same number again") << "5" << Values{5} << "5" << 5;
    QTest::newRow("letters and signs cannot be typed") << "a-7+.e5 " << Values{7, 75} << "75" << 75;
    // The maximum length of 2 set by Window refuses the 3, and a refused key gives no report.
    QTest::newRow("no third digit") << "123" << Values{1, 12} << "12" << 12;
    // Two Arabic-Indic digits and a superscript two. All are refused, so the selected 5 is not
    // even replaced.
    QTest::newRow("other scripts' digits cannot be typed")
        << QString::fromUtf8("\u0663\u0664\u00b2") << Values{} << "5" << 5;
}

void TestNumberBox::typingReportsEachTypedNumber()
{
    QFETCH(QString, keys);
    QFETCH(Values, reported);
    QFETCH(QString, text);
    QFETCH(int, value);
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.enter();
    typeText(w.edit(), keys);
    QCOMPARE(w.reported, reported);
    QCOMPARE(w.edit()->text(), text);
    QCOMPARE(w.box->Value(), value);
}

void TestNumberBox::leavingClampsAndReportsOnlyAChange_data()
{
    QTest::addColumn<int>("minValue");
    // The reports are split into two columns, before and after Tab, so that a clamp made too early
    // shows up as a failure.
    QTest::addColumn<QString>("keys"); // "" empties the box
    QTest::addColumn<Values>("whileTyping");
    QTest::addColumn<Values>("onLeaving");
    QTest::addColumn<QString>("text");
    QTest::newRow("75 comes down to 60") << 1 << "75" << Values{7, 75} << Values{60} << "60";
    QTest::newRow("emptied reports 0, then 1") << 1 << "" << Values{0} << Values{1} << "1";
    // An empty box counts as 0. Here 0 is within the range, so leaving only writes the "0" into
    // the text and reports nothing.
    QTest::newRow("emptied with 0 allowed") << 0 << "" << Values{0} << Values{} << "0";
    QTest::newRow("in range stays") << 1 << "42" << Values{4, 42} << Values{} << "42";
    // The value is 7 before and after, so the text is rewritten without a report.
    QTest::newRow("leading zero is tidied") << 1 << "07" << Values{0, 7} << Values{} << "7";
    QTest::newRow("0 comes up to 1") << 1 << "0" << Values{0} << Values{1} << "1";
}

void TestNumberBox::leavingClampsAndReportsOnlyAChange()
{
    QFETCH(int, minValue);
    QFETCH(QString, keys);
    QFETCH(Values, whileTyping);
    QFETCH(Values, onLeaving);
    QFETCH(QString, text);
    Window w(minValue, 60);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.enter();
    if (keys.isEmpty()) {
        // enter() left everything selected, so one Backspace removes the whole text.
        QTest::keyClick(w.edit(), Qt::Key_Backspace);
        QCOMPARE(w.edit()->text(), "");
        QCOMPARE(w.box->Value(), 0);
    } else {
        typeText(w.edit(), keys);
    }
    QCOMPARE(w.reported, whileTyping);

    w.reported.clear();
    // Tab goes to the edit as a real key, so the focus moves along the tab order to the second
    // field, which the next check confirms.
    QTest::keyClick(w.edit(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.other);
    QCOMPARE(w.reported, onLeaving);
    QCOMPARE(w.edit()->text(), text);
    QCOMPARE(w.box->Value(), text.toInt());

    // Leaving again changes nothing more.
    w.reported.clear();
    // No key is pressed between entering and leaving, so a report here could only come from the
    // focus change itself.
    w.box->setFocus(Qt::TabFocusReason);
    w.other->setFocus(Qt::TabFocusReason);
    QCOMPARE(w.reported, Values{});
}

// The box holds 75, above its maximum, when the other window becomes active. The edit must stay
// open as it is and be clamped only when the focus moves within the window.
void TestNumberBox::anotherWindowTakingTheActivationIsNoLeaving()
{
    Window w;
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.enter();
    typeText(w.edit(), "75");
    w.reported.clear();

    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&elsewhere));
    QCOMPARE(w.reported, Values{});
    QCOMPARE(w.box->Value(), 75);

    w.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    // Reactivating the window gives the focus back to the edit, so the Tab that follows ends the
    // same edit that was interrupted.
    QCOMPARE(QApplication::focusWidget(), w.edit());
    QTest::keyClick(w.edit(), Qt::Key_Tab);
    QCOMPARE(w.reported, Values{60});
    QCOMPARE(w.edit()->text(), "60");
}

void TestNumberBox::spinButtonOfAnotherBoxEndsTheEdit()
{
    Window w;
    auto* second = new NumberBox(&w.window);
    w.window.layout()->addWidget(second);
    // A child added to a window that is already visible stays hidden until it is shown.
    second->show();
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.enter();
    typeText(w.edit(), "75");
    w.reported.clear();

    // The buttons have no focus policy, so the click alone would leave the first box focused. The
    // second box has to take the focus into its own edit, and that is what ends the first edit and
    // brings 75 down to 60.
    QTest::mouseClick(second->findChild<QToolButton*>("up"), Qt::LeftButton);
    QCOMPARE(w.reported, Values{60});
    QCOMPARE(QApplication::focusWidget(), second->findChild<QLineEdit*>("edit"));
    // One click on a box with no settings of its own leaves it at 1.
    QCOMPARE(second->Value(), 1);
}

void TestNumberBox::stepsStopAtTheEnds_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<QStringList>("actions");
    QTest::addColumn<Values>("reported");
    QTest::addColumn<int>("value");
    // Range 1 to 60, large step 10.
    QTest::newRow("Up") << 5 << QStringList{"Up"} << Values{6} << 6;
    QTest::newRow("Down") << 5 << QStringList{"Down"} << Values{4} << 4;
    QTest::newRow("Up to the top and no further") << 59 << QStringList{"Up", "Up", "Up"} << Values{60} << 60;
    QTest::newRow("Up at the top") << 60 << QStringList{"Up"} << Values{} << 60;
    QTest::newRow("Down at the bottom, no wrap") << 1 << QStringList{"Down"} << Values{} << 1;
    QTest::newRow("Down to the bottom and no further") << 2 << QStringList{"Down", "Down"} << Values{1} << 1;
    QTest::newRow("PageUp") << 5 << QStringList{"PageUp"} << Values{15} << 15;
    // 55 + 10 passes 60, so the first press stops at 60 and reports it; the second changes nothing
    // and is silent.
    QTest::newRow("PageUp stops at the top") << 55 << QStringList{"PageUp", "PageUp"} << Values{60} << 60;
    QTest::newRow("PageDown") << 35 << QStringList{"PageDown"} << Values{25} << 25;
    QTest::newRow("PageDown stops at the bottom") << 7 << QStringList{"PageDown", "PageDown"} << Values{1} << 1;
    QTest::newRow("up button") << 5 << QStringList{"up button", "up button"} << Values{6, 7} << 7;
    QTest::newRow("down button") << 5 << QStringList{"down button"} << Values{4} << 4;
    QTest::newRow("up button at the top") << 60 << QStringList{"up button"} << Values{} << 60;
    QTest::newRow("down button at the bottom") << 1 << QStringList{"down button"} << Values{} << 1;
    // The step starts from the typed 75 and gives a single report of 60, with no separate one for
    // the clamp.
    QTest::newRow("Up after typing past the top") << 5 << QStringList{"type 75", "Up"} << Values{7, 75, 60} << 60;
    // The emptied box counts as 0, below the minimum, so even a step down ends at 1.
    QTest::newRow("Down after emptying") << 5 << QStringList{"empty", "Down"} << Values{0, 1} << 1;
    QTest::newRow("mixed") << 30 << QStringList{"PageUp", "Down", "up button", "PageDown"} << Values{40, 39, 40, 30}
                           << 30;
}

void TestNumberBox::stepsStopAtTheEnds()
{
    QFETCH(int, start);
    QFETCH(QStringList, actions);
    QFETCH(Values, reported);
    QFETCH(int, value);
    Window w(1, 60, 10, start);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.enter();
    for (const QString& action : actions) {
        if (action == "up button") {
            QTest::mouseClick(w.up(), Qt::LeftButton);
        } else if (action == "down button") {
            QTest::mouseClick(w.down(), Qt::LeftButton);
        } else if (action == "type 75") {
            typeText(w.edit(), "75");
        } else if (action == "empty") {
            // This empties the box only while the selection made by enter() still stands, so
            // "empty" has to come first in a row. The same holds for "type 75".
            QTest::keyClick(w.edit(), Qt::Key_Backspace);
        } else {
            // A name not matched anywhere is taken as PageDown, so a new action needs its own
            // branch.
            const Qt::Key key = action == "Up"       ? Qt::Key_Up
                                : action == "Down"   ? Qt::Key_Down
                                : action == "PageUp" ? Qt::Key_PageUp
                                                     : Qt::Key_PageDown;
            QTest::keyClick(w.edit(), key);
        }
    }
    QCOMPARE(w.reported, reported);
    QCOMPARE(w.box->Value(), value);
    QCOMPARE(w.edit()->text(), QString::number(value));
}

void TestNumberBox::buttonsAreDisabledAtTheEnds()
{
    // The start value was set while loading, so this also shows that the buttons follow the value
    // when reports are off.
    Window w(1, 60, 10, 1);
    QVERIFY(w.up()->isEnabled());
    QVERIFY(!w.down()->isEnabled());
    w.box->setValue(60);
    QVERIFY(!w.up()->isEnabled());
    QVERIFY(w.down()->isEnabled());
    w.box->setValue(30);
    QVERIFY(w.up()->isEnabled() && w.down()->isEnabled());
}

void TestNumberBox::loadingReportsNothing()
{
    Window w(1, 60, 10, 5);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    w.box->setLoading(true);
    QVERIFY(w.box->isLoading());
    // Loading silences reports but not the clamp: 500 becomes 60, which is why the Down below ends
    // at 59.
    w.box->setValue(500);
    w.enter();
    QTest::keyClick(w.edit(), Qt::Key_Down);
    QCOMPARE(w.box->Value(), 59);
    // Without a selection the 9 would be a third character after "59" and be refused by the
    // maximum length.
    w.edit()->selectAll();
    typeText(w.edit(), "9");
    QCOMPARE(w.reported, Values{});
    QCOMPARE(w.box->Value(), 9);

    w.box->setLoading(false);
    w.box->setValue(12);
    // The single 12 also shows that ending the loading reports nothing held back from before.
    QCOMPARE(w.reported, Values{12});
}

void TestNumberBox::rangeChangeBringsTheValueIn()
{
    Window w(1, 99, 5, 80);
    w.box->setMaxValue(60);
    QCOMPARE(w.reported, Values{60});
    // A minimum above the maximum of 60 raises the maximum to 70, and the value follows from 60 to
    // 70.
    w.box->setMinValue(70); // the top moves up with it
    QCOMPARE(w.box->MaxValue(), 70);
    // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
    QCOMPARE(w.reported, (Values{60, 70}));
    QCOMPARE(w.edit()->text(), "70");
}

// Supplies main() with an application object. The moc output is included below because the
// Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestNumberBox)
#include "tst_numberbox.moc"
