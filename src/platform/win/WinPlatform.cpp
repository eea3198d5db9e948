// The services of a Windows desktop: one backend, the system's own.

#include "../dummy/DummyBackend.h"
#include "../Log.h"
#include "../Platform.h"
#include "WinAppDataFolder.h"
#include "WinAutostartEntry.h"
#include "WinFullScreenProbe.h"
#include "WinGlobalShortcut.h"
#include "WinIdleClock.h"
#include "WinPointerInjector.h"
#include "WinProcessList.h"
#include "WinSessionWatch.h"

#include <windows.h>

namespace quivvo::platform {

std::unique_ptr<Platform> createPlatform(std::string_view guiPlatformName)
{
    auto platform = std::make_unique<Platform>();
    platform->appDataFolder = std::make_unique<WinAppDataFolder>();
    platform->autostart = std::make_unique<WinAutostartEntry>();
    // The running programs are the machine's, whichever window system shows ours: only read, never changed.
    platform->processes = std::make_unique<WinProcessList>();
    platform->session.bringToFront = [](std::uintptr_t nativeWindow) {
        if (nativeWindow != 0) {
            SetForegroundWindow(reinterpret_cast<HWND>(nativeWindow));
        }
    };
    // Qt's own Windows platform shows real windows; the offscreen one of the unit tests must not move the
    // pointer of the desktop they run on.
    if (guiPlatformName == "windows") {
        platform->idleClock = std::make_unique<WinIdleClock>();
        platform->pointer = std::make_unique<WinPointerInjector>();
        platform->backendName = "win32";
        platform->idleTimesKeptFresh = {"the system's"};
        // Made here, on the GUI thread, whose event loop dispatches its window's messages.
        if (auto watch = WinSessionWatch::create()) {
            platform->sessionWatch = std::move(watch);
        }
        platform->fullScreen = std::make_unique<WinFullScreenProbe>();
        // A window of the GUI thread's too; for the real desktop only, as the dummy backend of the unit tests must
        // never hold the user's keys.
        platform->shortcut = WinGlobalShortcut::create();
        platform->session.globalShortcuts = platform->shortcut != nullptr;
        // No notifier: the notification area icon's balloon, which the toolkit shows, is Windows' own way.
        logLine(LogLevel::Info, "running programs read from: a process snapshot");
        logLine(LogLevel::Info, "full-screen window in front told by: " + platform->fullScreen->source());
        logLine(LogLevel::Info, "global shortcut through: " + (platform->shortcut ? platform->shortcut->mechanism()
                                                                                 : std::string("nothing: no window")));
        logLine(LogLevel::Info, "notifications go to: the notification area icon's balloon");
    } else {
        platform->idleClock = std::make_unique<DummyIdleClock>();
        platform->pointer = std::make_unique<DummyPointerInjector>();
        platform->backendName = "dummy";
    }
    return platform;
}

bool displayAvailable(std::string& whyNot)
{
    // A service, or a program started by the task scheduler without a log-on, runs in a window station that
    // has no screen: its windows and its pointer movements reach nobody.
    USEROBJECTFLAGS flags{};
    const HWINSTA station = GetProcessWindowStation();
    if (station != nullptr && GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr) &&
        (flags.dwFlags & WSF_VISIBLE) == 0) {
        whyNot = "no desktop to show the window on: quivvoPad runs in a non-interactive session (as a service or a "
                 "scheduled task without a log-on)";
        return false;
    }
    return true;
}

} // namespace quivvo::platform
