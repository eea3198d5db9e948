#pragma once

#include "../AppDataFolder.h"

namespace quivvo::platform {

/** The known folder RoamingAppData (CSIDL_APPDATA of old), as UTF-8; the folder is not created if missing. */
class WinAppDataFolder final : public AppDataFolder {
public:
    std::string roamingPath() override;
};

} // namespace quivvo::platform
