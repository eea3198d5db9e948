#include "ControlStatus.h"

#include "common/Refusal.h"
#include "common/TimeText.h"
#include "common/WallClock.h"
#include "ControlRequest.h"

#include <array>
#include <limits>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QTimeZone>

namespace quivvo {

namespace {

// The largest whole number a JSON reader that keeps numbers in doubles still reads exactly.
constexpr qint64 largestExactJsonNumber = qint64(1) << 53;

/** A whole JSON number in lowest .. highest; empty for anything else. */
std::optional<qint64> wholeNumber(const QJsonValue& value, qint64 lowest, qint64 highest)
{
    if (!value.isDouble()) {
        return std::nullopt;
    }
    // A double first, so that 1e300 and 2.5 are refused before they are made into integers.
    const double asDouble = value.toDouble();
    if (!(asDouble >= double(lowest) && asDouble <= double(highest)) || asDouble != double(qint64(asDouble))) {
        return std::nullopt;
    }
    const qint64 number = value.toInteger(lowest - 1);
    if (number < lowest || number > highest) {
        return std::nullopt;
    }
    return number;
}

/** An end as the status writes it: a moment, or null. */
std::optional<std::optional<QDateTime>> endField(const QJsonValue& value, const char* name, QString* why)
{
    if (value.isNull()) {
        return std::optional<QDateTime>();
    }
    if (!value.isString()) {
        return refuse<std::optional<QDateTime>>(
            why, QStringLiteral("\"%1\" is missing or not a date and time or null").arg(QLatin1String(name)));
    }
    QString problem;
    const std::optional<QDateTime> moment = parseIsoWithOffset(value.toString(), &problem);
    if (!moment) {
        return refuse<std::optional<QDateTime>>(why, QStringLiteral("\"%1\": %2").arg(QLatin1String(name), problem));
    }
    return moment;
}

QString plural(int count, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

} // namespace

bool operator==(const ControlStatus& a, const ControlStatus& b)
{
    return a.paused == b.paused && sameMoment(a.until, b.until) && a.reason == b.reason && a.rule == b.rule &&
           a.minutes == b.minutes && a.storedMinutes == b.storedMinutes && a.pixels == b.pixels &&
           a.nextNudgeInMs == b.nextNudgeInMs && a.ownIdleMs == b.ownIdleMs && a.backend == b.backend &&
           a.version == b.version;
}

QByteArray statusJson(const ControlStatus& status)
{
    QJsonObject object;
    object.insert(QLatin1String("state"), status.paused ? QLatin1String("paused") : QLatin1String("active"));
    QString until;
    if (status.paused && status.until) {
        until = isoWithOffset(*status.until);
    }
    const QJsonValue end = until.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(until);
    object.insert(QLatin1String("until"), end);
    // Named so when only the user's pause had an end; it has carried every rule's end since, as "until" does.
    object.insert(QLatin1String("pausedUntil"), end);
    object.insert(QLatin1String("reason"), status.paused ? status.reason : QString());
    object.insert(QLatin1String("rule"), status.paused ? status.rule : QString());
    object.insert(QLatin1String("minutes"), status.minutes);
    object.insert(QLatin1String("storedMinutes"), status.storedMinutes);
    object.insert(QLatin1String("pixels"), status.pixels);
    object.insert(QLatin1String("nextNudgeInMs"), status.nextNudgeInMs);
    object.insert(QLatin1String("ownIdleMs"), status.ownIdleMs);
    object.insert(QLatin1String("backend"), status.backend);
    object.insert(QLatin1String("version"), status.version);
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<ControlStatus> parseStatusJson(QByteArrayView line, QString* why)
{
    if (!isOneLine(line, maxReplyBytes, why)) {
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line.chopped(1).toByteArray(), &error);
    if (error.error != QJsonParseError::NoError) {
        return refuse<ControlStatus>(
            why, QStringLiteral("not JSON: %1 at byte %2").arg(error.errorString()).arg(error.offset));
    }
    if (!document.isObject()) {
        return refuse<ControlStatus>(why, QStringLiteral("not a JSON object"));
    }
    const QJsonObject object = document.object();
    const auto field = [&object](const char* name) {
        return object.value(QLatin1String(name));
    };
    const auto wrong = [why](const char* name, const char* expected) {
        return refuse<ControlStatus>(
            why, QStringLiteral("\"%1\" is missing or not %2").arg(QLatin1String(name), QLatin1String(expected)));
    };

    ControlStatus status;
    const QJsonValue state = field("state");
    if (state == QJsonValue(QLatin1String("paused"))) {
        status.paused = true;
    } else if (state != QJsonValue(QLatin1String("active"))) {
        return wrong("state", "\"active\" or \"paused\"");
    }
    const auto pausedUntil = endField(field("pausedUntil"), "pausedUntil", why);
    if (!pausedUntil) {
        return std::nullopt;
    }
    status.until = *pausedUntil;
    // "until" came after "pausedUntil": an older instance writes only the latter.
    if (const QJsonValue until = field("until"); !until.isUndefined()) {
        const auto end = endField(until, "until", why);
        if (!end) {
            return std::nullopt;
        }
        if (!sameMoment(*end, status.until)) {
            return refuse<ControlStatus>(why, QStringLiteral("\"until\" and \"pausedUntil\" differ"));
        }
    }
    struct Text {
        const char* name;
        QString* into;
    };
    for (const Text& text :
         {Text{"reason", &status.reason}, Text{"backend", &status.backend}, Text{"version", &status.version}}) {
        const QJsonValue value = field(text.name);
        if (!value.isString()) {
            return wrong(text.name, "a string");
        }
        *text.into = value.toString();
    }
    // Named only since the rules came; an older instance leaves it out.
    if (const QJsonValue rule = field("rule"); rule.isString()) {
        status.rule = rule.toString();
    } else if (!rule.isUndefined()) {
        return wrong("rule", "a string");
    }
    struct Number {
        const char* name;
        qint64 lowest;
        qint64 highest;
        const char* expected;
    };
    constexpr qint64 intLowest = std::numeric_limits<int>::min();
    constexpr qint64 intHighest = std::numeric_limits<int>::max();
    std::array<qint64, 4> numbers{};
    const std::array<Number, 4> ranges{{
        {"minutes", intLowest, intHighest, "a whole number that fits an int"},
        {"pixels", intLowest, intHighest, "a whole number that fits an int"},
        {"nextNudgeInMs", -1, largestExactJsonNumber, "a whole number from -1 to 2^53"},
        {"ownIdleMs", 0, largestExactJsonNumber, "a whole number from 0 to 2^53"},
    }};
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const std::optional<qint64> number = wholeNumber(field(ranges[i].name), ranges[i].lowest, ranges[i].highest);
        if (!number) {
            return wrong(ranges[i].name, ranges[i].expected);
        }
        numbers[i] = *number;
    }
    status.minutes = int(numbers[0]);
    status.pixels = int(numbers[1]);
    status.nextNudgeInMs = numbers[2];
    status.ownIdleMs = numbers[3];
    // Told only since the interval in use is reported; an older instance reported the stored one as "minutes".
    status.storedMinutes = status.minutes;
    if (const QJsonValue stored = field("storedMinutes"); !stored.isUndefined()) {
        const std::optional<qint64> number = wholeNumber(stored, intLowest, intHighest);
        if (!number) {
            return wrong("storedMinutes", "a whole number that fits an int");
        }
        status.storedMinutes = int(*number);
    }
    if (!status.paused && (status.until || !status.reason.isEmpty() || !status.rule.isEmpty())) {
        return refuse<ControlStatus>(why, QStringLiteral("an active state with an end or a reason for a pause"));
    }
    return status;
}

QString statusLine(const ControlStatus& status, const QDateTime& now)
{
    QString nudging = QStringLiteral("nudging every %1 by %2")
                          .arg(plural(status.minutes, "minute", "minutes"), plural(status.pixels, "pixel", "pixels"));
    if (status.storedMinutes != status.minutes) {
        nudging +=
            QStringLiteral(" (every %1 from the next start)").arg(plural(status.storedMinutes, "minute", "minutes"));
    }
    const bool ends = status.until && status.until->isValid();
    QString line;
    if (!status.paused) {
        line = QStringLiteral("active: ") + nudging;
        if (status.nextNudgeInMs >= 0) {
            line += QStringLiteral(", next in ") + formatDuration(status.nextNudgeInMs);
        }
    } else {
        // The instance's own words, which its tray shows too; an instance that gives none is named by its end.
        line = status.reason;
        if (line.isEmpty()) {
            // Local time is the machine's zone, which stays UTC where TZ names one Qt does not know.
            const QTimeZone zone = now.timeSpec() == Qt::LocalTime ? localZone() : now.timeZone();
            line = ends ? QStringLiteral("paused until ") + momentInWords(*status.until, now, zone)
                        : QStringLiteral("paused");
        }
        if (ends) {
            const qint64 remaining = now.msecsTo(*status.until);
            if (remaining > 0) {
                line += QStringLiteral(" (in %1)").arg(formatDuration(remaining));
            }
        }
        line += QStringLiteral(": ") + nudging;
    }
    if (!status.backend.isEmpty()) {
        line += QStringLiteral(" (backend %1)").arg(status.backend);
    }
    return line;
}

} // namespace quivvo
