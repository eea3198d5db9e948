#include "FocusFrame.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QRect>
#include <QScrollBar>
#include <QWidget>
#include <stdexcept>

namespace quivvo {

bool showsKeyboardFocus(const QWidget& widget)
{
    const QWidget* window = widget.window();
    return widget.hasFocus() && window != nullptr && window->testAttribute(Qt::WA_KeyboardFocusChange);
}

void noteKeyboardUse(QWidget& widget)
{
    QWidget* window = widget.window();
    if (window != nullptr && !window->testAttribute(Qt::WA_KeyboardFocusChange)) {
        // A window's only control keeps the focus through Tab, which then marks nothing: the key press itself does.
        window->setAttribute(Qt::WA_KeyboardFocusChange);
        widget.update();
    }
}

void paintFocusFrame(QPainter& painter, const QWidget& widget, const QRect& rect, int width)
{
    painter.save();
    QPen pen(widget.palette().color(QPalette::Highlight), width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The outline's pen is centred on the rectangle's edges: drawn that much smaller, the frame stays inside.
    const int inset = width / 2;
    painter.drawRect(rect.adjusted(inset, inset, -(width - inset), -(width - inset)));
    painter.restore();
}

void KeyboardFocusFrame::addTo(QWidget* control)
{
    if (control == nullptr) {
        throw std::invalid_argument("KeyboardFocusFrame::addTo() needs a control");
    }
    if (control->findChild<KeyboardFocusFrame*>(QString(), Qt::FindDirectChildrenOnly) == nullptr) {
        new KeyboardFocusFrame(control);
    }
}

void KeyboardFocusFrame::addToButtonsOf(QWidget* box)
{
    if (box == nullptr) {
        throw std::invalid_argument("KeyboardFocusFrame::addToButtonsOf() needs a window");
    }
    const QList<QPushButton*> buttons = box->findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        addTo(button);
    }
}

KeyboardFocusFrame::KeyboardFocusFrame(QWidget* control) : QObject(control), m_control(control), m_surface(control)
{
    control->installEventFilter(this);
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control)) {
        m_surface = area->viewport();
        m_surface->installEventFilter(this);
        // Scrolling moves the viewport's pixels, the frame's with them: the whole face is drawn again instead.
        for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
            connect(bar, &QScrollBar::valueChanged, this, [this] {
                if (showsKeyboardFocus(*m_control)) {
                    m_surface->update();
                }
            });
        }
    }
}

bool KeyboardFocusFrame::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched != m_control && watched != m_surface) || m_painting) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // A picture or a label does not repaint for the focus of its own accord.
        if (watched == m_control) {
            m_surface->update();
        }
        break;
    case QEvent::KeyPress:
        if (watched == m_control) {
            noteKeyboardUse(*m_surface);
        }
        break;
    case QEvent::Paint:
        if (watched == m_surface && showsKeyboardFocus(*m_control)) {
            // The control paints itself first, then the frame goes round it.
            m_painting = true;
            const bool handled = QCoreApplication::sendEvent(m_surface, event);
            m_painting = false;
            QPainter painter(m_surface);
            paintFocusFrame(painter, *m_control, m_surface->rect());
            return handled;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quivvo
