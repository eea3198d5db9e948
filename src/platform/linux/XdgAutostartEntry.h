#pragma once

#include "../AppDataFolder.h"
#include "../AutostartEntry.h"

#include <string>

namespace quivvo::platform {

/**
 * A log-on entry as desktop sessions know it: the Desktop Entry file "<config home>/autostart/<name>.desktop",
 * whose Exec line starts the executable by its full path.
 */
class XdgAutostartEntry final : public AutostartEntry {
public:
    /** The folder must outlive the entry; it is asked for its path on every call, never cached. */
    explicit XdgAutostartEntry(AppDataFolder& configHome);

    /** True when anything at all stands at the entry's path, even a dangling link or a folder. */
    bool exists(const std::string& name) override;

    /** Replaces the file in one step (a temporary file renamed over it); throws AutostartError. */
    void write(const std::string& name, const std::string& executablePath) override;

    /** Deletes the file; a missing one is no error, any other failure throws AutostartError. */
    void remove(const std::string& name) override;

    /** The Exec value, escaped so that a reader starts exactly that file; throws AutostartError if it cannot be. */
    static std::string execValue(const std::string& executablePath);

    /** The whole Desktop Entry file for that executable; throws AutostartError like execValue. */
    static std::string fileContents(const std::string& executablePath);

private:
    std::string entryPath(const std::string& name, std::string* folder = nullptr);

    AppDataFolder& m_configHome;
};

} // namespace quivvo::platform
