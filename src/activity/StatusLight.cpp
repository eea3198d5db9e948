#include "StatusLight.h"

#include "widgets/Accessibility.h"

#include <QAccessible>
#include <QPainter>

namespace quivvo {

StatusLight::StatusLight(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleRole(this, QAccessible::Indicator);
    setAccessibleName(tr("Status"));
}

void StatusLight::setStatusText(const QString& text)
{
    if (text == toolTip()) {
        return;
    }
    setToolTip(text);
    // The words are the indicator's value and its description (Qt describes a widget by its tooltip); it has
    // no number for a value-change event.
    QAccessibleEvent descriptionChanged(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&descriptionChanged);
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
