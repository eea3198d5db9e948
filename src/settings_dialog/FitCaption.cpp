/*
 * Widens a label to its size hint when that is larger, moving only the edge opposite the kept one.
 */
#include "FitCaption.h"

#include <algorithm>
#include <QLabel>

namespace quivvo {

void fitCaption(QLabel* label, Qt::Edge keptEdge)
{
    const int needed = label->sizeHint().width();
    if (needed <= label->width()) {
        return;
    }
    QRect geometry = label->geometry();
    if (keptEdge == Qt::RightEdge) {
        // QRect::right() is left + width - 1, hence the + 1: left 10, width 50, needed 55 gives
        // left 5.
        geometry.setLeft(std::max(0, geometry.right() + 1 - needed));
    } else {
        geometry.setWidth(needed);
    }
    label->setGeometry(geometry);
}

} // namespace quivvo
