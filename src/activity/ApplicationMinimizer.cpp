/*
 * Keeps one minimized flag in step with the main window from two sides: calls to minimize and
 * restore, and state changes the event filter sees on the window. Whichever side moves first sets
 * the flag, so the other finds nothing left to announce.
 */
#include "ApplicationMinimizer.h"

#include <QEvent>
#include <QWidget>

namespace quivvo {

ApplicationMinimizer::ApplicationMinimizer(QWidget* mainWindow) : QObject(mainWindow), m_mainWindow(mainWindow)
{
    m_mainWindow->installEventFilter(this);
}

void ApplicationMinimizer::minimize()
{
    if (m_minimized) {
        return;
    }
    // Set before the window state changes: setWindowState sends its WindowStateChange event at
    // once, and eventFilter would otherwise emit the signal a second time.
    m_minimized = true;
    m_mainWindow->setWindowState(m_mainWindow->windowState() | Qt::WindowMinimized);
    Q_EMIT minimized();
}

void ApplicationMinimizer::restore()
{
    if (!m_minimized) {
        return;
    }
    m_minimized = false;
    m_mainWindow->setWindowState(m_mainWindow->windowState() & ~Qt::WindowMinimized);
    Q_EMIT restored();
}

bool ApplicationMinimizer::eventFilter(QObject* watched, QEvent* event)
{
    // The window manager's minimize button, and un-minimizing from the taskbar, reach us as state changes.
    if (watched == m_mainWindow && event->type() == QEvent::WindowStateChange) {
        const bool windowMinimized = m_mainWindow->isMinimized();
        if (windowMinimized && !m_minimized) {
            m_minimized = true;
            Q_EMIT minimized();
        } else if (!windowMinimized && m_minimized && m_mainWindow->isVisible()) {
            m_minimized = false;
            Q_EMIT restored();
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quivvo
