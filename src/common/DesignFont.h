#pragma once

#include <QFont>

class QWidget;

namespace quivvo {

/**
 * The layouts name Windows faces ("Segoe UI", "Segoe UI Light", "Consolas"). Where the desktop has the face,
 * it is used; where it lacks it, the desktop's own face of the same kind (its general face, lighter for a
 * "Light" face, its fixed-pitch face for "Consolas") is asked for by name, instead of leaving the font system
 * to hunt for a stand-in at every first use, which costs a good part of the start-up time.
 */
QFont designFont(const QFont& requested);

/** Gives @p widget its layout font, through designFont(), at a character height in pixels (at 96 dpi). */
void setPixelFont(QWidget* widget, int pixelSize);

} // namespace quivvo
