// The running instance's status: its JSON, read strictly and written so that it reads back the same, lines of
// older instances still read, and the line for people.

#include "app/ControlRequest.h"
#include "app/ControlStatus.h"

#include <limits>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QTest>
#include <QTimeZone>

using namespace quivvo;

// Checks how a ControlStatus becomes one line of JSON in statusJson, is read back by
// parseStatusJson and is put into words by statusLine. The rows start from two samples, one active
// and one paused, and change a field or two; lineWith edits the JSON itself where a row needs a
// line the writer would not produce. Reading is tested from both sides: lines that must give an
// equal status, and lines that must be refused with a message containing a given text. The wording
// is checked against a fixed moment, from which the times left in the expected texts are counted.
Q_DECLARE_METATYPE(quivvo::ControlStatus)

namespace quivvo {

// Readable comparisons: QCOMPARE finds this by argument-dependent lookup.
char* toString(const ControlStatus& status)
{
    // Qt Test frees this text with delete[], so it has to be a copy made by qstrdup; the byte
    // array itself is gone when the statement ends.
    return qstrdup(statusJson(status).constData());
}

} // namespace quivvo

namespace {

/** A moment written the ISO way, read by Qt's own reader so that the tests do not lean on the one under test. */
QDateTime at(const char* iso)
{
    // The offset in the text stays with the moment: +01:00 gives a fixed offset and Z gives UTC.
    // The byte comparisons below depend on it, because the offset is written into the line.
    const QDateTime moment = QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate);
    Q_ASSERT_X(moment.isValid(), "at", iso);
    return moment;
}

// pausedStatus builds on this sample too, so a value changed here also changes the expected bytes
// and sentences below. The two intervals are equal, which means no change is waiting for the next
// start.
ControlStatus activeStatus()
{
    ControlStatus status;
    status.minutes = 5;
    status.storedMinutes = 5;
    status.pixels = 10;
    // 192'000 ms is 3 minutes and 12 seconds, the "next in 3m12s" of statusLine_data.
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
    status.until = until;
    status.reason = reason;
    status.rule = QStringLiteral("pause");
    // 4'320'000 ms is 72 minutes, the time from 16:48, the moment used in statusLine, to 18:00. It
    // stays the same for other ends. Without an end, -1 says that nothing is due.
    status.nextNudgeInMs = until ? 4'320'000 : -1;
    return status;
}

/** @p status as a line with one field of its JSON object replaced (or removed, for an undefined value). */
QByteArray lineWith(const ControlStatus& status, const QString& name, const QJsonValue& value)
{
    // Works on the written JSON, because a ControlStatus cannot hold a field of the wrong type or
    // lack one.
    QJsonObject object = QJsonDocument::fromJson(statusJson(status)).object();
    // Undefined takes the key out, while null stays in the line as a value. The reader must tell
    // the two apart.
    if (value.isUndefined()) {
        object.remove(name);
    } else {
        object.insert(name, value);
    }
    // The line break is put back because the reader refuses a line without one, and the row would
    // then fail for that instead of for the changed field.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

// For rows whose other fields are those of an active status: no end, no reason, no rule. Filling
// in one of these contradicts the state.
QByteArray statusWith(const QString& name, const QJsonValue& value)
{
    return lineWith(activeStatus(), name, value);
}

// Both "until" and "pausedUntil" hold 18:00 at +01:00 beforehand, so replacing one of them makes
// the two disagree.
QByteArray pausedWith(const QString& name, const QJsonValue& value)
{
    return lineWith(pausedStatus(at("2026-12-16T18:00:00+01:00"), "paused until 18:00"), name, value);
}

} // namespace

// A slot ending in _data fills the table for the slot of the same name without the ending, which
// Qt Test then runs once per row.
class TestControlStatus : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void statusRoundTrip_data();
    void statusRoundTrip();
    void statusFieldsAndTypes();
    void activeStatusCarriesNoPause();
    void statusOfAnOlderInstance_data();
    void statusOfAnOlderInstance();
    void statusRefused_data();
    void statusRefused();
    void statusLine_data();
    void statusLine();
};

void TestControlStatus::statusRoundTrip_data()
{
    QTest::addColumn<ControlStatus>("status");
    QTest::newRow("active") << activeStatus();
    QTest::newRow("paused until an end") << pausedStatus(at("2026-12-16T18:00:00+01:00"), "paused until 18:00");
    QTest::newRow("paused until an end in UTC") << pausedStatus(at("2026-12-16T17:00:00Z"), "paused");
    QTest::newRow("paused until resumed") << pausedStatus(std::nullopt, "paused until resumed");
    ControlStatus hours =
        pausedStatus(at("2026-12-17T08:00:00+01:00"), "paused: outside working hours until Thu 08:00");
    hours.rule = QStringLiteral("outside-working-hours");
    QTest::newRow("a rule with an end") << hours;
    ControlStatus changed = activeStatus();
    changed.storedMinutes = 10;
    QTest::newRow("the interval changed for the next start") << changed;
    // Puts into the text fields what could break a one-line JSON form: quotes, a backslash, a line
    // break, a tab, a Unicode line separator and a character beyond 16 bits.
    ControlStatus awkward =
        pausedStatus(std::nullopt, QString::fromUtf8("\"quoted\" \\ line\nbreak \u00e9 \U0001F600"));
    awkward.backend = QStringLiteral("{\"x11\"}");
    awkward.version = QString::fromUtf8("1.6.0.0\t\u2028");
    // Both ends of the range of int must survive. The reader checks that a number fits, not that
    // it makes a sensible interval.
    awkward.minutes = std::numeric_limits<int>::max();
    awkward.storedMinutes = std::numeric_limits<int>::min();
    awkward.pixels = std::numeric_limits<int>::min();
    // 2^53, or 9007199254740992, is where a double stops holding every whole number exactly. It
    // must still be read back; statusRefused_data has 2^53 + 1 refused for nextNudgeInMs.
    awkward.ownIdleMs = qint64(1) << 53;
    QTest::newRow("text that JSON escapes, numbers at their limits") << awkward;
}

void TestControlStatus::statusRoundTrip()
{
    QFETCH(ControlStatus, status);
    const QByteArray line = statusJson(status);
    QVERIFY(line.endsWith('\n'));
    // The single line break is the one at the end, so the one inside the awkward row's reason must
    // have been written as an escape.
    QCOMPARE(line.count('\n'), 1);
    // The reader turns longer lines away, so a status written past this limit could not be read
    // back.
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

void TestControlStatus::statusFieldsAndTypes()
{
    // Combines values that might seem to exclude each other: no nudge due beside a known end, and
    // 10 stored minutes beside 5 running ones.
    ControlStatus hours =
        pausedStatus(at("2026-12-17T08:00:00+01:00"), "paused: outside working hours until Thu 08:00");
    hours.rule = QStringLiteral("outside-working-hours");
    hours.storedMinutes = 10;
    hours.nextNudgeInMs = -1;
    // Comparing bytes also fixes the order of the keys, which is alphabetical, as QJsonObject
    // keeps them. The end is written twice, under "until" and "pausedUntil", with the offset it
    // was given.
    QCOMPARE(
        statusJson(hours),
        QByteArray(R"({"backend":"x11","minutes":5,"nextNudgeInMs":-1,"ownIdleMs":1500,)"
                   R"("pausedUntil":"2026-12-17T08:00:00+01:00","pixels":10,)"
                   R"("reason":"paused: outside working hours until Thu 08:00","rule":"outside-working-hours",)"
                   R"("state":"paused","storedMinutes":10,"until":"2026-12-17T08:00:00+01:00","version":"1.6.0.0"})"
                   "\n"));
    const QByteArray paused = statusJson(pausedStatus(at("2026-12-16T18:00:00+01:00"), "paused until 18:00"));
    QCOMPARE(paused,
             QByteArray(R"({"backend":"x11","minutes":5,"nextNudgeInMs":4320000,"ownIdleMs":1500,)"
                        R"("pausedUntil":"2026-12-16T18:00:00+01:00","pixels":10,"reason":"paused until 18:00",)"
                        R"("rule":"pause","state":"paused","storedMinutes":5,"until":"2026-12-16T18:00:00+01:00",)"
                        R"("version":"1.6.0.0"})"
                        "\n"));
    // An active status writes null ends and empty texts instead of leaving the keys out: the
    // reader demands "pausedUntil" and "reason" even here.
    const QByteArray active = statusJson(activeStatus());
    QCOMPARE(active, QByteArray(R"({"backend":"x11","minutes":5,"nextNudgeInMs":192000,"ownIdleMs":1500,)"
                                R"("pausedUntil":null,"pixels":10,"reason":"","rule":"","state":"active",)"
                                R"("storedMinutes":5,"until":null,"version":"1.6.0.0"})"
                                "\n"));
    const QJsonObject object = QJsonDocument::fromJson(active).object();
    QStringList keys = object.keys();
    keys.sort();
    // The complete set of twelve keys. A field added to the writer fails here and in the byte
    // texts above until it is entered in both.
    QCOMPARE(keys, QStringList({"backend", "minutes", "nextNudgeInMs", "ownIdleMs", "pausedUntil", "pixels", "reason",
                                "rule", "state", "storedMinutes", "until", "version"}));
    for (const char* name : {"backend", "reason", "rule", "state", "version"}) {
        QVERIFY2(object.value(QLatin1String(name)).isString(), name);
    }
    // Qt answers isDouble for whole JSON numbers as well; that these are written without a
    // fraction shows in the bytes above.
    for (const char* name : {"minutes", "storedMinutes", "pixels", "nextNudgeInMs", "ownIdleMs"}) {
        QVERIFY2(object.value(QLatin1String(name)).isDouble(), name);
    }
    QVERIFY(object.value(QLatin1String("until")).isNull());
    QVERIFY(object.value(QLatin1String("pausedUntil")).isNull());
}

void TestControlStatus::activeStatusCarriesNoPause()
{
    // paused stays false while an end, a reason and a rule are filled in. The writer has to drop
    // all three, since the reader refuses an active line carrying any of them, and what comes back
    // equals the plain sample.
    ControlStatus status = activeStatus();
    status.until = at("2026-12-16T18:00:00+01:00");
    status.reason = QStringLiteral("left over");
    status.rule = QStringLiteral("screen-locked");
    const std::optional<ControlStatus> parsed = parseStatusJson(statusJson(status));
    QVERIFY(parsed.has_value());
    QCOMPARE(*parsed, activeStatus());
}

void TestControlStatus::statusOfAnOlderInstance_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<ControlStatus>("status");
    // Byte for byte what the instances before "until" and "storedMinutes" answer: their "minutes" is the stored
    // interval, which is all they told.
    ControlStatus paused = pausedStatus(at("2026-12-16T18:00:00+01:00"), "paused: until 18:00");
    // The line has no "rule", so an empty one is expected in place of the sample's "pause". The
    // end is still expected in until, taken from "pausedUntil".
    paused.rule.clear();
    QTest::newRow("before the rules: no rule, no until, no stored minutes")
        << QByteArray(R"({"backend":"x11","minutes":5,"nextNudgeInMs":4320000,"ownIdleMs":1500,)"
                      R"("pausedUntil":"2026-12-16T18:00:00+01:00","pixels":10,"reason":"paused: until 18:00",)"
                      R"("state":"paused","version":"1.6.0.0"})"
                      "\n")
        << paused;
    ControlStatus locked = pausedStatus(std::nullopt, "paused: screen locked since 12:04");
    locked.rule = QStringLiteral("screen-locked");
    QTest::newRow("with the rules: no until, no stored minutes")
        << QByteArray(R"({"backend":"x11","minutes":5,"nextNudgeInMs":-1,"ownIdleMs":1500,"pausedUntil":null,)"
                      R"("pixels":10,"reason":"paused: screen locked since 12:04","rule":"screen-locked",)"
                      R"("state":"paused","version":"1.6.0.0"})"
                      "\n")
        << locked;
    // Three keys are missing, and what the reader fills in must give the plain sample: no rule, no
    // end, and 5 stored minutes taken from "minutes".
    QTest::newRow("active, as every earlier version wrote it")
        << QByteArray(R"({"backend":"x11","minutes":5,"nextNudgeInMs":192000,"ownIdleMs":1500,"pausedUntil":null,)"
                      R"("pixels":10,"reason":"","state":"active","version":"1.6.0.0"})"
                      "\n")
        << activeStatus();
    // A newer instance may add fields; they are passed over.
    QJsonObject newer = QJsonDocument::fromJson(statusJson(activeStatus())).object();
    // An array is a type that none of the twelve fields has, so this also shows that the value of
    // an unknown key is not checked.
    newer.insert(QLatin1String("somethingNew"), QJsonArray{1, 2});
    QTest::newRow("a field from a newer instance")
        << QByteArray(QJsonDocument(newer).toJson(QJsonDocument::Compact) + '\n') << activeStatus();
}

void TestControlStatus::statusOfAnOlderInstance()
{
    QFETCH(QByteArray, line);
    QFETCH(ControlStatus, status);
    QString why;
    const std::optional<ControlStatus> parsed = parseStatusJson(line, &why);
    QVERIFY2(parsed.has_value(), qPrintable(why));
    QCOMPARE(*parsed, status);
    // A missing "storedMinutes" takes the value of "minutes". The line with the new field does
    // have the key, but with the same 5, so the check holds there too.
    QCOMPARE(parsed->storedMinutes, parsed->minutes);
}

void TestControlStatus::statusRefused_data()
{
    QTest::addColumn<QByteArray>("line");
    // A part of the message to look for. For a wrong type or range it is the quoted key, which
    // shows that the refusal came from that field.
    QTest::addColumn<QString>("why");
    // "rule", "until" and "storedMinutes" may be missing: an older instance leaves them out.
    for (const char* name :
         {"state", "pausedUntil", "reason", "minutes", "pixels", "nextNudgeInMs", "ownIdleMs", "backend", "version"}) {
        QTest::addRow("no %s", name) << statusWith(QLatin1String(name), QJsonValue(QJsonValue::Undefined))
                                     << QStringLiteral("\"%1\" is missing").arg(QLatin1String(name));
    }
    QTest::newRow("state in capitals") << statusWith("state", "Active") << "\"state\"";
    QTest::newRow("state a number") << statusWith("state", 1) << "\"state\"";
    QTest::newRow("minutes a string") << statusWith("minutes", "5") << "\"minutes\"";
    QTest::newRow("minutes a fraction") << statusWith("minutes", 2.5) << "\"minutes\"";
    // 2^31 is 2147483648, one more than the largest int; a plain cast would turn it into a
    // negative interval.
    QTest::newRow("minutes past an int") << statusWith("minutes", qint64(1) << 31) << "\"minutes\"";
    QTest::newRow("stored minutes a string") << statusWith("storedMinutes", "10") << "\"storedMinutes\"";
    // The key may be left out, but when present it must hold a whole number that fits an int, and
    // null does not count as left out.
    QTest::newRow("stored minutes null") << statusWith("storedMinutes", QJsonValue(QJsonValue::Null))
                                         << "\"storedMinutes\"";
    QTest::newRow("stored minutes a fraction") << statusWith("storedMinutes", 2.5) << "\"storedMinutes\"";
    QTest::newRow("stored minutes past an int") << statusWith("storedMinutes", qint64(1) << 31) << "\"storedMinutes\"";
    QTest::newRow("pixels huge") << statusWith("pixels", 1e300) << "\"pixels\"";
    QTest::newRow("pixels null") << statusWith("pixels", QJsonValue(QJsonValue::Null)) << "\"pixels\"";
    // -1 is the lowest value with a meaning, nothing due, so -2 is the first one refused.
    QTest::newRow("next nudge below -1") << statusWith("nextNudgeInMs", -2) << "\"nextNudgeInMs\"";
    // 2^53 + 1 has no exact double: it would round to 2^53 and pass as a different number.
    QTest::newRow("next nudge past 2^53") << statusWith("nextNudgeInMs", (qint64(1) << 53) + 1) << "\"nextNudgeInMs\"";
    // Unlike nextNudgeInMs, this field has no -1 for "none".
    QTest::newRow("own idle negative") << statusWith("ownIdleMs", -1) << "\"ownIdleMs\"";
    QTest::newRow("own idle a bool") << statusWith("ownIdleMs", true) << "\"ownIdleMs\"";
    QTest::newRow("backend null") << statusWith("backend", QJsonValue(QJsonValue::Null)) << "\"backend\"";
    QTest::newRow("version a number") << statusWith("version", 1.6) << "\"version\"";
    QTest::newRow("reason an array") << statusWith("reason", QJsonArray()) << "\"reason\"";
    QTest::newRow("end a number") << statusWith("pausedUntil", 1'800'000'000) << "\"pausedUntil\"";
    QTest::newRow("until a number") << statusWith("until", 1'800'000'000) << "\"until\"";
    // "pausedUntil" is null here, so the two ends differ as well. The expected text shows that
    // "until" is read, and refused, before they are compared.
    QTest::newRow("until without offset") << statusWith("until", "2026-12-16T18:00:00") << "offset is missing";
    QTest::newRow("until and pausedUntil differ")
        << pausedWith("until", "2026-12-16T19:00:00+01:00") << "\"until\" and \"pausedUntil\" differ";
    // 17:00Z is the same instant as 18:00+01:00 and is refused all the same: the two ends must
    // agree in their offset, not just in the moment.
    QTest::newRow("until at another offset")
        << pausedWith("until", "2026-12-16T17:00:00Z") << "\"until\" and \"pausedUntil\" differ";
    QTest::newRow("until without pausedUntil's end")
        << pausedWith("until", QJsonValue(QJsonValue::Null)) << "\"until\" and \"pausedUntil\" differ";
    // The disagreement with the null "pausedUntil" is reported ahead of the contradiction with the
    // active state.
    QTest::newRow("active with an end in until")
        << statusWith("until", "2026-12-16T18:00:00+01:00") << "\"until\" and \"pausedUntil\" differ";
    QTest::newRow("end without offset") << statusWith("pausedUntil", "2026-12-16T18:00:00") << "offset is missing";
    // Both ends must hold the same moment to pass the comparison and reach the check against the
    // state. statusWith changes a single key, so the object is edited here.
    QJsonObject activeWithAnEnd = QJsonDocument::fromJson(statusJson(activeStatus())).object();
    activeWithAnEnd.insert(QLatin1String("until"), QLatin1String("2026-12-16T18:00:00+01:00"));
    activeWithAnEnd.insert(QLatin1String("pausedUntil"), QLatin1String("2026-12-16T18:00:00+01:00"));
    QTest::newRow("active with an end") << QJsonDocument(activeWithAnEnd).toJson(QJsonDocument::Compact) + '\n'
                                        << "active state with an end";
    // With "until" gone there is nothing to compare, and the end comes from "pausedUntil" alone.
    // The second edit works on the bytes and relies on the compact form, which has no space after
    // the colon.
    QTest::newRow("active with an end, as older instances wrote it")
        << statusWith("until", QJsonValue(QJsonValue::Undefined))
               .replace("\"pausedUntil\":null", "\"pausedUntil\":\"2026-12-16T18:00:00Z\"")
        << "active state with an end";
    QTest::newRow("active with a reason") << statusWith("reason", "paused") << "active state with an end or a reason";
    // A rule is refused with the same message, although its text names just the end and the
    // reason.
    QTest::newRow("active with a rule") << statusWith("rule", "on-battery") << "active state with an end or a reason";
    QTest::newRow("rule a number") << statusWith("rule", 3) << "\"rule\"";
    QTest::newRow("rule null") << statusWith("rule", QJsonValue(QJsonValue::Null)) << "\"rule\"";
    QTest::newRow("an array") << QByteArray("[]\n") << "not a JSON object";
    QTest::newRow("not JSON") << QByteArray("{state: active}\n") << "not JSON";
    // Forty bytes end inside the key "nextNudgeInMs". The line break is added again so that the
    // broken JSON is refused, not the missing end of the line.
    QTest::newRow("cut short") << statusJson(activeStatus()).left(40) + '\n' << "not JSON";
    QTest::newRow("no line break") << statusJson(activeStatus()).chopped(1) << "not ended by a line break";
    QTest::newRow("two lines") << statusJson(activeStatus()) + statusJson(activeStatus()) << "more than one line";
    ControlStatus longVersion = activeStatus();
    // The version alone is as long as the limit, so the other fields push the line past it. The
    // expected text spells the limit out as 4096 and has to change together with maxReplyBytes.
    longVersion.version = QString(maxReplyBytes, QLatin1Char('v'));
    QTest::newRow("too long") << statusJson(longVersion) << "longer than 4096 bytes";
}

void TestControlStatus::statusRefused()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, why);
    QString reason;
    QCOMPARE(parseStatusJson(line, &reason), std::nullopt);
    // A part is enough: "active state with an end" also matches the longer message that goes on
    // with "or a reason".
    QVERIFY2(reason.contains(why), qPrintable(reason));
}

void TestControlStatus::statusLine_data()
{
    QTest::addColumn<ControlStatus>("status");
    QTest::addColumn<QString>("line");
    QTest::newRow("active") << activeStatus()
                            << "active: nudging every 5 minutes by 10 pixels, next in 3m12s (backend x11)";
    // Checks the singular forms and the parts that fall away: "next in" at -1, the bracket of an
    // empty backend, and the note on the next start while both intervals are equal.
    ControlStatus oneOfEach = activeStatus();
    oneOfEach.minutes = 1;
    oneOfEach.storedMinutes = 1;
    oneOfEach.pixels = 1;
    oneOfEach.nextNudgeInMs = -1;
    oneOfEach.backend.clear();
    QTest::newRow("one minute, one pixel, nothing due, no backend")
        << oneOfEach << "active: nudging every 1 minute by 1 pixel";
    ControlStatus changed = activeStatus();
    changed.storedMinutes = 10;
    QTest::newRow("active, another interval from the next start")
        << changed
        << "active: nudging every 5 minutes by 10 pixels (every 10 minutes from the next start), next in 3m12s "
           "(backend x11)";
    // The row above holds its own copy, so the variable can be changed and used again.
    changed.storedMinutes = 1;
    QTest::newRow("active, one minute from the next start")
        << changed
        << "active: nudging every 5 minutes by 10 pixels (every 1 minute from the next start), next in 3m12s "
           "(backend x11)";
    // Paused: the instance's own words, the same its tray shows, with the time left counted here.
    QTest::newRow("paused until today") << pausedStatus(at("2026-12-16T18:00:00+01:00"), "paused until 18:00")
                                        << "paused until 18:00 (in 1h12m): nudging every 5 minutes by 10 pixels "
                                           "(backend x11)";
    // The time left is counted from the end, not taken from nextNudgeInMs: the sample still holds
    // 1h12m there, while 16:48 to 18:00 on the next day is 25h12m. Hours are not turned into days.
    QTest::newRow("paused until tomorrow") << pausedStatus(at("2026-12-17T18:00:00+01:00"), "paused until Thu 18:00")
                                           << "paused until Thu 18:00 (in 25h12m): nudging every 5 minutes by 10 "
                                              "pixels (backend x11)";
    // 16:00 is 48 minutes before now, so the bracket with the time left falls away while the
    // instance's words stay.
    QTest::newRow("paused until a moment passed") << pausedStatus(at("2026-12-16T16:00:00+01:00"), "paused until 16:00")
                                                  << "paused until 16:00: nudging every 5 minutes by 10 pixels "
                                                     "(backend x11)";
    QTest::newRow("paused until resumed") << pausedStatus(std::nullopt, "paused until resumed")
                                          << "paused until resumed: nudging every 5 minutes by 10 pixels (backend "
                                             "x11)";
    ControlStatus pausedChanged = pausedStatus(std::nullopt, "paused until resumed");
    pausedChanged.storedMinutes = 10;
    QTest::newRow("paused, another interval from the next start")
        << pausedChanged
        << "paused until resumed: nudging every 5 minutes by 10 pixels (every 10 minutes from the next start) "
           "(backend x11)";
    QTest::newRow("an older instance's words") << pausedStatus(at("2026-12-16T18:00:00+01:00"), "paused: until 18:00")
                                               << "paused: until 18:00 (in 1h12m): nudging every 5 minutes by 10 "
                                                  "pixels (backend x11)";
    // Without words of the instance's own, the end is named in the zone of now.
    QTest::newRow("the end shown in the zone of now") << pausedStatus(at("2026-12-16T17:00:00Z"), "")
                                                      << "paused until 18:00 (in 1h12m): nudging every 5 minutes by 10 "
                                                         "pixels (backend x11)";
    // An end on another day gets its weekday, unlike the 18:00 of the same day above; from 16:48
    // to 08:00 is 15h12m.
    QTest::newRow("no reason, an end tomorrow") << pausedStatus(at("2026-12-17T08:00:00+01:00"), "")
                                                << "paused until Thu 08:00 (in 15h12m): nudging every 5 minutes by 10 "
                                                   "pixels (backend x11)";
    QTest::newRow("no reason, no end") << pausedStatus(std::nullopt, "")
                                       << "paused: nudging every 5 minutes by 10 pixels (backend x11)";
    // The reason is passed on whole, so its own colon stays and the line has two.
    ControlStatus locked = pausedStatus(std::nullopt, "paused: screen locked since 12:04");
    locked.rule = QStringLiteral("screen-locked");
    QTest::newRow("a locked screen") << locked
                                     << "paused: screen locked since 12:04: nudging every 5 minutes by 10 pixels "
                                        "(backend x11)";
    ControlStatus evening = pausedStatus(at("2026-12-17T08:00:00+01:00"), "paused: outside working hours until "
                                                                          "Thu 08:00");
    // The rule's name does not show up in the expected line; the words come from reason.
    evening.rule = QStringLiteral("outside-working-hours");
    QTest::newRow("outside working hours") << evening
                                           << "paused: outside working hours until Thu 08:00 (in 15h12m): nudging "
                                              "every 5 minutes by 10 pixels (backend x11)";
}

void TestControlStatus::statusLine()
{
    QFETCH(ControlStatus, status);
    QFETCH(QString, line);
    // In December Berlin is at +01:00, the offset of most sample ends, so an end of 17:00Z has to
    // be named as 18:00.
    const QDateTime now(QDate(2026, 12, 16), QTime(16, 48), QTimeZone("Europe/Berlin"));
    // The default locale belongs to the whole process, and weekdays such as "Thu" are expected in
    // English. A default-constructed QLocale is a copy of the current default, kept so that it can
    // be put back.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    // Qualified because inside the class the plain name finds the test slot.
    const QString found = quivvo::statusLine(status, now);
    // Put back ahead of the comparison, since a failing QCOMPARE returns at once and would leave
    // the setting to the rows that follow.
    QLocale::setDefault(saved);
    QCOMPARE(found, line);
}

// No application object is created, so the functions under test have to manage without one.
QTEST_APPLESS_MAIN(TestControlStatus)
#include "tst_controlstatus.moc"
