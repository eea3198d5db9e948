#include "NudgeRules.h"

#include "common/WallClock.h"

#include <QCoreApplication>
#include <QLocale>

namespace quivvo {

namespace {

// The tray says it in the user's language; the log and the status keep the English phrasing.
QString shown(const char* text)
{
    return QCoreApplication::translate("NudgeRules", text);
}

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
        verdict.reason = QStringLiteral("paused until resumed");
        verdict.shownReason = shown(QT_TRANSLATE_NOOP("NudgeRules", "paused until resumed"));
        if (const auto end = pause.end()) {
            verdict.until = *end;
            const QString moment = momentInWords(*end, now, m_zone);
            verdict.reason = QStringLiteral("paused until ") + moment;
            verdict.shownReason = shown(QT_TRANSLATE_NOOP("NudgeRules", "paused until %1")).arg(moment);
        }
        return verdict;
    }
    if (m_settings.pauseWhenLocked && m_locked) {
        verdict.rule = HoldingRule::ScreenLocked;
        verdict.since = m_lockedSince;
        verdict.reason = QStringLiteral("paused: screen locked");
        verdict.shownReason = shown(QT_TRANSLATE_NOOP("NudgeRules", "paused: screen locked"));
        if (m_lockedSince.isValid()) {
            const QString moment = momentInWords(m_lockedSince, now, m_zone);
            verdict.reason += QStringLiteral(" since ") + moment;
            verdict.shownReason = shown(QT_TRANSLATE_NOOP("NudgeRules", "paused: screen locked since %1")).arg(moment);
        }
        return verdict;
    }
    if (batteryHolds()) {
        verdict.rule = HoldingRule::OnBattery;
        verdict.reason = QStringLiteral("paused: on battery");
        verdict.shownReason = shown(QT_TRANSLATE_NOOP("NudgeRules", "paused: on battery"));
        if (m_settings.batteryBelowPercent > 0 && m_batteryPercent) {
            verdict.reason += QStringLiteral(" at %1 %").arg(*m_batteryPercent);
            verdict.shownReason = shown(QT_TRANSLATE_NOOP("NudgeRules", "paused: on battery at %1 %"))
                                      .arg(QLocale().toString(*m_batteryPercent));
        }
        return verdict;
    }
    QDateTime boundary;
    if (m_settings.workingHours && !insideWorkingHours(*m_settings.workingHours, now, &boundary)) {
        verdict.rule = HoldingRule::OutsideWorkingHours;
        verdict.until = boundary;
        const QString moment = momentInWords(boundary, now, m_zone);
        verdict.reason = QStringLiteral("paused: outside working hours until ") + moment;
        verdict.shownReason =
            shown(QT_TRANSLATE_NOOP("NudgeRules", "paused: outside working hours until %1")).arg(moment);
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
    if (m_settings.workingHours) {
        QDateTime boundary;
        insideWorkingHours(*m_settings.workingHours, now, &boundary);
        consider(boundary);
    }
    return next;
}

bool NudgeRules::insideWorkingHours(const WorkingHours& hours, const QDateTime& now, QDateTime* boundary) const
{
    const QDate today = now.toTimeZone(m_zone).date();
    // A range that began yesterday may still run past midnight.
    for (int offset : {-1, 0}) {
        const QDate day = today.addDays(offset);
        if (!hours.onDay(day.dayOfWeek())) {
            continue;
        }
        const QDateTime start = firstInstantShowing(day, hours.from, m_zone);
        const QDateTime end = firstInstantShowing(hours.crossesMidnight() ? day.addDays(1) : day, hours.to, m_zone);
        if (start <= now && now < end) {
            if (boundary != nullptr) {
                *boundary = end;
            }
            return true;
        }
    }
    for (int offset = 0; offset <= 7; ++offset) {
        const QDate day = today.addDays(offset);
        if (!hours.onDay(day.dayOfWeek())) {
            continue;
        }
        const QDateTime start = firstInstantShowing(day, hours.from, m_zone);
        if (start > now) {
            if (boundary != nullptr) {
                *boundary = start;
            }
            return false;
        }
    }
    if (boundary != nullptr) {
        *boundary = QDateTime();
    }
    return false;
}

} // namespace quivvo
