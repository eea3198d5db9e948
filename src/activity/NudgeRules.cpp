#include "NudgeRules.h"

#include "common/WallClock.h"

#include <algorithm>
#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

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
    case HoldingRule::UserAway:
        return QStringLiteral("user-away");
    case HoldingRule::NotDocked:
        return QStringLiteral("not-docked");
    case HoldingRule::NoProgramRunning:
        return QStringLiteral("no-program-running");
    case HoldingRule::FullScreenInFront:
        return QStringLiteral("full-screen");
    }
    return {};
}

bool checkedWhenDue(HoldingRule rule)
{
    return rule == HoldingRule::UserAway || rule == HoldingRule::NoProgramRunning ||
           rule == HoldingRule::FullScreenInFront;
}

QStringList programNames(const QString& list)
{
    QStringList names;
    for (const QString& part : list.split(QLatin1Char(','))) {
        const QString name = part.trimmed();
        if (!name.isEmpty() && !names.contains(name, Qt::CaseInsensitive)) {
            names << name;
        }
    }
    return names;
}

bool programMatches(const QString& wanted, const QString& executable)
{
    if (wanted.compare(executable, Qt::CaseInsensitive) == 0) {
        return true;
    }
    // "teams" is what the user sees of "Teams.exe"; a name with an extension of its own means just that file.
    static const QLatin1String exe(".exe");
    return !wanted.contains(QLatin1Char('.')) && executable.size() == wanted.size() + exe.size() &&
           executable.endsWith(exe, Qt::CaseInsensitive) && executable.startsWith(wanted, Qt::CaseInsensitive);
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

bool externalDisplayConnected(const QStringList& screenNames)
{
    if (screenNames.size() != 1) {
        return screenNames.size() > 1;
    }
    // One screen says "docked" only where its name is a connector's that is not a laptop's panel: a screen
    // named by nothing the system tells (a virtual one, Windows' \\.\DISPLAY1) may as well be the panel.
    static const QRegularExpression external(QStringLiteral("^(HDMI|DP|DVI|VGA|DisplayPort)([-_0-9]|$)"),
                                             QRegularExpression::CaseInsensitiveOption);
    return external.match(screenNames.first()).hasMatch();
}

void NudgeRules::setUserIdle(qint64 idleMilliseconds, const QDateTime& now)
{
    m_lastSeen = now.addMSecs(-std::max<qint64>(idleMilliseconds, 0));
}

bool NudgeRules::awayHolds(const QDateTime& now) const
{
    return m_settings.stopAfterAwayMinutes > 0 && m_lastSeen.isValid() &&
           m_lastSeen.msecsTo(now) >= qint64(m_settings.stopAfterAwayMinutes) * 60'000;
}

bool NudgeRules::aProgramRuns() const
{
    for (const QString& wanted : m_settings.onlyWhilePrograms) {
        for (const QString& executable : m_running) {
            if (programMatches(wanted, executable)) {
                return true;
            }
        }
    }
    return false;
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
        return verdict;
    }
    if (awayHolds(now)) {
        verdict.rule = HoldingRule::UserAway;
        verdict.since = m_lastSeen;
        const QString moment = momentInWords(m_lastSeen, now, m_zone);
        verdict.reason = QStringLiteral("paused: away since ") + moment;
        verdict.shownReason = shown(QT_TRANSLATE_NOOP("NudgeRules", "paused: away since %1")).arg(moment);
        return verdict;
    }
    if (m_settings.onlyWhenDocked && !m_docked) {
        verdict.rule = HoldingRule::NotDocked;
        verdict.reason = QStringLiteral("paused: no external display");
        verdict.shownReason = shown(QT_TRANSLATE_NOOP("NudgeRules", "paused: no external display"));
        return verdict;
    }
    if (!m_settings.onlyWhilePrograms.isEmpty() && !aProgramRuns()) {
        verdict.rule = HoldingRule::NoProgramRunning;
        // The names as the user wrote them: what they would look for in the list they made.
        const QString names = m_settings.onlyWhilePrograms.join(QStringLiteral(", "));
        if (m_settings.onlyWhilePrograms.size() == 1) {
            verdict.reason = QStringLiteral("paused: %1 does not run").arg(names);
            verdict.shownReason = shown(QT_TRANSLATE_NOOP("NudgeRules", "paused: %1 does not run")).arg(names);
        } else {
            verdict.reason = QStringLiteral("paused: none of %1 runs").arg(names);
            verdict.shownReason = shown(QT_TRANSLATE_NOOP("NudgeRules", "paused: none of %1 runs")).arg(names);
        }
        return verdict;
    }
    if (m_settings.pauseWhenFullScreen && m_fullScreen.value_or(false)) {
        verdict.rule = HoldingRule::FullScreenInFront;
        verdict.reason = QStringLiteral("paused: a full-screen window is in front");
        verdict.shownReason = shown(QT_TRANSLATE_NOOP("NudgeRules", "paused: a full-screen window is in front"));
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
