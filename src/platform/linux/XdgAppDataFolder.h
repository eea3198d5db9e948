#pragma once

#include "../AppDataFolder.h"

namespace quivvo::platform {

/** $XDG_CONFIG_HOME when it is an absolute path, else $HOME/.config, as the XDG base-directory rules say. */
class XdgAppDataFolder final : public AppDataFolder {
public:
    std::string roamingPath() override;
};

} // namespace quivvo::platform
