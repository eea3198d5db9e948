#pragma once

#include <string>

namespace quivvo::platform {

/** The current user's roaming application-data folder. */
class AppDataFolder {
public:
    virtual ~AppDataFolder() = default;

    /** The folder's absolute path without a trailing separator, or an empty string when the system has none. */
    virtual std::string roamingPath() = 0;
};

} // namespace quivvo::platform
