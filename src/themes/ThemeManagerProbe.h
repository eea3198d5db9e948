#pragma once

#include <QtGlobal>

namespace quivvo {

/**
 * Read-only counts of the work the theme manager has done, so tests can show that each theme is built at most
 * once. Program code has no use for it.
 */
struct ThemeManagerProbe {
    /** How often the desktop's own look has been recorded (at most once per run). */
    static int nativeCaptures();

    /** How often the style shared by the ten drawn themes has been created. */
    static int themedStyleBuilds();

    /** How often the palette of the theme at @p catalogueIndex has been built. */
    static int paletteBuilds(qsizetype catalogueIndex);
};

} // namespace quivvo
