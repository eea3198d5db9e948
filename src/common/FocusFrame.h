#pragma once

#include <QObject>

class QPainter;
class QRect;
class QWidget;

namespace quivvo {

/**
 * Whether @p widget shows its focus now: it holds the keyboard focus and the keyboard has been used in its window,
 * the moment from which the styles draw focus. A window used with the mouse alone shows none.
 */
bool showsKeyboardFocus(const QWidget& widget);

/** Marks @p widget's window as used with the keyboard, as a Tab does, and repaints @p widget if that is news. */
void noteKeyboardUse(QWidget& widget);

/** Draws the focus frame just inside @p rect in the widget's highlight colour, @p width pixels wide. */
void paintFocusFrame(QPainter& painter, const QWidget& widget, const QRect& rect, int width = 2);

/**
 * Draws a focus frame round a control whose style shows its focus not at all or not distinctly (a picture, a
 * push button that is the dialog's default anyway, a text box whose caret alone blinks), while it shows keyboard
 * focus; a key pressed on it counts as the keyboard in use. A text box gets it inside its viewport, which may
 * leave no frame of the box's own to draw on. Owned by the control.
 */
class KeyboardFocusFrame final : public QObject {
    Q_OBJECT
public:
    /** Adds the frame to @p control. */
    static void addTo(QWidget* control);
    /** Adds the frame to every push button of @p box: its default button looks the same focused or not. */
    static void addToButtonsOf(QWidget* box);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeyboardFocusFrame(QWidget* control);

    QWidget* m_control;
    /** Where the frame is drawn: the control, or the viewport that covers a text box's whole face. */
    QWidget* m_surface;
    bool m_painting = false;
};

} // namespace quivvo
