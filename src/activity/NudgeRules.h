#pragma once

#include "common/WallClock.h"
#include "Pause.h"
#include "settings/WorkingHours.h"

#include <optional>
#include <QDateTime>
#include <QString>
#include <QStringList>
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
    /** Keep awake only while one of these programs runs (names as the user wrote them); empty: whatever runs. */
    QStringList onlyWhilePrograms;
    bool pauseWhenFullScreen = false;
    /** Keep awake only while an external display is connected. */
    bool onlyWhenDocked = false;
    /** Stop once the user's own idle time passes this many minutes, until their input comes back; 0: never. */
    int stopAfterAwayMinutes = 0;
};

/** The names in a list as the user writes it, "teams, zoom,blender.exe": trimmed, empty ones and repeats dropped. */
QStringList programNames(const QString& list);
/**
 * Whether the executable file name @p executable is the program the user named @p wanted: the same name without
 * regard to case, where a name without an extension also matches the executable with ".exe" ("teams" matches
 * "Teams.exe"; "blender.exe" matches only "blender.exe").
 */
bool programMatches(const QString& wanted, const QString& executable);
/**
 * Whether the screens by these names (Qt's names: the outputs' connectors where the system tells them) mean an
 * external display: more than one, or one whose connector is not a built-in panel's (eDP, LVDS, DSI).
 */
bool externalDisplayConnected(const QStringList& screenNames);

/** Which rule holds the movements back, in the order they are named when several hold at once. */
enum class HoldingRule {
    None,
    Pause, ///< the user's own pause, from the menu or the command line
    ScreenLocked,
    OnBattery,
    OutsideWorkingHours,
    UserAway,          ///< the user's own idle time passed the limit
    NotDocked,         ///< no external display
    NoProgramRunning,  ///< none of the named programs runs
    FullScreenInFront, ///< a full-screen window is in front
};

/**
 * Whether the rule is found out only when a movement falls due (and when the status is asked), rather than told
 * when it changes: the movement timer keeps running under it, each due time asks again and moves if it lets go.
 */
bool checkedWhenDue(HoldingRule rule);

/**
 * The rule's name for the status: "pause", "screen-locked", "on-battery", "outside-working-hours", "user-away",
 * "not-docked", "no-program-running", "full-screen"; empty for none.
 */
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
    /** The executables' file names that run now, as the process list gave them when last asked. */
    void setRunningExecutables(const QStringList& executables) { m_running = executables; }
    /** Whether a full-screen window is in front, when last asked; empty where nothing can tell. */
    void setFullScreenInFront(std::optional<bool> fullScreen) { m_fullScreen = fullScreen; }
    /** Whether an external display is connected now. */
    void setDocked(bool docked) { m_docked = docked; }
    /**
     * The user's own idle time (the stopwatch's) as it stood at @p now. Once it passes the limit the rule holds,
     * and goes on holding until the idle time read later is shorter than the time since then: the user came back.
     */
    void setUserIdle(qint64 idleMilliseconds, const QDateTime& now);
    /** When the user's own input was last seen, as the last setUserIdle() told it; invalid before. */
    QDateTime userLastSeen() const { return m_lastSeen; }
    /** Whether the user has been away past the limit at @p now, whatever rule comes before it. */
    bool userAway(const QDateTime& now) const { return awayHolds(now); }
    /** The away limit in use, in minutes; 0 when the rule is off. */
    int awayLimitMinutes() const { return m_settings.stopAfterAwayMinutes; }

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
    bool awayHolds(const QDateTime& now) const;
    bool aProgramRuns() const;

    QTimeZone m_zone;
    RuleSettings m_settings;
    bool m_locked = false;
    QDateTime m_lockedSince;
    bool m_onBattery = false;
    std::optional<int> m_batteryPercent;
    QStringList m_running;
    std::optional<bool> m_fullScreen;
    bool m_docked = false;
    QDateTime m_lastSeen;
};

} // namespace quivvo
