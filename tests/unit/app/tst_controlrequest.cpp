// The command line's durations and clock times, and the lines a later start and the running instance exchange:
// requests, replies and the status, read strictly and written so that they read back the same.

#include "app/ControlRequest.h"

#include <limits>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace quivvo;

// Checks the lines by which a later start talks to the running instance, and the duration and
// clock readers behind the command line. Accepted input is compared with the expected value and,
// for requests, replies and statuses, must survive writing and reading back. Refused input must
// give an empty optional and a reason containing the expected words. The present moment is passed
// in as a fixed value, so results do not depend on the day of the run. One test changes the TZ
// variable of the process and puts it back before it compares.
Q_DECLARE_METATYPE(quivvo::ControlRequest)
Q_DECLARE_METATYPE(quivvo::ControlStatus)
Q_DECLARE_METATYPE(quivvo::ControlReply)

namespace quivvo {

// Readable comparisons: QCOMPARE finds these by argument-dependent lookup.
char* toString(const ControlRequest& request)
{
    // An absent optional is printed as none, so a failed comparison tells a missing duration from
    // one of 0.
    const QString text = QStringLiteral("{kind %1, durationMs %2, until %3}")
                             .arg(int(request.kind))
                             .arg(request.durationMs ? QString::number(*request.durationMs) : QStringLiteral("none"))
                             .arg(request.until ? request.until->toString(Qt::ISODateWithMs) : QStringLiteral("none"));
    // Qt Test frees the returned text with delete[], so it must be a copy allocated by qstrdup and
    // not a pointer into the temporary UTF-8 buffer.
    return qstrdup(text.toUtf8().constData());
}

char* toString(const ControlStatus& status)
{
    // The JSON line names its fields, so it doubles as the readable form. With the paused flag off
    // it shows the end as null and the reason and rule as empty, whatever the fields hold.
    return qstrdup(statusJson(status).constData());
}

} // namespace quivvo

namespace {

using Kind = ControlRequest::Kind;

/** A moment written the ISO way, read by Qt's own reader so that the tests do not lean on the one under test. */
QDateTime at(const char* iso)
{
    // Qt::ISODate keeps the offset written in the text, so 09:00:00+02:00 still reports 7,200
    // seconds from UTC. The offset comparisons in the tests depend on that.
    const QDateTime moment = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
    // A mistyped literal stops the run here in builds with assertions, before it can slip into a
    // table as an invalid moment.
    Q_ASSERT_X(moment.isValid(), "at", iso);
    return moment;
}

// Nothing is validated here: a kind can be given values it has no use for, which
// requestsTheLineCannotCarry_data() needs. In tests that fetch a column called request, the local
// variable hides this function.
ControlRequest request(Kind kind, std::optional<qint64> durationMs = std::nullopt,
                       std::optional<QDateTime> until = std::nullopt)
{
    return ControlRequest{kind, durationMs, until};
}

ControlStatus activeStatus()
{
    // The pause fields keep their defaults, which have to mean "no pause" for the tests that read
    // this status back. The 192,000 ms appear as 3m12s in the status line.
    ControlStatus status;
    status.minutes = 5;
    status.pixels = 10;
    status.nextNudgeInMs = 192'000;
    status.ownIdleMs = 1'500;
    status.backend = QStringLiteral("x11");
    status.version = QStringLiteral("1.6.0.0");
    return status;
}

ControlStatus pausedStatus(std::optional<QDateTime> until, const QString& reason)
{
    ControlStatus status = activeStatus();
    status.paused = true;
    status.pausedUntil = until;
    status.reason = reason;
    status.rule = QStringLiteral("pause");
    // With an end, 4,320,000 ms are 72 minutes, the time from 16:48 to 18:00 that statusLine()
    // works with. Without one nothing is due, written as -1. The number does not follow until: a
    // row whose end lies on the next day keeps it.
    status.nextNudgeInMs = until ? 4'320'000 : -1;
    return status;
}

/** The status line with one field of its JSON object replaced (or removed, for an undefined value). */
QByteArray statusWith(const QString& name, const QJsonValue& value)
{
    // Starting from a line that reads correctly means a refusal can only come from the one changed
    // field. Compact output has no line break at its end, and the reader requires one, so it is
    // added back below.
    QJsonObject object = QJsonDocument::fromJson(statusJson(activeStatus())).object();
    if (value.isUndefined()) {
        object.remove(name);
    } else {
        object.insert(name, value);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace

// Qt Test calls a slot ending in _data first and then its partner once per row, so the two names
// must match. A slot without such a partner runs once.
class TestControlRequest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void durations_data();
    void durations();
    void durationsRefused_data();
    void durationsRefused();
    void formattedDurationsReadBack_data();
    void formattedDurationsReadBack();

    void clockTimes_data();
    void clockTimes();
    void nextOccurrence_data();
    void nextOccurrence();
    void nextOccurrenceInTheSystemZone_data();
    void nextOccurrenceInTheSystemZone();
    void pauseEnds_data();
    void pauseEnds();

    void requestsRoundTrip_data();
    void requestsRoundTrip();
    void requestsRefused_data();
    void requestsRefused();
    void requestsTheLineCannotCarry_data();
    void requestsTheLineCannotCarry();
    void endsAreWrittenAtTheirOffset_data();
    void endsAreWrittenAtTheirOffset();

    void statusRoundTrip_data();
    void statusRoundTrip();
    void statusFieldsAndTypes();
    void activeStatusCarriesNoPause();
    void statusOfAnOlderInstance();
    void statusRefused_data();
    void statusRefused();
    void statusLine_data();
    void statusLine();

    void repliesRoundTrip_data();
    void repliesRoundTrip();
    void repliesRefused_data();
    void repliesRefused();
    void errorRepliesStayOneLine();
};

// ---- durations ----

void TestControlRequest::durations_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("ms");
    QTest::newRow("seconds") << "90s" << qint64(90'000);
    QTest::newRow("minutes") << "30m" << qint64(1'800'000);
    QTest::newRow("hours") << "2h" << qint64(7'200'000);
    QTest::newRow("hours and minutes") << "1h30m" << qint64(5'400'000);
    QTest::newRow("all three") << "1h30m15s" << qint64(5'415'000);
    QTest::newRow("minutes and seconds") << "45m30s" << qint64(2'730'000);
    QTest::newRow("hours and seconds") << "1h15s" << qint64(3'615'000);
    // A part may be zero as long as the sum is not: 0h5m is 300,000 ms, while 0h0m0s is refused in
    // the next table.
    QTest::newRow("a zero part") << "0h5m" << qint64(300'000);
    QTest::newRow("a leading zero") << "1h05m" << qint64(3'900'000);
    QTest::newRow("one second") << "1s" << qint64(1'000);
    // The cap itself is allowed. 168 times 3,600 s, 10,080 times 60 s and 604,800 s are the same
    // 604,800,000 ms.
    QTest::newRow("the cap in hours") << "168h" << maxPauseMs;
    QTest::newRow("the cap in minutes") << "10080m" << maxPauseMs;
    QTest::newRow("the cap in seconds") << "604800s" << maxPauseMs;
    // A part may go beyond 59: 167h is 601,200 s and 59m is 3,540 s, so 60 s more make exactly
    // 604,800 s. The limit applies to the sum, not to the parts.
    QTest::newRow("the cap in parts") << "167h59m60s" << maxPauseMs;
}

void TestControlRequest::durations()
{
    QFETCH(QString, text);
    QFETCH(qint64, ms);
    // The marker text shows that a successful parse leaves the caller's string alone and does not
    // even clear it.
    QString why = QStringLiteral("untouched");
    QCOMPARE(parseDuration(text, &why), std::optional<qint64>(ms));
    QCOMPARE(why, QStringLiteral("untouched"));
}

void TestControlRequest::durationsRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("why");
    QTest::newRow("empty") << ""
                           << "empty";
    QTest::newRow("zero") << "0m"
                          << "longer than zero";
    QTest::newRow("zero in parts") << "0h0m0s"
                                   << "longer than zero";
    QTest::newRow("unit alone") << "m"
                                << "'m' has no number before it";
    // The digit belongs to h, so m is left without a number, and the message names the unit to
    // blame.
    QTest::newRow("unit without a number after another") << "1hm"
                                                         << "'m' has no number before it";
    QTest::newRow("number alone") << "30"
                                  << "'30' has no unit";
    QTest::newRow("number at the end") << "1h30"
                                       << "'30' has no unit";
    QTest::newRow("units out of order") << "1m1h"
                                        << "in the order h, m, s";
    // A unit may only follow a larger one, so a repeated h is caught by the same order rule as
    // 1m1h.
    QTest::newRow("unit twice") << "1h1h"
                                << "in the order h, m, s";
    QTest::newRow("minus") << "-5m"
                           << "sign";
    QTest::newRow("plus") << "+5m"
                          << "sign";
    QTest::newRow("sign inside") << "1h-5m"
                                 << "sign";
    QTest::newRow("decimals") << "1.5h"
                              << "whole numbers";
    QTest::newRow("decimal comma") << "1,5h"
                                   << "whole numbers";
    QTest::newRow("space before") << " 5m"
                                  << "spaces";
    QTest::newRow("space after") << "5m "
                                 << "spaces";
    QTest::newRow("space inside") << "5 m"
                                  << "spaces";
    QTest::newRow("tab") << "5m\t"
                         << "spaces";
    QTest::newRow("upper case") << "5M"
                                << "lower case";
    QTest::newRow("unknown unit") << "5d"
                                  << "unknown unit 'd'";
    // The m is taken as minutes, and the complaint is about the i after it. In 5d the letter comes
    // directly after the number and is reported as an unknown unit.
    QTest::newRow("a word") << "5min"
                            << "unexpected character 'i'";
    // A digit in the Unicode sense, but not one of 0 to 9. A reader built on QChar::isDigit()
    // would let it through.
    QTest::newRow("a digit of another script") << QString::fromUtf8("\u0663m") << "unexpected character";
    // The character cannot be shown, so the message names it by its code point.
    QTest::newRow("a control character") << "5m\x01"
                                         << "U+0001";
    // This makes 604,801 s, one second over the cap, and so does 167h59m61s below. In that row no
    // single part exceeds the cap, so only a check of the sum catches it.
    QTest::newRow("past the cap by a second") << "168h0m1s"
                                              << "longest pause";
    QTest::newRow("past the cap in seconds") << "604801s"
                                             << "longest pause";
    QTest::newRow("past the cap in hours") << "169h"
                                           << "longest pause";
    QTest::newRow("past the cap in parts") << "167h59m61s"
                                           << "longest pause";
    // Twenty nines do not fit into 64 bits, and turning hours into milliseconds makes the number
    // larger still. It must be reported as too long and must not wrap around into a value that
    // looks acceptable.
    QTest::newRow("more than 64 bits of hours") << "99999999999999999999h"
                                                << "longest pause";
    QTest::newRow("more than 64 bits of seconds") << "1h99999999999999999999999999999s"
                                                  << "longest pause";
}

void TestControlRequest::durationsRefused()
{
    QFETCH(QString, text);
    QFETCH(QString, why);
    QString reason;
    QCOMPARE(parseDuration(text, &reason), std::nullopt);
    QVERIFY2(reason.contains(why), qPrintable(reason));
    QCOMPARE(parseDuration(text), std::nullopt); // the reason is optional
}

void TestControlRequest::formattedDurationsReadBack_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << qint64(0) << "0s";
    // A time that has already passed shows as 0s, not as a negative duration.
    QTest::newRow("overdue") << qint64(-5'000) << "0s";
    QTest::newRow("a millisecond rounds up") << qint64(1) << "1s";
    QTest::newRow("a second") << qint64(1'000) << "1s";
    QTest::newRow("just over a second") << qint64(1'001) << "2s";
    QTest::newRow("a minute") << qint64(60'000) << "1m";
    QTest::newRow("minutes and seconds") << qint64(192'000) << "3m12s";
    QTest::newRow("the last second of an hour") << qint64(3'599'000) << "59m59s";
    // Rounding up comes before the split into units: 3,599,001 ms become 3,600 s and show as 1h,
    // not as 59m60s.
    QTest::newRow("into the hour") << qint64(3'599'001) << "1h";
    QTest::newRow("an hour") << qint64(3'600'000) << "1h";
    // From an hour on the seconds are no longer shown and the minutes round up, so a single
    // millisecond past the hour gives 61 minutes.
    QTest::newRow("minutes round up past an hour") << qint64(3'600'001) << "1h1m";
    QTest::newRow("hours and minutes") << qint64(4'320'000) << "1h12m";
    QTest::newRow("over a day") << qint64(25 * 3'600'000 + 12 * 60'000) << "25h12m";
    QTest::newRow("the cap") << maxPauseMs << "168h";
}

void TestControlRequest::formattedDurationsReadBack()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(formatDuration(ms), text);
    // Zero and overdue values show as 0s, and parseDuration() refuses a duration of zero, so those
    // rows cannot be read back.
    if (ms > 0) {
        // What is shown reads back as a duration, never shorter and less than a minute longer.
        const std::optional<qint64> back = parseDuration(text);
        QVERIFY(back.has_value());
        // The largest difference comes from rounding to whole minutes: 3,600,001 ms show as 1h1m,
        // which reads back as 3,660,000 ms, 59,999 more.
        QVERIFY2(*back >= ms && *back - ms < 60'000, qPrintable(QString::number(*back)));
    }
}

// ---- times of day ----

void TestControlRequest::clockTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("why");
    QTest::newRow("midnight") << "0:00" << QTime(0, 0) << "";
    QTest::newRow("midnight, two digits") << "00:00" << QTime(0, 0) << "";
    QTest::newRow("one digit hour") << "7:05" << QTime(7, 5) << "";
    QTest::newRow("two digit hour") << "18:00" << QTime(18, 0) << "";
    QTest::newRow("last minute") << "23:59" << QTime(23, 59) << "";
    // A default-constructed QTime is invalid and marks the row as refused. QTime(0, 0) is valid,
    // so the midnight rows still count as accepted.
    QTest::newRow("24:00") << "24:00" << QTime() << "hour must be 0 to 23";
    QTest::newRow("99:00") << "99:00" << QTime() << "hour must be 0 to 23";
    QTest::newRow("minute 60") << "07:60" << QTime() << "minutes must be 00 to 59";
    // Shape and range are told apart: 7:5 gets the H:MM message although 5 would be a possible
    // minute, while 99:00 has the right shape and gets the message about the hour.
    QTest::newRow("one digit minute") << "7:5" << QTime() << "H:MM or HH:MM";
    QTest::newRow("letters") << "ab:cd" << QTime() << "H:MM or HH:MM";
    QTest::newRow("three digit hour") << "007:00" << QTime() << "H:MM or HH:MM";
    QTest::newRow("seconds") << "07:00:00" << QTime() << "H:MM or HH:MM";
    QTest::newRow("no colon") << "0700" << QTime() << "H:MM or HH:MM";
    QTest::newRow("dot") << "7.00" << QTime() << "H:MM or HH:MM";
    QTest::newRow("space") << " 7:00" << QTime() << "H:MM or HH:MM";
    QTest::newRow("sign") << "+7:00" << QTime() << "H:MM or HH:MM";
    QTest::newRow("empty") << "" << QTime() << "H:MM or HH:MM";
    QTest::newRow("colon only") << ":" << QTime() << "H:MM or HH:MM";
}

void TestControlRequest::clockTimes()
{
    QFETCH(QString, text);
    QFETCH(QTime, time);
    QFETCH(QString, why);
    QString reason;
    const std::optional<QTime> parsed = parseClockTime(text, &reason);
    if (time.isValid()) {
        QCOMPARE(parsed, std::optional<QTime>(time));
        QVERIFY(reason.isEmpty());
    } else {
        QCOMPARE(parsed, std::nullopt);
        QVERIFY2(reason.contains(why), qPrintable(reason));
    }
}

void TestControlRequest::nextOccurrence_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QTime>("clock");
    QTest::addColumn<QDateTime>("expected");
    const QByteArray berlin = "Europe/Berlin";
    const QByteArray newYork = "America/New_York";

    // The expected moments carry the offset in force at that moment, because the test compares
    // offsets too. June lies in summer time, hence +02:00 for Berlin.
    QTest::newRow("later today") << berlin << at("2026-06-10T09:00:00+02:00") << QTime(18, 0)
                                 << at("2026-06-10T18:00:00+02:00");
    QTest::newRow("a second away") << berlin << at("2026-06-10T17:59:59+02:00") << QTime(18, 0)
                                   << at("2026-06-10T18:00:00+02:00");
    QTest::newRow("passed today: tomorrow")
        << berlin << at("2026-06-10T19:00:00+02:00") << QTime(18, 0) << at("2026-06-11T18:00:00+02:00");
    // The result has to be later than now, so a clock time equal to now moves on to the next day.
    QTest::newRow("equal to now: tomorrow")
        << berlin << at("2026-06-10T18:00:00+02:00") << QTime(18, 0) << at("2026-06-11T18:00:00+02:00");
    QTest::newRow("end of day") << berlin << at("2026-06-10T23:59:30+02:00") << QTime(0, 0)
                                << at("2026-06-11T00:00:00+02:00");
    QTest::newRow("end of year") << newYork << at("2026-12-31T23:59:30-05:00") << QTime(0, 0)
                                 << at("2027-01-01T00:00:00-05:00");
    QTest::newRow("now given in UTC") << berlin << at("2026-06-10T20:00:00Z") << QTime(18, 0)
                                      << at("2026-06-11T18:00:00+02:00");
    // 22:30Z on 10 June is 00:30 on 11 June in Berlin, so the date has to be taken after
    // converting to the zone. 01:00 is then only half an hour away.
    QTest::newRow("now given in UTC, the zone's date ahead")
        << berlin << at("2026-06-10T22:30:00Z") << QTime(1, 0) << at("2026-06-11T01:00:00+02:00");

    // Europe/Berlin goes from 02:00 CET to 03:00 CEST on 29 March 2026 and back from 03:00 CEST to 02:00 CET on
    // 25 October 2026.
    QTest::newRow("Berlin, skipped hour: the jump")
        << berlin << at("2026-03-29T01:00:00+01:00") << QTime(2, 30) << at("2026-03-29T03:00:00+02:00");
    // 02:30 does not exist on 29 March. The answer is the first moment after the gap, 03:00+02:00,
    // and neither 03:30 nor 02:30 on the day after.
    QTest::newRow("Berlin, skipped hour from the day before")
        << berlin << at("2026-03-28T12:00:00+01:00") << QTime(2, 30) << at("2026-03-29T03:00:00+02:00");
    QTest::newRow("Berlin, skipped hour passed")
        << berlin << at("2026-03-29T03:10:00+02:00") << QTime(2, 30) << at("2026-03-30T02:30:00+02:00");
    // The jump counts as this day's occurrence of 02:30. It is equal to now and therefore used up,
    // so the next day's 02:30 is the answer.
    QTest::newRow("Berlin, the jump itself is now")
        << berlin << at("2026-03-29T03:00:00+02:00") << QTime(2, 30) << at("2026-03-30T02:30:00+02:00");
    QTest::newRow("Berlin, a time after the jump")
        << berlin << at("2026-03-29T01:00:00+01:00") << QTime(3, 30) << at("2026-03-29T03:30:00+02:00");
    // 18:00+01:00 is 17:00Z, and 18:00+02:00 on the next day is 16:00Z, 23 hours on. Adding 24
    // hours would end at 19:00.
    QTest::newRow("Berlin, 23 hours") << berlin << at("2026-03-28T18:00:00+01:00") << QTime(18, 0)
                                      << at("2026-03-29T18:00:00+02:00");
    QTest::newRow("Berlin, repeated hour: the first")
        << berlin << at("2026-10-25T01:00:00+02:00") << QTime(2, 30) << at("2026-10-25T02:30:00+02:00");
    // 02:30 comes twice: at +02:00, which is 00:30Z, and at +01:00, which is 01:30Z. Now is
    // 00:45Z, so the second one is still 45 minutes ahead.
    QTest::newRow("Berlin, repeated hour: the second after the first passed")
        << berlin << at("2026-10-25T02:45:00+02:00") << QTime(2, 30) << at("2026-10-25T02:30:00+01:00");
    QTest::newRow("Berlin, repeated hour: both passed")
        << berlin << at("2026-10-25T02:45:00+01:00") << QTime(2, 30) << at("2026-10-26T02:30:00+01:00");
    // From 16:00Z to 17:00Z on the next day is 25 hours, exactly the longest distance that the
    // bound in nextOccurrence() admits.
    QTest::newRow("Berlin, 25 hours") << berlin << at("2026-10-24T18:00:00+02:00") << QTime(18, 0)
                                      << at("2026-10-25T18:00:00+01:00");

    // America/New_York goes from 02:00 EST to 03:00 EDT on 8 March 2026 and back from 02:00 EDT to 01:00 EST on
    // 1 November 2026.
    QTest::newRow("New York, skipped hour: the jump")
        << newYork << at("2026-03-08T00:00:00-05:00") << QTime(2, 30) << at("2026-03-08T03:00:00-04:00");
    // The clock goes from 01:59 straight to 03:00, so 02:00 is itself skipped. A clock time on the
    // edge of the gap is treated like one inside it.
    QTest::newRow("New York, skipped hour at its start")
        << newYork << at("2026-03-07T23:00:00-05:00") << QTime(2, 0) << at("2026-03-08T03:00:00-04:00");
    QTest::newRow("New York, skipped hour passed")
        << newYork << at("2026-03-08T12:00:00-04:00") << QTime(2, 30) << at("2026-03-09T02:30:00-04:00");
    QTest::newRow("New York, repeated hour: the first")
        << newYork << at("2026-11-01T00:30:00-04:00") << QTime(1, 30) << at("2026-11-01T01:30:00-04:00");
    // Now is 05:45Z, between the first 01:30 at 05:30Z and the second at 06:30Z. The expected
    // offset of -05:00 is what tells the two apart.
    QTest::newRow("New York, repeated hour: the second after the first passed")
        << newYork << at("2026-11-01T01:45:00-04:00") << QTime(1, 30) << at("2026-11-01T01:30:00-05:00");
    QTest::newRow("New York, repeated hour: both passed")
        << newYork << at("2026-11-01T01:45:00-05:00") << QTime(1, 30) << at("2026-11-02T01:30:00-05:00");
}

void TestControlRequest::nextOccurrence()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, now);
    QFETCH(QTime, clock);
    QFETCH(QDateTime, expected);
    const QTimeZone timeZone(zone);
    // Zone data can come from the system, so a machine that lacks it fails here with the zone's
    // name and not in a puzzling comparison.
    QVERIFY2(timeZone.isValid(), zone.constData());

    // The qualification is needed: inside the class the bare name finds the test slot, which takes
    // no arguments.
    const QDateTime next = quivvo::nextOccurrence(clock, now, timeZone);
    QCOMPARE(next, expected); // the same instant
    // QDateTime equality looks at the instant only, so 18:00+02:00 would equal 16:00Z. Offset and
    // zone therefore need checks of their own.
    QCOMPARE(next.offsetFromUtc(), expected.offsetFromUtc());
    QCOMPARE(next.timeZone(), timeZone);
    QVERIFY(next > now);
    // No more than a calendar day away, which is 25 hours across the night the clocks go back.
    QVERIFY(now.msecsTo(next) <= 25 * 3'600'000);
}

void TestControlRequest::nextOccurrenceInTheSystemZone_data()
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

void TestControlRequest::nextOccurrenceInTheSystemZone()
{
    QFETCH(QByteArray, tz);
    QFETCH(QDateTime, now);
    QFETCH(QTime, clock);
    QFETCH(QDateTime, expected);
    // qgetenv() gives an empty array both for an unset TZ and for an empty one; this flag keeps
    // the two apart when the variable is put back.
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    const QByteArray oldTz = qgetenv("TZ");
    qputenv("TZ", tz);
    // Only the calls that depend on TZ run while it is changed. The comparisons wait until it is
    // back, because a failing QCOMPARE returns from the slot at once and would leave the changed
    // zone to the tests after it.
    const QDateTime next = quivvo::nextOccurrence(clock, now);
    const QByteArray zoneSeen = QTimeZone::systemTimeZoneId();
    if (hadTz) {
        qputenv("TZ", oldTz);
    } else {
        qunsetenv("TZ");
    }
    // Makes sure Qt really took up the TZ value. Otherwise the moments below could agree or differ
    // for a reason that has nothing to do with the zone.
    QCOMPARE(zoneSeen, tz);
    QCOMPARE(next, expected);
    QCOMPARE(next.offsetFromUtc(), expected.offsetFromUtc());
}

void TestControlRequest::pauseEnds_data()
{
    QTest::addColumn<QDateTime>("until");
    QTest::addColumn<QString>("problem");
    // Now is 16:48 at +01:00 in pauseEnds(), and a single millisecond after it is enough to count
    // as ahead.
    QTest::newRow("a millisecond ahead") << at("2026-12-16T16:48:00+01:00").addMSecs(1) << "";
    // 16:48Z is 17:48 at +01:00: the same digits as now, yet an hour later. Comparing the clock
    // readings would wrongly call it passed.
    QTest::newRow("an hour ahead, written in UTC") << at("2026-12-16T16:48:00Z") << "";
    // Seven days are exactly 168 hours and still allowed; the row ending in 16:48:01 is one second
    // over.
    QTest::newRow("the cap ahead") << at("2026-12-23T16:48:00+01:00") << "";
    QTest::newRow("now") << at("2026-12-16T16:48:00+01:00") << "has passed";
    QTest::newRow("before now") << at("2026-12-16T16:47:59+01:00") << "has passed";
    QTest::newRow("past the cap") << at("2026-12-23T16:48:01+01:00") << "more than 168h";
    QTest::newRow("invalid") << QDateTime() << "not a valid moment";
}

void TestControlRequest::pauseEnds()
{
    QFETCH(QDateTime, until);
    QFETCH(QString, problem);
    const QDateTime now = at("2026-12-16T16:48:00+01:00");
    const QString found = pauseEndProblem(until, now);
    if (problem.isEmpty()) {
        QVERIFY2(found.isEmpty(), qPrintable(found));
    } else {
        QVERIFY2(found.contains(problem), qPrintable(found));
    }
}

// ---- requests ----

void TestControlRequest::requestsRoundTrip_data()
{
    QTest::addColumn<ControlRequest>("request");
    QTest::addColumn<QByteArray>("line");
    // Byte for byte what every earlier version sends and serves.
    QTest::newRow("show") << request(Kind::Show) << QByteArray("show\n");
    QTest::newRow("status") << request(Kind::Status) << QByteArray("status\n");
    // A bare pause carries no number and lasts until resumed. With a number, the value is in
    // milliseconds.
    QTest::newRow("pause until resumed") << request(Kind::Pause) << QByteArray("pause\n");
    QTest::newRow("pause a millisecond") << request(Kind::Pause, 1) << QByteArray("pause 1\n");
    QTest::newRow("pause half an hour") << request(Kind::Pause, 1'800'000) << QByteArray("pause 1800000\n");
    QTest::newRow("pause the cap") << request(Kind::Pause, maxPauseMs) << QByteArray("pause 604800000\n");
    QTest::newRow("pause until, +01:00") << request(Kind::PauseUntil, std::nullopt, at("2026-12-16T18:00:00+01:00"))
                                         << QByteArray("pause-until 2026-12-16T18:00:00+01:00\n");
    QTest::newRow("pause until, -04:00") << request(Kind::PauseUntil, std::nullopt, at("2026-11-01T01:30:00-04:00"))
                                         << QByteArray("pause-until 2026-11-01T01:30:00-04:00\n");
    QTest::newRow("pause until, +05:45") << request(Kind::PauseUntil, std::nullopt, at("2026-12-16T18:00:00+05:45"))
                                         << QByteArray("pause-until 2026-12-16T18:00:00+05:45\n");
    // UTC is written as Z, not as +00:00. The other offsets keep their sign and two digits each
    // for hours and minutes.
    QTest::newRow("pause until, UTC") << request(Kind::PauseUntil, std::nullopt, at("2026-12-16T17:00:00Z"))
                                      << QByteArray("pause-until 2026-12-16T17:00:00Z\n");
    // The edges of the format: the last four-digit year with the largest offset here, and the
    // first year with the smallest offset in the next row.
    QTest::newRow("pause until, +14:00") << request(Kind::PauseUntil, std::nullopt, at("9999-12-31T23:59:59+14:00"))
                                         << QByteArray("pause-until 9999-12-31T23:59:59+14:00\n");
    QTest::newRow("pause until, year 1") << request(Kind::PauseUntil, std::nullopt, at("0001-01-01T00:00:00-14:00"))
                                         << QByteArray("pause-until 0001-01-01T00:00:00-14:00\n");
    QTest::newRow("resume") << request(Kind::Resume) << QByteArray("resume\n");
    QTest::newRow("toggle") << request(Kind::Toggle) << QByteArray("toggle\n");
    QTest::newRow("quit") << request(Kind::Quit) << QByteArray("quit\n");
}

void TestControlRequest::requestsRoundTrip()
{
    QFETCH(ControlRequest, request);
    QFETCH(QByteArray, line);
    QCOMPARE(encodeRequest(request), line);
    // The size includes the line break. A line the writer produces must fit the limit, or the
    // reader would refuse it for its length.
    QVERIFY(line.size() <= maxRequestBytes);
    QString why;
    const std::optional<ControlRequest> parsed = parseRequest(line, &why);
    QVERIFY2(parsed.has_value(), qPrintable(why));
    QCOMPARE(*parsed, request);
    if (request.until) {
        // Two QDateTime values are equal when the instant is, whatever their offsets, so this
        // checks separately that 18:00+01:00 did not come back as 17:00Z.
        QCOMPARE(parsed->until->offsetFromUtc(), request.until->offsetFromUtc());
    }
}

void TestControlRequest::requestsRefused_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("why");
    QTest::newRow("unknown word") << QByteArray("hide\n") << "unknown request 'hide'";
    QTest::newRow("capital") << QByteArray("Pause\n") << "unknown request 'Pause'";
    QTest::newRow("upper case") << QByteArray("SHOW\n") << "unknown request 'SHOW'";
    QTest::newRow("the old reply") << QByteArray("shown\n") << "unknown request 'shown'";
    // Spacing is strict: exactly one space between the word and its value, and none before or
    // after. A doubled space is not skipped over.
    QTest::newRow("two spaces") << QByteArray("pause  60000\n") << "two spaces";
    QTest::newRow("trailing space") << QByteArray("pause \n") << "space at the end";
    QTest::newRow("trailing space after a number") << QByteArray("pause 60000 \n") << "space at the end";
    QTest::newRow("leading space") << QByteArray(" show\n") << "space at the start";
    QTest::newRow("empty line") << QByteArray("\n") << "empty request";
    // The line break marks a request as complete, so empty input is reported as unended. The empty
    // request of the row above needs its lone line break.
    QTest::newRow("nothing") << QByteArray() << "not ended by a line break";
    QTest::newRow("no line break") << QByteArray("show") << "not ended by a line break";
    QTest::newRow("two requests") << QByteArray("show\nquit\n") << "more than one line";
    // The prefix has 12 bytes, the filler 256 - 12 = 244, and the line break makes 257, one over
    // the limit.
    QTest::newRow("one byte too long") << QByteArray("pause-until ") + QByteArray(maxRequestBytes - 12, 'x') + '\n'
                                       << "longer than 256 bytes";
    // This input lacks its line break as well, but the length is what gets reported.
    QTest::newRow("long, no line break") << QByteArray(100'000, 'a') << "longer than 256 bytes";
    // The explicit size of 6 is needed because the constructor would otherwise stop at the NUL and
    // the row would test a shorter line.
    QTest::newRow("embedded NUL") << QByteArray("sh\0ow\n", 6) << "control character (0x00)";
    QTest::newRow("NUL at the end") << QByteArray("show\0\n", 6) << "control character (0x00)";
    QTest::newRow("carriage return") << QByteArray("show\r\n") << "control character (0x0d)";
    QTest::newRow("tab") << QByteArray("pause\t60000\n") << "control character (0x09)";
    QTest::newRow("escape") << QByteArray("\x1b[2Jshow\n") << "control character (0x1b)";
    QTest::newRow("delete") << QByteArray("show\x7f\n") << "control character (0x7f)";
    QTest::newRow("beyond ASCII") << QByteArray("sh\xc3\xb6w\n") << "beyond ASCII";
    QTest::newRow("argument to show") << QByteArray("show now\n") << "'show' takes nothing after it";
    QTest::newRow("argument to status") << QByteArray("status all\n") << "'status' takes nothing after it";
    QTest::newRow("argument to quit") << QByteArray("quit 5\n") << "'quit' takes nothing after it";
    QTest::newRow("pause 0") << QByteArray("pause 0\n") << "1 to 604800000";
    QTest::newRow("pause negative") << QByteArray("pause -5\n") << "whole number of milliseconds";
    QTest::newRow("pause with plus") << QByteArray("pause +5\n") << "whole number of milliseconds";
    QTest::newRow("pause over the cap") << QByteArray("pause 604800001\n") << "1 to 604800000";
    // Too large for 64 bits but still digits only, so it is reported as out of range, like
    // 604800001, and not as something other than a number.
    QTest::newRow("pause beyond 64 bits") << QByteArray("pause 99999999999999999999999999\n") << "1 to 604800000";
    // The value would be within the range, yet it is refused: a duration has one written form,
    // without padding.
    QTest::newRow("pause with a leading zero") << QByteArray("pause 060000\n") << "leading zero";
    QTest::newRow("pause with decimals") << QByteArray("pause 1.5\n") << "whole number of milliseconds";
    QTest::newRow("pause with a unit") << QByteArray("pause 30m\n") << "whole number of milliseconds";
    QTest::newRow("pause with two numbers") << QByteArray("pause 1 2\n") << "whole number of milliseconds";
    QTest::newRow("pause-until without its end") << QByteArray("pause-until\n") << "needs the date and time";
    // Without an offset the moment would depend on the zone of whoever reads it, so it is refused
    // and not taken as local time.
    QTest::newRow("pause-until without an offset")
        << QByteArray("pause-until 2026-12-16T18:00:00\n") << "offset is missing";
    QTest::newRow("pause-until with a space")
        << QByteArray("pause-until 2026-12-16 18:00:00+01:00\n") << "2026-12-16T18:00:00+01:00";
    // Even milliseconds of zero are refused. The form is fixed to whole seconds, and the message
    // shows a correct example.
    QTest::newRow("pause-until with milliseconds")
        << QByteArray("pause-until 2026-12-16T18:00:00.000+01:00\n") << "2026-12-16T18:00:00+01:00";
    QTest::newRow("pause-until without seconds")
        << QByteArray("pause-until 2026-12-16T18:00+01:00\n") << "2026-12-16T18:00:00+01:00";
    QTest::newRow("pause-until, lower case t")
        << QByteArray("pause-until 2026-12-16t18:00:00Z\n") << "2026-12-16T18:00:00+01:00";
    QTest::newRow("pause-until, lower case z")
        << QByteArray("pause-until 2026-12-16T18:00:00z\n") << "2026-12-16T18:00:00+01:00";
    QTest::newRow("pause-until, offset without colon")
        << QByteArray("pause-until 2026-12-16T18:00:00+0100\n") << "2026-12-16T18:00:00+01:00";
    // 2026 is not a leap year, so the text has the right shape but names no real day. That gets a
    // different reason than a wrong shape.
    QTest::newRow("pause-until, no such date")
        << QByteArray("pause-until 2026-02-29T18:00:00+01:00\n") << "no such date";
    QTest::newRow("pause-until, month 13") << QByteArray("pause-until 2026-13-01T18:00:00+01:00\n") << "no such date";
    QTest::newRow("pause-until, year 0") << QByteArray("pause-until 0000-01-01T18:00:00+01:00\n") << "no such date";
    QTest::newRow("pause-until, hour 24")
        << QByteArray("pause-until 2026-12-16T24:00:00+01:00\n") << "no such time of day";
    // Second 60 is refused even on a date where a leap second could be written that way; the
    // seconds end at 59.
    QTest::newRow("pause-until, leap second")
        << QByteArray("pause-until 2026-12-31T23:59:60Z\n") << "no such time of day";
    // The limit of 14 hours holds for the offset as a whole. +14:00 passes in the round trip, and
    // one minute more does not.
    QTest::newRow("pause-until, offset past 14 hours")
        << QByteArray("pause-until 2026-12-16T18:00:00+14:01\n") << "-14:00 to +14:00";
    QTest::newRow("pause-until, offset minutes 60")
        << QByteArray("pause-until 2026-12-16T18:00:00+01:60\n") << "-14:00 to +14:00";
    // Refused although its value would be zero; the writer gives UTC as Z.
    QTest::newRow("pause-until, unknown offset") << QByteArray("pause-until 2026-12-16T18:00:00-00:00\n") << "-00:00";
    QTest::newRow("pause-until a duration") << QByteArray("pause-until 1800000\n") << "2026-12-16T18:00:00+01:00";
}

void TestControlRequest::requestsRefused()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, why);
    QString reason;
    QCOMPARE(parseRequest(line, &reason), std::nullopt);
    QVERIFY2(reason.contains(why), qPrintable(reason));
}

void TestControlRequest::requestsTheLineCannotCarry_data()
{
    QTest::addColumn<ControlRequest>("request");
    const QDateTime end = at("2026-12-16T18:00:00+01:00");
    // A field that does not belong to the kind is not quietly ignored. Dropping the duration would
    // send a plain show, which is not what the request says.
    QTest::newRow("show with a duration") << request(Kind::Show, 1'000);
    QTest::newRow("resume with an end") << request(Kind::Resume, std::nullopt, end);
    QTest::newRow("pause 0") << request(Kind::Pause, 0);
    QTest::newRow("pause negative") << request(Kind::Pause, -1);
    QTest::newRow("pause over the cap") << request(Kind::Pause, maxPauseMs + 1);
    QTest::newRow("pause with an end") << request(Kind::Pause, std::nullopt, end);
    QTest::newRow("pause-until without its end") << request(Kind::PauseUntil);
    QTest::newRow("pause-until with a duration") << request(Kind::PauseUntil, 1'000, end);
    QTest::newRow("pause-until an invalid moment") << request(Kind::PauseUntil, std::nullopt, QDateTime());
    // 23:00Z on 31 December 9999 is 00:00 on 1 January 10000 at +01:00. The year would need five
    // digits, for which the fixed form has no room.
    QTest::newRow("pause-until the year 10000")
        << request(Kind::PauseUntil, std::nullopt, at("9999-12-31T23:00:00Z").toOffsetFromUtc(3600));
    // A value outside the known kinds, as a cast can produce it, has no word to write and gives an
    // empty array too.
    QTest::newRow("an unknown kind") << request(Kind(99));
}

void TestControlRequest::requestsTheLineCannotCarry()
{
    QFETCH(ControlRequest, request);
    // The empty array signals a request without a written form. It cannot be confused with a real
    // line, which holds at least its line break.
    QCOMPARE(encodeRequest(request), QByteArray());
}

void TestControlRequest::endsAreWrittenAtTheirOffset_data()
{
    QTest::addColumn<QDateTime>("until");
    QTest::addColumn<QByteArray>("line");
    const QTimeZone berlin("Europe/Berlin");
    // A moment in a named zone is written with the offset in force on its date, +01:00 in December
    // and +02:00 in June. The name of the zone is not sent.
    QTest::newRow("Berlin in winter") << QDateTime(QDate(2026, 12, 16), QTime(18, 0), berlin)
                                      << QByteArray("pause-until 2026-12-16T18:00:00+01:00\n");
    QTest::newRow("Berlin in summer") << QDateTime(QDate(2026, 6, 16), QTime(18, 0), berlin)
                                      << QByteArray("pause-until 2026-06-16T18:00:00+02:00\n");
    // 5.999 seconds become 05: the fraction is cut and not rounded, so the end can only move
    // earlier, by less than a second.
    QTest::newRow("milliseconds are dropped") << QDateTime(QDate(2026, 6, 16), QTime(18, 0, 5, 999), berlin)
                                              << QByteArray("pause-until 2026-06-16T18:00:05+02:00\n");
    QTest::newRow("UTC") << QDateTime(QDate(2026, 6, 16), QTime(18, 0), QTimeZone::utc())
                         << QByteArray("pause-until 2026-06-16T18:00:00Z\n");
    // Berlin kept local mean time, +00:53:28, until 1893: an offset in seconds is written in UTC.
    QTest::newRow("an offset in seconds")
        << QDateTime(QDate(1890, 6, 16), QTime(12, 53, 28), berlin) << QByteArray("pause-until 1890-06-16T12:00:00Z\n");
}

void TestControlRequest::endsAreWrittenAtTheirOffset()
{
    QFETCH(QDateTime, until);
    QFETCH(QByteArray, line);
    const ControlRequest pause = request(Kind::PauseUntil, std::nullopt, until);
    QCOMPARE(encodeRequest(pause), line);
    const std::optional<ControlRequest> parsed = parseRequest(line);
    QVERIFY(parsed.has_value());
    // Compared in whole seconds because the milliseconds are lost on the way out, as the row with
    // 999 ms shows.
    QCOMPARE(parsed->until->toSecsSinceEpoch(), until.toSecsSinceEpoch());
}

// ---- the status ----

void TestControlRequest::statusRoundTrip_data()
{
    QTest::addColumn<ControlStatus>("status");
    QTest::newRow("active") << activeStatus();
    QTest::newRow("paused until an end") << pausedStatus(at("2026-12-16T18:00:00+01:00"), "paused: until 18:00");
    QTest::newRow("paused until an end in UTC") << pausedStatus(at("2026-12-16T17:00:00Z"), "paused");
    QTest::newRow("paused until resumed") << pausedStatus(std::nullopt, "paused: until resumed");
    // Quotes, a backslash, a line break and a character that takes two UTF-16 units all have to
    // survive in the reason, and a backend name that looks like JSON must stay plain text.
    ControlStatus awkward =
        pausedStatus(std::nullopt, QString::fromUtf8("\"quoted\" \\ line\nbreak \u00e9 \U0001F600"));
    awkward.backend = QStringLiteral("{\"x11\"}");
    awkward.version = QString::fromUtf8("1.6.0.0\t\u2028");
    awkward.minutes = std::numeric_limits<int>::max();
    awkward.pixels = std::numeric_limits<int>::min();
    // 2^53 is 9,007,199,254,740,992; up to there a double holds every whole number. The reader
    // still takes this value, while one more is refused for nextNudgeInMs in statusRefused_data().
    awkward.ownIdleMs = qint64(1) << 53;
    QTest::newRow("text that JSON escapes, numbers at their limits") << awkward;
}

void TestControlRequest::statusRoundTrip()
{
    QFETCH(ControlStatus, status);
    const QByteArray line = statusJson(status);
    QVERIFY(line.endsWith('\n'));
    // The reason in the awkward row holds a line break. It must leave as an escape, since a raw
    // one would split the message into two lines.
    QCOMPARE(line.count('\n'), 1);
    QVERIFY(line.size() <= maxReplyBytes);
    QString why;
    const std::optional<ControlStatus> parsed = parseStatusJson(line, &why);
    QVERIFY2(parsed.has_value(), qPrintable(why));
    QCOMPARE(*parsed, status);
    // The reply reader takes it as a status as well.
    const std::optional<ControlReply> reply = parseReply(line, &why);
    QVERIFY2(reply.has_value(), qPrintable(why));
    QCOMPARE(reply->kind, ControlReply::Kind::Status);
    QCOMPARE(*reply->status, status);
}

void TestControlRequest::statusFieldsAndTypes()
{
    const QByteArray paused = statusJson(pausedStatus(at("2026-12-16T18:00:00+01:00"), "paused: until 18:00"));
    // The keys come out in alphabetical order because QJsonObject keeps them sorted. That makes an
    // exact byte comparison possible, whatever order the fields are inserted in.
    QCOMPARE(paused,
             QByteArray(R"({"backend":"x11","minutes":5,"nextNudgeInMs":4320000,"ownIdleMs":1500,)"
                        R"("pausedUntil":"2026-12-16T18:00:00+01:00","pixels":10,"reason":"paused: until 18:00",)"
                        R"("rule":"pause","state":"paused","version":"1.6.0.0"})"
                        "\n"));
    const QByteArray active = statusJson(activeStatus());
    QCOMPARE(active, QByteArray(R"({"backend":"x11","minutes":5,"nextNudgeInMs":192000,"ownIdleMs":1500,)"
                                R"("pausedUntil":null,"pixels":10,"reason":"","rule":"","state":"active","version":"1.6.0.0"})"
                                "\n"));
    const QJsonObject object = QJsonDocument::fromJson(active).object();
    QStringList keys = object.keys();
    keys.sort();
    QCOMPARE(keys, QStringList({"backend", "minutes", "nextNudgeInMs", "ownIdleMs", "pausedUntil", "pixels", "reason",
                                "rule", "state", "version"}));
    for (const char* name : {"backend", "reason", "rule", "state", "version"}) {
        QVERIFY2(object.value(QLatin1String(name)).isString(), name);
    }
    for (const char* name : {"minutes", "pixels", "nextNudgeInMs", "ownIdleMs"}) {
        QVERIFY2(object.value(QLatin1String(name)).isDouble(), name);
    }
    // The key is present with null and not left out; the reader refuses a line in which
    // pausedUntil is missing.
    QVERIFY(object.value(QLatin1String("pausedUntil")).isNull());
}

void TestControlRequest::activeStatusCarriesNoPause()
{
    ControlStatus status = activeStatus();
    // paused stays false, so these three values are leftovers. The writer has to drop them: the
    // reader refuses an active state that carries an end, a reason or a rule, and the status would
    // then be unreadable.
    status.pausedUntil = at("2026-12-16T18:00:00+01:00");
    status.reason = QStringLiteral("left over");
    status.rule = QStringLiteral("screen-locked");
    const std::optional<ControlStatus> parsed = parseStatusJson(statusJson(status));
    QVERIFY(parsed.has_value());
    QCOMPARE(*parsed, activeStatus());
}

void TestControlRequest::statusOfAnOlderInstance()
{
    // An instance from before the rules names no rule: its status still reads, the rule empty.
    QJsonObject object = QJsonDocument::fromJson(statusJson(pausedStatus(std::nullopt, "paused: until resumed"))).object();
    // rule is the only one of the ten fields that may be missing; statusRefused_data() removes the
    // other nine in turn. When present, it must still be a string.
    object.remove(QLatin1String("rule"));
    QString why;
    const std::optional<ControlStatus> parsed =
        parseStatusJson(QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n', &why);
    QVERIFY2(parsed.has_value(), qPrintable(why));
    QVERIFY(parsed->rule.isEmpty());
    QCOMPARE(parsed->reason, QStringLiteral("paused: until resumed"));
}

void TestControlRequest::statusRefused_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("why");
    for (const char* name :
         {"state", "pausedUntil", "reason", "minutes", "pixels", "nextNudgeInMs", "ownIdleMs", "backend", "version"}) {
        // An undefined value makes statusWith() remove the field and not replace it.
        QTest::addRow("no %s", name) << statusWith(QLatin1String(name), QJsonValue(QJsonValue::Undefined))
                                     << QStringLiteral("\"%1\" is missing").arg(QLatin1String(name));
    }
    QTest::newRow("state in capitals") << statusWith("state", "Active") << "\"state\"";
    QTest::newRow("state a number") << statusWith("state", 1) << "\"state\"";
    // The digits would convert, but a string is not accepted where a number belongs.
    QTest::newRow("minutes a string") << statusWith("minutes", "5") << "\"minutes\"";
    QTest::newRow("minutes a fraction") << statusWith("minutes", 2.5) << "\"minutes\"";
    // 2^31 is 2,147,483,648, one more than an int can hold. It must be refused and not narrowed
    // into a negative number.
    QTest::newRow("minutes past an int") << statusWith("minutes", qint64(1) << 31) << "\"minutes\"";
    QTest::newRow("pixels huge") << statusWith("pixels", 1e300) << "\"pixels\"";
    QTest::newRow("pixels null") << statusWith("pixels", QJsonValue(QJsonValue::Null)) << "\"pixels\"";
    // -1 is accepted and means that nothing is due; -2 is the first whole number below it.
    QTest::newRow("next nudge below -1") << statusWith("nextNudgeInMs", -2) << "\"nextNudgeInMs\"";
    // 2^53 + 1 is the first whole number a double cannot represent, so beyond 2^53 a value may no
    // longer be the one that was written.
    QTest::newRow("next nudge past 2^53") << statusWith("nextNudgeInMs", (qint64(1) << 53) + 1) << "\"nextNudgeInMs\"";
    QTest::newRow("own idle negative") << statusWith("ownIdleMs", -1) << "\"ownIdleMs\"";
    QTest::newRow("own idle a bool") << statusWith("ownIdleMs", true) << "\"ownIdleMs\"";
    QTest::newRow("backend null") << statusWith("backend", QJsonValue(QJsonValue::Null)) << "\"backend\"";
    QTest::newRow("version a number") << statusWith("version", 1.6) << "\"version\"";
    QTest::newRow("reason an array") << statusWith("reason", QJsonArray()) << "\"reason\"";
    QTest::newRow("end a number") << statusWith("pausedUntil", 1'800'000'000) << "\"pausedUntil\"";
    QTest::newRow("end without offset") << statusWith("pausedUntil", "2026-12-16T18:00:00") << "offset is missing";
    QTest::newRow("active with an end") << statusWith("pausedUntil", "2026-12-16T18:00:00+01:00")
                                        << "active state with an end";
    QTest::newRow("active with a reason") << statusWith("reason", "paused") << "active state with an end or a reason";
    QTest::newRow("active with a rule") << statusWith("rule", "on-battery") << "active state with an end or a reason";
    QTest::newRow("rule a number") << statusWith("rule", 3) << "\"rule\"";
    QTest::newRow("rule null") << statusWith("rule", QJsonValue(QJsonValue::Null)) << "\"rule\"";
    QTest::newRow("an array") << QByteArray("[]\n") << "not a JSON object";
    QTest::newRow("not JSON") << QByteArray("{state: active}\n") << "not JSON";
    // The first 40 bytes end inside the object. The line break is added so that the refusal is
    // about the JSON and not about a missing end.
    QTest::newRow("cut short") << statusJson(activeStatus()).left(40) + '\n' << "not JSON";
    QTest::newRow("no line break") << statusJson(activeStatus()).chopped(1) << "not ended by a line break";
    // Each of the two lines would be read without complaint on its own; a status is exactly one
    // line.
    QTest::newRow("two lines") << statusJson(activeStatus()) + statusJson(activeStatus()) << "more than one line";
    ControlStatus longVersion = activeStatus();
    // The version alone has 4,096 characters, so the rest of the object pushes the line past the
    // limit. statusJson() does not shorten it; the refusal comes from the reader.
    longVersion.version = QString(maxReplyBytes, QLatin1Char('v'));
    QTest::newRow("too long") << statusJson(longVersion) << "longer than 4096 bytes";
}

void TestControlRequest::statusRefused()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, why);
    QString reason;
    QCOMPARE(parseStatusJson(line, &reason), std::nullopt);
    QVERIFY2(reason.contains(why), qPrintable(reason));
}

void TestControlRequest::statusLine_data()
{
    QTest::addColumn<ControlStatus>("status");
    QTest::addColumn<QString>("line");
    QTest::newRow("active") << activeStatus()
                            << "active: nudging every 5 minutes by 10 pixels, next in 3m12s (backend x11)";
    ControlStatus oneOfEach = activeStatus();
    // A value of 1 takes the plural s from its unit, -1 removes the part about the next nudge, and
    // an empty backend removes the brackets.
    oneOfEach.minutes = 1;
    oneOfEach.pixels = 1;
    oneOfEach.nextNudgeInMs = -1;
    oneOfEach.backend.clear();
    QTest::newRow("one minute, one pixel, nothing due, no backend")
        << oneOfEach << "active: nudging every 1 minute by 1 pixel";
    QTest::newRow("paused until today") << pausedStatus(at("2026-12-16T18:00:00+01:00"), "paused")
                                        << "paused until 18:00 (in 1h12m): nudging every 5 minutes by 10 pixels "
                                           "(backend x11)";
    // 17:00Z is 18:00 in Berlin, the zone of now, so the text is the same as in the row above.
    QTest::newRow("the end shown in the zone of now") << pausedStatus(at("2026-12-16T17:00:00Z"), "paused")
                                                      << "paused until 18:00 (in 1h12m): nudging every 5 minutes by "
                                                         "10 pixels (backend x11)";
    // An end on another date is shown with that date. The 25h12m are counted from now to the end;
    // nextNudgeInMs still holds 1h12m here and is not used for it.
    QTest::newRow("paused until tomorrow") << pausedStatus(at("2026-12-17T18:00:00+01:00"), "paused")
                                           << "paused until 2026-12-17 18:00 (in 25h12m): nudging every 5 minutes "
                                              "by 10 pixels (backend x11)";
    // The end lies 48 minutes before now, so the remaining time is left out and not shown as 0s.
    QTest::newRow("paused until a moment passed") << pausedStatus(at("2026-12-16T16:00:00+01:00"), "paused")
                                                  << "paused until 16:00: nudging every 5 minutes by 10 pixels "
                                                     "(backend x11)";
    QTest::newRow("paused until resumed") << pausedStatus(std::nullopt, "paused: until resumed")
                                          << "paused until resumed: nudging every 5 minutes by 10 pixels (backend "
                                             "x11)";
    ControlStatus locked = pausedStatus(std::nullopt, "paused: screen locked since 12:04");
    // With this rule the line takes the reason as it stands. With the rule pause it builds its own
    // words from the end, whatever the reason says.
    locked.rule = QStringLiteral("screen-locked");
    QTest::newRow("a locked screen") << locked
                                     << "paused: screen locked since 12:04: nudging every 5 minutes by 10 pixels "
                                        "(backend x11)";
    // From 16:48 it is 7h12m to midnight and 8h more to the end, which gives 15h12m. The reason
    // already names day and time, so only the remaining time is added.
    ControlStatus evening = pausedStatus(at("2026-12-17T08:00:00+01:00"), "paused: outside working hours until "
                                                                            "Thu 08:00");
    evening.rule = QStringLiteral("outside-working-hours");
    QTest::newRow("outside working hours") << evening
                                           << "paused: outside working hours until Thu 08:00 (in 15h12m): nudging "
                                              "every 5 minutes by 10 pixels (backend x11)";
}

void TestControlRequest::statusLine()
{
    QFETCH(ControlStatus, status);
    QFETCH(QString, line);
    // The table's remaining times are counted from this moment, so changing it means recalculating
    // those rows.
    const QDateTime now(QDate(2026, 12, 16), QTime(16, 48), QTimeZone("Europe/Berlin"));
    // Qualified because the slot of the same name hides the function, as in nextOccurrence().
    QCOMPARE(quivvo::statusLine(status, now), line);
}

// ---- replies ----

void TestControlRequest::repliesRoundTrip_data()
{
    QTest::addColumn<ControlReply>("reply");
    QTest::addColumn<QByteArray>("line");
    QTest::newRow("ok") << ControlReply{ControlReply::Kind::Ok, {}, {}} << QByteArray("ok\n");
    // Byte for byte what every earlier version answers to "show".
    QTest::newRow("shown") << ControlReply{ControlReply::Kind::Shown, {}, {}} << QByteArray("shown\n");
    QTest::newRow("error") << ControlReply{ControlReply::Kind::Error, "that moment has passed", {}}
                           << QByteArray("error that moment has passed\n");
    QTest::newRow("error beyond ASCII") << ControlReply{ControlReply::Kind::Error,
                                                        QString::fromUtf8("d\u00e9j\u00e0"),
                                                        {}}
                                        << QByteArray("error d\xc3\xa9j\xc3\xa0\n");
    // Without a text the space after the word is left out as well. The reader insists on that: the
    // word with a space and nothing more is refused in repliesRefused_data().
    QTest::newRow("error without text") << ControlReply{ControlReply::Kind::Error, {}, {}} << QByteArray("error\n");
    // A status reply has no word in front of it. It is the bare JSON line, and the reader has to
    // recognise it by its content.
    QTest::newRow("status") << ControlReply{ControlReply::Kind::Status, {}, activeStatus()}
                            << statusJson(activeStatus());
}

void TestControlRequest::repliesRoundTrip()
{
    QFETCH(ControlReply, reply);
    QFETCH(QByteArray, line);
    QCOMPARE(encodeReply(reply), line);
    QString why;
    const std::optional<ControlReply> parsed = parseReply(line, &why);
    QVERIFY2(parsed.has_value(), qPrintable(why));
    QVERIFY(*parsed == reply);
}

void TestControlRequest::repliesRefused_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("why");
    QTest::newRow("upper case") << QByteArray("OK\n") << "not a reply";
    // The line is not trimmed before it is compared, so one extra space is enough for a refusal.
    QTest::newRow("trailing space") << QByteArray("ok \n") << "not a reply";
    QTest::newRow("no line break") << QByteArray("ok") << "not ended by a line break";
    QTest::newRow("two lines") << QByteArray("ok\nok\n") << "more than one line";
    QTest::newRow("error with a space and no text") << QByteArray("error \n") << "without text";
    QTest::newRow("error with a control character") << QByteArray("error bad\x1b[0m\n") << "not printable";
    // C2 9B is valid UTF-8 for U+009B, a control character beyond ASCII. A check for bytes below
    // 0x20 would not notice it.
    QTest::newRow("error with a C1 control") << QByteArray("error bad\xc2\x9b\n") << "not printable";
    QTest::newRow("error not UTF-8") << QByteArray("error \xff\n") << "not printable UTF-8";
    // C0 AF spells in two bytes a character that fits into one. UTF-8 forbids such forms, so this
    // is refused and not read as a slash.
    QTest::newRow("error with an overlong encoding") << QByteArray("error \xc0\xaf\n") << "not printable UTF-8";
    // An empty object is read as a status, so the reason names a missing field and does not say
    // that this is no reply.
    QTest::newRow("a status missing its fields") << QByteArray("{}\n") << "\"state\" is missing";
    // Six bytes of prefix, 4,096 of filler and the line break make 4,103. The row takes the limit
    // from maxReplyBytes, but the expected message spells it out.
    QTest::newRow("too long") << QByteArray("error ") + QByteArray(maxReplyBytes, 'x') + '\n' << "longer than 4096";
}

void TestControlRequest::repliesRefused()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, why);
    QString reason;
    QCOMPARE(parseReply(line, &reason), std::nullopt);
    QVERIFY2(reason.contains(why), qPrintable(reason));
}

void TestControlRequest::errorRepliesStayOneLine()
{
    // Line breaks and control characters become spaces; the rest of the text stays.
    const QByteArray broken = encodeReply({ControlReply::Kind::Error, QStringLiteral("one\ntwo\r\x1b[0mthree"), {}});
    // Each control character gives one space, so the carriage return and the escape character side
    // by side leave two. The characters [0m are printable and stay.
    QCOMPARE(broken, QByteArray("error one two  [0mthree\n"));

    // A text too long for a reply is cut between characters: "é" takes two bytes, and the room is odd.
    const QString longText = QString(maxReplyBytes, QChar(0xe9));
    const QByteArray cut = encodeReply({ControlReply::Kind::Error, longText, {}});
    QVERIFY(cut.size() <= maxReplyBytes);
    QString why;
    const std::optional<ControlReply> parsed = parseReply(cut, &why);
    QVERIFY2(parsed.has_value(), qPrintable(why));
    // The shortened text must be a plain beginning of the original, with nothing replaced and no
    // dots added.
    QVERIFY(longText.startsWith(parsed->error));
    // The word, its space and the line break take 7 of the 4,096 bytes. The 4,089 left hold 2,044
    // characters of two bytes, and one byte stays unused, since half a character would make the
    // reply invalid UTF-8.
    QCOMPARE(parsed->error.size(), (maxReplyBytes - 7) / 2);
}

// No application object is created: these tests work on values and text and need neither an event
// loop nor a display.
QTEST_APPLESS_MAIN(TestControlRequest)
#include "tst_controlrequest.moc"
