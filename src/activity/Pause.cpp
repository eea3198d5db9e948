/*
 * Keeps a pause as a flag and an optional end: active without an end lasts until lifted, active
 * with one lasts up to, but not including, that moment. Nothing here clears a pause when its time
 * passes. So holds() compares the end with the caller's time, and the queries below it ask holds()
 * first.
 */
#include "Pause.h"

#include <QLocale>

namespace quivvo {

void Pause::until(const QDateTime& end, const QDateTime& now)
{
    if (!end.isValid() || end <= now) {
        lift();
        return;
    }
    m_active = true;
    m_end = end;
}

void Pause::untilLifted()
{
    m_active = true;
    m_end.reset();
}

void Pause::lift()
{
    m_active = false;
    m_end.reset();
}

bool Pause::holds(const QDateTime& now) const
{
    return m_active && (!m_end || now < *m_end);
}

std::optional<qint64> Pause::remainingMs(const QDateTime& now) const
{
    // With an end at 12:00:00, asking at 11:59:30 gives 30000; asking at 12:00:00 finds nothing
    // holding and gives empty.
    if (!holds(now) || !m_end) {
        return std::nullopt;
    }
    return now.msecsTo(*m_end);
}

QString Pause::describe(const QDateTime& now) const
{
    return holds(now) ? QStringLiteral("paused until ") + endInWords(now) : QString();
}

QString Pause::endInWords(const QDateTime& now) const
{
    if (!holds(now)) {
        return {};
    }
    if (!m_end) {
        return QStringLiteral("resumed");
    }
    const QDateTime local = m_end->toLocalTime();
    const QLocale locale;
    QString when = locale.toString(local.time(), QLocale::ShortFormat);
    // An end on another day names its day, so "until 08:00" is never read as this morning.
    if (local.date() != now.toLocalTime().date()) {
        when = locale.toString(local.date(), QStringLiteral("ddd")) + QLatin1Char(' ') + when;
    }
    return when;
}

} // namespace quivvo
