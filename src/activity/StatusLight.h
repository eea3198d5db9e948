#pragma once

#include <QColor>
#include <QWidget>

namespace quivvo {

/**
 * The round status light: a filled circle in one colour. To assistive technology it is the indicator
 * "Status", whose value is the status in words, the same words as its tooltip.
 */
class StatusLight final : public QWidget {
    Q_OBJECT
public:
    explicit StatusLight(QWidget* parent = nullptr);

    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);

    /** What the colour means, in words: shown as the tooltip and read as the indicator's value. */
    QString statusText() const { return toolTip(); }
    void setStatusText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour{0xFF, 0xFF, 0x00};
};

} // namespace quivvo
