#pragma once

#include <QColor>
#include <QPixmap>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace quivvo {

/**
 * A busy indicator: a ring of sectors (or of dots) in which a dark head runs round with a fading tail, one
 * step per frame on a 50 ms timer of the user-interface thread. It draws nothing while it is not animating,
 * and its timer only runs while it animates and can be seen. Medium size, 32 x 32 pixels at 96 dpi. Unless it
 * is given a colour of its own, its colour follows the palette's window text, so it shows on light and dark
 * themes alike.
 */
class ActivityIndicator final : public QWidget {
    Q_OBJECT
public:
    static constexpr int frameIntervalMs = 50;
    static constexpr int sectorCount = 12;

    /** What the ring is made of. */
    enum class Kind { SectorRing, DotRing };

    explicit ActivityIndicator(QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    void setKind(Kind kind);
    /** A colour of its own, whatever the theme; an invalid colour (the default) follows the window text. */
    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour);

    bool Animate() const { return m_animate; }
    /** Starts or stops the animation; a stopped indicator shows nothing and keeps no timer running. */
    void setAnimate(bool animate);
    /** The frame shown now, 0 to sectorCount - 1: which sector is the head. */
    int frame() const { return m_frame; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void advance();
    void updateTimer();

    QTimer m_timer;
    /** What the cached frames were drawn for. */
    struct FrameKey {
        QSize size;
        qreal devicePixelRatio = 1;
        QRgb ink = 0;
        QRgb background = 0;
        Kind kind = Kind::SectorRing;
        bool operator==(const FrameKey&) const = default;
    };
    QPixmap renderFrame(int head) const;

    FrameKey m_framesKey;
    std::vector<QPixmap> m_frames;
    Kind m_kind = Kind::SectorRing;
    QColor m_colour;
    bool m_animate = false;
    /** Between a show and a hide event; unlike isVisible() it also turns false when the window is minimised. */
    bool m_shown = false;
    int m_frame = 0;
};

} // namespace quivvo
