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

/** Elapsed milliseconds as "hh:nn:ss" of a time of day: seconds truncated, hours wrapping every 24 hours. */
QString formatIdleTime(qint64 elapsedMilliseconds, const QLocale& locale);

} // namespace quivvo
