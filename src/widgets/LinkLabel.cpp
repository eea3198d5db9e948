#include "LinkLabel.h"

#include <QEvent>
#include <QMouseEvent>

namespace quivvo {

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Drawn in the theme's highlight colour, whichever theme is active now or later.
    setForegroundRole(QPalette::Highlight);
    underline();
}

void LinkLabel::underline()
{
    if (!font().underline()) {
        QFont underlined = font();
        underlined.setUnderline(true);
        setFont(underlined);
    }
}

void LinkLabel::mousePressEvent(QMouseEvent* event)
{
    m_pressed = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QLabel::mouseReleaseEvent(event);
    if (click) {
        Q_EMIT clicked();
    }
}

void LinkLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    // A font given later (by a layout, say) is underlined too.
    if (event->type() == QEvent::FontChange) {
        underline();
    }
}

} // namespace quivvo
