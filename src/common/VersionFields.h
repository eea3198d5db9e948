#pragma once

#include "platform/VersionInfo.h"

#include <memory>
#include <QString>

namespace quivvo {

/**
 * The version information of the running executable, read when this object is created: a window that shows
 * it creates one as it is created, so each opening reads the file anew.
 */
class VersionFields final {
public:
    VersionFields();
    /** Over given version information (tests hand in a file of their own). */
    explicit VersionFields(std::unique_ptr<platform::VersionInfo> info);

    /** A field by index: "Value Not Available" without a record, empty for a key the record lacks. */
    QString field(platform::VersionInfoField field) const;

private:
    std::unique_ptr<platform::VersionInfo> m_info;
};

} // namespace quivvo
