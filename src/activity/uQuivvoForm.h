#pragma once

#include "ActivityMonitor.h"
#include "NudgeRules.h"
#include "Pause.h"
#include "platform/SessionCapabilities.h"
#include "PointerNudger.h"
#include "Stopwatch.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <QDateTime>
#include <QLocale>
#include <QUrl>
#include <QWidget>

class QAction;
class QMenu;
class QTimer;

namespace Ui {
class TquivvoForm;
}

namespace quivvo::platform {
class DesktopNotifier;
class FullScreenProbe;
class GlobalShortcut;
class IdleClock;
class PointerInjector;
class ProcessList;
} // namespace quivvo::platform

namespace quivvo {

class ApplicationMinimizer;
class FormState;
class Tdm;
class ToggleShortcut;
class TrayIcon;

/**
 * The main window: date, time, status light and idle stopwatch, and the periodic pointer movement that
 * keeps the session awake. Closing it ends the program.
 */
class TquivvoForm final : public QWidget {
    Q_OBJECT
public:
    /** Where the window reads the time; tests replace these so that nothing has to wait. */
    struct Clocks {
        std::function<qint64()> monotonicMilliseconds; ///< drives the idle stopwatch; steady clock if empty
        std::function<QDateTime()> now;                ///< local wall-clock time; the system's if empty
    };

    TquivvoForm(Tdm& dataModule, platform::IdleClock& idleClock, platform::PointerInjector& pointer, Clocks clocks = {},
                platform::SessionCapabilities session = {}, QWidget* parent = nullptr);
    ~TquivvoForm() override;

    // Event handlers, under the names the rest of the program knows them by.
    void FormCreate();
    void FormShow();
    void ApplySettings();
    void tmrIdleTimer();
    void tmrMoveMouseTimer();
    void MoveMouse();
    /** Waits the given milliseconds by the tick count while the user interface keeps running. */
    void PumpDelay(std::uint32_t milliseconds);
    void tmrMinimizeTimer();
    void RzTrayIcon1MinimizeApp();
    void RzTrayIcon1RestoreApp();
    void Image2Click();
    /** Space, Enter, the Menu key or Shift+F10 on the focused picture: the menu, its first item current. */
    void Image2KeyPress();
    void mOpenClick();
    void mSettingsClick();
    void mAboutClick();
    void mCheckClick();
    void mQuitClick();

    // Read by the tests and by the windows this one owns.
    Ui::TquivvoForm& ui() { return *m_ui; }
    QTimer* tmrIdle() const { return m_tmrIdle; }
    QTimer* tmrMoveMouse() const { return m_tmrMoveMouse; }
    QTimer* tmrMinimize() const { return m_tmrMinimize; }
    /** Draws the time again the moment its text changes: each second or each minute, as the format shows. */
    QTimer* tmrClock() const { return m_tmrClock; }
    QMenu* PopupMenu1() const { return m_popupMenu; }
    TrayIcon& RzTrayIcon1() { return *m_trayIcon; }
    ApplicationMinimizer& application() { return *m_application; }
    FormState& formState() { return *m_formState; }
    const ActivityMonitor& monitor() const { return m_monitor; }
    /** The distance in use: read with the interval when the window is made (ApplySettings). */
    int MouseMovePixels() const { return m_nudger.pixels(); }
    /**
     * The interval in use, in minutes: read when the window is made (ApplySettings). One changed in the settings
     * dialog since applies from the next start, and every restart of the movement timer keeps to this one.
     */
    int minutesInUse() const { return m_minutesInUse; }

    // Holding the movements back at the user's request, from the menu or the command line, or by a rule: a locked
    // screen, the battery, the working hours. The clock, the light and the stopwatch go on as before; when the
    // last of them lets go, the next movement comes one period later.
    void pauseFor(qint64 milliseconds);
    void pauseUntil(const QDateTime& end);
    void pauseUntilResumed();
    /** Lifts the user's own pause; a rule in force goes on holding. */
    void resumeNudging();
    /** Whether anything holds the movements back now: the user's pause or a rule. */
    bool isHeldBack() const;
    /** Whether the user's own pause holds (what "Resume" and a toggle from the command line lift). */
    bool isPausedByUser() const;
    /**
     * What holds the movements back now, if anything: the rule, until when, and why in the words the tray and the
     * status both use ("paused until 18:00", "paused: screen locked since 12:04").
     */
    RuleVerdict holdingRule() const;

    /**
     * What the rules that follow the user ask of the system, and how the program tells the user: the running
     * programs, the window in front, the desktop's notification bubbles, the global shortcut. Each may be null where
     * the session has none; none is taken over. The shortcut is held as the settings say from now on.
     */
    void useSystemServices(platform::ProcessList* processes, platform::FullScreenProbe* fullScreen,
                           platform::DesktopNotifier* notifier, platform::GlobalShortcut* shortcut);
    /**
     * What the shortcut and "--toggle" do: pauses until resumed, or lifts the user's pause, and says which in a short
     * notification unless the user switched those off.
     */
    void togglePause();
    /** The global shortcut that calls togglePause(), for the rules page; never null. */
    ToggleShortcut* toggleShortcut() const { return m_toggleShortcut; }
    /** Shows @p text in the desktop's notification bubble, or in the tray icon's balloon where there is none. */
    void notifyUser(const QString& text, bool transient);

    /** The screen lock and the power supply as the system tells them now. */
    void setSessionState(bool screenLocked, bool onBattery, std::optional<int> batteryPercent);
    /** Reads the rules from the data module again and applies them at once. */
    void applyRules();
    /**
     * Brings the rules up to this moment: an end that the clock has passed (a pause's, working hours' edge) takes
     * effect now rather than when its timer fires, and the rules checked when a movement falls due (the programs,
     * the window in front, the user's absence) are asked now, so that what is reported next agrees with itself.
     */
    void followTheClock();
    /** Milliseconds until the next movement; -1 while none is due: anything holds them back, or no interval. */
    qint64 nextNudgeInMs() const;
    /** The stopwatch: how long the user has been idle, in milliseconds. */
    qint64 ownIdleMs() const { return sw.elapsedMilliseconds(); }

    /** Where "Check for updates" looks from now on; the maker's own address when empty (the default). */
    void setUpdateDocumentUrl(const QUrl& address) { m_updateDocumentUrl = address; }

    /** Shows, below the clock, a sentence about what this desktop does not allow; the window grows to fit it. */
    void showDesktopNotice(const QString& text);

    /** The timer interval for a number of minutes: none at all for 0 or less, capped at the timer's maximum. */
    static int moveIntervalFor(int minutes);

Q_SIGNALS:
    /**
     * Something began or ceased to hold the movements back (the user's pause or a rule): whatever else keeps the
     * session awake should stop or start again with it.
     */
    void heldBackChanged(bool heldBack);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /** Stops or resumes sampling as the window becomes hidden or minimized, or visible again. */
    void followVisibility();
    /** Starts the movement timer afresh with the interval in use, unless something holds the movements back. */
    void startMoveTimer();
    /** Weighs the pause and the rules afresh and follows the outcome: timers, menu, tray, and the signal. */
    void holdChanged();
    /** The clock reached a moment the verdict may change at: a pause's end, an edge of the working hours. */
    void tmrNextChangeTimer();
    /** A due movement waits while the user is at the mouse; this is its next try. */
    void tmrNudgeRetryTimer();
    /** Moves now, unless the user's own hand is on the mouse and the idle time leaves room to wait. */
    void nudgeUnlessInUse();
    void catchUp();
    /** Asks the system what the rules checked when a movement falls due need to know, for those switched on. */
    void senseTheUser();
    /** The screens as Qt knows them now, for the docked rule. */
    void followScreens();
    /** Tells the user once per absence that the movements stopped because they have been away. */
    void announceAbsence(const RuleVerdict& verdict);
    void showClock();
    /** The light's words (tooltip and accessible value): the last sample's colour and what holds the movements. */
    void showStatus();
    /** Sets tmrClock for the next moment the time's text changes while the labels can be seen; stops it otherwise. */
    void followClock();

    std::unique_ptr<Ui::TquivvoForm> m_ui;
    Tdm& m_dm;
    platform::IdleClock& m_idleClock;
    platform::PointerInjector& m_pointer;
    platform::SessionCapabilities m_session;
    Clocks m_clocks;
    FormState* m_formState = nullptr;
    QTimer* m_tmrIdle = nullptr;
    QTimer* m_tmrMoveMouse = nullptr;
    QTimer* m_tmrMinimize = nullptr;
    QTimer* m_tmrClock = nullptr;
    int m_minimizeWaitedMs = 0;
    QMenu* m_popupMenu = nullptr;
    QMenu* m_pauseMenu = nullptr;
    QAction* m_resumeAction = nullptr;
    QTimer* m_tmrNextChange = nullptr;
    QTimer* m_tmrNudgeRetry = nullptr;
    /** The tick count by which a waiting movement happens anyway, lest the idle time pass a period and a second. */
    std::optional<qint64> m_nudgeWaitsUntil;
    Pause m_pause;
    NudgeRules m_rules;
    /** The outcome last followed, to tell a change from more of the same. */
    HoldingRule m_heldBy = HoldingRule::None;
    QString m_heldReason;
    bool m_lightActive = false;
    bool m_announcedHeld = false;
    int m_minutesInUse = 0;
    ApplicationMinimizer* m_application = nullptr;
    TrayIcon* m_trayIcon = nullptr;
    Stopwatch sw;
    ActivityMonitor m_monitor;
    PointerNudger m_nudger;
    bool m_shown = false;
    bool m_clockStale = false; ///< samples were taken while the labels could not be seen
    // What the labels show now, so that a sample formats only what has changed.
    QLocale m_shownLocale{QLocale::c()};
    QDate m_shownDate;
    int m_clockIntervalMs = 60'000; ///< how often the locale's time format changes its text
    int m_shownTimeStep = -1;       ///< the second or minute of the day the time label shows
    qint64 m_shownSecond = -1;
    /** False while nobody can see the window: no samples then, only a catch-up before each nudge and on return. */
    bool m_sampling = true;
    qint64 m_lastSampleAt = 0;               ///< the stopwatch clock's reading at the last sample or catch-up
    std::optional<qint64> m_movementEndedAt; ///< when the last movement of the program's own came back
    QUrl m_updateDocumentUrl;
    platform::ProcessList* m_processes = nullptr;
    platform::FullScreenProbe* m_fullScreen = nullptr;
    platform::DesktopNotifier* m_notifier = nullptr;
    ToggleShortcut* m_toggleShortcut = nullptr;
    /** The absence going on has been announced; cleared when the user's own input comes back. */
    bool m_absenceAnnounced = false;
};

} // namespace quivvo
