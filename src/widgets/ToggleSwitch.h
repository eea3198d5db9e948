#pragma once

#include <QWidget>

namespace quivvo {

enum class ToggleSwitchState { Off, On };

/**
 * An on/off switch: a 100 x 40 track with a thumb 30 wide, and the caption "On" or "Off" to its right
 * (140 x 40 in all at the layout's scale; the drawing follows the widget's height). Space and a mouse click
 * toggle it.
 */
class ToggleSwitch final : public QWidget {
    Q_OBJECT
public:
    explicit ToggleSwitch(QWidget* parent = nullptr);

    ToggleSwitchState State() const { return m_state; }
    bool isOn() const { return m_state == ToggleSwitchState::On; }
    /** Emits clicked() when the state changes, whoever asked; the state it already has changes nothing. */
    void setState(ToggleSwitchState state);
    void setState(bool on) { setState(on ? ToggleSwitchState::On : ToggleSwitchState::Off); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    /** The width that, at the present height, shows the longer of the two captions whole (in any language). */
    int fittingWidth() const;

Q_SIGNALS:
    /** The state changed, by the user or by code. */
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void toggle();

    ToggleSwitchState m_state = ToggleSwitchState::Off;
    bool m_pressed = false;
};

} // namespace quivvo
