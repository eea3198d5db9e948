// Linux desktops run UTF-8 locales, so a settings file without a byte-order mark is UTF-8. The decoding is
// strict: text that would come back altered when written again is refused, not repaired.

#include "../TextEncoding.h"

namespace quivvo::platform {

namespace {

bool isContinuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF)
{
    return byte >= low && byte <= high;
}

// Appends one code point as one or two UTF-16 units. The decoder has already ruled out surrogates
// and values above U+10FFFF, which this would encode wrongly.
void appendUtf16(std::u16string& text, char32_t code)
{
    if (code < 0x10000) {
        text += static_cast<char16_t>(code);
        return;
    }
    // U+1F600 leaves 0xF600 here: the upper bits, 0x3D, give 0xD83D and the low ten, 0x200, give
    // 0xDE00.
    code -= 0x10000;
    text += static_cast<char16_t>(0xD800 + (code >> 10));
    text += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
}

} // namespace

std::optional<std::u16string> decodeAnsi(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead < 0x80) {
            text += static_cast<char16_t>(lead);
            ++at;
            continue;
        }
        // The ranges of the second byte leave out overlong forms, surrogates and code points above U+10FFFF.
        std::size_t length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        char32_t code = 0;
        // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so they fall through to the
        // refusal below, as does a stray continuation byte.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
            // After 0xE0, a second byte under 0xA0 would encode less than U+0800; after 0xED, one
            // over 0x9F would give a surrogate.
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
            // After 0xF0, a second byte under 0x90 would encode less than U+10000; after 0xF4, one
            // over 0x8F would pass U+10FFFF.
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return std::nullopt;
        }
        // Keeps bytes[at + i] below within bounds; a sequence cut short at the end refuses the
        // whole text.
        if (bytes.size() - at < length) {
            return std::nullopt;
        }
        for (std::size_t i = 1; i < length; ++i) {
            const auto next = static_cast<unsigned char>(bytes[at + i]);
            if (!(i == 1 ? isContinuation(next, low, high) : isContinuation(next))) {
                return std::nullopt;
            }
            // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        appendUtf16(text, code);
        at += length;
    }
    return text;
}

// Joins surrogate pairs into code points before writing them as UTF-8. One unpaired surrogate
// refuses the whole text, so no partial result is returned.
std::optional<std::string> encodeAnsi(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        char32_t code = text[at];
        if (code >= 0xD800 && code <= 0xDBFF) {
            if (at + 1 == text.size() || text[at + 1] < 0xDC00 || text[at + 1] > 0xDFFF) {
                return std::nullopt; // a high surrogate without its low half
            }
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step of the index
            // skips the low half.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[at + 1] - 0xDC00);
            ++at;
        } else if (code >= 0xDC00 && code <= 0xDFFF) {
            return std::nullopt; // a low surrogate on its own
        }
        if (code < 0x80) {
            bytes += static_cast<char>(code);
        } else if (code < 0x800) {
            bytes += static_cast<char>(0xC0 | (code >> 6));
            bytes += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            bytes += static_cast<char>(0xE0 | (code >> 12));
            bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | (code >> 18));
            bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return bytes;
}

} // namespace quivvo::platform
