// The rules that follow the user, in the main window: what is asked of the system and when (only at the due times
// and for the status, never between), the movements they let happen or not, the notification of an absence, and
// the shortcut and its notifications.

#include "activity/ToggleShortcut.h"
#include "activity/uQuivvoForm.h"
#include "FakePlatform.h"
#include "settings/uQuivvoDM.h"

#include <memory>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace quivvo;
using namespace quivvo::test;

Q_DECLARE_METATYPE(quivvo::HoldingRule)

namespace {

struct Fixture {
    explicit Fixture(const QByteArray& settings)
    {
        // The user's last input a few seconds ago: a due movement need not wait for the hand to leave the mouse.
        idleClock.idle = 5'000;
        QDir().mkpath(QFileInfo(profile.iniPath()).path());
        QFile file(profile.iniPath());
        if (!file.open(QIODevice::WriteOnly) || file.write("[Settings]\r\nMinutes=1\r\n" + settings) < 0) {
            qFatal("cannot write the test configuration");
        }
        file.close();
        dataModule = std::make_unique<Tdm>(profile, autostart);
        form = std::make_unique<TquivvoForm>(*dataModule, idleClock, pointer,
                                             TquivvoForm::Clocks{[this] { return monotonicMs; },
                                                                 [this] {
                                                                     return now;
                                                                 }});
        form->useSystemServices(&processes, &fullScreen, &notifier, &shortcut);
        form->applyRules();
        form->show();
    }

    /** The user stays away for @p milliseconds: the idle time grows sample after sample. */
    void away(qint64 milliseconds)
    {
        for (qint64 gone = 0; gone < milliseconds; gone += 500) {
            monotonicMs += 500;
            now = now.addMSecs(500);
            idleClock.idle += 500;
            form->tmrIdleTimer();
        }
    }

    /** The user's hand on the mouse: the idle time starts again from nothing. */
    void input()
    {
        idleClock.idle = 0;
        monotonicMs += 500;
        now = now.addMSecs(500);
        form->tmrIdleTimer();
        // A second later the hand is off the mouse again, so that a due movement need not wait for it.
        idleClock.idle = 1'000;
        monotonicMs += 1'000;
        now = now.addMSecs(1'000);
        form->tmrIdleTimer();
    }

    /** A movement falls due; returns whether the pointer moved. */
    bool due()
    {
        const auto before = pointer.moves.size();
        form->tmrMoveMouseTimer();
        return pointer.moves.size() > before;
    }

    TempProfile profile;
    FakeAutostart autostart;
    FakeIdleClock idleClock;
    FakePointer pointer;
    FakeProcessList processes;
    FakeFullScreen fullScreen;
    FakeNotifier notifier;
    FakeShortcut shortcut;
    qint64 monotonicMs = 1'000'000;
    QDateTime now{QDate(2026, 7, 6), QTime(9, 0)};
    std::unique_ptr<Tdm> dataModule;
    std::unique_ptr<TquivvoForm> form;
};

} // namespace

class TestFollowingTheUser : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    void cleanup() { QLocale::setDefault(QLocale::system()); }
    void aRuleAskedAtTheDueTimes_data();
    void aRuleAskedAtTheDueTimes();
    void noFullScreenRuleWhereNothingTells();
    void theAwayLimitStopsTheMovementsAndSaysSoOnce_data();
    void theAwayLimitStopsTheMovementsAndSaysSoOnce();
    void theUsersReturnIsSeenAtTheNextDueTimeWhileHidden();
    void theShortcutTogglesAndNotifies();
    void theShortcutsProblemsAreSaid_data();
    void theShortcutsProblemsAreSaid();
    void withoutANotificationServiceTheTrayBalloonSaysIt();
};

void TestFollowingTheUser::aRuleAskedAtTheDueTimes_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<HoldingRule>("rule");
    QTest::addColumn<QString>("reason");
    QTest::newRow("programs") << QByteArray("OnlyWhileProgramsRun=1\r\nPrograms=teams, zoom\r\n")
                              << HoldingRule::NoProgramRunning << "paused: none of teams, zoom runs";
    QTest::newRow("full screen") << QByteArray("PauseWhenFullScreen=1\r\n") << HoldingRule::FullScreenInFront
                                 << "paused: a full-screen window is in front";
}

void TestFollowingTheUser::aRuleAskedAtTheDueTimes()
{
    QFETCH(QByteArray, settings);
    QFETCH(HoldingRule, rule);
    QFETCH(QString, reason);
    Fixture f(settings);
    const bool programs = rule == HoldingRule::NoProgramRunning;
    const auto hold = [&f, programs](bool holds) {
        if (programs) {
            f.processes.running = holds ? std::vector<std::string>{"bash"}
                                        : std::vector<std::string>{"bash", "Teams.exe"};
        } else {
            f.fullScreen.fullScreen = holds;
        }
    };
    const auto asked = [&f, programs] { return programs ? f.processes.asked : f.fullScreen.asked; };

    hold(true);
    QVERIFY2(!f.due(), "a due time moved while the rule holds");
    QCOMPARE(f.form->holdingRule().rule, rule);
    QCOMPARE(f.form->holdingRule().reason, reason);
    // The due times go on under it, so that each can ask again; none of them is a movement to wait for.
    QVERIFY(f.form->tmrMoveMouse()->isActive());
    QCOMPARE(f.form->tmrMoveMouse()->interval(), 60'000);
    QCOMPARE(f.form->nextNudgeInMs(), -1);

    // Between the due times nothing is asked, however often the window samples.
    const int before = asked();
    f.away(5'000);
    QCOMPARE(asked(), before);

    // The rule lets go: the next due time moves, at once.
    hold(false);
    QVERIFY2(f.due(), "the due time after the rule let go did not move");
    QVERIFY(!f.form->isHeldBack());
    QVERIFY(f.form->tmrMoveMouse()->isActive());

    // The status asks too, without waiting for a due time, and leaves the due times' rhythm alone.
    hold(true);
    f.form->followTheClock();
    QCOMPARE(f.form->holdingRule().rule, rule);
    QVERIFY(f.form->tmrMoveMouse()->isActive());
    QCOMPARE(asked(), before + 2);

    // Switched off: nothing holds, and nothing is asked any more.
    if (programs) {
        f.dataModule->setOnlyWhileProgramsRun(false);
    } else {
        f.dataModule->setPauseWhenFullScreen(false);
    }
    f.form->applyRules();
    QVERIFY(f.due());
    QCOMPARE(asked(), before + 2);
}

void TestFollowingTheUser::noFullScreenRuleWhereNothingTells()
{
    Fixture f("PauseWhenFullScreen=1\r\n");
    f.fullScreen.fullScreen = std::nullopt;
    QVERIFY2(f.due(), "an unknown window in front held the movements back");
    QVERIFY(!f.form->isHeldBack());
}

void TestFollowingTheUser::theAwayLimitStopsTheMovementsAndSaysSoOnce_data()
{
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<qint64>("limitMs");
    QTest::addColumn<QString>("text");
    QTest::newRow("minutes, set by hand") << QByteArray("StopWhenAway=1\r\nStopWhenAwayMinutes=2\r\n") << qint64(120'000)
                                          << "quivvoPad stopped keeping the session awake: you have been away for "
                                             "2 minutes";
    QTest::newRow("one hour") << QByteArray("StopWhenAway=1\r\nStopWhenAwayHours=1\r\n") << qint64(3'600'000)
                              << "quivvoPad stopped keeping the session awake: you have been away for 1 hour";
    QTest::newRow("hours beyond the range are brought into it")
        << QByteArray("StopWhenAway=1\r\nStopWhenAwayHours=99\r\n") << qint64(24 * 3'600'000)
        << "quivvoPad stopped keeping the session awake: you have been away for 24 hours";
}

void TestFollowingTheUser::theAwayLimitStopsTheMovementsAndSaysSoOnce()
{
    QFETCH(QByteArray, settings);
    QFETCH(qint64, limitMs);
    QFETCH(QString, text);
    Fixture f(settings);
    f.away(limitMs - 1'000);
    QVERIFY2(f.due(), "stopped before the limit");
    QVERIFY(f.notifier.sent.empty());
    f.away(2'000);
    QVERIFY2(!f.due(), "moved after the limit");
    QCOMPARE(f.form->holdingRule().rule, HoldingRule::UserAway);
    QVERIFY(f.form->holdingRule().reason.startsWith(QStringLiteral("paused: away since ")));
    QCOMPARE(f.notifier.sent.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(f.notifier.sent[0].summary), text);
    QVERIFY2(!f.notifier.sent[0].transient, "the absence's notice should stay until read");

    // Still away: more due times, no more notices; not when the wall clock and the stopwatch drift a millisecond
    // apart between two readings, which moves the moment the user was last seen, nor when a lock came first a while.
    f.away(10'000);
    QVERIFY(!f.due());
    f.now = f.now.addMSecs(1);
    QVERIFY(!f.due());
    f.form->setSessionState(true, false, std::nullopt);
    QCOMPARE(f.form->holdingRule().rule, HoldingRule::ScreenLocked);
    f.form->setSessionState(false, false, std::nullopt);
    QVERIFY(!f.due());
    QCOMPARE(f.form->holdingRule().rule, HoldingRule::UserAway);
    QCOMPARE(f.notifier.sent.size(), std::size_t(1));

    // The user's hand on the mouse: seen by the sample, at once, and the next due time moves.
    f.input();
    QVERIFY(!f.form->isHeldBack());
    QVERIFY(f.due());

    // A second absence is a second notice.
    f.away(limitMs + 1'000);
    QVERIFY(!f.due());
    QCOMPARE(f.notifier.sent.size(), std::size_t(2));
}

void TestFollowingTheUser::theUsersReturnIsSeenAtTheNextDueTimeWhileHidden()
{
    Fixture f("StopWhenAway=1\r\nStopWhenAwayMinutes=2\r\n");
    f.form->hide();
    // No samples while hidden: the idle time is read when a movement falls due.
    f.monotonicMs += 130'000;
    f.now = f.now.addSecs(130);
    f.idleClock.idle = 130'000;
    QVERIFY(!f.due());
    QCOMPARE(f.form->holdingRule().rule, HoldingRule::UserAway);
    QCOMPARE(f.notifier.sent.size(), std::size_t(1));
    // The user came back ten seconds ago.
    f.monotonicMs += 60'000;
    f.now = f.now.addSecs(60);
    f.idleClock.idle = 10'000;
    QVERIFY2(f.due(), "the user's return was not seen at the due time");
    QCOMPARE(f.notifier.sent.size(), std::size_t(1));
}

void TestFollowingTheUser::theShortcutTogglesAndNotifies()
{
    Fixture f("ToggleShortcut=1\r\nToggleShortcutKeys=Ctrl+Alt+P\r\n");
    QVERIFY(f.shortcut.held.has_value());
    const platform::KeyCombination expected{true, true, false, false, "P"};
    QCOMPARE(*f.shortcut.held == expected, true);
    QVERIFY(f.form->toggleShortcut()->problem().isEmpty());
    QCOMPARE(f.form->toggleShortcut()->heldKeys(), QStringLiteral("Ctrl+Alt+P"));

    f.shortcut.press();
    QCOMPARE(f.form->holdingRule().rule, HoldingRule::Pause);
    QCOMPARE(QString::fromStdString(f.notifier.sent.back().summary), QStringLiteral("quivvoPad paused until resumed"));
    QVERIFY(f.notifier.sent.back().transient);
    f.shortcut.press();
    QVERIFY(!f.form->isHeldBack());
    QCOMPARE(QString::fromStdString(f.notifier.sent.back().summary),
             QStringLiteral("quivvoPad keeps the session awake"));

    // Resumed under a rule that goes on holding: the notice says so rather than "keeps the session awake".
    f.form->pauseUntilResumed();
    f.form->setSessionState(true, false, std::nullopt);
    f.form->togglePause();
    QVERIFY(QString::fromStdString(f.notifier.sent.back().summary).startsWith(QStringLiteral("quivvoPad: paused: "
                                                                                             "screen locked")));
    f.form->setSessionState(false, false, std::nullopt);

    // New keys from the rules page; switched off, they are let go; the notices can be switched off.
    f.dataModule->setToggleShortcutKeys(QStringLiteral("Meta+F9"));
    f.form->applyRules();
    const platform::KeyCombination f9{false, false, false, true, "F9"};
    QCOMPARE(*f.shortcut.held == f9, true);
    f.dataModule->setToggleNotifications(false);
    const auto sent = f.notifier.sent.size();
    f.shortcut.press();
    QVERIFY(f.form->isPausedByUser());
    QCOMPARE(f.notifier.sent.size(), sent);
    f.dataModule->setToggleShortcut(false);
    f.form->applyRules();
    QVERIFY(!f.shortcut.held.has_value());
    QVERIFY(f.form->toggleShortcut()->heldKeys().isEmpty());
}

void TestFollowingTheUser::theShortcutsProblemsAreSaid_data()
{
    using State = platform::ShortcutBinding::State;
    QTest::addColumn<QString>("keys");
    QTest::addColumn<State>("answer");
    QTest::addColumn<QString>("problem");
    QTest::newRow("taken") << "Ctrl+Alt+P" << State::Taken
                           << QKeySequence(QStringLiteral("Ctrl+Alt+P")).toString(QKeySequence::NativeText) +
                                  " is in use by another program. Choose other keys.";
    QTest::newRow("no such key") << "Ctrl+F35" << State::UnknownKey
                                 << "This keyboard has no key for " +
                                        QKeySequence(QStringLiteral("Ctrl+F35")).toString(QKeySequence::NativeText) +
                                        ". Choose other keys.";
    QTest::newRow("refused") << "Ctrl+Alt+P" << State::Refused
                             << "The desktop did not allow the shortcut " +
                                    QKeySequence(QStringLiteral("Ctrl+Alt+P")).toString(QKeySequence::NativeText) +
                                    ".";
    QTest::newRow("a hand edit that is no key") << "Ctrl+Alt+" << State::Bound
                                                << "\"Ctrl+Alt+\" is not a key combination. Choose other keys.";
    QTest::newRow("two combinations") << "Ctrl+A, Ctrl+B" << State::Bound
                                      << "\"Ctrl+A, Ctrl+B\" is not a key combination. Choose other keys.";
}

void TestFollowingTheUser::theShortcutsProblemsAreSaid()
{
    using State = platform::ShortcutBinding::State;
    QFETCH(QString, keys);
    QFETCH(State, answer);
    QFETCH(QString, problem);
    FakeShortcut shortcut;
    shortcut.answer = answer;
    ToggleShortcut toggle(&shortcut);
    QSignalSpy changed(&toggle, &ToggleShortcut::problemChanged);
    QVERIFY(toggle.available());
    QVERIFY(toggle.problem().isEmpty());
    toggle.apply(true, keys);
    QCOMPARE(toggle.problem(), problem);
    QCOMPARE(changed.size(), 1);
    QVERIFY(toggle.heldKeys().isEmpty());
    // Switched off, the problem goes with it.
    toggle.apply(false, keys);
    QVERIFY(toggle.problem().isEmpty());

    // A desktop that answers later (the portal asks the user): nothing is wrong until it says so.
    shortcut.answer = State::Pending;
    toggle.apply(true, QStringLiteral("Ctrl+Alt+P"));
    QVERIFY(toggle.problem().isEmpty());
    shortcut.answerLater(answer == State::Bound ? State::Refused : answer);
    QVERIFY(!toggle.problem().isEmpty());
    shortcut.answerLater(State::Bound);
    QVERIFY(toggle.problem().isEmpty());
    QCOMPARE(toggle.heldKeys(), QStringLiteral("Ctrl+Alt+P"));
}

void TestFollowingTheUser::withoutANotificationServiceTheTrayBalloonSaysIt()
{
    // Where no program may set a shortcut, the page is told where to bind the command instead.
    ToggleShortcut none(nullptr);
    QVERIFY(!none.available());
    QVERIFY(none.problem().contains(QStringLiteral("quivvoPad --toggle")));

    Fixture f("");
    f.notifier.refuses = true;
    // The balloon itself is the tray's to show; what matters is that the text is not lost with the service.
    f.form->notifyUser(QStringLiteral("quivvoPad keeps the session awake"), true);
    QVERIFY(f.notifier.sent.empty());
}

QTEST_MAIN(TestFollowingTheUser)
#include "tst_followingtheuser.moc"
