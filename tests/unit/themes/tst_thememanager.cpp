// Finding and applying themes for the whole application, and the desktop's own look coming back.
//
// The theme manager is process-wide and records the desktop's look once, so the first test must run before any
// theme is applied; QtTest runs the slots in the order declared.

#include "common/DefaultErrorHandler.h"
#include "common/QuivvoError.h"
#include "MessageBoxWatcher.h"
#include "themes/ThemeManager.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <map>
#include <stdexcept>

using namespace quivvo;
using quivvo::test::MessageBoxWatcher;
using quivvo::test::SeenBox;

namespace {

// What the theme manager has built since the test began, as it tells its observer.
struct WorkCounts {
    // Goes up when the manager records the desktop's look; eachThemeIsBuiltAtMostOnce() expects it
    // to stop at 1.
    int nativeLooks = 0;
    int themedStyles = 0;
    // Keyed by the theme's place in the catalogue. Reading a key that was never counted inserts it
    // with 0, which is how the check on index 0, the desktop look, can read its zero.
    std::map<qsizetype, int> palettes;
};
// Filled by the observer set in initTestCase() and not reset between tests, so the numbers cover
// the whole run so far and not just the current row.
WorkCounts built;

/** The main colours of a theme as listed for it. */
struct MainColours {
    QColor window;
    QColor button;
    QColor base;
    // Expected for window text, button text and the text of input fields alike.
    QColor text;
    QColor selection;
};

// The ten themes that have colours of their own, in catalogue order. "Windows" is left out because
// the tests treat the desktop look separately; styleNamesInCatalogueOrder() puts it in front to
// get the full list.
const QStringList drawnThemes{
    "Windows11 Impressive Dark",     "Windows11 Impressive Dark SE", "Windows11 Impressive Light",
    "Windows11 Impressive Light SE", "Windows11 MineShaft",          "Windows11 Modern Dark",
    "Windows11 Modern Light",        "Windows11 Polar Dark",         "Windows11 Polar Light",
    "Windows11 White Smoke",
};

const QString polarDark = QStringLiteral("Windows11 Polar Dark");
// The values follow the member order of MainColours: window, button, base, text, selection. They
// repeat this theme's row in mainColoursReachTheApplication_data(), so a change to one has to be
// made in both.
const MainColours polarDarkColours{QColor(0x343648), QColor(0x4B5167), QColor(0x2A2C3C), QColor(0xFFFFFF),
                                   QColor(0x0862A9)};
const QString modernLight = QStringLiteral("Windows11 Modern Light");
const MainColours modernLightColours{QColor(0xF3F3F3), QColor(0xFDFDFD), QColor(0xFFFFFF), QColor(Qt::black),
                                     QColor(0x0078D4)};

// For the check of the desktop look, which must match in the disabled state too; the theme colours
// are compared for the active and inactive groups alone.
constexpr QPalette::ColorGroup allGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

ThemeManager& themes()
{
    return ThemeManager::instance();
}

int eventsOfType(const QList<QEvent::Type>& events, QEvent::Type type)
{
    // The cast gives the count the same type as the plain int it is compared with in QCOMPARE.
    return int(events.count(type));
}

/** Records the events a widget receives. */
class EventRecorder final : public QObject {
public:
    // The watched object does not own the recorder. Qt drops the filter when the recorder is
    // destroyed, so one made inside a loop records just that pass.
    explicit EventRecorder(QObject* watched) { watched->installEventFilter(this); }
    QList<QEvent::Type> events;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Keeps the type and not the event, which does not outlive its delivery. The base class
        // then returns false, so the widget still receives the event as usual.
        events.append(event->type());
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Lets MainColours travel through the test tables as a column. The macro has to stand outside any
// namespace and ahead of the first use of the type in addColumn() or QFETCH().
Q_DECLARE_METATYPE(MainColours)

class TestThemeManager : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void windowsIsActiveUntilAThemeIsApplied();
    void styleNamesInCatalogueOrder();
    void lookup_data();
    void lookup();
    void applyingTheActiveThemeChangesNothing_data();
    void applyingTheActiveThemeChangesNothing();
    void setStyleAppliesAThemeFoundByName();
    void setStyleThrowsOnAMissAndShowsNothing_data();
    void setStyleThrowsOnAMissAndShowsNothing();
    void mainColoursReachTheApplication_data();
    void mainColoursReachTheApplication();
    void windowsRestoresTheDesktopLook_data();
    void windowsRestoresTheDesktopLook();
    void windowCreatedLaterStartsInTheTheme_data();
    void windowCreatedLaterStartsInTheTheme();
    void openWindowTakesEachThemeAtOnce();
    void eachThemeIsBuiltAtMostOnce_data();
    void eachThemeIsBuiltAtMostOnce();
    void keptControlsStayNativeUnderEveryTheme_data();
    void keptControlsStayNativeUnderEveryTheme();
    void keepNativeLookRejectsNoWidget();

private:
    // Declared outside the slots section, so QtTest does not run it as a test of its own.
    void verifyDesktopLook(const QWidget* widget);

    // Turns null if the style is deleted, as QApplication may do with a style it replaces. A lost
    // desktop style then shows up as a failed comparison instead of a dangling pointer.
    QPointer<QStyle> m_desktopStyle;
    QString m_desktopStyleName;
    QPalette m_desktopPalette;
    QPalette m_desktopToolTipPalette;
    bool m_desktopPaletteSetByProgram = false;
};

// QtTest runs this before the first test. It sets the observer, fixes a known desktop style and
// then records that look, all before a theme has been applied; what is recorded here is what later
// tests expect back.
void TestThemeManager::initTestCase()
{
    ThemeManager::instance().setWorkObserver([](ThemeManager::Work work, qsizetype index) {
        switch (work) {
        case ThemeManager::Work::NativeLookRecorded:
            ++built.nativeLooks;
            break;
        case ThemeManager::Work::ThemedStyleBuilt:
            ++built.themedStyles;
            break;
        case ThemeManager::Work::PaletteBuilt:
            // The one kind of work for which the index matters here, since palettes are counted
            // per theme while the other two are counted as a whole.
            ++built.palettes[index];
            break;
        }
    });
    // A desktop whose own style is not the one the themes draw with, so that getting it back shows.
    QVERIFY(QApplication::setStyle(QStringLiteral("Windows")) != nullptr);
    // Read after setStyle() above, so the members hold the "Windows" style and not the one the
    // application started with.
    m_desktopStyle = QApplication::style();
    m_desktopStyleName = m_desktopStyle->name();
    QCOMPARE(m_desktopStyleName, QStringLiteral("windows"));
    m_desktopPalette = QApplication::palette();
    m_desktopToolTipPalette = QToolTip::palette();
    // Qt sets this attribute when a program sets the application palette. Its value is noted now,
    // before any theme can have changed it, and compared once the desktop look is back.
    m_desktopPaletteSetByProgram = QCoreApplication::testAttribute(Qt::AA_SetPalette);
}

// A failed QCOMPARE leaves this helper but not the test that called it: the test is marked as
// failed and carries on with its next line.
void TestThemeManager::verifyDesktopLook(const QWidget* widget)
{
    QCOMPARE(widget->style(), m_desktopStyle.data());
    for (const QPalette::ColorGroup group : allGroups) {
        // Goes through each role in each group, so a single colour left over from a theme is
        // enough to fail.
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto colourRole = QPalette::ColorRole(role);
            QCOMPARE(widget->palette().color(group, colourRole), m_desktopPalette.color(group, colourRole));
        }
    }
}

void TestThemeManager::windowsIsActiveUntilAThemeIsApplied()
{
    // Nothing has been applied at this point, so the answer shows the manager's own starting
    // state.
    QCOMPARE(themes().ActiveStyleName(), QStringLiteral("Windows"));

    MessageBoxWatcher catcher;
    QVERIFY(themes().TrySetStyle(QStringLiteral("WINDOWS"), true));
    // The name comes back in the catalogue's spelling, not in the capitals it was asked for with.
    QCOMPARE(themes().ActiveStyleName(), QStringLiteral("Windows"));
    QVERIFY(catcher.seen().isEmpty());
    QCOMPARE(QApplication::style(), m_desktopStyle.data());
    QCOMPARE(QApplication::palette(), m_desktopPalette);
}

void TestThemeManager::styleNamesInCatalogueOrder()
{
    QCOMPARE(themes().StyleNames(), QStringList{"Windows"} + drawnThemes);
}

void TestThemeManager::lookup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("showErrorDialog");
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("active");
    QTest::addColumn<int>("boxes");

    // Every row starts from the start-up theme.
    const QString smoke = QStringLiteral("Windows11 White Smoke");
    QTest::newRow("exact") << polarDark << true << true << polarDark << 0;
    QTest::newRow("lower case") << "windows11 polar dark" << true << true << polarDark << 0;
    QTest::newRow("upper case") << "WINDOWS11 MODERN LIGHT" << true << true << modernLight << 0;
    // Ends in "se", so finding plain "Windows11 Impressive Dark" would be wrong even though the
    // rest matches.
    QTest::newRow("mixed case") << "wINDOWS11 iMPRESSIVE dARK se" << true << true << "Windows11 Impressive Dark SE"
                                << 0;
    QTest::newRow("system theme in other case") << "wINDOWS" << true << true << "Windows" << 0;
    QTest::newRow("already active, other case") << "WINDOWS11 WHITE SMOKE" << true << true << smoke << 0;
    QTest::newRow("found, no box wanted") << "windows11 mineshaft" << false << true << "Windows11 MineShaft" << 0;
    // A box is expected just where both conditions meet: the name is unknown and the caller asked
    // for the dialog. The next row is the same miss without the dialog and expects none.
    QTest::newRow("unknown") << "Windows12 Neon" << true << false << smoke << 1;
    QTest::newRow("unknown, no box wanted") << "Windows12 Neon" << false << false << smoke << 0;
    QTest::newRow("empty") << "" << true << false << smoke << 1;
    QTest::newRow("empty, no box wanted") << "" << false << false << smoke << 0;
    QTest::newRow("prefix of a name") << "Windows11" << true << false << smoke << 1;
    QTest::newRow("blank around a name") << " Windows11 Polar Dark " << true << false << smoke << 1;
    // The name is repeated in the box's text, so this row also checks that letters outside Latin
    // arrive there unchanged.
    QTest::newRow("not Latin") << "Тёмная тема" << true << false << smoke << 1;
}

void TestThemeManager::lookup()
{
    QFETCH(QString, name);
    QFETCH(bool, showErrorDialog);
    QFETCH(bool, found);
    QFETCH(QString, active);
    QFETCH(int, boxes);

    themes().SetStyle(QStringLiteral("Windows11 White Smoke"));
    const QPalette before = QApplication::palette();

    // Has to be in place before the call, because the boxes it has seen are read once
    // TrySetStyle() has returned.
    MessageBoxWatcher catcher;
    QCOMPARE(themes().TrySetStyle(name, showErrorDialog), found);
    QCOMPARE(themes().ActiveStyleName(), active);
    // Checked for misses alone, since a name that is found may well change the palette.
    if (!found) {
        QCOMPARE(QApplication::palette(), before);
    }

    // The count is checked first because the loop below passes without checking anything when no
    // box was seen.
    QCOMPARE(catcher.seen().size(), boxes);
    for (const SeenBox& box : catcher.seen()) {
        // Joined with + so that the name goes in exactly as given; the empty name gives "Style ''
        // not found".
        QCOMPARE(box.text, QStringLiteral("Style '") + name + QStringLiteral("' not found"));
        QCOMPARE(box.title, applicationTitle());
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QStringList{"Close"});
        QVERIFY(box.closedByItsButton);
    }
}

void TestThemeManager::applyingTheActiveThemeChangesNothing_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QString>("again");
    QTest::newRow("drawn theme, same spelling") << polarDark << polarDark;
    QTest::newRow("drawn theme, other case") << polarDark << "WINDOWS11 POLAR DARK";
    QTest::newRow("desktop look") << "Windows"
                                  << "windows";
}

void TestThemeManager::applyingTheActiveThemeChangesNothing()
{
    QFETCH(QString, theme);
    QFETCH(QString, again);

    // Applied before the window exists and before anything is recorded, so the changes this call
    // makes do not count against the repeated calls below.
    themes().SetStyle(theme);
    QWidget window;
    auto* edit = new QLineEdit(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QStyle* style = QApplication::style();
    // A copied palette shares its data with the original until one of them is written to, and
    // isCopyOf() below relies on that.
    const QPalette palette = QApplication::palette();
    const QPalette toolTipPalette = QToolTip::palette();
    // Installed after the window is exposed, so the events of creating and showing it are not
    // recorded.
    EventRecorder windowEvents(&window);
    EventRecorder editEvents(edit);

    MessageBoxWatcher catcher;
    // Both ways of applying a theme are tried, as each must recognise the one already active.
    QVERIFY(themes().TrySetStyle(again, true));
    themes().SetStyle(again);

    // A repeat in other case must not change the reported spelling: "WINDOWS11 POLAR DARK" still
    // leaves "Windows11 Polar Dark".
    QCOMPARE(themes().ActiveStyleName(), theme);
    QCOMPARE(QApplication::style(), style);
    // Same shared data, not merely equal colours: nothing was set at all.
    QVERIFY(QApplication::palette().isCopyOf(palette));
    QVERIFY(QToolTip::palette().isCopyOf(toolTipPalette));
    for (const auto* recorder : {&windowEvents, &editEvents}) {
        QCOMPARE(eventsOfType(recorder->events, QEvent::StyleChange), 0);
        QCOMPARE(eventsOfType(recorder->events, QEvent::PaletteChange), 0);
        QCOMPARE(eventsOfType(recorder->events, QEvent::ApplicationPaletteChange), 0);
    }
    QVERIFY(catcher.seen().isEmpty());
}

void TestThemeManager::setStyleAppliesAThemeFoundByName()
{
    // Starts from the desktop look so that the next call has a real change to make, whatever the
    // previous test left active.
    themes().SetStyle(QStringLiteral("Windows"));
    themes().SetStyle(QStringLiteral("windows11 modern light"));
    QCOMPARE(themes().ActiveStyleName(), modernLight);
    QCOMPARE(QApplication::palette().color(QPalette::Window), modernLightColours.window);
}

void TestThemeManager::setStyleThrowsOnAMissAndShowsNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("unknown") << "Windows12 Neon";
    QTest::newRow("empty") << "";
    QTest::newRow("prefix of a name") << "Windows11 Polar";
    // If the message were filled in by repeated arg() calls, the %1 inside the name could be taken
    // for a placeholder. The name has to come out untouched.
    QTest::newRow("placeholder-like") << "%1 and %2";
}

void TestThemeManager::setStyleThrowsOnAMissAndShowsNothing()
{
    QFETCH(QString, name);
    themes().SetStyle(polarDark);
    const QPalette before = QApplication::palette();

    MessageBoxWatcher catcher;
    const QString expected = QStringLiteral("Style '") + name + QStringLiteral("' not found");
    try {
        themes().SetStyle(name);
        // Reached only if SetStyle() returned normally.
        QFAIL("SetStyle() accepted a name that is not in the catalogue");
    } catch (const QuivvoError& error) {
        QCOMPARE(error.message(), expected);
        // what() has to carry the same text as message(), encoded as UTF-8.
        QCOMPARE(QString::fromUtf8(error.what()), expected);
    }
    // A failed call must have no effect: the theme and the palette are those from before it.
    QCOMPARE(themes().ActiveStyleName(), polarDark);
    QCOMPARE(QApplication::palette(), before);
    QVERIFY(catcher.seen().isEmpty());
}

void TestThemeManager::mainColoursReachTheApplication_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<MainColours>("colours");
    // Writes each theme on one line and uses its name both as the row's tag and as the theme to
    // apply. The five numbers follow the order of MainColours.
    const auto row = [](const char* theme, QRgb window, QRgb button, QRgb base, QRgb text, QRgb selection) {
        QTest::newRow(theme) << QString::fromLatin1(theme)
                             << MainColours{QColor(window), QColor(button), QColor(base), QColor(text),
                                            QColor(selection)};
    };
    row("Windows11 Impressive Dark", 0x16253D, 0x3F506D, 0x121F35, 0xFFFFFF, 0x6482F8);
    row("Windows11 Impressive Dark SE", 0x16253D, 0x3F506D, 0x121F35, 0xFFFFFF, 0x6482F8);
    row("Windows11 Impressive Light", 0xEEF5FC, 0xCAD4E6, 0xFFFFFF, 0x000000, 0x4C63B1);
    row("Windows11 Impressive Light SE", 0xEEF5FC, 0xCAD4E6, 0xFFFFFF, 0x000000, 0x4C63B1);
    row("Windows11 MineShaft", 0x272727, 0x373737, 0x1F1F1F, 0xFFFFFF, 0x0073CC);
    row("Windows11 Modern Dark", 0x2B2B2B, 0x373737, 0x1F1F1F, 0xFFFFFF, 0x0377D0);
    row("Windows11 Modern Light", 0xF3F3F3, 0xFDFDFD, 0xFFFFFF, 0x000000, 0x0078D4);
    row("Windows11 Polar Dark", 0x343648, 0x4B5167, 0x2A2C3C, 0xFFFFFF, 0x0862A9);
    row("Windows11 Polar Light", 0xF0F5FB, 0xC7D4E1, 0xFFFFFF, 0x000000, 0x4297EB);
    row("Windows11 White Smoke", 0xF9F9F9, 0xFDFDFD, 0xFFFFFF, 0x000000, 0x0078D4);
}

void TestThemeManager::mainColoursReachTheApplication()
{
    QFETCH(QString, theme);
    QFETCH(MainColours, colours);

    // From the desktop look and from another drawn theme: both ways must land on the same palette.
    for (const QString& from : {QStringLiteral("Windows"), QStringLiteral("Windows11 Polar Light")}) {
        // In the "Windows11 Polar Light" row the second pass starts with that very theme active.
        // TrySetStyle() must still return true, and the same colours must be in place.
        themes().SetStyle(from);
        QVERIFY(themes().TrySetStyle(theme, true));
        QCOMPARE(themes().ActiveStyleName(), theme);
        const QPalette palette = QApplication::palette();
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            QCOMPARE(palette.color(group, QPalette::Window), colours.window);
            QCOMPARE(palette.color(group, QPalette::WindowText), colours.text);
            QCOMPARE(palette.color(group, QPalette::Button), colours.button);
            QCOMPARE(palette.color(group, QPalette::ButtonText), colours.text);
            QCOMPARE(palette.color(group, QPalette::Base), colours.base);
            QCOMPARE(palette.color(group, QPalette::Text), colours.text);
            QCOMPARE(palette.color(group, QPalette::Highlight), colours.selection);
            // White for light themes as well as dark ones, which is why it is not a column of the
            // table.
            QCOMPARE(palette.color(group, QPalette::HighlightedText), QColor(Qt::white));
        }
        // The drawn themes all use the Fusion style and differ in their palettes.
        QCOMPARE(QApplication::style()->name(), QStringLiteral("fusion"));
        // Tool tips keep a palette of their own; it must follow the theme too.
        QCOMPARE(QToolTip::palette(), palette);
    }
}

void TestThemeManager::windowsRestoresTheDesktopLook_data()
{
    QTest::addColumn<QStringList>("themesBefore");
    for (const QString& theme : drawnThemes) {
        QTest::newRow(qPrintable("after " + theme)) << QStringList{theme};
    }
    // Passes through the desktop look halfway and applies one theme twice, so the look has to
    // survive being left and restored more than once.
    QTest::newRow("after several, back and forth")
        << QStringList{polarDark, modernLight, "Windows", "Windows11 Impressive Dark", polarDark};
}

void TestThemeManager::windowsRestoresTheDesktopLook()
{
    QFETCH(QStringList, themesBefore);
    // Puts every row on the same footing, because the previous test or row may have left a drawn
    // theme active.
    themes().SetStyle(QStringLiteral("Windows"));
    for (const QString& theme : themesBefore) {
        themes().SetStyle(theme);
        // Makes sure a drawn theme really replaced the style and the palette; otherwise the checks
        // after the loop could pass without anything to restore. The "Windows" step in the middle
        // of the last row is exempt.
        if (theme != QLatin1String("Windows")) {
            QVERIFY(QApplication::style() != m_desktopStyle.data());
            QVERIFY(QApplication::palette() != m_desktopPalette);
        }
    }

    QVERIFY(themes().TrySetStyle(QStringLiteral("Windows"), true));
    QCOMPARE(themes().ActiveStyleName(), QStringLiteral("Windows"));
    // The very style object the desktop gave us, not a look-alike made afresh.
    QCOMPARE(QApplication::style(), m_desktopStyle.data());
    QCOMPARE(QApplication::style()->name(), m_desktopStyleName);
    QCOMPARE(QApplication::palette(), m_desktopPalette);
    // Back to following the desktop's palette, as before: the program has not pinned one of its own.
    QCOMPARE(QCoreApplication::testAttribute(Qt::AA_SetPalette), m_desktopPaletteSetByProgram);
    // Checked apart from the application palette, since tool tips have one of their own.
    QCOMPARE(QToolTip::palette(), m_desktopToolTipPalette);
}

void TestThemeManager::windowCreatedLaterStartsInTheTheme_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<MainColours>("colours");
    QTest::newRow("dark") << polarDark << polarDarkColours;
    QTest::newRow("light") << modernLight << modernLightColours;
}

void TestThemeManager::windowCreatedLaterStartsInTheTheme()
{
    QFETCH(QString, theme);
    QFETCH(MainColours, colours);
    // Going through the desktop look makes the next call a real change, even if the theme was
    // still active from before.
    themes().SetStyle(QStringLiteral("Windows"));
    themes().SetStyle(theme);

    QWidget window;
    // Large enough to leave the bottom right corner free of controls; the pixel check at the end
    // reads the bare window background there.
    window.resize(240, 120);
    auto* edit = new QLineEdit(&window);
    auto* button = new QPushButton(QStringLiteral("OK"), &window);
    // There is no layout, so without the move the button would lie on top of the line edit.
    button->move(0, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    for (const QWidget* widget :
         {static_cast<QWidget*>(&window), static_cast<QWidget*>(edit), static_cast<QWidget*>(button)}) {
        QCOMPARE(widget->style(), QApplication::style());
        QCOMPARE(widget->style()->name(), QStringLiteral("fusion"));
    }
    QCOMPARE(window.palette().color(QPalette::Window), colours.window);
    QCOMPARE(edit->palette().color(QPalette::Base), colours.base);
    QCOMPARE(edit->palette().color(QPalette::Text), colours.text);
    QCOMPARE(button->palette().color(QPalette::Button), colours.button);
    QCOMPARE(button->palette().color(QPalette::ButtonText), colours.text);

    const QImage shot = window.grab().toImage();
    // Two pixels in from the corner: in an unscaled 240 by 120 image that is the point (238, 118).
    // The size is taken from the image, so the point stays near the corner on a scaled display
    // too.
    QCOMPARE(shot.pixelColor(shot.width() - 2, shot.height() - 2), colours.window);
}

void TestThemeManager::openWindowTakesEachThemeAtOnce()
{
    themes().SetStyle(QStringLiteral("Windows"));
    QWidget window;
    window.resize(240, 120);
    auto* edit = new QLineEdit(&window);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Confirms that the control began in the desktop's style, so the steps below do change it.
    QCOMPARE(edit->style(), m_desktopStyle.data());

    struct Step {
        QString theme;
        QColor window;
        QColor base;
    };
    // Goes from dark to light and then back to the desktop, whose colours come from the recorded
    // palette because they depend on the machine.
    const Step steps[] = {
        {polarDark, polarDarkColours.window, polarDarkColours.base},
        {modernLight, modernLightColours.window, modernLightColours.base},
        {QStringLiteral("Windows"), m_desktopPalette.color(QPalette::Window), m_desktopPalette.color(QPalette::Base)},
    };
    for (const Step& step : steps) {
        // A fresh recorder for each step, so events from an earlier step cannot satisfy the check
        // on this one.
        EventRecorder editEvents(edit);
        themes().SetStyle(step.theme);
        // No event processing in between: the change reaches open widgets while the call runs.
        QCOMPARE(window.palette().color(QPalette::Window), step.window);
        QCOMPARE(edit->palette().color(QPalette::Base), step.base);
        QCOMPARE(edit->style(), QApplication::style());
        // Asks for at least one event and not an exact number, because changing the style and the
        // palette may each cause one.
        QVERIFY(eventsOfType(editEvents.events, QEvent::PaletteChange) > 0);
        // grab() renders the window at once, without waiting for a paint event from the event
        // loop.
        const QImage shot = window.grab().toImage();
        QCOMPARE(shot.pixelColor(shot.width() - 2, shot.height() - 2), step.window);
    }
    // The last step was "Windows", so every role must be back to the desktop's, not just the two
    // colours compared in the loop.
    verifyDesktopLook(edit);
}

void TestThemeManager::eachThemeIsBuiltAtMostOnce_data()
{
    QTest::addColumn<QString>("theme");
    for (const QString& theme : drawnThemes) {
        QTest::newRow(qPrintable(theme)) << theme;
    }
}

void TestThemeManager::eachThemeIsBuiltAtMostOnce()
{
    QFETCH(QString, theme);
    // The manager lists its names in catalogue order, so the position found here is also the key
    // the observer counts under.
    const qsizetype index = themes().StyleNames().indexOf(theme);
    // Rejects a name that was not found, which gives -1, as well as "Windows" at 0, which has no
    // palette to build.
    QVERIFY(index > 0);
    // Has to differ from the theme under test, or the sequence below would contain a repeat
    // instead of a change.
    const QString other = theme == polarDark ? modernLight : polarDark;

    themes().SetStyle(theme);
    const QStyle* themedStyle = QApplication::style();
    // With the call above, the theme is applied three times: at the start, after another drawn
    // theme, and straight after the desktop look.
    for (const QString& next : {QStringLiteral("Windows"), other, theme, QStringLiteral("Windows"), theme}) {
        themes().SetStyle(next);
    }

    // The count runs over the whole process. It is 1 whether the palette was built just now or in
    // an earlier test, and a second build at any time would make it 2.
    QCOMPARE(built.palettes[index], 1);
    QCOMPARE(built.palettes[themes().StyleNames().indexOf(other)], 1);
    // One style object serves all ten themes and survives the trips to the desktop look.
    QCOMPARE(built.themedStyles, 1);
    QCOMPARE(QApplication::style(), themedStyle);
    // The desktop look is recorded, not built, and only the first time it was left.
    QCOMPARE(built.palettes[0], 0);
    QCOMPARE(built.nativeLooks, 1);
}

void TestThemeManager::keptControlsStayNativeUnderEveryTheme_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<MainColours>("colours");
    QTest::newRow("dark") << polarDark << polarDarkColours;
    QTest::newRow("light") << modernLight << modernLightColours;
}

void TestThemeManager::keptControlsStayNativeUnderEveryTheme()
{
    QFETCH(QString, theme);
    QFETCH(MainColours, colours);
    // Differs from the themes in both rows, so the first switch in the loop is a real change made
    // after the controls were kept native.
    themes().SetStyle(QStringLiteral("Windows11 Impressive Dark"));

    QWidget window;
    // Not kept native, so it shows that keepNativeLook() leaves its neighbours in the same window
    // alone.
    auto* themedButton = new QPushButton(QStringLiteral("Themed"), &window);
    auto* nativeButton = new QPushButton(QStringLiteral("Close"), &window);
    auto* pane = new QFrame(&window);
    // Already a child of the pane when the pane is kept, so it must get both the desktop's style
    // and its colours.
    auto* paneLabel = new QLabel(QStringLiteral("quivvoPad"), pane);
    keepNativeLook(nativeButton);
    keepNativeLook(pane);
    auto* laterLabel = new QLabel(QStringLiteral("added afterwards"), pane);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Made while a theme was active, under another theme, and back on the desktop look: always the desktop's.
    for (const QString& next : {theme, QStringLiteral("Windows"), theme}) {
        // The second step matters as well: returning to the desktop and leaving it again must not
        // hand the kept controls over to the theme.
        themes().SetStyle(next);
        for (const QWidget* kept :
             {static_cast<QWidget*>(nativeButton), static_cast<QWidget*>(pane), static_cast<QWidget*>(paneLabel)}) {
            verifyDesktopLook(kept);
        }
        // Colours reach a child added later; a style never does (see keepNativeLook()).
        QCOMPARE(laterLabel->palette().color(QPalette::WindowText), m_desktopPalette.color(QPalette::WindowText));
    }
    // The loop ended on the theme under test, so the ordinary button and the window must now show
    // its colours.
    QCOMPARE(themedButton->style(), QApplication::style());
    QCOMPARE(themedButton->palette().color(QPalette::Button), colours.button);
    QCOMPARE(window.palette().color(QPalette::Window), colours.window);
}

void TestThemeManager::keepNativeLookRejectsNoWidget()
{
    // Passes for std::invalid_argument alone; returning quietly or throwing an unrelated type
    // fails the test.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, keepNativeLook(nullptr));
}

// Creates a QApplication, which the styles, palettes and widgets used here need.
QTEST_MAIN(TestThemeManager)
#include "tst_thememanager.moc"
