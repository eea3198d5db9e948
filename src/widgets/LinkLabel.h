#pragma once

#include <QLabel>

namespace quivvo {

/**
 * A caption that acts as a link: underlined, in the palette's highlight colour, with a hand cursor, and a
 * click (left button pressed and released over it) reported by clicked(). It opens nothing by itself.
 */
class LinkLabel final : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void underline();

    bool m_pressed = false;
};

} // namespace quivvo
