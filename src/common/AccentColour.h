#pragma once

#include <QPalette>

namespace quivvo {

/**
 * The colour a checked switch or a progress bar is filled with: the palette's accent where Qt has that role (6.6
 * and later, where desktops put the user's accent colour into it), else the selection colour it defaults to.
 */
inline QColor accentColour(const QPalette& palette, QPalette::ColorGroup group = QPalette::Current)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    return palette.color(group, QPalette::Accent);
#else
    return palette.color(group, QPalette::Highlight);
#endif
}

} // namespace quivvo
