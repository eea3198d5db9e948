/*
 * Draws a two-state switch with a caption and turns Space and left clicks into state changes. The
 * key and mouse handlers go through toggle() into setState(), which stores the state, schedules a
 * repaint, tells accessibility clients and emits clicked(). Painting caches no geometry: it works
 * from the state and the current height each time.
 */
#include "ToggleSwitch.h"

#include "Accessibility.h"
#include "common/AccentColour.h"

#include <algorithm>
#include <cmath>
#include <QAccessible>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace quivvo {

namespace {

// The layout's own measures; everything is drawn in proportion to the widget's height.
constexpr qreal layoutHeight = 40;
constexpr qreal trackWidth = 100;
constexpr qreal thumbWidth = 30;
constexpr qreal captionGap = 8;
// Track and gap take 108 of these, which leaves 32 for the caption at the layout's scale.
constexpr int widgetWidth = 140;

} // namespace

ToggleSwitch::ToggleSwitch(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Makes Qt repaint when the pointer enters or leaves; paintEvent() needs that to keep its
    // hover colours current.
    setAttribute(Qt::WA_Hover);
    installAccessibility();
}

void ToggleSwitch::setState(ToggleSwitchState state)
{
    // Stopping here also ends the loop when a slot on clicked() sets the same state again.
    if (state == m_state) {
        return;
    }
    // Stored before the notifications below, so that listeners asking for the state get the new
    // one.
    m_state = state;
    update();
    QAccessible::State changed;
    // Marks which state flag changed, not its new value, so it is true for switching off as well.
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
    Q_EMIT clicked();
}

QSize ToggleSwitch::sizeHint() const
{
    return {widgetWidth, static_cast<int>(layoutHeight)};
}

QSize ToggleSwitch::minimumSizeHint() const
{
    return sizeHint();
}

int ToggleSwitch::fittingWidth() const
{
    const qreal scale = height() / layoutHeight;
    const QFontMetrics metrics(font());
    // The caption is measured in the widget's font, which does not grow with the height, so it is
    // added unscaled.
    const int caption = std::max(metrics.horizontalAdvance(tr("On")), metrics.horizontalAdvance(tr("Off")));
    // The focus frame stands two pixels beyond the caption.
    return static_cast<int>(std::ceil((trackWidth + captionGap) * scale)) + caption + 2;
}

void ToggleSwitch::toggle()
{
    setState(isOn() ? ToggleSwitchState::Off : ToggleSwitchState::On);
}

void ToggleSwitch::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal scale = height() / layoutHeight;
    const qreal pen = qMax<qreal>(1.0, 2 * scale);
    // A stroke is centred on its path, so half the pen is taken off each side to keep the outline
    // inside the widget.
    const QRectF track = QRectF(0, 0, trackWidth * scale, height()).adjusted(pen / 2, pen / 2, -pen / 2, -pen / 2);
    const qreal radius = track.height() / 2;
    const QPalette& colours = palette();

    // Off is an outline with a dark thumb, on a filled track with a light thumb; disabled greys both.
    const QColor ink = colours.color(QPalette::WindowText);
    const QColor fill = isEnabled() ? accentColour(colours) : colours.color(QPalette::Mid);
    const QColor thumbOn = isEnabled() ? colours.color(QPalette::HighlightedText) : colours.color(QPalette::Base);
    const bool hovered = isEnabled() && underMouse();

    if (isOn()) {
        painter.setPen(QPen(fill, pen));
        painter.setBrush(hovered ? fill.lighter(115) : fill);
    } else {
        painter.setPen(QPen(ink, pen));
        painter.setBrush(hovered ? colours.color(QPalette::Midlight) : colours.color(QPalette::Base));
    }
    painter.drawRoundedRect(track, radius, radius);

    const qreal inset = 5 * scale;
    const qreal thumbSize = thumbWidth * scale;
    // At height 40 the pen is 2 and the track runs from 1 to 99, so the thumb's left edge is at 64
    // when on and at 6 when off.
    const qreal thumbLeft = isOn() ? track.right() - inset - thumbSize : track.left() + inset;
    const QRectF thumb(thumbLeft, track.top() + inset, thumbSize, track.height() - 2 * inset);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isOn() ? thumbOn : ink);
    painter.drawRoundedRect(thumb, thumb.height() / 2, thumb.height() / 2);

    const QRectF captionArea(trackWidth * scale + captionGap * scale, 0, width() - (trackWidth + captionGap) * scale,
                             height());
    const QString caption = isOn() ? tr("On") : tr("Off");
    painter.setPen(ink);
    QRectF captionBounds;
    // Also yields the bounds of the drawn text, which the focus frame below is built around.
    painter.drawText(captionArea, Qt::AlignLeft | Qt::AlignVCenter, caption, &captionBounds);

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = captionBounds.toAlignedRect().adjusted(-2, 0, 2, 0);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

void ToggleSwitch::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        // Holding the key down must not make the switch flicker.
        if (!event->isAutoRepeat()) {
            toggle();
        }
        // Repeats are accepted too, so a held key does not reach the parent widget.
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ToggleSwitch::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_pressed = true;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void ToggleSwitch::mouseReleaseEvent(QMouseEvent* event)
{
    // A release counts just when the left press began on this switch.
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        // Like a button: letting go outside the switch takes the click back.
        if (rect().contains(event->position().toPoint())) {
            toggle();
        }
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

} // namespace quivvo
