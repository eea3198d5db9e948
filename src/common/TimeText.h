#pragma once

#include <optional>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>

namespace quivvo {

/*
 * Times as text, the same for every language: the durations and times of day a user types on the command line
 * or into the settings file, and the moments the single-instance channel writes. Each reader is strict and says
 * why it refuses; each writer's text reads back the same.
 */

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

/**
 * A time of day as "H:MM" or "HH:MM", 0:00 to 23:59, nothing else (no blanks, no seconds); the reason for a
 * refusal in @p why. The one reader of a time of day: the command line's and the working hours'.
 */
std::optional<QTime> parseClockTime(QStringView text, QString* why = nullptr);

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

/** Whether two optional moments are the same instant written at the same offset (both empty counts as the same). */
bool sameMoment(const std::optional<QDateTime>& a, const std::optional<QDateTime>& b);

} // namespace quivvo
