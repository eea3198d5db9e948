#pragma once

#include "AppDataFolder.h"
#include "AutostartEntry.h"
#include "IdleClock.h"
#include "PointerInjector.h"

#include <memory>
#include <string>
#include <string_view>

namespace quivvo::platform {

/** The operating-system services the program uses, from one backend chosen at run time. */
struct Platform {
    std::unique_ptr<IdleClock> idleClock;
    std::unique_ptr<PointerInjector> pointer;
    std::unique_ptr<AppDataFolder> appDataFolder;
    std::unique_ptr<AutostartEntry> autostart;
    /** Which backend serves input: "x11" or "dummy". */
    std::string backendName;
};

/**
 * Builds the services for the given GUI platform name ("xcb" selects X11; anything else, the offscreen
 * platform of the unit tests among them, the dummy backend). Falls back to dummy when X11 cannot be opened.
 */
std::unique_ptr<Platform> createPlatform(std::string_view guiPlatformName);

/** Whether a display can be reached; on failure, why not, in one line fit for the user. */
bool displayAvailable(std::string& whyNot);

} // namespace quivvo::platform
