#pragma once

#include <QRect>
#include <Qt>

class QLabel;
class QPushButton;
class QWidget;

namespace quivvo {

class ToggleSwitch;

/**
 * The captions were measured in Segoe UI; a desktop without it substitutes a wider face that the designed
 * width would cut off ("Run At Start U"), and a translation may be longer still. Such a caption grows, never
 * shrinks, and away from the control it names (@p keptEdge is the edge next to that control), so that its text
 * still ends where the layout ends it. It may grow past the window's edge: widenToFit() then makes the room.
 */
void fitCaption(QLabel* label, Qt::Edge keptEdge);

/** A push button too narrow for its caption grows on both sides alike, keeping its centre. */
void fitButton(QPushButton* button);

/** A switch too narrow for its longer caption grows to the right, where its caption stands. */
void fitSwitch(ToggleSwitch* toggle);

/** The rectangle the child widgets of @p window cover. */
QRect childrenBounds(const QWidget* window);

/**
 * Where fitted captions now reach beyond @p designed (childrenBounds() before the fitting), the fixed-size
 * @p window grows by as much on that side and its controls move along, so that the margins stay as designed.
 * A window whose captions fit keeps its size and every control its place.
 */
void widenToFit(QWidget* window, const QRect& designed);

} // namespace quivvo
