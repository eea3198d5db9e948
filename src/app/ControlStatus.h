#pragma once

#include <optional>
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

namespace quivvo {

/** The running instance's answer to "status". */
struct ControlStatus {
    bool paused = false;
    /**
     * When what holds the movements back ends by itself: the user's pause, the working hours' beginning; empty
     * while active and while the rule in force does not end by the clock (paused until resumed, a locked screen).
     */
    std::optional<QDateTime> until;
    /** Why the movements are held back, in the user's language, e.g. "paused until resumed"; empty while active. */
    QString reason;
    /**
     * Which rule holds them back: "pause" (the user's), "screen-locked", "on-battery" or "outside-working-hours";
     * empty while active, and from an instance too old to name it.
     */
    QString rule;
    /** The interval in use: the one read when the instance started. */
    int minutes = 0;
    /**
     * The interval the settings hold, which the next start uses; the same as minutes unless the user changed it
     * since this instance started. From an instance too old to tell, the same as minutes.
     */
    int storedMinutes = 0;
    int pixels = 0;
    /** Until the next movement; -1 when none is due: something holds the movements back, or there is no interval. */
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
 * One compact JSON object and '\n':
 *     "state"          "active" or "paused"
 *     "rule"           ControlStatus::rule, "" while active
 *     "until"          the end, isoWithOffset(), or null: what a script reads, the same in every language
 *     "pausedUntil"    the same as "until", kept for the scripts written before "until" came
 *     "reason"         the human text, in the user's language, "" while active
 *     "minutes"        the interval in use
 *     "storedMinutes"  the interval of the settings, for the next start; always written, equal when unchanged
 *     "pixels", "nextNudgeInMs", "ownIdleMs", "backend", "version"
 * An active status is written without end, reason and rule, whatever the struct holds there.
 */
QByteArray statusJson(const ControlStatus& status);

/**
 * Reads a status line as the client receives it, '\n' included, strictly: every field above present with its
 * type, whole numbers in range (minutes, storedMinutes and pixels an int, nextNudgeInMs -1 or more, ownIdleMs 0 or
 * more, both at most 2^53), an end that parseIsoWithOffset() reads, and an active state without end or reason.
 * What older instances leave out may be missing: "rule", "until" (then "pausedUntil" is the end; where both are
 * present they agree) and "storedMinutes" (then it is "minutes"); where present each has its type. Fields added
 * by a newer instance are passed over.
 */
std::optional<ControlStatus> parseStatusJson(QByteArrayView line, QString* why = nullptr);

/**
 * The status for people, one line with the instance's own words for what holds the movements back:
 *     "active: nudging every 5 minutes by 10 pixels, next in 3m12s (backend x11)"
 *     "paused until 18:00 (in 1h12m): nudging every 5 minutes by 10 pixels (backend x11)"
 *     "paused until resumed: nudging every 5 minutes by 10 pixels (backend x11)"
 *     "paused: screen locked since 12:04: nudging every 5 minutes by 10 pixels (backend x11)"
 *     "paused: outside working hours until Thu 08:00 (in 15h12m): nudging every 5 minutes by 10 pixels (backend x11)"
 * An interval changed in the settings since the start is told beside the one in use:
 *     "active: nudging every 5 minutes by 10 pixels (every 10 minutes from the next start), next in 3m12s ..."
 * The time left is counted from @p now; a status without a reason names its end in the zone of @p now.
 */
QString statusLine(const ControlStatus& status, const QDateTime& now);

} // namespace quivvo
