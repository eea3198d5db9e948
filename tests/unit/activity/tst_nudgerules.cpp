// Whether a movement may happen, and which rule says no, without a window or a timer: a lock, the battery, working
// hours (across midnight and both daylight-saving changes, in a zone the test names) and the user's pause on top.

#include "activity/NudgeRules.h"

#include <QLocale>
#include <QTest>

using namespace quivvo;

// Makes the enum known to QVariant's type system, through which the data tables carry it:
// addColumn<HoldingRule>() stores it there and QFETCH reads it back under the same type.
Q_DECLARE_METATYPE(quivvo::HoldingRule)

namespace {

// The zone is handed to every NudgeRules below and used by at() for every moment, so the expected
// times do not depend on the zone of the machine that runs the test.
const QTimeZone berlin{QByteArrayLiteral("Europe/Berlin")};

/** A moment of Berlin's local clock; for a reading the clock shows twice, @p second picks the later one. */
QDateTime at(const char* text, bool second = false)
{
    // Only the date and the time are used from this value. The text carries no offset, so Qt reads
    // it in the machine's own zone, which must not leak into the result.
    const QDateTime first = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
    // The reading taken as if it were UTC. Subtracting a candidate offset from it gives the moment
    // at which a clock with that offset shows the reading.
    const QDateTime asUtc(first.date(), first.time(), QTimeZone::utc());
    // The candidates a reading can mean: with the offset of an hour before or an hour after a change.
    QList<QDateTime> shown;
    // 10:00 on 2026-12-16 matches only for offset 1, at 09:00 UTC, since Berlin shows 09:00 at the
    // 08:00 UTC that offset 2 gives. 02:15 on 2026-10-25 matches twice: offset 1 gives 01:15 UTC
    // and offset 2 gives 00:15 UTC, and Berlin shows 02:15 at both.
    for (const int hours : {-1, 0, 1, 2, 3}) {
        const QDateTime moment = asUtc.addSecs(-3600 * hours).toTimeZone(berlin);
        // A candidate counts only if converting it to Berlin time gives the very reading asked
        // for. This round trip lets the zone's own rules decide, so no change date is written
        // here.
        if (moment.date() == first.date() && moment.time() == first.time() && !shown.contains(moment)) {
            shown << moment;
        }
    }
    // The loop finds the later moment first, because a smaller offset means a later UTC time.
    // Without the sort, first() would return the second showing of a repeated hour.
    std::sort(shown.begin(), shown.end());
    // A reading inside the spring gap ends up here: for 02:30 on 2026-03-29, offset 1 leads to
    // 03:30 and offset 2 to 01:30, so nothing matches. The run is aborted, since a mistyped moment
    // is an error in the test and not a result.
    if (shown.isEmpty()) {
        qFatal("%s is not shown by Berlin's clock", text);
    }
    // For a reading shown once the list has one entry, and @p second makes no difference.
    return second ? shown.last() : shown.first();
}

// Builds working hours for the rows and tests that need valid ones. It goes through the same
// parser as stored settings, and a refusal aborts the run with the parser's own reason instead of
// letting an empty optional be dereferenced.
WorkingHours hours(const char* days, const char* from, const char* to)
{
    QString why;
    const auto parsed =
        WorkingHours::parse(QString::fromLatin1(days), QString::fromLatin1(from), QString::fromLatin1(to), &why);
    if (!parsed) {
        qFatal("working hours refused: %s", qPrintable(why));
    }
    return *parsed;
}

} // namespace

// Qt Test runs the private slots in the order declared, initTestCase() first, and calls a slot
// ending in _data to fill the table for the slot of the same name. Each test builds its own
// NudgeRules, so no rule state passes from one row or test to the next.
class TestNudgeRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void verdicts_data();
    void verdicts();
    void aPauseOnTopOfARuleComesFirstAndHandsBack();
    void eachRuleEnds();
    void workingHours_data();
    void workingHours();
    void daylightSavingChanges_data();
    void daylightSavingChanges();
    void storedWorkingHours_data();
    void storedWorkingHours();
    void followingTheUser_data();
    void followingTheUser();
    void theAwayLimitHoldsUntilTheUserComesBack();
    void programNamesAndMatches_data();
    void programNamesAndMatches();
    void docked_data();
    void docked();
};

void TestNudgeRules::initTestCase()
{
    // A failure here keeps the other tests from running. Every expected moment is built through
    // this zone, so without it none of them could be judged.
    QVERIFY2(berlin.isValid(), "the time zone database has no Europe/Berlin");
    // Times in words as a 24-hour clock shows them.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

// 2026-12-16 is a Wednesday.
void TestNudgeRules::verdicts_data()
{
    // The values of each row are streamed in the order of these columns. The first five are what
    // verdicts() feeds in, the last two what it expects back.
    QTest::addColumn<RuleSettings>("settings");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<bool>("onBattery");
    QTest::addColumn<int>("percent"); // -1: nothing tells
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<HoldingRule>("rule");
    QTest::addColumn<QString>("reason");

    // Left untouched on purpose: the rows below show that the lock rule is on by default, while
    // the battery rule and working hours are off.
    const RuleSettings defaults;
    RuleSettings lockOff;
    lockOff.pauseWhenLocked = false;
    RuleSettings battery;
    // With no level set, the rule holds at any charge: the row at 50 % is paused, and its reason
    // leaves the charge out.
    battery.pauseOnBattery = true;
    RuleSettings batteryBelow20 = battery;
    // With a level, the rule needs both battery power and a known charge below it: 15 holds, 35
    // does not, and neither does an unknown charge. On mains power even 5 is ignored.
    batteryBelow20.batteryBelowPercent = 20;
    RuleSettings office;
    office.workingHours = hours("Mon,Tue,Wed,Thu,Fri", "08:00", "18:00");
    RuleSettings everything = office;
    everything.pauseOnBattery = true;
    // Both moments are on a working Wednesday, one inside 08:00 to 18:00 and one after it, so a
    // row can switch the working-hours rule on or off by its moment alone.
    const QDateTime wednesdayMorning = at("2026-12-16T10:00:00");
    const QDateTime wednesdayNight = at("2026-12-16T21:30:00");

    QTest::newRow("a file without the new keys: nothing holds")
        << defaults << false << false << -1 << wednesdayMorning << HoldingRule::None << "";
    // The 09:30 in the reason is the moment verdicts() passes to setScreenLocked() for every row.
    QTest::newRow("locked, by default") << defaults << true << false << -1 << wednesdayMorning
                                        << HoldingRule::ScreenLocked << "paused: screen locked since 09:30";
    QTest::newRow("locked, the lock rule off")
        << lockOff << true << false << -1 << wednesdayMorning << HoldingRule::None << "";
    QTest::newRow("locked during working hours") << office << true << false << -1 << wednesdayMorning
                                                 << HoldingRule::ScreenLocked << "paused: screen locked since 09:30";
    // Two rules hold here at once. The order in which they are named is part of what is tested:
    // lock, then battery, then working hours.
    QTest::newRow("locked outside working hours: the lock is named")
        << office << true << false << -1 << wednesdayNight << HoldingRule::ScreenLocked
        << "paused: screen locked since 09:30";
    QTest::newRow("on battery, the rule off")
        << defaults << false << true << 50 << wednesdayMorning << HoldingRule::None << "";
    QTest::newRow("on battery") << battery << false << true << 50 << wednesdayMorning << HoldingRule::OnBattery
                                << "paused: on battery";
    QTest::newRow("mains power back") << battery << false << false << 50 << wednesdayMorning << HoldingRule::None << "";
    QTest::newRow("on battery above the level")
        << batteryBelow20 << false << true << 35 << wednesdayMorning << HoldingRule::None << "";
    // The charge appears in the reason only when a level is set, because then it is the charge
    // that decides.
    QTest::newRow("on battery below the level") << batteryBelow20 << false << true << 15 << wednesdayMorning
                                                << HoldingRule::OnBattery << "paused: on battery at 15 %";
    QTest::newRow("on battery, the charge untold")
        << batteryBelow20 << false << true << -1 << wednesdayMorning << HoldingRule::None << "";
    QTest::newRow("mains power, the charge low")
        << batteryBelow20 << false << false << 5 << wednesdayMorning << HoldingRule::None << "";
    QTest::newRow("inside working hours")
        << office << false << false << -1 << wednesdayMorning << HoldingRule::None << "";
    // The reason names the weekday because the hours begin again on another day. In the next row
    // they begin later the same day, and the time alone is enough.
    QTest::newRow("after working hours") << office << false << false << -1 << wednesdayNight
                                         << HoldingRule::OutsideWorkingHours
                                         << "paused: outside working hours until Thu 08:00";
    QTest::newRow("before working hours")
        << office << false << false << -1 << at("2026-12-16T07:15:00") << HoldingRule::OutsideWorkingHours
        << "paused: outside working hours until 08:00";
    // The end is exclusive: at 18:00 sharp the hours are already over. Saturday and Sunday are not
    // chosen, so the search for the next beginning has to pass over them to Monday the 21st.
    QTest::newRow("Friday evening waits for Monday")
        << office << false << false << -1 << at("2026-12-18T18:00:00") << HoldingRule::OutsideWorkingHours
        << "paused: outside working hours until Mon 08:00";
    QTest::newRow("on battery outside working hours: the battery is named")
        << everything << false << true << 80 << wednesdayNight << HoldingRule::OnBattery << "paused: on battery";
}

// Sets up one NudgeRules from the row and asks for a single verdict. The pause is freshly built
// and never started, so whatever holds comes from the rules alone.
void TestNudgeRules::verdicts()
{
    QFETCH(RuleSettings, settings);
    QFETCH(bool, locked);
    QFETCH(bool, onBattery);
    QFETCH(int, percent);
    QFETCH(QDateTime, now);
    QFETCH(HoldingRule, rule);
    QFETCH(QString, reason);

    NudgeRules rules(berlin);
    rules.setSettings(settings);
    // The moment is passed for unlocked rows too, where it must leave no trace in the verdict.
    rules.setScreenLocked(locked, at("2026-12-16T09:30:00"));
    // The table cannot hold an empty optional as an int, so -1 stands for a charge nobody reports.
    rules.setPower(onBattery, percent < 0 ? std::nullopt : std::optional<int>(percent));
    const RuleVerdict verdict = rules.verdict(Pause(), now);
    QCOMPARE(verdict.rule, rule);
    QCOMPARE(verdict.reason, reason);
    // holds() must agree with the named rule in every row, since callers may ask either.
    QCOMPARE(verdict.holds(), rule != HoldingRule::None);
}

// Follows one NudgeRules and one Pause through a run of moments. The pause is handed in with each
// question and not kept by the rules, so starting or lifting it shows in the next verdict at once.
void TestNudgeRules::aPauseOnTopOfARuleComesFirstAndHandsBack()
{
    RuleSettings settings;
    settings.workingHours = hours("Mon,Tue,Wed,Thu,Fri", "08:00", "18:00");
    NudgeRules rules(berlin);
    rules.setSettings(settings);
    Pause pause;

    // Outside the hours, the user pauses until 20:00 from the command line: the pause is named, with its end.
    const QDateTime evening = at("2026-12-16T19:00:00");
    pause.startUntil(at("2026-12-16T20:00:00"), evening);
    RuleVerdict verdict = rules.verdict(pause, evening);
    QCOMPARE(verdict.rule, HoldingRule::Pause);
    QCOMPARE(verdict.reason, QStringLiteral("paused until 20:00"));
    QCOMPARE(verdict.until, at("2026-12-16T20:00:00"));
    // The next change is the pause's end and not the 08:00 of the next morning, although something
    // holds both before and after 20:00. A change of the rule that is named counts as well.
    QCOMPARE(rules.nextChange(pause, evening), std::optional<QDateTime>(at("2026-12-16T20:00:00")));

    // The pause over, the working hours still hold, until the morning.
    verdict = rules.verdict(pause, at("2026-12-16T20:00:00"));
    // The pause was not lifted; it merely ran out. Its end is exclusive, so at 20:00 sharp it no
    // longer counts.
    QCOMPARE(verdict.rule, HoldingRule::OutsideWorkingHours);
    QCOMPARE(verdict.until, at("2026-12-17T08:00:00"));

    // A pause until resumed over a lock: lifting it hands back to the lock, and unlocking to nothing.
    rules.setScreenLocked(true, at("2026-12-17T09:00:00"));
    pause.startUntilLifted();
    // 09:05 on Thursday lies inside the working hours, so beneath the pause only the lock holds.
    QCOMPARE(rules.verdict(pause, at("2026-12-17T09:05:00")).reason, QStringLiteral("paused until resumed"));
    pause.lift();
    QCOMPARE(rules.verdict(pause, at("2026-12-17T09:05:00")).reason,
             QStringLiteral("paused: screen locked since 09:00"));
    rules.setScreenLocked(false, at("2026-12-17T09:10:00"));
    // Free because all three are clear: the pause is lifted, the screen is unlocked and 09:10 is
    // inside the hours.
    QVERIFY(!rules.verdict(pause, at("2026-12-17T09:10:00")).holds());

    // A pause that ends inside the working hours while nothing else holds: free from then on.
    pause.startUntil(at("2026-12-17T09:30:00"), at("2026-12-17T09:10:00"));
    QCOMPARE(rules.verdict(pause, at("2026-12-17T09:20:00")).rule, HoldingRule::Pause);
    // The end of a pause is exclusive here as well: 09:20 is still paused, 09:30 is not.
    QVERIFY(!rules.verdict(pause, at("2026-12-17T09:30:00")).holds());
}

// Checks for each rule what ends it: a moment of the clock, given by until and nextChange(), or a
// report through one of the setters, for which no moment can be given.
void TestNudgeRules::eachRuleEnds()
{
    RuleSettings settings;
    settings.pauseOnBattery = true;
    // A single day a week, so that the next beginning after Wednesday's end lies a full seven days
    // off.
    settings.workingHours = hours("Wed", "08:00", "18:00");
    NudgeRules rules(berlin);
    rules.setSettings(settings);
    const Pause none;
    const QDateTime morning = at("2026-12-16T09:00:00");

    // A lock and the battery end only with news from outside: no moment of the clock ends them.
    rules.setScreenLocked(true, morning);
    QCOMPARE(rules.verdict(none, morning).rule, HoldingRule::ScreenLocked);
    // An invalid until tells the caller that no time can be named for the end, so waiting on the
    // clock would be of no use.
    QVERIFY(!rules.verdict(none, morning).until.isValid());
    QCOMPARE(rules.verdict(none, morning).since, morning);
    // Locked again later: the lock counts from its own beginning, not the first one's.
    rules.setScreenLocked(false, at("2026-12-16T09:10:00"));
    rules.setScreenLocked(true, at("2026-12-16T09:20:00"));
    QCOMPARE(rules.verdict(none, at("2026-12-16T09:30:00")).since, at("2026-12-16T09:20:00"));
    rules.setScreenLocked(false, at("2026-12-16T09:40:00"));
    rules.setPower(true, 90);
    // Asked for 09:00 although the unlock was reported for 09:40. The verdict goes by the state
    // last reported, not by the order of the moments.
    QCOMPARE(rules.verdict(none, morning).rule, HoldingRule::OnBattery);
    rules.setPower(false, 90);
    QVERIFY(!rules.verdict(none, morning).holds());

    // Inside the hours the next change is their end; outside, their next beginning a week on.
    QCOMPARE(rules.nextChange(none, morning), std::optional<QDateTime>(at("2026-12-16T18:00:00")));
    // At 18:00 sharp the hours are over, so the verdict already looks ahead to the next Wednesday.
    const RuleVerdict evening = rules.verdict(none, at("2026-12-16T18:00:00"));
    QCOMPARE(evening.rule, HoldingRule::OutsideWorkingHours);
    QCOMPARE(evening.until, at("2026-12-23T08:00:00"));
    // The answer must lie after the moment asked about. If it gave 18:00 back, a caller that
    // sleeps until the next change would wake at once, again and again.
    QCOMPARE(rules.nextChange(none, at("2026-12-16T18:00:00")), std::optional<QDateTime>(at("2026-12-23T08:00:00")));
    // The beginning is inclusive: at 08:00 sharp the movements are free.
    QVERIFY(!rules.verdict(none, at("2026-12-23T08:00:00")).holds());

    // Without working hours and without a pause, only news can change anything.
    rules.setSettings(RuleSettings{});
    // An empty optional and not an invalid QDateTime: there is no moment to wait for.
    QCOMPARE(rules.nextChange(none, morning), std::optional<QDateTime>());
}

void TestNudgeRules::workingHours_data()
{
    // The boundary is the next moment at which the answer flips: the end of the range when now is
    // inside, the next beginning when it is outside.
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<QDateTime>("boundary");

    // Nights from Monday to Friday: Friday's night runs into Saturday, Sunday's is not one.
    const char* nights[] = {"Mon,Tue,Wed,Thu,Fri", "22:00", "06:00"};
    // Takes the range from nights, so that each row shows only what differs: the moment, the
    // answer and the boundary.
    const auto night = [&nights](const char* name, const char* now, bool inside, const char* boundary) {
        QTest::newRow(name) << QString::fromLatin1(nights[0]) << QString::fromLatin1(nights[1])
                            << QString::fromLatin1(nights[2]) << at(now) << inside << at(boundary);
    };
    night("night: Monday 23:00", "2026-12-14T23:00:00", true, "2026-12-15T06:00:00");
    night("night: Tuesday 05:59", "2026-12-15T05:59:00", true, "2026-12-15T06:00:00");
    // The end is exclusive for a range across midnight too: 05:59 is inside, 06:00 is not, and the
    // wait is for the same day's 22:00.
    night("night: Tuesday 06:00", "2026-12-15T06:00:00", false, "2026-12-15T22:00:00");
    night("night: Tuesday 22:00", "2026-12-15T22:00:00", true, "2026-12-16T06:00:00");
    // A night belongs to the day on which it begins. Saturday is not chosen, yet 02:00 is inside
    // because Friday's night still runs, so the day before must be looked at as well.
    night("night: Saturday 02:00, Friday's night", "2026-12-19T02:00:00", true, "2026-12-19T06:00:00");
    night("night: Saturday 23:00", "2026-12-19T23:00:00", false, "2026-12-21T22:00:00");
    // The reverse case: Monday is chosen, but 03:00 would belong to Sunday's night. Looking only
    // at Monday and the time 03:00 would wrongly say inside.
    night("night: Monday 03:00, Sunday's night not chosen", "2026-12-21T03:00:00", false, "2026-12-21T22:00:00");
    // An end of 00:00 lies before the beginning of 20:00 and therefore means the midnight that
    // follows, on Thursday.
    QTest::newRow("to midnight") << "Wed"
                                 << "20:00"
                                 << "00:00" << at("2026-12-16T23:59:00") << true << at("2026-12-17T00:00:00");
    QTest::newRow("from midnight") << "Thu"
                                   << "00:00"
                                   << "06:00" << at("2026-12-16T23:59:00") << false << at("2026-12-17T00:00:00");
    // Days are read in any case and with spaces around them, and the hour may have one digit. The
    // moment lies in the one minute left out, from 23:59 to 00:00, which is the longest range
    // possible since equal times are refused.
    QTest::newRow("every day, one minute short of always")
        << "mon,TUE, wed ,Thu,Fri,Sat,Sun"
        << "0:00"
        << "23:59" << at("2026-12-16T23:59:30") << false << at("2026-12-17T00:00:00");
}

void TestNudgeRules::workingHours()
{
    QFETCH(QString, days);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QDateTime, now);
    QFETCH(bool, inside);
    QFETCH(QDateTime, boundary);

    const auto parsed = WorkingHours::parse(days, from, to);
    QVERIFY(parsed);
    // No settings are given: insideWorkingHours() judges the hours passed to it, and the rules
    // object supplies only the zone.
    const NudgeRules rules(berlin);
    QDateTime found;
    // The boundary is returned through the pointer, so this call must come before found is
    // compared.
    QCOMPARE(rules.insideWorkingHours(*parsed, now, &found), inside);
    QCOMPARE(found, boundary);
}

// In Berlin the clock goes from 02:00 to 03:00 on 2026-03-29 and from 03:00 back to 02:00 on 2026-10-25.
void TestNudgeRules::daylightSavingChanges_data()
{
    // There is no column for the days: daylightSavingChanges() chooses all seven, so only the
    // clock change can move a boundary.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<QDateTime>("boundary");

    // Spring: a beginning the clock jumps over begins where the jump lands, that day and not the next.
    QTest::newRow("spring: begins in the gap")
        << "02:30"
        << "06:00" << at("2026-03-29T01:59:00") << false << at("2026-03-29T03:00:00");
    // 03:00 is the very moment after 01:59:59 that day, 01:00 UTC, and so the first one inside.
    QTest::newRow("spring: inside once the clock lands")
        << "02:30"
        << "06:00" << at("2026-03-29T03:00:00") << true << at("2026-03-29T06:00:00");
    // An end that falls into the gap moves to 03:00, just as a beginning does.
    QTest::newRow("spring: ends in the gap")
        << "22:00"
        << "02:30" << at("2026-03-29T01:59:00") << true << at("2026-03-29T03:00:00");
    // This night lasts seven hours, from 21:00 to 04:00 UTC. An end worked out as the beginning
    // plus eight hours would come out at 07:00.
    QTest::newRow("spring: a night across the change")
        << "22:00"
        << "06:00" << at("2026-03-29T03:30:00") << true << at("2026-03-29T06:00:00");
    QTest::newRow("spring: the day after keeps its hours")
        << "08:00"
        << "18:00" << at("2026-03-30T07:59:00") << false << at("2026-03-30T08:00:00");
    // Autumn: the hour the clock shows twice belongs to a range once.
    QTest::newRow("autumn: ends the first time round")
        << "01:00"
        << "02:30" << at("2026-10-25T02:29:00") << true << at("2026-10-25T02:30:00");
    // The clock reads 02:15, which lies between 01:00 and 02:30, but this is 01:15 UTC and the
    // range ended at the first 02:30, 00:30 UTC. Comparing clock readings alone would open it a
    // second time.
    QTest::newRow("autumn: not again the second time")
        << "01:00"
        << "02:30" << at("2026-10-25T02:15:00", true) << false << at("2026-10-26T01:00:00");
    QTest::newRow("autumn: begins the first time round")
        << "02:30"
        << "06:00" << at("2026-10-25T02:45:00") << true << at("2026-10-25T06:00:00");
    // The opposite trap: the reading 02:15 is before 02:30, but the range began at the first 02:30
    // and the repeated hour does not interrupt it.
    QTest::newRow("autumn: still inside the second time")
        << "02:30"
        << "06:00" << at("2026-10-25T02:15:00", true) << true << at("2026-10-25T06:00:00");
    // This night lasts nine hours, from 20:00 to 05:00 UTC, and the repeated hour lies within it.
    QTest::newRow("autumn: a night across the change")
        << "22:00"
        << "06:00" << at("2026-10-25T02:15:00", true) << true << at("2026-10-25T06:00:00");
    QTest::newRow("autumn: the day after keeps its hours")
        << "08:00"
        << "18:00" << at("2026-10-26T18:00:00") << false << at("2026-10-27T08:00:00");
}

void TestNudgeRules::daylightSavingChanges()
{
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QDateTime, now);
    QFETCH(bool, inside);
    QFETCH(QDateTime, boundary);

    const auto parsed = WorkingHours::parse(QStringLiteral("Mon,Tue,Wed,Thu,Fri,Sat,Sun"), from, to);
    QVERIFY(parsed);
    const NudgeRules rules(berlin);
    QDateTime found;
    QCOMPARE(rules.insideWorkingHours(*parsed, now, &found), inside);
    QCOMPARE(found, boundary);
    // Pins the instant and not just the reading: 02:30 on 2026-10-25 is 00:30 UTC the first time
    // and 01:30 UTC the second, and only the first is right.
    QCOMPARE(found.toMSecsSinceEpoch(), boundary.toMSecsSinceEpoch());
}

void TestNudgeRules::storedWorkingHours_data()
{
    QTest::addColumn<QString>("days");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("why"); // empty: read

    QTest::newRow("the defaults") << "Mon,Tue,Wed,Thu,Fri"
                                  << "08:00"
                                  << "18:00"
                                  << "";
    QTest::newRow("one-digit hour") << "Sat"
                                    << "7:30"
                                    << "9:05"
                                    << "";
    // The two texts differ and only the times they stand for are equal, so the comparison must
    // come after parsing. Equal times are refused because they could mean the whole day or
    // nothing.
    QTest::newRow("from equals to") << "Mon"
                                    << "08:00"
                                    << "8:00"
                                    << "the working hours begin and end at the same time (08:00)";
    QTest::newRow("no day") << ""
                            << "08:00"
                            << "18:00"
                            << "no working day is chosen";
    // One bad entry refuses the whole list. Dropping it quietly would leave the user with fewer
    // days than were written.
    QTest::newRow("a day misspelt") << "Mon,Tues"
                                    << "08:00"
                                    << "18:00"
                                    << "\"Tues\" is not a day of the week (Mon, Tue, Wed, Thu, Fri, Sat, Sun)";
    // Midnight as an end is written 00:00, as the row "to midnight" shows; 24:00 is refused.
    QTest::newRow("hour 24") << "Mon"
                             << "24:00"
                             << "18:00"
                             << "\"24:00\" is not a time of day (HH:MM, 00:00 to 23:59)";
    QTest::newRow("seconds") << "Mon"
                             << "08:00"
                             << "18:00:00"
                             << "\"18:00:00\" is not a time of day (HH:MM, 00:00 to 23:59)";
    QTest::newRow("words") << "Mon"
                           << "eight"
                           << "18:00"
                           << "\"eight\" is not a time of day (HH:MM, 00:00 to 23:59)";
}

void TestNudgeRules::storedWorkingHours()
{
    QFETCH(QString, days);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, why);

    QString reason;
    const auto parsed = WorkingHours::parse(days, from, to, &reason);
    // The expected reason decides both ways: an empty one means the values must be read, and then
    // the next comparison also demands that the parser left the reason untouched.
    QCOMPARE(parsed.has_value(), why.isEmpty());
    QCOMPARE(reason, why);
    if (parsed) {
        // Written back the way it is stored, it reads the same.
        const auto again =
            WorkingHours::parse(WorkingHours::formatDays(parsed->days), WorkingHours::formatTime(parsed->from),
                                WorkingHours::formatTime(parsed->to));
        QVERIFY(again);
        QCOMPARE(*again, *parsed);
    }
}


// What the program learns of the user's doing: the programs that run, the window in front, the displays, and how
// long the user's own hand has been away; each alone and several at once, the first in the order named.
void TestNudgeRules::followingTheUser_data()
{
    QTest::addColumn<RuleSettings>("settings");
    QTest::addColumn<QStringList>("running");
    QTest::addColumn<int>("fullScreen"); // -1: nothing tells
    QTest::addColumn<bool>("docked");
    QTest::addColumn<int>("idleMinutes");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<HoldingRule>("rule");
    QTest::addColumn<QString>("reason");

    const QStringList nothing;
    // Only Teams.exe matters to the rules; bash is there to show that other programs are passed
    // over.
    const QStringList meeting{QStringLiteral("bash"), QStringLiteral("Teams.exe")};
    RuleSettings programs;
    programs.onlyWhilePrograms = QStringList{QStringLiteral("teams"), QStringLiteral("zoom")};
    RuleSettings oneProgram;
    oneProgram.onlyWhilePrograms = QStringList{QStringLiteral("blender.exe")};
    RuleSettings fullScreen;
    fullScreen.pauseWhenFullScreen = true;
    RuleSettings docked;
    docked.onlyWhenDocked = true;
    RuleSettings away;
    away.stopAfterAwayMinutes = 240;
    // Switches on all four rules that follow the user. The rows using it then clear one cause
    // after another, which brings out the order of the names: away, not docked, no program, full
    // screen.
    RuleSettings all = programs;
    all.pauseWhenFullScreen = true;
    all.onlyWhenDocked = true;
    all.stopAfterAwayMinutes = 240;

    // Every input would hold if its rule were on, so this row fails if one of them were on by
    // default.
    QTest::newRow("none of the new rules on, with everything against them")
        << RuleSettings() << nothing << 1 << false << 600 << false << HoldingRule::None << "";
    QTest::newRow("programs: none of them runs") << programs << QStringList{QStringLiteral("bash")} << -1 << false
                                                 << 0 << false << HoldingRule::NoProgramRunning
                                                 << "paused: none of teams, zoom runs";
    QTest::newRow("programs: one of them runs, under another case and with .exe")
        << programs << meeting << -1 << false << 0 << false << HoldingRule::None << "";
    // The extension is part of the name here, so a running "blender" does not count. With a single
    // name in the list the reason is worded for that one program.
    QTest::newRow("programs: the list of one, not running")
        << oneProgram << QStringList{QStringLiteral("blender")} << -1 << false << 0 << false
        << HoldingRule::NoProgramRunning << "paused: blender.exe does not run";
    QTest::newRow("programs: the list of one, running")
        << oneProgram << QStringList{QStringLiteral("BLENDER.EXE")} << -1 << false << 0 << false << HoldingRule::None
        << "";
    QTest::newRow("full screen in front") << fullScreen << nothing << 1 << false << 0 << false
                                          << HoldingRule::FullScreenInFront
                                          << "paused: a full-screen window is in front";
    QTest::newRow("an ordinary window in front")
        << fullScreen << nothing << 0 << false << 0 << false << HoldingRule::None << "";
    // An unknown state does not hold, unlike the value 1, and gives the same verdict as the known
    // 0.
    QTest::newRow("nothing tells what is in front: the movements go on")
        << fullScreen << nothing << -1 << false << 0 << false << HoldingRule::None << "";
    QTest::newRow("one screen, docked only") << docked << nothing << -1 << false << 0 << false
                                             << HoldingRule::NotDocked << "paused: no external display";
    QTest::newRow("an external display") << docked << nothing << -1 << true << 0 << false << HoldingRule::None << "";
    QTest::newRow("away just under the limit")
        << away << nothing << -1 << false << 239 << false << HoldingRule::None << "";
    // The limit is inclusive: 239 minutes are free, 240 hold. The reason counts back from 10:00,
    // and 240 minutes before that is 06:00.
    QTest::newRow("away at the limit") << away << nothing << -1 << false << 240 << false << HoldingRule::UserAway
                                       << "paused: away since 06:00";
    QTest::newRow("all at once: away is named first") << all << nothing << 1 << false << 300 << false
                                                      << HoldingRule::UserAway << "paused: away since 05:00";
    QTest::newRow("all at once, the user here: the display next")
        << all << nothing << 1 << false << 0 << false << HoldingRule::NotDocked << "paused: no external display";
    QTest::newRow("all at once, docked: the programs next") << all << nothing << 1 << true << 0 << false
                                                            << HoldingRule::NoProgramRunning
                                                            << "paused: none of teams, zoom runs";
    QTest::newRow("all at once, docked, in a meeting: the full screen last")
        << all << meeting << 1 << true << 0 << false << HoldingRule::FullScreenInFront
        << "paused: a full-screen window is in front";
    QTest::newRow("a locked screen before all of them") << all << nothing << 1 << false << 300 << true
                                                        << HoldingRule::ScreenLocked
                                                        << "paused: screen locked since 09:30";
}

void TestNudgeRules::followingTheUser()
{
    QFETCH(RuleSettings, settings);
    QFETCH(QStringList, running);
    QFETCH(int, fullScreen);
    QFETCH(bool, docked);
    QFETCH(int, idleMinutes);
    QFETCH(bool, locked);
    QFETCH(HoldingRule, rule);
    QFETCH(QString, reason);

    const QDateTime now = at("2026-12-16T10:00:00");
    NudgeRules rules(berlin);
    rules.setSettings(settings);
    rules.setScreenLocked(locked, at("2026-12-16T09:30:00"));
    rules.setRunningExecutables(running);
    // Turns the column's three values into the optional: -1 becomes empty, 0 false and 1 true.
    rules.setFullScreenInFront(fullScreen < 0 ? std::nullopt : std::optional<bool>(fullScreen == 1));
    rules.setDocked(docked);
    // The idle time is given in milliseconds together with the moment it was read. The difference
    // of the two is when the user was last seen.
    rules.setUserIdle(qint64(idleMinutes) * 60'000, now);
    const RuleVerdict verdict = rules.verdict(Pause(), now);
    QCOMPARE(verdict.rule, rule);
    QCOMPARE(verdict.reason, reason);
    // True for the three rules whose inputs have to be read afresh when a movement falls due. A
    // lock, a missing display and no rule at all must give false.
    QCOMPARE(checkedWhenDue(verdict.rule), rule == HoldingRule::UserAway || rule == HoldingRule::NoProgramRunning ||
                                               rule == HoldingRule::FullScreenInFront);
    // None of these ends by the clock alone: they are asked again when a movement falls due.
    QVERIFY(!verdict.until.isValid());
    QCOMPARE(rules.nextChange(Pause(), now), std::optional<QDateTime>());
}

// Walks the away rule through a whole absence with a limit of two minutes. What is kept is the
// moment the user was last seen, so the verdict can move on with the clock without a new report.
void TestNudgeRules::theAwayLimitHoldsUntilTheUserComesBack()
{
    RuleSettings settings;
    settings.stopAfterAwayMinutes = 2;
    NudgeRules rules(berlin);
    rules.setSettings(settings);
    // With no idle time reported yet, the rule cannot hold, however short the limit.
    QVERIFY2(!rules.verdict(Pause(), at("2026-12-16T10:00:00")).holds(), "nobody has said when the user was seen");

    // Last seen at 10:00; two minutes later the limit is reached, and the verdict says since when.
    rules.setUserIdle(0, at("2026-12-16T10:00:00"));
    // 90 seconds idle at 10:01:30 leads back to 10:00:00, the same moment as the report before it,
    // so the absence goes on counting from there.
    rules.setUserIdle(90'000, at("2026-12-16T10:01:30"));
    QVERIFY(!rules.verdict(Pause(), at("2026-12-16T10:01:30")).holds());
    // No report came in since 10:01:30. The verdict sets the stored 10:00:00 against the moment
    // asked about, and two minutes sharp is enough.
    RuleVerdict verdict = rules.verdict(Pause(), at("2026-12-16T10:02:00"));
    QCOMPARE(verdict.rule, HoldingRule::UserAway);
    QCOMPARE(verdict.since, at("2026-12-16T10:00:00"));
    QCOMPARE(rules.userLastSeen(), at("2026-12-16T10:00:00"));

    // Still away an hour on: no movement of the program's own counts, only the user's idle time read afresh.
    rules.setUserIdle(3'600'000, at("2026-12-16T11:00:00"));
    QCOMPARE(rules.verdict(Pause(), at("2026-12-16T11:00:00")).reason, QStringLiteral("paused: away since 10:00"));

    // The user's hand on the mouse at 11:00:30: the rule lets go at once, and holds again two minutes later.
    rules.setUserIdle(1'000, at("2026-12-16T11:00:31"));
    QVERIFY(!rules.verdict(Pause(), at("2026-12-16T11:00:31")).holds());
    // One second idle at 11:00:31 put the last sight at 11:00:30, so the limit is reached at
    // 11:02:30 exactly.
    QCOMPARE(rules.verdict(Pause(), at("2026-12-16T11:02:30")).rule, HoldingRule::UserAway);

    // The rule switched off: nothing holds, however long the user stays away.
    rules.setSettings(RuleSettings());
    QVERIFY(!rules.verdict(Pause(), at("2026-12-17T11:00:00")).holds());
}

void TestNudgeRules::programNamesAndMatches_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("executable");
    QTest::addColumn<bool>("matches"); // the executable against the list's first name

    // Spaces are trimmed, empty entries dropped and the order kept.
    QTest::newRow("as the user writes it") << " teams, zoom,,blender.exe ,"
                                           << QStringList{"teams", "zoom", "blender.exe"} << "teams" << true;
    // The first spelling is the one that stays, since reasons show the names as they are listed.
    QTest::newRow("repeats in another case dropped")
        << "Zoom, zoom, ZOOM" << QStringList{"Zoom"} << "zoom" << true;
    // Nothing is left to match against, so the last two columns of this row are not used.
    QTest::newRow("only commas and spaces: no names") << " , ," << QStringList() << "" << false;
    // For a listed name without an extension, the executable's .exe is ignored, and case never
    // matters.
    QTest::newRow("a Windows executable for a bare name") << "teams" << QStringList{"teams"} << "Teams.EXE" << true;
    // It does not work the other way round: an .exe in the list is not dropped to match a bare
    // executable.
    QTest::newRow("an extension the user gave is meant") << "blender.exe" << QStringList{"blender.exe"} << "blender"
                                                          << false;
    QTest::newRow("another program that begins alike")
        << "teams" << QStringList{"teams"} << "teams-for-linux" << false;
    QTest::newRow("a name that is a part of another") << "zoom" << QStringList{"zoom"} << "zoomx.exe" << false;
    // A dot in the listed name counts as an extension already given, so .exe is not ignored here,
    // as it would be for a bare "code".
    QTest::newRow("a name with a dot of its own") << "code.bin" << QStringList{"code.bin"} << "code.bin.exe" << false;
}

void TestNudgeRules::programNamesAndMatches()
{
    QFETCH(QString, list);
    QFETCH(QStringList, names);
    QFETCH(QString, executable);
    QFETCH(bool, matches);

    QCOMPARE(programNames(list), names);
    // first() must not be called on an empty list.
    if (!names.isEmpty()) {
        QCOMPARE(programMatches(names.first(), executable), matches);
    }
}


void TestNudgeRules::docked_data()
{
    // The names are those of the connected screens. Both their number and the kind of connector a
    // name tells of can settle the answer.
    QTest::addColumn<QStringList>("screens");
    QTest::addColumn<bool>("docked");
    QTest::newRow("no screen at all") << QStringList() << false;
    QTest::newRow("the laptop's panel") << QStringList{"eDP-1"} << false;
    QTest::newRow("an older panel") << QStringList{"LVDS1"} << false;
    QTest::newRow("the panel and a monitor") << QStringList{"eDP-1", "HDMI-1"} << true;
    // One screen is enough if its name is that of an external connector, so a laptop with its lid
    // closed still counts as docked.
    QTest::newRow("the lid closed on a monitor") << QStringList{"DP-3"} << true;
    QTest::newRow("a Wayland compositor's connector name") << QStringList{"HDMI-A-1"} << true;
    // Two screens count as docked whatever they are called, since at least one of them is taken to
    // be external.
    QTest::newRow("two of anything") << QStringList{"screen", "screen 2"} << true;
    // With a single screen whose name fits no known connector, the answer falls back to not
    // docked.
    QTest::newRow("one screen by a name that tells nothing") << QStringList{"\\\\.\\DISPLAY1"} << false;
    // "DP" has to be followed by more than just any letters: DP-3 counts, DPMS does not.
    QTest::newRow("a name that merely begins alike") << QStringList{"DPMS"} << false;
}

void TestNudgeRules::docked()
{
    QFETCH(QStringList, screens);
    QFETCH(bool, docked);
    QCOMPARE(externalDisplayConnected(screens), docked);
}

// Runs the tests under a QCoreApplication, so no display is needed. The .moc file has to be
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestNudgeRules)
#include "tst_nudgerules.moc"
