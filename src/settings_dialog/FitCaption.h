#pragma once

#include <Qt>

class QLabel;

namespace quivvo {

/**
 * The captions were measured in Segoe UI; a desktop without it substitutes a wider face that the designed
 * width would cut off ("Run At Start U"). Such a caption grows, never shrinks, and away from the control it
 * names (@p keptEdge is the edge next to that control), so that its text still ends where the layout ends it.
 */
void fitCaption(QLabel* label, Qt::Edge keptEdge);

} // namespace quivvo
