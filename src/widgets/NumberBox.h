#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace quivvo {

/**
 * A whole-number box: a line edit with centred text and compact up/down buttons 34 wide at its right.
 *
 * changeValue() reports a new value: after a value assigned in code (brought into the range first) or a step
 * (buttons and Up/Down by SmallStep, Page Up/Page Down by LargeStep, stopping at the ends of the range) when it
 * differs from the previous one; after every edit the user types, with the typed number as it stands (an empty
 * box is 0); and when the focus moves to another control and bringing a typed number into the range changed it
 * (a window losing the activation is no such move). Only digits can be typed. Nothing is reported while loading.
 */
class NumberBox final : public QWidget {
    Q_OBJECT
public:
    explicit NumberBox(QWidget* parent = nullptr);

    /** The last value set or typed; while the user types it may lie outside the range. */
    int Value() const { return m_value; }
    void setValue(int value);

    int MinValue() const { return m_minValue; }
    /** Moves MaxValue up too if needed and brings the value into the new range, reported like setValue. */
    void setMinValue(int minValue);
    int MaxValue() const { return m_maxValue; }
    /** Moves MinValue down too if needed and brings the value into the new range, reported like setValue. */
    void setMaxValue(int maxValue);

    int SmallStep() const { return m_smallStep; }
    void setSmallStep(int step);
    int LargeStep() const { return m_largeStep; }
    void setLargeStep(int step);

    /** How many characters the user may type; 0 for no limit. */
    int MaxLength() const;
    void setMaxLength(int length);

    bool isLoading() const { return m_loading; }
    /** While on, the box takes its settings and value without reporting any of it. */
    void setLoading(bool loading);

    QSize sizeHint() const override;

Q_SIGNALS:
    void changeValue();

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void step(qint64 delta);
    void assign(qint64 value);
    void typed(const QString& text);
    void leave();
    void report();
    void announceValue();
    /** What the box is called: its accessible name, or the caption of the label whose buddy it is. */
    QString caption() const;
    void showValue();
    void updateButtons();

    QLineEdit* m_edit;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_value = 0;
    int m_minValue = 0;
    int m_maxValue = 99;
    int m_smallStep = 1;
    int m_largeStep = 10;
    bool m_loading = false;
};

} // namespace quivvo
