#pragma once

#include "platform/SessionCapabilities.h"

#include <memory>
#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QSystemTrayIcon>
#include <QTimer>

class QMenu;
class QWidget;

namespace quivvo {

class ApplicationMinimizer;

/**
 * Whether the notification area's request came from the keyboard rather than the mouse: the host names no input,
 * but the pointer is away from the icon when the keys did it (Windows: Win+B, the arrows, then Enter, Space,
 * Shift+F10 or the Menu key). With the icon's place unknown (an empty rectangle) it counts as the mouse's.
 */
bool isKeyboardActivation(const QRect& iconGeometry, const QPoint& pointer);

/**
 * The notification-area icon: the application's main icon, no tooltip, present only while enabled. While the
 * movements are paused it shows a paused variant of the same picture and a tooltip that says until when.
 * A right click opens the menu, a left double-click restores the application, a single left click does
 * nothing. From the keyboard, where the notification area lets its icons be reached, the icon's select key
 * (Enter, Space) and its menu key (Shift+F10, the Menu key) both open the menu beside the icon, its first item
 * current, so "Open" is one Enter away. It follows the application's minimize and restore from the moment it
 * is made.
 */
class TrayIcon final : public QObject {
    Q_OBJECT
public:
    TrayIcon(QWidget* owner, ApplicationMinimizer& application, QMenu* menu,
             platform::SessionCapabilities session = {});
    ~TrayIcon() override;

    bool enabled() const { return m_enabled; }
    /** Shows or removes the icon; when the system has no notification area it stays not enabled. */
    void setEnabled(bool enabled);

    /** Shows the paused variant with @p description as its tooltip; an empty description brings the usual back. */
    void showPaused(const QString& description);
    bool showsPaused() const { return !m_pausedDescription.isEmpty(); }

    /**
     * Shows @p text in the icon's balloon (Windows' toast) for @p milliseconds; false where the system has no
     * notification area. While the icon is not enabled (the window is open) it comes for the message alone and
     * goes with it.
     */
    bool showMessage(const QString& text, int milliseconds);

    /** The application's icon, greyed, with a pause sign in its lower right corner. */
    static QIcon pausedVariant(const QIcon& icon);

    /** Whether minimizing the application also hides the owner window while the icon is shown. */
    bool HideOnMinimize = true;

    /** Minimizes the application, hides the owner when the icon is enabled, then raises OnMinimizeApp. */
    void MinimizeApp();
    /**
     * Restores the application, shows the owner when the icon is enabled, then raises OnRestoreApp; does
     * nothing while the icon's menu is open. The double-click form leaves un-minimizing to the application.
     */
    void RestoreApp(bool doubleClickForm = false);

    /** The icon as the system shows it; for tests. */
    QSystemTrayIcon& systemIcon() { return *m_icon; }

Q_SIGNALS:
    void OnMinimizeApp();
    void OnRestoreApp();

private:
    void activated(QSystemTrayIcon::ActivationReason reason);
    /** Opens the menu at @p position; from the keyboard with its first item current. */
    void popUpMenu(const QPoint& position, bool fromKeyboard);
    /** Shows the waiting message once the icon has its place in the notification area. */
    void showMessageWhenPlaced();

    QWidget* m_owner;
    ApplicationMinimizer& m_application;
    QMenu* m_menu;
    platform::SessionCapabilities m_session;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    bool m_enabled = false;
    QTimer m_messageTimer;
    QTimer m_placeTimer;
    QString m_messageText;
    int m_messageMs = 0;
    int m_placeWaitedMs = 0;
    static constexpr int placeWaitStepMs = 50;
    static constexpr int placeWaitLimitMs = 1000;
    bool m_restoring = false;
    QString m_pausedDescription;
    QIcon m_pausedIcon;
};

} // namespace quivvo
