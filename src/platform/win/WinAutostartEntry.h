#pragma once

#include "../AutostartEntry.h"

namespace quivvo::platform {

/**
 * A log-on entry as Windows knows it: a string value under the current user's
 * Software\Microsoft\Windows\CurrentVersion\Run key holding the executable's quoted full path. The key is
 * opened afresh on every call and never created: a profile without it has no log-on list to join.
 */
class WinAutostartEntry final : public AutostartEntry {
public:
    /** Whether a value of that name exists, of whatever type; false when the key cannot be opened. */
    bool exists(const std::string& name) override;

    /** Sets the value to the quoted path as REG_SZ; throws AutostartError "Failed to set data for '<name>'". */
    void write(const std::string& name, const std::string& executablePath) override;

    /** Deletes the value; an absent value or key is no error, any other failure throws AutostartError. */
    void remove(const std::string& name) override;

    /** The key's path below HKEY_CURRENT_USER. */
    static constexpr const wchar_t* runKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
};

} // namespace quivvo::platform
