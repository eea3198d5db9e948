#include "TrayIcon.h"

#include "common/DefaultErrorHandler.h"
#include "ApplicationMinimizer.h"

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace quivvo {

bool isKeyboardActivation(const QRect& iconGeometry, const QPoint& pointer)
{
    return iconGeometry.isValid() && !iconGeometry.isEmpty() && !iconGeometry.contains(pointer);
}

TrayIcon::TrayIcon(QWidget* owner, ApplicationMinimizer& application, QMenu* menu,
                   platform::SessionCapabilities session)
    : QObject(owner), m_owner(owner), m_application(application), m_menu(menu), m_session(std::move(session)),
      m_icon(std::make_unique<QSystemTrayIcon>(QApplication::windowIcon()))
{
    connect(m_icon.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { runHandler([this, reason] { activated(reason); }); });
    m_messageTimer.setSingleShot(true);
    m_placeTimer.setSingleShot(true);
    m_placeTimer.setInterval(placeWaitStepMs);
    connect(&m_placeTimer, &QTimer::timeout, this, [this] { showMessageWhenPlaced(); });
    connect(&m_messageTimer, &QTimer::timeout, this, [this] { setEnabled(m_enabled); });
    connect(m_icon.get(), &QSystemTrayIcon::messageClicked, this, [this] {
        if (m_messageTimer.isActive()) {
            m_messageTimer.stop();
            setEnabled(m_enabled);
        }
    });
    connect(&m_application, &ApplicationMinimizer::minimized, this, [this] { runHandler([this] { MinimizeApp(); }); });
    connect(&m_application, &ApplicationMinimizer::restored, this, [this] {
        if (!m_restoring) {
            runHandler([this] { RestoreApp(); });
        }
    });
}

TrayIcon::~TrayIcon() = default;

void TrayIcon::setEnabled(bool enabled)
{
    if (enabled && !QSystemTrayIcon::isSystemTrayAvailable()) {
        enabled = false; // the system refused the icon
    }
    m_enabled = enabled;
    m_messageTimer.stop();
    m_placeTimer.stop();
    if (enabled) {
        m_icon->setIcon(showsPaused() ? m_pausedIcon : QApplication::windowIcon());
        m_icon->show();
    } else {
        m_icon->hide();
    }
}

bool TrayIcon::showMessage(const QString& text, int milliseconds)
{
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        return false;
    }
    m_messageText = text;
    m_messageMs = milliseconds;
    m_placeWaitedMs = 0;
    if (!m_enabled) {
        m_icon->setIcon(showsPaused() ? m_pausedIcon : QApplication::windowIcon());
        m_icon->show();
        // Held for the message alone, the wait for its place included.
        m_messageTimer.start(placeWaitLimitMs + milliseconds);
    }
    showMessageWhenPlaced();
    return true;
}

void TrayIcon::showMessageWhenPlaced()
{
    // The balloon points at the icon. One just added is not placed until the notification area has taken it in
    // (until then it stands at the screen's corner), so the balloon waits for the place, a second at most.
    const QRect place = m_icon->geometry();
    const bool placed = place.isValid() && !place.isEmpty() && place.topLeft() != QPoint(0, 0);
    if (!placed && m_placeWaitedMs < placeWaitLimitMs) {
        m_placeWaitedMs += placeWaitStepMs;
        m_placeTimer.start();
        return;
    }
    m_icon->showMessage(QStringLiteral("quivvoPad"), m_messageText, QSystemTrayIcon::Information, m_messageMs);
    if (!m_enabled) {
        m_messageTimer.start(m_messageMs);
    }
}

void TrayIcon::showPaused(const QString& description)
{
    // The same text again changes neither picture nor tooltip, so callers may repeat it freely.
    if (description == m_pausedDescription) {
        return;
    }
    m_pausedDescription = description;
    if (showsPaused() && m_pausedIcon.isNull()) {
        m_pausedIcon = pausedVariant(QApplication::windowIcon());
    }
    m_icon->setIcon(showsPaused() ? m_pausedIcon : QApplication::windowIcon());
    m_icon->setToolTip(showsPaused() ? QStringLiteral("quivvoPad: ") + description : QString());
}

QIcon TrayIcon::pausedVariant(const QIcon& icon)
{
    QIcon paused;
    // An icon that can be drawn at any size may list none, so a set of usual sizes stands in.
    QList<QSize> sizes = icon.availableSizes();
    if (sizes.isEmpty()) {
        sizes = {QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(64, 64)};
    }
    for (const QSize& size : sizes) {
        // This format holds one QRgb per pixel, as the cast below needs, with colours not
        // multiplied by alpha, so they can change while alpha stays.
        QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull()) {
            continue;
        }
        // Greyed, and a little faded, as a picture at rest.
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // Halfway to white: black 0 becomes 127, 128 becomes 191, and white stays 255.
                const int grey = (qGray(line[x]) + 255) / 2;
                line[x] = qRgba(grey, grey, grey, qAlpha(line[x]));
            }
        }
        // Two bars in a dark disc in the lower right quarter: the pause sign every media player shows.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // In a 64-pixel image the disc is 35.2 across and starts at 28.8; each bar is about 5.6
        // wide and 17.6 high, with a gap of one bar's width between them.
        const qreal side = image.width() * 0.55;
        const QRectF disc(image.width() - side, image.height() - side, side, side);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x20, 0x20, 0x20));
        painter.drawEllipse(disc);
        painter.setBrush(Qt::white);
        const qreal barWidth = side * 0.16;
        const qreal barHeight = side * 0.5;
        const qreal top = disc.center().y() - barHeight / 2;
        painter.drawRect(QRectF(disc.center().x() - barWidth * 1.5, top, barWidth, barHeight));
        painter.drawRect(QRectF(disc.center().x() + barWidth * 0.5, top, barWidth, barHeight));
        painter.end();
        paused.addPixmap(QPixmap::fromImage(image));
    }
    return paused;
}

void TrayIcon::MinimizeApp()
{
    m_application.minimize();
    if (m_enabled && HideOnMinimize) {
        m_owner->hide();
    }
    Q_EMIT OnMinimizeApp();
}

void TrayIcon::RestoreApp(bool doubleClickForm)
{
    if (m_menu->isVisible()) {
        return;
    }
    // Cleared by a destructor, so an exception below cannot leave it set and have later restored
    // signals ignored.
    m_restoring = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{m_restoring};

    if (!m_owner->isVisible() && m_session.prepareToShowNormal) {
        // Hidden in the tray after a minimize: back as a normal window, not as an icon.
        m_session.prepareToShowNormal(m_owner->winId());
    }
    m_application.restore();
    if (m_enabled) {
        if (!doubleClickForm) {
            m_owner->setWindowState(m_owner->windowState() & ~Qt::WindowMinimized);
        }
        m_owner->show();
        m_owner->raise();
        m_owner->activateWindow();
    }
    Q_EMIT OnRestoreApp();
}

void TrayIcon::popUpMenu(const QPoint& position, bool fromKeyboard)
{
    // The owner comes to the foreground first, so the menu closes when the user clicks elsewhere.
    if (m_owner->isVisible()) {
        m_owner->activateWindow();
    }
    m_menu->popup(position);
    if (fromKeyboard) {
        const QList<QAction*> actions = m_menu->actions();
        for (QAction* action : actions) {
            if (action->isVisible() && action->isEnabled() && !action->isSeparator()) {
                m_menu->setActiveAction(action);
                break;
            }
        }
    }
}

void TrayIcon::activated(QSystemTrayIcon::ActivationReason reason)
{
    // Windows reports the icon's select key as a click (Trigger) and its menu key as a right click (Context).
    const QRect iconGeometry = m_icon->geometry();
    const bool fromKeyboard = isKeyboardActivation(iconGeometry, QCursor::pos());
    switch (reason) {
    case QSystemTrayIcon::DoubleClick:
        RestoreApp(true);
        break;
    case QSystemTrayIcon::Trigger:
        if (m_session.trayClickRestores) {
            RestoreApp(true);
        } else if (fromKeyboard && !m_menu->isVisible()) {
            // A single click does nothing, but a key that selects the icon must lead somewhere: to the menu.
            popUpMenu(iconGeometry.topLeft(), true);
        }
        break;
    case QSystemTrayIcon::Context:
        // From the keyboard beside the icon, since the pointer may be anywhere; a right click where it is.
        popUpMenu(fromKeyboard ? iconGeometry.topLeft() : QCursor::pos(), fromKeyboard);
        break;
    default: // a single left click, or a middle click, does nothing
        break;
    }
}

} // namespace quivvo
