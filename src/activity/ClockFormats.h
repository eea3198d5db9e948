#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTime>

namespace quivvo {

/** The separator between the day, month and year in the locale's short date format ("/" when it has none). */
QString dateSeparator(const QLocale& locale);

/** The separator between hours and minutes in the locale's short time format (":" when it has none). */
QString timeSeparator(const QLocale& locale);

/** The date as two-digit month, two-digit day and four-digit year, month first, with the locale's separator. */
QString formatDate(const QDate& date, const QLocale& locale);

/** The time of day in the locale's short time format. */
QString formatShortTime(const QTime& time, const QLocale& locale);

/** How often, in milliseconds, a time in @p timeFormat changes: each second if it shows seconds, else each minute. */
int clockRedrawIntervalMs(const QString& timeFormat);

/** clockRedrawIntervalMs() of the locale's short time format, which formatShortTime() shows. */
int clockRedrawIntervalMs(const QLocale& locale);

/**
 * Milliseconds from @p time to the next whole multiple of @p intervalMs since midnight, where a clock redrawn
 * that often shows something new: never 0, so that a clock woken a moment early waits out the rest.
 */
int msUntilClockRedraw(const QTime& time, int intervalMs);

/** Elapsed milliseconds as "hh:nn:ss" of a time of day: seconds truncated, hours wrapping every 24 hours. */
QString formatIdleTime(qint64 elapsedMilliseconds, const QLocale& locale);

} // namespace quivvo
