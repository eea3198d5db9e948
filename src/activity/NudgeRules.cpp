/*
 * Decides which rule, if any, holds the nudges at a given moment, and when passing time could next
 * change that. The setters store the lock and power state, which verdict weighs together with the
 * settings and the pause it is handed; the first rule that applies wins. nextChange looks only at
 * the pause's end and the working hours, so a lock or power change calls for a new verdict.
 * Working hours are clock readings in m_zone, turned into real moments before they are compared.
 */
#include "NudgeRules.h"

#include <algorithm>
#include <QLocale>

namespace quivvo {

namespace {

constexpr qint64 dayMs = 86'400'000;

} // namespace

QString ruleName(HoldingRule rule)
{
    switch (rule) {
    case HoldingRule::None:
        break;
    case HoldingRule::Pause:
        return QStringLiteral("pause");
    case HoldingRule::ScreenLocked:
        return QStringLiteral("screen-locked");
    case HoldingRule::OnBattery:
        return QStringLiteral("on-battery");
    case HoldingRule::OutsideWorkingHours:
        return QStringLiteral("outside-working-hours");
    }
    return {};
}

void NudgeRules::setScreenLocked(bool locked, const QDateTime& now)
{
    // A repeated report of a locked screen keeps the first moment, so the reason names when the
    // lock began.
    if (locked && !m_locked) {
        m_lockedSince = now;
    } else if (!locked) {
        m_lockedSince = QDateTime();
    }
    m_locked = locked;
}

void NudgeRules::setPower(bool onBattery, std::optional<int> percent)
{
    m_onBattery = onBattery;
    m_batteryPercent = percent;
}

bool NudgeRules::batteryHolds() const
{
    if (!m_settings.pauseOnBattery || !m_onBattery) {
        return false;
    }
    // A threshold of zero or less means no threshold: running on battery holds by itself, whatever
    // the charge.
    if (m_settings.batteryBelowPercent <= 0) {
        return true;
    }
    // Below a level: a battery whose charge nobody tells is taken as still above it.
    return m_batteryPercent && *m_batteryPercent < m_settings.batteryBelowPercent;
}

RuleVerdict NudgeRules::verdict(const Pause& pause, const QDateTime& now) const
{
    RuleVerdict verdict;
    if (pause.holds(now)) {
        verdict.rule = HoldingRule::Pause;
        verdict.reason = QStringLiteral("paused: until resumed");
        // A pause without an end leaves until unset and keeps the wording above.
        if (const auto end = pause.end()) {
            verdict.until = *end;
            verdict.reason = QStringLiteral("paused: until ") + inWords(*end, now);
        }
        return verdict;
    }
    if (m_settings.pauseWhenLocked && m_locked) {
        verdict.rule = HoldingRule::ScreenLocked;
        verdict.since = m_lockedSince;
        verdict.reason = QStringLiteral("paused: screen locked");
        if (m_lockedSince.isValid()) {
            verdict.reason += QStringLiteral(" since ") + inWords(m_lockedSince, now);
        }
        return verdict;
    }
    if (batteryHolds()) {
        verdict.rule = HoldingRule::OnBattery;
        verdict.reason = QStringLiteral("paused: on battery");
        if (m_settings.batteryBelowPercent > 0 && m_batteryPercent) {
            verdict.reason += QStringLiteral(" at %1 %").arg(*m_batteryPercent);
        }
        return verdict;
    }
    QDateTime boundary;
    if (m_settings.workingHours && !insideWorkingHours(*m_settings.workingHours, now, &boundary)) {
        verdict.rule = HoldingRule::OutsideWorkingHours;
        verdict.until = boundary;
        verdict.reason = QStringLiteral("paused: outside working hours until ") + inWords(boundary, now);
    }
    return verdict;
}

std::optional<QDateTime> NudgeRules::nextChange(const Pause& pause, const QDateTime& now) const
{
    std::optional<QDateTime> next;
    const auto consider = [&next, &now](const QDateTime& moment) {
        if (moment.isValid() && moment > now && (!next || moment < *next)) {
            next = moment;
        }
    };
    if (pause.holds(now)) {
        if (const auto end = pause.end()) {
            consider(*end);
        }
    }
    // Considered even while a pause holds: with a pause until 18:00 and hours ending at 17:00, the
    // answer is 17:00.
    if (m_settings.workingHours) {
        QDateTime boundary;
        insideWorkingHours(*m_settings.workingHours, now, &boundary);
        consider(boundary);
    }
    return next;
}

// Sets boundary to the end of the current range when inside, else to the next start. For Monday
// 22:00 to 06:00, asked on Tuesday at 02:00, yesterday's range matches and the boundary is Tuesday
// 06:00.
bool NudgeRules::insideWorkingHours(const WorkingHours& hours, const QDateTime& now, QDateTime* boundary) const
{
    const QDate today = now.toTimeZone(m_zone).date();
    // A range that began yesterday may still run past midnight.
    for (int offset : {-1, 0}) {
        const QDate day = today.addDays(offset);
        if (!hours.onDay(day.dayOfWeek())) {
            continue;
        }
        const QDateTime start = firstMomentShowing(day, hours.from);
        const QDateTime end = firstMomentShowing(hours.crossesMidnight() ? day.addDays(1) : day, hours.to);
        // The end is exclusive: at 17:00 sharp, a range ending at 17:00 is over.
        if (start <= now && now < end) {
            if (boundary != nullptr) {
                *boundary = end;
            }
            return true;
        }
    }
    // Day 7 is today's weekday again, needed when it is the only working day and today's start has
    // passed.
    for (int offset = 0; offset <= 7; ++offset) {
        const QDate day = today.addDays(offset);
        if (!hours.onDay(day.dayOfWeek())) {
            continue;
        }
        const QDateTime start = firstMomentShowing(day, hours.from);
        if (start > now) {
            if (boundary != nullptr) {
                *boundary = start;
            }
            return false;
        }
    }
    // No working day is set, so there is no next start; nextChange drops the invalid moment.
    if (boundary != nullptr) {
        *boundary = QDateTime();
    }
    return false;
}

// Usually both offsets agree and give one moment. If the clock goes back from UTC+2 to UTC+1 at
// 01:00 UTC, 02:30 shows at 00:30 and 01:30 UTC, and the earlier is taken. If it goes forward from
// UTC+1 to UTC+2 at 01:00 UTC, 02:30 never shows, and the result is 01:00 UTC, which reads 03:00.
QDateTime NudgeRules::firstMomentShowing(QDate date, QTime time) const
{
    // The clock's reading written as if it were UTC; a moment u shows it when u plus the zone's offset at u equals it.
    const qint64 reading = QDateTime(date, time, QTimeZone::utc()).toMSecsSinceEpoch();
    const auto offsetAt = [this](qint64 moment) {
        return static_cast<qint64>(m_zone.offsetFromUtc(QDateTime::fromMSecsSinceEpoch(moment, QTimeZone::utc()))) *
               1000;
    };
    const auto shown = [&offsetAt](qint64 moment) { return moment + offsetAt(moment); };
    // The offsets in force a day before and a day after cover any change of the clock near that reading.
    const qint64 withEarlierOffset = reading - offsetAt(reading - dayMs);
    const qint64 withLaterOffset = reading - offsetAt(reading + dayMs);
    std::optional<qint64> first;
    for (const qint64 candidate : {withEarlierOffset, withLaterOffset}) {
        if (shown(candidate) == reading && (!first || candidate < *first)) {
            first = candidate;
        }
    }
    if (!first) {
        // The clock jumps over the reading: the first moment it shows a later one is where the jump lands.
        qint64 below = std::min(withEarlierOffset, withLaterOffset);
        qint64 atOrAbove = std::max(withEarlierOffset, withLaterOffset);
        // Halves the gap while below shows less than the reading and atOrAbove at least as much,
        // until they are one millisecond apart.
        while (atOrAbove - below > 1) {
            const qint64 middle = below + (atOrAbove - below) / 2;
            (shown(middle) >= reading ? atOrAbove : below) = middle;
        }
        first = atOrAbove;
    }
    return QDateTime::fromMSecsSinceEpoch(*first, m_zone);
}

QString NudgeRules::inWords(const QDateTime& moment, const QDateTime& now) const
{
    const QDateTime local = moment.toTimeZone(m_zone);
    const QLocale locale;
    QString when = locale.toString(local.time(), QLocale::ShortFormat);
    // Another day than today names its day, so that "until 08:00" is never read as this morning.
    if (local.date() != now.toTimeZone(m_zone).date()) {
        when = locale.toString(local.date(), QStringLiteral("ddd")) + QLatin1Char(' ') + when;
    }
    return when;
}

} // namespace quivvo
