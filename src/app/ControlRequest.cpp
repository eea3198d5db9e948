/*
 * Translates between typed values and the text that people write or that two instances of the
 * program exchange: durations, times of day, moments with an offset, request lines, status objects
 * and replies. Each wire format has an encoder and a strict parser, and both work on one line that
 * ends with a line break. Encoders return an empty array for a value the format cannot carry.
 * Parsers return an empty optional and, if the caller passed a string for it, the reason. The
 * functions keep no state; where the current time matters, the caller passes it in.
 */
#include "ControlRequest.h"

#include <algorithm>
#include <array>
#include <limits>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <vector>

namespace quivvo {

namespace {

constexpr qint64 msPerSecond = 1000;
constexpr qint64 msPerMinute = 60 * msPerSecond;
constexpr qint64 msPerHour = 60 * msPerMinute;
constexpr qint64 msPerDay = 24 * msPerHour;
// The largest whole number a JSON reader that keeps numbers in doubles still reads exactly.
constexpr qint64 largestExactJsonNumber = qint64(1) << 53;
// The widest offset any zone has used; an end written with more is a mistake, not a place.
constexpr int maxOffsetSeconds = 14 * 3600;

// Lets a parser store the reason and fail in one return statement. T has to be named by the
// caller, since nothing in the arguments reveals it. A null why means the caller does not want the
// reason.
template <typename T> std::optional<T> refuse(QString* why, const QString& reason)
{
    if (why != nullptr) {
        *why = reason;
    }
    return std::nullopt;
}

// Restricted to ASCII because the callers compute a digit's value by subtracting '0';
// QChar::isDigit would also accept the digits of other scripts, for which that sum is wrong.
bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

/** A character for a message: itself when it can be shown, its code point otherwise. */
QString quoted(QChar c)
{
    if (c.isPrint() && !c.isSpace()) {
        return QStringLiteral("'%1'").arg(c);
    }
    // At least four hexadecimal digits, padded with zeros: a tab becomes U+0009.
    return QStringLiteral("U+%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toUpper();
}

// ---- durations ----

struct Unit {
    QChar letter;
    qint64 ms;
};
// The order carries meaning: parseDuration compares positions in this table to enforce hours
// before minutes before seconds. The table also bounds the index that unitIndex returns.
constexpr std::array<Unit, 3> units{{{u'h', msPerHour}, {u'm', msPerMinute}, {u's', msPerSecond}}};

int unitIndex(QChar c)
{
    // The comparison respects case, so 'H' gives -1; misplaced relies on this to tell a capital
    // unit from a valid one.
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
    // Callers come here only with characters that are no unit as written, so a match after
    // lowering means a capital such as 'H'.
    if (unitIndex(c.toLower()) >= 0) {
        return QStringLiteral("units are written in lower case: h, m, s");
    }
    return QStringLiteral("unexpected character %1").arg(quoted(c));
}

QString tooLongForAPause()
{
    return QStringLiteral("longer than the longest pause, 168h (7 days)");
}

// ---- moments ----

qint64 offsetMsAt(const QTimeZone& zone, qint64 utcMs)
{
    // Qt reports offsets in seconds; they are scaled here so that callers can add and subtract
    // them from millisecond instants directly.
    return qint64(zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(utcMs, QTimeZone::utc()))) * msPerSecond;
}

/**
 * The instants at which the clocks of @p zone show @p wall (a date and time of the wall clock, counted as if it
 * were UTC), in order: one, two in an hour the clocks repeat, and for a time they skip, the instant they jump.
 */
std::vector<qint64> instantsShowing(const QTimeZone& zone, qint64 wall)
{
    // Gathers every offset that might apply near wall. The zone is asked two days before, at and
    // after it, and once more at the instant each answer leads to. The list holds candidates only;
    // the next loop decides which of them are real.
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
        // A candidate counts only if the zone really has that offset at the instant it yields.
        // When clocks go back from +02:00 to +01:00 at 03:00, a wall time of 02:30 passes twice,
        // as 00:30 and 01:30 UTC.
        if (offsetMsAt(zone, wall - offset) == offset) {
            instants.push_back(wall - offset);
        }
    }
    if (!instants.empty()) {
        // Ascending offsets give descending instants, since a larger offset is subtracted, so the
        // order promised to the caller has to be restored.
        std::sort(instants.begin(), instants.end());
        return instants;
    }
    // Skipped: before the jump the clocks show less than wall, from it on more. Find the jump between the
    // instant at the larger offset (before it) and the one at the smaller (after it).
    qint64 before = wall - offsets.back();
    // At least two different offsets exist here, so before is less than after: had all probes
    // agreed on one offset, it would have passed the test above.
    qint64 after = wall - offsets.front();
    // Bisection that keeps before where the clocks show at most wall and after where they show
    // more. With a jump from 02:00 to 03:00 at 01:00 UTC and a wall time of 02:30, it starts
    // between 00:30 and 01:30 UTC and closes in on 01:00 UTC, to the millisecond.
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

QDateTime inZoneOf(const QDateTime& moment, const QDateTime& reference)
{
    // Only the representation changes, not the instant. The kind of time has to be told apart
    // because a fixed offset and a named zone are carried over by different calls.
    switch (reference.timeSpec()) {
    case Qt::LocalTime:
        return moment.toLocalTime();
    case Qt::UTC:
        return moment.toUTC();
    case Qt::OffsetFromUTC:
        return moment.toOffsetFromUtc(reference.offsetFromUtc());
    case Qt::TimeZone:
        return moment.toTimeZone(reference.timeZone());
    }
    return moment;
}

bool sameMoment(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b)
{
    // Two absent values are equal, and so are two invalid ones; an absent and an invalid one
    // differ.
    if (a.has_value() != b.has_value()) {
        return false;
    }
    if (!a) {
        return true;
    }
    if (a->isValid() != b->isValid()) {
        return false;
    }
    // The offset counts as well as the instant: 18:00+01:00 and 17:00Z are the same instant but
    // compare as different, because the offset is part of what goes over the wire.
    return !a->isValid() ||
           (a->toMSecsSinceEpoch() == b->toMSecsSinceEpoch() && a->offsetFromUtc() == b->offsetFromUtc());
}

/** Digits at @p at .. @p at + @p count as a number; -1 when one of them is not a digit. */
int digitsAt(QStringView text, qsizetype at, qsizetype count)
{
    // Reads without checking the length, so the caller must make sure that the whole range lies
    // inside text. The callers here ask for at most four digits, which cannot overflow an int.
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        if (!isAsciiDigit(text[i])) {
            return -1;
        }
        value = value * 10 + (text[i].unicode() - u'0');
    }
    return value;
}

// ---- the request line ----

struct Word {
    ControlRequest::Kind kind;
    QByteArrayView text;
};
// Used in both directions, by wordOf for writing and by parseRequest for reading, so the two
// cannot disagree on a spelling. A new kind needs an entry here, and a larger array size, before
// it can be sent.
constexpr std::array<Word, 7> words{{
    {ControlRequest::Kind::Show, "show"},
    {ControlRequest::Kind::Status, "status"},
    {ControlRequest::Kind::Pause, "pause"},
    {ControlRequest::Kind::PauseUntil, "pause-until"},
    {ControlRequest::Kind::Resume, "resume"},
    {ControlRequest::Kind::Toggle, "toggle"},
    {ControlRequest::Kind::Quit, "quit"},
}};

QByteArrayView wordOf(ControlRequest::Kind kind)
{
    for (const Word& word : words) {
        if (word.kind == kind) {
            return word.text;
        }
    }
    // An empty word marks a kind that is not in the table; encodeRequest turns it into an empty
    // result.
    return {};
}

/** Whether a line ends with its '\n' and has no other; @p why says otherwise. */
bool isOneLine(QByteArrayView line, qsizetype limit, QString* why)
{
    // The limit includes the line break. Size is tested first, so an overlong input is refused
    // without searching it.
    if (line.size() > limit) {
        // Called only to store the reason; the optional it returns is dropped.
        refuse<bool>(why, QStringLiteral("longer than %1 bytes").arg(limit));
        return false;
    }
    if (line.isEmpty() || line.back() != '\n') {
        refuse<bool>(why, QStringLiteral("not ended by a line break"));
        return false;
    }
    // The search leaves out the final byte, which the test above has shown to be a line break.
    if (line.chopped(1).contains('\n')) {
        refuse<bool>(why, QStringLiteral("more than one line"));
        return false;
    }
    return true;
}

/** Milliseconds as the request writes them: digits, no sign, no leading zero, 1 .. maxPauseMs. */
std::optional<qint64> parseMilliseconds(QByteArrayView text, QString* why)
{
    const auto notANumber = [why] {
        return refuse<qint64>(why, QStringLiteral("'pause' takes a whole number of milliseconds"));
    };
    if (text.isEmpty()) {
        return notANumber();
    }
    qint64 value = 0;
    for (const char c : text) {
        if (!isAsciiDigit(c)) {
            return notANumber();
        }
        // Past the cap the value stops growing, so no number of digits can overflow it.
        value = std::min(value * 10 + (c - '0'), maxPauseMs + 1);
    }
    // A number that hit the cap stands at maxPauseMs + 1 and fails here, however many digits it
    // had. Zero fails here too.
    if (value < 1 || value > maxPauseMs) {
        return refuse<qint64>(why, QStringLiteral("the pause must be 1 to %1 milliseconds").arg(maxPauseMs));
    }
    // Comes after the range test, so "0" is reported as out of range while "007" is refused for
    // its zeros. With this rule each duration has a single spelling.
    if (text.front() == '0') {
        return refuse<qint64>(why, QStringLiteral("a number with a leading zero"));
    }
    return value;
}

// ---- the status ----

/** A whole JSON number in lowest .. highest; empty for anything else. */
std::optional<qint64> wholeNumber(const QJsonValue& value, qint64 lowest, qint64 highest)
{
    // A missing field arrives as an undefined value and a quoted number as a string; both stop
    // here.
    if (!value.isDouble()) {
        return std::nullopt;
    }
    // A double first, so that 1e300 and 2.5 are refused before they are made into integers.
    const double asDouble = value.toDouble();
    // The range is tested before the cast, because converting a double that does not fit a qint64
    // is undefined behaviour. The negated form would refuse a NaN as well, since comparisons with
    // it are false.
    if (!(asDouble >= double(lowest) && asDouble <= double(highest)) || asDouble != double(qint64(asDouble))) {
        return std::nullopt;
    }
    // The exact integer is checked again because a double rounds: 9007199254740993, which is 2^53
    // + 1, becomes 2^53 as a double and passes the first test, but fails this one. The fallback
    // lowest - 1 lies outside the range, so a failed conversion is refused too.
    const qint64 number = value.toInteger(lowest - 1);
    if (number < lowest || number > highest) {
        return std::nullopt;
    }
    return number;
}

/** Valid UTF-8 and no control characters (C0, DEL, C1): text a terminal shows as it is. */
std::optional<QString> printableUtf8(QByteArrayView bytes)
{
    QString text = QString::fromUtf8(bytes);
    // Decoding replaces malformed bytes with U+FFFD, so encoding the text again gives different
    // bytes exactly when something was lost.
    if (text.toUtf8() != bytes) {
        return std::nullopt;
    }
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control) {
            return std::nullopt;
        }
    }
    return text;
}

QString plural(int count, const char* one, const char* many)
{
    // Only a count of exactly 1 takes the singular, so 0 gives "0 minutes".
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

} // namespace

// ---- durations ----

std::optional<qint64> parseDuration(QStringView text, QString* why)
{
    // Reads pairs of number and unit from left to right and adds them up. "1h30m" adds 1 × 3600000
    // and then 30 × 60000, giving 5400000. Nothing may stand between the pairs.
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
        // No digit was read, so the character at this place is at fault. Reading it is within
        // bounds, because the loop runs only while at is less than the size.
        if (at == start) {
            const QChar c = text[at];
            if (unitIndex(c) >= 0) {
                return refuse<qint64>(why, QStringLiteral("'%1' has no number before it").arg(c));
            }
            return refuse<qint64>(why, misplaced(c));
        }
        // The digits ran to the end of the text. This has to be settled before the unit is read,
        // which would otherwise lie beyond the end.
        if (at == text.size()) {
            return refuse<qint64>(why,
                                  QStringLiteral("'%1' has no unit; add h, m or s").arg(text.sliced(start).toString()));
        }
        const QChar c = text[at];
        const int unit = unitIndex(c);
        if (unit < 0) {
            // Signs, spaces, points and capital units have messages of their own in misplaced;
            // only other letters, such as 'd', are called unknown units.
            if (!c.isLetter() || unitIndex(c.toLower()) >= 0) {
                return refuse<qint64>(why, misplaced(c));
            }
            return refuse<qint64>(why, QStringLiteral("unknown unit %1; use h, m or s").arg(quoted(c)));
        }
        // In "30m1h" the minutes raise nextUnit to 2, and the hours at position 0 fall below it. A
        // repeated unit fails in the same way, so at most three pairs are added.
        if (std::size_t(unit) < nextUnit) {
            return refuse<qint64>(why, QStringLiteral("the units go in the order h, m, s, each at most once"));
        }
        nextUnit = std::size_t(unit) + 1;
        ++at;
        // Dividing the limit avoids multiplying a number that is too large. The flag only notes
        // the excess and reading goes on, so a spelling mistake further along is reported in
        // preference to the length.
        if (number > maxPauseMs / units[unit].ms) {
            tooLong = true;
        } else {
            total += number * units[unit].ms;
        }
    }
    // Parts that fit one by one can still exceed the limit together, as in "168h1s".
    if (tooLong || total > maxPauseMs) {
        return refuse<qint64>(why, tooLongForAPause());
    }
    // A zero part is fine beside others, as in "0h5m"; only a sum of zero is refused.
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
    // Rounds up to whole seconds, so a remaining time above zero does not show as "0s": 1 ms gives
    // "1s" and 90500 ms gives "1m31s".
    const qint64 seconds = ms / msPerSecond + (ms % msPerSecond != 0 ? 1 : 0);
    if (seconds < 3600) {
        const qint64 minutes = seconds / 60;
        const qint64 rest = seconds % 60;
        QString text;
        if (minutes > 0) {
            text += QStringLiteral("%1m").arg(minutes);
        }
        // A zero rest is left out after minutes: 120 seconds give "2m", not "2m0s".
        if (rest > 0 || minutes == 0) {
            text += QStringLiteral("%1s").arg(rest);
        }
        return text;
    }
    // From one hour on the seconds are dropped, again by rounding up: 3601 seconds make 61 minutes
    // and so "1h1m".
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
    // The order of the conditions matters: the position of the colon and the total length are
    // settled before digitsAt indexes the text. "7:30" has its colon at 1 and a length of 4; "7:5"
    // is one character short and fails.
    const bool shaped = (colon == 1 || colon == 2) && text.size() == colon + 3 && digitsAt(text, 0, colon) >= 0 &&
                        digitsAt(text, colon + 1, 2) >= 0;
    if (!shaped) {
        return refuse<QTime>(why, QStringLiteral("write it as H:MM or HH:MM, e.g. 7:30 or 18:00"));
    }
    const int hour = digitsAt(text, 0, colon);
    const int minute = digitsAt(text, colon + 1, 2);
    // "24:00" is refused here; midnight is written 0:00 or 00:00.
    if (hour > 23) {
        return refuse<QTime>(why, QStringLiteral("the hour must be 0 to 23"));
    }
    if (minute > 59) {
        return refuse<QTime>(why, QStringLiteral("the minutes must be 00 to 59"));
    }
    return QTime(hour, minute);
}

QDateTime nextOccurrence(QTime clock, const QDateTime& now, const QTimeZone& zone)
{
    if (!clock.isValid() || !now.isValid() || !zone.isValid()) {
        return {};
    }
    const qint64 nowMs = now.toMSecsSinceEpoch();
    // The date is taken in the target zone, since now may be given in another one where it is
    // already a different day.
    const QDate today = now.toTimeZone(zone).date();
    // Yesterday's date as well, for a zone that turns its clocks back across midnight.
    std::optional<qint64> next;
    for (int day = -1; day <= 2; ++day) {
        // The wall time is counted as if it were UTC, which is the form instantsShowing expects;
        // building it in the zone would let Qt settle repeated or skipped times its own way.
        const qint64 wall = QDateTime(today.addDays(day), clock, QTimeZone::utc()).toMSecsSinceEpoch();
        for (const qint64 instant : instantsShowing(zone, wall)) {
            // Strictly later than now: asking for 18:00 at exactly 18:00:00.000 gives the next
            // day. In a repeated hour both instants are offered, so once the first has passed, the
            // second is chosen.
            if (instant > nowMs && (!next || instant < *next)) {
                next = instant;
            }
        }
    }
    if (!next) {
        return {};
    }
    return QDateTime::fromMSecsSinceEpoch(*next, zone);
}

QDateTime nextOccurrence(QTime clock, const QDateTime& now)
{
    // Looks up the system's zone on each call, so a zone passed explicitly to the other overload
    // is the way to get results that do not depend on the machine.
    return nextOccurrence(clock, now, QTimeZone::systemTimeZone());
}

// An empty answer means that the moment is acceptable as the end of a pause; otherwise the text is
// the reason.
QString pauseEndProblem(const QDateTime& until, const QDateTime& now)
{
    if (!until.isValid()) {
        return QStringLiteral("not a valid moment");
    }
    // msecsTo gives 0 when either side is invalid, so an invalid now is refused as a moment that
    // has passed. An end exactly maxPauseMs ahead is still accepted.
    const qint64 ahead = now.msecsTo(until);
    if (ahead <= 0) {
        return QStringLiteral("that moment has passed");
    }
    if (ahead > maxPauseMs) {
        return QStringLiteral("more than 168h (7 days) ahead");
    }
    return {};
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
        // An offset of 9 minutes and 21 seconds, for example, is 561 seconds and leaves 21 over a
        // full minute, so the moment is written in UTC. The instant stays the same; only the
        // offset is given up.
        offset = 0;
    }
    const QDateTime there = moment.toOffsetFromUtc(offset);
    // The year is checked after the shift, which can carry a moment near New Year into another
    // year. The format has room for four digits; outside them the result is empty, and
    // encodeRequest then refuses the request.
    if (there.date().year() < 1 || there.date().year() > 9999) {
        return {};
    }
    // This format carries no milliseconds, so a moment read back can be up to 999 ms earlier than
    // the one written.
    return there.toString(Qt::ISODate);
}

std::optional<QDateTime> parseIsoWithOffset(QStringView text, QString* why)
{
    const auto misshapen = [why] {
        return refuse<QDateTime>(why, QStringLiteral("write it as e.g. 2026-12-16T18:00:00+01:00"));
    };
    // YYYY-MM-DDTHH:MM:SS
    constexpr qsizetype localLength = 19;
    // Guards the fixed positions read below; without it digitsAt and at would index past the end
    // of a short text.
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
    // digitsAt reports a non-digit as -1, so a single minimum below zero reveals a fault in any of
    // the six numbers.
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
        // Offsets are read only from a tail of exactly six characters, "+HH:MM". For other lengths
        // the -1 stands in, which also keeps digitsAt within bounds.
        const int offsetHours = zone.size() == 6 ? digitsAt(zone, 1, 2) : -1;
        const int offsetMinutes = zone.size() == 6 ? digitsAt(zone, 4, 2) : -1;
        if (!signed_ || zone.size() != 6 || zone[3] != QLatin1Char(':') || offsetHours < 0 || offsetMinutes < 0) {
            return misshapen();
        }
        offset = offsetHours * 3600 + offsetMinutes * 60;
        // The minutes need their own test, because "+01:75" would otherwise pass as an offset of
        // 8100 seconds. The limit itself, 14:00 or 50400 seconds, is allowed.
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
    // Qt accepts seconds from 0 to 59, so a leap second written as 23:59:60 is refused.
    if (!QTime::isValid(hour, minute, second)) {
        return refuse<QDateTime>(why, QStringLiteral("there is no such time of day"));
    }
    const QDateTime asUtc(QDate(year, month, day), QTime(hour, minute, second), QTimeZone::utc());
    // The written time is first taken as UTC and then moved back by the offset. 18:00:00+01:00
    // becomes 17:00 UTC, and the last conversion shows it as 18:00 at +01:00 again, so the
    // sender's offset is kept.
    return asUtc.addSecs(-offset).toOffsetFromUtc(offset);
}

// ---- requests ----

bool operator==(const ControlRequest& a, const ControlRequest& b)
{
    return a.kind == b.kind && a.durationMs == b.durationMs && sameMoment(a.until, b.until);
}

QByteArray encodeRequest(const ControlRequest& request)
{
    // Writes the word, then at most one argument after a single space, then the line break: a
    // pause of half an hour becomes "pause 1800000". Fields that do not belong to the kind make
    // the result empty instead of being dropped silently, so a contradictory request is not sent.
    QByteArray line = wordOf(request.kind).toByteArray();
    switch (request.kind) {
    case ControlRequest::Kind::Pause:
        if (request.until) {
            return {};
        }
        // Without a duration the line is the bare word, which parseRequest reads back as a pause
        // with durationMs unset.
        if (request.durationMs) {
            if (*request.durationMs < 1 || *request.durationMs > maxPauseMs) {
                return {};
            }
            line += ' ' + QByteArray::number(*request.durationMs);
        }
        break;
    case ControlRequest::Kind::PauseUntil: {
        if (request.durationMs || !request.until) {
            return {};
        }
        const QString until = isoWithOffset(*request.until);
        // isoWithOffset is empty for an invalid moment or a year outside 1 to 9999; without this
        // test the line would end in a space, which parseRequest refuses.
        if (until.isEmpty()) {
            return {};
        }
        line += ' ' + until.toLatin1();
        break;
    }
    case ControlRequest::Kind::Show:
    case ControlRequest::Kind::Status:
    case ControlRequest::Kind::Resume:
    case ControlRequest::Kind::Toggle:
    case ControlRequest::Kind::Quit:
        if (request.durationMs || request.until) {
            return {};
        }
        break;
    }
    if (line.isEmpty()) {
        return {}; // a kind this version does not know
    }
    return line + '\n';
}

std::optional<ControlRequest> parseRequest(QByteArrayView line, QString* why)
{
    if (!isOneLine(line, maxRequestBytes, why)) {
        return std::nullopt;
    }
    const QByteArrayView body = line.chopped(1);
    for (const char c : body) {
        // char may be signed, in which case bytes from 0x80 up would be negative and slip past the
        // first comparison.
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            return refuse<ControlRequest>(why, QStringLiteral("a byte beyond ASCII (0x%1)").arg(byte, 2, 16));
        }
        if (byte < 0x20 || byte == 0x7f) {
            return refuse<ControlRequest>(
                why, QStringLiteral("a control character (0x%1)").arg(byte, 2, 16, QLatin1Char('0')));
        }
    }
    // Has to precede the tests of the first and last byte, which need a body that is not empty.
    if (body.isEmpty()) {
        return refuse<ControlRequest>(why, QStringLiteral("an empty request"));
    }
    if (body.front() == ' ') {
        return refuse<ControlRequest>(why, QStringLiteral("a space at the start"));
    }
    if (body.back() == ' ') {
        return refuse<ControlRequest>(why, QStringLiteral("a space at the end"));
    }
    // Together with the tests above this leaves exactly one spelling for each separator, the one
    // encodeRequest writes.
    if (body.contains("  ")) {
        return refuse<ControlRequest>(why, QStringLiteral("two spaces in a row"));
    }
    const qsizetype space = body.indexOf(' ');
    const QByteArrayView word = space < 0 ? body : body.first(space);
    // Splits at the first space only. The argument cannot be empty, since a space at the end was
    // refused; further words stay in it, so "pause 5 6" hands "5 6" to parseMilliseconds, which
    // refuses the space.
    const std::optional<QByteArrayView> argument =
        space < 0 ? std::nullopt : std::optional<QByteArrayView>(body.sliced(space + 1));

    // The whole word has to match, case included: "Pause" is unknown, and "pause" does not match
    // "pause-until".
    const auto known = std::find_if(words.begin(), words.end(), [word](const Word& w) { return w.text == word; });
    if (known == words.end()) {
        return refuse<ControlRequest>(why, QStringLiteral("unknown request '%1'").arg(QLatin1String(word)));
    }
    ControlRequest request;
    request.kind = known->kind;
    switch (request.kind) {
    case ControlRequest::Kind::Pause:
        if (argument) {
            request.durationMs = parseMilliseconds(*argument, why);
            // parseMilliseconds has already stored its reason in why, so nothing is added here.
            if (!request.durationMs) {
                return std::nullopt;
            }
        }
        break;
    case ControlRequest::Kind::PauseUntil: {
        if (!argument) {
            return refuse<ControlRequest>(why, QStringLiteral("'pause-until' needs the date and time it ends"));
        }
        // Collected separately so that the message can name the request and quote the argument
        // before the detailed reason.
        QString problem;
        request.until = parseIsoWithOffset(QString::fromLatin1(*argument), &problem);
        if (!request.until) {
            return refuse<ControlRequest>(
                why, QStringLiteral("'pause-until' %1: %2").arg(QLatin1String(*argument), problem));
        }
        break;
    }
    case ControlRequest::Kind::Show:
    case ControlRequest::Kind::Status:
    case ControlRequest::Kind::Resume:
    case ControlRequest::Kind::Toggle:
    case ControlRequest::Kind::Quit:
        if (argument) {
            return refuse<ControlRequest>(why, QStringLiteral("'%1' takes nothing after it").arg(QLatin1String(word)));
        }
        break;
    }
    return request;
}

// ---- the status ----

bool operator==(const ControlStatus& a, const ControlStatus& b)
{
    // The moments are compared by sameMoment, so two statuses whose pause ends at the same instant
    // but with different offsets are unequal.
    return a.paused == b.paused && sameMoment(a.pausedUntil, b.pausedUntil) && a.reason == b.reason &&
           a.rule == b.rule && a.minutes == b.minutes && a.pixels == b.pixels && a.nextNudgeInMs == b.nextNudgeInMs &&
           a.ownIdleMs == b.ownIdleMs && a.backend == b.backend && a.version == b.version;
}

QByteArray statusJson(const ControlStatus& status)
{
    QJsonObject object;
    object.insert(QLatin1String("state"), status.paused ? QLatin1String("paused") : QLatin1String("active"));
    QString until;
    // While active, the end, reason and rule are blanked whatever the status holds, because
    // parseStatusJson refuses an active state that carries any of them. An end that isoWithOffset
    // cannot write becomes null, like a pause without an end.
    if (status.paused && status.pausedUntil) {
        until = isoWithOffset(*status.pausedUntil);
    }
    object.insert(QLatin1String("pausedUntil"), until.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(until));
    object.insert(QLatin1String("reason"), status.paused ? status.reason : QString());
    object.insert(QLatin1String("rule"), status.paused ? status.rule : QString());
    object.insert(QLatin1String("minutes"), status.minutes);
    object.insert(QLatin1String("pixels"), status.pixels);
    object.insert(QLatin1String("nextNudgeInMs"), status.nextNudgeInMs);
    object.insert(QLatin1String("ownIdleMs"), status.ownIdleMs);
    object.insert(QLatin1String("backend"), status.backend);
    object.insert(QLatin1String("version"), status.version);
    // Compact output has no line breaks of its own and those inside strings are escaped, so the
    // one added here is the only one, as isOneLine requires.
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
    // A missing key gives an undefined value, which is neither a string, a number nor null, so the
    // type tests below catch it without a separate check for presence.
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
    const QJsonValue until = field("pausedUntil");
    // Null means a pause without a known end. A key that is missing altogether is undefined, not
    // null, and is refused.
    if (until.isString()) {
        QString problem;
        status.pausedUntil = parseIsoWithOffset(until.toString(), &problem);
        if (!status.pausedUntil) {
            return refuse<ControlStatus>(why, QStringLiteral("\"pausedUntil\": %1").arg(problem));
        }
    } else if (!until.isNull()) {
        return wrong("pausedUntil", "a date and time or null");
    }
    // Pairs a field's name with its destination, so that the required strings share one check and
    // one message.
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
    // Filled by position: ranges and numbers use the same index, and the assignments after the
    // loop depend on that order. Adding or moving a row means changing them too.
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
    // The narrowing to int loses nothing, because the ranges limited minutes and pixels to what an
    // int holds.
    status.minutes = int(numbers[0]);
    status.pixels = int(numbers[1]);
    status.nextNudgeInMs = numbers[2];
    status.ownIdleMs = numbers[3];
    // Checked last, when all the fields involved have been read. It mirrors the blanking in
    // statusJson.
    if (!status.paused && (status.pausedUntil || !status.reason.isEmpty() || !status.rule.isEmpty())) {
        return refuse<ControlStatus>(why, QStringLiteral("an active state with an end or a reason for a pause"));
    }
    return status;
}

QString statusLine(const ControlStatus& status, const QDateTime& now)
{
    // Shared by all the forms below. With 5 minutes, 1 pixel and 150000 ms left, the active line
    // reads "active: nudging every 5 minutes by 1 pixel, next in 2m30s".
    const QString nudging =
        QStringLiteral("nudging every %1 by %2")
            .arg(plural(status.minutes, "minute", "minutes"), plural(status.pixels, "pixel", "pixels"));
    QString line;
    if (!status.paused) {
        line = QStringLiteral("active: ") + nudging;
        // A negative value means that no movement is due, so the line leaves the time out.
        if (status.nextNudgeInMs >= 0) {
            line += QStringLiteral(", next in ") + formatDuration(status.nextNudgeInMs);
        }
    } else if (!status.rule.isEmpty() && status.rule != QLatin1String("pause") && !status.reason.isEmpty()) {
        // A rule in force says in its own words why, and until when where it ends by itself.
        line = status.reason;
        // The end only adds the remaining time, since the reason is printed as it stands. An end
        // already reached adds nothing.
        if (status.pausedUntil && status.pausedUntil->isValid()) {
            const qint64 remaining = now.msecsTo(*status.pausedUntil);
            if (remaining > 0) {
                line += QStringLiteral(" (in %1)").arg(formatDuration(remaining));
            }
        }
        line += QStringLiteral(": ") + nudging;
    } else if (status.pausedUntil && status.pausedUntil->isValid()) {
        // Brought into the zone of now before the dates are compared; otherwise an end sent with
        // another offset could show a foreign time and be taken for another day.
        const QDateTime end = inZoneOf(*status.pausedUntil, now);
        const bool today = end.date() == now.date();
        // The date appears only when the pause ends on another day: "18:00" today, "2026-12-17
        // 08:00" otherwise.
        line = QStringLiteral("paused until ") +
               end.toString(today ? QStringLiteral("HH:mm") : QStringLiteral("yyyy-MM-dd HH:mm"));
        const qint64 remaining = now.msecsTo(end);
        if (remaining > 0) {
            line += QStringLiteral(" (in %1)").arg(formatDuration(remaining));
        }
        line += QStringLiteral(": ") + nudging;
    } else {
        line = QStringLiteral("paused until resumed: ") + nudging;
    }
    if (!status.backend.isEmpty()) {
        line += QStringLiteral(" (backend %1)").arg(status.backend);
    }
    return line;
}

// ---- replies ----

bool operator==(const ControlReply& a, const ControlReply& b)
{
    // Includes the error text and the optional status, so two replies of the same kind can still
    // differ.
    return a.kind == b.kind && a.error == b.error && a.status == b.status;
}

QByteArray encodeReply(const ControlReply& reply)
{
    switch (reply.kind) {
    case ControlReply::Kind::Ok:
        return QByteArrayLiteral("ok\n");
    case ControlReply::Kind::Shown:
        return QByteArrayLiteral("shown\n");
    case ControlReply::Kind::Status:
        // A status reply without a status cannot be written and gives an empty array, as an
        // unwritable request does in encodeRequest.
        return reply.status ? statusJson(*reply.status) : QByteArray();
    case ControlReply::Kind::Error:
        break;
    }
    if (reply.error.isEmpty()) {
        return QByteArrayLiteral("error\n");
    }
    QByteArray line = QByteArrayLiteral("error ");
    // What the limit leaves for the text after "error " and the final line break, so that the
    // finished line passes the size test in parseReply.
    const qsizetype room = maxReplyBytes - line.size() - 1;
    QString text = reply.error;
    for (QChar& c : text) {
        // A line break inside the text would split the reply in two, and printableUtf8 on the
        // other side refuses control characters; a space keeps the words apart.
        if (c.category() == QChar::Other_Control) {
            c = QLatin1Char(' ');
        }
    }
    QByteArray bytes = text.toUtf8();
    if (bytes.size() > room) {
        qsizetype cut = room;
        // bytes[cut] is the first byte to be dropped. If it is a UTF-8 continuation byte
        // (10xxxxxx), the cut moves back to the character's first byte. With room for 10 bytes and
        // a two-byte character at 9 and 10, the cut goes to 9 and the character is dropped whole.
        while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) {
            --cut; // not in the middle of a character
        }
        bytes.truncate(cut);
    }
    return line + bytes + '\n';
}

std::optional<ControlReply> parseReply(QByteArrayView line, QString* why)
{
    if (!isOneLine(line, maxReplyBytes, why)) {
        return std::nullopt;
    }
    ControlReply reply;
    // The fixed replies are compared with their line break included, so "okay" or "ok " does not
    // pass for "ok".
    if (line == "ok\n") {
        reply.kind = ControlReply::Kind::Ok;
    } else if (line == "shown\n") {
        reply.kind = ControlReply::Kind::Shown;
    } else if (line == "error\n") {
        reply.kind = ControlReply::Kind::Error;
    } else if (line.startsWith("error ")) {
        reply.kind = ControlReply::Kind::Error;
        // Removes the six bytes of "error " and the line break. Both are known to be there, so
        // neither step can run past the end.
        const QByteArrayView bytes = line.sliced(6).chopped(1);
        const std::optional<QString> text = printableUtf8(bytes);
        // "error " with nothing after it is refused, because encodeReply writes an error without
        // text as the bare word.
        if (bytes.isEmpty() || !text) {
            return refuse<ControlReply>(why, QStringLiteral("an error without text, or not printable UTF-8"));
        }
        reply.error = *text;
    } else if (line.startsWith("{")) {
        reply.kind = ControlReply::Kind::Status;
        // Passes on the whole line, since parseStatusJson makes its own check of the line break.
        // It also stores the reason if it fails, so why is left alone here.
        reply.status = parseStatusJson(line, why);
        if (!reply.status) {
            return std::nullopt;
        }
    } else {
        return refuse<ControlReply>(why, QStringLiteral("not a reply of quivvoPad"));
    }
    return reply;
}

} // namespace quivvo
