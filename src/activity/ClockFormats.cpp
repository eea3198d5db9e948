#include "ClockFormats.h"

namespace quivvo {

namespace {

constexpr qint64 msPerDay = 86'400'000;

// The first run of characters between two fields of a format pattern, skipping quoted text.
QString separatorIn(const QString& pattern, const QString& fieldLetters, const QString& fallback)
{
    bool seenField = false;
    QString separator;
    bool inQuote = false;
    for (const QChar c : pattern) {
        if (c == QLatin1Char('\'')) {
            inQuote = !inQuote;
            continue;
        }
        const bool isField = !inQuote && fieldLetters.contains(c);
        if (isField) {
            if (seenField && !separator.isEmpty()) {
                return separator;
            }
            seenField = true;
            separator.clear();
        } else if (seenField && !c.isSpace() && c.category() != QChar::Other_Format) {
            // Not direction marks: Arabic's right-to-left mark beside "/" would turn the date round in a clock
            // that reads left to right in every language.
            separator += c;
        }
    }
    return fallback;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

namespace {

struct Separators {
    QString date;
    QString time;
};

// The clock asks twice a second; the locale's formats are read apart once per locale, not on every tick.
const Separators& separatorsOf(const QLocale& locale)
{
    static QLocale cachedFor = QLocale::c();
    static Separators cached;
    static bool valid = false;
    if (!valid || cachedFor != locale) {
        cached.date = separatorIn(locale.dateFormat(QLocale::ShortFormat), QStringLiteral("dMy"), QStringLiteral("/"));
        cached.time = separatorIn(locale.timeFormat(QLocale::ShortFormat), QStringLiteral("hHms"), QStringLiteral(":"));
        cachedFor = locale;
        valid = true;
    }
    return cached;
}

} // namespace

QString dateSeparator(const QLocale& locale)
{
    return separatorsOf(locale).date;
}

QString timeSeparator(const QLocale& locale)
{
    return separatorsOf(locale).time;
}

QString formatDate(const QDate& date, const QLocale& locale)
{
    const QString separator = dateSeparator(locale);
    return twoDigits(date.month()) + separator + twoDigits(date.day()) + separator +
           QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString formatShortTime(const QTime& time, const QLocale& locale)
{
    return locale.toString(time, QLocale::ShortFormat);
}

int clockRedrawIntervalMs(const QString& timeFormat)
{
    // A letter inside quotes is text, not a field; a doubled quote, one quote character, toggles twice.
    bool inQuote = false;
    for (const QChar c : timeFormat) {
        if (c == QLatin1Char('\'')) {
            inQuote = !inQuote;
        } else if (!inQuote && c == QLatin1Char('s')) {
            return 1000;
        }
    }
    return 60'000;
}

int clockRedrawIntervalMs(const QLocale& locale)
{
    return clockRedrawIntervalMs(locale.timeFormat(QLocale::ShortFormat));
}

int msUntilClockRedraw(const QTime& time, int intervalMs)
{
    if (intervalMs <= 0 || !time.isValid()) {
        return 1000;
    }
    return intervalMs - time.msecsSinceStartOfDay() % intervalMs;
}

QString formatIdleTime(qint64 elapsedMilliseconds, const QLocale& locale)
{
    // A time of day: whatever lies beyond whole days is dropped, and so are the milliseconds.
    qint64 ofDay = elapsedMilliseconds % msPerDay;
    if (ofDay < 0) {
        ofDay += msPerDay;
    }
    const qint64 seconds = ofDay / 1000;
    const QString separator = timeSeparator(locale);
    return twoDigits(static_cast<int>(seconds / 3600)) + separator + twoDigits(static_cast<int>(seconds / 60 % 60)) +
           separator + twoDigits(static_cast<int>(seconds % 60));
}

} // namespace quivvo
