// The services of a Linux desktop session: Wayland, X11 or none, and the XDG folders either way.

#include "../dummy/DummyBackend.h"
#include "../Log.h"
#include "../Platform.h"
#include "../wayland/PortalGlobalShortcut.h"
#include "../wayland/WaylandBackend.h"
#include "../x11/X11Backend.h"
#include "../x11/X11FullScreen.h"
#include "../x11/X11KeyGrab.h"
#include "FreedesktopNotifier.h"
#include "LinuxSessionWatch.h"
#include "ProcProcessList.h"
#include "XdgAppDataFolder.h"
#include "XdgAutostartEntry.h"
#include "XwaylandIdleKeeper.h"

#include <cstdlib>

namespace quivvo::platform {

namespace {

bool isSet(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

/**
 * Whether the screen is locked and the machine on battery, from logind, the screen saver and UPower. Only the real
 * backends get it: the dummy one keeps the silent watch, so that unit tests never reach the user's buses.
 */
void watchSession(Platform& platform)
{
    auto watch = LinuxSessionWatch::create();
    platform.eventSources.insert(platform.eventSources.end(), watch->eventSources().begin(),
                                 watch->eventSources().end());
    platform.sessionWatch = std::move(watch);
}

/**
 * What every Linux session offers whatever its display server: the user's processes under /proc and the desktop's
 * notification bubbles on the session bus. Like the session watch, only the real backends get them.
 */
void addSessionServices(Platform& platform)
{
    platform.processes = std::make_unique<ProcProcessList>();
    if (auto notifier = FreedesktopNotifier::open(QUIVVO_APP_ID)) {
        platform.eventSources.push_back(notifier->eventSource());
        platform.notifier = std::move(notifier);
    }
}

/** The window manager's word on the window in front, and the shortcut as a key grab on the root window. */
void addX11Services(Platform& platform)
{
    platform.fullScreen = X11FullScreen::open({});
    if (auto grab = X11KeyGrab::open({})) {
        platform.eventSources.push_back(grab->eventSource());
        platform.shortcut = std::move(grab);
    }
}

/**
 * A Wayland compositor keeps the other programs' windows to itself, and a key grab on Xwayland's root window hears
 * the keys only while an X11 window has the focus.
 */
void addWaylandShortcut(Platform& platform)
{
    platform.session.frontWindowKnowable = false;
    // No program may grab keys on Wayland: the desktop's portal binds the shortcut where it offers that. Elsewhere
    // the user binds "quivvoPad --toggle" in the desktop's own settings.
    platform.shortcut = portalGlobalShortcut(platform.eventSources);
    platform.session.globalShortcuts = platform.shortcut != nullptr;
}

/** Once at start, where each of the rules' facts comes from, in the words the backend's own lines use. */
void logSessionServices(const Platform& platform)
{
    if (platform.processes) {
        logLine(LogLevel::Info, "running programs read from: /proc");
    }
    logLine(LogLevel::Info, "full-screen window in front told by: " +
                                (platform.fullScreen ? platform.fullScreen->source()
                                                     : std::string("nobody: the desktop keeps its windows to itself")));
    logLine(
        LogLevel::Info,
        "global shortcut through: " +
            (platform.shortcut
                 ? platform.shortcut->mechanism()
                 : std::string("nothing this desktop offers; bind \"quivvoPad --toggle\" in its keyboard settings")));
    logLine(LogLevel::Info, "notifications go to: " + (platform.notifier ? platform.notifier->destination()
                                                                         : std::string("nowhere: no session bus")));
}

} // namespace

std::unique_ptr<Platform> createPlatform(std::string_view guiPlatformName)
{
    auto platform = std::make_unique<Platform>();
    platform->appDataFolder = std::make_unique<XdgAppDataFolder>();
    platform->autostart = std::make_unique<XdgAutostartEntry>(*platform->appDataFolder);
    const bool onWayland = guiPlatformName.starts_with("wayland");
    // Windows on Xwayland are X11 windows: placed by the program, and un-minimized the X11 way.
    platform->session.windowPositionsAreOurs = !onWayland;
    platform->session.trayClickRestores = onWayland;
    // What the dummy backend tells as well, so that the rules page shows what the session would allow.
    platform->session.frontWindowKnowable = !onWayland;
    platform->session.globalShortcuts = !onWayland;
    if (guiPlatformName == "xcb") {
        // Qt un-minimizes a hidden window by mapping it before it resets the "iconic" state the minimize left in
        // its WM_HINTS, so the window manager may map it as an icon again: that state is reset first.
        platform->session.prepareToShowNormal = [](std::uintptr_t nativeWindow) {
            if (nativeWindow == 0) {
                return;
            }
            if (const auto connection = X11Connection::open()) {
                x11MapNextInNormalState(*connection, static_cast<unsigned long>(nativeWindow));
            }
        };
    }
    if ((onWayland || guiPlatformName == "xcb") && isSet("WAYLAND_DISPLAY") && addWaylandServices(*platform)) {
        if (isSet("DISPLAY") && platform->backendName != "inhibit-only") {
            const std::string display = std::getenv("DISPLAY");
            platform->pointer = std::make_unique<XwaylandIdleKeeper>(std::move(platform->pointer), display);
            platform->idleTimesKeptFresh.push_back("Xwayland's on " + display + " (while it runs)");
        }
        watchSession(*platform);
        addSessionServices(*platform);
        addWaylandShortcut(*platform);
        logSessionServices(*platform);
        return platform;
    }
    if (guiPlatformName == "xcb") {
        if (auto connection = X11Connection::open()) {
            platform->idleClock = std::make_unique<X11IdleClock>(connection);
            platform->pointer = std::make_unique<X11PointerInjector>(connection);
            platform->backendName = "x11";
            platform->idleTimesKeptFresh = {"the X server's"};
            watchSession(*platform);
            addSessionServices(*platform);
            addX11Services(*platform);
            logSessionServices(*platform);
            return platform;
        }
    }
    platform->idleClock = std::make_unique<DummyIdleClock>();
    platform->pointer = std::make_unique<DummyPointerInjector>();
    platform->backendName = "dummy";
    return platform;
}

bool displayAvailable(std::string& whyNot)
{
    // A platform chosen explicitly (offscreen, vnc, ...) is that platform's business.
    if (isSet("QT_QPA_PLATFORM") || isSet("WAYLAND_DISPLAY")) {
        return true;
    }
    if (!isSet("DISPLAY")) {
        whyNot = "no display to show the window on: DISPLAY is not set (start quivvoPad inside a desktop session)";
        return false;
    }
    if (!X11Connection::open()) {
        whyNot = std::string("cannot open the display \"") + std::getenv("DISPLAY") +
                 "\": no X server answers there or it refused the connection";
        return false;
    }
    return true;
}

} // namespace quivvo::platform
