#include "Startup.h"

#include "activity/uQuivvoForm.h"
#include "CommandLine.h"
#include "common/DefaultErrorHandler.h"
#include "common/Logging.h"
#include "ExitWatchdog.h"
#include "platform/Console.h"
#include "platform/Platform.h"
#include "platform/TerminationRequests.h"
#include "settings/SettingsTable.h"
#include "settings/uQuivvoDM.h"
#include "SingleInstance.h"
#include "themes/ThemeManager.h"
#include "Translations.h"
#include "uSplashScreen.h"

#include <functional>
#include <memory>
#include <QCoreApplication>
#include <QDateTime>
#include <QIcon>
#include <QLocale>
#include <QPointer>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QTimer>
#include <string>
#include <vector>

namespace quivvo {

namespace {

// A request to end (log-out, Ctrl+C, hang-up) is heard from the program's first moments. What acting on it means
// depends on how far the start has come: before any window exists nothing needs doing but ending, later the
// windows that exist close as "Quit" closes them.
struct EndRequest {
    bool requested = false;
    std::function<void()> act;
};

void say(platform::ConsoleStream stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    platform::writeConsole(stream, std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

// Exit codes of the command line, as scripts see them.
constexpr int exitDone = 0;
constexpr int exitPausedOrRefused = 1;
constexpr int exitNoInstance = 2;
constexpr int exitNoAnswer = 3;
constexpr int exitUsage = 64; // EX_USAGE

// A command for the instance that runs in this session: sent over its socket, the answer printed. Never starts a
// program of its own, and never touches the settings.
int sendCommand(int argc, char** argv, const CommandLine& command)
{
    QCoreApplication app(argc, argv);
    // A moment that cannot be computed is said as such before anyone is asked: not as an instance that is not there.
    QString unsendable;
    const std::optional<ControlRequest> request = requestToSend(command, QDateTime::currentDateTime(), &unsendable);
    if (!request) {
        say(platform::ConsoleStream::Error, QStringLiteral("quivvoPad: %1\n").arg(unsendable));
        return exitPausedOrRefused;
    }
    QString noPlace;
    const auto place = SingleInstance::placeForThisSession(noPlace);
    if (!place) {
        say(platform::ConsoleStream::Error,
            QStringLiteral("quivvoPad: no quivvoPad of yours can be reached: %1\n").arg(noPlace));
        return exitNoInstance;
    }
    SingleInstance instance(place);
    QByteArray line;
    switch (instance.ask(encodeRequest(*request), line)) {
    case SingleInstance::Delivery::NoInstance:
        say(platform::ConsoleStream::Error, QStringLiteral("quivvoPad: no quivvoPad runs in this session\n"));
        return exitNoInstance;
    case SingleInstance::Delivery::OtherUsers:
        say(platform::ConsoleStream::Error,
            QStringLiteral("quivvoPad: no quivvoPad of yours runs in this session (%1 is served by another user; "
                           "nothing was sent)\n")
                .arg(place->socketName));
        return exitNoInstance;
    case SingleInstance::Delivery::NoAnswer:
        say(platform::ConsoleStream::Error,
            QStringLiteral("quivvoPad: the quivvoPad of this session did not answer\n"));
        return exitNoAnswer;
    case SingleInstance::Delivery::Answered:
        break;
    }
    QString why;
    const auto reply = parseReply(line + '\n', &why);
    if (!reply) {
        say(platform::ConsoleStream::Error,
            QStringLiteral("quivvoPad: an answer this version cannot read: %1\n").arg(why));
        return exitPausedOrRefused;
    }
    switch (reply->kind) {
    case ControlReply::Kind::Error:
        say(platform::ConsoleStream::Error, QStringLiteral("quivvoPad: %1\n").arg(reply->error));
        return exitPausedOrRefused;
    case ControlReply::Kind::Status:
        if (!reply->status) {
            return exitPausedOrRefused;
        }
        say(platform::ConsoleStream::Output,
            command.json ? QString::fromUtf8(statusJson(*reply->status))
                         : statusLine(*reply->status, QDateTime::currentDateTime()) + QLatin1Char('\n'));
        return reply->status->paused ? exitPausedOrRefused : exitDone;
    case ControlReply::Kind::Ok:
    case ControlReply::Kind::Shown:
        return exitDone;
    }
    return exitDone;
}

// What the running instance does for the command line.
ControlReply answerRequest(const ControlRequest& request, TquivvoForm& mainWindow, Tdm& dataModule,
                           const std::string& backend)
{
    ControlReply reply;
    switch (request.kind) {
    case ControlRequest::Kind::Status: {
        // A pause whose end has come by the clock but whose timer has not fired yet would be reported over
        // with no movement due.
        mainWindow.followTheClock();
        ControlStatus status;
        const RuleVerdict holding = mainWindow.holdingRule();
        status.paused = holding.holds();
        if (holding.until.isValid()) {
            status.until = holding.until;
        }
        status.reason = holding.reason;
        status.rule = ruleName(holding.rule);
        // The interval is read at the start; one changed in the settings since waits for the next.
        status.minutes = mainWindow.minutesInUse();
        status.storedMinutes = minutesRange.bring(dataModule.Minutes());
        status.pixels = mainWindow.MouseMovePixels();
        status.nextNudgeInMs = mainWindow.nextNudgeInMs();
        status.ownIdleMs = mainWindow.ownIdleMs();
        status.backend = QString::fromStdString(backend);
        status.version = QStringLiteral(QUIVVO_VERSION);
        reply.kind = ControlReply::Kind::Status;
        reply.status = status;
        return reply;
    }
    case ControlRequest::Kind::Pause:
        if (request.durationMs) {
            mainWindow.pauseFor(*request.durationMs);
        } else {
            mainWindow.pauseUntilResumed();
        }
        return reply;
    case ControlRequest::Kind::PauseUntil: {
        const QString problem = request.until ? pauseEndProblem(*request.until, QDateTime::currentDateTime())
                                              : QStringLiteral("no end given");
        if (!problem.isEmpty()) {
            return {ControlReply::Kind::Error, problem, {}};
        }
        mainWindow.pauseUntil(*request.until);
        return reply;
    }
    case ControlRequest::Kind::Resume:
        mainWindow.resumeNudging();
        return reply;
    case ControlRequest::Kind::Toggle:
        mainWindow.togglePause();
        return reply;
    case ControlRequest::Kind::Quit:
        // The window closes as "Quit" closes it once the answer has gone (SingleInstance::conversationEnded).
        return reply;
    case ControlRequest::Kind::Show:
        // SingleInstance serves it itself (showRequested), byte for byte as every version has; were it ever handed
        // here, the client would hear a refusal rather than nothing.
        break;
    }
    return {ControlReply::Kind::Error, QStringLiteral("not a request for this instance"), {}};
}

int startAndRun(const StartupOptions& options, SingleInstance& instance, EndRequest& endRequest,
                platform::EventSource* termination)
{
    // The start-up theme, before any window exists; the main window then applies the stored one.
    ThemeManager::instance().TrySetStyle(QStringLiteral("Windows11 White Smoke"), true);

    auto services = platform::createPlatform(QGuiApplication::platformName().toStdString());
    qCInfo(lcPlatform).noquote() << "desktop backend:" << QString::fromStdString(services->backendName);
    if (!services->notice.empty()) {
        qCWarning(lcPlatform).noquote() << QString::fromStdString(services->notice);
    }
    qCInfo(lcPlatform).noquote() << "idle time read from:" << QString::fromStdString(services->idleClock->source());
    if (services->inhibitor) {
        qCInfo(lcPlatform).noquote() << "idleness held off through:"
                                     << QString::fromStdString(services->inhibitor->name());
    }
    qCInfo(lcPlatform).noquote() << "screen lock read from:"
                                 << QString::fromStdString(services->sessionWatch->lockSource());
    qCInfo(lcPlatform).noquote() << "power supply read from:"
                                 << QString::fromStdString(services->sessionWatch->powerSource());
    if (!services->idleTimesKeptFresh.empty()) {
        QStringList kept;
        for (const auto& name : services->idleTimesKeptFresh) {
            kept << QString::fromStdString(name);
        }
        qCInfo(lcPlatform).noquote() << "idle times kept fresh:" << kept.join(QStringLiteral(", "));
    }
    // Desktop connections that tell of changes (the compositor's idle notifications, portal replies) are
    // heard as the news arrives, not when the next sample happens to ask.
    std::vector<std::unique_ptr<QSocketNotifier>> eventNotifiers;
    for (const auto& source : services->eventSources) {
        auto notifier = std::make_unique<QSocketNotifier>(source->descriptor(), QSocketNotifier::Read);
        QObject::connect(notifier.get(), &QSocketNotifier::activated, notifier.get(),
                         [source = source.get()] { source->dispatch(); });
        eventNotifiers.push_back(std::move(notifier));
        // What arrived while the backends were set up was read off the connection then and will not make the
        // descriptor readable again.
        source->dispatch();
    }

    Tdm dataModule(*services->appDataFolder, *services->autostart);

    TquivvoForm mainWindow(dataModule, *services->idleClock, *services->pointer, {}, services->session);
    mainWindow.useSystemServices(services->processes.get(), services->fullScreen.get(), services->notifier.get(),
                                 services->shortcut.get());
    mainWindow.setUpdateDocumentUrl(options.updateDocumentUrl);
    // A later start asks for the window: it comes back as "Open" brings it, and to the front if it was behind.
    QObject::connect(&instance, &SingleInstance::showRequested, &mainWindow, [&mainWindow] {
        runHandler([&mainWindow] {
            mainWindow.mOpenClick();
            if (mainWindow.isVisible()) {
                mainWindow.raise();
                mainWindow.activateWindow();
            }
        });
    });
    instance.setRequestHandler(
        [&mainWindow, &dataModule, backend = services->backendName](const ControlRequest& request) {
            ControlReply reply;
            runHandler([&] { reply = answerRequest(request, mainWindow, dataModule, backend); });
            return reply;
        });
    const auto stopServing = qScopeGuard([&instance] { instance.setRequestHandler(nullptr); });
    // Ending before the client has read its answer would take the answer with it. The program then ends as at
    // log-out, which also reaches the splash screen's loop when the quit comes while it shows.
    QObject::connect(&instance, &SingleInstance::conversationEnded, &mainWindow,
                     [&endRequest](ControlRequest::Kind kind) {
                         if (kind == ControlRequest::Kind::Quit) {
                             endRequest.requested = true;
                             runHandler([&endRequest] {
                                 if (endRequest.act) {
                                     endRequest.act();
                                 }
                             });
                         }
                     });
    // Where the session is kept awake by an inhibitor rather than by movement, a pause or a rule lets it go, and
    // its end asks for it again.
    if (services->renewInhibitor) {
        QObject::connect(&mainWindow, &TquivvoForm::heldBackChanged, &mainWindow, [&services](bool heldBack) {
            if (heldBack) {
                services->inhibitor.reset();
            } else if (!services->inhibitor) {
                services->inhibitor = services->renewInhibitor();
                if (!services->inhibitor) {
                    qCWarning(lcPlatform) << "the desktop no longer lets quivvoPad keep the session awake";
                }
            }
        });
    }
    // The lock and the power supply as the system tells them, now and at every change; a rule that holds from the
    // start lets the inhibitor go as a later one would.
    const auto followSession = [&mainWindow, watch = services->sessionWatch.get()] {
        runHandler([&mainWindow, watch] {
            mainWindow.setSessionState(watch->screenLocked(), watch->onBattery(), watch->batteryPercent());
        });
    };
    followSession();
    services->sessionWatch->setChangeCallback(followSession);
    const auto stopFollowing = qScopeGuard([&services] { services->sessionWatch->setChangeCallback(nullptr); });
    if (services->renewInhibitor && mainWindow.isHeldBack()) {
        services->inhibitor.reset();
    }
    if (!services->notice.empty()) {
        mainWindow.showDesktopNotice(QString::fromStdString(services->notice));
    }
    // From here on, log-out (SIGTERM), Ctrl+C and hang-up end the program the way "Quit" does: the placement is
    // saved and the exit code is 0. The request is acted on from an event loop, never inside the signal handler.
    // The splash has a loop of its own, which Quit's ending of the application's loop does not reach: it is
    // closed too, at once rather than when its time is up.
    QPointer<TfSplashScreen> showingSplash;
    endRequest.act = [&mainWindow, &showingSplash, ending = false]() mutable {
        if (ending) {
            return; // asked again while the first request is acted on
        }
        ending = true;
        // A move the window system told of just before the request is taken in first, so that the placement saved
        // is the one on the screen: a round trip to the window system brings whatever it sent before, and the
        // events it carried are handled. Requests that arrive meanwhile are served; another end is the same end.
        QGuiApplication::sync();
        mainWindow.mQuitClick();
        if (showingSplash) {
            showingSplash->reject();
        }
    };
    const auto forgetWindows = qScopeGuard([&endRequest] { endRequest.act = nullptr; });
    // A request that came while the windows were made.
    if (termination != nullptr) {
        termination->dispatch();
    }

    // The main window's timers already run while the splash shows: its first nudge counts from its creation.
    if (!endRequest.requested && !dataModule.StealthMode()) {
        TfSplashScreen splash(nullptr);
        showingSplash = &splash;
        splash.Timer1()->start(drawSplashInterval(seededRandomSource()));
        splash.exec();
    }
    // Told to end before the main loop: the main window has closed already, and there is no loop to run.
    if (endRequest.requested) {
        return 0;
    }

    mainWindow.show();
    return QApplication::exec();
}

} // namespace

int runQuivvoPad(int argc, char** argv, const StartupOptions& options)
{
    installLogging();

    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    const CommandLine command = parseCommandLine(arguments);
    switch (command.action) {
    case CommandLine::Action::Help:
        say(platform::ConsoleStream::Output, usageText());
        return exitDone;
    case CommandLine::Action::Version:
        say(platform::ConsoleStream::Output, versionText());
        return exitDone;
    case CommandLine::Action::UsageError:
        say(platform::ConsoleStream::Error, QStringLiteral("quivvoPad: %1\n").arg(command.error) + usageText());
        return exitUsage;
    case CommandLine::Action::Send:
        // "--show" is what a second start does, and is served by every version.
        return sendCommand(argc, argv, command);
    case CommandLine::Action::Run:
        break;
    }
    // Without a display Qt would abort with a plugin error that tells the user nothing useful.
    std::string whyNot;
    if (!platform::displayAvailable(whyNot)) {
        qCCritical(lcPlatform).noquote() << QString::fromStdString(whyNot);
        return 1;
    }

    // Heard before the toolkit starts, so that a request during its start ends the program as one later does.
    EndRequest endRequest;
    const auto termination = platform::watchTerminationRequests([&endRequest] {
        endRequest.requested = true;
        if (endRequest.act) {
            endRequest.act();
        }
    });

    // Declared before the application, so that it outlives the application's teardown, which it watches.
    ExitWatchdog teardown;
    QuivvoApplication app(argc, argv);
    // Before any window or menu exists: each takes its texts once, when it is made.
    installTranslations(app, chooseLanguage(QLocale::system().uiLanguages(), shippedLanguages()));
    reportCutOffCaptions(app);
    std::unique_ptr<QSocketNotifier> terminationNotifier;
    if (termination) {
        terminationNotifier = std::make_unique<QSocketNotifier>(termination->descriptor(), QSocketNotifier::Read);
        QObject::connect(terminationNotifier.get(), &QSocketNotifier::activated, terminationNotifier.get(),
                         [source = termination.get()] { source->dispatch(); });
    }
    // The main window decides when the program ends; hiding it in the tray or closing a dialog must not.
    QApplication::setQuitOnLastWindowClosed(false);
    // The sizes a title bar, a task switcher and the notification area use; the larger renderings of the
    // same picture are for launchers and would only cost start-up time here.
    QIcon icon;
    for (const int size : {16, 32, 48, 64}) {
        icon.addFile(QStringLiteral(":/icons/quivvoPad-%1.png").arg(size), QSize(size, size));
    }
    QApplication::setWindowIcon(icon);
    // Names the installed desktop entry, so a Wayland compositor or task manager matches the windows to it.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUIVVO_APP_ID));

    // Already running for this user on this display: that instance shows its window, and this start ends before
    // it reads or writes a single setting.
    QString noPlace;
    const auto place = SingleInstance::placeForThisSession(noPlace);
    if (!place) {
        qCCritical(lcApp).noquote() << "no private folder for the command channel:" << noPlace
                                    << "- running without it: later starts and commands will not find this one";
    }
    SingleInstance instance(place);
    // A log-out or Ctrl+C while waiting for a running instance that does not answer ends this start.
    const auto told = [&termination, &endRequest] {
        if (termination) {
            termination->dispatch();
        }
        return endRequest.requested;
    };
    if (instance.claimOrHandOver(told) == SingleInstance::Claim::HandedOver || told()) {
        teardown.arm(0);
        return 0;
    }
    QString notListening;
    if (place && !instance.listen(notListening)) {
        qCWarning(lcApp).noquote() << "a later start will not find this one (" + notListening + ")";
    }

    // An error before the message loop runs (an unreadable configuration file, say) leaves nothing to carry
    // on with: it is shown like any other, and the program ends with a failure code.
    try {
        const int code = startAndRun(options, instance, endRequest, termination.get());
        teardown.arm(code);
        return code;
    } catch (const std::exception& error) {
        showDefaultError(errorMessage(error));
        teardown.arm(1);
        return 1;
    }
}

} // namespace quivvo
