#include "ActivityIndicator.h"

#include "Accessibility.h"

#include <cmath>
#include <QAccessible>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace quivvo {

namespace {

constexpr int medium = 32;
constexpr qreal sectorSpan = 360.0 / ActivityIndicator::sectorCount;
// The space between neighbouring sectors, in degrees, and the inner radius as a share of the outer one.
constexpr qreal sectorGap = 6;
constexpr qreal innerShare = 0.55;
// The tail: how many sectors behind the head still fade, and the alpha they start from and step down by.
constexpr int tailLength = 4;
constexpr int tailStart = 210;
constexpr int tailStep = 40;
constexpr int faintAlpha = 45;

/** How opaque the sector @p behind sectors behind the head is drawn. */
int alphaBehindHead(int behind)
{
    if (behind == 0) {
        return 255;
    }
    if (behind <= tailLength) {
        return tailStart - (behind - 1) * tailStep;
    }
    return faintAlpha;
}

/** One sector of the ring: an annulus piece centred on @p middle degrees (Qt's counter-clockwise angles). */
QPainterPath sectorPath(const QRectF& outer, const QRectF& inner, qreal middle)
{
    const qreal start = middle - (sectorSpan - sectorGap) / 2;
    const qreal sweep = sectorSpan - sectorGap;
    QPainterPath path;
    path.arcMoveTo(outer, start);
    path.arcTo(outer, start, sweep);
    path.arcTo(inner, start + sweep, -sweep);
    path.closeSubpath();
    return path;
}

} // namespace

ActivityIndicator::ActivityIndicator(QWidget* parent) : QWidget(parent), m_timer(this)
{
    m_timer.setInterval(frameIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &ActivityIndicator::advance);
    installAccessibility();
}

void ActivityIndicator::setAnimate(bool animate)
{
    if (animate == m_animate) {
        return;
    }
    m_animate = animate;
    m_frame = 0;
    // While it turns, the indicator fills its own square, so a frame repaints only itself and not the
    // window behind it twenty times a second; stopped, it draws nothing and lets the background show.
    setAttribute(Qt::WA_OpaquePaintEvent, animate);
    updateTimer();
    update();
    QAccessible::State changed;
    changed.busy = true;
    changed.animated = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void ActivityIndicator::setKind(Kind kind)
{
    if (kind != m_kind) {
        m_kind = kind;
        update();
    }
}

void ActivityIndicator::setColour(const QColor& colour)
{
    if (colour != m_colour) {
        m_colour = colour;
        update();
    }
}

QSize ActivityIndicator::sizeHint() const
{
    return {medium, medium};
}

void ActivityIndicator::paintEvent(QPaintEvent* /*event*/)
{
    if (!m_animate || width() <= 0 || height() <= 0) {
        return;
    }
    // Read at every paint, so a new theme's palette shows at the next frame. Each frame is drawn once for a
    // size and its colours and afterwards only copied: twenty frames a second then cost next to nothing.
    const QColor ink = m_colour.isValid() ? m_colour : palette().color(QPalette::WindowText);
    const FrameKey key{size(), devicePixelRatioF(), ink.rgba(), palette().color(backgroundRole()).rgba(), m_kind};
    if (!(key == m_framesKey) || m_frames.empty()) {
        m_framesKey = key;
        m_frames.clear();
        for (int frame = 0; frame < sectorCount; ++frame) {
            m_frames.push_back(renderFrame(frame));
        }
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_frames[std::size_t(m_frame)]);
}

QPixmap ActivityIndicator::renderFrame(int head) const
{
    QPixmap pixmap(size() * m_framesKey.devicePixelRatio);
    pixmap.setDevicePixelRatio(m_framesKey.devicePixelRatio);
    pixmap.fill(QColor::fromRgba(m_framesKey.background));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);

    // Half a pixel in from the edge keeps the antialiased rim inside the widget.
    const qreal side = qMin(width(), height());
    const qreal outerRadius = side / 2 - 0.5;
    const qreal innerRadius = outerRadius * innerShare;
    const QPointF centre = QRectF(rect()).center();
    const QRectF outer(centre.x() - outerRadius, centre.y() - outerRadius, 2 * outerRadius, 2 * outerRadius);
    const QRectF inner(centre.x() - innerRadius, centre.y() - innerRadius, 2 * innerRadius, 2 * innerRadius);

    QColor ink = QColor::fromRgba(m_framesKey.ink);
    for (int sector = 0; sector < sectorCount; ++sector) {
        const int behind = (head - sector + sectorCount) % sectorCount;
        ink.setAlpha(alphaBehindHead(behind));
        painter.setBrush(ink);
        // Sector 0 stands at twelve o'clock and the numbers run clockwise, against Qt's angles.
        const qreal middle = 90 - sector * sectorSpan;
        if (m_framesKey.kind == Kind::SectorRing) {
            painter.drawPath(sectorPath(outer, inner, middle));
        } else {
            // A dot on the ring's middle line, as wide as the ring is deep, a little smaller behind the head.
            const qreal ringRadius = (outerRadius + innerRadius) / 2;
            const qreal dotRadius = (outerRadius - innerRadius) / 2 * (behind == 0 ? 1.0 : 0.8);
            const qreal angle = qDegreesToRadians(middle);
            const QPointF at(centre.x() + ringRadius * std::cos(angle), centre.y() - ringRadius * std::sin(angle));
            painter.drawEllipse(at, dotRadius, dotRadius);
        }
    }
    return pixmap;
}

void ActivityIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_shown = true;
    updateTimer();
}

void ActivityIndicator::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_shown = false;
    updateTimer();
}

void ActivityIndicator::advance()
{
    m_frame = (m_frame + 1) % sectorCount;
    update();
}

void ActivityIndicator::updateTimer()
{
    // A background utility must not wake the processor for frames nobody can see.
    if (m_animate && m_shown) {
        if (!m_timer.isActive()) {
            m_timer.start();
        }
    } else {
        m_timer.stop();
    }
}

} // namespace quivvo
