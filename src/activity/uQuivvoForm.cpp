#include "uQuivvoForm.h"

#include "about/uAbout.h"
#include "ApplicationMinimizer.h"
#include "ClockFormats.h"
#include "common/DefaultErrorHandler.h"
#include "common/DesignFont.h"
#include "common/FocusFrame.h"
#include "common/Logging.h"
#include "common/Pictures.h"
#include "common/PumpDelay.h"
#include "platform/DesktopNotifier.h"
#include "platform/FullScreenProbe.h"
#include "platform/IdleClock.h"
#include "platform/PointerInjector.h"
#include "platform/ProcessList.h"
#include "settings/FormState.h"
#include "settings/uQuivvoDM.h"
#include "settings/WorkingHours.h"
#include "settings_dialog/uQuivvoSettings.h"
#include "StatusLight.h"
#include "themes/ThemeManager.h"
#include "ToggleShortcut.h"
#include "TrayIcon.h"
#include "ui_uQuivvoForm.h"
#include "update/uUpdate.h"
#include "widgets/Accessibility.h"
#include "widgets/FitCaption.h"

#include <algorithm>
#include <limits>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWindow>

namespace quivvo {

namespace {

constexpr int idleSampleMs = 500;
constexpr int designMoveIntervalMs = 300'000;
constexpr int minimizeDelayMs = 10;
// How long minimizing at start-up waits for the window to be on screen before it asks all the same.
constexpr int minimizeWaitLimitMs = 5000;
// A due movement waits while a mouse button is held or the user's own input is this recent, and tries again
// this often. It never waits so long that the system's idle time could pass the period and a second: it leaves
// room for one more try and the reading's own delay.
constexpr std::uint32_t userInputRecentMs = 500;
constexpr int nudgeRetryMs = 250;
constexpr qint64 idleAllowanceMs = 1000 - 2 * nudgeRetryMs;

const QColor lightRed{0xFF, 0x00, 0x00};
const QColor lightGreen{0x00, 0x80, 0x00};

} // namespace

TquivvoForm::TquivvoForm(Tdm& dataModule, platform::IdleClock& idleClock, platform::PointerInjector& pointer,
                         Clocks clocks, platform::SessionCapabilities session, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui::TquivvoForm>()), m_dm(dataModule), m_idleClock(idleClock),
      m_pointer(pointer), m_session(std::move(session)), m_clocks(std::move(clocks)),
      sw(m_clocks.monotonicMilliseconds),
      m_nudger(pointer, [this](std::uint32_t milliseconds) { PumpDelay(milliseconds); })
{
    if (!m_clocks.now) {
        m_clocks.now = [] {
            return QDateTime::currentDateTime();
        };
    }
    // A plain top-level widget is a "filler" to a screen reader; this one is the program's window. Said before
    // anything else: the window's first accessible event (its title, set by setupUi) fixes its role for good.
    setAccessibleRole(this, QAccessible::Window);
    m_ui->setupUi(this);
    // Character heights in pixels, as the layout was drawn at 96 dpi.
    setPixelFont(this, 12);
    // Times and dates read left to right in every language, an Arabic desktop's included: "08:00", never "00:08".
    for (QWidget* figures : {static_cast<QWidget*>(m_ui->lblTime), static_cast<QWidget*>(m_ui->lblDate),
                             static_cast<QWidget*>(m_ui->lblIdleTime)}) {
        figures->setLayoutDirection(Qt::LeftToRight);
    }
    setPixelFont(m_ui->lblTime, 33);
    setPixelFont(m_ui->lblDate, 17);
    setPixelFont(m_ui->lblIdleTime, 12);
    showPicture(m_ui->Image1, QStringLiteral(":/images/mouse-waves.png"));
    showPicture(m_ui->Image2, QStringLiteral(":/images/two-squares.png"));
    // A longer caption in another language grows to the left, towards the free space, and still ends at the time.
    fitCaption(m_ui->LIdleTime, Qt::RightEdge);
    // A single fixed border: system menu, minimize and close, no maximize.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(size());
    showStatus();

    m_formState = new FormState(this, m_dm.ini(), QStringLiteral("FormLocation"), m_session.windowPositionsAreOurs);

    m_tmrIdle = new QTimer(this);
    m_tmrIdle->setInterval(idleSampleMs);
    connectHandler(m_tmrIdle, &QTimer::timeout, this, &TquivvoForm::tmrIdleTimer);

    // Precise, so that a five-minute interval does not drift by the coarse timer's 5 %.
    m_tmrMoveMouse = new QTimer(this);
    m_tmrMoveMouse->setTimerType(Qt::PreciseTimer);
    m_tmrMoveMouse->setInterval(designMoveIntervalMs);
    connectHandler(m_tmrMoveMouse, &QTimer::timeout, this, &TquivvoForm::tmrMoveMouseTimer);

    // Precise: a coarse timer may be late by 5 % of its interval, and a clock with seconds would skip one.
    m_tmrClock = new QTimer(this);
    m_tmrClock->setObjectName(QStringLiteral("tmrClock"));
    m_tmrClock->setTimerType(Qt::PreciseTimer);
    m_tmrClock->setSingleShot(true);
    connectHandler(m_tmrClock, &QTimer::timeout, this, &TquivvoForm::showClock);

    // Lets the first showing finish before the window goes to the notification area.
    m_tmrMinimize = new QTimer(this);
    m_tmrMinimize->setInterval(minimizeDelayMs);
    connectHandler(m_tmrMinimize, &QTimer::timeout, this, &TquivvoForm::tmrMinimizeTimer);

    // The menu belongs to no control, so the shortcut texts beside its captions are only shown.
    m_popupMenu = new QMenu(this);
    m_popupMenu->setObjectName(QStringLiteral("PopupMenu1"));
    m_popupMenu->addAction(m_ui->mOpen);
    m_popupMenu->addAction(m_ui->mSettings);
    m_popupMenu->addSeparator()->setObjectName(QStringLiteral("N1"));
    m_popupMenu->addAction(m_ui->mAbout);
    m_popupMenu->addSeparator()->setObjectName(QStringLiteral("N2"));
    m_popupMenu->addAction(m_ui->mCheck);
    m_popupMenu->addSeparator()->setObjectName(QStringLiteral("mSep1"));
    m_popupMenu->addAction(m_ui->mQuit);
    connectHandler(m_ui->mOpen, &QAction::triggered, this, &TquivvoForm::mOpenClick);
    connectHandler(m_ui->mSettings, &QAction::triggered, this, &TquivvoForm::mSettingsClick);
    connectHandler(m_ui->mAbout, &QAction::triggered, this, &TquivvoForm::mAboutClick);
    connectHandler(m_ui->mCheck, &QAction::triggered, this, &TquivvoForm::mCheckClick);
    connectHandler(m_ui->mQuit, &QAction::triggered, this, &TquivvoForm::mQuitClick);
    // Pausing comes after every other item, so that theirs keep their places.
    m_popupMenu->addSeparator()->setObjectName(QStringLiteral("mSepPause"));
    m_pauseMenu = m_popupMenu->addMenu(tr("Pause"));
    m_pauseMenu->setObjectName(QStringLiteral("mPause"));
    const struct {
        const char* name;
        const char* caption;
        qint64 minutes;
    } pauses[] = {{"mPause15", QT_TR_NOOP("15 minutes"), 15},
                  {"mPause30", QT_TR_NOOP("30 minutes"), 30},
                  {"mPause60", QT_TR_NOOP("1 hour"), 60},
                  {"mPause120", QT_TR_NOOP("2 hours"), 120},
                  {"mPauseUntilResumed", QT_TR_NOOP("Until resumed"), 0}};
    for (const auto& pause : pauses) {
        QAction* action = m_pauseMenu->addAction(tr(pause.caption));
        action->setObjectName(QString::fromLatin1(pause.name));
        const qint64 minutes = pause.minutes;
        connect(action, &QAction::triggered, this, [this, minutes] {
            runHandler([this, minutes] {
                if (minutes > 0) {
                    pauseFor(minutes * 60'000);
                } else {
                    pauseUntilResumed();
                }
            });
        });
    }
    m_resumeAction = m_popupMenu->addAction(tr("Resume"));
    m_resumeAction->setObjectName(QStringLiteral("mResume"));
    m_resumeAction->setVisible(false);
    connectHandler(m_resumeAction, &QAction::triggered, this, &TquivvoForm::resumeNudging);
    m_tmrNextChange = new QTimer(this);
    m_tmrNextChange->setSingleShot(true);
    connectHandler(m_tmrNextChange, &QTimer::timeout, this, &TquivvoForm::tmrNextChangeTimer);
    m_tmrNudgeRetry = new QTimer(this);
    m_tmrNudgeRetry->setSingleShot(true);
    m_tmrNudgeRetry->setInterval(nudgeRetryMs);
    connectHandler(m_tmrNudgeRetry, &QTimer::timeout, this, &TquivvoForm::tmrNudgeRetryTimer);
    m_ui->Image2->installEventFilter(this);
    // The picture is the window's one way to its menu, so the keyboard reaches it too: by Tab, with a frame once
    // the keyboard is in use, and Space, Enter, the Menu key or Shift+F10 open the menu as a click does.
    KeyboardFocusFrame::addTo(m_ui->Image2);

    m_application = new ApplicationMinimizer(this);
    m_trayIcon = new TrayIcon(this, *m_application, m_popupMenu, m_session);
    connectHandler(m_trayIcon, &TrayIcon::OnMinimizeApp, this, &TquivvoForm::RzTrayIcon1MinimizeApp);
    connectHandler(m_trayIcon, &TrayIcon::OnRestoreApp, this, &TquivvoForm::RzTrayIcon1RestoreApp);
    m_toggleShortcut = new ToggleShortcut(nullptr, this);
    // Displays come and go as Qt tells, with no polling: the docked rule follows them.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connectHandler(application, &QGuiApplication::screenAdded, this, &TquivvoForm::followScreens);
        connectHandler(application, &QGuiApplication::screenRemoved, this, &TquivvoForm::followScreens);
    }
    {
        QStringList names;
        for (const QScreen* screen : QGuiApplication::screens()) {
            names << screen->name();
        }
        m_rules.setDocked(externalDisplayConnected(names));
    }

    FormCreate();
    m_tmrIdle->start();
}

TquivvoForm::~TquivvoForm() = default;

void TquivvoForm::FormCreate()
{
    ApplySettings();
    sw.restart();
    showClock();
}

void TquivvoForm::ApplySettings()
{
    m_nudger.setPixels(pixelsRange.bring(m_dm.Pixels()));
    m_minutesInUse = minutesRange.bring(m_dm.Minutes());
    applyRules();
    startMoveTimer();
    ThemeManager::instance().TrySetStyle(m_dm.Style(), true);
}

void TquivvoForm::useSystemServices(platform::ProcessList* processes, platform::FullScreenProbe* fullScreen,
                                    platform::DesktopNotifier* notifier, platform::GlobalShortcut* shortcut)
{
    m_processes = processes;
    m_fullScreen = fullScreen;
    m_notifier = notifier;
    delete m_toggleShortcut;
    m_toggleShortcut = new ToggleShortcut(shortcut, this);
    connectHandler(m_toggleShortcut, &ToggleShortcut::pressed, this, &TquivvoForm::togglePause);
    m_toggleShortcut->apply(m_dm.ToggleShortcut(), m_dm.ToggleShortcutKeys());
}

void TquivvoForm::togglePause()
{
    // The user's own pause; a rule in force is not the user's to toggle.
    if (isPausedByUser()) {
        resumeNudging();
    } else {
        pauseUntilResumed();
    }
    if (!m_dm.ToggleNotifications()) {
        return;
    }
    const RuleVerdict verdict = holdingRule();
    if (verdict.rule == HoldingRule::Pause) {
        notifyUser(tr("quivvoPad paused until resumed"), true);
    } else if (!verdict.holds()) {
        notifyUser(tr("quivvoPad keeps the session awake"), true);
    } else {
        // Resumed, but a rule goes on holding: say which, lest the user think the session is kept awake.
        notifyUser(tr("quivvoPad: %1").arg(verdict.shownReason), true);
    }
}

void TquivvoForm::notifyUser(const QString& text, bool transient)
{
    qCInfo(lcActivity).noquote() << "notification:" << text;
    if (m_notifier != nullptr && m_notifier->notify(text.toStdString(), std::string(), transient)) {
        return;
    }
    // Where the desktop has no notification service, the tray icon's balloon says it (Windows' toast).
    constexpr int transientMs = 4000;
    constexpr int lastingMs = 30'000;
    if (!m_trayIcon->showMessage(text, transient ? transientMs : lastingMs)) {
        qCInfo(lcActivity) << "no notification service and no notification area: the notification is only logged";
    }
}

void TquivvoForm::followTheClock()
{
    senseTheUser();
    holdChanged();
}

void TquivvoForm::senseTheUser()
{
    const RuleSettings& settings = m_rules.settings();
    if (!settings.onlyWhilePrograms.isEmpty()) {
        QStringList running;
        if (m_processes != nullptr) {
            for (const std::string& name : m_processes->runningExecutables()) {
                running << QString::fromStdString(name);
            }
        }
        m_rules.setRunningExecutables(running);
    }
    if (settings.pauseWhenFullScreen) {
        m_rules.setFullScreenInFront(m_fullScreen != nullptr ? m_fullScreen->fullScreenInFront() : std::nullopt);
    }
    if (settings.stopAfterAwayMinutes > 0) {
        if (!m_sampling) {
            catchUp();
        }
        m_rules.setUserIdle(sw.elapsedMilliseconds(), m_clocks.now());
    }
}

void TquivvoForm::followScreens()
{
    QStringList names;
    for (const QScreen* screen : QGuiApplication::screens()) {
        names << screen->name();
    }
    const bool docked = externalDisplayConnected(names);
    qCInfo(lcActivity).noquote() << "screens:" << (names.isEmpty() ? QStringLiteral("none") : names.join(u", "))
                                 << (docked ? "(docked)" : "(not docked)");
    m_rules.setDocked(docked);
    holdChanged();
}

void TquivvoForm::announceAbsence(const RuleVerdict& verdict)
{
    // One absence, one notice: the moment the user was last seen is read afresh at each due time and may move by
    // a millisecond, and a lock may come before the absence for a while; only the user's own return ends it.
    if (!m_rules.userAway(m_clocks.now())) {
        m_absenceAnnounced = false;
        return;
    }
    if (verdict.rule != HoldingRule::UserAway || m_absenceAnnounced) {
        return;
    }
    m_absenceAnnounced = true;
    const int minutes = m_rules.awayLimitMinutes();
    QString text;
    if (minutes % 60 != 0) {
        text = minutes == 1 ? tr("quivvoPad stopped keeping the session awake: you have been away for 1 minute")
                            : tr("quivvoPad stopped keeping the session awake: you have been away for %1 minutes")
                                  .arg(QLocale().toString(minutes));
    } else {
        text = minutes == 60 ? tr("quivvoPad stopped keeping the session awake: you have been away for 1 hour")
                             : tr("quivvoPad stopped keeping the session awake: you have been away for %1 hours")
                                   .arg(QLocale().toString(minutes / 60));
    }
    notifyUser(text, false);
}

void TquivvoForm::applyRules()
{
    RuleSettings settings;
    settings.pauseWhenLocked = m_dm.PauseWhenLocked();
    settings.pauseOnBattery = m_dm.PauseOnBattery();
    settings.batteryBelowPercent = batteryBelowRange.bring(m_dm.PauseOnBatteryBelow());
    if (m_dm.WorkingHoursOnly()) {
        QString why;
        settings.workingHours = WorkingHours::parse(m_dm.WorkingDays(), m_dm.WorkingFrom(), m_dm.WorkingTo(), &why);
        // A hand edit the program cannot read keeps the session awake at all hours rather than at none; the file
        // keeps what it says until the user sets the hours again.
        if (!settings.workingHours) {
            qCWarning(lcSettings).noquote() << "the working hours are not applied:" << why;
        }
    }
    if (m_dm.OnlyWhileProgramsRun()) {
        settings.onlyWhilePrograms = programNames(m_dm.Programs());
    }
    settings.pauseWhenFullScreen = m_dm.PauseWhenFullScreen();
    settings.onlyWhenDocked = m_dm.OnlyWhenDocked();
    if (m_dm.StopWhenAway()) {
        // A limit in minutes, set by hand, wins over the hours the dialog offers.
        const int minutes = m_dm.StopWhenAwayMinutes();
        settings.stopAfterAwayMinutes =
            minutes > 0 ? awayMinutesRange.bring(minutes) : awayHoursRange.bring(m_dm.StopWhenAwayHours()) * 60;
    }
    m_rules.setSettings(settings);
    m_toggleShortcut->apply(m_dm.ToggleShortcut(), m_dm.ToggleShortcutKeys());
    // Asked at once, not at the next due time: what the user just switched on shows as it is.
    if (m_sampling || settings.stopAfterAwayMinutes == 0) {
        senseTheUser();
    }
    holdChanged();
}

void TquivvoForm::setSessionState(bool screenLocked, bool onBattery, std::optional<int> batteryPercent)
{
    m_rules.setScreenLocked(screenLocked, m_clocks.now());
    m_rules.setPower(onBattery, batteryPercent);
    holdChanged();
}

void TquivvoForm::startMoveTimer()
{
    const int interval = moveIntervalFor(m_minutesInUse);
    m_tmrNudgeRetry->stop();
    m_nudgeWaitsUntil.reset();
    // Under a rule that is asked only when a movement falls due, the due times go on: each asks again.
    const RuleVerdict verdict = holdingRule();
    if (interval > 0 && (!verdict.holds() || checkedWhenDue(verdict.rule))) {
        m_tmrMoveMouse->start(interval);
    } else {
        // An interval of nothing never fires.
        m_tmrMoveMouse->stop();
    }
}

void TquivvoForm::pauseFor(qint64 milliseconds)
{
    const QDateTime now = m_clocks.now();
    pauseUntil(now.addMSecs(milliseconds));
}

void TquivvoForm::pauseUntil(const QDateTime& end)
{
    m_pause.startUntil(end, m_clocks.now());
    holdChanged();
}

void TquivvoForm::pauseUntilResumed()
{
    m_pause.startUntilLifted();
    holdChanged();
}

void TquivvoForm::resumeNudging()
{
    // Nothing to resume: the movements keep their rhythm, or the rule in force keeps holding them.
    if (!isPausedByUser()) {
        return;
    }
    m_pause.lift();
    holdChanged();
}

bool TquivvoForm::isHeldBack() const
{
    return holdingRule().holds();
}

bool TquivvoForm::isPausedByUser() const
{
    return m_pause.holds(m_clocks.now());
}

RuleVerdict TquivvoForm::holdingRule() const
{
    return m_rules.verdict(m_pause, m_clocks.now());
}

qint64 TquivvoForm::nextNudgeInMs() const
{
    if (m_tmrNudgeRetry->isActive()) {
        return m_tmrNudgeRetry->remainingTime();
    }
    // The due times that go on under a rule asked then bring no movement while it holds.
    return m_tmrMoveMouse->isActive() && !isHeldBack() ? m_tmrMoveMouse->remainingTime() : -1;
}

void TquivvoForm::holdChanged()
{
    const QDateTime now = m_clocks.now();
    if (!m_pause.holds(now)) {
        m_pause.lift();
    }
    const RuleVerdict verdict = m_rules.verdict(m_pause, now);
    const bool held = verdict.holds();
    // The end of a pause and the working hours' edges are watched by the wall clock at least once a minute: a
    // timer alone counts no time the machine spent asleep, and would be late.
    if (const auto next = m_rules.nextChange(m_pause, now)) {
        m_tmrNextChange->start(static_cast<int>(std::clamp<qint64>(now.msecsTo(*next), 1, 60'000)));
    } else {
        m_tmrNextChange->stop();
    }
    m_resumeAction->setVisible(m_pause.holds(now));
    m_trayIcon->showPaused(verdict.shownReason);
    if (verdict.rule != m_heldBy || verdict.reason != m_heldReason) {
        if (held) {
            qCInfo(lcActivity).noquote() << "movements held back:" << verdict.reason;
        } else if (m_heldBy != HoldingRule::None) {
            qCInfo(lcActivity) << "movements resumed";
        }
    }
    // Held: no movement. Let go: the next movement one whole period from now. A user's pause or resume always
    // starts the period afresh, as it always has; a rule that merely goes on holding changes nothing, nor does a
    // change between rules that are asked at the due times, under which those go on.
    const bool dueTimesRun =
        m_tmrMoveMouse->isActive() && (m_heldBy == HoldingRule::None || checkedWhenDue(m_heldBy));
    const bool dueTimesGoOn = dueTimesRun && (!held || checkedWhenDue(verdict.rule));
    if ((held || m_heldBy != HoldingRule::None) && !dueTimesGoOn) {
        startMoveTimer();
    }
    m_heldBy = verdict.rule;
    m_heldReason = verdict.reason;
    announceAbsence(verdict);
    showStatus();
    if (held != m_announcedHeld) {
        m_announcedHeld = held;
        Q_EMIT heldBackChanged(held);
    }
}

void TquivvoForm::tmrNextChangeTimer()
{
    holdChanged();
}

int TquivvoForm::moveIntervalFor(int minutes)
{
    const qint64 milliseconds = static_cast<qint64>(minutes) * 60'000;
    if (milliseconds <= 0) {
        return 0;
    }
    return static_cast<int>(std::min<qint64>(milliseconds, std::numeric_limits<int>::max()));
}

void TquivvoForm::tmrIdleTimer()
{
    const std::uint32_t idle = m_idleClock.idleMilliseconds();
    const IdleSample result = m_monitor.sample(idle);
    m_ui->Status->setColour(result.light == StatusColour::Green ? lightGreen : lightRed);
    m_lightActive = result.light == StatusColour::Green;
    showStatus();
    if (result.restartStopwatch) {
        sw.restart();
        // Back from an absence that stopped the movements: seen at once while the window shows.
        if (m_heldBy == HoldingRule::UserAway) {
            m_rules.setUserIdle(0, m_clocks.now());
            holdChanged();
        }
    }
    m_lastSampleAt = sw.now();
    // One line per sample when asked for (QT_LOGGING_RULES="quivvo.activity.debug=true"): how a test, or a user
    // asking why the light is red, follows the window where nobody can look at it.
    qCDebug(lcActivity, "sample: idle=%u light=%s stopwatch=%lld", static_cast<unsigned>(idle),
            result.light == StatusColour::Green ? "green" : "red", static_cast<long long>(sw.elapsedMilliseconds()));
    // Nobody sees the labels of a window that is hidden in the tray or minimized: they are brought up to
    // date when it comes back, which saves a background utility most of its work between two samples.
    if (isVisible() && !isMinimized()) {
        showClock();
    } else {
        m_clockStale = true;
    }
}

void TquivvoForm::showStatus()
{
    // The colour in words, for those who cannot tell red from green or cannot see it, with what holds the
    // movements back in the tray icon's words.
    const QString light = m_lightActive ? tr("active") : tr("idle");
    m_ui->Status->setStatusText(m_heldReason.isEmpty() ? light : tr("%1, %2").arg(light, m_heldReason));
}

void TquivvoForm::catchUp()
{
    const qint64 now = sw.now();
    const std::uint32_t idle = m_idleClock.idleMilliseconds();
    const CatchUpResult result = m_monitor.catchUp(m_lastSampleAt, now, idle, m_movementEndedAt);
    m_ui->Status->setColour(result.light == StatusColour::Green ? lightGreen : lightRed);
    m_lightActive = result.light == StatusColour::Green;
    showStatus();
    if (result.stopwatchRestartedAt) {
        sw.restartAt(*result.stopwatchRestartedAt);
    }
    m_lastSampleAt = now;
    qCDebug(lcActivity, "sample: idle=%u light=%s stopwatch=%lld", static_cast<unsigned>(idle),
            result.light == StatusColour::Green ? "green" : "red", static_cast<long long>(sw.elapsedMilliseconds()));
    m_clockStale = true;
}

void TquivvoForm::followVisibility()
{
    // A window in the tray or minimized takes no samples: waking twice a second all day for readings nobody sees
    // costs a laptop's battery. It catches up before each nudge and when it is seen again.
    const bool seen = isVisible() && !isMinimized();
    if (seen == m_sampling) {
        return;
    }
    m_sampling = seen;
    if (seen) {
        catchUp();
        showClock();
        m_tmrIdle->start();
    } else {
        m_tmrIdle->stop();
        m_tmrClock->stop();
    }
}

void TquivvoForm::showDesktopNotice(const QString& text)
{
    auto* notice = new QLabel(text, this);
    notice->setObjectName(QStringLiteral("lblNotice"));
    notice->setWordWrap(true);
    constexpr int margin = 8;
    const int top = height();
    const int width = this->width() - 2 * margin;
    notice->setGeometry(margin, top, width, notice->heightForWidth(width));
    notice->show();
    setFixedSize(this->width(), top + notice->height() + margin);
}

void TquivvoForm::showClock()
{
    m_clockStale = false;
    // Twice a second, but the date changes once a day, the time once a minute (or once a second, when the locale's
    // format shows seconds) and the stopwatch once a second: each label is formatted again only when what it shows
    // has changed (or the locale has).
    const QLocale locale;
    const bool sameLocale = locale == m_shownLocale && m_shownTimeStep >= 0;
    if (!sameLocale) {
        m_shownLocale = locale;
        m_clockIntervalMs = clockRedrawIntervalMs(locale);
    }
    const QDateTime now = m_clocks.now();
    if (!sameLocale || now.date() != m_shownDate) {
        m_shownDate = now.date();
        m_ui->lblDate->setText(formatDate(m_shownDate, locale));
    }
    const int step = now.time().msecsSinceStartOfDay() / m_clockIntervalMs;
    if (!sameLocale || step != m_shownTimeStep) {
        m_shownTimeStep = step;
        m_ui->lblTime->setText(formatShortTime(now.time(), locale));
    }
    const qint64 elapsed = sw.elapsedMilliseconds();
    const qint64 second = elapsed >= 0 ? elapsed / 1000 : -1;
    if (!sameLocale || second != m_shownSecond || second < 0) {
        m_shownSecond = second;
        m_ui->lblIdleTime->setText(formatIdleTime(elapsed, locale));
    }
    followClock();
}

void TquivvoForm::followClock()
{
    // The samples come every 500 ms, which would leave the time up to half a second behind, so the clock keeps
    // its own appointment with the moment its text changes; it makes none while nobody can see it.
    if (!isVisible() || isMinimized()) {
        m_tmrClock->stop();
        return;
    }
    m_tmrClock->start(msUntilClockRedraw(m_clocks.now().time(), m_clockIntervalMs));
}

void TquivvoForm::tmrMoveMouseTimer()
{
    // A movement still waiting for the user's hand takes this one's place.
    if (m_tmrNudgeRetry->isActive()) {
        return;
    }
    // The rules that nothing announces are asked now; one that holds lets this due time pass without a movement,
    // one that lets go lets it happen.
    senseTheUser();
    holdChanged();
    if (isHeldBack()) {
        return;
    }
    const qint64 limit = static_cast<qint64>(m_tmrMoveMouse->interval()) + idleAllowanceMs;
    // The idle time can grow no faster than the clock: waiting until then keeps it under the limit, whatever
    // the readings in between say.
    m_nudgeWaitsUntil = static_cast<qint64>(m_idleClock.tickCount()) + limit - m_idleClock.idleMilliseconds();
    nudgeUnlessInUse();
}

void TquivvoForm::tmrNudgeRetryTimer()
{
    nudgeUnlessInUse();
}

void TquivvoForm::nudgeUnlessInUse()
{
    const std::uint32_t idle = m_idleClock.idleMilliseconds();
    const bool buttonHeld = m_pointer.buttonHeld().value_or(false);
    // Wrapping tick counts compared by their difference, as 32-bit numbers.
    const auto left =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(m_nudgeWaitsUntil.value_or(0)) - m_idleClock.tickCount());
    if ((buttonHeld || idle < userInputRecentMs) && m_nudgeWaitsUntil && left > 0) {
        // The user's own hand is on the mouse: a movement now could throw a dragged window aside, and the
        // input itself keeps the session awake.
        qCDebug(lcActivity, "movement waits: %s", buttonHeld ? "a mouse button is held" : "the user's own input");
        m_tmrNudgeRetry->start(std::min(nudgeRetryMs, static_cast<int>(left)));
        return;
    }
    m_nudgeWaitsUntil.reset();
    MoveMouse();
}

void TquivvoForm::MoveMouse()
{
    m_tmrIdle->stop();
    if (!m_sampling) {
        // The user's last input before the program's own movement, for the stopwatch when the window comes back.
        catchUp();
    }
    m_monitor.ownMovementStarting();
    m_nudger.nudge();
    m_movementEndedAt = sw.now();
    if (m_sampling) {
        m_tmrIdle->start();
    }
}

void TquivvoForm::PumpDelay(std::uint32_t milliseconds)
{
    pumpDelay(milliseconds, [this] { return m_idleClock.tickCount(); });
}

void TquivvoForm::FormShow()
{
    if (m_dm.MinimizeOnStartUp()) {
        m_tmrMinimize->start();
    }
}

void TquivvoForm::tmrMinimizeTimer()
{
    m_tmrMinimize->stop();
    // A window manager minimizes only a window it manages already. Shown a moment ago, ours may still be on
    // its way to the screen, most of all on a busy machine, and a request to minimize it then is lost: it
    // would stay open. So the request waits until the window is on screen.
    if (isVisible() && windowHandle() != nullptr && !windowHandle()->isExposed() &&
        m_minimizeWaitedMs < minimizeWaitLimitMs) {
        m_minimizeWaitedMs += minimizeDelayMs;
        m_tmrMinimize->start();
        return;
    }
    m_trayIcon->MinimizeApp();
    // Normally enabled by now; if the system refused the icon, this asks once more.
    m_trayIcon->setEnabled(true);
}

void TquivvoForm::RzTrayIcon1MinimizeApp()
{
    m_formState->saveState();
    m_trayIcon->setEnabled(true);
}

void TquivvoForm::RzTrayIcon1RestoreApp()
{
    setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    m_trayIcon->setEnabled(false);
    m_formState->restoreState();
    show();
    raise();
    activateWindow();
    if (m_session.bringToFront) {
        m_session.bringToFront(winId());
    }
}

void TquivvoForm::Image2Click()
{
    m_popupMenu->popup(m_ui->Image2->mapToGlobal(QPoint(0, m_ui->Image2->height())));
}

void TquivvoForm::Image2KeyPress()
{
    Image2Click();
    // Opened from the keyboard, the menu starts on its first item, as a menu key's menu does everywhere.
    const QList<QAction*> actions = m_popupMenu->actions();
    const auto first = std::find_if(actions.cbegin(), actions.cend(), [](const QAction* action) {
        return action->isVisible() && action->isEnabled() && !action->isSeparator();
    });
    if (first != actions.cend()) {
        m_popupMenu->setActiveAction(*first);
    }
}

void TquivvoForm::mOpenClick()
{
    m_trayIcon->RestoreApp();
}

void TquivvoForm::mSettingsClick()
{
    m_formState->saveState();
    // Guarded: should this window go while the dialog runs, it takes the dialog with it.
    QPointer<TfSettings> settings = new TfSettings(m_dm, this, m_session, m_toggleShortcut);
    settings->exec();
    delete settings;
    // Unlike the interval and the distance, when to keep awake is followed at once.
    applyRules();
}

void TquivvoForm::mAboutClick()
{
    // Guarded like the other dialogs: should this window go while the box runs, it takes the box along.
    QPointer<TfAbout> about = new TfAbout(this);
    about->exec();
    delete about;
}

void TquivvoForm::mCheckClick()
{
    // Guarded like the settings dialog: should this window go while the dialog runs, it takes the dialog along.
    TfUpdate::Options options;
    options.documentUrl = m_updateDocumentUrl;
    QPointer<TfUpdate> update = new TfUpdate(this, std::move(options));
    update->exec();
    delete update;
}

void TquivvoForm::mQuitClick()
{
    close();
}

bool TquivvoForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ui->Image2 && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && m_ui->Image2->rect().contains(mouse->position().toPoint())) {
            runHandler([this] { Image2Click(); });
            return true;
        }
    }
    if (watched == m_ui->Image2 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        const bool activation =
            modifiers == Qt::NoModifier &&
            (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter);
        // Shift+F10 is the menu key of keyboards without one; the menu key itself arrives as a context menu.
        const bool menuKey = modifiers == Qt::ShiftModifier && key->key() == Qt::Key_F10;
        if ((activation || menuKey) && !key->isAutoRepeat()) {
            if (!m_popupMenu->isVisible()) {
                runHandler([this] { Image2KeyPress(); });
            }
            return true;
        }
    }
    if (watched == m_ui->Image2 && event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        // A right click on the picture keeps doing nothing; only the keyboard's menu request opens the menu.
        if (!m_popupMenu->isVisible()) {
            runHandler([this] { Image2KeyPress(); });
        }
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TquivvoForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        runHandler([this] { followVisibility(); });
        if (m_clockStale && !isMinimized()) {
            runHandler([this] { showClock(); });
        } else {
            runHandler([this] { followClock(); });
        }
    }
}

void TquivvoForm::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    runHandler([this] { followVisibility(); });
    runHandler([this] { followClock(); });
}

void TquivvoForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    runHandler([this] { followVisibility(); });
    if (m_clockStale && !isMinimized()) {
        runHandler([this] { showClock(); });
    } else {
        runHandler([this] { followClock(); });
    }
    if (!m_shown && !event->spontaneous()) {
        m_shown = true;
        runHandler([this] { FormShow(); });
    }
}

void TquivvoForm::closeEvent(QCloseEvent* event)
{
    event->accept();
    QCoreApplication::quit();
}

} // namespace quivvo
