/*
 * Serves version fields as QString from a VersionInfo it owns, which must not be null because
 * field() dereferences it.
 */
#include "VersionFields.h"

namespace quivvo {

VersionFields::VersionFields() : VersionFields(platform::readOwnVersionInfo()) {}

VersionFields::VersionFields(std::unique_ptr<platform::VersionInfo> info) : m_info(std::move(info)) {}

QString VersionFields::field(platform::VersionInfoField field) const
{
    return QString::fromStdString(m_info->field(field));
}

} // namespace quivvo
