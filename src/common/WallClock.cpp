#include "WallClock.h"

#include <algorithm>
#include <QLocale>

namespace quivvo {

namespace {

constexpr qint64 msPerDay = 24 * 60 * 60 * 1000;

qint64 offsetMsAt(const QTimeZone& zone, qint64 utcMs)
{
    return qint64(zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(utcMs, QTimeZone::utc()))) * 1000;
}

/** The same as instantsShowing(), for a reading written as if it were UTC, in milliseconds since the epoch. */
std::vector<qint64> instantsShowingMs(const QTimeZone& zone, qint64 wall)
{
    // Every offset in force within two days of the reading: any change of the clocks near it is among them.
    std::vector<qint64> offsets;
    for (const qint64 probe : {wall - 2 * msPerDay, wall, wall + 2 * msPerDay}) {
        const qint64 offset = offsetMsAt(zone, probe);
        offsets.push_back(offset);
        offsets.push_back(offsetMsAt(zone, wall - offset));
    }
    std::sort(offsets.begin(), offsets.end());
    offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());

    std::vector<qint64> instants;
    for (const qint64 offset : offsets) {
        if (offsetMsAt(zone, wall - offset) == offset) {
            instants.push_back(wall - offset);
        }
    }
    if (!instants.empty()) {
        std::sort(instants.begin(), instants.end());
        return instants;
    }
    // Skipped: before the jump the clocks show less than wall, from it on more. Find the jump between the
    // instant at the larger offset (before it) and the one at the smaller (after it).
    qint64 before = wall - offsets.back();
    qint64 after = wall - offsets.front();
    while (after - before > 1) {
        const qint64 middle = before + (after - before) / 2;
        if (middle + offsetMsAt(zone, middle) > wall) {
            after = middle;
        } else {
            before = middle;
        }
    }
    return {after};
}

} // namespace

std::vector<QDateTime> instantsShowing(QDate date, QTime time, const QTimeZone& zone)
{
    if (!date.isValid() || !time.isValid() || !zone.isValid()) {
        return {};
    }
    std::vector<QDateTime> moments;
    for (const qint64 instant : instantsShowingMs(zone, QDateTime(date, time, QTimeZone::utc()).toMSecsSinceEpoch())) {
        moments.push_back(QDateTime::fromMSecsSinceEpoch(instant, zone));
    }
    return moments;
}

QDateTime firstInstantShowing(QDate date, QTime time, const QTimeZone& zone)
{
    const std::vector<QDateTime> moments = instantsShowing(date, time, zone);
    return moments.empty() ? QDateTime() : moments.front();
}

QDateTime nextOccurrence(QTime clock, const QDateTime& now, const QTimeZone& zone)
{
    if (!clock.isValid() || !now.isValid() || !zone.isValid()) {
        return {};
    }
    const QDate today = now.toTimeZone(zone).date();
    // Yesterday's date as well, for a zone that turns its clocks back across midnight.
    QDateTime next;
    for (int day = -1; day <= 2; ++day) {
        for (const QDateTime& instant : instantsShowing(today.addDays(day), clock, zone)) {
            if (instant > now && (!next.isValid() || instant < next)) {
                next = instant;
            }
        }
    }
    return next;
}

std::optional<QTimeZone> systemZone(QString* name)
{
    // What TZ asks for decides, as it does for the C library: Qt may fall back to UTC for a zone it does not know,
    // and knows no zone by the path of its file (":/usr/share/zoneinfo/Europe/Berlin"), which the C library takes.
    QByteArray asked = qgetenv("TZ");
    if (asked.startsWith(':')) {
        asked = asked.mid(1);
    }
    if (!asked.isEmpty()) {
        const QByteArray folder = QByteArrayLiteral("/zoneinfo/");
        const qsizetype inFolder = asked.lastIndexOf(folder);
        const QTimeZone zone(asked.startsWith('/') && inFolder >= 0 ? asked.mid(inFolder + folder.size()) : asked);
        if (zone.isValid()) {
            return zone;
        }
    } else if (const QTimeZone zone = QTimeZone::systemTimeZone(); zone.isValid()) {
        return zone;
    }
    if (name != nullptr) {
        *name = QString::fromLocal8Bit(asked.isEmpty() ? QTimeZone::systemTimeZoneId() : asked);
    }
    return std::nullopt;
}

QTimeZone localZone()
{
    return systemZone().value_or(QTimeZone::utc());
}

QString momentInWords(const QDateTime& moment, const QDateTime& now, const QTimeZone& zone)
{
    const QDateTime there = moment.toTimeZone(zone);
    const QLocale locale;
    QString when = locale.toString(there.time(), QLocale::ShortFormat);
    if (there.date() != now.toTimeZone(zone).date()) {
        when = locale.toString(there.date(), QStringLiteral("ddd")) + QLatin1Char(' ') + when;
    }
    return when;
}

} // namespace quivvo
