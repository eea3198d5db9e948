#pragma once

#include <string>

namespace quivvo::platform {

/** The vendor's and the program's folder below the roaming folder, '/'-separated: the settings file, the portal's
 *  restore token and anything else the program keeps for the user live there. */
inline constexpr const char* programFolder = "Brambleworth/quivvoPad";

/** The current user's roaming application-data folder. */
class AppDataFolder {
public:
    virtual ~AppDataFolder() = default;

    /** The folder's absolute path without a trailing separator, or an empty string when the system has none. */
    virtual std::string roamingPath() = 0;
};

} // namespace quivvo::platform
