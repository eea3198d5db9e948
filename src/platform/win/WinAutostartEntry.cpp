#include "WinAutostartEntry.h"

#include "WinStrings.h"

#include <windows.h>

namespace quivvo::platform {

namespace {

/** An open registry key, closed when it goes. */
class Key final {
public:
    /** Opens the Run key with just the rights asked for; the result of RegOpenKeyExW is in status(). */
    explicit Key(REGSAM rights)
        : m_status(RegOpenKeyExW(HKEY_CURRENT_USER, WinAutostartEntry::runKey, 0, rights, &m_key))
    {
    }
    ~Key()
    {
        if (m_status == ERROR_SUCCESS) {
            RegCloseKey(m_key);
        }
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    LSTATUS status() const { return m_status; }
    HKEY get() const { return m_key; }

private:
    HKEY m_key = nullptr;
    LSTATUS m_status;
};

AutostartError failedToSet(const std::string& name)
{
    return AutostartError("Failed to set data for '" + name + "'");
}

} // namespace

bool WinAutostartEntry::exists(const std::string& name)
{
    const std::optional<std::wstring> valueName = win::widen(name);
    const Key key(KEY_QUERY_VALUE);
    if (!valueName || key.status() != ERROR_SUCCESS) {
        return false;
    }
    return RegQueryValueExW(key.get(), valueName->c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

void WinAutostartEntry::write(const std::string& name, const std::string& executablePath)
{
    const std::optional<std::wstring> valueName = win::widen(name);
    const std::optional<std::wstring> path = win::widen(executablePath);
    // A quotation mark cannot be part of a Windows path, and inside the quotes it would end the path early.
    if (!valueName || !path || path->empty() || path->find(L'"') != std::wstring::npos ||
        path->find(L'\0') != std::wstring::npos) {
        throw failedToSet(name);
    }
    const std::wstring data = L"\"" + *path + L"\"";
    const Key key(KEY_SET_VALUE);
    if (key.status() != ERROR_SUCCESS) {
        throw failedToSet(name);
    }
    // The size counts the terminating null character, which REG_SZ data carries.
    const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    if (RegSetValueExW(key.get(), valueName->c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()), bytes) !=
        ERROR_SUCCESS) {
        throw failedToSet(name);
    }
}

void WinAutostartEntry::remove(const std::string& name)
{
    const std::optional<std::wstring> valueName = win::widen(name);
    if (!valueName) {
        return; // no value can have a name that is no text
    }
    const Key key(KEY_SET_VALUE);
    LSTATUS status = key.status();
    if (status == ERROR_SUCCESS) {
        status = RegDeleteValueW(key.get(), valueName->c_str());
    }
    if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
        throw AutostartError("Failed to delete the value '" + name + "': " + win::errorText(status));
    }
}

} // namespace quivvo::platform
