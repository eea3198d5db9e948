#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace quivvo::platform {

/** The ten version-information fields, by index, as the program's windows ask for them. */
enum VersionInfoField {
    vifCompanyName = 0,
    vifFileDescription = 1,
    vifFileVersion = 2,
    vifInternalName = 3,
    vifCopyright = 4,
    vifTrademarks = 5,
    vifOriginalFilename = 6,
    vifProductName = 7,
    vifProductVersion = 8,
    vifComments = 9,
};

/** What every field reads when the executable carries no version information at all. */
inline constexpr std::string_view valueNotAvailable = "Value Not Available";

/** The key of a field in the version record ("CompanyName", "LegalCopyright", ...). */
std::string_view versionInfoKey(VersionInfoField field);

/**
 * The version information an executable carries about itself: on Linux a record embedded in the ELF file, on
 * Windows the VERSIONINFO resource. Strings are UTF-8.
 */
class VersionInfo {
public:
    virtual ~VersionInfo() = default;

    /** Whether the executable carries version information at all. */
    virtual bool hasRecord() const = 0;

    /** The value of @p key; empty when the record lacks the key, valueNotAvailable when there is no record. */
    virtual std::string value(std::string_view key) const = 0;

    /** The value of a field by index, as value(versionInfoKey(field)). */
    std::string field(VersionInfoField f) const { return value(versionInfoKey(f)); }
};

/** Reads the version information of the executable file at @p path (never throws: no record on any failure). */
std::unique_ptr<VersionInfo> readVersionInfo(const std::string& path);

/** Reads the version information of the running executable's own file. */
std::unique_ptr<VersionInfo> readOwnVersionInfo();

} // namespace quivvo::platform
