#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quivvo::platform::win {

/** UTF-8 to the UTF-16 of the wide Windows functions; nothing for malformed UTF-8. */
std::optional<std::wstring> widen(std::string_view utf8);

/** UTF-16 from a wide Windows function to UTF-8; unpaired surrogates become U+FFFD. */
std::string narrow(std::wstring_view utf16);

/** The system's own sentence for a Windows error code, without the line break it ends with. */
std::string errorText(unsigned long code);

} // namespace quivvo::platform::win
