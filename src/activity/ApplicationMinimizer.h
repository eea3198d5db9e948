#pragma once

#include <QObject>

class QWidget;

namespace quivvo {

/**
 * The application's own minimized state, kept beside the main window's: minimizing the application
 * minimizes the main window (its taskbar button stays), restoring it un-minimizes the window, and either
 * raises a notification once. Minimizing or restoring the window from the window manager counts too.
 */
class ApplicationMinimizer final : public QObject {
    Q_OBJECT
public:
    explicit ApplicationMinimizer(QWidget* mainWindow);

    bool isMinimized() const { return m_minimized; }

    /** Nothing when already minimized; otherwise marks, minimizes the main window and notifies. */
    void minimize();
    /** Nothing unless minimized; otherwise un-minimizes the main window and notifies. */
    void restore();

Q_SIGNALS:
    void minimized();
    void restored();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_mainWindow;
    bool m_minimized = false;
};

} // namespace quivvo
