#pragma once

#include "common/WallClock.h"
#include "Pause.h"
#include "settings/WorkingHours.h"

#include <optional>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace quivvo {

/** What the user asked for: which rules hold the movements back. */
struct RuleSettings {
    bool pauseWhenLocked = true;
    bool pauseOnBattery = false;
    /** With pauseOnBattery: 0 at any charge, otherwise only while the charge is below this many percent. */
    int batteryBelowPercent = 0;
    /** Empty: every hour of every day. */
    std::optional<WorkingHours> workingHours;
};

/** Which rule holds the movements back, in the order they are named when several hold at once. */
enum class HoldingRule {
    None,
    Pause, ///< the user's own pause, from the menu or the command line
    ScreenLocked,
    OnBattery,
    OutsideWorkingHours,
};

/** The rule's name for the status: "pause", "screen-locked", "on-battery", "outside-working-hours"; empty for none. */
QString ruleName(HoldingRule rule);

/** The answer to "may the pointer be moved now?", with the rule that says no and until when it says so. */
struct RuleVerdict {
    HoldingRule rule = HoldingRule::None;
    /** When the rule began to hold, where that is known (the lock); invalid otherwise. */
    QDateTime since;
    /** When the rule ends by itself (a pause's end, the working hours' beginning); invalid when it does not. */
    QDateTime until;
    /**
     * For the tray, the log and the status, in one phrasing: "paused until 18:00", "paused until resumed",
     * "paused: screen locked since 12:04"; empty while nothing holds.
     */
    QString reason;
    /** The same in the user's language, for the tray. */
    QString shownReason;

    bool holds() const { return rule != HoldingRule::None; }
};

/**
 * Decides whether a movement may happen now, and which rule says no: the user's pause, a locked screen, running
 * on battery, or a time outside the working hours. It knows no window and no timer; whoever owns it tells it of
 * each change and asks at the moment in question, so that a test can walk it through any day of the year.
 *
 * Working hours are read in local time of @p zone, one range per chosen day, each from the first moment the
 * clock shows its beginning to the first moment it shows its end (firstInstantShowing()). So a daylight-saving
 * change neither skips nor doubles an hour: a beginning that the clock jumps over begins when the jump lands, and
 * an end in the hour that the clock goes through twice ends the first time round. Moments are named in words in
 * the same zone (momentInWords()).
 */
class NudgeRules {
public:
    explicit NudgeRules(QTimeZone zone = localZone()) : m_zone(std::move(zone)) {}

    void setSettings(const RuleSettings& settings) { m_settings = settings; }
    const RuleSettings& settings() const { return m_settings; }
    void setTimeZone(const QTimeZone& zone) { m_zone = zone; }

    /** The screen was locked or unlocked at @p now; the lock's beginning is kept for the reason. */
    void setScreenLocked(bool locked, const QDateTime& now);
    /** The power supply as the system tells it; @p percent empty where there is no battery or nothing tells. */
    void setPower(bool onBattery, std::optional<int> percent);

    /** Which rule, if any, holds the movements back at @p now, with the user's @p pause on top of the rules. */
    RuleVerdict verdict(const Pause& pause, const QDateTime& now) const;
    /**
     * The next moment after @p now at which the verdict may change by the clock alone (a pause's end, the working
     * hours' beginning or end); empty when only news from outside can change it.
     */
    std::optional<QDateTime> nextChange(const Pause& pause, const QDateTime& now) const;

    /** Whether @p now lies inside the working hours; the end of that range, or the next beginning, in @p boundary. */
    bool insideWorkingHours(const WorkingHours& hours, const QDateTime& now, QDateTime* boundary = nullptr) const;

private:
    bool batteryHolds() const;

    QTimeZone m_zone;
    RuleSettings m_settings;
    bool m_locked = false;
    QDateTime m_lockedSince;
    bool m_onBattery = false;
    std::optional<int> m_batteryPercent;
};

} // namespace quivvo
