// The settings dialog: what opening it shows and stores, the rules between its controls, typing, closing keys,
// and the theme list. Each test has its own roaming folder, log-on list and data module.
//
// The theme manager is process-wide: every test leaves the desktop's own look active again.

#include "activity/uQuivvoForm.h"
#include "FakePlatform.h"
#include "MessageBoxWatcher.h"
#include "settings/uQuivvoDM.h"
#include "widgets/NumberBox.h"
#include "widgets/ToggleSwitch.h"
#include "settings_dialog/uQuivvoSettings.h"
#include "themes/ThemeManager.h"
#include "ui_uQuivvoSettings.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace quivvo;
using namespace quivvo::test;

namespace {

// Must stay the first entry of catalogueOrder and a name the theme manager accepts: init and
// cleanup set it, and a fresh dialog is expected to show it as the current entry.
const QString nativeTheme = QStringLiteral("Windows");

/** The eleven themes in the order the list must show them. */
const QStringList catalogueOrder = {
    QStringLiteral("Windows"),
    QStringLiteral("Windows11 Impressive Dark"),
    QStringLiteral("Windows11 Impressive Dark SE"),
    QStringLiteral("Windows11 Impressive Light"),
    QStringLiteral("Windows11 Impressive Light SE"),
    QStringLiteral("Windows11 MineShaft"),
    QStringLiteral("Windows11 Modern Dark"),
    QStringLiteral("Windows11 Modern Light"),
    QStringLiteral("Windows11 Polar Dark"),
    QStringLiteral("Windows11 Polar Light"),
    QStringLiteral("Windows11 White Smoke"),
};

/** The lines of one section of an INI text, in file order; empty when the section is missing. */
QStringList sectionLines(const QByteArray& file, const QString& section)
{
    // Splits at CRLF only, the line end the store writes. A text with bare LF ends comes out as
    // one long line and yields no section, so tests with such files compare raw bytes instead.
    const QStringList lines = QString::fromLatin1(file).split(QStringLiteral("\r\n"));
    QStringList found;
    bool inside = false;
    for (const QString& line : lines) {
        // A line starting with a bracket ends the section before it, whatever it names. For
        // "[Settings]", "Pixels=10" and an empty line the result is just "Pixels=10", because the
        // blank line that closes a section is skipped too.
        if (line.startsWith(QLatin1Char('['))) {
            inside = line.compare(QLatin1Char('[') + section + QLatin1Char(']'), Qt::CaseInsensitive) == 0;
        } else if (inside && !line.isEmpty()) {
            found << line;
        }
    }
    return found;
}

/** The section headers of an INI text, in file order. */
QStringList sectionNames(const QByteArray& file)
{
    // Keeps the names as the file spells them, without the brackets: "[Settings]" has ten
    // characters, so mid(1, 8) gives "Settings". A missing file reads as an empty text and gives
    // an empty list.
    QStringList names;
    for (const QString& line : QString::fromLatin1(file).split(QStringLiteral("\r\n"))) {
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            names << line.mid(1, line.size() - 2);
        }
    }
    return names;
}

/** A configuration as a test wants it on disk, a log-on list, and a data module over both. */
struct Fixture {
    // Without an argument the seed is a null byte array and no file is written, which is how a
    // test gets a fresh configuration. An empty but non-null seed would create an empty file,
    // hence isNull and not isEmpty.
    explicit Fixture(const QByteArray& seed = {})
    {
        if (!seed.isNull()) {
            writeFile(seed);
        }
        // Built in the body, not in the member list, so that the seeded file is already on disk
        // before the data module exists.
        dataModule = std::make_unique<Tdm>(profile, autostart);
    }

    void writeFile(const QByteArray& bytes) const
    {
        // The folder of the INI file may not exist yet, and QFile creates files but not folders.
        QDir().mkpath(QFileInfo(profile.iniPath()).path());
        QFile file(profile.iniPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
            // Aborts the whole run, since a failed QVERIFY would return from this helper alone and
            // the test would go on with a configuration it did not ask for.
            qFatal("cannot write the test configuration");
        }
    }

    // Reads the disk anew on each call, so a test sees what has really been stored at that moment.
    // A file that does not exist gives the same empty result as an empty one.
    QByteArray file() const
    {
        QFile file(profile.iniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList settings() const { return sectionLines(file(), QStringLiteral("Settings")); }

    // Constructs the dialog without showing it. Several tests check the file right after this
    // call, so loading the settings and storing corrections has to happen in the dialog's
    // constructor. A second call builds the new dialog before the previous one is destroyed.
    TfSettings& open()
    {
        dialog = std::make_unique<TfSettings>(*dataModule);
        return *dialog;
    }

    /** Opens the dialog on screen and active, so that focus and keys behave as on a desktop. */
    TfSettings& openShown()
    {
        open();
        dialog->show();
        dialog->activateWindow();
        // Focus and key tests mean nothing while another window is active, so the run stops here
        // instead of failing later in a confusing place.
        if (!QTest::qWaitForWindowActive(dialog.get())) {
            qFatal("the settings dialog did not become active");
        }
        return *dialog;
    }

    // Needs a dialog from open or openShown first; before that, and after dialog.reset(), the
    // pointer is null.
    Ui::TfSettings& ui() { return dialog->ui(); }

    // Declaration order matters, because members are destroyed in reverse: first the dialog, then
    // the data module it was given, then the log-on list and profile the module was given. The
    // message box watcher is created first and goes last, so it is there for the dialog's whole
    // life.
    quivvo::test::MessageBoxWatcher boxes;
    TempProfile profile;
    FakeAutostart autostart;
    std::unique_ptr<Tdm> dataModule;
    std::unique_ptr<TfSettings> dialog;
};

// Wraps setting lines in the exact form the store writes, with a blank line closing the section,
// so the result can serve both as a seed and as the expected file. The lines passed in must bring
// their own CRLF after the last one.
QByteArray settingsFile(const QByteArray& lines)
{
    return "[Settings]\r\n" + lines + "\r\n";
}

/** Chooses a list entry the way the user does: opens the list, moves to the entry and presses Enter. */
void pickFromList(QComboBox* combo, int index)
{
    // The entry is taken through the popup because setting the index of the combo box in code is
    // not a user's choice: it applies no theme, as selectionInCodeAppliesAndStoresNothing checks.
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    // A failed check in this helper marks the test as failed but returns only to the caller, which
    // then continues.
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    // Moves the highlight inside the open list; the combo box takes the entry over when Enter
    // arrives.
    view->setCurrentIndex(view->model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
    // The popup may disappear a little after the key, so its closing is polled.
    QTRY_VERIFY(!view->window()->isVisible());
}

/** The control that has the focus, named as the dialog names it (a number box's text is the box). */
QString focusedControl()
{
    // Climbs from the focused widget until it reaches a direct child of the dialog. With the focus
    // in the inner "edit" of a number box this gives "nbMinutes", not "edit". If the focus is
    // nowhere, on the dialog itself or in another window, the climb ends at null and the name is
    // empty.
    QWidget* focused = QApplication::focusWidget();
    while (focused != nullptr && qobject_cast<TfSettings*>(focused->parentWidget()) == nullptr) {
        focused = focused->parentWidget();
    }
    return focused == nullptr ? QString() : focused->objectName();
}

// Finds the inner line edit by its object name and returns null when there is none. Tests need it
// because typed keys go to this child and not to the box around it.
QLineEdit* editOf(NumberBox* box)
{
    return box->findChild<QLineEdit*>(QStringLiteral("edit"));
}

} // namespace

// Qt Test runs the slots in the order declared here, takes the rows from the slot with the same
// name plus "_data", and calls init and cleanup around every row. A renamed test must keep its
// data slot's name in step.
class TestSettingsDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void windowIsTheDesignedFixedDialog();
    void controlsSitWhereTheLayoutPutsThem_data();
    void controlsSitWhereTheLayoutPutsThem();
    void captions_data();
    void captions();
    void numberBoxesTakeTheirRanges_data();
    void numberBoxesTakeTheirRanges();
    void tabOrder();

    void freshConfigurationStoresOnlyPixels();
    void existingLogOnEntryIsRewrittenWithThisExecutable();
    void logOnSwitchWritesAndRemovesTheEntry();
    void refusedLogOnEntryShowsTheErrorAndKeepsTheSwitch();
    void storedNumbersComeBackInRange_data();
    void storedNumbersComeBackInRange();

    void openingFollowsTheStealthRules_data();
    void openingFollowsTheStealthRules();
    void switchingMinimizeOffClearsStealthFirstMinimizeThenStealth();
    void storedStealthWithoutMinimizeIsLeftAlone();
    void stealthSwitchStoresItsState();

    void typingStoresEveryEditAndLeavingBringsItIntoRange_data();
    void typingStoresEveryEditAndLeavingBringsItIntoRange();
    void closingWhileTypingKeepsTheTypedValue_data();
    void closingWhileTypingKeepsTheTypedValue();
    void stepsStopAtTheEndsOfTheRange_data();
    void stepsStopAtTheEndsOfTheRange();

    void enterAndEscapeClose_data();
    void enterAndEscapeClose();
    void openListKeepsEscapeAndEnterForItself();
    void closeButtonAndCloseBoxSavePlacement_data();
    void closeButtonAndCloseBoxSavePlacement();
    void savedPlacementIsRestored();

    void themeListIsTheCatalogueInOrder_data();
    void themeListIsTheCatalogueInOrder();
    void sortingIgnoresCaseInTheLocalesOrder_data();
    void sortingIgnoresCaseInTheLocalesOrder();
    void activeThemeIsSelectedWhateverIsStored_data();
    void activeThemeIsSelectedWhateverIsStored();
    void selectionInCodeAppliesAndStoresNothing();
    void pickingAThemeAppliesItEverywhereAndStoresIt_data();
    void pickingAThemeAppliesItEverywhereAndStoresIt();
    void vanishedThemeShowsTheErrorAndKeepsTheStoredOne();

    void settingsCommandOpensTheDialogModallyAndFreesIt();
};

void TestSettingsDialog::init()
{
    // The theme list is sorted by the default locale, so it is pinned before a dialog is built;
    // otherwise the order could depend on the machine. Tests about other locales override it after
    // this.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    ThemeManager::instance().SetStyle(nativeTheme);
}

void TestSettingsDialog::cleanup()
{
    // Runs after a failed test too, so a theme or locale one test has set cannot leak into the
    // next through the process-wide state.
    ThemeManager::instance().SetStyle(nativeTheme);
    QLocale::setDefault(QLocale::system());
}

void TestSettingsDialog::windowIsTheDesignedFixedDialog()
{
    Fixture f;
    TfSettings& dialog = f.openShown();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("quivvoPad Settings"));
    // Equal minimum, maximum and actual size are what make the dialog fixed, so the three are
    // checked together.
    QCOMPARE(dialog.size(), QSize(370, 335));
    QCOMPARE(dialog.minimumSize(), QSize(370, 335));
    QCOMPARE(dialog.maximumSize(), QSize(370, 335));
    QVERIFY(!dialog.isSizeGripEnabled());
    const Qt::WindowFlags flags = dialog.windowFlags();
    // The window type sits in the low bits of the flags, next to the button hints. The mask
    // isolates it so that it can be compared as a whole value; the hints are tested one by one
    // below.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    // Segoe UI where the desktop has it, else the desktop's own general face.
    QCOMPARE(dialog.font().family(), QFontDatabase::hasFamily(QStringLiteral("Segoe UI"))
                                         ? QStringLiteral("Segoe UI")
                                         : QGuiApplication::font().family());
    QCOMPARE(dialog.font().pointSize(), 9);
    QVERIFY(!f.ui().cboStyles->isEditable());
    QVERIFY(f.ui().bClose->isDefault());
    // Opening on a fresh configuration must raise no message box.
    QVERIFY(f.boxes.seen().isEmpty());
}

void TestSettingsDialog::controlsSitWhereTheLayoutPutsThem_data()
{
    // Half of every measure of the layout, which was drawn at twice the resolution.
    QTest::addColumn<QString>("control");
    // Position and size inside the dialog, as x, y, width and height.
    QTest::addColumn<QRect>("geometry");
    // The switches are 20 wider than half the drawn 140, so "Off" fits beside them in the fallback font.
    QTest::newRow("tsAutoStart") << "tsAutoStart" << QRect(191, 29, 90, 20);
    // Half of the drawn 140 is 70, and the extra 20 gives the width of 90 in the three switch
    // rows. The stealth switch starts 32 further right than the other two, at 223 instead of 191.
    QTest::newRow("tsMinimizeOnStartUp") << "tsMinimizeOnStartUp" << QRect(191, 69, 90, 20);
    QTest::newRow("tsStealthMode") << "tsStealthMode" << QRect(223, 101, 90, 20);
    QTest::newRow("Shape1") << "Shape1" << QRect(18, 144, 319, 1);
    QTest::newRow("nbMinutes") << "nbMinutes" << QRect(151, 160, 59, 20);
    QTest::newRow("nbPixels") << "nbPixels" << QRect(151, 200, 59, 20);
    QTest::newRow("cboStyles") << "cboStyles" << QRect(89, 248, 207, 20);
    QTest::newRow("bClose") << "bClose" << QRect(142, 293, 75, 25);
}

void TestSettingsDialog::controlsSitWhereTheLayoutPutsThem()
{
    QFETCH(QString, control);
    QFETCH(QRect, geometry);
    Fixture f;
    // Shown rather than only built, because visibility is checked and the geometry should be the
    // one the user gets.
    TfSettings& dialog = f.openShown();
    auto* widget = dialog.findChild<QWidget*>(control);
    QVERIFY2(widget != nullptr, qPrintable(control));
    // A geometry is relative to the parent, so the rectangle below can be compared only if the
    // control is a direct child of the dialog.
    QCOMPARE(widget->parentWidget(), &dialog);
    QCOMPARE(widget->geometry(), geometry);
    QVERIFY(widget->isVisible());
}

void TestSettingsDialog::captions_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("designed");
    // The edge that stays put when a caption has to be widened. Captions to the left of their
    // control keep the right edge and grow leftwards; "Minutes" and "Pixels" stand to the right of
    // their box and keep the left edge.
    QTest::addColumn<int>("keptEdge");
    QTest::addColumn<QString>("control"); ///< the control the caption names, which it must not run into
    const int right = Qt::RightEdge;
    const int left = Qt::LeftEdge;
    QTest::newRow("lblRunAtStartUp") << "lblRunAtStartUp"
                                     << "Run At Start Up :" << QRect(78, 29, 88, 16) << right << "tsAutoStart";
    QTest::newRow("lblMinAtStartUp") << "lblMinAtStartUp"
                                     << "Minimize At Start Up :" << QRect(50, 69, 117, 16) << right
                                     << "tsMinimizeOnStartUp";
    QTest::newRow("lblStealthMode") << "lblStealthMode"
                                    << "Stealth Mode :" << QRect(132, 103, 78, 16) << right << "tsStealthMode";
    QTest::newRow("lblRunEvery") << "lblRunEvery"
                                 << "Run Every :" << QRect(85, 163, 59, 16) << right << "nbMinutes";
    QTest::newRow("lblMinutes") << "lblMinutes"
                                << "Minutes" << QRect(220, 163, 44, 16) << left << "nbMinutes";
    QTest::newRow("lblMouseMove") << "lblMouseMove"
                                  << "Mouse Move :" << QRect(68, 203, 77, 16) << right << "nbPixels";
    QTest::newRow("lblPixels") << "lblPixels"
                               << "Pixels" << QRect(220, 203, 30, 16) << left << "nbPixels";
    QTest::newRow("lblTheme") << "lblTheme"
                              << "Theme :" << QRect(41, 251, 43, 16) << right << "cboStyles";
}

void TestSettingsDialog::captions()
{
    QFETCH(QString, label);
    QFETCH(QString, caption);
    QFETCH(QRect, designed);
    QFETCH(int, keptEdge);
    QFETCH(QString, control);
    Fixture f;
    TfSettings& dialog = f.openShown();
    auto* widget = dialog.findChild<QLabel*>(label);
    QVERIFY2(widget != nullptr, qPrintable(label));
    QCOMPARE(widget->text(), caption);
    QCOMPARE(f.ui().bClose->text(), QStringLiteral("Close"));

    // Where the layout puts it, widened only as far as the font in use needs, away from its control.
    const QRect shown = widget->geometry();
    QCOMPARE(shown.top(), designed.top());
    QCOMPARE(shown.height(), designed.height());
    // Never narrower than designed. If "Run At Start Up :" needed 95 pixels instead of its
    // designed 88, the label would be 95 wide; its right edge stays at 78 + 88 - 1 = 165, so its
    // left edge would move from 78 to 71.
    QCOMPARE(shown.width(), std::max(designed.width(), widget->sizeHint().width()));
    if (keptEdge == Qt::RightEdge) {
        QCOMPARE(shown.right(), designed.right());
    } else {
        QCOMPARE(shown.left(), designed.left());
    }
    // Growing must go away from the control, and the next check makes sure it does not push the
    // label out of the dialog either.
    QVERIFY(!shown.intersects(dialog.findChild<QWidget*>(control)->geometry()));
    QVERIFY(dialog.rect().contains(shown));
    // Whatever face stands in for the designed one, the whole caption shows.
    QVERIFY(shown.width() >= widget->fontMetrics().horizontalAdvance(caption));
}

void TestSettingsDialog::numberBoxesTakeTheirRanges_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("maxValue");
    QTest::addColumn<int>("largeStep");
    QTest::newRow("nbMinutes") << "nbMinutes" << 1 << 60 << 10;
    QTest::newRow("nbPixels") << "nbPixels" << 1 << 99 << 5;
}

void TestSettingsDialog::numberBoxesTakeTheirRanges()
{
    QFETCH(QString, box);
    QFETCH(int, minValue);
    QFETCH(int, maxValue);
    QFETCH(int, largeStep);
    Fixture f;
    // The ranges are set while the dialog is built, so it need not be shown.
    auto* numberBox = f.open().findChild<NumberBox*>(box);
    QVERIFY(numberBox != nullptr);
    QCOMPARE(numberBox->MinValue(), minValue);
    QCOMPARE(numberBox->MaxValue(), maxValue);
    QCOMPARE(numberBox->LargeStep(), largeStep);
    QCOMPARE(numberBox->SmallStep(), 1);
    // Two characters are enough for the largest values, 60 and 99. They do not by themselves keep
    // a typed number in range: 75 minutes can still be typed.
    QCOMPARE(numberBox->MaxLength(), 2);
    // The box must have left its loading state by the time the dialog's constructor returns.
    QVERIFY(!numberBox->isLoading());
}

void TestSettingsDialog::tabOrder()
{
    // Minimize at start-up on, so that the stealth switch is enabled and takes its turn.
    Fixture f(settingsFile("StartUpMinimized=1\r\nMinutes=5\r\nPixels=5\r\n"));
    f.openShown();
    // The starting point of the ring; the eight Tab presses below visit the seven other stops and
    // come back here.
    QCOMPARE(focusedControl(), QStringLiteral("tsAutoStart"));
    QStringList visited;
    for (int i = 0; i < 8; ++i) {
        // The receiver is looked up anew for each press, since the focus has moved. For a number
        // box it is the inner edit, and a single Tab has to leave the whole box.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << focusedControl();
    }
    // The link to the rules came later than the rest, and comes last.
    QCOMPARE(visited, QStringList({"tsMinimizeOnStartUp", "nbMinutes", "nbPixels", "cboStyles", "bClose",
                                   "tsStealthMode", "lblRules", "tsAutoStart"}));
}

void TestSettingsDialog::freshConfigurationStoresOnlyPixels()
{
    // No seed, so there is no configuration file at all when the dialog opens.
    Fixture f;
    f.open();
    QVERIFY(!f.ui().tsAutoStart->isOn());
    QVERIFY(!f.ui().tsMinimizeOnStartUp->isOn());
    QVERIFY(!f.ui().tsStealthMode->isOn());
    QVERIFY(f.ui().tsAutoStart->isEnabled());
    QVERIFY(f.ui().tsMinimizeOnStartUp->isEnabled());
    // Stealth depends on minimizing at start-up, which is off here, so both the switch and its
    // caption are greyed.
    QVERIFY(!f.ui().tsStealthMode->isEnabled());
    QVERIFY(!f.ui().lblStealthMode->isEnabled());
    // The minutes default of 5 is also what the box held before loading, so nothing changed and no
    // Minutes line is written.
    QCOMPARE(f.ui().nbMinutes->Value(), 5);
    QCOMPARE(f.ui().nbPixels->Value(), 10);
    QCOMPARE(f.ui().cboStyles->currentText(), nativeTheme);
    // Nothing but the distance, which the box held as 5 before it took the stored default 10.
    QCOMPARE(f.file(), QByteArray("[Settings]\r\nPixels=10\r\n\r\n"));
    // Merely opening the dialog must not register the program for log-on.
    QVERIFY(f.autostart.names.empty());
    QVERIFY(f.boxes.seen().isEmpty());
}

void TestSettingsDialog::existingLogOnEntryIsRewrittenWithThisExecutable()
{
    Fixture f;
    // An entry under the program's name but with another path, as if a copy elsewhere had
    // registered itself. The list decides the switch here: the file has no AutoStart line yet.
    f.autostart.names = {"quivvoPad"};
    f.autostart.lastPath = "/opt/elsewhere/quivvoPad";
    f.open();
    QVERIFY(f.ui().tsAutoStart->isOn());
    // AutoStart comes before Pixels because the log-on switch is set before the number boxes load.
    // New keys are appended, so the order of lines shows the order of writes.
    QCOMPARE(f.settings(), QStringList({"AutoStart=1", "Pixels=10"}));
    QCOMPARE(QString::fromStdString(f.autostart.lastPath), QCoreApplication::applicationFilePath());
    QVERIFY(f.autostart.names.count("quivvoPad") == 1);
}

void TestSettingsDialog::logOnSwitchWritesAndRemovesTheEntry()
{
    Fixture f;
    f.openShown();
    // The point lies inside the 90 by 20 switch, to the left of its centre. Clicking it goes
    // through the same path as a user's click, including the store and the log-on list.
    QTest::mouseClick(f.ui().tsAutoStart, Qt::LeftButton, {}, QPoint(20, 10));
    QVERIFY(f.ui().tsAutoStart->isOn());
    QCOMPARE(f.autostart.names.count("quivvoPad"), 1u);
    QCOMPARE(QString::fromStdString(f.autostart.lastPath), QCoreApplication::applicationFilePath());
    // Opening already wrote Pixels, so AutoStart is appended after it, the other way round from
    // the test with an existing entry.
    QCOMPARE(f.settings(), QStringList({"Pixels=10", "AutoStart=1"}));

    QTest::mouseClick(f.ui().tsAutoStart, Qt::LeftButton, {}, QPoint(20, 10));
    QVERIFY(!f.ui().tsAutoStart->isOn());
    QVERIFY(f.autostart.names.empty());
    // Switching off stores 0 in the line that is already there; only the log-on entry is removed,
    // not the setting.
    QCOMPARE(f.settings(), QStringList({"Pixels=10", "AutoStart=0"}));
    QVERIFY(f.boxes.seen().isEmpty());
}

void TestSettingsDialog::refusedLogOnEntryShowsTheErrorAndKeepsTheSwitch()
{
    Fixture f;
    // Set before opening, yet the single message counted below belongs to the click: with no entry
    // on the list, opening has nothing to rewrite.
    f.autostart.failWrites = true;
    f.openShown();
    QTest::mouseClick(f.ui().tsAutoStart, Qt::LeftButton, {}, QPoint(20, 10));
    // Checked before first() is used, which must not be called on an empty list.
    QCOMPARE(f.boxes.seen().size(), 1);
    // An apostrophe sorts below ".", so the box adds no full stop.
    QCOMPARE(f.boxes.seen().first().text, QStringLiteral("Failed to set data for 'quivvoPad'"));
    QCOMPARE(f.boxes.seen().first().icon, QMessageBox::Critical);
    // The choice is in the file although the entry could not be written, and the switch shows it.
    QVERIFY(f.ui().tsAutoStart->isOn());
    // The file and the log-on list disagree from here on: the setting says 1 while no entry
    // exists.
    QVERIFY(f.autostart.names.empty());
    QCOMPARE(f.settings(), QStringList({"Pixels=10", "AutoStart=1"}));
    QVERIFY(f.dialog->isVisible());
}

void TestSettingsDialog::storedNumbersComeBackInRange_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("minutesShown");
    QTest::addColumn<int>("pixelsShown");
    QTest::addColumn<QByteArray>("fileAfter");

    // An out-of-range number is replaced by the nearest end, in the box and in the file as soon as
    // the dialog opens: 0 and -4 minutes become 1, and 500 becomes 60. The other number is 5,
    // which the box already holds, so it causes no write.
    QTest::newRow("minutes 0") << settingsFile("Minutes=0\r\nPixels=5\r\n") << 1 << 5
                               << settingsFile("Minutes=1\r\nPixels=5\r\n");
    QTest::newRow("minutes -4") << settingsFile("Minutes=-4\r\nPixels=5\r\n") << 1 << 5
                                << settingsFile("Minutes=1\r\nPixels=5\r\n");
    QTest::newRow("minutes 500") << settingsFile("Minutes=500\r\nPixels=5\r\n") << 60 << 5
                                 << settingsFile("Minutes=60\r\nPixels=5\r\n");
    QTest::newRow("pixels 0") << settingsFile("Minutes=5\r\nPixels=0\r\n") << 5 << 1
                              << settingsFile("Minutes=5\r\nPixels=1\r\n");
    QTest::newRow("pixels 100") << settingsFile("Minutes=5\r\nPixels=100\r\n") << 5 << 99
                                << settingsFile("Minutes=5\r\nPixels=99\r\n");
    // The seed already has the store's own form, so writing the same numbers again could not be
    // told from writing nothing. The rows with LF ends below settle that case.
    QTest::newRow("in range") << settingsFile("Minutes=60\r\nPixels=99\r\n") << 60 << 99
                              << settingsFile("Minutes=60\r\nPixels=99\r\n");
    // Nothing written at all: a file the store would never write (LF ends, a comment) stays byte for byte.
    const QByteArray untouched("; kept\n[Settings]\nMinutes=5\nPixels=5\n");
    QTest::newRow("both 5") << untouched << 5 << 5 << untouched;
    // Text that is no number falls back to the default 5, which equals what the box held. No
    // change means no write, so the word stays in the file.
    const QByteArray unreadable("[Settings]\nMinutes=soon\nPixels=5\n");
    QTest::newRow("unreadable minutes read as 5") << unreadable << 5 << 5 << unreadable;
    // Here the default is 10 and the box held 5, so the change is stored, as with a fresh
    // configuration.
    QTest::newRow("pixels missing") << settingsFile("Minutes=5\r\n") << 5 << 10
                                    << settingsFile("Minutes=5\r\nPixels=10\r\n");
}

void TestSettingsDialog::storedNumbersComeBackInRange()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, minutesShown);
    QFETCH(int, pixelsShown);
    QFETCH(QByteArray, fileAfter);
    Fixture f(stored);
    f.open();
    QCOMPARE(f.ui().nbMinutes->Value(), minutesShown);
    QCOMPARE(f.ui().nbPixels->Value(), pixelsShown);
    // The text is checked beside the value because the edit shows its own copy, which has to
    // follow a correction.
    QCOMPARE(editOf(f.ui().nbMinutes)->text(), QString::number(minutesShown));
    QCOMPARE(editOf(f.ui().nbPixels)->text(), QString::number(pixelsShown));
    // Compares the whole file, so an extra key, a moved line or a changed line end would fail too.
    QCOMPARE(f.file(), fileAfter);
}

void TestSettingsDialog::openingFollowsTheStealthRules_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("minimizeOn");
    QTest::addColumn<bool>("stealthOn");
    QTest::addColumn<bool>("stealthEnabled");
    QTest::addColumn<QStringList>("settingsAfter");

    // Stored 5 and 5, so that the boxes add nothing and only the switches' own writes show.
    QTest::newRow("both on") << settingsFile("StartUpMinimized=1\r\nStealthMode=1\r\nMinutes=5\r\nPixels=5\r\n") << true
                             << true << true
                             << QStringList{"StartUpMinimized=1", "StealthMode=1", "Minutes=5", "Pixels=5"};
    QTest::newRow("minimize only") << settingsFile("StartUpMinimized=1\r\nMinutes=5\r\nPixels=5\r\n") << true << false
                                   << true << QStringList{"StartUpMinimized=1", "Minutes=5", "Pixels=5"};
    // The stored 1 is not shown: without minimizing, the switch opens off and disabled. The file
    // keeps the 1, so showing it as off must not go through the path that stores a switch's state.
    QTest::newRow("stealth without minimize")
        << settingsFile("StartUpMinimized=0\r\nStealthMode=1\r\nMinutes=5\r\nPixels=5\r\n") << false << false << false
        << QStringList{"StartUpMinimized=0", "StealthMode=1", "Minutes=5", "Pixels=5"};
    QTest::newRow("stealth alone") << settingsFile("StealthMode=1\r\nMinutes=5\r\nPixels=5\r\n") << false << false
                                   << false << QStringList{"StealthMode=1", "Minutes=5", "Pixels=5"};
    // Numbers other than 0 and 1 count as on here, and opening writes them back as 1: the 2 and
    // the 7 both become 1 in place.
    QTest::newRow("minimize as 2") << settingsFile("StartUpMinimized=2\r\nStealthMode=7\r\nMinutes=5\r\nPixels=5\r\n")
                                   << true << true << true
                                   << QStringList{"StartUpMinimized=1", "StealthMode=1", "Minutes=5", "Pixels=5"};
}

void TestSettingsDialog::openingFollowsTheStealthRules()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, minimizeOn);
    QFETCH(bool, stealthOn);
    QFETCH(bool, stealthEnabled);
    QFETCH(QStringList, settingsAfter);
    Fixture f(stored);
    f.open();
    QCOMPARE(f.ui().tsMinimizeOnStartUp->isOn(), minimizeOn);
    QCOMPARE(f.ui().tsStealthMode->isOn(), stealthOn);
    QCOMPARE(f.ui().tsStealthMode->isEnabled(), stealthEnabled);
    QCOMPARE(f.ui().lblStealthMode->isEnabled(), stealthEnabled);
    QCOMPARE(f.settings(), settingsAfter);
}

void TestSettingsDialog::switchingMinimizeOffClearsStealthFirstMinimizeThenStealth()
{
    Fixture f(settingsFile("StartUpMinimized=1\r\nStealthMode=1\r\nMinutes=5\r\nPixels=5\r\n"));
    f.openShown();
    // What the file holds the moment each switch has stored its state; the dialog's own handlers were
    // connected first, so these run right after them.
    QStringList whenStealthStored;
    QStringList whenMinimizeStored;
    // The dialog turning the stealth switch off itself also raises clicked, which is why this list
    // fills although the test never clicks that switch.
    connect(f.ui().tsStealthMode, &ToggleSwitch::clicked, this, [&] { whenStealthStored = f.settings(); });
    connect(f.ui().tsMinimizeOnStartUp, &ToggleSwitch::clicked, this, [&] { whenMinimizeStored = f.settings(); });

    QTest::mouseClick(f.ui().tsMinimizeOnStartUp, Qt::LeftButton, {}, QPoint(20, 10));
    const QStringList bothOff{"StartUpMinimized=0", "StealthMode=0", "Minutes=5", "Pixels=5"};
    // Minimize was already 0 when stealth was stored, so it was written first.
    QCOMPARE(whenStealthStored, bothOff);
    // The minimize handler has finished by now, including the stealth change it set off inside
    // itself, so this snapshot shows both at 0 as well.
    QCOMPARE(whenMinimizeStored, bothOff);
    QVERIFY(!f.ui().tsStealthMode->isOn());
    QVERIFY(!f.ui().tsStealthMode->isEnabled());
    QVERIFY(!f.ui().lblStealthMode->isEnabled());

    // On again: the stealth switch can be used again but stays off, and so does the setting.
    whenStealthStored.clear();
    QTest::mouseClick(f.ui().tsMinimizeOnStartUp, Qt::LeftButton, {}, QPoint(20, 10));
    // Still empty means the stealth switch raised nothing this time: it was enabled again but not
    // turned.
    QVERIFY(whenStealthStored.isEmpty());
    QVERIFY(f.ui().tsStealthMode->isEnabled());
    QVERIFY(f.ui().lblStealthMode->isEnabled());
    QVERIFY(!f.ui().tsStealthMode->isOn());
    QCOMPARE(f.settings(), QStringList({"StartUpMinimized=1", "StealthMode=0", "Minutes=5", "Pixels=5"}));
}

void TestSettingsDialog::storedStealthWithoutMinimizeIsLeftAlone()
{
    // Differs from the test before in one respect: the stealth switch is already off when
    // minimizing is switched off, although the file says 1.
    Fixture f(settingsFile("StartUpMinimized=0\r\nStealthMode=1\r\nMinutes=5\r\nPixels=5\r\n"));
    f.openShown();
    QVERIFY(!f.ui().tsStealthMode->isOn());
    QVERIFY(!f.ui().tsStealthMode->isEnabled());

    QTest::mouseClick(f.ui().tsMinimizeOnStartUp, Qt::LeftButton, {}, QPoint(20, 10));
    QVERIFY(f.ui().tsStealthMode->isEnabled());
    QVERIFY(!f.ui().tsStealthMode->isOn());
    // Enabling the stealth switch does not reread the stored value. The switch stays off and the 1
    // stays in the file until the user turns the switch.
    QCOMPARE(f.settings(), QStringList({"StartUpMinimized=1", "StealthMode=1", "Minutes=5", "Pixels=5"}));

    // Clearing stealth acts on the switch, not on the file. The switch is off already, so there is
    // no change to store and the 1 survives.
    QTest::mouseClick(f.ui().tsMinimizeOnStartUp, Qt::LeftButton, {}, QPoint(20, 10));
    QVERIFY(!f.ui().tsStealthMode->isEnabled());
    QVERIFY(!f.ui().lblStealthMode->isEnabled());
    QCOMPARE(f.settings(), QStringList({"StartUpMinimized=0", "StealthMode=1", "Minutes=5", "Pixels=5"}));
}

void TestSettingsDialog::stealthSwitchStoresItsState()
{
    Fixture f(settingsFile("StartUpMinimized=1\r\nMinutes=5\r\nPixels=5\r\n"));
    f.openShown();
    QTest::mouseClick(f.ui().tsStealthMode, Qt::LeftButton, {}, QPoint(20, 10));
    // The key was missing from the seed, so its first write appends it at the end.
    QCOMPARE(f.settings(), QStringList({"StartUpMinimized=1", "Minutes=5", "Pixels=5", "StealthMode=1"}));
    // Space toggles the focused switch just as a click does, and it stores through the same path.
    QTest::keyClick(f.ui().tsStealthMode, Qt::Key_Space);
    QCOMPARE(f.settings(), QStringList({"StartUpMinimized=1", "Minutes=5", "Pixels=5", "StealthMode=0"}));
}

void TestSettingsDialog::typingStoresEveryEditAndLeavingBringsItIntoRange_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("typed");
    // One expected line for each character of "typed", in the order typed, because every edit is
    // stored at once and not first when the box is left.
    QTest::addColumn<QStringList>("storedAfterEachKey");
    QTest::addColumn<QString>("storedAfterLeaving");
    QTest::addColumn<int>("shownAfterLeaving");

    // "\b" stands for Backspace. Every key is typed over the whole selected text first.
    QTest::newRow("minutes 75") << "nbMinutes"
                                << "Minutes"
                                << "75" << QStringList{"Minutes=7", "Minutes=75"} << "Minutes=60" << 60;
    // An empty box counts as 0 while it is being edited, and leaving it lifts that to the minimum
    // of 1.
    QTest::newRow("minutes emptied") << "nbMinutes"
                                     << "Minutes"
                                     << "\b" << QStringList{"Minutes=0"} << "Minutes=1" << 1;
    // Both keys give the number 0, so the stored line reads the same after the second one.
    QTest::newRow("minutes 00") << "nbMinutes"
                                << "Minutes"
                                << "00" << QStringList{"Minutes=0", "Minutes=0"} << "Minutes=1" << 1;
    // A number within the range passes through leaving unchanged, which shows that the correction
    // touches only values outside it.
    QTest::newRow("minutes 42 in range") << "nbMinutes"
                                         << "Minutes"
                                         << "42" << QStringList{"Minutes=4", "Minutes=42"} << "Minutes=42" << 42;
    QTest::newRow("pixels 99") << "nbPixels"
                               << "Pixels"
                               << "99" << QStringList{"Pixels=9", "Pixels=99"} << "Pixels=99" << 99;
    QTest::newRow("pixels 0") << "nbPixels"
                              << "Pixels"
                              << "0" << QStringList{"Pixels=0"} << "Pixels=1" << 1;
}

void TestSettingsDialog::typingStoresEveryEditAndLeavingBringsItIntoRange()
{
    QFETCH(QString, box);
    QFETCH(QString, key);
    QFETCH(QString, typed);
    QFETCH(QStringList, storedAfterEachKey);
    QFETCH(QString, storedAfterLeaving);
    QFETCH(int, shownAfterLeaving);

    Fixture f(settingsFile("Minutes=5\r\nPixels=5\r\n"));
    TfSettings& dialog = f.openShown();
    auto* numberBox = dialog.findChild<NumberBox*>(box);
    QLineEdit* edit = editOf(numberBox);
    QVERIFY(edit != nullptr);
    // The focus is given to the box, which must hand it on to its inner edit; the next check
    // relies on that.
    numberBox->setFocus(Qt::TabFocusReason);
    QVERIFY(edit->hasFocus());
    edit->selectAll();

    // Gives the single stored line for the key under test. If there is none or more than one, it
    // returns a text such as "<0 lines>", so the comparison fails with a readable count instead of
    // reading a missing entry.
    const auto storedLine = [&] {
        const QStringList lines = f.settings().filter(QRegularExpression(QStringLiteral("^%1=").arg(key)));
        return lines.size() == 1 ? lines.first() : QStringLiteral("<%1 lines>").arg(lines.size());
    };
    QStringList stored;
    for (const QChar character : typed) {
        if (character == QLatin1Char('\b')) {
            QTest::keyClick(edit, Qt::Key_Backspace);
        } else {
            QTest::keyClick(edit, character.toLatin1());
        }
        stored << storedLine();
    }
    // The intermediate values are stored without a range check: "75" leaves 7 and then 75 in the
    // file, although 60 is the maximum.
    QCOMPARE(stored, storedAfterEachKey);

    // Tab moves the focus to another control, and that is what triggers the correction into the
    // range.
    QTest::keyClick(edit, Qt::Key_Tab);
    QVERIFY(!edit->hasFocus());
    QCOMPARE(storedLine(), storedAfterLeaving);
    QCOMPARE(numberBox->Value(), shownAfterLeaving);
    QCOMPARE(edit->text(), QString::number(shownAfterLeaving));
}

void TestSettingsDialog::closingWhileTypingKeepsTheTypedValue_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Return") << int(Qt::Key_Return);
}

void TestSettingsDialog::closingWhileTypingKeepsTheTypedValue()
{
    // Closing moves the focus to no other control, so the typed number is not brought into the range.
    QFETCH(int, key);
    Fixture f(settingsFile("Minutes=5\r\nPixels=5\r\n"));
    TfSettings& dialog = f.openShown();
    QLineEdit* edit = editOf(f.ui().nbMinutes);
    f.ui().nbMinutes->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("75"));
    // The typed 75 is above the maximum of 60 and already stored, as the focus is still in the
    // box.
    QCOMPARE(f.settings(), QStringList({"Minutes=75", "Pixels=5"}));
    QTest::keyClick(edit, Qt::Key(key));
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(f.settings(), QStringList({"Minutes=75", "Pixels=5"}));
    // Destroying the dialog takes the focus away as well, and this must not store a corrected
    // value either.
    f.dialog.reset();
    QCOMPARE(f.settings(), QStringList({"Minutes=75", "Pixels=5"}));
    QVERIFY(f.boxes.seen().isEmpty());
}

void TestSettingsDialog::stepsStopAtTheEndsOfTheRange_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QStringList>("settingsAfter");

    // The starting values are chosen so that a large step passes one end in each box: 55 + 10 = 65
    // stops at 60, and 3 - 5 = -2 stops at 1. The opposite steps stay inside, at 45 and 8.
    const QByteArray stored = settingsFile("Minutes=55\r\nPixels=3\r\n");
    QTest::newRow("minutes up") << stored << "nbMinutes" << int(Qt::Key_Up) << 56
                                << QStringList{"Minutes=56", "Pixels=3"};
    QTest::newRow("minutes page up to the end")
        << stored << "nbMinutes" << int(Qt::Key_PageUp) << 60 << QStringList{"Minutes=60", "Pixels=3"};
    QTest::newRow("minutes page down") << stored << "nbMinutes" << int(Qt::Key_PageDown) << 45
                                       << QStringList{"Minutes=45", "Pixels=3"};
    QTest::newRow("pixels page up") << stored << "nbPixels" << int(Qt::Key_PageUp) << 8
                                    << QStringList{"Minutes=55", "Pixels=8"};
    QTest::newRow("pixels page down to the end")
        << stored << "nbPixels" << int(Qt::Key_PageDown) << 1 << QStringList{"Minutes=55", "Pixels=1"};
}

void TestSettingsDialog::stepsStopAtTheEndsOfTheRange()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, box);
    QFETCH(int, key);
    QFETCH(int, shown);
    QFETCH(QStringList, settingsAfter);
    Fixture f(stored);
    auto* numberBox = f.openShown().findChild<NumberBox*>(box);
    numberBox->setFocus(Qt::TabFocusReason);
    QTest::keyClick(editOf(numberBox), Qt::Key(key));
    QCOMPARE(numberBox->Value(), shown);
    // A step is stored at once, like a typed character.
    QCOMPARE(f.settings(), settingsAfter);

    // Held down, the key stops at the end of the range; a further step there changes and stores nothing.
    for (int i = 0; i < 25; ++i) {
        // Together with the press above, 25 is enough for the longest way here: from 8 to 99 in
        // steps of 5 takes 19 presses.
        QTest::keyClick(editOf(numberBox), Qt::Key(key));
    }
    const bool upwards = key == Qt::Key_Up || key == Qt::Key_PageUp;
    // The end comes from the box itself, so the test follows the direction of the key and not a
    // number repeated here.
    const int end = upwards ? numberBox->MaxValue() : numberBox->MinValue();
    QCOMPARE(numberBox->Value(), end);
    const QByteArray atTheEnd = f.file();
    // The setting is named like the control without its two-letter prefix: "nbMinutes" gives
    // "Minutes=60" at the upper end.
    QVERIFY(
        sectionLines(atTheEnd, QStringLiteral("Settings")).contains(QStringLiteral("%1=%2").arg(box.mid(2)).arg(end)));
    QTest::keyClick(editOf(numberBox), Qt::Key(key));
    QCOMPARE(numberBox->Value(), end);
    // The whole file is compared with the copy taken at the end of the range, so a step that
    // changes nothing must not alter a single byte.
    QCOMPARE(f.file(), atTheEnd);
}

void TestSettingsDialog::enterAndEscapeClose_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    // Controls that could use these keys for themselves are included: the number boxes, the closed
    // list and the button. Seven controls with three keys make 21 rows.
    const QStringList controls{"tsAutoStart", "tsMinimizeOnStartUp", "nbMinutes", "nbPixels", "cboStyles",
                               "bClose",      "tsStealthMode"};
    const QList<QPair<const char*, Qt::Key>> keys{
        {"Return", Qt::Key_Return}, {"Enter", Qt::Key_Enter}, {"Escape", Qt::Key_Escape}};
    for (const QString& control : controls) {
        for (const auto& [name, key] : keys) {
            QTest::addRow("%s %s", qPrintable(control), name) << control << int(key);
        }
    }
}

void TestSettingsDialog::enterAndEscapeClose()
{
    QFETCH(QString, control);
    QFETCH(int, key);
    // Minimizing is on so that the stealth switch is enabled; a disabled control could not take
    // the focus for its rows.
    Fixture f(settingsFile("StartUpMinimized=1\r\nMinutes=5\r\nPixels=5\r\n"));
    TfSettings& dialog = f.openShown();
    // Created before the key is pressed, because a spy records only signals raised after its
    // construction.
    QSignalSpy finished(&dialog, &QDialog::finished);
    auto* target = dialog.findChild<QWidget*>(control);
    QVERIFY(target != nullptr);
    target->setFocus(Qt::TabFocusReason);
    QCOMPARE(focusedControl(), control);
    // Taken after the focus has moved, so that the comparison at the end covers nothing but the
    // closing.
    const QStringList settingsBefore = f.settings();

    // Goes to the widget that really has the focus, which for a number box is its inner edit; the
    // key has to travel from there up to the dialog.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(finished.size(), 1);
    // Enter ends the dialog with the same result as Escape. There is nothing to accept or cancel,
    // since settings are stored as they are changed.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Closing applies nothing: the settings are as they were, and the placement is saved.
    QCOMPARE(f.settings(), settingsBefore);
    QVERIFY(sectionLines(f.file(), QStringLiteral("SettingsForm")).contains(QStringLiteral("Saved=1")));
    QVERIFY(f.boxes.seen().isEmpty());
}

void TestSettingsDialog::openListKeepsEscapeAndEnterForItself()
{
    Fixture f(settingsFile("Minutes=5\r\nPixels=5\r\n"));
    TfSettings& dialog = f.openShown();
    QComboBox* combo = f.ui().cboStyles;
    combo->setFocus(Qt::TabFocusReason);

    combo->showPopup();
    QVERIFY(QTest::qWaitForWindowExposed(combo->view()->window()));
    // With no widget named, Qt Test sends the key where a desktop would, to the active popup and
    // there to its focused widget. Sent to the combo box, it would miss the open list.
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Escape);
    QTRY_VERIFY(!combo->view()->window()->isVisible());
    QVERIFY(dialog.isVisible());
    // Escape closes the list without applying anything.
    QCOMPARE(ThemeManager::instance().ActiveStyleName(), nativeTheme);

    // Looked up while the list is closed; the index must be valid, since it is used for the
    // highlight in the popup.
    const int modernDark = combo->findText(QStringLiteral("Windows11 Modern Dark"));
    combo->showPopup();
    QVERIFY(QTest::qWaitForWindowExposed(combo->view()->window()));
    combo->view()->setCurrentIndex(combo->model()->index(modernDark, 0));
    QTest::keyClick(static_cast<QWidget*>(nullptr), Qt::Key_Return);
    QTRY_VERIFY(!combo->view()->window()->isVisible());
    QVERIFY(dialog.isVisible());
    // Enter both closed the list and applied the theme, and it went no further: the dialog is
    // still open.
    QCOMPARE(ThemeManager::instance().ActiveStyleName(), QStringLiteral("Windows11 Modern Dark"));

    // Closed again, the list passes the keys on to the dialog.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!dialog.isVisible());
}

void TestSettingsDialog::closeButtonAndCloseBoxSavePlacement_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Close button") << "button";
    QTest::newRow("close box") << "close box";
}

void TestSettingsDialog::closeButtonAndCloseBoxSavePlacement()
{
    QFETCH(QString, how);
    Fixture f(settingsFile("Minutes=5\r\nPixels=5\r\n"));
    TfSettings& dialog = f.openShown();
    // Moves the dialog to a known place so that the saved Left and Top can be compared exactly.
    dialog.move(40, 30);
    QSignalSpy finished(&dialog, &QDialog::finished);
    if (how == QLatin1String("button")) {
        QTest::mouseClick(f.ui().bClose, Qt::LeftButton);
    } else {
        // Stands for the close box of the title bar, which asks the window to close in the same
        // way. The return value is true when the dialog accepts.
        QVERIFY(dialog.close());
    }
    QTRY_VERIFY(!dialog.isVisible());
    // Both ways must end the dialog exactly once; a second closing would save and signal again.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
    QCOMPARE(sectionLines(f.file(), QStringLiteral("SettingsForm")),
             QStringList({"Maximized=0", "Left=40", "Top=30", "Saved=1"}));
    QCOMPARE(f.settings(), QStringList({"Minutes=5", "Pixels=5"}));
}

void TestSettingsDialog::savedPlacementIsRestored()
{
    // The same form that closing the dialog writes. There is no size in it, as the size is fixed.
    Fixture f("[SettingsForm]\r\nMaximized=0\r\nLeft=120\r\nTop=90\r\nSaved=1\r\n\r\n");
    TfSettings& dialog = f.openShown();
    // pos() counts from the window frame, the same measure move() takes, so a saved placement
    // comes back without drifting by the frame.
    QCOMPARE(dialog.pos(), QPoint(120, 90));
}

void TestSettingsDialog::themeListIsTheCatalogueInOrder_data()
{
    QTest::addColumn<QString>("locale");
    // The names are English, so the expected order is the same in all five locales. Turkish is
    // among them because it has its own upper and lower case for the letter i, which occurs in
    // "Windows".
    QTest::newRow("en_US") << "en_US";
    QTest::newRow("de_DE") << "de_DE";
    QTest::newRow("sv_SE") << "sv_SE";
    QTest::newRow("tr_TR") << "tr_TR";
    QTest::newRow("C") << "C";
}

void TestSettingsDialog::themeListIsTheCatalogueInOrder()
{
    QFETCH(QString, locale);
    // Must precede open, which sorts the list while it is filled; cleanup puts the system locale
    // back.
    QLocale::setDefault(QLocale(locale));
    Fixture f;
    f.open();
    QComboBox* combo = f.ui().cboStyles;
    QStringList listed;
    for (int i = 0; i < combo->count(); ++i) {
        listed << combo->itemText(i);
    }
    QCOMPARE(listed, catalogueOrder);
}

void TestSettingsDialog::sortingIgnoresCaseInTheLocalesOrder_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("sorted");
    // After the shared "alpha" the shorter name comes first, then the digit 2, then b; the
    // capitals in "ALPHA2" and "Alphabet" play no part.
    QTest::newRow("case ignored") << "en_US" << QStringList{"beta", "Gamma", "alpha", "Alphabet", "ALPHA2"}
                                  << QStringList{"alpha", "ALPHA2", "Alphabet", "beta", "Gamma"};
    QTest::newRow("shorter name first") << "en_US" << QStringList{"Windows11 Polar Dark", "Windows"}
                                        << QStringList{"Windows", "Windows11 Polar Dark"};
    QTest::newRow("umlaut beside its letter in German") << "de_DE" << QStringList{"Zebra", "Äpfel", "Apfel", "Birne"}
                                                        << QStringList{"Apfel", "Äpfel", "Birne", "Zebra"};
    QTest::newRow("umlaut after z in Swedish") << "sv_SE" << QStringList{"Zebra", "Äpple", "Apelsin", "Björn"}
                                               << QStringList{"Apelsin", "Björn", "Zebra", "Äpple"};
    // The exact reverse of the expected result, so a sort that left its input alone could not
    // pass.
    QTest::newRow("catalogue reversed") << "en_US" << QStringList(catalogueOrder.crbegin(), catalogueOrder.crend())
                                        << catalogueOrder;
}

void TestSettingsDialog::sortingIgnoresCaseInTheLocalesOrder()
{
    QFETCH(QString, locale);
    QFETCH(QStringList, names);
    QFETCH(QStringList, sorted);
    // Calls the sorting function directly with its own locale, so neither the default locale nor a
    // dialog is involved.
    QCOMPARE(sortedStyleNames(names, QLocale(locale)), sorted);
}

void TestSettingsDialog::activeThemeIsSelectedWhateverIsStored_data()
{
    QTest::addColumn<QString>("active");
    QTest::addColumn<QByteArray>("storedStyle");
    // The setting is given without a line end; the test adds it, together with number lines of 5
    // that cause no writes.
    QTest::newRow("stored names no theme") << "Windows11 Polar Light" << QByteArray("Style=Nonesuch");
    QTest::newRow("stored in other letter case") << "Windows11 Polar Dark" << QByteArray("Style=windows11 POLAR dark");
    QTest::newRow("stored empty") << "Windows11 White Smoke" << QByteArray("Style=");
    QTest::newRow("stored as active") << "Windows11 MineShaft" << QByteArray("Style=Windows11 MineShaft");
    QTest::newRow("stored differs from active") << "Windows" << QByteArray("Style=Windows11 Modern Light");
}

void TestSettingsDialog::activeThemeIsSelectedWhateverIsStored()
{
    QFETCH(QString, active);
    QFETCH(QByteArray, storedStyle);
    // The theme has to be active before the dialog is built, because the list takes its selection
    // from the theme manager while opening.
    ThemeManager::instance().SetStyle(active);
    const QByteArray stored = settingsFile(storedStyle + "\r\nMinutes=5\r\nPixels=5\r\n");
    Fixture f(stored);
    f.open();
    QCOMPARE(f.ui().cboStyles->currentText(), active);
    // The position is checked beside the text, which ties the selected row to the sorted order of
    // the catalogue.
    QCOMPARE(f.ui().cboStyles->currentIndex(), catalogueOrder.indexOf(active));
    QCOMPARE(ThemeManager::instance().ActiveStyleName(), active);
    // Until the user picks an entry, the stored name stays as it was.
    QCOMPARE(f.file(), stored);
}

void TestSettingsDialog::selectionInCodeAppliesAndStoresNothing()
{
    const QByteArray stored = settingsFile("Minutes=5\r\nPixels=5\r\n");
    Fixture f(stored);
    f.open();
    // Changes the index without the activated signal that a user's choice raises. The dialog has
    // to react to the choice, not to the change of index, or filling and preselecting the list
    // would apply and store a theme as well.
    f.ui().cboStyles->setCurrentIndex(f.ui().cboStyles->findText(QStringLiteral("Windows11 Polar Dark")));
    QCOMPARE(ThemeManager::instance().ActiveStyleName(), nativeTheme);
    QCOMPARE(f.file(), stored);
}

void TestSettingsDialog::pickingAThemeAppliesItEverywhereAndStoresIt_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QColor>("window");
    QTest::addColumn<QColor>("base");
    // A colour written as red, green and blue in hexadecimal is opaque, as palette colours are
    // expected to be here.
    QTest::newRow("Windows11 Modern Dark") << "Windows11 Modern Dark" << QColor(0x2B2B2B) << QColor(0x1F1F1F);
    QTest::newRow("Windows11 Polar Light") << "Windows11 Polar Light" << QColor(0xF0F5FB) << QColor(0xFFFFFF);
    QTest::newRow("Windows11 Impressive Dark SE")
        << "Windows11 Impressive Dark SE" << QColor(0x16253D) << QColor(0x121F35);
}

void TestSettingsDialog::pickingAThemeAppliesItEverywhereAndStoresIt()
{
    QFETCH(QString, theme);
    QFETCH(QColor, window);
    QFETCH(QColor, base);
    Fixture f(settingsFile("Minutes=5\r\nPixels=5\r\n"));
    // A second window unrelated to the dialog, there to show that a theme reaches the whole
    // application. It exists before the pick, so it has to be updated and not merely created with
    // the new palette.
    QWidget other;
    other.resize(200, 100);
    other.show();
    QVERIFY(QTest::qWaitForWindowExposed(&other));
    TfSettings& dialog = f.openShown();
    dialog.move(60, 50);

    const int index = f.ui().cboStyles->findText(theme);
    // findText gives -1 for a missing name, and 0 is the native theme that is active already;
    // neither would test a change.
    QVERIFY(index > 0);
    pickFromList(f.ui().cboStyles, index);

    QCOMPARE(ThemeManager::instance().ActiveStyleName(), theme);
    QCOMPARE(QApplication::palette().color(QPalette::Window), window);
    QCOMPARE(other.palette().color(QPalette::Window), window);
    QCOMPARE(dialog.palette().color(QPalette::Window), window);
    QCOMPARE(f.ui().cboStyles->palette().color(QPalette::Base), base);
    QCOMPARE(f.settings(), QStringList({"Minutes=5", "Pixels=5", "Style=" + theme}));
    // Picking a theme saves the placement at once, while the dialog is still open.
    QCOMPARE(sectionLines(f.file(), QStringLiteral("SettingsForm")),
             QStringList({"Maximized=0", "Left=60", "Top=50", "Saved=1"}));
    QCOMPARE(f.ui().cboStyles->currentText(), theme);
    QVERIFY(dialog.isVisible());
    QVERIFY(f.boxes.seen().isEmpty());
}

void TestSettingsDialog::vanishedThemeShowsTheErrorAndKeepsTheStoredOne()
{
    const QString kept = QStringLiteral("Windows11 Polar Light");
    // Something other than the native theme is active, so falling back to the default look would
    // be noticed.
    ThemeManager::instance().SetStyle(kept);
    Fixture f(settingsFile("Minutes=5\r\nPixels=5\r\nStyle=" + kept.toLatin1() + "\r\n"));
    TfSettings& dialog = f.openShown();
    dialog.move(70, 40);
    const QColor windowBefore = QApplication::palette().color(QPalette::Window);

    // A theme the list offered that the theme manager no longer has.
    f.ui().cboStyles->insertItem(3, QStringLiteral("Windows11 Gone"));
    // Row 3 is the entry just inserted; the theme manager does not know it, so applying it fails.
    pickFromList(f.ui().cboStyles, 3);

    // Waits for the message, which may appear only after the list has closed.
    QTRY_COMPARE(f.boxes.seen().size(), 1);
    QCOMPARE(f.boxes.seen().first().text, QStringLiteral("Style 'Windows11 Gone' not found."));
    QCOMPARE(f.boxes.seen().first().icon, QMessageBox::Critical);
    QCOMPARE(ThemeManager::instance().ActiveStyleName(), kept);
    QCOMPARE(QApplication::palette().color(QPalette::Window), windowBefore);
    // The failed name never reaches the file, so the theme has to be applied before its name is
    // stored.
    QCOMPARE(f.settings(), QStringList({"Minutes=5", "Pixels=5", "Style=" + kept}));
    // The placement was saved before the theme was tried.
    QCOMPARE(sectionLines(f.file(), QStringLiteral("SettingsForm")),
             QStringList({"Maximized=0", "Left=70", "Top=40", "Saved=1"}));
    QVERIFY(dialog.isVisible());
}

void TestSettingsDialog::settingsCommandOpensTheDialogModallyAndFreesIt()
{
    Fixture f;
    FakeIdleClock idleClock;
    FakePointer pointer;
    // Uses the data module of the fixture, so the main window and the dialog write to the same
    // file.
    TquivvoForm mainWindow(*f.dataModule, idleClock, pointer);

    QPointer<TfSettings> seen;
    bool wasModal = false;
    QWidget* owner = nullptr;
    // mSettingsClick returns only once the dialog has closed, so the checks have to run from a
    // timer inside the dialog's own event loop. Without it the call would wait for a user for
    // ever.
    QTimer finder;
    finder.setInterval(10);
    connect(&finder, &QTimer::timeout, this, [&] {
        auto* dialog = qobject_cast<TfSettings*>(QApplication::activeModalWidget());
        // The timer may fire before the dialog is up, and again while it is closing. The guarded
        // pointer blocks a second visit as long as the dialog exists.
        if (dialog == nullptr || !dialog->isVisible() || seen) {
            return;
        }
        // A QPointer turns null when its object is destroyed, which is how the check after the
        // call can tell that the dialog was freed.
        seen = dialog;
        wasModal = dialog->isModal();
        owner = dialog->parentWidget();
        // Comes last, since closing starts here and the facts about the dialog must have been
        // collected by then.
        dialog->ui().bClose->click();
    });
    finder.start();
    mainWindow.mSettingsClick();
    finder.stop();

    QVERIFY(wasModal);
    // The main window owns the dialog, which is what keeps the dialog in front of it and ties the
    // two together.
    QCOMPARE(owner, &mainWindow);
    QVERIFY2(seen.isNull(), "the dialog outlived its showing");
    // The main window's placement went first; the dialog then stored only the distance, and its own placement
    // as it closed.
    QCOMPARE(sectionNames(f.file()), QStringList({"FormLocation", "Settings", "SettingsForm"}));
    // The same single line as after opening on a fresh configuration, so going through the main
    // window stores no further setting.
    QCOMPARE(f.settings(), QStringList({"Pixels=10"}));
    QVERIFY(f.boxes.seen().isEmpty());
}

// Supplies main with a QApplication, which the widgets need, and runs the slots of the class. The
// class is defined in a source file and not in a header, so its generated meta-object code is
// included below.
QTEST_MAIN(TestSettingsDialog)
#include "tst_settingsdialog.moc"
