#include "ThemePalette.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quivvo {

namespace {

constexpr std::array<QPalette::ColorGroup, 3> colourGroups{QPalette::Active, QPalette::Inactive, QPalette::Disabled};

// Below this a disabled label starts to look like a rendering fault instead of a greyed-out control.
constexpr double minimumDisabledContrast = 3.0;
// Links are read as running text, so they get the ratio asked of body text.
constexpr double minimumLinkContrast = 4.5;

double linearChannel(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

double relativeLuminance(const QColor& colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * linearChannel(rgb.redF()) + 0.7152 * linearChannel(rgb.greenF()) +
           0.0722 * linearChannel(rgb.blueF());
}

/** @p from moved the fraction @p towardsShare of the way to @p to. */
QColor mix(const QColor& from, const QColor& to, double towardsShare)
{
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    const auto channel = [towardsShare](float x, float y) {
        return x + float(towardsShare) * (y - x);
    };
    return QColor::fromRgbF(channel(a.redF(), b.redF()), channel(a.greenF(), b.greenF()),
                            channel(a.blueF(), b.blueF()));
}

/**
 * @p text faded the fraction @p share of the way into @p background, then brought back towards full strength only
 * as far as needed to stay readable. Dims disabled and placeholder text without losing it on any background.
 */
QColor dimmed(const QColor& text, const QColor& background, double share)
{
    for (; share > 0.0; share -= 0.05) {
        const QColor candidate = mix(text, background, share);
        if (contrastRatio(candidate, background) >= minimumDisabledContrast) {
            return candidate;
        }
    }
    return text;
}

/**
 * @p colour pushed towards black or white (whichever stands out more on the backgrounds) until it reaches
 * @p minimum against both. Themes pick selection colours for white text on top, not for text on the window.
 */
QColor readableOn(const QColor& colour, const QColor& background, const QColor& otherBackground, double minimum)
{
    const QColor extreme = contrastRatio(Qt::white, background) > contrastRatio(Qt::black, background)
                               ? QColor(Qt::white)
                               : QColor(Qt::black);
    for (double share = 0.0; share < 1.0; share += 0.05) {
        const QColor candidate = mix(colour, extreme, share);
        if (std::min(contrastRatio(candidate, background), contrastRatio(candidate, otherBackground)) >= minimum) {
            return candidate;
        }
    }
    return extreme;
}

QColor hueTurned(const QColor& colour, int degrees)
{
    const QColor hsl = colour.toHsl();
    return QColor::fromHsl((std::max(hsl.hslHue(), 0) + degrees) % 360, hsl.hslSaturation(), hsl.lightness());
}

} // namespace

double contrastRatio(const QColor& first, const QColor& second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QPalette buildThemePalette(const ThemeColours& colours)
{
    const QColor& window = colours.window;
    const QColor& button = colours.button;
    const QColor& base = colours.base;
    const QColor& text = colours.text;

    const QColor link = readableOn(colours.selection, base, window, minimumLinkContrast);
    // A visited link turns purple-ward of the accent, the way browsers have taught users to read it.
    const QColor visitedLink = readableOn(hueTurned(link, 60), base, window, minimumLinkContrast);

    QPalette palette;
    // Inactive windows keep their colours, selection included, as they do on the desktop these themes copy.
    for (const QPalette::ColorGroup group : colourGroups) {
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, base);
        palette.setColor(group, QPalette::AlternateBase, mix(base, text, 0.05));
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Button, button);
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::BrightText, Qt::white);
        palette.setColor(group, QPalette::Light, button.lighter(150));
        palette.setColor(group, QPalette::Midlight, mix(button, button.lighter(150), 0.5));
        palette.setColor(group, QPalette::Mid, button.darker(150));
        palette.setColor(group, QPalette::Dark, button.darker(200));
        palette.setColor(group, QPalette::Shadow, button.darker(300));
        palette.setColor(group, QPalette::Highlight, colours.selection);
        palette.setColor(group, QPalette::HighlightedText, colours.selectionText);
        palette.setColor(group, QPalette::ToolTipBase, window);
        palette.setColor(group, QPalette::ToolTipText, text);
        palette.setColor(group, QPalette::PlaceholderText, dimmed(text, base, 0.45));
        palette.setColor(group, QPalette::Link, link);
        palette.setColor(group, QPalette::LinkVisited, visitedLink);
        palette.setColor(group, QPalette::NoRole, Qt::transparent);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        // Qt 6.6 added the accent that styles fill checked boxes, progress and current items with; left unset it
        // would be the desktop's accent colour instead of the theme's.
        palette.setColor(group, QPalette::Accent, colours.selection);
#endif
    }

    // A disabled edit field looks like the panel under it, as disabled text boxes do on the desktop.
    const QColor disabledText = dimmed(text, window, 0.5);
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    palette.setColor(QPalette::Disabled, QPalette::AlternateBase, window);
    palette.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, dimmed(text, button, 0.5));
    palette.setColor(QPalette::Disabled, QPalette::PlaceholderText, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::ToolTipText, disabledText);
    // A selection in a disabled list turns grey; the window colour on top of it reads as well as disabled text
    // reads on the window.
    palette.setColor(QPalette::Disabled, QPalette::Highlight, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::HighlightedText, window);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    palette.setColor(QPalette::Disabled, QPalette::Accent, disabledText);
#endif
    palette.setColor(QPalette::Disabled, QPalette::Link, dimmed(link, window, 0.5));
    palette.setColor(QPalette::Disabled, QPalette::LinkVisited, dimmed(visitedLink, window, 0.5));
    return palette;
}

QPalette withEveryRoleSet(const QPalette& palette)
{
    QPalette result;
    for (const QPalette::ColorGroup group : colourGroups) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto colourRole = QPalette::ColorRole(role);
            result.setBrush(group, colourRole, palette.brush(group, colourRole));
        }
    }
    return result;
}

} // namespace quivvo
