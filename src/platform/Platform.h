#pragma once

#include "AppDataFolder.h"
#include "AutostartEntry.h"
#include "DesktopNotifier.h"
#include "EventSource.h"
#include "FullScreenProbe.h"
#include "GlobalShortcut.h"
#include "IdleClock.h"
#include "IdleInhibitor.h"
#include "PointerInjector.h"
#include "ProcessList.h"
#include "SessionCapabilities.h"
#include "SessionWatch.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quivvo::platform {

/** The operating-system services the program uses, from one backend chosen at run time. */
struct Platform {
    std::unique_ptr<IdleClock> idleClock;
    std::unique_ptr<PointerInjector> pointer;
    std::unique_ptr<AppDataFolder> appDataFolder;
    std::unique_ptr<AutostartEntry> autostart;
    /** Which backend serves input: "win32", "x11", "gnome", "portal", "wlroots", "kwin", "inhibit-only" or "dummy". */
    std::string backendName;
    /** Connections whose events the program's event loop must hand to dispatch() as they arrive. */
    std::vector<std::shared_ptr<EventSource>> eventSources;
    /** Holds the session awake where the pointer cannot be moved; empty elsewhere. */
    std::unique_ptr<IdleInhibitor> inhibitor;
    /**
     * Asks the desktop for the inhibitor again, after it was let go for a pause; set wherever an inhibitor can
     * be held, and it may return null when the desktop refuses now.
     */
    std::function<std::unique_ptr<IdleInhibitor>()> renewInhibitor;
    /** A sentence for the user when the desktop lets no program move the pointer; empty otherwise. */
    std::string notice;
    /** Whose idle times the movements keep fresh ("the compositor's", "Xwayland's on :0"), for the log. */
    std::vector<std::string> idleTimesKeptFresh;
    /** Whether the screen is locked and the machine on battery; a silent one where nothing tells. */
    std::unique_ptr<SessionWatch> sessionWatch = std::make_unique<SilentSessionWatch>();
    /** What the session lets the windows do. */
    SessionCapabilities session;
    /** The user's running programs, for the rule that keeps awake only while one of them runs; null where unknown. */
    std::unique_ptr<ProcessList> processes;
    /** Whether a full-screen window is in front; null where the session lets no program know (Wayland). */
    std::unique_ptr<FullScreenProbe> fullScreen;
    /** A key combination that reaches the program anywhere; null where the session offers none. */
    std::unique_ptr<GlobalShortcut> shortcut;
    /** The desktop's notification bubbles; null where there are none (the tray icon's balloon stands in). */
    std::unique_ptr<DesktopNotifier> notifier;
};

/*
 * Not members of Platform, on purpose, and picked when the program is linked rather than at run time:
 * - the ANSI code page (TextEncoding.h), the own version information (VersionInfo.h) and the operating system's
 *   description (OsDescription.h) are facts of the process and the machine, the same whichever display server
 *   the session runs, so there is nothing to choose between; the INI fuzz target and the update dialog use them
 *   with no session at all;
 * - the termination requests (TerminationRequests.h) must be heard from the first instant, before Qt names its
 *   platform and so before a Platform can exist: a log-out during the splash screen must still end the program.
 * The foreground-window call, which does depend on the session, is a member of SessionCapabilities.
 */
/**
 * Builds the services for the given GUI platform name. In a Wayland session ("wayland", or "xcb" on XWayland,
 * whose XTest input the compositor's idle tracking never sees) the first Wayland backend the session offers
 * wins; "xcb" elsewhere selects X11; anything else, the offscreen platform of the unit tests among them, the
 * dummy backend. Falls back to dummy when no display connection can be opened. On Windows, "windows" selects the
 * Win32 backend and anything else the dummy one.
 */
std::unique_ptr<Platform> createPlatform(std::string_view guiPlatformName);

/** Whether a display can be reached; on failure, why not, in one line fit for the user. */
bool displayAvailable(std::string& whyNot);

} // namespace quivvo::platform
