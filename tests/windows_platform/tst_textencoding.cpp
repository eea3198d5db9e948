// The settings file's encoding without a byte-order mark: the ANSI code page, here Windows-1252.

#include "TestHarness.h"
#include "TextEncoding.h"

#include <string>
#include <windows.h>

using namespace quivvo::platform;

namespace {

// Checks encodeAnsi and decodeAnsi against fixed Windows-1252 bytes and against each other. The
// cases whose expectations depend on that code page call this function first; on another one it
// throws Skip, which leaves the case before any conversion. The empty-text case runs under
// whichever code page is active.
void requireCodePage1252()
{
    if (GetACP() != 1252) {
        throw quivvo::wintest::Skip{"the ANSI code page is " + std::to_string(GetACP()) + ", these cases are for 1252"};
    }
}

} // namespace

QV_TEST(aSettingsTextWithANonAsciiThemeNameRoundTrips)
{
    requireCodePage1252();
    const std::u16string text = u"[Settings]\r\nMinutes=5\r\nStyle=Caf\u00E9 Noir\r\n\r\n";
    // The space after \xE9 ends the escape; a hex digit there would be read as part of it.
    const std::string bytes = "[Settings]\r\nMinutes=5\r\nStyle=Caf\xE9 Noir\r\n\r\n";
    const auto encoded = encodeAnsi(text);
    QV_CHECK(encoded.has_value());
    QV_COMPARE(quivvo::wintest::hex(*encoded), quivvo::wintest::hex(bytes));
    const auto decoded = decodeAnsi(bytes);
    QV_CHECK(decoded.has_value());
    QV_COMPARE(*decoded, text);
}

QV_TEST(everyByteOfTheCodePageDecodesAndComesBackTheSame)
{
    requireCodePage1252();
    std::string all;
    // Zero is left out, so byte b sits at index b - 1: 0x80 is at 127.
    for (int value = 1; value < 256; ++value) {
        all += static_cast<char>(value);
    }
    const auto decoded = decodeAnsi(all);
    QV_CHECK(decoded.has_value());
    QV_COMPARE(decoded->size(), all.size());
    QV_COMPARE((*decoded)[0x80 - 1], u'\u20AC'); // the euro sign
    QV_COMPARE((*decoded)[0xE9 - 1], u'\u00E9');
    const auto encoded = encodeAnsi(*decoded);
    QV_CHECK(encoded.has_value());
    QV_CHECK(*encoded == all);
}

QV_TEST(charactersTheCodePageCannotHoldAreRefused)
{
    requireCodePage1252();
    struct Row {
        const char* name;
        std::u16string text;
    };
    // Each text must be refused whole, even though its "Style=" prefix could be encoded.
    const Row rows[] = {
        {"Greek capital omega", u"Style=\u03A9mega"},
        {"L with stroke, which a best fit would turn into L", u"Style=\u0141\u00F3d\u017A"},
        {"CJK ideograph", u"Style=\u6F22"},
        {"emoji (a surrogate pair)", u"Style=\U0001F600"},
        {"a lone surrogate", std::u16string(u"Style=") + char16_t(0xD800)},
    };
    for (const Row& row : rows) {
        QV_COMPARE_IN(row.name, encodeAnsi(row.text).has_value(), false);
    }
}

QV_TEST(emptyText)
{
    // An optional without a value differs from an empty string, so this also demands success.
    QV_CHECK(encodeAnsi(u"") == std::string());
    QV_CHECK(decodeAnsi("") == std::u16string());
}

QV_MAIN
