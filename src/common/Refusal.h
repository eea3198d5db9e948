#pragma once

#include <optional>
#include <QString>

namespace quivvo {

/** What a strict reader returns when it refuses: nothing, with the reason in @p why where the caller asks for one. */
template <typename T> std::optional<T> refuse(QString* why, const QString& reason)
{
    if (why != nullptr) {
        *why = reason;
    }
    return std::nullopt;
}

} // namespace quivvo
