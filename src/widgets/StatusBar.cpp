#include "StatusBar.h"

#include "Accessibility.h"
#include "common/AccentColour.h"

#include <algorithm>
#include <cstdlib>
#include <QAccessible>
#include <QApplication>
#include <QPainter>
#include <QPaintEvent>

namespace quivvo {

namespace {

// Space between a pane's edges and its caption, and above and below the caption in the size hint.
constexpr int captionPadding = 4;
constexpr int verticalPadding = 4;
// Space between the progress pane's edges and the frame of its bar.
constexpr int barMargin = 3;

/**
 * Whether one of the application's themes is active rather than the desktop's own look. The theme manager
 * installs a theme's palette with every role set, and gives the desktop's look back as the palette the
 * application started with, which sets none; the colours themselves tell nothing, as themes may be light and
 * the desktop dark.
 */
bool themeIsActive()
{
    return QApplication::palette().isBrushSet(QPalette::Active, QPalette::Window);
}

/**
 * The colour a pane writes in: its bar's, or the layout's black for a pane on its own. That colour stays the
 * same under every theme, except where it would all but vanish into the bar (black on a dark theme's bar):
 * there the theme's own text colour keeps the status readable.
 */
QColor textColourFor(const QWidget* pane)
{
    constexpr int leastLumaDifference = 96;
    const auto luma = [](const QColor& c) {
        return (299 * c.red() + 587 * c.green() + 114 * c.blue()) / 1000;
    };
    const auto* bar = qobject_cast<const StatusBar*>(pane->parentWidget());
    const QColor ink = bar != nullptr ? bar->textColour() : QColor(Qt::black);
    const QColor fill = bar != nullptr ? bar->paintedBackground() : pane->palette().color(QPalette::Window);
    if (std::abs(luma(ink) - luma(fill)) < leastLumaDifference) {
        return pane->palette().color(QPalette::WindowText);
    }
    return ink;
}

} // namespace

StatusBar::StatusBar(QWidget* parent) : QWidget(parent)
{
    // No border: the panes reach the bar's edges.
    setContentsMargins(0, 0, 0, 0);
    setAttribute(Qt::WA_OpaquePaintEvent);
    installAccessibility();
}

void StatusBar::setBackgroundColour(const QColor& colour)
{
    if (colour == m_background) {
        return;
    }
    m_background = colour;
    update();
}

void StatusBar::setTextColour(const QColor& colour)
{
    if (colour == m_text) {
        return;
    }
    m_text = colour;
    // The panes lie inside the bar, so repainting the bar repaints them.
    update();
}

void StatusBar::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), paintedBackground());
}

QColor StatusBar::paintedBackground() const
{
    // Decided at every paint: a theme change reaches every widget as a palette change, which repaints it.
    return themeIsActive() ? palette().color(QPalette::Window) : m_background;
}

StatusPane::StatusPane(QWidget* parent) : QWidget(parent)
{
    installAccessibility();
}

void StatusPane::setCaption(const QString& caption)
{
    if (caption == m_caption) {
        return;
    }
    m_caption = caption;
    update();
    // The pane is named by its caption: a screen reader hears the new status.
    QAccessibleEvent event(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

QString StatusPane::shownCaption() const
{
    return fontMetrics().elidedText(m_caption, Qt::ElideRight, std::max(0, width() - 2 * captionPadding));
}

QSize StatusPane::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(m_caption) + 2 * captionPadding, metrics.height() + 2 * verticalPadding};
}

void StatusPane::paintEvent(QPaintEvent* /*event*/)
{
    if (m_caption.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setPen(textColourFor(this));
    painter.drawText(rect().adjusted(captionPadding, 0, -captionPadding, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownCaption());
}

ProgressStatus::ProgressStatus(QWidget* parent) : QWidget(parent)
{
    installAccessibility();
}

void ProgressStatus::setTotalParts(int parts)
{
    if (parts == m_totalParts) {
        return;
    }
    const int before = Percent();
    m_totalParts = parts;
    if (Percent() != before) {
        update();
    }
}

void ProgressStatus::setPartsComplete(int parts)
{
    if (parts == m_partsComplete) {
        return;
    }
    const int before = Percent();
    m_partsComplete = parts;
    // Only the percentage is drawn; a step too small to move it costs no repaint.
    if (Percent() != before) {
        update();
    }
    QAccessibleValueChangeEvent event(this, m_partsComplete);
    QAccessible::updateAccessibility(&event);
}

int ProgressStatus::Percent() const
{
    if (m_totalParts <= 0) {
        return 0;
    }
    // Wide arithmetic: parts near the int limit times 100 would overflow.
    const qint64 percent = qint64(m_partsComplete) * 100 / m_totalParts;
    return int(std::clamp<qint64>(percent, 0, 100));
}

void ProgressStatus::setShowPercent(bool show)
{
    if (show == m_showPercent) {
        return;
    }
    m_showPercent = show;
    update();
}

QString ProgressStatus::text() const
{
    if (!m_showPercent) {
        return {};
    }
    return QString::number(Percent()) + QLatin1Char('%');
}

QSize ProgressStatus::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    return {metrics.horizontalAdvance(QStringLiteral("100%")) * 3 + 2 * barMargin,
            metrics.height() + 2 * verticalPadding};
}

void ProgressStatus::paintEvent(QPaintEvent* /*event*/)
{
    const QRect frame = rect().adjusted(barMargin, barMargin, -barMargin, -barMargin);
    if (frame.width() < 3 || frame.height() < 3) {
        return;
    }
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.setPen(colours.color(QPalette::Mid));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame.adjusted(0, 0, -1, -1));

    const QRect inside = frame.adjusted(1, 1, -1, -1);
    const int filledWidth = inside.width() * Percent() / 100;
    const QRect filled(inside.left(), inside.top(), filledWidth, inside.height());
    painter.fillRect(filled, accentColour(colours));

    if (!m_showPercent) {
        return;
    }
    // Over the filled part the figures take the selection's own text colour, else they would vanish into it
    // on themes whose selection is as dark as the text.
    const QString label = text();
    const int flags = Qt::AlignCenter | Qt::TextSingleLine;
    painter.setClipRect(filled);
    painter.setPen(colours.color(QPalette::HighlightedText));
    painter.drawText(inside, flags, label);
    painter.setClipRect(inside.adjusted(filledWidth, 0, 0, 0));
    painter.setPen(textColourFor(this));
    painter.drawText(inside, flags, label);
}

} // namespace quivvo
