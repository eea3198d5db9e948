/*
 * Turns a field's index into the key that VersionInfo::field() looks up.
 */
#include "VersionInfo.h"

#include <array>

namespace quivvo::platform {

std::string_view versionInfoKey(VersionInfoField field)
{
    // Order must match the enum's values: vifCopyright is 4, so "LegalCopyright" stands fifth.
    static constexpr std::array<std::string_view, 10> keys{
        "CompanyName", "FileDescription",  "FileVersion", "InternalName",   "LegalCopyright",
        "LegalTrademarks", "OriginalFilename", "ProductName", "ProductVersion", "Comments"};
    const auto index = static_cast<std::size_t>(field);
    return index < keys.size() ? keys[index] : std::string_view{};
}

} // namespace quivvo::platform
