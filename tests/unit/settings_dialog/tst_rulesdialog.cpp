// When to keep awake: the rules dialog, and the link in the settings dialog that opens it. What opening shows and
// stores, what each control writes, the rules between the controls, refused and unreadable working hours, the
// user's locale, closing and placement, and the look in every theme. Each test has its own roaming folder,
// log-on list and data module.
//
// The theme manager and the default locale are process-wide: every test leaves the desktop's own look and the
// system locale in place again.

#include "activity/ToggleShortcut.h"
#include "FakePlatform.h"
#include "MessageBoxWatcher.h"
#include "settings/uQuivvoDM.h"
#include "settings/WorkingHours.h"
#include "settings_dialog/ShortcutSetting.h"
#include "settings_dialog/uQuivvoRules.h"
#include "settings_dialog/uQuivvoSettings.h"
#include "themes/ThemeManager.h"
#include "themes/ThemePalette.h"
#include "ui_uQuivvoRules.h"
#include "ui_uQuivvoSettings.h"
#include "widgets/LinkLabel.h"
#include "widgets/NumberBox.h"
#include "widgets/ToggleSwitch.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>

using namespace quivvo;
using namespace quivvo::test;

namespace {

// Works the rules dialog through its real controls and compares what it shows with the INI file on
// disk. A Fixture seeds that file, puts a data module over it and opens the dialog; the test then
// clicks or types and reads the file again. Fakes stand in for the global shortcut and record what
// the dialog asked and what was stored by then. A dialog shown modally blocks the test, so a timer
// set beforehand looks at it from inside its loop and closes it. The theme and locale are reset
// round every row, so a test sets its own before it opens a dialog.
const QString nativeTheme = QStringLiteral("Windows");
const QString dialogTitle = QStringLiteral("quivvoPad - When To Pause");
// Both messages are compared whole with the dialog's label, so a change of wording there has to be
// made here as well.
const QString sameTimeError =
    QStringLiteral("The working hours cannot begin and end at the same time; this change is not stored.");
const QString lastDayError = QStringLiteral("At least one working day must stay chosen.");

// Where the link may go in the settings dialog: beside the Close button, up to the right margin (half of the
// layout's 456 to 706 at y 596).
const QRect linkSpace(228, 298, 125, 16);

/** The lines of one section of an INI text, in file order; empty when the section is missing. */
QStringList sectionLines(const QByteArray& file, const QString& section)
{
    // Accepts LF as well as CRLF, because some rows seed hand-written files. Each line that begins
    // with a bracket decides afresh whether the lines after it belong to the section: for
    // "[Settings]", "Minutes=5", "[RulesForm]", "Left=40" and the section Settings, the result is
    // "Minutes=5" alone. Empty lines are dropped; comments inside the section are kept.
    const QStringList lines = QString::fromUtf8(file).split(QRegularExpression(QStringLiteral("\r?\n")));
    QStringList found;
    bool inside = false;
    for (const QString& line : lines) {
        if (line.startsWith(QLatin1Char('['))) {
            inside = line.compare(QLatin1Char('[') + section + QLatin1Char(']'), Qt::CaseInsensitive) == 0;
        } else if (inside && !line.isEmpty()) {
            found << line;
        }
    }
    return found;
}

QByteArray settingsFile(const QByteArray& lines)
{
    // Lines that already end in a line break leave an empty one at the end, which sectionLines()
    // passes over, so callers may write either form.
    return "[Settings]\r\n" + lines + "\r\n";
}

/**
 * The global shortcut as the main window holds it, answering as a test tells it to: what each apply() asked and
 * what the file held at that moment, and the problem it reports, at once or later.
 */
class FakeShortcutSetting final : public QObject, public ShortcutSetting {
    Q_OBJECT
public:
    // Keeps a reference to the data module, so the module must outlive this object. In the tests
    // it belongs to the Fixture, which is declared first and so destroyed last.
    explicit FakeShortcutSetting(Tdm& dataModule) : m_dm(dataModule) {}

    bool available() const override { return isAvailable; }
    void apply(bool enabled, const QString& keys) override
    {
        // Both lists grow by one entry per call, so equal places belong to the same call. The
        // second tells the order of events: switching on must give "on Ctrl+Alt+P" here and "1
        // Ctrl+Alt+P" below, while a dialog that applied before it stored would leave "0
        // Ctrl+Alt+P".
        applied << QStringLiteral("%1 %2").arg(enabled ? "on" : "off", keys);
        storedWhenApplied << QStringLiteral("%1 %2").arg(int(m_dm.ToggleShortcut())).arg(m_dm.ToggleShortcutKeys());
        // Without an answer the problem stays as the test set it, so a fixed message survives
        // being applied.
        if (answer) {
            current = answer(enabled, keys);
        }
    }
    QString problem() const override { return current; }
    QMetaObject::Connection onProblemChanged(QObject* context, std::function<void()> changed) override
    {
        // With the listener as context, Qt drops the connection when the listener is destroyed, so
        // a late answer cannot call into a dialog that is gone.
        return connect(this, &FakeShortcutSetting::problemChanged, context, std::move(changed));
    }
    /** The desktop answers late, as a portal does. */
    void tell(const QString& problem)
    {
        // Set before the signal goes out, because a listener that asks problem() in its slot has
        // to find the new text.
        current = problem;
        Q_EMIT problemChanged();
    }

    bool isAvailable = true;
    QString current;
    std::function<QString(bool, const QString&)> answer;
    QStringList applied;
    QStringList storedWhenApplied;

Q_SIGNALS:
    void problemChanged();

private:
    Tdm& m_dm;
};

/** A configuration as a test wants it on disk, a log-on list, and a data module over both. */
struct Fixture {
    explicit Fixture(const QByteArray& seed = {})
    {
        // Null and empty differ here: the default argument is null and leaves the profile without
        // a file, while an empty but non-null seed would write an empty one. The file must be in
        // place before the data module is made over it.
        if (!seed.isNull()) {
            writeFile(seed);
        }
        dataModule = std::make_unique<Tdm>(profile, autostart);
    }

    void writeFile(const QByteArray& bytes) const
    {
        // QFile does not create folders, so the store's folder comes first. A failure ends the
        // program, since a QVERIFY would only leave this function and let the test go on with a
        // wrong file.
        QDir().mkpath(QFileInfo(profile.iniPath()).path());
        QFile file(profile.iniPath());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
            qFatal("cannot write the test configuration");
        }
    }

    bool fileExists() const { return QFileInfo::exists(profile.iniPath()); }

    QByteArray file() const
    {
        QFile file(profile.iniPath());
        // A file that is missing or cannot be opened reads like an empty one; where the difference
        // matters, the tests ask fileExists() too.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QStringList settings() const { return sectionLines(file(), QStringLiteral("Settings")); }

    /** The data module a later start of the program would make: it reads only the file. */
    std::unique_ptr<Tdm> freshDataModule() { return std::make_unique<Tdm>(profile, autostart); }

    TfRules& open(bool positionsAreOurs = true)
    {
        // Replaces a dialog opened before, so a reference returned by an earlier open() is dead
        // afterwards. ui() goes through the pointer and follows the new dialog.
        dialog = std::make_unique<TfRules>(*dataModule, nullptr, positionsAreOurs);
        return *dialog;
    }

    /** Opens the dialog as the main window does, with the session's capabilities and the shortcut it holds. */
    TfRules& openIn(const platform::SessionCapabilities& session, ShortcutSetting* shortcut)
    {
        dialog = std::make_unique<TfRules>(*dataModule, nullptr, session, shortcut);
        showActive(dialog.get());
        return *dialog;
    }

    /** Opens the dialog on screen and active, so that focus and keys behave as on a desktop. */
    TfRules& openShown()
    {
        open();
        showActive(dialog.get());
        return *dialog;
    }

    TfSettings& openSettingsShown(bool positionsAreOurs = true)
    {
        // Kept in a member of its own, beside the rules dialog, so that a test of the link can
        // reach the settings dialog's controls while the rules are shown over it.
        settingsDialog = std::make_unique<TfSettings>(*dataModule, nullptr, positionsAreOurs);
        showActive(settingsDialog.get());
        return *settingsDialog;
    }

    static void showActive(QWidget* window)
    {
        window->show();
        window->activateWindow();
        // Focus and key events go astray in a window that is not active, so the wait comes before
        // any test input. Failing here ends the run with a clear reason instead of many odd
        // failures later.
        if (!QTest::qWaitForWindowActive(window)) {
            qFatal("the dialog did not become active");
        }
    }

    // Only valid once one of the open functions for the rules has run; before that the pointer is
    // null.
    Ui::TfRules& ui() { return dialog->ui(); }

    // The order of these members counts, since they are destroyed from the last to the first: the
    // dialogs go before the data module they work on, and the module before the profile and the
    // log-on list it was given.
    quivvo::test::MessageBoxWatcher boxes;
    TempProfile profile;
    FakeAutostart autostart;
    std::unique_ptr<Tdm> dataModule;
    std::unique_ptr<TfRules> dialog;
    std::unique_ptr<TfSettings> settingsDialog;
};

/** The control that has the focus, named as its dialog names it (a number box's text is the box). */
QString focusedControl()
{
    QWidget* focused = QApplication::focusWidget();
    // Climbs from the focused widget to the one that lies directly in a dialog. In a number box
    // the inner line edit has the focus, and its parent, the box, is what the tests name. Where no
    // dialog is found on the way up, the climb ends at null and the name is empty.
    while (focused != nullptr && qobject_cast<QDialog*>(focused->parentWidget()) == nullptr) {
        focused = focused->parentWidget();
    }
    return focused == nullptr ? QString() : focused->objectName();
}

QLineEdit* editOf(NumberBox* box)
{
    // Keys have to be sent to this inner line edit, as it is the part of a number box that takes
    // typing.
    return box->findChild<QLineEdit*>(QStringLiteral("edit"));
}

/** The day boxes from left to right, by the day each stands for (Qt::Monday is 1). */
QList<int> daysLeftToRight(TfRules& dialog)
{
    QList<int> days{1, 2, 3, 4, 5, 6, 7};
    // Sorted by where the boxes really stand, so the result shows the layout and not the order of
    // creation: with a week from Sunday it is 7, 1, 2, 3, 4, 5, 6.
    std::sort(days.begin(), days.end(),
              [&dialog](int a, int b) { return dialog.dayBox(a)->x() < dialog.dayBox(b)->x(); });
    return days;
}

/** The ticked days as the file would spell them. */
QString tickedDays(TfRules& dialog)
{
    std::array<bool, 7> days{};
    for (int day = 1; day <= 7; ++day) {
        // Monday is day 1 and goes into slot 0. The spelling therefore runs from Monday to Sunday
        // however the locale arranges the boxes on screen.
        days[std::size_t(day - 1)] = dialog.dayBox(day)->isChecked();
    }
    return WorkingHours::formatDays(days);
}

/** A click on a check box's indicator, where the user aims. */
void tick(QCheckBox* box)
{
    // A click in the middle could fall to the right of a short caption, where a check box takes
    // none, so the click goes near the left edge at half height.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(7, box->height() / 2));
}

void clickSwitch(ToggleSwitch* toggle)
{
    // Half way down a switch 20 high and well inside its width. A disabled switch gets the same
    // click, which the tests use to show that it changes nothing.
    QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(20, 10));
}

/** A step of one section of a time box with the arrow keys, as the user takes it. */
void stepTime(QTimeEdit* edit, QDateTimeEdit::Section section, Qt::Key key)
{
    // The focus comes first, then the section, because the arrow key steps whichever section is
    // current: with the hour chosen, Up makes 08:00 into 09:00, with the minutes 18:00 into 18:01.
    edit->setFocus(Qt::TabFocusReason);
    edit->setCurrentSection(section);
    QTest::keyClick(edit, key);
}

/** Whether @p text shows whole in @p label (its lines, its width). */
bool showsWhole(const QLabel* label)
{
    const QRect area = label->contentsRect();
    // Measures with the label's own alignment and wrapping, so lines break at the same width as on
    // screen. A label that wraps is then judged by its height, one that does not by its width. An
    // empty text needs no room and counts as whole.
    const int flags = int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect needed = label->fontMetrics().boundingRect(area, flags, label->text());
    return needed.width() <= area.width() && needed.height() <= area.height();
}

/** A setting as a fresh data module reads it, spelt as the file spells it. */
QString readBack(Tdm& dm, const QString& key)
{
    // Getters by key for the values that already are text or numbers; their lambdas refer to the
    // module passed in and are used before this function returns.
    const std::map<QString, std::function<QString()>> getters{
        {"PauseWhenLocked",
         [&] {
             return QString::number(int(dm.PauseWhenLocked()));
         }},
        {"PauseOnBattery",
         [&] {
             return QString::number(int(dm.PauseOnBattery()));
         }},
        {"PauseOnBatteryBelow",
         [&] {
             return QString::number(dm.PauseOnBatteryBelow());
         }},
        {"WorkingHoursOnly",
         [&] {
             return QString::number(int(dm.WorkingHoursOnly()));
         }},
        {"WorkingDays",
         [&] {
             return dm.WorkingDays();
         }},
        {"WorkingFrom",
         [&] {
             return dm.WorkingFrom();
         }},
        {"WorkingTo",
         [&] {
             return dm.WorkingTo();
         }},
    };
    // Keys whose getter gives a plain truth value. They are kept apart so that a single place
    // below turns them into the 1 or 0 of the file.
    const std::map<QString, std::function<bool()>> switches{
        {"OnlyWhileProgramsRun",
         [&] {
             return dm.OnlyWhileProgramsRun();
         }},
        {"PauseWhenFullScreen",
         [&] {
             return dm.PauseWhenFullScreen();
         }},
        {"OnlyWhenDocked",
         [&] {
             return dm.OnlyWhenDocked();
         }},
        {"StopWhenAway",
         [&] {
             return dm.StopWhenAway();
         }},
        {"ToggleShortcut",
         [&] {
             return dm.ToggleShortcut();
         }},
        {"ToggleNotifications",
         [&] {
             return dm.ToggleNotifications();
         }},
    };
    if (const auto toggle = switches.find(key); toggle != switches.end()) {
        return QString::number(int(toggle->second()));
    }
    if (key == QLatin1String("Programs")) {
        return dm.Programs();
    }
    if (key == QLatin1String("StopWhenAwayHours")) {
        return QString::number(dm.StopWhenAwayHours());
    }
    if (key == QLatin1String("ToggleShortcutKeys")) {
        return dm.ToggleShortcutKeys();
    }
    const auto getter = getters.find(key);
    // A key that no branch knows comes back as a text naming it, so a misspelt row fails its
    // comparison with the key in the message instead of passing by chance.
    return getter == getters.end() ? QStringLiteral("<no such setting %1>").arg(key) : getter->second();
}

/** Every pair of visible controls of @p dialog that overlap, by name. */
QStringList overlaps(QWidget& dialog)
{
    QList<QWidget*> controls;
    // Takes direct children only, since parts inside a control always overlap it. Their geometries
    // share the dialog's coordinates and can be compared as they are. Hidden controls may share a
    // place with shown ones, so they are left out.
    for (QWidget* child : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && !child->isWindow()) {
            controls << child;
        }
    }
    QStringList found;
    for (qsizetype i = 0; i < controls.size(); ++i) {
        // Starting behind i takes each pair once and no control with itself. Rectangles that
        // merely touch do not intersect: one from 0 to 9 and one from 10 to 19 are clear of each
        // other.
        for (qsizetype j = i + 1; j < controls.size(); ++j) {
            if (controls[i]->geometry().intersects(controls[j]->geometry())) {
                found << controls[i]->objectName() + " / " + controls[j]->objectName();
            }
        }
    }
    return found;
}

} // namespace

// Slots ending in _data fill the table for the slot of the same name, which runs once per row with
// init() before and cleanup() after it. A test makes its own Fixture as a local, so nothing on
// disk passes from one row to the next.
class TestRulesDialog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void linkOpensTheRulesModallyOverTheSettings_data();
    void linkOpensTheRulesModallyOverTheSettings();
    void linkSitsBesideCloseAndReadsInEveryTheme_data();
    void linkSitsBesideCloseAndReadsInEveryTheme();
    void placementFollowsTheSettingsDialogsSession_data();
    void placementFollowsTheSettingsDialogsSession();

    void windowIsTheDesignedFixedDialog();
    void earlierControlsKeepTheirPlaces();
    void captions_data();
    void captions();
    void tabOrder();
    void everyThemeKeepsTheDialogReadable_data();
    void everyThemeKeepsTheDialogReadable();

    void openingShowsTheStoredRulesAndWritesNothing_data();
    void openingShowsTheStoredRulesAndWritesNothing();
    void eachControlWritesItsKeyAtOnce_data();
    void eachControlWritesItsKeyAtOnce();
    void subControlsFollowTheirSwitches_data();
    void subControlsFollowTheirSwitches();

    void sameBeginningAndEndIsRefused_data();
    void sameBeginningAndEndIsRefused();
    void uncheckingTheLastDayIsRefused_data();
    void uncheckingTheLastDayIsRefused();
    void unreadableStoredHoursShowTheDefaultsAndTheReason_data();
    void unreadableStoredHoursShowTheDefaultsAndTheReason();

    void dayBoxesFollowTheLocale_data();
    void dayBoxesFollowTheLocale();

    void closingStoresNothingAndSavesThePlacement_data();
    void closingStoresNothingAndSavesThePlacement();

    void openingShowsTheNewRulesAndWritesNothing_data();
    void openingShowsTheNewRulesAndWritesNothing();
    void fullScreenRuleWhereTheFrontWindowIsUnknown_data();
    void fullScreenRuleWhereTheFrontWindowIsUnknown();
    void programsAreStoredTrimmed_data();
    void programsAreStoredTrimmed();
    void shortcutKeysAreOneUsableCombination_data();
    void shortcutKeysAreOneUsableCombination();
    void shortcutProblemIsShownAndFollowed_data();
    void shortcutProblemIsShownAndFollowed();
    void theProgramsShortcutAnswersThroughThePage_data();
    void theProgramsShortcutAnswersThroughThePage();
    void theSettingsDialogHandsTheSessionToTheRules();
};

void TestRulesDialog::init()
{
    // Fixes the day names and a week that begins on Sunday, so the expected texts and the tab
    // order hold on machines set to any language.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    ThemeManager::instance().SetStyle(nativeTheme);
}

void TestRulesDialog::cleanup()
{
    // Runs after a failed or skipped row too. The test's locals are gone by then, so the theme
    // changes with none of its dialogs left open.
    ThemeManager::instance().SetStyle(nativeTheme);
    QLocale::setDefault(QLocale::system());
}

void TestRulesDialog::linkOpensTheRulesModallyOverTheSettings_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("key"); ///< 0 for a mouse click
    QTest::addColumn<int>("modifiers");
    QTest::newRow("click") << "click" << 0 << 0;
    QTest::newRow("Space") << "key" << int(Qt::Key_Space) << 0;
    QTest::newRow("Return") << "key" << int(Qt::Key_Return) << 0;
    // Qt marks Enter on the number pad with a modifier, so a link that accepted just the bare key
    // would miss it.
    QTest::newRow("keypad Enter") << "key" << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
}

void TestRulesDialog::linkOpensTheRulesModallyOverTheSettings()
{
    QFETCH(QString, how);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Fixture f(settingsFile("Minutes=5\r\nPixels=5\r\n"));
    TfSettings& settings = f.openSettingsShown();
    const QByteArray before = f.file();

    // Does two jobs: while set it stops later timer ticks from handling the dialog twice, and
    // because it turns null when the dialog is destroyed, it shows afterwards that the dialog did
    // not live on.
    QPointer<TfRules> seen;
    bool wasModal = false;
    QWidget* owner = nullptr;
    QString title;
    QTimer finder;
    finder.setInterval(10);
    // The click or key on the link does not return before the rules dialog is closed, so the
    // dialog has to be examined from a timer that its own event loop serves. What the test needs
    // is copied out, since the dialog no longer exists when the checks below run.
    connect(&finder, &QTimer::timeout, this, [&] {
        auto* rules = qobject_cast<TfRules*>(QApplication::activeModalWidget());
        if (rules == nullptr || !rules->isVisible() || seen) {
            return;
        }
        seen = rules;
        wasModal = rules->isModal();
        owner = rules->parentWidget();
        title = rules->windowTitle();
        // Clicking Close ends the modal loop and lets the test go on, so it comes after everything
        // has been read.
        rules->ui().bClose->click();
    });
    finder.start();
    LinkLabel* link = settings.ui().lblRules;
    if (how == QLatin1String("click")) {
        QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    } else {
        // Sending a key straight to the link would also work without focus, so the test first
        // makes sure that the link can hold it.
        link->setFocus(Qt::TabFocusReason);
        QCOMPARE(focusedControl(), QStringLiteral("lblRules"));
        QTest::keyClick(link, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }
    finder.stop();

    // Stays false when no dialog was found at all, which is why the message speaks of none being
    // shown.
    QVERIFY2(wasModal, "no modal rules dialog was shown");
    QCOMPARE(owner, &settings);
    QCOMPARE(title, dialogTitle);
    QVERIFY2(seen.isNull(), "the rules dialog outlived its showing");
    // The keys that open the link are not the settings dialog's Close.
    QVERIFY(settings.isVisible());
    // Opening and closing stored nothing but the rules dialog's placement.
    QCOMPARE(f.settings(), sectionLines(before, QStringLiteral("Settings")));
    // The placement goes into a section of its own, so the comparison of the Settings lines above
    // does not see it.
    QVERIFY(sectionLines(f.file(), QStringLiteral("RulesForm")).contains(QStringLiteral("Saved=1")));
    QVERIFY(f.boxes.seen().isEmpty());

    // Escape on the link is the settings dialog's own, and opens nothing.
    link->setFocus(Qt::TabFocusReason);
    QTest::keyClick(link, Qt::Key_Escape);
    QTRY_VERIFY(!settings.isVisible());
    QCOMPARE(settings.result(), int(QDialog::Rejected));
}

void TestRulesDialog::linkSitsBesideCloseAndReadsInEveryTheme_data()
{
    QTest::addColumn<QString>("theme");
    // The rows come from the theme manager's own list, so a theme added there is tested without a
    // change here.
    for (const QString& theme : ThemeManager::instance().StyleNames()) {
        QTest::newRow(qPrintable(theme)) << theme;
    }
}

void TestRulesDialog::linkSitsBesideCloseAndReadsInEveryTheme()
{
    QFETCH(QString, theme);
    // Set before the settings dialog is built, so the link gets its colours under this theme from
    // the start.
    ThemeManager::instance().SetStyle(theme);
    Fixture f;
    TfSettings& settings = f.openSettingsShown();
    LinkLabel* link = settings.ui().lblRules;
    QCOMPARE(link->parentWidget(), &settings);
    QVERIFY(link->isVisible());
    QCOMPARE(link->text(), QStringLiteral("When to pause…"));

    // In the free space beside the Close button, ending where the layout ends it, clear of every other control.
    const QRect shown = link->geometry();
    QCOMPARE(shown.top(), linkSpace.top());
    QCOMPARE(shown.height(), linkSpace.height());
    QCOMPARE(shown.right(), linkSpace.right());
    // The link ends at the layout's right edge and its width follows its text, so a wider font
    // moves its left edge towards the Close button; this is the limit it must not cross.
    QVERIFY(shown.left() > settings.ui().bClose->geometry().right());
    QVERIFY2(overlaps(settings).isEmpty(), qPrintable(overlaps(settings).join(", ")));
    QVERIFY(settings.rect().contains(shown));
    QVERIFY(shown.width() >= link->fontMetrics().horizontalAdvance(link->text()));
    // No wider than its text: the space beside it is no part of the link.
    QCOMPARE(shown.width(), link->sizeHint().width());

    QVERIFY(link->font().underline());
    QCOMPARE(link->cursor().shape(), Qt::PointingHandCursor);
    // Takes the colour through the role the label really paints with, so the contrast is that of
    // the visible text and not of a palette entry that happens to be unused.
    const QColor ink = link->palette().color(link->foregroundRole());
    const QColor window = settings.palette().color(QPalette::Window);
    QVERIFY2(contrastRatio(ink, window) >= 4.5,
             qPrintable(QStringLiteral("%1 on %2: %3").arg(ink.name(), window.name()).arg(contrastRatio(ink, window))));

    // Reached with the keyboard, the link shows the focus as every other control does. (The stealth switch
    // between is disabled.)
    const QImage unfocused = link->grab().toImage();
    settings.ui().bClose->setFocus(Qt::TabFocusReason);
    QTest::keyClick(settings.ui().bClose, Qt::Key_Tab);
    QCOMPARE(focusedControl(), QStringLiteral("lblRules"));
    QVERIFY(link->grab().toImage() != unfocused);
}

void TestRulesDialog::placementFollowsTheSettingsDialogsSession_data()
{
    QTest::addColumn<bool>("positionsAreOurs");
    QTest::addColumn<QStringList>("placementAfter");
    QTest::newRow("positions ours") << true << QStringList{"Maximized=0", "Left=40", "Top=30", "Saved=1"};
    // As on Wayland: the position saved in another session stays for the next such session.
    QTest::newRow("positions the compositor's") << false << QStringList{"Maximized=0", "Left=120", "Top=90", "Saved=1"};
}

void TestRulesDialog::placementFollowsTheSettingsDialogsSession()
{
    QFETCH(bool, positionsAreOurs);
    QFETCH(QStringList, placementAfter);
    // Seeds a placement that differs in both coordinates from the one the test moves the dialog
    // to, so the saved lines tell which of the two was kept.
    Fixture f("[RulesForm]\r\nMaximized=0\r\nLeft=120\r\nTop=90\r\nSaved=1\r\n\r\n");
    TfSettings& settings = f.openSettingsShown(positionsAreOurs);

    QPoint shownAt;
    bool found = false;
    QTimer finder;
    finder.setInterval(10);
    connect(&finder, &QTimer::timeout, this, [&] {
        auto* rules = qobject_cast<TfRules*>(QApplication::activeModalWidget());
        if (rules == nullptr || !rules->isVisible() || found) {
            return;
        }
        // Must be set before the click on Close; later ticks would otherwise move and close the
        // dialog again.
        found = true;
        shownAt = rules->pos();
        // Moves the dialog to a known place just before closing. Where positions are the program's
        // own, 40 and 30 replace 120 and 90 in the file; elsewhere the old pair has to survive.
        rules->move(40, 30);
        rules->ui().bClose->click();
    });
    finder.start();
    // Calls the link's handler directly and returns only after the timer has closed the dialog, so
    // the checks below see the file as closing left it.
    settings.lblRulesClick();
    finder.stop();

    QVERIFY(found);
    // Where the compositor places windows the program cannot choose the position, so there is
    // nothing to expect of it; only the file is checked then.
    if (positionsAreOurs) {
        QCOMPARE(shownAt, QPoint(120, 90));
    }
    QCOMPARE(sectionLines(f.file(), QStringLiteral("RulesForm")), placementAfter);
}

void TestRulesDialog::windowIsTheDesignedFixedDialog()
{
    Fixture f;
    TfRules& dialog = f.openShown();
    QCOMPARE(dialog.windowTitle(), dialogTitle);
    // The designed 440 x 734, less the room of the note that only a Wayland session shows: it fits a screen
    // 768 high with a task bar.
    QCOMPARE(dialog.size(), QSize(440, 696));
    // Equal minimum and maximum are what makes the size fixed: the user cannot drag the frame, and
    // no layout can push it.
    QCOMPARE(dialog.minimumSize(), dialog.size());
    QCOMPARE(dialog.maximumSize(), dialog.size());
    QVERIFY(!dialog.isSizeGripEnabled());
    QVERIFY(dialog.isModal());
    const Qt::WindowFlags flags = dialog.windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowContextHelpButtonHint));
    // The designed font exists only on some systems; elsewhere the application's own family must
    // be used at the same point size.
    QCOMPARE(dialog.font().family(), QFontDatabase::hasFamily(QStringLiteral("Segoe UI"))
                                         ? QStringLiteral("Segoe UI")
                                         : QGuiApplication::font().family());
    QCOMPARE(dialog.font().pointSize(), 9);
    QCOMPARE(f.ui().bClose->text(), QStringLiteral("Close"));
    QVERIFY(f.ui().bClose->isDefault());
    QCOMPARE(f.ui().teWorkingFrom->displayFormat(), QStringLiteral("HH:mm"));
    QCOMPARE(f.ui().teWorkingTo->displayFormat(), QStringLiteral("HH:mm"));
    QCOMPARE(f.ui().nbBatteryBelow->MinValue(), 0);
    QCOMPARE(f.ui().nbBatteryBelow->MaxValue(), 99);
    // Two characters are enough for the largest value, 99, so a third digit cannot be typed at
    // all.
    QCOMPARE(f.ui().nbBatteryBelow->MaxLength(), 2);
    QVERIFY(f.ui().lblError->text().isEmpty());
    QCOMPARE(f.ui().nbAwayHours->MinValue(), 1);
    QCOMPARE(f.ui().nbAwayHours->MaxValue(), 24);
    QCOMPARE(f.ui().edPrograms->placeholderText(), QStringLiteral("e.g. teams, zoom, blender.exe"));
    QCOMPARE(f.ui().edPrograms->accessibleName(), QStringLiteral("Programs"));
    QVERIFY(!f.ui().lblFullScreenUnavailable->isVisible());
    QVERIFY(f.ui().lblShortcutStatus->text().isEmpty());
    QVERIFY(!f.ui().lblShortcutStatus->isVisible());
    QVERIFY(f.ui().lblShortcutStatus->wordWrap());
    // The new rules sit below the working hours, the Close button last, in the middle.
    QVERIFY(f.ui().Shape3->y() > f.ui().lblError->geometry().bottom());
    QVERIFY(f.ui().bClose->y() > f.ui().tsToggleNotifications->geometry().bottom());
    // One pixel of difference is allowed, because a rectangle's centre is rounded down to a whole
    // pixel: 440 wide runs from 0 to 439 and has its centre at 219.
    QVERIFY(std::abs(f.ui().bClose->geometry().center().x() - dialog.rect().center().x()) <= 1);
    QVERIFY2(overlaps(dialog).isEmpty(), qPrintable(overlaps(dialog).join(", ")));
    QVERIFY(f.boxes.seen().isEmpty());
}

void TestRulesDialog::earlierControlsKeepTheirPlaces()
{
    // Where the layout put them before the new rules came; a face that needs no more room keeps every one there.
    const std::map<QString, QRect> designed{
        {"lblPauseWhenLocked", {30, 26, 140, 16}},
        {"tsPauseWhenLocked", {180, 24, 90, 20}},
        {"Shape1", {18, 62, 404, 1}},
        {"tsPauseOnBattery", {180, 80, 90, 20}},
        {"nbBatteryBelow", {180, 116, 59, 20}},
        {"Shape2", {18, 174, 404, 1}},
        {"tsWorkingHoursOnly", {180, 192, 90, 20}},
        {"teWorkingFrom", {180, 264, 70, 20}},
        {"teWorkingTo", {298, 264, 70, 20}},
        {"lblError", {18, 300, 404, 60}},
    };
    Fixture f;
    TfRules& dialog = f.openShown();
    // A width other than the designed one means that the captions needed more room and the
    // controls moved, so the fixed places below no longer apply.
    if (dialog.width() != 440) {
        QSKIP("the face standing in for Segoe UI needs a wider dialog here; the captions test covers that case");
    }
    for (const auto& [name, place] : designed) {
        // The keys of the map are object names, so a control renamed in the form has to be renamed
        // here.
        QCOMPARE(dialog.findChild<QWidget*>(name)->geometry(), place);
    }
}

void TestRulesDialog::captions_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("control"); ///< the control the caption names, which it must not run into
    QTest::newRow("lblPauseWhenLocked") << "lblPauseWhenLocked"
                                        << "Pause While Locked :"
                                        << "tsPauseWhenLocked";
    QTest::newRow("lblPauseOnBattery") << "lblPauseOnBattery"
                                       << "Pause On Battery :"
                                       << "tsPauseOnBattery";
    QTest::newRow("lblOnlyBelow") << "lblOnlyBelow"
                                  << "Only Below :"
                                  << "nbBatteryBelow";
    QTest::newRow("lblCharge") << "lblCharge"
                               << "% charge"
                               << "nbBatteryBelow";
    QTest::newRow("lblAnyCharge") << "lblAnyCharge"
                                  << "0: at any charge"
                                  << "nbBatteryBelow";
    QTest::newRow("lblWorkingHoursOnly") << "lblWorkingHoursOnly"
                                         << "Working Hours Only :"
                                         << "tsWorkingHoursOnly";
    QTest::newRow("lblFrom") << "lblFrom"
                             << "From :"
                             << "teWorkingFrom";
    QTest::newRow("lblTo") << "lblTo"
                           << "To :"
                           << "teWorkingTo";
    // A caption in front of its switch, as most are, or behind its box, as "hours" is, goes by the
    // same rule: it must not touch the control named in the last column.
    QTest::newRow("lblOnlyWhilePrograms") << "lblOnlyWhilePrograms"
                                          << "Only while one of these programs runs"
                                          << "tsOnlyWhilePrograms";
    QTest::newRow("lblPauseWhenFullScreen") << "lblPauseWhenFullScreen"
                                            << "Pause while a full-screen window is in front"
                                            << "tsPauseWhenFullScreen";
    QTest::newRow("lblOnlyWhenDocked") << "lblOnlyWhenDocked"
                                       << "Only while an external display is connected"
                                       << "tsOnlyWhenDocked";
    QTest::newRow("lblStopWhenAway") << "lblStopWhenAway"
                                     << "Stop after I have been away for"
                                     << "tsStopWhenAway";
    QTest::newRow("lblHours") << "lblHours"
                              << "hours"
                              << "nbAwayHours";
    QTest::newRow("lblToggleShortcut") << "lblToggleShortcut"
                                       << "Pause or resume with a shortcut"
                                       << "tsToggleShortcut";
    QTest::newRow("lblToggleNotifications") << "lblToggleNotifications"
                                            << "Show a notification when paused or resumed"
                                            << "tsToggleNotifications";
}

void TestRulesDialog::captions()
{
    QFETCH(QString, label);
    QFETCH(QString, caption);
    QFETCH(QString, control);
    Fixture f;
    TfRules& dialog = f.openShown();
    // Found by object name; the null check names the missing label in the failure, where using it
    // straight away would crash the whole run.
    auto* widget = dialog.findChild<QLabel*>(label);
    QVERIFY2(widget != nullptr, qPrintable(label));
    QCOMPARE(widget->text(), caption);
    const QRect shown = widget->geometry();
    QVERIFY(!shown.intersects(dialog.findChild<QWidget*>(control)->geometry()));
    QVERIFY(dialog.rect().contains(shown));
    // Whatever face stands in for the designed one, the whole caption shows.
    QVERIFY(shown.width() >= widget->fontMetrics().horizontalAdvance(caption));
}

void TestRulesDialog::tabOrder()
{
    // Every switch on, so that every control takes its turn; en_US weeks begin on Sunday.
    Fixture f(settingsFile("PauseOnBattery=1\r\nWorkingHoursOnly=1\r\nOnlyWhileProgramsRun=1\r\nStopWhenAway=1\r\n"
                           "ToggleShortcut=1\r\n"));
    f.openShown();
    // The first control has the focus as soon as the dialog is active, so the list below begins
    // with the second.
    QCOMPARE(focusedControl(), QStringLiteral("tsPauseWhenLocked"));
    QStringList visited;
    // The 24th Tab reaches Close, the 25th comes round to the first switch and the 26th goes on
    // from there, which shows that the ring is closed.
    for (int i = 0; i < 26; ++i) {
        // Sent to whichever widget has the focus at that moment, as the keyboard would do it, so
        // each step starts where the last one ended.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << focusedControl();
    }
    // A time box takes Tab from its hour to its minute first, as time boxes do.
    QCOMPARE(visited, QStringList({"tsPauseOnBattery",
                                   "nbBatteryBelow",
                                   "tsWorkingHoursOnly",
                                   "cbSun",
                                   "cbMon",
                                   "cbTue",
                                   "cbWed",
                                   "cbThu",
                                   "cbFri",
                                   "cbSat",
                                   "teWorkingFrom",
                                   "teWorkingFrom",
                                   "teWorkingTo",
                                   "teWorkingTo",
                                   "tsOnlyWhilePrograms",
                                   "edPrograms",
                                   "tsPauseWhenFullScreen",
                                   "tsOnlyWhenDocked",
                                   "tsStopWhenAway",
                                   "nbAwayHours",
                                   "tsToggleShortcut",
                                   "kseShortcut",
                                   "tsToggleNotifications",
                                   "bClose",
                                   "tsPauseWhenLocked",
                                   "tsPauseOnBattery"}));
    // Backwards too: Shift+Tab leaves the shortcut box rather than becoming the shortcut.
    f.ui().tsToggleNotifications->setFocus(Qt::TabFocusReason);
    // Qt delivers Shift+Tab as a key of its own, Backtab with the Shift modifier. A box that
    // records keys could take it for a combination, hence the check of its content afterwards.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focusedControl(), QStringLiteral("kseShortcut"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(focusedControl(), QStringLiteral("tsToggleShortcut"));
    QCOMPARE(f.ui().kseShortcut->keySequence().toString(QKeySequence::PortableText), QStringLiteral("Ctrl+Alt+P"));
    // The file was seeded without this key, so its absence shows that passing through the box in
    // both directions stored nothing.
    QVERIFY(!f.settings().join(' ').contains(QStringLiteral("ToggleShortcutKeys")));
}

void TestRulesDialog::everyThemeKeepsTheDialogReadable_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("whileOpen"); ///< chosen while the dialog is open, rather than before it opens
    for (const QString& theme : ThemeManager::instance().StyleNames()) {
        // Two rows per theme: one where the dialog is built under it, and one where it has to
        // restyle itself while open, including colours it has set on its own labels.
        QTest::addRow("%s", qPrintable(theme)) << theme << false;
        QTest::addRow("%s, chosen while open", qPrintable(theme)) << theme << true;
    }
}

void TestRulesDialog::everyThemeKeepsTheDialogReadable()
{
    QFETCH(QString, theme);
    QFETCH(bool, whileOpen);
    if (!whileOpen) {
        ThemeManager::instance().SetStyle(theme);
    }
    // Everything enabled, an error to show, and a shortcut that another program holds.
    Fixture f(settingsFile("PauseOnBattery=1\r\nWorkingHoursOnly=1\r\nWorkingFrom=25:00\r\nOnlyWhileProgramsRun=1\r\n"
                           "StopWhenAway=1\r\nToggleShortcut=1\r\n"));
    // Made after the fixture and before the dialog opens, with its problem already set, so the
    // status label has text to show from the first moment.
    FakeShortcutSetting shortcut(*f.dataModule);
    shortcut.current = QStringLiteral("Another program holds Ctrl+Alt+P.");
    TfRules& dialog = f.openIn({}, &shortcut);
    if (whileOpen) {
        ThemeManager::instance().SetStyle(theme);
    }
    // Confirms that the manager took the theme, as otherwise every check below would quietly judge
    // the native look once more.
    QCOMPARE(ThemeManager::instance().ActiveStyleName(), theme);

    QVERIFY2(overlaps(dialog).isEmpty(), qPrintable(overlaps(dialog).join(", ")));
    for (QWidget* control : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QVERIFY2(dialog.rect().contains(control->geometry()), qPrintable(control->objectName()));
    }
    for (int day = 1; day <= 7; ++day) {
        // The size hint is the room the box wants for its indicator and caption; a smaller width
        // would cut the day's name.
        QVERIFY2(dialog.dayBox(day)->sizeHint().width() <= dialog.dayBox(day)->width(),
                 qPrintable(dialog.dayBox(day)->text()));
    }
    // Searches at any depth and without regard to visibility, so a label is measured even while it
    // is hidden or empty.
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        QVERIFY2(showsWhole(label), qPrintable(label->objectName()));
    }

    QLabel* error = f.ui().lblError;
    QVERIFY(error->text().contains(QStringLiteral("\"25:00\" is not a time of day")));
    const QColor ink = error->palette().color(QPalette::WindowText);
    const QColor window = dialog.palette().color(QPalette::Window);
    // The dialog must use the window colour of the application's current palette; a leftover from
    // the earlier theme would make the contrast below meaningless.
    QCOMPARE(window, QApplication::palette().color(QPalette::Window));
    QVERIFY2(contrastRatio(ink, window) >= 4.5,
             qPrintable(QStringLiteral("%1 on %2: %3").arg(ink.name(), window.name()).arg(contrastRatio(ink, window))));
    // An error colour, not the theme's ordinary text.
    QVERIFY(ink != dialog.palette().color(QPalette::WindowText));
    // The shortcut's problem in the same colour.
    QVERIFY(f.ui().lblShortcutStatus->isVisible());
    // One colour for both messages, so when the theme is changed while the dialog is open, both
    // labels have to be recoloured.
    QCOMPARE(f.ui().lblShortcutStatus->palette().color(QPalette::WindowText), ink);
}

void TestRulesDialog::openingShowsTheStoredRulesAndWritesNothing_data()
{
    QTest::addColumn<QByteArray>("stored"); ///< null: no file at all
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("battery");
    QTest::addColumn<int>("below");
    QTest::addColumn<bool>("hoursOnly");
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");

    // Without a file the defaults show: pausing while locked is on, the battery and working-hours
    // rules are off, and the hours are Monday to Friday from 08:00 to 18:00. Later rows repeat
    // these values wherever their file leaves a key out.
    QTest::newRow("no file") << QByteArray() << true << false << 0 << false << "Mon,Tue,Wed,Thu,Fri"
                             << "08:00"
                             << "18:00";
    // A beginning later than the end is valid and means hours that run past midnight, here from
    // 22:00 to 06:00.
    QTest::newRow("every rule set, hours across midnight")
        << settingsFile("PauseWhenLocked=0\r\nPauseOnBattery=1\r\nPauseOnBatteryBelow=25\r\nWorkingHoursOnly=1\r\n"
                        "WorkingDays=Sat,Sun\r\nWorkingFrom=22:00\r\nWorkingTo=06:00\r\n")
        << false << true << 25 << true << "Sat,Sun"
        << "22:00"
        << "06:00";
    // Files the store would never write (LF ends, a comment, loose spelling) stay byte for byte.
    QTest::newRow("hand-written hours") << QByteArray("; mine\n[Settings]\nWorkingDays= sun , MON\n"
                                                      "WorkingFrom=7:05\nWorkingTo=9:30\n")
                                        << true << false << 0 << false << "Mon,Sun"
                                        << "07:05"
                                        << "09:30";
    // Values out of range are brought to the nearest end for display, so 150 shows as 99 and -5 in
    // the next row as 0, while the file keeps the number that was written.
    QTest::newRow("charge above the range") << QByteArray("[Settings]\nPauseOnBattery=1\nPauseOnBatteryBelow=150\n")
                                            << true << true << 99 << false << "Mon,Tue,Wed,Thu,Fri"
                                            << "08:00"
                                            << "18:00";
    QTest::newRow("charge below the range")
        << QByteArray("[Settings]\nPauseOnBatteryBelow=-5\n") << true << false << 0 << false << "Mon,Tue,Wed,Thu,Fri"
        << "08:00"
        << "18:00";
    QTest::newRow("charge unreadable") << QByteArray("[Settings]\nPauseOnBatteryBelow=half\n") << true << false << 0
                                       << false << "Mon,Tue,Wed,Thu,Fri"
                                       << "08:00"
                                       << "18:00";
    // A number other than 1 still switches a rule on: 2 is shown as on, and showing it does not
    // rewrite it as 1.
    QTest::newRow("switches as 2") << QByteArray("[Settings]\nPauseWhenLocked=0\nPauseOnBattery=2\n"
                                                 "WorkingHoursOnly=2\n")
                                   << false << true << 0 << true << "Mon,Tue,Wed,Thu,Fri"
                                   << "08:00"
                                   << "18:00";
}

void TestRulesDialog::openingShowsTheStoredRulesAndWritesNothing()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, locked);
    QFETCH(bool, battery);
    QFETCH(int, below);
    QFETCH(bool, hoursOnly);
    QFETCH(QString, days);
    QFETCH(QString, from);
    QFETCH(QString, to);
    Fixture f(stored);
    // Not shown on screen: constructing the dialog already fills it, and isEnabled() and the
    // values can be read without a visible window.
    TfRules& dialog = f.open();

    QCOMPARE(f.ui().tsPauseWhenLocked->isOn(), locked);
    QCOMPARE(f.ui().tsPauseOnBattery->isOn(), battery);
    QCOMPARE(f.ui().nbBatteryBelow->Value(), below);
    // The number and the text of its line edit are separate things, so both are checked to agree.
    QCOMPARE(editOf(f.ui().nbBatteryBelow)->text(), QString::number(below));
    QCOMPARE(f.ui().tsWorkingHoursOnly->isOn(), hoursOnly);
    QCOMPARE(tickedDays(dialog), days);
    QCOMPARE(f.ui().teWorkingFrom->text(), from);
    QCOMPARE(f.ui().teWorkingTo->text(), to);
    QCOMPARE(f.ui().nbBatteryBelow->isEnabled(), battery);
    QCOMPARE(f.ui().teWorkingFrom->isEnabled(), hoursOnly);
    QVERIFY(f.ui().lblError->text().isEmpty());

    // A profile without a file must still have none. Opening the dialog may not create one, not
    // even one holding just the defaults.
    QCOMPARE(f.fileExists(), !stored.isNull());
    QCOMPARE(f.file(), stored.isNull() ? QByteArray() : stored);
    QVERIFY(f.boxes.seen().isEmpty());
}

void TestRulesDialog::eachControlWritesItsKeyAtOnce_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("valuesAfterEachStep");

    // The first word of an action picks the branch in the test, the rest are its arguments: an
    // object name, a day number or the digits to type. The last column holds one value for each
    // time the test reads the file.
    QTest::newRow("locked switch clicked") << "click tsPauseWhenLocked"
                                           << "PauseWhenLocked" << QStringList{"0"};
    QTest::newRow("locked switch, Space") << "space tsPauseWhenLocked"
                                          << "PauseWhenLocked" << QStringList{"0"};
    QTest::newRow("battery switch clicked") << "click tsPauseOnBattery"
                                            << "PauseOnBattery" << QStringList{"0"};
    QTest::newRow("charge stepped up") << "up nbBatteryBelow"
                                       << "PauseOnBatteryBelow" << QStringList{"1"};
    // Every key the user types is stored, as the settings dialog's boxes store it.
    QTest::newRow("charge typed") << "type 35"
                                  << "PauseOnBatteryBelow" << QStringList{"3", "35"};
    QTest::newRow("working hours switch clicked") << "click tsWorkingHoursOnly"
                                                  << "WorkingHoursOnly" << QStringList{"0"};
    QTest::newRow("Saturday ticked") << "tick 6"
                                     << "WorkingDays" << QStringList{"Mon,Tue,Wed,Thu,Fri,Sat"};
    QTest::newRow("Monday unticked") << "tick 1"
                                     << "WorkingDays" << QStringList{"Tue,Wed,Thu,Fri"};
    QTest::newRow("beginning an hour later") << "from hour up"
                                             << "WorkingFrom" << QStringList{"09:00"};
    QTest::newRow("end a minute later") << "to minute up"
                                        << "WorkingTo" << QStringList{"18:01"};
    // Starts from 18:00: typing 05 over the hour gives 05:00, then 30 over the minutes gives
    // 05:30. Both are stored as they arise, and an end before the 08:00 beginning is accepted.
    QTest::newRow("end typed across midnight") << "to typed 0530"
                                               << "WorkingTo" << QStringList{"05:00", "05:30"};
    QTest::newRow("programs switch clicked") << "click tsOnlyWhilePrograms"
                                             << "OnlyWhileProgramsRun" << QStringList{"0"};
    QTest::newRow("programs switch, Space") << "space tsOnlyWhilePrograms"
                                            << "OnlyWhileProgramsRun" << QStringList{"0"};
    // The names are one value: stored when the user leaves the box, not half-typed.
    QTest::newRow("programs typed, then Tab") << "programs"
                                              << "Programs" << QStringList{"teams", "zoom, blender.exe"};
    QTest::newRow("full-screen switch clicked") << "click tsPauseWhenFullScreen"
                                                << "PauseWhenFullScreen" << QStringList{"1"};
    QTest::newRow("docked switch clicked") << "click tsOnlyWhenDocked"
                                           << "OnlyWhenDocked" << QStringList{"1"};
    QTest::newRow("docked switch, Space") << "space tsOnlyWhenDocked"
                                          << "OnlyWhenDocked" << QStringList{"1"};
    QTest::newRow("away switch clicked") << "click tsStopWhenAway"
                                         << "StopWhenAway" << QStringList{"0"};
    QTest::newRow("away hours stepped up") << "up nbAwayHours"
                                           << "StopWhenAwayHours" << QStringList{"5"};
    QTest::newRow("away hours typed") << "away typed 12"
                                      << "StopWhenAwayHours" << QStringList{"1", "12"};
    QTest::newRow("shortcut switch clicked") << "click tsToggleShortcut"
                                             << "ToggleShortcut" << QStringList{"0"};
    // Read once right after the key press, when the old keys must still stand, and once after the
    // box has finished and the new ones are stored.
    QTest::newRow("shortcut keys pressed") << "keys"
                                           << "ToggleShortcutKeys" << QStringList{"Ctrl+Alt+P", "Ctrl+Shift+K"};
    QTest::newRow("notifications switch clicked") << "click tsToggleNotifications"
                                                  << "ToggleNotifications" << QStringList{"0"};
}

void TestRulesDialog::eachControlWritesItsKeyAtOnce()
{
    QFETCH(QString, action);
    QFETCH(QString, key);
    QFETCH(QStringList, valuesAfterEachStep);
    // Every key stored, and both switches on so that every control can be used.
    const QStringList storedLines{"PauseWhenLocked=1",
                                  "PauseOnBattery=1",
                                  "PauseOnBatteryBelow=0",
                                  "WorkingHoursOnly=1",
                                  "WorkingDays=Mon,Tue,Wed,Thu,Fri",
                                  "WorkingFrom=08:00",
                                  "WorkingTo=18:00",
                                  "OnlyWhileProgramsRun=1",
                                  "Programs=teams",
                                  "PauseWhenFullScreen=0",
                                  "OnlyWhenDocked=0",
                                  "StopWhenAway=1",
                                  "StopWhenAwayHours=4",
                                  "ToggleShortcut=1",
                                  "ToggleShortcutKeys=Ctrl+Alt+P",
                                  "ToggleNotifications=1"};
    Fixture f(settingsFile(storedLines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n"));
    TfRules& dialog = f.openShown();

    // What the file says right after each step, before anything else runs: no closing, no event loop.
    QStringList values;
    // Reads the file afresh from disk each time. The equals sign in the pattern keeps
    // ToggleShortcut from matching ToggleShortcutKeys as well. A key that is missing or there
    // twice gives "<0 lines>" or "<2 lines>", so it shows up in the list of values instead of
    // being passed over.
    const auto record = [&] {
        const QStringList lines = f.settings().filter(QRegularExpression(QStringLiteral("^%1=").arg(key)));
        values << (lines.size() == 1 ? lines.first().section(QLatin1Char('='), 1)
                                     : QStringLiteral("<%1 lines>").arg(lines.size()));
    };
    const QStringList words = action.split(QLatin1Char(' '));
    if (words[0] == QLatin1String("click")) {
        clickSwitch(dialog.findChild<ToggleSwitch*>(words[1]));
        record();
    } else if (words[0] == QLatin1String("space")) {
        auto* toggle = dialog.findChild<ToggleSwitch*>(words[1]);
        toggle->setFocus(Qt::TabFocusReason);
        QTest::keyClick(toggle, Qt::Key_Space);
        record();
    } else if (words[0] == QLatin1String("up")) {
        auto* box = dialog.findChild<NumberBox*>(words[1]);
        box->setFocus(Qt::TabFocusReason);
        // The box was seeded with 0, or 4 for the hours away, so a single step up has to store 1
        // or 5.
        QTest::keyClick(editOf(box), Qt::Key_Up);
        record();
    } else if (words[0] == QLatin1String("away")) {
        QLineEdit* edit = editOf(f.ui().nbAwayHours);
        f.ui().nbAwayHours->setFocus(Qt::TabFocusReason);
        // Selecting everything lets the first digit replace the old number, so typing 1 and 2 over
        // 4 gives 1 and then 12, not 41.
        edit->selectAll();
        for (const QChar digit : words[2]) {
            QTest::keyClick(edit, digit.toLatin1());
            record();
        }
    } else if (words[0] == QLatin1String("programs")) {
        QLineEdit* edit = f.ui().edPrograms;
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        // Typed with blanks at both ends, so the value recorded after Tab shows that they were
        // trimmed on the way to the file.
        QTest::keyClicks(edit, QStringLiteral("  zoom, blender.exe "));
        record();
        QTest::keyClick(edit, Qt::Key_Tab);
        record();
    } else if (words[0] == QLatin1String("keys")) {
        QKeySequenceEdit* edit = f.ui().kseShortcut;
        edit->setFocus(Qt::TabFocusReason);
        // The spy has to exist before the key press, or a signal sent early would be missed and
        // the wait below would run out.
        QSignalSpy finished(edit, &QKeySequenceEdit::editingFinished);
        QTest::keyClick(edit, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
        record();
        // The box waits a second for a further key before it takes the combination.
        QVERIFY(finished.wait(3000));
        record();
    } else if (words[0] == QLatin1String("type")) {
        QLineEdit* edit = editOf(f.ui().nbBatteryBelow);
        f.ui().nbBatteryBelow->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        for (const QChar digit : words[1]) {
            QTest::keyClick(edit, digit.toLatin1());
            record();
        }
    } else if (words[0] == QLatin1String("tick")) {
        // The day is given by its number from 1 for Monday, so 6 ticks Saturday, which is off by
        // default, and 1 unticks Monday.
        tick(dialog.dayBox(words[1].toInt()));
        record();
    } else if (words[0] == QLatin1String("from")) {
        stepTime(f.ui().teWorkingFrom, QDateTimeEdit::HourSection, Qt::Key_Up);
        record();
    } else if (words[0] == QLatin1String("to") && words[1] == QLatin1String("minute")) {
        stepTime(f.ui().teWorkingTo, QDateTimeEdit::MinuteSection, Qt::Key_Up);
        record();
    } else if (words[0] == QLatin1String("to") && words[1] == QLatin1String("typed")) {
        // Typed over the hour, then over the minute: "05:30".
        QTimeEdit* edit = f.ui().teWorkingTo;
        edit->setFocus(Qt::TabFocusReason);
        // Selecting the section, rather than just moving to it, makes the two digits replace what
        // is there.
        edit->setSelectedSection(QDateTimeEdit::HourSection);
        QTest::keyClicks(edit, words[2].left(2));
        record();
        edit->setSelectedSection(QDateTimeEdit::MinuteSection);
        QTest::keyClicks(edit, words[2].mid(2));
        record();
    } else {
        // A row whose action no branch knows must fail by name; without this it would compare an
        // empty list and give a puzzling message.
        QFAIL(qPrintable("no such action: " + action));
    }
    QCOMPARE(values, valuesAfterEachStep);
    QVERIFY(dialog.isVisible());

    // Only that key changed, in its place; a later start reads it so.
    QStringList expected = storedLines;
    // Starts from the seeded lines and changes the one under test, so the comparison catches a key
    // that moved, a neighbour that was rewritten and a line that was added, all at once.
    for (QString& line : expected) {
        if (line.startsWith(key + QLatin1Char('='))) {
            line = key + QLatin1Char('=') + valuesAfterEachStep.last();
        }
    }
    QCOMPARE(f.settings(), expected);
    // A new data module has seen nothing but the file, so a value kept just in the memory of the
    // first one cannot pass.
    QCOMPARE(readBack(*f.freshDataModule(), key), valuesAfterEachStep.last());
    QVERIFY(f.ui().lblError->text().isEmpty());
    QVERIFY(f.boxes.seen().isEmpty());
}

void TestRulesDialog::subControlsFollowTheirSwitches_data()
{
    QTest::addColumn<QString>("toggle");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QStringList>("followers");
    QTest::addColumn<QStringList>("others"); ///< the other switch's followers, which stay as they are (disabled)
    // The labels that explain a box are listed with it, because they must be greyed together with
    // the control they describe.
    const QStringList battery{"lblOnlyBelow", "nbBatteryBelow", "lblCharge", "lblAnyCharge"};
    const QStringList hours{"cbMon", "cbTue",   "cbWed",         "cbThu", "cbFri",      "cbSat",
                            "cbSun", "lblFrom", "teWorkingFrom", "lblTo", "teWorkingTo"};
    QTest::newRow("battery") << "tsPauseOnBattery"
                             << "PauseOnBattery" << battery << hours;
    QTest::newRow("working hours") << "tsWorkingHoursOnly"
                                   << "WorkingHoursOnly" << hours << battery;
    QTest::newRow("programs") << "tsOnlyWhilePrograms"
                              << "OnlyWhileProgramsRun" << QStringList{"edPrograms"} << battery;
    QTest::newRow("away") << "tsStopWhenAway"
                          << "StopWhenAway" << QStringList{"nbAwayHours", "lblHours"} << hours;
    QTest::newRow("shortcut") << "tsToggleShortcut"
                              << "ToggleShortcut" << QStringList{"kseShortcut"} << battery;
}

void TestRulesDialog::subControlsFollowTheirSwitches()
{
    QFETCH(QString, toggle);
    QFETCH(QString, key);
    QFETCH(QStringList, followers);
    QFETCH(QStringList, others);
    // None of the five switches is in the file, so they start off by default, while two details
    // are set to recognisable values that must survive the switching.
    Fixture f(settingsFile("PauseOnBatteryBelow=30\r\nWorkingDays=Tue\r\n"));
    TfRules& dialog = f.openShown();
    const auto enabledStates = [&dialog](const QStringList& names) {
        QList<bool> states;
        for (const QString& name : names) {
            auto* control = dialog.findChild<QWidget*>(name);
            // A name that is not found reads as disabled; for the followers, a misspelt one then
            // fails at the check that all of them are on.
            states << (control != nullptr && control->isEnabled());
        }
        return states;
    };
    const QList<bool> allOff(followers.size(), false);
    const QList<bool> allOn(followers.size(), true);
    const QList<bool> othersOff(others.size(), false);
    auto* toggleSwitch = dialog.findChild<ToggleSwitch*>(toggle);
    QVERIFY(toggleSwitch->isEnabled());
    QCOMPARE(enabledStates(followers), allOff);

    clickSwitch(toggleSwitch);
    QCOMPARE(enabledStates(followers), allOn);
    QCOMPARE(enabledStates(others), othersOff);
    // The new key is added after the two lines already there, and neither of them is rewritten. On
    // the way back below, the same line changes from 1 to 0 in its place.
    QCOMPARE(f.settings(), QStringList({"PauseOnBatteryBelow=30", "WorkingDays=Tue", key + "=1"}));

    clickSwitch(toggleSwitch);
    QCOMPARE(enabledStates(followers), allOff);
    QCOMPARE(enabledStates(others), othersOff);
    // Switched off, the rule keeps its details for the next time; only the switch was stored.
    QCOMPARE(f.ui().nbBatteryBelow->Value(), 30);
    QCOMPARE(tickedDays(dialog), QStringLiteral("Tue"));
    QCOMPARE(f.settings(), QStringList({"PauseOnBatteryBelow=30", "WorkingDays=Tue", key + "=0"}));
}

void TestRulesDialog::sameBeginningAndEndIsRefused_data()
{
    QTest::addColumn<QString>("then");
    QTest::addColumn<QStringList>("settingsAfter");
    QTest::addColumn<QString>("errorAfter");

    // Each row goes on from the same refused state, 08:00 to 08:00. Taking the end down once more
    // gives 07:00, which lies on the next day and so is valid again.
    QTest::newRow("the end moves on") << "to down"
                                      << QStringList{"WorkingHoursOnly=1", "WorkingFrom=08:00", "WorkingTo=07:00"}
                                      << "";
    // The end shown but refused is stored with the beginning once the two differ again.
    QTest::newRow("the beginning moves") << "from up"
                                         << QStringList{"WorkingHoursOnly=1", "WorkingFrom=09:00", "WorkingTo=08:00"}
                                         << "";
    // Changing the days stores them but not the refused end: the file keeps 09:00 while the box
    // shows 08:00, and the message has to stay as long as that difference lasts.
    QTest::newRow("a day ticked meanwhile") << "tick Saturday"
                                            << QStringList{"WorkingHoursOnly=1", "WorkingFrom=08:00", "WorkingTo=09:00",
                                                           "WorkingDays=Mon,Tue,Wed,Thu,Fri,Sat"}
                                            << sameTimeError;
    QTest::newRow("closed and opened again")
        << "reopen" << QStringList{"WorkingHoursOnly=1", "WorkingFrom=08:00", "WorkingTo=09:00"} << "";
}

void TestRulesDialog::sameBeginningAndEndIsRefused()
{
    QFETCH(QString, then);
    QFETCH(QStringList, settingsAfter);
    QFETCH(QString, errorAfter);
    Fixture f(settingsFile("WorkingHoursOnly=1\r\nWorkingFrom=08:00\r\nWorkingTo=09:00\r\n"));
    TfRules& dialog = f.openShown();
    const QByteArray before = f.file();

    // One hour down from 09:00 makes the end equal to the beginning. The box keeps showing the
    // refused 08:00 while the file stays as it was.
    stepTime(f.ui().teWorkingTo, QDateTimeEdit::HourSection, Qt::Key_Down);
    QCOMPARE(f.ui().teWorkingTo->text(), QStringLiteral("08:00"));
    QCOMPARE(f.file(), before);
    QCOMPARE(f.ui().lblError->text(), sameTimeError);
    QVERIFY(f.ui().lblError->isVisible());
    QVERIFY(showsWhole(f.ui().lblError));

    if (then == QLatin1String("to down")) {
        stepTime(f.ui().teWorkingTo, QDateTimeEdit::HourSection, Qt::Key_Down);
    } else if (then == QLatin1String("from up")) {
        stepTime(f.ui().teWorkingFrom, QDateTimeEdit::HourSection, Qt::Key_Up);
    } else if (then == QLatin1String("tick Saturday")) {
        tick(dialog.dayBox(Qt::Saturday));
    } else {
        f.ui().bClose->click();
        QTRY_VERIFY(!dialog.isVisible());
        // Makes a new dialog and destroys the old one, so from here on the test goes through
        // f.ui() and no longer uses the reference taken at the start.
        f.openShown();
        QCOMPARE(f.ui().teWorkingFrom->text(), QStringLiteral("08:00"));
        QCOMPARE(f.ui().teWorkingTo->text(), QStringLiteral("09:00"));
    }
    QCOMPARE(f.settings(), settingsAfter);
    QCOMPARE(f.ui().lblError->text(), errorAfter);
    QVERIFY(f.boxes.seen().isEmpty());
}

void TestRulesDialog::uncheckingTheLastDayIsRefused_data()
{
    QTest::addColumn<bool>("byKeyboard");
    QTest::newRow("mouse") << false;
    QTest::newRow("Space") << true;
}

void TestRulesDialog::uncheckingTheLastDayIsRefused()
{
    QFETCH(bool, byKeyboard);
    // Wednesday is the only working day, so unticking it would leave a rule that holds on no day
    // at all.
    Fixture f(settingsFile("WorkingHoursOnly=1\r\nWorkingDays=Wed\r\n"));
    TfRules& dialog = f.openShown();
    const QByteArray before = f.file();
    QCheckBox* wednesday = dialog.dayBox(Qt::Wednesday);
    if (byKeyboard) {
        wednesday->setFocus(Qt::TabFocusReason);
        QTest::keyClick(wednesday, Qt::Key_Space);
    } else {
        tick(wednesday);
    }
    // The box has to be ticked again by the time the input returns; otherwise the dialog would
    // show no day while the file still says Wed.
    QVERIFY(wednesday->isChecked());
    QCOMPARE(f.file(), before);
    QCOMPARE(f.ui().lblError->text(), lastDayError);

    // Another day ticked, the refusal is over and both are stored; then the first may go.
    tick(dialog.dayBox(Qt::Thursday));
    QCOMPARE(f.settings(), QStringList({"WorkingHoursOnly=1", "WorkingDays=Wed,Thu"}));
    QVERIFY(f.ui().lblError->text().isEmpty());
    tick(wednesday);
    QVERIFY(!wednesday->isChecked());
    QCOMPARE(f.settings(), QStringList({"WorkingHoursOnly=1", "WorkingDays=Thu"}));
    QVERIFY(f.ui().lblError->text().isEmpty());
}

void TestRulesDialog::unreadableStoredHoursShowTheDefaultsAndTheReason_data()
{
    QTest::addColumn<QByteArray>("hours");
    QTest::addColumn<QString>("reasonPart");
    QTest::newRow("hour 25") << QByteArray("WorkingFrom=25:00") << "\"25:00\" is not a time of day";
    QTest::newRow("words for the end") << QByteArray("WorkingTo=soon") << "\"soon\" is not a time of day";
    QTest::newRow("unknown day") << QByteArray("WorkingDays=Mon,Funday") << "\"Funday\" is not a day of the week";
    QTest::newRow("no day") << QByteArray("WorkingDays=") << "no working day is chosen";
    // Empty entries between commas are no names, so a list of nothing but commas and blanks gets
    // the same reason as an empty value.
    QTest::newRow("no day, only commas") << QByteArray("WorkingDays=, ,") << "no working day is chosen";
    // Compared as times and not as text: 9:00 and 09:00 are spelt differently but equal, and the
    // reason gives the time in its full form.
    QTest::newRow("equal ends") << QByteArray("WorkingFrom=09:00\r\nWorkingTo=9:00")
                                << "begin and end at the same time (09:00)";
    // A value from the file is quoted in the message, so a label that took it for rich text would
    // show a bold Mon without its tags; the test asks for plain text as well.
    QTest::newRow("markup as a day") << QByteArray("WorkingDays=<b>Mon</b>") << "\"<b>Mon</b>\" is not a day";
    // Far more than the label's lines hold: the value is cut short, the rest of the reason stays.
    QTest::newRow("a day name 300 long") << "WorkingDays=Mon," + QByteArray(300, 'x')
                                         << "is not a day of the week (Mon, Tue, Wed, Thu, Fri, Sat, Sun)";
}

void TestRulesDialog::unreadableStoredHoursShowTheDefaultsAndTheReason()
{
    QFETCH(QByteArray, hours);
    QFETCH(QString, reasonPart);
    const QByteArray stored = settingsFile("WorkingHoursOnly=1\r\n" + hours + "\r\n");
    Fixture f(stored);
    TfRules& dialog = f.openShown();

    QCOMPARE(tickedDays(dialog), QStringLiteral("Mon,Tue,Wed,Thu,Fri"));
    QCOMPARE(f.ui().teWorkingFrom->text(), QStringLiteral("08:00"));
    QCOMPARE(f.ui().teWorkingTo->text(), QStringLiteral("18:00"));
    QString why;
    // Takes the reason from the parser itself, with the same raw values the dialog read, so the
    // text below is compared with the source and not with a copy kept here.
    QVERIFY(!WorkingHours::parse(f.dataModule->WorkingDays(), f.dataModule->WorkingFrom(), f.dataModule->WorkingTo(),
                                 &why));
    QLabel* error = f.ui().lblError;
    QVERIFY(error->isVisible());
    QCOMPARE(error->textFormat(), Qt::PlainText);
    QVERIFY(showsWhole(error));
    QVERIFY2(error->text().contains(reasonPart), qPrintable(error->text()));
    QVERIFY(error->text().contains(QStringLiteral("defaults are shown")));
    // Shown whole, or cut with the whole reason in the tool tip.
    const QString whole = error->toolTip().isEmpty() ? error->text() : error->toolTip();
    QVERIFY2(whole.contains(why), qPrintable(whole));
    QCOMPARE(f.file(), stored);

    // Another rule changed: only its key is written, the hand edit stays and so does the reason.
    clickSwitch(f.ui().tsPauseWhenLocked);
    // The expected list is the seeded lines with one more at the end. The unreadable value must
    // still be among them, exactly as it was typed.
    QCOMPARE(f.settings(), sectionLines(stored, QStringLiteral("Settings")) << QStringLiteral("PauseWhenLocked=0"));
    QVERIFY(error->text().contains(reasonPart));

    // The hours changed: what the dialog shows is stored, and the file reads again.
    tick(dialog.dayBox(Qt::Saturday));
    auto fresh = f.freshDataModule();
    const auto readBackHours = WorkingHours::parse(fresh->WorkingDays(), fresh->WorkingFrom(), fresh->WorkingTo());
    QVERIFY(readBackHours.has_value());
    QCOMPARE(WorkingHours::formatDays(readBackHours->days), QStringLiteral("Mon,Tue,Wed,Thu,Fri,Sat"));
    QCOMPARE(WorkingHours::formatTime(readBackHours->from), QStringLiteral("08:00"));
    QCOMPARE(WorkingHours::formatTime(readBackHours->to), QStringLiteral("18:00"));
    QVERIFY(error->text().isEmpty());
    QVERIFY(error->toolTip().isEmpty());
    QVERIFY(f.boxes.seen().isEmpty());
}

void TestRulesDialog::dayBoxesFollowTheLocale_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("firstDay");
    QTest::addColumn<QString>("firstCaption");
    QTest::addColumn<QString>("daysAfterTickingTheFirst");
    // The tick lands on the first day shown. Sunday is not in the default Monday to Friday and is
    // added; in the locales whose week begins on Monday, the same tick takes that day away.
    QTest::newRow("en_US") << "en_US" << int(Qt::Sunday) << "Sun"
                           << "Mon,Tue,Wed,Thu,Fri,Sun";
    QTest::newRow("de_DE") << "de_DE" << int(Qt::Monday) << "Mo."
                           << "Tue,Wed,Thu,Fri";
    // Longer names than the designed slots hold.
    QTest::newRow("pl_PL") << "pl_PL" << int(Qt::Monday) << "pon."
                           << "Tue,Wed,Thu,Fri";
    // The caption is asked from Qt rather than written out, so the row does not depend on how its
    // locale data spells the Arabic name.
    QTest::newRow("ar_EG") << "ar_EG" << int(Qt::Saturday)
                           << QLocale(QStringLiteral("ar_EG")).dayName(6, QLocale::ShortFormat)
                           << "Mon,Tue,Wed,Thu,Fri,Sat";
    QTest::newRow("ja_JP") << "ja_JP" << int(Qt::Sunday) << "日"
                           << "Mon,Tue,Wed,Thu,Fri,Sun";
    QTest::newRow("C") << "C" << int(Qt::Monday) << "Mon"
                       << "Tue,Wed,Thu,Fri";
}

void TestRulesDialog::dayBoxesFollowTheLocale()
{
    QFETCH(QString, locale);
    QFETCH(int, firstDay);
    QFETCH(QString, firstCaption);
    QFETCH(QString, daysAfterTickingTheFirst);
    // Has to come before the dialog is built, since the order and names of the boxes are checked
    // as they stand right after opening.
    QLocale::setDefault(QLocale(locale));
    Fixture f(settingsFile("WorkingHoursOnly=1\r\n"));
    TfRules& dialog = f.openShown();

    const QList<int> shown = daysLeftToRight(dialog);
    QList<int> week;
    for (int place = 0; place < 7; ++place) {
        // Turns the week so that it begins at firstDay and wraps after 7. With Sunday, 7, the
        // first place gives 6 % 7 + 1 = 7 and the second 7 % 7 + 1 = 1, so Sunday and then Monday.
        week << (firstDay - 1 + place) % 7 + 1;
    }
    QCOMPARE(shown, week);
    QCOMPARE(dialog.dayBox(firstDay)->text(), firstCaption);
    for (int day = 1; day <= 7; ++day) {
        QCheckBox* box = dialog.dayBox(day);
        QCOMPARE(box->text(), QLocale(locale).dayName(day, QLocale::ShortFormat));
        // The caption may be a short form that means little when read aloud, so the full name is
        // what assistive tools get.
        QCOMPARE(box->accessibleName(), QLocale(locale).dayName(day, QLocale::LongFormat));
        QVERIFY2(box->sizeHint().width() <= box->width(), qPrintable(box->text()));
        // The row keeps the same margin of 18 on both sides that the separator lines have, even
        // after long names have widened the dialog.
        QVERIFY(box->x() >= 18 && box->geometry().right() < dialog.width() - 18);
    }
    // However wide the row became, the dialog stays fixed, orderly and whole.
    QCOMPARE(dialog.minimumSize(), dialog.size());
    QCOMPARE(dialog.maximumSize(), dialog.size());
    QVERIFY(dialog.width() >= 440);
    QVERIFY2(overlaps(dialog).isEmpty(), qPrintable(overlaps(dialog).join(", ")));
    const QRect close = f.ui().bClose->geometry();
    QVERIFY(std::abs(close.center().x() - dialog.rect().center().x()) <= 1);

    // The keyboard goes through the days as they are shown.
    f.ui().tsWorkingHoursOnly->setFocus(Qt::TabFocusReason);
    QStringList visited;
    QStringList expected;
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << focusedControl();
        // Seven Tabs go through the days in the order shown and the eighth leaves them for the
        // first time box; the object names are taken from the boxes, so the order on screen sets
        // what is expected.
        expected << (i < 7 ? dialog.dayBox(week[i])->objectName() : QStringLiteral("teWorkingFrom"));
    }
    QCOMPARE(visited, expected);

    // Whatever the language, the file keeps the English names.
    tick(dialog.dayBox(firstDay));
    QCOMPARE(f.settings(), QStringList({"WorkingHoursOnly=1", "WorkingDays=" + daysAfterTickingTheFirst}));
}

void TestRulesDialog::closingStoresNothingAndSavesThePlacement_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("focus"); ///< the control that has the focus for a key
    QTest::newRow("Close button") << "button"
                                  << "";
    QTest::newRow("close box") << "close box"
                               << "";
    QTest::newRow("Escape on a switch") << "Escape"
                                        << "tsPauseWhenLocked";
    // Return and Enter must close the dialog also from within a box that handles keys itself, and
    // without storing what that box holds.
    QTest::newRow("Return in a time box") << "Return"
                                          << "teWorkingTo";
    QTest::newRow("Enter in the charge box") << "Enter"
                                             << "nbBatteryBelow";
    QTest::newRow("Return on a day") << "Return"
                                     << "cbWed";
    QTest::newRow("Escape in the programs box") << "Escape"
                                                << "edPrograms";
    QTest::newRow("Return in the programs box") << "Return"
                                                << "edPrograms";
    // Not recording keys, Esc in the shortcut box closes as anywhere else.
    QTest::newRow("Escape in the shortcut box") << "Escape"
                                                << "kseShortcut";
    QTest::newRow("Enter in the away hours") << "Enter"
                                             << "nbAwayHours";
}

void TestRulesDialog::closingStoresNothingAndSavesThePlacement()
{
    QFETCH(QString, how);
    QFETCH(QString, focus);
    // A hand-written list of no names: closing without an edit leaves it as it is.
    const QByteArray stored = settingsFile("PauseOnBattery=1\r\nWorkingHoursOnly=1\r\nWorkingTo=17:00\r\n"
                                           "OnlyWhileProgramsRun=1\r\nPrograms=, ,\r\nStopWhenAway=1\r\n"
                                           "ToggleShortcut=1\r\n");
    Fixture f(stored);
    TfRules& dialog = f.openShown();
    // A known place before closing, since the window manager may have put the dialog anywhere and
    // the saved lines are compared exactly.
    dialog.move(40, 30);
    // Watches that the dialog ends once, whichever way it is closed; a way that closed and also
    // rejected would be counted twice.
    QSignalSpy finished(&dialog, &QDialog::finished);
    if (how == QLatin1String("button")) {
        QTest::mouseClick(f.ui().bClose, Qt::LeftButton);
    } else if (how == QLatin1String("close box")) {
        QVERIFY(dialog.close());
    } else {
        dialog.findChild<QWidget*>(focus)->setFocus(Qt::TabFocusReason);
        QCOMPARE(focusedControl(), focus);
        const Qt::Key key = how == QLatin1String("Escape")  ? Qt::Key_Escape
                            : how == QLatin1String("Enter") ? Qt::Key_Enter
                                                            : Qt::Key_Return;
        QTest::keyClick(QApplication::focusWidget(), key);
    }
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(finished.size(), 1);
    // Everything is stored as it is changed, so there is nothing to accept: the button, the close
    // box and the keys all report Rejected.
    QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
    QCOMPARE(f.settings(), sectionLines(stored, QStringLiteral("Settings")));
    QCOMPARE(sectionLines(f.file(), QStringLiteral("RulesForm")),
             QStringList({"Maximized=0", "Left=40", "Top=30", "Saved=1"}));
    QVERIFY(f.boxes.seen().isEmpty());
}

void TestRulesDialog::openingShowsTheNewRulesAndWritesNothing_data()
{
    QTest::addColumn<QByteArray>("stored");    ///< null: no file at all
    // The six places follow the order of the toggles list in the test, and three of them,
    // programs, away and shortcut, also say whether the box beside the switch is enabled.
    QTest::addColumn<QList<bool>>("switches"); ///< programs, full screen, docked, away, shortcut, notifications
    QTest::addColumn<QString>("programs");
    QTest::addColumn<int>("hours");
    QTest::addColumn<QString>("keys"); ///< as the box shows them
    QTest::addColumn<bool>("minutesNote");

    QTest::newRow("no file") << QByteArray() << QList<bool>{false, false, false, false, false, true} << "" << 4
                             << "Ctrl+Alt+P" << false;
    QTest::newRow("every new rule set")
        << settingsFile("OnlyWhileProgramsRun=1\r\nPrograms=teams, zoom\r\nPauseWhenFullScreen=1\r\n"
                        "OnlyWhenDocked=1\r\nStopWhenAway=1\r\nStopWhenAwayHours=9\r\nToggleShortcut=1\r\n"
                        "ToggleShortcutKeys=Meta+F9\r\nToggleNotifications=0\r\n")
        << QList<bool>{true, true, true, true, true, false} << "teams, zoom" << 9 << "Meta+F9" << false;
    // The hours run from 1 to 24, so 30 shows as 24 and 0 in the next row as 1; the file keeps its
    // own number in both.
    QTest::newRow("hours above the range")
        << QByteArray("[Settings]\nStopWhenAway=1\nStopWhenAwayHours=30\n")
        << QList<bool>{false, false, false, true, false, true} << "" << 24 << "Ctrl+Alt+P" << false;
    QTest::newRow("hours below the range")
        << QByteArray("[Settings]\nStopWhenAwayHours=0\n") << QList<bool>{false, false, false, false, false, true} << ""
        << 1 << "Ctrl+Alt+P" << false;
    // A limit in minutes is for tests: the hours show, and say that the minutes apply.
    QTest::newRow("minutes in the file") << QByteArray("[Settings]\nStopWhenAway=1\nStopWhenAwayMinutes=2\n")
                                         << QList<bool>{false, false, false, true, false, true} << "" << 4
                                         << "Ctrl+Alt+P" << true;
    QTest::newRow("hand-written names") << QByteArray("[Settings]\nPrograms=, ,\n")
                                        << QList<bool>{false, false, false, false, false, true} << ", ," << 4
                                        << "Ctrl+Alt+P" << false;
}

void TestRulesDialog::openingShowsTheNewRulesAndWritesNothing()
{
    QFETCH(QByteArray, stored);
    QFETCH(QList<bool>, switches);
    QFETCH(QString, programs);
    QFETCH(int, hours);
    QFETCH(QString, keys);
    QFETCH(bool, minutesNote);
    Fixture f(stored);
    FakeShortcutSetting shortcut(*f.dataModule);
    // The shortcut is handed over so that its switch is enabled as well and calls to it can be
    // counted; the default session leaves the full-screen switch usable.
    f.openIn({}, &shortcut);

    const QList<ToggleSwitch*> toggles{f.ui().tsOnlyWhilePrograms, f.ui().tsPauseWhenFullScreen,
                                       f.ui().tsOnlyWhenDocked,    f.ui().tsStopWhenAway,
                                       f.ui().tsToggleShortcut,    f.ui().tsToggleNotifications};
    QList<bool> shown;
    for (ToggleSwitch* toggle : toggles) {
        shown << toggle->isOn();
        QVERIFY2(toggle->isEnabled(), qPrintable(toggle->objectName()));
    }
    QCOMPARE(shown, switches);
    QCOMPARE(f.ui().edPrograms->text(), programs);
    QCOMPARE(f.ui().edPrograms->isEnabled(), switches[0]);
    QCOMPARE(f.ui().nbAwayHours->Value(), hours);
    QCOMPARE(f.ui().nbAwayHours->isEnabled(), switches[3]);
    QCOMPARE(f.ui().kseShortcut->keySequence().toString(QKeySequence::PortableText), keys);
    QCOMPARE(f.ui().kseShortcut->isEnabled(), switches[4]);
    const QString tip = f.ui().nbAwayHours->toolTip();
    // The tip must be there exactly when the file sets a limit in minutes; a tip shown in the
    // other rows would be as wrong as a missing one here.
    QCOMPARE(!tip.isEmpty(), minutesNote);
    if (minutesNote) {
        QVERIFY2(tip.contains(QStringLiteral("2 minutes")), qPrintable(tip));
    }
    QVERIFY(!f.ui().lblShortcutStatus->isVisible());

    // Showing is no change: nothing stored, and the shortcut the main window holds is left alone.
    QCOMPARE(f.fileExists(), !stored.isNull());
    QCOMPARE(f.file(), stored.isNull() ? QByteArray() : stored);
    // Filling the switch and the key box sends their change signals in many toolkits' style, so an
    // empty list shows that setting them up did not reach the shortcut.
    QCOMPARE(shortcut.applied, QStringList());
    // Nor is closing: only the dialog's placement is saved.
    f.ui().bClose->click();
    QCOMPARE(f.settings(), sectionLines(stored, QStringLiteral("Settings")));
    QCOMPARE(shortcut.applied, QStringList());
    QVERIFY(f.boxes.seen().isEmpty());
}

void TestRulesDialog::fullScreenRuleWhereTheFrontWindowIsUnknown_data()
{
    QTest::addColumn<bool>("knowable");
    QTest::addColumn<bool>("stored");
    QTest::newRow("X11 or Windows, off") << true << false;
    QTest::newRow("X11 or Windows, on") << true << true;
    QTest::newRow("Wayland, off") << false << false;
    // Set in another session: shown as stored, and stays so.
    QTest::newRow("Wayland, on") << false << true;
}

void TestRulesDialog::fullScreenRuleWhereTheFrontWindowIsUnknown()
{
    QFETCH(bool, knowable);
    QFETCH(bool, stored);
    // The key is written in both cases, so the file can be compared byte for byte whichever value
    // the row starts from.
    const QByteArray file = settingsFile(stored ? "PauseWhenFullScreen=1\r\n" : "PauseWhenFullScreen=0\r\n");
    Fixture f(file);
    platform::SessionCapabilities session;
    session.frontWindowKnowable = knowable;
    // No shortcut is passed here, so the test looks at the full-screen rule alone.
    TfRules& dialog = f.openIn(session, nullptr);
    ToggleSwitch* toggle = f.ui().tsPauseWhenFullScreen;
    QLabel* note = f.ui().lblFullScreenUnavailable;

    QCOMPARE(toggle->isOn(), stored);
    QCOMPARE(toggle->isEnabled(), knowable);
    QCOMPARE(note->isVisible(), !knowable);
    QCOMPARE(note->text(), QStringLiteral("This desktop does not let programs see which window is in front."));
    // The note stands apart from the switch, so someone using a screen reader learns the reason
    // from the description of the switch itself.
    QCOMPARE(toggle->accessibleDescription(), knowable ? QString() : note->text());
    QVERIFY(showsWhole(note));
    // The note takes room of its own only where it shows.
    QCOMPARE(dialog.height(), knowable ? 696 : 734);
    QVERIFY(note->geometry().top() > toggle->geometry().bottom() || !knowable);
    QVERIFY2(overlaps(dialog).isEmpty(), qPrintable(overlaps(dialog).join(", ")));
    for (QWidget* control : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A hidden control may keep a place outside the smaller dialog, so just the shown ones
        // have to lie inside it.
        QVERIFY2(control->isHidden() || dialog.rect().contains(control->geometry()), qPrintable(control->objectName()));
    }

    // Neither a click nor Space changes a disabled switch; the other rules still work.
    clickSwitch(toggle);
    // In a session where the rule can be used, the click flips the switch and Space flips it back,
    // so it ends where it began. Where it cannot be used neither has an effect, and there the file
    // must also be untouched byte for byte.
    toggle->setFocus(Qt::TabFocusReason);
    QTest::keyClick(toggle, Qt::Key_Space);
    QCOMPARE(toggle->isOn(), knowable ? stored : stored);
    if (!knowable) {
        QCOMPARE(f.file(), file);
    }
    clickSwitch(f.ui().tsOnlyWhenDocked);
    QVERIFY(f.settings().contains(QStringLiteral("OnlyWhenDocked=1")));
}

void TestRulesDialog::programsAreStoredTrimmed_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("leave");  ///< how the user leaves the box: Tab, Return, Escape, or a click on Close
    QTest::addColumn<QString>("stored"); ///< the file's Programs line after leaving, empty when none
    QTest::newRow("spaces round") << "  teams, zoom  "
                                  << "Tab"
                                  << "Programs=teams, zoom";
    // Trimming touches just the two ends: capitals and the uneven blanks round the inner commas
    // reach the file as they were typed.
    QTest::newRow("as the user wrote them") << "Teams,ZOOM ,  blender.exe"
                                            << "Tab"
                                            << "Programs=Teams,ZOOM ,  blender.exe";
    // A list without a single name is stored as an empty value, so the line stays in the file with
    // nothing after the equals sign.
    QTest::newRow("only commas and spaces") << " , ,, "
                                            << "Tab"
                                            << "Programs=";
    QTest::newRow("emptied") << ""
                             << "Tab"
                             << "Programs=";
    QTest::newRow("Return") << " zoom"
                            << "Return"
                            << "Programs=zoom";
    QTest::newRow("closed with Escape") << "zoom "
                                        << "Escape"
                                        << "Programs=zoom";
    QTest::newRow("closed with the button") << " blender.exe"
                                            << "Close"
                                            << "Programs=blender.exe";
    QTest::newRow("the same again") << "teams "
                                    << "Tab"
                                    << "Programs=teams";
}

void TestRulesDialog::programsAreStoredTrimmed()
{
    QFETCH(QString, typed);
    QFETCH(QString, leave);
    QFETCH(QString, stored);
    const QByteArray file = settingsFile("OnlyWhileProgramsRun=1\r\nPrograms=teams\r\n");
    Fixture f(file);
    TfRules& dialog = f.openShown();
    QLineEdit* edit = f.ui().edPrograms;
    edit->setFocus(Qt::TabFocusReason);
    edit->selectAll();
    // Typing an empty text sends no key at all, so the selected names are removed with Delete.
    if (typed.isEmpty()) {
        QTest::keyClick(edit, Qt::Key_Delete);
    } else {
        QTest::keyClicks(edit, typed);
    }
    // Nothing half-typed is stored.
    QCOMPARE(f.file(), file);

    if (leave == QLatin1String("Close")) {
        QTest::mouseClick(f.ui().bClose, Qt::LeftButton);
    } else {
        QTest::keyClick(edit, leave == QLatin1String("Tab")      ? Qt::Key_Tab
                              : leave == QLatin1String("Return") ? Qt::Key_Return
                                                                 : Qt::Key_Escape);
    }
    // Tab moves on within the dialog, while the other three ways close it. In each case the names
    // must have been stored by the time it is gone.
    QCOMPARE(dialog.isVisible(), leave == QLatin1String("Tab"));
    QCOMPARE(f.settings(), QStringList({"OnlyWhileProgramsRun=1", stored}));
    // Takes what follows the equals sign of the expected line, so a list of commas has to read
    // back as an empty text.
    QCOMPARE(f.freshDataModule()->Programs(), stored.section(QLatin1Char('='), 1));
    // The box keeps what the user typed until the dialog shows again.
    QCOMPARE(edit->text(), typed);
    QVERIFY(f.boxes.seen().isEmpty());
}

void TestRulesDialog::shortcutKeysAreOneUsableCombination_data()
{
    QTest::addColumn<QList<QKeyCombination>>("pressed");
    QTest::addColumn<bool>("escapeAfter"); ///< Esc while the box still records
    QTest::addColumn<QString>("stored");   ///< ToggleShortcutKeys after the box has finished
    QTest::addColumn<QString>("status");   ///< a part of the text under the box; empty: none shown
    // Gives the braced list a type: on its own it could not stand to the right of the operator
    // that fills a row.
    const auto keys = [](std::initializer_list<QKeyCombination> list) {
        return QList<QKeyCombination>(list);
    };
    QTest::newRow("Ctrl+Shift+K") << keys({Qt::ControlModifier | Qt::ShiftModifier | Qt::Key_K}) << false
                                  << "Ctrl+Shift+K"
                                  << "";
    QTest::newRow("Alt+F12") << keys({Qt::AltModifier | Qt::Key_F12}) << false << "Alt+F12"
                             << "";
    QTest::newRow("Meta+K") << keys({Qt::MetaModifier | Qt::Key_K}) << false << "Meta+K"
                            << "";
    QTest::newRow("a function key alone") << keys({QKeyCombination(Qt::Key_F9)}) << false << "F9"
                                          << "";
    // A combination of two keys becomes its first: the shortcut is one press.
    QTest::newRow("two combinations") << keys({Qt::ControlModifier | Qt::Key_K, Qt::ControlModifier | Qt::Key_L})
                                      << false << "Ctrl+K"
                                      << "";
    // A key without Ctrl, Alt or Meta would be taken from ordinary typing everywhere, and Shift in
    // the next row does not change that; F9 above is accepted alone because it types nothing.
    QTest::newRow("a letter alone") << keys({QKeyCombination(Qt::Key_K)}) << false << "Ctrl+Alt+P"
                                    << "K cannot be the shortcut";
    QTest::newRow("Shift and a letter") << keys({Qt::ShiftModifier | Qt::Key_K}) << false << "Ctrl+Alt+P"
                                        << "cannot be the shortcut";
    QTest::newRow("given up with Esc") << keys({Qt::ControlModifier | Qt::Key_K}) << true << "Ctrl+Alt+P"
                                       << "";
}

void TestRulesDialog::shortcutKeysAreOneUsableCombination()
{
    QFETCH(QList<QKeyCombination>, pressed);
    QFETCH(bool, escapeAfter);
    QFETCH(QString, stored);
    QFETCH(QString, status);
    const QByteArray file = settingsFile("ToggleShortcut=1\r\nToggleShortcutKeys=Ctrl+Alt+P\r\n");
    Fixture f(file);
    FakeShortcutSetting shortcut(*f.dataModule);
    TfRules& dialog = f.openIn({}, &shortcut);
    QKeySequenceEdit* edit = f.ui().kseShortcut;
    edit->setFocus(Qt::TabFocusReason);
    // Set up before the keys are sent. It stays connected to the end, so the wait after F8 further
    // down uses the same spy.
    QSignalSpy finished(edit, &QKeySequenceEdit::editingFinished);
    for (const QKeyCombination keys : pressed) {
        QTest::keyClick(edit, keys.key(), keys.keyboardModifiers());
    }
    if (escapeAfter) {
        QTest::keyClick(edit, Qt::Key_Escape);
        // 1500 ms is longer than the second the box waits for a further key, so silence until then
        // means that Esc really ended the recording. The dialog must still be open, since that Esc
        // belonged to the box.
        QVERIFY(!finished.wait(1500));
        QVERIFY(dialog.isVisible());
    } else {
        QVERIFY(finished.wait(3000));
    }
    QCOMPARE(f.settings().filter(QStringLiteral("ToggleShortcutKeys=")), QStringList{"ToggleShortcutKeys=" + stored});
    QCOMPARE(edit->keySequence().toString(QKeySequence::PortableText), stored);
    // One combination must be left in the box even when two were pressed, so that it shows what
    // the shortcut really is.
    QCOMPARE(edit->keySequence().count(), 1);
    // The box shows the keys as the system names them.
    QCOMPARE(edit->findChild<QLineEdit*>()->text(), edit->keySequence().toString(QKeySequence::NativeText));
    QLabel* label = f.ui().lblShortcutStatus;
    QCOMPARE(label->isVisible(), !status.isEmpty());
    // An empty status is contained in any text, so for rows without a message the visibility check
    // above is the one that counts.
    QVERIFY2(label->text().contains(status), qPrintable(label->text()));
    if (!status.isEmpty()) {
        QVERIFY(showsWhole(label));
    }
    // Stored, then held: only keys that were taken reach the shortcut.
    const bool taken = stored != QLatin1String("Ctrl+Alt+P");
    QCOMPARE(shortcut.applied, taken ? QStringList{"on " + stored} : QStringList());
    QCOMPARE(shortcut.storedWhenApplied, taken ? QStringList{"1 " + stored} : QStringList());

    // A usable combination afterwards clears a refusal.
    if (!status.isEmpty()) {
        // F8 is usable by itself, so it shows that a refusal does not block the next try and that
        // the message goes with it.
        QTest::keyClick(edit, Qt::Key_F8);
        QVERIFY(finished.wait(3000));
        QCOMPARE(f.dataModule->ToggleShortcutKeys(), QStringLiteral("F8"));
        QVERIFY(!label->isVisible());
    }
}

void TestRulesDialog::shortcutProblemIsShownAndFollowed_data()
{
    QTest::addColumn<bool>("available");
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("problemAtOpening");
    QTest::newRow("available, off") << true << false << "";
    QTest::newRow("available, on and held") << true << true << "";
    QTest::newRow("available, on and taken") << true << true << "Another program holds Ctrl+Alt+P.";
    QTest::newRow("unavailable, off") << false << false
                                      << "This desktop offers no global shortcut: bind quivvoPad --toggle in its "
                                         "keyboard settings.";
    QTest::newRow("unavailable, on") << false << true
                                     << "This desktop offers no global shortcut: bind quivvoPad --toggle in its "
                                        "keyboard settings.";
}

void TestRulesDialog::shortcutProblemIsShownAndFollowed()
{
    QFETCH(bool, available);
    QFETCH(bool, on);
    QFETCH(QString, problemAtOpening);
    const QByteArray file = settingsFile(on ? "ToggleShortcut=1\r\n" : "ToggleShortcut=0\r\n");
    Fixture f(file);
    FakeShortcutSetting shortcut(*f.dataModule);
    shortcut.isAvailable = available;
    shortcut.current = problemAtOpening;
    // Held while on, where it can be; another program holds Ctrl+Alt+P.
    shortcut.answer = [&shortcut](bool enabled, const QString& keys) {
        if (!shortcut.isAvailable) {
            return shortcut.current;
        }
        return enabled && keys == QLatin1String("Ctrl+Alt+P") ? QStringLiteral("Another program holds Ctrl+Alt+P.")
                                                              : QString();
    };
    TfRules& dialog = f.openIn({}, &shortcut);
    QLabel* label = f.ui().lblShortcutStatus;
    QCOMPARE(f.ui().tsToggleShortcut->isEnabled(), available);
    // Two conditions meet here: the desktop must offer shortcuts and the rule must be on. The
    // switch above depends on the first alone.
    QCOMPARE(f.ui().kseShortcut->isEnabled(), available && on);
    QCOMPARE(f.ui().tsToggleShortcut->isOn(), on);
    QCOMPARE(label->isVisible(), !problemAtOpening.isEmpty());
    QCOMPARE(label->text(), problemAtOpening);
    QVERIFY(showsWhole(label));
    QCOMPARE(f.file(), file);

    if (!available) {
        // Nothing to set: the switch takes no click, and the file keeps its value.
        clickSwitch(f.ui().tsToggleShortcut);
        QCOMPARE(f.ui().tsToggleShortcut->isOn(), on);
        QCOMPARE(f.file(), file);
        QCOMPARE(shortcut.applied, QStringList());
        return;
    }

    // The switch: stored first, then applied, then its outcome shown.
    clickSwitch(f.ui().tsToggleShortcut);
    // The click turns the switch to the opposite of its stored state, so a row that began on must
    // ask for off. The lists hold exactly one entry, which also shows that opening applied
    // nothing.
    QCOMPARE(shortcut.applied, QStringList{QStringLiteral("%1 Ctrl+Alt+P").arg(on ? "off" : "on")});
    QCOMPARE(shortcut.storedWhenApplied, QStringList{QStringLiteral("%1 Ctrl+Alt+P").arg(on ? 0 : 1)});
    const QString taken = QStringLiteral("Another program holds Ctrl+Alt+P.");
    QCOMPARE(label->text(), on ? QString() : taken);
    QCOMPARE(label->isVisible(), !on);
    if (on) {
        // Rows that began on are now off, so a second click brings them to the refused state in
        // which the rows that began off already are; the last part starts alike for both.
        clickSwitch(f.ui().tsToggleShortcut);
        QCOMPARE(label->text(), taken);
        QVERIFY(label->isVisible());
    }

    // A problem told later, as a desktop answers, shows while the dialog is open; its end hides it again.
    shortcut.tell(QStringLiteral("The desktop refused the shortcut."));
    QCOMPARE(label->text(), QStringLiteral("The desktop refused the shortcut."));
    QVERIFY(label->isVisible());
    shortcut.tell(QString());
    QVERIFY(label->text().isEmpty());
    QVERIFY(!label->isVisible());
    QVERIFY(dialog.isVisible());
}

void TestRulesDialog::theProgramsShortcutAnswersThroughThePage_data()
{
    using State = platform::ShortcutBinding::State;
    // The states are carried as plain numbers, which QTest can store without registering the type
    // and which leave -1 free to mean that no later answer comes.
    QTest::addColumn<int>("answer");      ///< what the key grab says at once
    QTest::addColumn<int>("laterAnswer"); ///< what it says afterwards, for a Pending one; -1: nothing
    QTest::addColumn<QString>("status");  ///< the text under the key box at the end
    QTest::newRow("held") << int(State::Bound) << -1 << "";
    QTest::newRow("taken") << int(State::Taken) << -1
                           << "Ctrl+Shift+K is in use by another program. Choose other keys.";
    QTest::newRow("no such key") << int(State::UnknownKey) << -1
                                 << "This keyboard has no key for Ctrl+Shift+K. Choose other keys.";
    QTest::newRow("refused") << int(State::Refused) << -1 << "The desktop did not allow the shortcut Ctrl+Shift+K.";
    QTest::newRow("pending, then held") << int(State::Pending) << int(State::Bound) << "";
    // The desktop answers while the dialog is open: the answer shows there.
    QTest::newRow("pending, then taken") << int(State::Pending) << int(State::Taken)
                                         << "Ctrl+Shift+K is in use by another program. Choose other keys.";
}

void TestRulesDialog::theProgramsShortcutAnswersThroughThePage()
{
    QFETCH(int, answer);
    QFETCH(int, laterAnswer);
    QFETCH(QString, status);
    Fixture f(settingsFile("ToggleShortcut=0\r\nToggleShortcutKeys=Ctrl+Shift+K\r\n"));
    quivvo::test::FakeShortcut grab;
    grab.answer = platform::ShortcutBinding::State(answer);
    // The real ToggleShortcut stands between the page and the fake grab here, so the texts in the
    // status column are those the program itself makes out of the grab's answer.
    ToggleShortcut shortcut(&grab);
    TfRules& dialog = f.openIn({}, &shortcut);
    QLabel* label = f.ui().lblShortcutStatus;
    QVERIFY(!label->isVisible());

    clickSwitch(f.ui().tsToggleShortcut);
    QCOMPARE(f.dataModule->ToggleShortcut(), true);
    // A single request, made by the click: opening the dialog with the rule off must not have
    // asked for the keys.
    QCOMPARE(grab.asked.size(), std::size_t(1));
    // The stored text has to arrive as separate modifiers and a bare key: Ctrl+Shift+K becomes
    // control and shift set, alt and meta clear, and K by itself.
    QVERIFY(grab.asked[0].control && grab.asked[0].shift && !grab.asked[0].alt && !grab.asked[0].meta);
    QCOMPARE(grab.asked[0].key, std::string("K"));
    if (laterAnswer >= 0) {
        // While the answer is pending nothing is known to be wrong, so no message may show yet.
        QVERIFY(!label->isVisible());
        // The answer arrives after the click has been dealt with, so the text can reach the label
        // only through the notice of a changed problem.
        grab.answerLater(platform::ShortcutBinding::State(laterAnswer));
    }
    QCOMPARE(label->text(), status);
    QCOMPARE(label->isVisible(), !status.isEmpty());
    QVERIFY(showsWhole(label));

    // Switched off, the keys are let go and nothing is wrong any more.
    clickSwitch(f.ui().tsToggleShortcut);
    // Switching off must let go of whatever the grab held, and it must clear the message in the
    // refused cases too, where there was nothing to release.
    QVERIFY(!grab.held.has_value());
    QVERIFY(!label->isVisible());
    QVERIFY(dialog.isVisible());
}

void TestRulesDialog::theSettingsDialogHandsTheSessionToTheRules()
{
    // A Wayland session without a shortcut: the rules opened from the settings dialog say both.
    Fixture f(settingsFile("ToggleShortcut=1\r\nPauseWhenFullScreen=1\r\n"));
    // Made without a grab, which stands for a desktop that offers no global shortcut; its
    // problem() is compared below with what the page shows.
    ToggleShortcut shortcut(nullptr);
    platform::SessionCapabilities session;
    session.frontWindowKnowable = false;
    session.globalShortcuts = false;
    // Built by hand because openSettingsShown() has no way to pass a session. It still goes into
    // the fixture's member, so it is destroyed before the data module.
    f.settingsDialog = std::make_unique<TfSettings>(*f.dataModule, nullptr, session, &shortcut);
    Fixture::showActive(f.settingsDialog.get());
    const QByteArray before = f.file();

    QStringList seen;
    QTimer finder;
    finder.setInterval(10);
    connect(&finder, &QTimer::timeout, this, [&] {
        auto* rules = qobject_cast<TfRules*>(QApplication::activeModalWidget());
        // The list doubles as the mark that the dialog has been dealt with: once it is filled,
        // further ticks do nothing.
        if (rules == nullptr || !rules->isVisible() || !seen.isEmpty()) {
            return;
        }
        // Six values in a fixed order: the full-screen switch enabled, the same switch on, its
        // note visible, the shortcut switch enabled, the key box enabled, and the status text.
        // They are read here because the dialog is gone once the click on the link returns.
        seen << QString::number(int(rules->ui().tsPauseWhenFullScreen->isEnabled()))
             << QString::number(int(rules->ui().tsPauseWhenFullScreen->isOn()))
             << QString::number(int(rules->ui().lblFullScreenUnavailable->isVisible()))
             << QString::number(int(rules->ui().tsToggleShortcut->isEnabled()))
             << QString::number(int(rules->ui().kseShortcut->isEnabled())) << rules->ui().lblShortcutStatus->text();
        rules->ui().bClose->click();
    });
    finder.start();
    QTest::mouseClick(f.settingsDialog->ui().lblRules, Qt::LeftButton, {},
                      f.settingsDialog->ui().lblRules->rect().center());
    finder.stop();
    // Both rules are on in the file, yet neither can be set in this session: the full-screen
    // switch still shows as on, its note is visible, and both shortcut controls are disabled with
    // the reason under them.
    QCOMPARE(seen, QStringList({"0", "1", "1", "0", "0", shortcut.problem()}));
    QVERIFY(shortcut.problem().contains(QStringLiteral("quivvoPad --toggle")));
    // Showing rules that this session cannot use must not switch them off in the file, since
    // another session may still use them.
    QCOMPARE(f.settings(), sectionLines(before, QStringLiteral("Settings")));
}

// Widgets need a QApplication, which this macro makes before it runs the class; its guiless
// relative would not do here.
QTEST_MAIN(TestRulesDialog)
#include "tst_rulesdialog.moc"
