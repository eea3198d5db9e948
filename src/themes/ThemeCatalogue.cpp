#include "ThemeCatalogue.h"

namespace quivvo {

namespace {

ThemeColours colours(QRgb window, QRgb button, QRgb base, QRgb text, QRgb selection)
{
    // Selected text is white in every theme.
    return ThemeColours{QColor(window), QColor(button),    QColor(base),
                        QColor(text),   QColor(selection), QColor(Qt::white)};
}

std::vector<ThemeEntry> buildEntries()
{
    // Each "SE" theme shares its namesake's colours; the two differ only in drawing details we do not copy.
    const ThemeColours impressiveDark = colours(0x16253D, 0x3F506D, 0x121F35, 0xFFFFFF, 0x6482F8);
    const ThemeColours impressiveLight = colours(0xEEF5FC, 0xCAD4E6, 0xFFFFFF, 0x000000, 0x4C63B1);
    return {
        {QStringLiteral("Windows"), std::nullopt},
        {QStringLiteral("Windows11 Impressive Dark"), impressiveDark},
        {QStringLiteral("Windows11 Impressive Dark SE"), impressiveDark},
        {QStringLiteral("Windows11 Impressive Light"), impressiveLight},
        {QStringLiteral("Windows11 Impressive Light SE"), impressiveLight},
        {QStringLiteral("Windows11 MineShaft"), colours(0x272727, 0x373737, 0x1F1F1F, 0xFFFFFF, 0x0073CC)},
        {QStringLiteral("Windows11 Modern Dark"), colours(0x2B2B2B, 0x373737, 0x1F1F1F, 0xFFFFFF, 0x0377D0)},
        {QStringLiteral("Windows11 Modern Light"), colours(0xF3F3F3, 0xFDFDFD, 0xFFFFFF, 0x000000, 0x0078D4)},
        {QStringLiteral("Windows11 Polar Dark"), colours(0x343648, 0x4B5167, 0x2A2C3C, 0xFFFFFF, 0x0862A9)},
        {QStringLiteral("Windows11 Polar Light"), colours(0xF0F5FB, 0xC7D4E1, 0xFFFFFF, 0x000000, 0x4297EB)},
        {QStringLiteral("Windows11 White Smoke"), colours(0xF9F9F9, 0xFDFDFD, 0xFFFFFF, 0x000000, 0x0078D4)},
    };
}

} // namespace

const std::vector<ThemeEntry>& ThemeCatalogue::entries()
{
    static const std::vector<ThemeEntry> catalogue = buildEntries();
    return catalogue;
}

QStringList ThemeCatalogue::names()
{
    QStringList result;
    for (const ThemeEntry& entry : entries()) {
        result.append(entry.name);
    }
    return result;
}

std::optional<qsizetype> ThemeCatalogue::find(const QString& name, const QLocale& locale)
{
    // Lower-casing both sides with the locale's rules is what the desktop's own case-blind comparisons do; it
    // differs from Qt::CaseInsensitive (locale-free case folding) in locales such as Turkish, where "I"
    // lower-cases to a dotless "ı".
    const QString wanted = locale.toLower(name);
    const std::vector<ThemeEntry>& all = entries();
    for (qsizetype index = 0; index < qsizetype(all.size()); ++index) {
        if (locale.toLower(all[std::size_t(index)].name) == wanted) {
            return index;
        }
    }
    return std::nullopt;
}

} // namespace quivvo
