#pragma once

#include <optional>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QTimeZone>
#include <vector>

namespace quivvo {

/*
 * The wall clock of a time zone: which instants show a given reading, when a time of day next comes, and a
 * moment in the words the windows and the status use. One set of rules for the working hours, the pause until a
 * time of day and every text that names a moment.
 */

/**
 * The instants at which the clocks of @p zone show @p time on @p date, in order: one; two in the hour the clocks
 * go through twice (first the one before they go back); and for a reading they jump over (02:30 on the night they
 * go forward), the one instant the jump lands on (03:00), which stands in for it. Empty only for an invalid
 * zone, date or time.
 */
std::vector<QDateTime> instantsShowing(QDate date, QTime time, const QTimeZone& zone);

/**
 * The first of instantsShowing(): the first moment from which the clocks of @p zone show @p time on @p date or
 * later. Invalid for an invalid zone, date or time.
 */
QDateTime firstInstantShowing(QDate date, QTime time, const QTimeZone& zone);

/**
 * The next moment after @p now (strictly after: at 18:00:00 sharp, 18:00 is tomorrow's) at which the clocks of
 * @p zone show @p clock, by instantsShowing()'s rules: a skipped time comes when the clocks jump, a repeated one
 * the first time that is after @p now. It comes no later than the same wall time on the next day, which is 24
 * hours away but 23 or 25 across the night the clocks change. The result is in @p zone; invalid when @p clock,
 * @p now or @p zone is.
 */
QDateTime nextOccurrence(QTime clock, const QDateTime& now, const QTimeZone& zone);

/**
 * The zone the system is set to: the one TZ names (":Europe/Berlin", or the path of its file under a zoneinfo
 * folder, as the C library takes them), or without TZ the system's own. Empty, with what was asked for in @p name,
 * when that is a zone the time-zone database does not have: then no time of day can be turned into a moment, and
 * saying so beats guessing UTC.
 */
std::optional<QTimeZone> systemZone(QString* name = nullptr);

/**
 * The zone the clocks of this machine show: systemZone(), or UTC where that is unknown, as the C library and Qt's
 * local time then take it. For the rules and the windows, which keep running whatever TZ says.
 */
QTimeZone localZone();

/**
 * A moment for people, in the locale's short time at the clocks of @p zone: "18:00", or with the day's short
 * name, "Thu 08:00", when it falls on another day than @p now there, so that "until 08:00" is never read as this
 * morning. The one way every window, the tray and the status name a moment.
 */
QString momentInWords(const QDateTime& moment, const QDateTime& now, const QTimeZone& zone);

} // namespace quivvo
