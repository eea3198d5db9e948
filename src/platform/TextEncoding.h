#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quivvo::platform {

/**
 * The system's ANSI code page, the encoding of text files that carry no byte-order mark: the active code page
 * (CP_ACP) on Windows, UTF-8 on Linux, whose desktops run UTF-8 locales.
 */

/** Decodes bytes in the ANSI code page to UTF-16; nothing when they are no valid text in it. */
std::optional<std::u16string> decodeAnsi(std::string_view bytes);

/** Encodes UTF-16 text in the ANSI code page; nothing when the text is broken or a character has no byte form. */
std::optional<std::string> encodeAnsi(std::u16string_view text);

} // namespace quivvo::platform
