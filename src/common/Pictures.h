#pragma once

#include <QPixmap>
#include <QString>

class QLabel;

namespace quivvo {

/**
 * Which rendering of the picture at @p path suits a screen of @p devicePixelRatio: beside each picture the
 * program carries one of twice its size, "name@2x.png", for screens above one device pixel a pixel. Where that
 * one is missing, the picture itself.
 */
QString picturePathFor(const QString& path, qreal devicePixelRatio);

/**
 * The picture at @p path in its rendering for @p devicePixelRatio (picturePathFor()), with that rendering's
 * device pixel ratio. A missing picture is a fault of the build and is thrown as such (QuivvoError).
 */
QPixmap picture(const QString& path, qreal devicePixelRatio);

/**
 * Shows the picture at @p path on @p label in the rendering for the label's screen, and again in the other
 * rendering whenever the label's window moves to a screen of another ratio.
 */
void showPicture(QLabel* label, const QString& path);

} // namespace quivvo
