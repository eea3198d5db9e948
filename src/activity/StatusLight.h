#pragma once

#include <QColor>
#include <QWidget>

namespace quivvo {

/** The round status light: a filled circle in one colour. */
class StatusLight final : public QWidget {
    Q_OBJECT
public:
    explicit StatusLight(QWidget* parent = nullptr);

    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour{0xFF, 0xFF, 0x00};
};

} // namespace quivvo
