/*
 * Finds the user's configuration folder from the environment, which is read afresh on each call.
 * An empty string tells the caller that neither variable holds an absolute path.
 */
#include "XdgAppDataFolder.h"

#include <cstdlib>

namespace quivvo::platform {

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

std::string withoutTrailingSlashes(std::string path)
{
    // Stopping at one character keeps the root folder "/" from becoming an empty path.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

} // namespace

std::string XdgAppDataFolder::roamingPath()
{
    // A relative XDG_CONFIG_HOME is invalid and must be ignored.
    const std::string configHome = environment("XDG_CONFIG_HOME");
    if (!configHome.empty() && configHome.front() == '/') {
        return withoutTrailingSlashes(configHome);
    }
    const std::string home = environment("HOME");
    if (!home.empty() && home.front() == '/') {
        // The root already ends in a slash, so it gets ".config" without another one.
        return withoutTrailingSlashes(home) + (home == "/" ? ".config" : "/.config");
    }
    return {};
}

} // namespace quivvo::platform
