#include "FormState.h"

#include "common/DefaultErrorHandler.h"
#include "IniStore.h"

#include <QDialog>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace quivvo {

namespace {

const QString maximizedKey = QStringLiteral("Maximized");
const QString leftKey = QStringLiteral("Left");
const QString topKey = QStringLiteral("Top");
const QString savedKey = QStringLiteral("Saved");

} // namespace

FormState::FormState(QWidget* window, IniStore& store, QString section, bool positionsAreOurs)
    : QObject(window), m_window(window), m_store(store), m_section(std::move(section)),
      m_positionsAreOurs(positionsAreOurs),
      m_centreAtFirstShow(!store.readBool(m_section, savedKey, false))
{
    m_window->installEventFilter(this);
    // Placed now, while the window does not exist on the screen yet: only a window that has not been
    // created is placed by its frame when it first appears under a window manager. The restore at the
    // first showing then finds the window where it belongs.
    if (m_window->windowHandle() == nullptr) {
        runHandler([this] { placeBeforeFirstShow(); });
    }
    // A dialog ends through done() without a close event; for it, finishing is closing. Its close button
    // also goes through done(), so the close event itself is left alone for dialogs.
    if (auto* dialog = qobject_cast<QDialog*>(m_window)) {
        connect(dialog, &QDialog::finished, this, [this] { runHandler([this] { saveState(); }); });
    }
}

void FormState::saveState()
{
    const bool maximized = m_window->isMaximized();
    m_store.writeBool(m_section, maximizedKey, maximized);
    // Where the position is not ours to know, the one saved in another session stays for the next such session.
    if (m_positionsAreOurs) {
        const QPoint normal = normalPosition();
        m_store.writeInteger(m_section, leftKey, normal.x());
        m_store.writeInteger(m_section, topKey, normal.y());
    }
    m_store.writeBool(m_section, savedKey, true);
}

void FormState::restoreState()
{
    const bool wasMaximized = m_window->isMaximized();
    const QPoint topLeft = storedPosition();
    // The position is the normal one: a maximized window keeps its state and comes back to it when restored.
    if (m_positionsAreOurs) {
        if (wasMaximized) {
            m_window->setWindowState(m_window->windowState() & ~Qt::WindowMaximized);
        }
        moveFrameTo(topLeft);
    }
    const bool storedMaximized = m_store.readBool(m_section, maximizedKey, false);
    if (wasMaximized || storedMaximized) {
        m_window->setWindowState(m_window->windowState() | Qt::WindowMaximized);
    }
}

QPoint FormState::normalPosition() const
{
    if (!m_window->isMaximized()) {
        return m_window->pos();
    }
    // The normal geometry is the inside of the window; the position kept is that of its frame, like pos().
    const QPoint frameOffset = m_window->geometry().topLeft() - m_window->frameGeometry().topLeft();
    return m_window->normalGeometry().topLeft() - frameOffset;
}

void FormState::placeBeforeFirstShow()
{
    if (!m_positionsAreOurs) {
        return;
    }
    if (m_centreAtFirstShow) {
        m_window->move(centredPosition());
        return;
    }
    // A maximized window is placed by its maximizing; its normal position is restored at the showing.
    if (!m_store.readBool(m_section, maximizedKey, false)) {
        m_window->move(storedPosition());
    }
}

QPoint FormState::storedPosition()
{
    const QPoint current = normalPosition();
    const QPoint topLeft(m_store.readInteger(m_section, leftKey, current.x()),
                         m_store.readInteger(m_section, topKey, current.y()));
    // A placement saved on a monitor that has gone since would leave the window out of reach.
    return QGuiApplication::screenAt(topLeft) == nullptr ? QPoint(0, 0) : topLeft;
}

QPoint FormState::centredPosition() const
{
    QScreen* screen = m_window->screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return m_window->pos();
    }
    QRect frame = m_window->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    return frame.topLeft();
}

void FormState::moveFrameTo(const QPoint& topLeft)
{
    // Moving to where the window already is would not be harmless before its first mapping: the window
    // exists by the time it is shown but its frame is not known yet, so move() would then put the inside
    // of the window at the frame's position, a title bar too low.
    if (m_window->pos() != topLeft) {
        m_window->move(topLeft);
    }
}

bool FormState::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window) {
        return QObject::eventFilter(watched, event);
    }
    // Only the program's own show and close count: a show the window system sends, as when the window comes
    // back from the taskbar, is no new showing.
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        runHandler([this] {
            if (!m_shownOnce) {
                m_shownOnce = true;
                if (m_centreAtFirstShow && m_positionsAreOurs) {
                    moveFrameTo(centredPosition());
                }
            }
            restoreState();
        });
    } else if (event->type() == QEvent::Close && qobject_cast<QDialog*>(m_window) == nullptr) {
        runHandler([this] { saveState(); });
    }
    return QObject::eventFilter(watched, event);
}

} // namespace quivvo
