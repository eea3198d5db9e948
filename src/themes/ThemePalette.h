#pragma once

#include "ThemeCatalogue.h"

#include <QColor>
#include <QPalette>

namespace quivvo {

/** The contrast ratio of two colours as accessibility guidelines define it: 1 (same) to 21 (black on white). */
double contrastRatio(const QColor& first, const QColor& second);

/**
 * The full palette of a theme from its main colours: every role of every colour group is set, so the palette
 * owes nothing to the desktop's. Derived roles: bevel shades from the button face, a faint alternate row
 * colour, tool tips in the window colours, links readable on the edit and window backgrounds, and disabled
 * text dimmed towards its background yet still readable (at least 3:1).
 */
QPalette buildThemePalette(const ThemeColours& colours);

/**
 * A copy of @p palette with every role of every colour group set explicitly. A widget given it keeps these
 * colours whatever the application palette becomes; the application's own palette usually has none set.
 */
QPalette withEveryRoleSet(const QPalette& palette);

} // namespace quivvo
