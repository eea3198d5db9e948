// The VERSIONINFO resource of an executable: the string table named by the block's first translation entry.

#include "../VersionInfo.h"
#include "WinStrings.h"

#include <cstdio>
#include <optional>
#include <vector>
#include <windows.h>
#include <winver.h>

namespace quivvo::platform {

namespace {

class WinVersionInfo final : public VersionInfo {
public:
    WinVersionInfo() = default;
    WinVersionInfo(std::vector<unsigned char> block, std::wstring table)
        : m_block(std::move(block)), m_table(std::move(table))
    {
    }

    bool hasRecord() const override { return m_block.has_value(); }

    std::string value(std::string_view key) const override
    {
        if (!m_block) {
            return std::string(valueNotAvailable);
        }
        const std::optional<std::wstring> wideKey = win::widen(key);
        if (m_table.empty() || !wideKey) {
            return {};
        }
        const std::wstring query = L"\\StringFileInfo\\" + m_table + L"\\" + *wideKey;
        void* text = nullptr;
        UINT length = 0;
        if (!VerQueryValueW(m_block->data(), query.c_str(), &text, &length) || text == nullptr) {
            return {};
        }
        // The length counts characters and may include the terminating null.
        std::wstring_view value(static_cast<const wchar_t*>(text), length);
        return win::narrow(value.substr(0, value.find(L'\0')));
    }

private:
    std::optional<std::vector<unsigned char>> m_block;
    std::wstring m_table;
};

/** The string table's name, language and code page in hexadecimal ("040904E4"); empty without translations. */
std::wstring firstTranslation(const std::vector<unsigned char>& block)
{
    struct Translation {
        WORD language;
        WORD codePage;
    };
    void* entries = nullptr;
    UINT size = 0;
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &entries, &size) || entries == nullptr ||
        size < sizeof(Translation)) {
        return {};
    }
    const auto* first = static_cast<const Translation*>(entries);
    wchar_t name[9];
    std::swprintf(name, 9, L"%04X%04X", first->language, first->codePage);
    return name;
}

} // namespace

std::unique_ptr<VersionInfo> readVersionInfo(const std::string& path)
{
    const std::optional<std::wstring> widePath = win::widen(path);
    if (!widePath || widePath->empty()) {
        return std::make_unique<WinVersionInfo>();
    }
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(widePath->c_str(), &handle);
    if (size == 0) {
        return std::make_unique<WinVersionInfo>();
    }
    std::vector<unsigned char> block(size);
    if (!GetFileVersionInfoW(widePath->c_str(), 0, size, block.data())) {
        return std::make_unique<WinVersionInfo>();
    }
    std::wstring table = firstTranslation(block);
    return std::make_unique<WinVersionInfo>(std::move(block), std::move(table));
}

std::unique_ptr<VersionInfo> readOwnVersionInfo()
{
    // GetModuleFileNameW cuts a long path to the buffer and says so only by filling it; grow until it fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return std::make_unique<WinVersionInfo>();
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        if (path.size() >= 32768) {
            return std::make_unique<WinVersionInfo>(); // longer than any Windows path
        }
        path.resize(path.size() * 2);
    }
    return readVersionInfo(win::narrow(path));
}

} // namespace quivvo::platform
