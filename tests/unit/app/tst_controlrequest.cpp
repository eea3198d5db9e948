// The lines a later start and the running instance exchange: requests and replies, read strictly and written so
// that they read back the same, and the check of a pause's end.

#include "app/ControlRequest.h"

#include <QTest>
#include <QTimeZone>

using namespace quivvo;

Q_DECLARE_METATYPE(quivvo::ControlRequest)
Q_DECLARE_METATYPE(quivvo::ControlReply)

namespace quivvo {

// Readable comparisons: QCOMPARE finds this by argument-dependent lookup.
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
    ControlStatus status;
    status.minutes = 5;
    status.storedMinutes = 5;
    status.pixels = 10;
    status.nextNudgeInMs = 192'000;
    status.ownIdleMs = 1'500;
    status.backend = QStringLiteral("x11");
    status.version = QStringLiteral("1.6.0.0");
    return status;
}

} // namespace

class TestControlRequest : public QObject {
    Q_OBJECT
private Q_SLOTS:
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

    void repliesRoundTrip_data();
    void repliesRoundTrip();
    void repliesRefused_data();
    void repliesRefused();
    void errorRepliesStayOneLine();
};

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
