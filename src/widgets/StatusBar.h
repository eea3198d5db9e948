#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

namespace quivvo {

/**
 * A status bar: a strip along the bottom of a window holding panes side by side. No border of its own; its
 * background is the colour given by setBackgroundColour() (the layout's), drawn in the active theme's
 * manner, and the panes' text keeps the layout's font colour whatever the theme.
 */
class StatusBar final : public QWidget {
    Q_OBJECT
public:
    explicit StatusBar(QWidget* parent = nullptr);

    QColor backgroundColour() const { return m_background; }
    void setBackgroundColour(const QColor& colour);
    /** The colour of the panes' text: the layout's font colour, black, kept under every theme. */
    QColor textColour() const { return m_text; }
    /** What the bar is filled with now: backgroundColour() in the desktop's own look, else the theme's. */
    QColor paintedBackground() const;
    void setTextColour(const QColor& colour);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_background{249, 249, 249};
    QColor m_text{Qt::black};
};

/** A pane of a status bar that shows one line of text, cut off at its right edge when too long. */
class StatusPane final : public QWidget {
    Q_OBJECT
public:
    explicit StatusPane(QWidget* parent = nullptr);

    QString Caption() const { return m_caption; }
    /** Sets the text and schedules a repaint (the caller processes events to see it at once). */
    void setCaption(const QString& caption);
    /** The caption as drawn at the pane's present width: whole, or cut off with an ellipsis. */
    QString shownCaption() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
};

/**
 * A pane of a status bar that shows progress: PartsComplete out of TotalParts as a bar, with the percentage
 * written over it while ShowPercent is on.
 */
class ProgressStatus final : public QWidget {
    Q_OBJECT
public:
    explicit ProgressStatus(QWidget* parent = nullptr);

    int TotalParts() const { return m_totalParts; }
    void setTotalParts(int parts);
    int PartsComplete() const { return m_partsComplete; }
    void setPartsComplete(int parts);
    /** PartsComplete as a whole percentage of TotalParts, 0 to 100 (0 when TotalParts is 0). */
    int Percent() const;
    bool ShowPercent() const { return m_showPercent; }
    void setShowPercent(bool show);
    /** The text drawn over the bar: "<Percent>%" while ShowPercent is on, else empty. */
    QString text() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_totalParts = 100;
    int m_partsComplete = 0;
    bool m_showPercent = false;
};

} // namespace quivvo
