// The wall clock of a time zone: the instants that show a reading across both daylight-saving changes, when a
// time of day next comes, the system's zone where TZ names none the database has, and a moment in words.

#include "common/WallClock.h"

#include <QLocale>
#include <QTest>

using namespace quivvo;

namespace {

/** A moment written the ISO way, read by Qt's own reader so that the tests do not lean on the one under test. */
QDateTime at(const char* iso)
{
    // The offset in the text stays with the moment: "+02:00" gives a moment of that fixed offset,
    // "Z" one in UTC. The tests need this, as they compare offsets as well as instants.
    const QDateTime moment = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
    Q_ASSERT_X(moment.isValid(), "at", iso);
    return moment;
}

/** Sets TZ for as long as it lives, and puts back what was there. */
class TimeZoneVariable {
public:
    explicit TimeZoneVariable(const QByteArray& tz) : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ"))
    {
        qputenv("TZ", tz);
    }
    // Runs on every way out of the scope, also when a failing check returns early, so one row's TZ
    // does not leak into the next.
    ~TimeZoneVariable()
    {
        if (m_had) {
            qputenv("TZ", m_old);
        } else {
            qunsetenv("TZ");
        }
    }
    // A copy would put the old value back a second time, and too early if it died first.
    TimeZoneVariable(const TimeZoneVariable&) = delete;
    TimeZoneVariable& operator=(const TimeZoneVariable&) = delete;

private:
    // Kept apart from the value because qgetenv gives an empty array both for an unset variable
    // and for an empty one, and the two have to be restored differently.
    bool m_had;
    QByteArray m_old;
};

} // namespace

// Qt Test calls each slot ending in _data first, then runs the slot of the same stem once for
// every row it made. A failing check returns from that one run only, and the remaining rows still
// go ahead.
class TestWallClock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void instantsShowing_data();
    void instantsShowing();
    void nextOccurrence_data();
    void nextOccurrence();
    void nextOccurrenceInTheSystemZone_data();
    void nextOccurrenceInTheSystemZone();
    void systemZone_data();
    void systemZone();
    void momentInWords_data();
    void momentInWords();
};

void TestWallClock::instantsShowing_data()
{
    // The names and types here have to match the QFETCH calls in instantsShowing(), and each row
    // streams its values in this order.
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QList<QDateTime>>("instants");
    const QByteArray berlin = "Europe/Berlin";
    const QByteArray newYork = "America/New_York";
    const QByteArray lordHowe = "Australia/Lord_Howe"; // goes forward and back by half an hour
    QTest::newRow("an ordinary day") << berlin << QDate(2026, 6, 10) << QTime(18, 0)
                                     << QList<QDateTime>{at("2026-06-10T18:00:00+02:00")};
    // 02:30 is never shown that day: 01:59:59+01:00 is followed by 03:00:00+02:00. The expected
    // answer is the moment of the jump, 01:00 UTC, and not 03:30, which adding the missing hour
    // would give.
    QTest::newRow("Berlin, skipped: the jump stands in")
        << berlin << QDate(2026, 3, 29) << QTime(2, 30) << QList<QDateTime>{at("2026-03-29T03:00:00+02:00")};
    QTest::newRow("Berlin, the first skipped minute")
        << berlin << QDate(2026, 3, 29) << QTime(2, 0) << QList<QDateTime>{at("2026-03-29T03:00:00+02:00")};
    // This reading does exist, and it is also what stands in for the skipped ones. It must be
    // found once, not twice.
    QTest::newRow("Berlin, the jump's landing itself")
        << berlin << QDate(2026, 3, 29) << QTime(3, 0) << QList<QDateTime>{at("2026-03-29T03:00:00+02:00")};
    // 02:30+02:00 is 00:30 UTC and 02:30+01:00 is 01:30 UTC, so the summer reading comes first.
    QTest::newRow("Berlin, repeated: both, in order")
        << berlin << QDate(2026, 10, 25) << QTime(2, 30)
        << QList<QDateTime>{at("2026-10-25T02:30:00+02:00"), at("2026-10-25T02:30:00+01:00")};
    // The second of these, 01:00 UTC, is the very moment the clocks go back, so the start of the
    // repeated stretch belongs to it.
    QTest::newRow("Berlin, the first repeated minute")
        << berlin << QDate(2026, 10, 25) << QTime(2, 0)
        << QList<QDateTime>{at("2026-10-25T02:00:00+02:00"), at("2026-10-25T02:00:00+01:00")};
    // 03:00 is the far edge and is shown once. At 01:00 UTC, where 03:00+02:00 would be, the clock
    // already reads 02:00 again, which leaves 02:00 UTC alone.
    QTest::newRow("Berlin, just after the repeated hour")
        << berlin << QDate(2026, 10, 25) << QTime(3, 0) << QList<QDateTime>{at("2026-10-25T03:00:00+01:00")};
    QTest::newRow("New York, skipped") << newYork << QDate(2026, 3, 8) << QTime(2, 30)
                                       << QList<QDateTime>{at("2026-03-08T03:00:00-04:00")};
    QTest::newRow("New York, repeated") << newYork << QDate(2026, 11, 1) << QTime(1, 30)
                                        << QList<QDateTime>{at("2026-11-01T01:30:00-04:00"),
                                                            at("2026-11-01T01:30:00-05:00")};
    // Lord Howe goes from 02:00 +10:30 to 02:30 +11:00 on 4 October 2026, back from 02:00 +11:00 to 01:30 +10:30
    // on 5 April 2026.
    QTest::newRow("Lord Howe, a skipped half hour")
        << lordHowe << QDate(2026, 10, 4) << QTime(2, 15) << QList<QDateTime>{at("2026-10-04T02:30:00+11:00")};
    // The two instants lie 30 minutes apart, 14:45 and 15:15 UTC on 4 April, so a search that
    // takes every change to be a whole hour fails here.
    QTest::newRow("Lord Howe, a repeated half hour")
        << lordHowe << QDate(2026, 4, 5) << QTime(1, 45)
        << QList<QDateTime>{at("2026-04-05T01:45:00+11:00"), at("2026-04-05T01:45:00+10:30")};
    // No instant at all is expected, rather than a reading in some substitute zone.
    QTest::newRow("an invalid zone") << QByteArray("Nowhere/Land") << QDate(2026, 6, 10) << QTime(18, 0)
                                     << QList<QDateTime>{};
}

void TestWallClock::instantsShowing()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDate, date);
    QFETCH(QTime, time);
    QFETCH(QList<QDateTime>, instants);
    const QTimeZone timeZone(zone);
    // The namespace has to be spelled out: inside this class the plain name means the test slot,
    // which hides the free function.
    const std::vector<QDateTime> found = quivvo::instantsShowing(date, time, timeZone);
    // Checked before the loop, since a failure returns here and keeps the loop from indexing past
    // the end of a shorter result.
    QCOMPARE(qsizetype(found.size()), instants.size());
    for (qsizetype i = 0; i < instants.size(); ++i) {
        QCOMPARE(found[std::size_t(i)], instants[i]);
        // Equality of two moments looks at the instant alone: 02:30+01:00 equals 03:30+02:00. Only
        // the offset shows that the result carries the zone's own reading.
        QCOMPARE(found[std::size_t(i)].offsetFromUtc(), instants[i].offsetFromUtc());
    }
    // The first of them is where a range that begins at that reading begins.
    QCOMPARE(firstInstantShowing(date, time, timeZone), instants.isEmpty() ? QDateTime() : instants.front());
}

void TestWallClock::nextOccurrence_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QTime>("clock");
    QTest::addColumn<QDateTime>("expected");
    const QByteArray berlin = "Europe/Berlin";
    const QByteArray newYork = "America/New_York";

    QTest::newRow("later today") << berlin << at("2026-06-10T09:00:00+02:00") << QTime(18, 0)
                                 << at("2026-06-10T18:00:00+02:00");
    QTest::newRow("a second away") << berlin << at("2026-06-10T17:59:59+02:00") << QTime(18, 0)
                                   << at("2026-06-10T18:00:00+02:00");
    QTest::newRow("passed today: tomorrow")
        << berlin << at("2026-06-10T19:00:00+02:00") << QTime(18, 0) << at("2026-06-11T18:00:00+02:00");
    // The answer is strictly later than now, so a time of day that is just striking counts as
    // passed.
    QTest::newRow("equal to now: tomorrow")
        << berlin << at("2026-06-10T18:00:00+02:00") << QTime(18, 0) << at("2026-06-11T18:00:00+02:00");
    QTest::newRow("end of day") << berlin << at("2026-06-10T23:59:30+02:00") << QTime(0, 0)
                                << at("2026-06-11T00:00:00+02:00");
    QTest::newRow("end of year") << newYork << at("2026-12-31T23:59:30-05:00") << QTime(0, 0)
                                 << at("2027-01-01T00:00:00-05:00");
    // 20:00 UTC is 22:00 in Berlin, where 18:00 has gone by.
    QTest::newRow("now given in UTC") << berlin << at("2026-06-10T20:00:00Z") << QTime(18, 0)
                                      << at("2026-06-11T18:00:00+02:00");
    // 22:30 UTC on 10 June is already 00:30 on 11 June in Berlin, so the answer is half an hour
    // away, on a date that UTC has not reached.
    QTest::newRow("now given in UTC, the zone's date ahead")
        << berlin << at("2026-06-10T22:30:00Z") << QTime(1, 0) << at("2026-06-11T01:00:00+02:00");

    // Europe/Berlin goes from 02:00 CET to 03:00 CEST on 29 March 2026 and back from 03:00 CEST to 02:00 CET on
    // 25 October 2026.
    QTest::newRow("Berlin, skipped hour: the jump")
        << berlin << at("2026-03-29T01:00:00+01:00") << QTime(2, 30) << at("2026-03-29T03:00:00+02:00");
    QTest::newRow("Berlin, skipped hour from the day before")
        << berlin << at("2026-03-28T12:00:00+01:00") << QTime(2, 30) << at("2026-03-29T03:00:00+02:00");
    // The jump at 03:00 stood in for 02:30 and lies ten minutes back. The next day has a real
    // 02:30 again.
    QTest::newRow("Berlin, skipped hour passed")
        << berlin << at("2026-03-29T03:10:00+02:00") << QTime(2, 30) << at("2026-03-30T02:30:00+02:00");
    QTest::newRow("Berlin, the jump itself is now")
        << berlin << at("2026-03-29T03:00:00+02:00") << QTime(2, 30) << at("2026-03-30T02:30:00+02:00");
    // An hour and a half away, from 00:00 to 01:30 UTC, although the readings differ by two and a
    // half.
    QTest::newRow("Berlin, a time after the jump")
        << berlin << at("2026-03-29T01:00:00+01:00") << QTime(3, 30) << at("2026-03-29T03:30:00+02:00");
    QTest::newRow("Berlin, 23 hours") << berlin << at("2026-03-28T18:00:00+01:00") << QTime(18, 0)
                                      << at("2026-03-29T18:00:00+02:00");
    QTest::newRow("Berlin, repeated hour: the first")
        << berlin << at("2026-10-25T01:00:00+02:00") << QTime(2, 30) << at("2026-10-25T02:30:00+02:00");
    // The answer reads earlier than now, 02:30 against 02:45, yet comes 45 minutes later: 01:30
    // UTC after 00:45 UTC. Comparing times of day alone would miss it.
    QTest::newRow("Berlin, repeated hour: the second after the first passed")
        << berlin << at("2026-10-25T02:45:00+02:00") << QTime(2, 30) << at("2026-10-25T02:30:00+01:00");
    QTest::newRow("Berlin, repeated hour: both passed")
        << berlin << at("2026-10-25T02:45:00+01:00") << QTime(2, 30) << at("2026-10-26T02:30:00+01:00");
    // From 16:00 UTC to 17:00 UTC the next day, exactly the longest wait that nextOccurrence()
    // allows.
    QTest::newRow("Berlin, 25 hours") << berlin << at("2026-10-24T18:00:00+02:00") << QTime(18, 0)
                                      << at("2026-10-25T18:00:00+01:00");

    // America/New_York goes from 02:00 EST to 03:00 EDT on 8 March 2026 and back from 02:00 EDT to 01:00 EST on
    // 1 November 2026.
    QTest::newRow("New York, skipped hour: the jump")
        << newYork << at("2026-03-08T00:00:00-05:00") << QTime(2, 30) << at("2026-03-08T03:00:00-04:00");
    // 02:00 is itself the first reading skipped, so the edge of the gap is treated like its
    // inside.
    QTest::newRow("New York, skipped hour at its start")
        << newYork << at("2026-03-07T23:00:00-05:00") << QTime(2, 0) << at("2026-03-08T03:00:00-04:00");
    QTest::newRow("New York, skipped hour passed")
        << newYork << at("2026-03-08T12:00:00-04:00") << QTime(2, 30) << at("2026-03-09T02:30:00-04:00");
    QTest::newRow("New York, repeated hour: the first")
        << newYork << at("2026-11-01T00:30:00-04:00") << QTime(1, 30) << at("2026-11-01T01:30:00-04:00");
    QTest::newRow("New York, repeated hour: the second after the first passed")
        << newYork << at("2026-11-01T01:45:00-04:00") << QTime(1, 30) << at("2026-11-01T01:30:00-05:00");
    QTest::newRow("New York, repeated hour: both passed")
        << newYork << at("2026-11-01T01:45:00-05:00") << QTime(1, 30) << at("2026-11-02T01:30:00-05:00");
}

void TestWallClock::nextOccurrence()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, now);
    QFETCH(QTime, clock);
    QFETCH(QDateTime, expected);
    const QTimeZone timeZone(zone);
    // Stops with the zone's name when the machine's database lacks it, before the checks below
    // fail in a more puzzling way.
    QVERIFY2(timeZone.isValid(), zone.constData());

    const QDateTime next = quivvo::nextOccurrence(clock, now, timeZone);
    QCOMPARE(next, expected); // the same instant
    QCOMPARE(next.offsetFromUtc(), expected.offsetFromUtc());
    // The result is given in the zone asked for, even in the rows where now is in UTC.
    QCOMPARE(next.timeZone(), timeZone);
    QVERIFY(next > now);
    // No more than a calendar day away, which is 25 hours across the night the clocks go back.
    QVERIFY(now.msecsTo(next) <= 25 * 3'600'000);
}

void TestWallClock::nextOccurrenceInTheSystemZone_data()
{
    QTest::addColumn<QByteArray>("tz");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QTime>("clock");
    QTest::addColumn<QDateTime>("expected");
    QTest::newRow("Berlin, skipped hour") << QByteArray("Europe/Berlin") << at("2026-03-29T01:00:00+01:00")
                                          << QTime(2, 30) << at("2026-03-29T03:00:00+02:00");
    QTest::newRow("New York, repeated hour") << QByteArray("America/New_York") << at("2026-11-01T01:45:00-04:00")
                                             << QTime(1, 30) << at("2026-11-01T01:30:00-05:00");
}

void TestWallClock::nextOccurrenceInTheSystemZone()
{
    QFETCH(QByteArray, tz);
    QFETCH(QDateTime, now);
    QFETCH(QTime, clock);
    QFETCH(QDateTime, expected);
    // Has to come before anything below asks for the system's zone, and to live until the end of
    // the test.
    const TimeZoneVariable variable(tz);
    // Makes sure that Qt has taken up the new TZ. Otherwise the rest would be testing the
    // machine's own zone.
    QCOMPARE(QTimeZone::systemTimeZoneId(), tz);
    const std::optional<QTimeZone> zone = quivvo::systemZone();
    QVERIFY(zone.has_value());
    const QDateTime next = quivvo::nextOccurrence(clock, now, *zone);
    QCOMPARE(next, expected);
    QCOMPARE(next.offsetFromUtc(), expected.offsetFromUtc());
}

void TestWallClock::systemZone_data()
{
    QTest::addColumn<QByteArray>("tz");
    QTest::addColumn<bool>("known");
    QTest::newRow("a zone of the database") << QByteArray("Europe/Berlin") << true;
    QTest::newRow("with the colon of POSIX") << QByteArray(":Europe/Berlin") << true;
    QTest::newRow("UTC") << QByteArray("UTC") << true;
    // A rule spells out its offsets and changes itself and names no entry of the database, but it
    // still counts as known.
    QTest::newRow("a rule of POSIX") << QByteArray("CET-1CEST,M3.5.0,M10.5.0/3") << true;
    QTest::newRow("the path of a zone file") << QByteArray(":/usr/share/zoneinfo/Europe/Berlin") << true;
    QTest::newRow("a zone nobody has") << QByteArray("Nowhere/Land") << false;
    // Neither an entry of the database nor a rule, so it has to be reported instead of quietly
    // passing for UTC.
    QTest::newRow("a typing error") << QByteArray("Europe/Berln") << false;
}

void TestWallClock::systemZone()
{
    QFETCH(QByteArray, tz);
    QFETCH(bool, known);
    const TimeZoneVariable variable(tz);
    QString name;
    const std::optional<QTimeZone> zone = quivvo::systemZone(&name);
    QCOMPARE(zone.has_value(), known);
    // What the rules and the windows go by, which keep running: the same zone, or UTC, as the local time then is.
    const QTimeZone local = localZone();
    QVERIFY(local.isValid());
    // Taken once, so that both offsets below belong to the same instant even if a change of the
    // clocks falls within the test. Its own offset comes from the process's local time, which
    // makes it a check independent of localZone().
    const QDateTime now = QDateTime::currentDateTime();
    QCOMPARE(local.offsetFromUtc(now), now.offsetFromUtc());
    if (known) {
        // Reached only with a value present, as the comparison of has_value() above has already
        // returned otherwise.
        QVERIFY(zone->isValid());
        QCOMPARE(local, *zone);
    } else {
        // Named as it was asked for, so that the user sees the mistake.
        QCOMPARE(name, QString::fromLatin1(tz));
        QCOMPARE(local.offsetFromUtc(now), 0);
    }
}

void TestWallClock::momentInWords_data()
{
    QTest::addColumn<QDateTime>("moment");
    QTest::addColumn<QString>("words");
    // Now is Wednesday, 16 December 2026, 16:48 in Berlin.
    QTest::newRow("today") << at("2026-12-16T18:00:00+01:00") << "18:00";
    // The day is judged in the zone passed in, and 17:00 UTC is 18:00 in Berlin on the same date,
    // so no day is named.
    QTest::newRow("today, given in UTC") << at("2026-12-16T17:00:00Z") << "18:00";
    QTest::newRow("tomorrow: its day named") << at("2026-12-17T08:00:00+01:00") << "Thu 08:00";
    // 23:30 UTC on Wednesday is 00:30 on Thursday in Berlin.
    QTest::newRow("tomorrow in Berlin, still today in UTC") << at("2026-12-16T23:30:00Z") << "Thu 00:30";
    // A moment already past is still today, and gets its time alone.
    QTest::newRow("earlier today") << at("2026-12-16T12:04:00+01:00") << "12:04";
    // Under 17 hours ago, but on another date: the calendar day decides, not the time elapsed.
    QTest::newRow("yesterday") << at("2026-12-15T23:59:00+01:00") << "Tue 23:59";
}

void TestWallClock::momentInWords()
{
    QFETCH(QDateTime, moment);
    QFETCH(QString, words);
    // A default-constructed locale is a copy of the current default, which is what gets put back
    // below.
    const QLocale saved;
    // Day names and the form of the time depend on the locale, so it is fixed here to keep "Thu
    // 08:00" from varying with the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const QTimeZone berlin("Europe/Berlin");
    const QString found = quivvo::momentInWords(moment, at("2026-12-16T16:48:00+01:00"), berlin);
    // Restored before the comparison, because a failing QCOMPARE returns at once and would leave
    // the changed default to the rows that follow.
    QLocale::setDefault(saved);
    QCOMPARE(found, words);
}

// Runs the tests without creating an application object, so nothing above may rely on one or on
// its event loop.
QTEST_APPLESS_MAIN(TestWallClock)
#include "tst_wallclock.moc"
