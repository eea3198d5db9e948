#include "TimeText.h"

#include "Refusal.h"

#include <algorithm>
#include <array>
#include <QTimeZone>

namespace quivvo {

namespace {

constexpr qint64 msPerSecond = 1000;
constexpr qint64 msPerMinute = 60 * msPerSecond;
constexpr qint64 msPerHour = 60 * msPerMinute;
// The widest offset any zone has used; an end written with more is a mistake, not a place.
constexpr int maxOffsetSeconds = 14 * 3600;

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

/** A character for a message: itself when it can be shown, its code point otherwise. */
QString quoted(QChar c)
{
    if (c.isPrint() && !c.isSpace()) {
        return QStringLiteral("'%1'").arg(c);
    }
    // As a number: Qt 6.11 takes no char16_t in arg()'s numeric forms.
    return QStringLiteral("U+%1").arg(uint(c.unicode()), 4, 16, QLatin1Char('0')).toUpper();
}

// ---- durations ----

struct Unit {
    QChar letter;
    qint64 ms;
};
constexpr std::array<Unit, 3> units{{{u'h', msPerHour}, {u'm', msPerMinute}, {u's', msPerSecond}}};

int unitIndex(QChar c)
{
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (units[i].letter == c) {
            return int(i);
        }
    }
    return -1;
}

/** Why a character cannot be where a number or a unit should be. */
QString misplaced(QChar c)
{
    if (c == QLatin1Char('+') || c == QLatin1Char('-')) {
        return QStringLiteral("a sign is not allowed");
    }
    if (c.isSpace()) {
        return QStringLiteral("spaces are not allowed");
    }
    if (c == QLatin1Char('.') || c == QLatin1Char(',')) {
        return QStringLiteral("only whole numbers are allowed");
    }
    if (unitIndex(c.toLower()) >= 0) {
        return QStringLiteral("units are written in lower case: h, m, s");
    }
    return QStringLiteral("unexpected character %1").arg(quoted(c));
}

QString tooLongForAPause()
{
    return QStringLiteral("longer than the longest pause, 168h (7 days)");
}

/** Digits at @p at .. @p at + @p count as a number; -1 when one of them is not a digit. */
int digitsAt(QStringView text, qsizetype at, qsizetype count)
{
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        if (!isAsciiDigit(text[i])) {
            return -1;
        }
        value = value * 10 + (text[i].unicode() - u'0');
    }
    return value;
}

} // namespace

// ---- durations ----

std::optional<qint64> parseDuration(QStringView text, QString* why)
{
    if (text.isEmpty()) {
        return refuse<qint64>(why, QStringLiteral("empty; write it as e.g. 90s, 30m, 2h or 1h30m"));
    }
    std::size_t nextUnit = 0; // the units still allowed start here
    qint64 total = 0;
    bool tooLong = false;
    qsizetype at = 0;
    while (at < text.size()) {
        const qsizetype start = at;
        qint64 number = 0;
        while (at < text.size() && isAsciiDigit(text[at])) {
            // Past the cap the number stops growing, so no number of digits can overflow it.
            number = std::min(number * 10 + (text[at].unicode() - u'0'), maxPauseMs + 1);
            ++at;
        }
        if (at == start) {
            const QChar c = text[at];
            if (unitIndex(c) >= 0) {
                return refuse<qint64>(why, QStringLiteral("'%1' has no number before it").arg(c));
            }
            return refuse<qint64>(why, misplaced(c));
        }
        if (at == text.size()) {
            return refuse<qint64>(why,
                                  QStringLiteral("'%1' has no unit; add h, m or s").arg(text.sliced(start).toString()));
        }
        const QChar c = text[at];
        const int unit = unitIndex(c);
        if (unit < 0) {
            if (!c.isLetter() || unitIndex(c.toLower()) >= 0) {
                return refuse<qint64>(why, misplaced(c));
            }
            return refuse<qint64>(why, QStringLiteral("unknown unit %1; use h, m or s").arg(quoted(c)));
        }
        if (std::size_t(unit) < nextUnit) {
            return refuse<qint64>(why, QStringLiteral("the units go in the order h, m, s, each at most once"));
        }
        nextUnit = std::size_t(unit) + 1;
        ++at;
        if (number > maxPauseMs / units[unit].ms) {
            tooLong = true;
        } else {
            total += number * units[unit].ms;
        }
    }
    if (tooLong || total > maxPauseMs) {
        return refuse<qint64>(why, tooLongForAPause());
    }
    if (total == 0) {
        return refuse<qint64>(why, QStringLiteral("a pause must be longer than zero"));
    }
    return total;
}

QString formatDuration(qint64 ms)
{
    if (ms <= 0) {
        return QStringLiteral("0s");
    }
    const qint64 seconds = ms / msPerSecond + (ms % msPerSecond != 0 ? 1 : 0);
    if (seconds < 3600) {
        const qint64 minutes = seconds / 60;
        const qint64 rest = seconds % 60;
        QString text;
        if (minutes > 0) {
            text += QStringLiteral("%1m").arg(minutes);
        }
        if (rest > 0 || minutes == 0) {
            text += QStringLiteral("%1s").arg(rest);
        }
        return text;
    }
    const qint64 minutes = seconds / 60 + (seconds % 60 != 0 ? 1 : 0);
    QString text = QStringLiteral("%1h").arg(minutes / 60);
    if (minutes % 60 != 0) {
        text += QStringLiteral("%1m").arg(minutes % 60);
    }
    return text;
}

// ---- times of day ----

std::optional<QTime> parseClockTime(QStringView text, QString* why)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    const bool shaped = (colon == 1 || colon == 2) && text.size() == colon + 3 && digitsAt(text, 0, colon) >= 0 &&
                        digitsAt(text, colon + 1, 2) >= 0;
    if (!shaped) {
        return refuse<QTime>(why, QStringLiteral("write it as H:MM or HH:MM, e.g. 7:30 or 18:00"));
    }
    const int hour = digitsAt(text, 0, colon);
    const int minute = digitsAt(text, colon + 1, 2);
    if (hour > 23) {
        return refuse<QTime>(why, QStringLiteral("the hour must be 0 to 23"));
    }
    if (minute > 59) {
        return refuse<QTime>(why, QStringLiteral("the minutes must be 00 to 59"));
    }
    return QTime(hour, minute);
}

// ---- moments on the wire ----

QString isoWithOffset(const QDateTime& moment)
{
    if (!moment.isValid()) {
        return {};
    }
    int offset = moment.offsetFromUtc();
    // The local mean time of old dates has offsets in seconds, which ISO 8601 cannot write; such a moment, and
    // one given an offset no zone has, is written in UTC.
    if (offset % 60 != 0 || offset > maxOffsetSeconds || offset < -maxOffsetSeconds) {
        offset = 0;
    }
    const QDateTime there = moment.toOffsetFromUtc(offset);
    if (there.date().year() < 1 || there.date().year() > 9999) {
        return {};
    }
    return there.toString(Qt::ISODate);
}

std::optional<QDateTime> parseIsoWithOffset(QStringView text, QString* why)
{
    const auto misshapen = [why] {
        return refuse<QDateTime>(why, QStringLiteral("write it as e.g. 2026-12-16T18:00:00+01:00"));
    };
    // YYYY-MM-DDTHH:MM:SS
    constexpr qsizetype localLength = 19;
    if (text.size() < localLength) {
        return misshapen();
    }
    const auto at = [text](qsizetype i, char c) {
        return text[i] == QLatin1Char(c);
    };
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    if (!at(4, '-') || !at(7, '-') || !at(10, 'T') || !at(13, ':') || !at(16, ':') ||
        std::min({year, month, day, hour, minute, second}) < 0) {
        return misshapen();
    }
    const QStringView zone = text.sliced(localLength);
    int offset = 0;
    if (zone.isEmpty()) {
        return refuse<QDateTime>(why, QStringLiteral("the offset is missing; add Z or +HH:MM"));
    }
    if (zone != QLatin1String("Z")) {
        const bool signed_ = zone[0] == QLatin1Char('+') || zone[0] == QLatin1Char('-');
        const int offsetHours = zone.size() == 6 ? digitsAt(zone, 1, 2) : -1;
        const int offsetMinutes = zone.size() == 6 ? digitsAt(zone, 4, 2) : -1;
        if (!signed_ || zone.size() != 6 || zone[3] != QLatin1Char(':') || offsetHours < 0 || offsetMinutes < 0) {
            return misshapen();
        }
        offset = offsetHours * 3600 + offsetMinutes * 60;
        if (offsetMinutes > 59 || offset > maxOffsetSeconds) {
            return refuse<QDateTime>(why, QStringLiteral("the offset must be -14:00 to +14:00"));
        }
        if (zone[0] == QLatin1Char('-')) {
            if (offset == 0) {
                return refuse<QDateTime>(why, QStringLiteral("-00:00 leaves the offset unknown; write Z or +00:00"));
            }
            offset = -offset;
        }
    }
    if (!QDate::isValid(year, month, day)) {
        return refuse<QDateTime>(why, QStringLiteral("there is no such date"));
    }
    if (!QTime::isValid(hour, minute, second)) {
        return refuse<QDateTime>(why, QStringLiteral("there is no such time of day"));
    }
    const QDateTime asUtc(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc());
    return asUtc.addSecs(-offset).toOffsetFromUtc(offset);
}

bool sameMoment(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b)
{
    if (a.has_value() != b.has_value()) {
        return false;
    }
    if (!a) {
        return true;
    }
    if (a->isValid() != b->isValid()) {
        return false;
    }
    return !a->isValid() ||
           (a->toMSecsSinceEpoch() == b->toMSecsSinceEpoch() && a->offsetFromUtc() == b->offsetFromUtc());
}

} // namespace quivvo
