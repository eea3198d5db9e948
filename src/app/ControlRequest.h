#pragma once

#include <optional>
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>
#include <QTimeZone>

namespace quivvo {

/*
 * What a later start says to the running instance over the single-instance socket, and what it hears back.
 *
 * One request per connection: one line of printable ASCII ended by '\n', at most maxRequestBytes with the
 * newline. Words are lower case and separated by single spaces:
 *
 *     show                      shows the window                    reply "shown"
 *     status                    reports the state                   reply one line of JSON (statusJson)
 *     pause                     pauses until resumed                reply "ok" or "error <text>"
 *     pause <milliseconds>      pauses that long (1 .. maxPauseMs)  reply "ok" or "error <text>"
 *     pause-until <date-time>   pauses until then                   reply "ok" or "error <text>"
 *     resume                    lifts a pause                       reply "ok" or "error <text>"
 *     toggle                    pauses until resumed, or resumes    reply "ok" or "error <text>"
 *     quit                      ends the instance                   reply "ok" or "error <text>"
 *
 * The milliseconds are written without sign or leading zeros. The date-time is ISO 8601 to the second with an
 * explicit offset, "2026-12-16T18:00:00+01:00" or "2026-12-16T17:00:00Z". "show\n" is byte for byte the
 * request every earlier version sent and served, so old and new instances still hand over to each other.
 * Every reply is one line ended by '\n' as well, at most maxReplyBytes long.
 */

/** The longest line a request may take, its '\n' included. */
inline constexpr qsizetype maxRequestBytes = 256;
/** The longest reply line, its '\n' included. */
inline constexpr qsizetype maxReplyBytes = 4096;
/** The longest pause that can be asked for: seven days. Longer is refused rather than shortened. */
inline constexpr qint64 maxPauseMs = qint64(7) * 24 * 60 * 60 * 1000;

/**
 * A length of time as the user writes it: hours, minutes and seconds in that order, each at most once, each a
 * whole decimal number without sign: "90s", "30m", "2h", "1h30m", "1h30m15s", "45m30s". Lower case only, no
 * spaces. The total is in milliseconds and lies in 1 .. maxPauseMs; anything else is refused, with the reason
 * in @p why ("quivvoPad: invalid duration '<text>': <why>").
 */
std::optional<qint64> parseDuration(QStringView text, QString* why = nullptr);

/**
 * A length of time in the form parseDuration() reads: "45s", "3m12s", "1h12m", "2h". Whole seconds, rounded
 * up, so that something due in 200 ms shows as "1s"; from an hour on, whole minutes rounded up. Zero or less
 * is "0s".
 */
QString formatDuration(qint64 ms);

/** A time of day as "H:MM" or "HH:MM", 0:00 to 23:59, nothing else; the reason for a refusal in @p why. */
std::optional<QTime> parseClockTime(QStringView text, QString* why = nullptr);

/**
 * The next moment after @p now (strictly after: at 18:00:00 sharp, 18:00 is tomorrow's) at which the clocks of
 * @p zone show @p clock. It comes no later than the same wall time on the next day, which is 24 hours away but
 * 23 or 25 across the night the clocks change.
 *
 * On the day the clocks go forward a time in the skipped hour never shows; the moment the clocks jump
 * (03:00 after 02:00 in Europe/Berlin) stands in for it. On the day they go back a time of the repeated hour
 * shows twice, and the first of the two that is after @p now is taken.
 *
 * The result is in @p zone; invalid when @p clock, @p now or @p zone is.
 */
QDateTime nextOccurrence(QTime clock, const QDateTime& now, const QTimeZone& zone);
/** The same in the zone the system is set to (the TZ environment variable, where there is one). */
QDateTime nextOccurrence(QTime clock, const QDateTime& now);

/**
 * Why a pause cannot end at @p until when it is @p now: the moment is not valid, has come already or lies
 * more than maxPauseMs ahead. Empty when it can.
 */
QString pauseEndProblem(const QDateTime& until, const QDateTime& now);

/**
 * A moment as the channel writes it: ISO 8601 to the second ("2026-12-16T18:00:00+01:00", or "...Z" for a
 * zero offset) at the offset @p moment has at that instant. Milliseconds are dropped. Empty for an invalid
 * moment or one outside the years 1 to 9999 at that offset.
 */
QString isoWithOffset(const QDateTime& moment);
/**
 * Reads what isoWithOffset() writes, strictly: "YYYY-MM-DDTHH:MM:SS" followed by "Z" or "+HH:MM"/"-HH:MM"
 * (at most 14 hours; "-00:00", which says the offset is unknown, is refused). The result carries the offset
 * it was written with.
 */
std::optional<QDateTime> parseIsoWithOffset(QStringView text, QString* why = nullptr);

struct ControlRequest {
    enum class Kind { Show, Status, Pause, PauseUntil, Resume, Toggle, Quit };

    Kind kind = Kind::Show;
    /** Pause only: how long, 1 .. maxPauseMs; empty pauses until resumed. */
    std::optional<qint64> durationMs;
    /** PauseUntil only, and there required: when the pause ends. */
    std::optional<QDateTime> until;

    /** Same kind and duration, and the same instant written at the same offset. */
    friend bool operator==(const ControlRequest& a, const ControlRequest& b);
};

/**
 * The request's line, its '\n' included. Empty when the line could not carry it: a duration out of range, an
 * end that isoWithOffset() cannot write, a field its kind does not take, or PauseUntil without its end.
 */
QByteArray encodeRequest(const ControlRequest& request);

/**
 * Reads one request line exactly as it arrives, with its terminating '\n' (a line without it was cut short
 * and is refused). Anything but the forms above is refused with the reason in @p why, among them upper case,
 * double or trailing spaces, control characters, NUL and bytes beyond ASCII, a line longer than
 * maxRequestBytes, a duration of 0 or over maxPauseMs and an end without an offset. Whether the end is in the
 * future is the server's to check (pauseEndProblem()): the line alone cannot tell.
 */
std::optional<ControlRequest> parseRequest(QByteArrayView line, QString* why = nullptr);

/** The running instance's answer to "status". */
struct ControlStatus {
    bool paused = false;
    /** When a pause ends by itself; empty while active or while paused until resumed. */
    std::optional<QDateTime> pausedUntil;
    /** Why the movements are held back, e.g. "paused: until resumed"; empty while active. */
    QString reason;
    /**
     * Which rule holds them back: "pause" (the user's), "screen-locked", "on-battery" or "outside-working-hours";
     * empty while active, and from an instance too old to name it.
     */
    QString rule;
    int minutes = 0;
    int pixels = 0;
    /** Until the next movement; -1 when none is due (paused until resumed). */
    qint64 nextNudgeInMs = -1;
    /** How long the user has left the computer alone, as the program sees it. */
    qint64 ownIdleMs = 0;
    /** The platform backend that moves the pointer: "x11", "wayland", "windows", ... */
    QString backend;
    QString version;

    /** Every field the same, the end as the same instant at the same offset. */
    friend bool operator==(const ControlStatus& a, const ControlStatus& b);
};

/**
 * One compact JSON object and '\n': "state" ("active" or "paused"), "pausedUntil" (isoWithOffset() or null),
 * "reason" ("" while active), "rule" (likewise), "minutes", "pixels", "nextNudgeInMs", "ownIdleMs", "backend" and "version". An
 * active status is written without end and reason, whatever the struct holds there.
 */
QByteArray statusJson(const ControlStatus& status);

/**
 * Reads a status line as the client receives it, '\n' included, strictly: every field above present with its
 * type, whole numbers in range (minutes and pixels an int, nextNudgeInMs -1 or more, ownIdleMs 0 or more, both
 * at most 2^53), an end that parseIsoWithOffset() reads, and an active state without end or reason. "rule" may be
 * missing (an older instance), but where present it is a string. Fields added by a newer instance are passed over.
 */
std::optional<ControlStatus> parseStatusJson(QByteArrayView line, QString* why = nullptr);

/**
 * The status for people, one line with times in the zone of @p now:
 *     "active: nudging every 5 minutes by 10 pixels, next in 3m12s (backend x11)"
 *     "paused until 18:00 (in 1h12m): nudging every 5 minutes by 10 pixels (backend x11)"
 *     "paused until resumed: nudging every 5 minutes by 10 pixels (backend x11)"
 *     "paused: screen locked since 12:04: nudging every 5 minutes by 10 pixels (backend x11)"
 *     "paused: outside working hours until 08:00 (in 9h30m): nudging every 5 minutes by 10 pixels (backend x11)"
 * An end on another day than @p now also shows its date: "paused until 2026-12-17 18:00 (in 24h)".
 */
QString statusLine(const ControlStatus& status, const QDateTime& now);

/** Any reply of the running instance. */
struct ControlReply {
    enum class Kind { Ok, Shown, Error, Status };

    Kind kind = Kind::Ok;
    /** Error only: what went wrong, for the user; may be empty. */
    QString error;
    /** Status only, and there required. */
    std::optional<ControlStatus> status;

    friend bool operator==(const ControlReply& a, const ControlReply& b);
};

/**
 * "ok\n", "shown\n", "error <text>\n" ("error\n" for no text) or the status line. Line breaks and other
 * control characters in an error's text become spaces, and a text too long for maxReplyBytes is cut at a
 * character boundary. Empty for Status without its status.
 */
QByteArray encodeReply(const ControlReply& reply);

/** Reads a reply line, '\n' included; refuses anything encodeReply() would not write. */
std::optional<ControlReply> parseReply(QByteArrayView line, QString* why = nullptr);

} // namespace quivvo
