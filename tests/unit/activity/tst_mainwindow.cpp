// The main window's monitor and pointer movement, driven through injected clocks, idle time and pointer.

#include "activity/StatusLight.h"
#include "activity/TrayIcon.h"
#include "activity/uQuivvoForm.h"
#include "FakePlatform.h"
#include "settings/uQuivvoDM.h"
#include "ui_uQuivvoForm.h"

#include <limits>
#include <memory>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace quivvo;
using namespace quivvo::test;

namespace {

const QColor yellow(0xFF, 0xFF, 0x00);
const QColor red(0xFF, 0x00, 0x00);
const QColor green(0x00, 0x80, 0x00);

// Everything a main window needs, with a configuration file written before it is created.
struct Fixture {
    explicit Fixture(const QByteArray& settings = {})
    {
        if (!settings.isEmpty()) {
            QDir().mkpath(QFileInfo(profile.iniPath()).path());
            QFile file(profile.iniPath());
            if (!file.open(QIODevice::WriteOnly) || file.write("[Settings]\r\n" + settings) < 0) {
                qFatal("cannot write the test configuration");
            }
        }
        dataModule = std::make_unique<Tdm>(profile, autostart);
        form = std::make_unique<TquivvoForm>(*dataModule, idleClock, pointer,
                                             TquivvoForm::Clocks{[this] { return monotonicMs; },
                                                                 [this] {
                                                                     return now;
                                                                 }});
        form->show(); // labels are kept up to date while they can be seen
    }

    Ui::TquivvoForm& ui() { return form->ui(); }

    TempProfile profile;
    FakeAutostart autostart;
    FakeIdleClock idleClock;
    FakePointer pointer;
    qint64 monotonicMs = 1'000'000;
    QDateTime now{QDate(2026, 7, 4), QTime(9, 41, 5)};
    std::unique_ptr<Tdm> dataModule;
    std::unique_ptr<TquivvoForm> form;
};

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void creationFillsTheLabelsAndStartsTheTimers();
    void samplesDriveLightAndStopwatch();
    void dateUsesTheLocaleSeparatorMonthFirst();
    void labelsOfAHiddenWindowCatchUpWhenItComesBack();
    void lightSaysItsStateInWords_data();
    void lightSaysItsStateInWords();
    void theTimeIsRedrawnTheMomentItsTextChanges_data();
    void theTimeIsRedrawnTheMomentItsTextChanges();
    void moveInterval_data();
    void moveInterval();
    void storedMinutesBroughtIntoRange_data();
    void storedMinutesBroughtIntoRange();
    void movementSequence_data();
    void movementSequence();
    void movementIsNotTakenForTheUser();
    void handlersRunInsideTheWait();
    void aPauseHoldsTheMovementsBackUntilItEnds_data();
    void aPauseHoldsTheMovementsBackUntilItEnds();
    void pauseFromTheMenuShowsInTheTray();
    void aRuleHoldsTheMovementsBackUntilItEnds_data();
    void aRuleHoldsTheMovementsBackUntilItEnds();
    void newsThatChangesNothingKeepsTheRhythm();
    void aPauseOnTopOfALockHandsBackToIt();
    void aDueMovementWaitsForTheUsersHand_data();
    void aDueMovementWaitsForTheUsersHand();
    void aWaitingMovementHappensBeforeTheIdleTimeRunsOut();
    void settingsAppliedDuringTheWaitDoNotTurnTheWayBack();
    void theIntervalInUseIsTheOneReadAtTheStart_data();
    void theIntervalInUseIsTheOneReadAtTheStart();
    void desktopNoticeGrowsTheWindow();
    void aWindowNobodySeesTakesNoSamplesAndCatchesUp();
    void waitSurvivesTheTickWrap();
};

void TestMainWindow::init()
{
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
}

void TestMainWindow::cleanup()
{
    QLocale::setDefault(QLocale::system());
}

void TestMainWindow::creationFillsTheLabelsAndStartsTheTimers()
{
    Fixture f;
    QCOMPARE(f.form->windowTitle(), QStringLiteral("quivvoPad"));
    QCOMPARE(f.form->size(), QSize(335, 119));
    QCOMPARE(f.ui().lblDate->text(), QStringLiteral("07/04/2026"));
    QCOMPARE(f.ui().lblTime->text(), QLocale().toString(QTime(9, 41, 5), QLocale::ShortFormat));
    QCOMPARE(f.ui().lblIdleTime->text(), QStringLiteral("00:00:00"));
    QCOMPARE(f.ui().LIdleTime->text(), QStringLiteral("Idle Time :"));
    QCOMPARE(f.ui().Status->colour(), yellow);
    QVERIFY(f.form->tmrIdle()->isActive());
    QCOMPARE(f.form->tmrIdle()->interval(), 500);
    QVERIFY(f.form->tmrMoveMouse()->isActive());
    QCOMPARE(f.form->tmrMoveMouse()->interval(), 5 * 60000);
    QCOMPARE(f.form->tmrMoveMouse()->timerType(), Qt::PreciseTimer);
    QCOMPARE(f.form->MouseMovePixels(), 10);
}

void TestMainWindow::samplesDriveLightAndStopwatch()
{
    Fixture f;
    f.idleClock.idle = 4000;
    f.monotonicMs += 2500;
    f.form->tmrIdleTimer(); // first sample: grew from 0
    QCOMPARE(f.ui().Status->colour(), red);
    QCOMPARE(f.ui().lblIdleTime->text(), QStringLiteral("00:00:02"));

    f.idleClock.idle = 120; // the user touched the mouse
    f.monotonicMs += 500;
    f.form->tmrIdleTimer();
    QCOMPARE(f.ui().Status->colour(), green);
    QCOMPARE(f.ui().lblIdleTime->text(), QStringLiteral("00:00:00"));

    f.idleClock.idle = 3620; // no input since: the stopwatch counts from the restart
    f.monotonicMs += 3620;
    f.now = f.now.addSecs(4);
    f.form->tmrIdleTimer();
    QCOMPARE(f.ui().Status->colour(), red);
    QCOMPARE(f.ui().lblIdleTime->text(), QStringLiteral("00:00:03"));
    QCOMPARE(f.ui().lblTime->text(), QLocale().toString(QTime(9, 41, 9), QLocale::ShortFormat));
}

void TestMainWindow::lightSaysItsStateInWords_data()
{
    QTest::addColumn<bool>("touched");
    QTest::addColumn<QString>("hold");
    QTest::addColumn<QString>("light");
    QTest::newRow("idle") << false << ""
                          << "idle";
    QTest::newRow("active") << true << ""
                            << "active";
    QTest::newRow("idle, paused for a while") << false << "pause"
                                              << "idle";
    QTest::newRow("active, paused until resumed") << true << "until resumed"
                                                  << "active";
}

void TestMainWindow::lightSaysItsStateInWords()
{
    QFETCH(bool, touched);
    QFETCH(QString, hold);
    QFETCH(QString, light);
    Fixture f;
    StatusLight* status = f.ui().Status;
    // Before the first sample the light is yellow and nobody's input has been seen.
    QCOMPARE(status->statusText(), QStringLiteral("idle"));

    f.idleClock.idle = 4000;
    f.monotonicMs += 2500;
    f.form->tmrIdleTimer();
    if (touched) {
        f.idleClock.idle = 120;
        f.monotonicMs += 500;
        f.form->tmrIdleTimer();
    }
    QCOMPARE(status->colour(), touched ? green : red);
    if (hold == QLatin1String("pause")) {
        f.form->pauseFor(30 * 60'000);
    } else if (!hold.isEmpty()) {
        f.form->pauseUntilResumed();
    }

    // A hold is told in the words the tray icon's tooltip has.
    const QString reason = f.form->holdingRule().reason;
    QCOMPARE(reason.isEmpty(), hold.isEmpty());
    const QString words = reason.isEmpty() ? light : light + QStringLiteral(", ") + reason;
    QCOMPARE(status->statusText(), words);
    QCOMPARE(status->toolTip(), words);
    if (!reason.isEmpty()) {
        QCOMPARE(f.form->RzTrayIcon1().systemIcon().toolTip(), QStringLiteral("quivvoPad: ") + reason);
    }
    QAccessibleInterface* indicator = QAccessible::queryAccessibleInterface(status);
    QCOMPARE(indicator->role(), QAccessible::Indicator);
    QCOMPARE(indicator->text(QAccessible::Name), QStringLiteral("Status"));
    QCOMPARE(indicator->text(QAccessible::Value), words);
    QCOMPARE(indicator->text(QAccessible::Description), words);
    // The window itself is a frame, named by its title.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(f.form.get());
    QCOMPARE(window->role(), QAccessible::Window);
    QCOMPARE(window->text(QAccessible::Name), QStringLiteral("quivvoPad"));
}

void TestMainWindow::dateUsesTheLocaleSeparatorMonthFirst()
{
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    Fixture f;
    QCOMPARE(f.ui().lblDate->text(), QStringLiteral("07.04.2026"));
    QCOMPARE(f.ui().lblTime->text(), QStringLiteral("09:41"));
    f.monotonicMs += 61'000;
    f.idleClock.idle = 61'000;
    f.form->tmrIdleTimer();
    QCOMPARE(f.ui().lblIdleTime->text(), QStringLiteral("00:01:01"));
}

void TestMainWindow::labelsOfAHiddenWindowCatchUpWhenItComesBack()
{
    Fixture f;
    f.form->hide(); // as in the tray
    f.idleClock.idle = 7'000;
    f.monotonicMs += 7'000;
    f.now = f.now.addDays(1);
    f.form->tmrIdleTimer();
    // The sample itself still counts: light and stopwatch follow it.
    QCOMPARE(f.ui().Status->colour(), red);
    f.form->show();
    QCOMPARE(f.ui().lblIdleTime->text(), QStringLiteral("00:00:07"));
    QCOMPARE(f.ui().lblDate->text(), QStringLiteral("07/05/2026"));

    f.form->showMinimized();
    f.monotonicMs += 60'000;
    f.idleClock.idle = 67'000;
    f.form->tmrIdleTimer();
    f.form->showNormal();
    QCOMPARE(f.ui().lblIdleTime->text(), QStringLiteral("00:01:07"));
}

void TestMainWindow::theTimeIsRedrawnTheMomentItsTextChanges_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDateTime>("before");
    QTest::addColumn<QString>("textBefore");
    QTest::addColumn<QDateTime>("midway");
    QTest::addColumn<int>("midwayWait");
    QTest::addColumn<QDateTime>("after");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<int>("nextWait");
    const QDate day(2026, 7, 4);
    // The C locale shows seconds: a clock drawn once a minute read "11:43:00" at 11:43:34.
    QTest::newRow("C: every second") << "C" << QDateTime(day, QTime(11, 43, 33, 200)) << "11:43:33"
                                     << QDateTime(day, QTime(11, 43, 33, 990)) << 10
                                     << QDateTime(day, QTime(11, 43, 34, 2)) << "11:43:34" << 998;
    QTest::newRow("en_US: every minute") << "en_US" << QDateTime(day, QTime(11, 43, 0, 200)) << "11:43 AM"
                                         << QDateTime(day, QTime(11, 43, 59, 990)) << 10
                                         << QDateTime(day, QTime(11, 44, 0, 1)) << "11:44 AM" << 59'999;
    QTest::newRow("de_DE: over midnight") << "de_DE" << QDateTime(day, QTime(23, 59, 0)) << "23:59"
                                          << QDateTime(day, QTime(23, 59, 59, 995)) << 5
                                          << QDateTime(day.addDays(1), QTime(0, 0, 0, 3)) << "00:00" << 59'997;
}

void TestMainWindow::theTimeIsRedrawnTheMomentItsTextChanges()
{
    QFETCH(QString, locale);
    QFETCH(QDateTime, before);
    QFETCH(QString, textBefore);
    QFETCH(QDateTime, midway);
    QFETCH(int, midwayWait);
    QFETCH(QDateTime, after);
    QFETCH(QString, textAfter);
    QFETCH(int, nextWait);
    if (locale == u"C" && !QLocale::c().timeFormat(QLocale::ShortFormat).contains(u's')) {
        QSKIP("this Qt's C locale shows no seconds (Qt 6.11 dropped them)");
    }
    // Newer locale data (Qt 6.8) puts a narrow no-break space before AM where older data has a plain one.
    if (QLocale(locale).toString(before.time(), QLocale::ShortFormat).contains(QChar(0x202F))) {
        textBefore.replace(u' ', QChar(0x202F));
        textAfter.replace(u' ', QChar(0x202F));
    }
    QLocale::setDefault(QLocale(locale));
    Fixture f;
    // Only the clock's own timer may draw it here: the samples would catch up within half a second anyway.
    f.form->tmrIdle()->stop();
    f.now = before;
    f.form->tmrIdleTimer();
    QCOMPARE(f.ui().lblTime->text(), textBefore);
    QVERIFY(f.form->tmrClock()->isActive());
    QCOMPARE(f.form->tmrClock()->timerType(), Qt::PreciseTimer);

    // Samples in between change nothing the format shows; the clock's appointment is the coming boundary.
    f.now = midway;
    f.form->tmrIdleTimer();
    QCOMPARE(f.ui().lblTime->text(), textBefore);
    QCOMPARE(f.form->tmrClock()->interval(), midwayWait);

    // Over the boundary the timer fires and the label follows, and the next appointment is the boundary after.
    f.now = after;
    QTRY_COMPARE(f.ui().lblTime->text(), textAfter);
    QCOMPARE(f.form->tmrClock()->interval(), nextWait);
    QVERIFY(f.form->tmrClock()->isActive());
}

void TestMainWindow::moveInterval_data()
{
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("interval");
    QTest::newRow("1") << 1 << 60000;
    QTest::newRow("60") << 60 << 3600000;
    QTest::newRow("largest exact") << 35791 << 35791 * 60000;
    QTest::newRow("first beyond int: capped") << 35792 << std::numeric_limits<int>::max();
    QTest::newRow("int max: capped, no overflow") << std::numeric_limits<int>::max() << std::numeric_limits<int>::max();
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("negative") << -4 << 0;
    QTest::newRow("int min, no overflow") << std::numeric_limits<int>::min() << 0;
}

void TestMainWindow::moveInterval()
{
    QFETCH(int, minutes);
    QFETCH(int, interval);
    QCOMPARE(TquivvoForm::moveIntervalFor(minutes), interval);
}

void TestMainWindow::storedMinutesBroughtIntoRange_data()
{
    // A value edited into the file outside what the settings dialog offers (1 to 60) is brought into that range.
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("interval");
    QTest::newRow("default") << QByteArray() << 300000;
    QTest::newRow("1 minute") << QByteArray("Minutes=1\r\n") << 60000;
    QTest::newRow("60 minutes") << QByteArray("Minutes=60\r\n") << 3600000;
    QTest::newRow("0 minutes: 1") << QByteArray("Minutes=0\r\n") << 60000;
    QTest::newRow("-2 minutes: 1") << QByteArray("Minutes=-2\r\n") << 60000;
    QTest::newRow("int min: 1") << QByteArray("Minutes=-2147483648\r\n") << 60000;
    QTest::newRow("61 minutes: 60") << QByteArray("Minutes=61\r\n") << 3600000;
    QTest::newRow("int max: 60") << QByteArray("Minutes=2147483647\r\n") << 3600000;
}

void TestMainWindow::storedMinutesBroughtIntoRange()
{
    QFETCH(QByteArray, settings);
    QFETCH(int, interval);
    Fixture f(settings);
    QVERIFY(f.form->tmrMoveMouse()->isActive());
    QCOMPARE(f.form->tmrMoveMouse()->interval(), interval);
    // The file keeps what the user wrote; only its use is brought into range.
    QCOMPARE(f.dataModule->Minutes(), settings.isEmpty() ? 5 : settings.mid(8).trimmed().toInt());
}

void TestMainWindow::movementSequence_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<int>("out");
    QTest::newRow("default 10 pixels") << QByteArray() << -10;
    QTest::newRow("37 pixels") << QByteArray("Pixels=37\r\n") << -37;
    QTest::newRow("1 pixel") << QByteArray("Pixels=1\r\n") << -1;
    QTest::newRow("99 pixels") << QByteArray("Pixels=99\r\n") << -99;
    // Outside what the settings dialog offers (1 to 99): brought into that range, always up-left first.
    QTest::newRow("zero: 1") << QByteArray("Pixels=0\r\n") << -1;
    QTest::newRow("negative: 1") << QByteArray("Pixels=-6\r\n") << -1;
    QTest::newRow("int min: 1, no overflow") << QByteArray("Pixels=-2147483648\r\n") << -1;
    QTest::newRow("100: 99") << QByteArray("Pixels=100\r\n") << -99;
    QTest::newRow("int max: 99") << QByteArray("Pixels=2147483647\r\n") << -99;
}

void TestMainWindow::movementSequence()
{
    QFETCH(QByteArray, settings);
    QFETCH(int, out);
    Fixture f(settings);
    const int loaded = f.form->MouseMovePixels();
    f.idleClock.idle = 60'000; // nobody at the mouse, which is when a movement is due
    f.form->tmrMoveMouseTimer();
    QCOMPARE(f.pointer.moves.size(), 2);
    QCOMPARE(f.pointer.moves[0].dx, out);
    QCOMPARE(f.pointer.moves[0].dy, out);
    QCOMPARE(f.pointer.moves[1].dx, -out);
    QCOMPARE(f.pointer.moves[1].dy, -out);
    // 50 ms apart by the tick count; the upper bound only guards against a wait that never ends.
    QVERIFY(f.pointer.moves[1].atMs - f.pointer.moves[0].atMs >= 50);
    QVERIFY(f.pointer.moves[1].atMs - f.pointer.moves[0].atMs < 5000);
    QCOMPARE(f.form->MouseMovePixels(), loaded);
    QVERIFY(f.form->tmrIdle()->isActive());
}

void TestMainWindow::movementIsNotTakenForTheUser()
{
    Fixture f;
    f.idleClock.idle = 290'000;
    f.form->tmrIdleTimer();
    f.monotonicMs += 290'000;
    f.form->MoveMouse();
    QCOMPARE(f.form->monitor().LastActivity, 1);
    // The system's idle time drops because of our own movement: red, and the stopwatch runs on.
    f.idleClock.idle = 450;
    f.monotonicMs += 500;
    f.form->tmrIdleTimer();
    QCOMPARE(f.ui().Status->colour(), red);
    QCOMPARE(f.ui().lblIdleTime->text(), QStringLiteral("00:04:50"));
    f.idleClock.idle = 950;
    f.monotonicMs += 500;
    f.form->tmrIdleTimer();
    QCOMPARE(f.ui().Status->colour(), red);
    QCOMPARE(f.form->monitor().LastActivity, 0);
}

void TestMainWindow::handlersRunInsideTheWait()
{
    Fixture f;
    int movesSeen = -1;
    bool idleTimerRunning = true;
    QTimer::singleShot(5, f.form.get(), [&] {
        movesSeen = static_cast<int>(f.pointer.moves.size());
        idleTimerRunning = f.form->tmrIdle()->isActive();
    });
    f.form->MoveMouse();
    QCOMPARE(movesSeen, 1); // between the two movements
    QVERIFY(!idleTimerRunning);
    QVERIFY(f.form->tmrIdle()->isActive());
}

void TestMainWindow::settingsAppliedDuringTheWaitDoNotTurnTheWayBack()
{
    // The settings dialog writes through on every change, so new settings can arrive inside the 50 ms between
    // the two halves of a movement. The way back must still undo the way out; the new size counts from the
    // next movement on.
    Fixture f("Pixels=10\r\n");
    QTimer::singleShot(5, f.form.get(), [&] {
        f.dataModule->setPixels(30);
        f.form->ApplySettings();
    });
    f.form->MoveMouse();
    QCOMPARE(f.pointer.moves.size(), 2);
    QCOMPARE(f.pointer.moves[0].dx, -10);
    QCOMPARE(f.pointer.moves[1].dx, 10);
    QCOMPARE(f.pointer.moves[1].dy, 10);
    f.pointer.moves.clear();
    f.form->MoveMouse();
    QCOMPARE(f.pointer.moves[0].dx, -30);
    QCOMPARE(f.pointer.moves[1].dx, 30);
}

void TestMainWindow::theIntervalInUseIsTheOneReadAtTheStart_data()
{
    QTest::addColumn<QString>("restart");
    QTest::newRow("a pause ends by itself") << QStringLiteral("pause end");
    QTest::newRow("a pause is resumed") << QStringLiteral("resume");
    QTest::newRow("the screen is unlocked") << QStringLiteral("unlock");
    QTest::newRow("mains power comes back") << QStringLiteral("mains");
    QTest::newRow("the working hours begin") << QStringLiteral("hours");
}

void TestMainWindow::theIntervalInUseIsTheOneReadAtTheStart()
{
    // The interval applies from the next start: the settings dialog writes a new one through at once, and no
    // pause, lock, battery or working hours that end before then bring it in early.
    QFETCH(QString, restart);
    Fixture f("Minutes=5\r\nPauseOnBattery=1\r\n");
    QCOMPARE(f.form->tmrMoveMouse()->interval(), 5 * 60'000);
    f.dataModule->setMinutes(10);
    f.form->applyRules(); // what closing the settings dialog does
    if (restart == QLatin1String("pause end")) {
        f.form->pauseFor(80);
        f.now = f.now.addSecs(60);
        QTRY_VERIFY_WITH_TIMEOUT(f.form->tmrMoveMouse()->isActive(), 5000);
    } else if (restart == QLatin1String("resume")) {
        f.form->pauseUntilResumed();
        f.form->resumeNudging();
    } else if (restart == QLatin1String("unlock")) {
        f.form->setSessionState(true, false, std::nullopt);
        f.form->setSessionState(false, false, std::nullopt);
    } else if (restart == QLatin1String("mains")) {
        f.form->setSessionState(false, true, 50);
        f.form->setSessionState(false, false, 50);
    } else {
        // 2026-07-04 is a Saturday; the hours begin at 10:00.
        f.dataModule->setWorkingHoursOnly(true);
        f.dataModule->setWorkingDays(QStringLiteral("Sat"));
        f.dataModule->setWorkingFrom(QStringLiteral("10:00"));
        f.dataModule->setWorkingTo(QStringLiteral("14:00"));
        // The wall clock a moment before they begin, so that the rule's own timer is due at once.
        f.now = QDateTime(f.now.date(), QTime(9, 59, 59, 900));
        f.form->applyRules();
        QVERIFY(!f.form->tmrMoveMouse()->isActive());
        f.now = QDateTime(f.now.date(), QTime(10, 0));
        QTRY_VERIFY_WITH_TIMEOUT(f.form->tmrMoveMouse()->isActive(), 5000);
    }
    QVERIFY(f.form->tmrMoveMouse()->isActive());
    QCOMPARE(f.form->tmrMoveMouse()->interval(), 5 * 60'000);
    QVERIFY(f.form->nextNudgeInMs() <= 5 * 60'000);
    // What the status reports: the interval in use, and the stored one beside it for the next start.
    QCOMPARE(f.form->minutesInUse(), 5);
    QCOMPARE(f.dataModule->Minutes(), 10);
}

void TestMainWindow::aPauseHoldsTheMovementsBackUntilItEnds_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("by itself") << QStringLiteral("end");
    QTest::newRow("resumed") << QStringLiteral("resume");
}

void TestMainWindow::aPauseHoldsTheMovementsBackUntilItEnds()
{
    QFETCH(QString, how);
    Fixture f("Minutes=5\r\n");
    f.form->pauseFor(30 * 60'000);
    QVERIFY(f.form->isHeldBack());
    QVERIFY(!f.form->tmrMoveMouse()->isActive());
    QCOMPARE(f.form->nextNudgeInMs(), -1);
    QCOMPARE(f.form->holdingRule().until, f.now.addSecs(30 * 60));
    // In the locale's own short form: "10:11 AM" in en_US, with the narrow space newer locale data puts there.
    QCOMPARE(f.form->holdingRule().reason,
             QStringLiteral("paused until ") + QLocale().toString(QTime(10, 11), QLocale::ShortFormat));
    QVERIFY(f.form->holdingRule().reason.startsWith(QStringLiteral("paused until 10:11")));
    QVERIFY(f.form->holdingRule().reason.endsWith(QStringLiteral("AM")));
    // New settings while paused do not start the movements again.
    f.form->ApplySettings();
    QVERIFY(!f.form->tmrMoveMouse()->isActive());
    // The clock and the stopwatch go on.
    QVERIFY(f.form->tmrIdle()->isActive());

    if (how == QLatin1String("end")) {
        // A pause whose end is a moment away: the wall clock is then moved past it, as after a night asleep,
        // and the pause's own timer must notice.
        f.form->pauseFor(80);
        QVERIFY(f.form->isHeldBack());
        f.now = f.now.addSecs(3600);
        QTRY_VERIFY_WITH_TIMEOUT(f.form->tmrMoveMouse()->isActive(), 5000);
    } else {
        f.form->resumeNudging();
    }
    QVERIFY(!f.form->isHeldBack());
    QVERIFY(!f.form->holdingRule().until.isValid());
    QVERIFY(f.form->holdingRule().reason.isEmpty());
    // The next movement one whole period after the pause.
    QVERIFY(f.form->tmrMoveMouse()->isActive());
    QVERIFY(f.form->nextNudgeInMs() > 5 * 60'000 - 1000);
}

void TestMainWindow::pauseFromTheMenuShowsInTheTray()
{
    // The program's own icon is set at start-up; a coloured picture of the same sizes stands in for it.
    QIcon programIcon;
    for (const int size : {16, 32}) {
        QPixmap picture(size, size);
        picture.fill(QColor(0x21, 0x96, 0xF3));
        programIcon.addPixmap(picture);
    }
    QApplication::setWindowIcon(programIcon);
    const auto restoreIcon = qScopeGuard([] { QApplication::setWindowIcon(QIcon()); });
    Fixture f;
    const QIcon usual = f.form->RzTrayIcon1().systemIcon().icon();
    QAction* untilResumed = f.form->findChild<QAction*>(QStringLiteral("mPauseUntilResumed"));
    QAction* resume = f.form->findChild<QAction*>(QStringLiteral("mResume"));
    QVERIFY(untilResumed && resume);
    untilResumed->trigger();
    QVERIFY(f.form->isHeldBack());
    QVERIFY(!f.form->holdingRule().until.isValid());
    QVERIFY(resume->isVisible());
    QCOMPARE(f.form->RzTrayIcon1().systemIcon().toolTip(), QStringLiteral("quivvoPad: paused until resumed"));
    QVERIFY(f.form->RzTrayIcon1().systemIcon().icon().cacheKey() != usual.cacheKey());
    // The paused picture is the usual one, greyed: no coloured pixel is left.
    const QImage paused = f.form->RzTrayIcon1().systemIcon().icon().pixmap(32, 32).toImage();
    QVERIFY(!paused.isNull());
    for (int y = 0; y < paused.height(); ++y) {
        for (int x = 0; x < paused.width(); ++x) {
            const QColor c = paused.pixelColor(x, y);
            QVERIFY2(c.alpha() == 0 || (c.red() == c.green() && c.green() == c.blue()),
                     qPrintable(QStringLiteral("a coloured pixel at %1,%2").arg(x).arg(y)));
        }
    }
    resume->trigger();
    QVERIFY(!f.form->isHeldBack());
    QVERIFY(!resume->isVisible());
    QVERIFY(f.form->RzTrayIcon1().systemIcon().toolTip().isEmpty());
    QCOMPARE(f.form->RzTrayIcon1().systemIcon().icon().cacheKey(), usual.cacheKey());
}

// 2026-07-04, the fixture's day, is a Saturday; its clock shows 09:41.
void TestMainWindow::aRuleHoldsTheMovementsBackUntilItEnds_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("until");
    QTest::newRow("locked, without a word in the file") << QByteArray() << "lock"
                                                        << "paused: screen locked since %1"
                                                        << "";
    QTest::newRow("on battery") << QByteArray("PauseOnBattery=1\r\n") << "battery"
                                << "paused: on battery"
                                << "";
    QTest::newRow("on battery below 20 %") << QByteArray("PauseOnBattery=1\r\nPauseOnBatteryBelow=20\r\n") << "battery"
                                           << "paused: on battery at 12 %"
                                           << "";
    QTest::newRow("before the working hours")
        << QByteArray("WorkingHoursOnly=1\r\nWorkingDays=Sat,Sun\r\nWorkingFrom=10:00\r\nWorkingTo=14:00\r\n")
        << "hours"
        << "paused: outside working hours until %1"
        << "10:00";
}

void TestMainWindow::aRuleHoldsTheMovementsBackUntilItEnds()
{
    QFETCH(QByteArray, settings);
    QFETCH(QString, rule);
    QFETCH(QString, reason);
    QFETCH(QString, until);
    Fixture f("Minutes=5\r\n" + settings);
    QSignalSpy announced(f.form.get(), &TquivvoForm::heldBackChanged);
    QAction* resume = f.form->findChild<QAction*>(QStringLiteral("mResume"));
    QVERIFY(resume);
    if (rule == QLatin1String("lock")) {
        f.form->setSessionState(true, false, std::nullopt);
        reason = reason.arg(QLocale().toString(f.now.time(), QLocale::ShortFormat));
    } else if (rule == QLatin1String("battery")) {
        f.form->setSessionState(false, true, 12);
    } else {
        reason =
            reason.arg(QLocale().toString(QTime::fromString(until, QStringLiteral("HH:mm")), QLocale::ShortFormat));
    }
    QVERIFY(f.form->isHeldBack());
    QVERIFY(!f.form->isPausedByUser());
    QVERIFY(!f.form->tmrMoveMouse()->isActive());
    QCOMPARE(f.form->nextNudgeInMs(), -1);
    QCOMPARE(f.form->holdingRule().reason, reason);
    QCOMPARE(f.form->RzTrayIcon1().systemIcon().toolTip(), QStringLiteral("quivvoPad: ") + reason);
    // "Resume" lifts the user's own pause only: a rule is not the menu's to lift.
    QVERIFY(!resume->isVisible());
    f.form->resumeNudging();
    QVERIFY(f.form->isHeldBack());
    QCOMPARE(f.form->holdingRule().until.isValid(), !until.isEmpty());
    // Held back at once by news, announced once, so that an inhibitor lets go; the hours held from the start,
    // before anyone could listen.
    if (rule != QLatin1String("hours")) {
        QCOMPARE(announced.count(), 1);
        QCOMPARE(announced.takeFirst().at(0).toBool(), true);
    }
    // The clock, the light and the stopwatch go on measuring the user.
    QVERIFY(f.form->tmrIdle()->isActive());

    if (rule == QLatin1String("lock")) {
        f.form->setSessionState(false, false, std::nullopt);
    } else if (rule == QLatin1String("battery")) {
        f.form->setSessionState(false, false, 12);
    } else {
        // The hours begin while the wall clock runs on; the rule's own timer must notice.
        f.now = QDateTime(f.now.date(), QTime(9, 59, 59, 900));
        f.form->applyRules();
        QVERIFY(f.form->isHeldBack());
        f.now = QDateTime(f.now.date(), QTime(10, 0));
        QTRY_VERIFY_WITH_TIMEOUT(!f.form->isHeldBack() && f.form->tmrMoveMouse()->isActive(), 5000);
    }
    QVERIFY(!f.form->isHeldBack());
    QVERIFY(f.form->holdingRule().reason.isEmpty());
    QVERIFY(f.form->RzTrayIcon1().systemIcon().toolTip().isEmpty());
    // The next movement one whole period after the rule let go.
    QVERIFY(f.form->tmrMoveMouse()->isActive());
    QVERIFY(f.form->nextNudgeInMs() > 5 * 60'000 - 1000);
    QCOMPARE(announced.count(), 1);
    QCOMPARE(announced.takeFirst().at(0).toBool(), false);
}

void TestMainWindow::newsThatChangesNothingKeepsTheRhythm()
{
    Fixture f("Minutes=1\r\n");
    QSignalSpy announced(f.form.get(), &TquivvoForm::heldBackChanged);
    QTest::qWait(300);
    // The battery's charge falls while the machine is on mains power, and the battery rule is off anyway.
    f.form->setSessionState(false, false, 80);
    f.form->setSessionState(false, true, 79);
    f.form->applyRules();
    QVERIFY(f.form->tmrMoveMouse()->isActive());
    QVERIFY(f.form->nextNudgeInMs() <= 60'000 - 250);
    QCOMPARE(announced.count(), 0);
}

void TestMainWindow::aPauseOnTopOfALockHandsBackToIt()
{
    Fixture f;
    f.form->setSessionState(true, false, std::nullopt);
    const QString locked = f.form->holdingRule().reason;
    QVERIFY(locked.startsWith(QStringLiteral("paused: screen locked since ")));
    f.form->pauseUntilResumed();
    QCOMPARE(f.form->holdingRule().reason, QStringLiteral("paused until resumed"));
    QCOMPARE(f.form->holdingRule().rule, HoldingRule::Pause);
    QVERIFY(f.form->isPausedByUser());
    f.form->resumeNudging();
    QCOMPARE(f.form->holdingRule().reason, locked);
    QVERIFY(!f.form->tmrMoveMouse()->isActive());
    // The lock ends while a pause holds: the pause goes on.
    f.form->pauseFor(30 * 60'000);
    f.form->setSessionState(false, false, std::nullopt);
    QVERIFY(f.form->isHeldBack());
    QCOMPARE(f.form->holdingRule().rule, HoldingRule::Pause);
    QVERIFY(!f.form->tmrMoveMouse()->isActive());
}

void TestMainWindow::aDueMovementWaitsForTheUsersHand_data()
{
    QTest::addColumn<std::optional<bool>>("held");
    QTest::addColumn<int>("idleMs");
    QTest::newRow("a button held") << std::optional<bool>(true) << 5000;
    QTest::newRow("input a moment ago") << std::optional<bool>(false) << 120;
    QTest::newRow("input a moment ago, buttons untold") << std::optional<bool>() << 120;
}

void TestMainWindow::aDueMovementWaitsForTheUsersHand()
{
    QFETCH(std::optional<bool>, held);
    QFETCH(int, idleMs);
    Fixture f("Minutes=1\r\n");
    f.pointer.held = held;
    f.idleClock.idle = static_cast<std::uint32_t>(idleMs);
    f.form->tmrMoveMouseTimer();
    QVERIFY(f.pointer.moves.isEmpty());
    // Tried again a quarter of a second later, and again, while the hand stays.
    QTest::qWait(700);
    QVERIFY(f.pointer.moves.isEmpty());
    QVERIFY(f.form->nextNudgeInMs() >= 0 && f.form->nextNudgeInMs() <= 250);
    // The hand leaves the mouse: the movement comes at the next try.
    f.pointer.held = false;
    f.idleClock.idle = 2000;
    QTRY_COMPARE_WITH_TIMEOUT(f.pointer.moves.size(), 2, 1000);
    QVERIFY(f.form->nextNudgeInMs() > 1000);
}

void TestMainWindow::aWaitingMovementHappensBeforeTheIdleTimeRunsOut()
{
    // One minute without the user's input but for a button held down: the movement may wait only until the idle
    // time is a period and a half second, and then goes ahead under the held button.
    Fixture f("Minutes=1\r\n");
    f.pointer.held = true;
    f.idleClock.idle = 60'000 - 300;
    QElapsedTimer waited;
    waited.start();
    f.form->tmrMoveMouseTimer();
    QVERIFY(f.pointer.moves.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(f.pointer.moves.size(), 2, 5000);
    // By then the idle time has grown by what was waited: still under the period and a second.
    QVERIFY2(60'000 - 300 + waited.elapsed() - 100 < 61'000, qPrintable(QString::number(waited.elapsed())));
}

void TestMainWindow::desktopNoticeGrowsTheWindow()
{
    Fixture f;
    const QString text = QStringLiteral("This desktop lets no program move the pointer, so the session is kept "
                                        "awake another way; other programs may still see nobody at the keyboard.");
    f.form->showDesktopNotice(text);
    auto* notice = f.form->findChild<QLabel*>(QStringLiteral("lblNotice"));
    QVERIFY(notice != nullptr);
    QCOMPARE(notice->text(), text);
    QVERIFY(notice->isVisible());
    QCOMPARE(f.form->width(), 335);
    QVERIFY(f.form->height() > 119);
    // All of it readable: below the clock, inside the window, tall enough for its wrapped lines.
    QVERIFY(notice->geometry().top() >= 119);
    QVERIFY(f.form->rect().contains(notice->geometry()));
    QVERIFY(notice->height() >= notice->heightForWidth(notice->width()));
    QVERIFY(notice->height() > notice->fontMetrics().height()); // wrapped, not cut off on one line
    QCOMPARE(f.form->minimumSize(), f.form->maximumSize());     // still a fixed size
}

void TestMainWindow::aWindowNobodySeesTakesNoSamplesAndCatchesUp()
{
    Fixture f;
    f.idleClock.idle = 2'000;
    f.form->tmrIdleTimer();
    QVERIFY(f.form->tmrIdle()->isActive());

    QVERIFY(f.form->tmrClock()->isActive());

    f.form->hide(); // into the tray
    QVERIFY(!f.form->tmrIdle()->isActive());
    QVERIFY(!f.form->tmrClock()->isActive()); // nobody sees the clock: no wake-ups for it either

    // The user worked a while after hiding; then, a minute on, the program nudges: it reads the idle time first,
    // and the timer stays stopped after the movement.
    f.monotonicMs += 60'000;
    f.idleClock.idle = 20'000; // last input 20 s before the nudge: the user's
    f.form->MoveMouse();
    QVERIFY(!f.form->tmrIdle()->isActive());
    QCOMPARE(f.pointer.moves.size(), 2);

    // Back half a minute later with nothing since but the movement: the stopwatch counts from the user's input,
    // the light is red, and sampling resumes.
    f.monotonicMs += 30'000;
    f.idleClock.idle = 30'000;
    f.form->show();
    QVERIFY(f.form->tmrIdle()->isActive());
    QVERIFY(f.form->tmrClock()->isActive());
    QCOMPARE(f.ui().Status->colour(), red);
    QCOMPARE(f.ui().lblIdleTime->text(), QStringLiteral("00:00:50"));

    // Minimized counts as unseen too.
    f.form->showMinimized();
    QVERIFY(!f.form->tmrIdle()->isActive());
    QVERIFY(!f.form->tmrClock()->isActive());
    f.form->showNormal();
    QVERIFY(f.form->tmrIdle()->isActive());
    QVERIFY(f.form->tmrClock()->isActive());
}

void TestMainWindow::waitSurvivesTheTickWrap()
{
    Fixture f;
    FakeIdleClock wrapping(0xFFFFFFFFu - 20); // wraps 20 ms into the wait
    TquivvoForm form(*f.dataModule, wrapping, f.pointer);
    QElapsedTimer timer;
    timer.start();
    form.PumpDelay(60);
    QVERIFY(timer.elapsed() >= 60);
    QVERIFY(timer.elapsed() < 5000);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
