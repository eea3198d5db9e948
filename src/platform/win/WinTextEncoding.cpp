// The active ANSI code page (CP_ACP), the encoding Windows programs give text files without a byte-order mark.

#include "../TextEncoding.h"

#include <climits>
#include <windows.h>

namespace quivvo::platform {

std::optional<std::u16string> decodeAnsi(std::string_view bytes)
{
    if (bytes.empty()) {
        return std::u16string();
    }
    if (bytes.size() > INT_MAX) {
        return std::nullopt;
    }
    const int size = static_cast<int>(bytes.size());
    const int length = MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (length <= 0) {
        return std::nullopt;
    }
    std::u16string text(static_cast<std::size_t>(length), u'\0');
    if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), size, reinterpret_cast<wchar_t*>(text.data()),
                            length) != length) {
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> encodeAnsi(std::u16string_view text)
{
    if (text.empty()) {
        return std::string();
    }
    if (text.size() > INT_MAX) {
        return std::nullopt;
    }
    const auto* wide = reinterpret_cast<const wchar_t*>(text.data());
    const int size = static_cast<int>(text.size());
    // A character the code page lacks is refused rather than written as "?" or as a look-alike ("L" for "Ł"):
    // the file would otherwise lose it without a word. A UTF-8 system code page reports through its own flag.
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
    BOOL usedDefault = FALSE;
    BOOL* const usedDefaultOut = utf8 ? nullptr : &usedDefault;
    const int length = WideCharToMultiByte(CP_ACP, flags, wide, size, nullptr, 0, nullptr, usedDefaultOut);
    if (length <= 0 || usedDefault) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(length), '\0');
    if (WideCharToMultiByte(CP_ACP, flags, wide, size, bytes.data(), length, nullptr, usedDefaultOut) != length ||
        usedDefault) {
        return std::nullopt;
    }
    return bytes;
}

} // namespace quivvo::platform
