#include "FocusFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QPen>
#include <QRect>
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
    // A pen of even width straddles its line: half of it inside, half outside the rectangle drawn.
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

KeyboardFocusFrame::KeyboardFocusFrame(QWidget* control) : QObject(control), m_control(control)
{
    control->installEventFilter(this);
}

bool KeyboardFocusFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_control || m_painting) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        // A picture or a label does not repaint for the focus of its own accord.
        m_control->update();
        break;
    case QEvent::KeyPress:
        noteKeyboardUse(*m_control);
        break;
    case QEvent::Paint:
        if (showsKeyboardFocus(*m_control)) {
            // The control paints itself first, then the frame goes round it.
            m_painting = true;
            const bool handled = QCoreApplication::sendEvent(m_control, event);
            m_painting = false;
            QPainter painter(m_control);
            paintFocusFrame(painter, *m_control, m_control->rect());
            return handled;
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quivvo
