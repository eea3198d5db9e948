#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

class QWidget;

namespace quivvo {

class IniStore;

/**
 * Remembers a fixed-size window's placement in one section of the configuration file ("Maximized", "Left",
 * "Top", "Saved"). Created with its window, before the window is first shown: unless a placement has been
 * saved, the window is centred on its screen when first shown. Every show restores the placement and every
 * close saves it; the window's owner may also call saveState() and restoreState() directly. On Wayland, where the
 * compositor alone places windows, only the maximized state is restored and saved; the stored position stays.
 */
class FormState final : public QObject {
    Q_OBJECT
public:
    /**
     * @param positionsAreOurs whether the session lets the program place its windows and know where they are;
     *        where it does not (Wayland), the position saved in another session stays for the next such session.
     */
    FormState(QWidget* window, IniStore& store, QString section, bool positionsAreOurs = true);

    void saveState();
    void restoreState();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveFrameTo(const QPoint& topLeft);
    void placeBeforeFirstShow();
    QPoint storedPosition();
    /** The top-left corner of the window's frame when it is neither maximized nor minimized. */
    QPoint normalPosition() const;
    QPoint centredPosition() const;

    QWidget* m_window;
    IniStore& m_store;
    QString m_section;
    bool m_positionsAreOurs;
    bool m_centreAtFirstShow;
    bool m_shownOnce = false;
};

} // namespace quivvo
