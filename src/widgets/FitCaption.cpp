/*
 * Widens widgets whose text needs more room than their designed width, then the window round them.
 * The caller takes childrenBounds() before any fitting and passes it to widenToFit() afterwards;
 * taken later, it would already include the growth and nothing would widen.
 */
#include "FitCaption.h"

#include "ToggleSwitch.h"

#include <algorithm>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>

namespace quivvo {

void fitCaption(QLabel* label, Qt::Edge keptEdge)
{
    const int needed = label->sizeHint().width();
    if (needed <= label->width()) {
        return;
    }
    QRect geometry = label->geometry();
    if (keptEdge == Qt::RightEdge) {
        // QRect::right() is left + width - 1, hence the + 1: right 99 and needed 60 give left 40.
        geometry.setLeft(geometry.right() + 1 - needed);
    } else {
        geometry.setWidth(needed);
    }
    label->setGeometry(geometry);
}

void fitButton(QPushButton* button)
{
    // A single & marks the shortcut and takes no width; "&&" keeps one, the & that is drawn.
    const QString shown = QString(button->text()).remove(QRegularExpression(QStringLiteral("&(?!&)")));
    const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
    const int needed = button->fontMetrics().horizontalAdvance(shown) + 2 * margin;
    if (needed <= button->width()) {
        return;
    }
    QRect geometry = button->geometry();
    const int grow = needed - geometry.width();
    // An odd pixel goes right: 5 splits into 2 and 3.
    geometry.adjust(-(grow / 2), 0, grow - grow / 2, 0);
    button->setGeometry(geometry);
}

void fitSwitch(ToggleSwitch* toggle)
{
    const int needed = toggle->fittingWidth();
    if (needed > toggle->width()) {
        toggle->resize(needed, toggle->height());
    }
}

QRect childrenBounds(const QWidget* window)
{
    QRect bounds;
    for (const QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // A child dialog's geometry is in screen coordinates.
        if (!child->isWindow()) {
            bounds |= child->geometry();
        }
    }
    return bounds;
}

void widenToFit(QWidget* window, const QRect& designed)
{
    const QRect now = childrenBounds(window);
    // Designed left 10, now -5: everything shifts by 15.
    const int left = std::max(0, designed.left() - now.left());
    const int right = std::max(0, now.right() - designed.right());
    if (left == 0 && right == 0) {
        return;
    }
    for (QWidget* child : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!child->isWindow()) {
            child->move(child->pos() + QPoint(left, 0));
        }
    }
    window->setFixedSize(window->width() + left + right, window->height());
}

} // namespace quivvo
