#include "TrayIcon.h"

#include "common/DefaultErrorHandler.h"
#include "ApplicationMinimizer.h"

#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QWidget>

namespace quivvo {

TrayIcon::TrayIcon(QWidget* owner, ApplicationMinimizer& application, QMenu* menu,
                   platform::SessionCapabilities session)
    : QObject(owner), m_owner(owner), m_application(application), m_menu(menu), m_session(std::move(session)),
      m_icon(std::make_unique<QSystemTrayIcon>(QApplication::windowIcon()))
{
    connect(m_icon.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { runHandler([this, reason] { activated(reason); }); });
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
    if (enabled) {
        m_icon->setIcon(QApplication::windowIcon());
        m_icon->show();
    } else {
        m_icon->hide();
    }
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

void TrayIcon::activated(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::DoubleClick:
        RestoreApp(true);
        break;
    case QSystemTrayIcon::Trigger:
        if (m_session.trayClickRestores) {
            RestoreApp(true);
        }
        break;
    case QSystemTrayIcon::Context:
        // The owner comes to the foreground first, so the menu closes when the user clicks elsewhere.
        if (m_owner->isVisible()) {
            m_owner->activateWindow();
        }
        m_menu->popup(QCursor::pos());
        break;
    default: // a single left click, or a middle click, does nothing
        break;
    }
}

} // namespace quivvo
