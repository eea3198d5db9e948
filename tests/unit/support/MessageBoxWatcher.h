#pragma once

// Watches for modal message boxes in tests, records what they said and closes them as a user would.

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

namespace quivvo::test {

/** What a modal message box showed, and how it was closed. */
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList buttons;
    bool closedByItsButton = false;
};

/**
 * Watches, from a timer, for a modal message box, records it and closes it with its button the way a user
 * would. Boxes shown with exec() run their own event loop, in which the timer keeps firing.
 */
class MessageBoxWatcher final : public QObject {
public:
    MessageBoxWatcher()
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] { look(); });
        m_timer.start();
    }

    const QList<SeenBox>& seen() const { return m_seen; }

private:
    void look()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) {
            return;
        }
        SeenBox seen{box->windowTitle(), box->text(), box->icon(), {}, false};
        const QList<QAbstractButton*> buttons = box->buttons();
        for (const QAbstractButton* button : buttons) {
            seen.buttons.append(button->text());
        }
        if (buttons.size() == 1) {
            buttons.first()->click();
            seen.closedByItsButton = box->clickedButton() == buttons.first() && !box->isVisible();
        }
        if (box->isVisible()) {
            box->reject(); // never leave a test hanging on a box it did not expect
        }
        m_seen.append(seen);
    }

    QTimer m_timer;
    QList<SeenBox> m_seen;
};

} // namespace quivvo::test
