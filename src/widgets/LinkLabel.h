#pragma once

#include <QLabel>

namespace quivvo {

/**
 * A caption that acts as a link: underlined, in the palette's highlight colour, with a hand cursor, and a
 * click (left button pressed and released over it) reported by clicked(). It takes the focus by Tab, and
 * Enter or Space on it counts as a click; the focus shows as a frame round it once the
 * keyboard is in use. To assistive technology it is a link with a press action. It opens nothing by itself.
 */
class LinkLabel final : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);

    /** Acts as a click would: what the keyboard and assistive technology do. */
    void click();

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void underline();

    bool m_pressed = false;
};

} // namespace quivvo
