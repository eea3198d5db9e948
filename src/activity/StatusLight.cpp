/*
 * Paints a filled, outlined ellipse that fits the widget; setColour() stores a changed colour and
 * schedules the repaint that reads it.
 */
#include "StatusLight.h"

#include <QPainter>

namespace quivvo {

StatusLight::StatusLight(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void StatusLight::setColour(const QColor& colour)
{
    if (colour == m_colour) {
        return;
    }
    m_colour = colour;
    update();
}

void StatusLight::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::WindowText), 1));
    painter.setBrush(m_colour);
    // Half a pixel in on each side keeps the one-pixel outline inside the widget.
    painter.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace quivvo
