// The services of a Linux desktop session: Wayland, X11 or none, and the XDG folders either way.

#include "../Platform.h"

#include "../dummy/DummyBackend.h"
#include "../wayland/PortalGlobalShortcut.h"
#include "../wayland/WaylandBackend.h"
#include "../x11/X11Backend.h"
#include "LinuxSessionWatch.h"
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
        // No program may grab keys on Wayland: the desktop's portal binds the shortcut where it offers that.
        platform->shortcut = portalGlobalShortcut(platform->eventSources);
        platform->session.globalShortcuts = platform->shortcut != nullptr;
        return platform;
    }
    if (guiPlatformName == "xcb") {
        if (auto connection = X11Connection::open()) {
            platform->idleClock = std::make_unique<X11IdleClock>(connection);
            platform->pointer = std::make_unique<X11PointerInjector>(connection);
            platform->backendName = "x11";
            platform->idleTimesKeptFresh = {"the X server's"};
            watchSession(*platform);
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
