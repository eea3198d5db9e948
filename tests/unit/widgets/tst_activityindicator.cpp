// The busy indicator: what it draws running and stopped, on light and dark palettes, how its head moves, and that
// its timer runs only while it animates and can be seen.

#include "widgets/ActivityIndicator.h"

#include <cmath>
#include <QImage>
#include <QList>
#include <QPalette>
#include <QTest>
#include <QTimer>
#include <QWidget>

using quivvo::ActivityIndicator;

namespace {

/** A shown window with a background of its own and the indicator placed in it. */
struct Host {
    // The colours are set on the window only. The indicator gets them by inheriting the palette as
    // its child, which is also how followsPaletteChange reaches it. The constructor shows the
    // window but does not wait, so tests that need it exposed wait for that themselves.
    Host(const QColor& background, const QColor& ink, const QSize& size)
    {
        QPalette colours = window.palette();
        colours.setColor(QPalette::Window, background);
        colours.setColor(QPalette::WindowText, ink);
        window.setPalette(colours);
        window.setAutoFillBackground(true);
        // Leaves 10 pixels on each side of the indicator: a size of 32 by 32 gives a window of 52
        // by 52.
        window.resize(size.width() + 20, size.height() + 20);
        // Owned by the window through its parent, so it is never deleted here and must not be used
        // once the window is gone.
        indicator = new ActivityIndicator(&window);
        indicator->setGeometry(QRect(QPoint(10, 10), size));
        window.show();
    }

    /** The window as it looks now, cut to the indicator's place. */
    QImage indicatorArea()
    {
        // grab() paints the window and its children at once, without waiting for the event loop,
        // so the picture matches the state at the moment of the call. RGB32 has no transparency,
        // which lets pixels be compared directly with opaque colours.
        return window.grab(indicator->geometry()).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Reaches the indicator's timer as a child object. It gives null if there is none, so the
    // tests check the pointer before using it.
    QTimer* timer() const { return indicator->findChild<QTimer*>(); }

    QWidget window;
    ActivityIndicator* indicator;
};

// Sums the differences of the three channels, from 0 for equal colours to 765 between black and
// white. Black against F0F0F0 gives 3 × 240 = 720.
int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

const QPoint noPixel(-1, -1);

/** The first pixel that is not the background, or noPixel. */
QPoint firstDrawn(const QImage& image, const QColor& background)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The comparison is exact, so even a faint pixel at a smoothed edge counts as drawn.
            if (image.pixelColor(x, y) != background) {
                return {x, y};
            }
        }
    }
    return noPixel;
}

/** A pixel in the middle of a sector: sector 0 at twelve o'clock, the others following clockwise. */
QPoint sectorMiddle(const QSize& area, int sector)
{
    // The ring is measured by the shorter side and centred in the area, so a wide or tall rect
    // gets a round ring and not an oval.
    const double side = std::min(area.width(), area.height());
    const double radius = side * 0.38;
    const double angle = sector * 2 * M_PI / ActivityIndicator::sectorCount;
    // Sine for x and minus cosine for y make the angle start at the top and run clockwise, as y
    // grows downwards. In a 32 by 32 area the radius is 12.16, so sector 0 is at x = 16 and y =
    // floor(16 - 12.16) = 3.
    return {int(std::floor(area.width() / 2.0 + radius * std::sin(angle))),
            int(std::floor(area.height() / 2.0 - radius * std::cos(angle)))};
}

/** The sector drawn in the colour nearest the ink: the head. */
int headIn(const QImage& image, const QColor& ink)
{
    int head = -1;
    // Larger than the greatest possible distance of 765, so the first sector is always taken as a
    // candidate. Among equally near sectors the lowest number wins.
    int nearest = 1000;
    for (int sector = 0; sector < ActivityIndicator::sectorCount; ++sector) {
        const int off = distance(image.pixelColor(sectorMiddle(image.size(), sector)), ink);
        if (off < nearest) {
            nearest = off;
            head = sector;
        }
    }
    return head;
}

void addPaletteRows()
{
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("ink");
    QTest::addColumn<QSize>("size");
    QTest::newRow("light theme, medium") << QColor(0xF0F0F0) << QColor(Qt::black) << QSize(32, 32);
    QTest::newRow("dark theme, medium") << QColor(0x202020) << QColor(Qt::white) << QSize(32, 32);
    // The rects that are not square would reveal a ring stretched to the area or placed off its
    // centre.
    QTest::newRow("coloured, wide rect") << QColor(200, 220, 240) << QColor(160, 0, 0) << QSize(70, 32);
    QTest::newRow("dark theme, tall rect") << QColor(0x2B2B2B) << QColor(0xE0E0E0) << QSize(40, 64);
}

enum class Concealment { HideIndicator, HideWindow, MinimiseWindow };

} // namespace

// Makes the enum storable in a QVariant, which is how Qt Test keeps column values. The macro has
// to stand outside any namespace.
Q_DECLARE_METATYPE(Concealment)

class TestActivityIndicator final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void isMediumSized()
    {
        ActivityIndicator indicator;
        QCOMPARE(indicator.sizeHint(), QSize(32, 32));
        QVERIFY(!indicator.Animate());
        QCOMPARE(indicator.frame(), 0);
    }

    void stoppedDrawsNothing_data() { addPaletteRows(); }
    void stoppedDrawsNothing()
    {
        QFETCH(QColor, background);
        QFETCH(QColor, ink);
        QFETCH(QSize, size);
        Host host(background, ink, size);
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));

        // Checked before the first start and again after a stop, because stopping must also remove
        // what was drawn while running.
        QCOMPARE(firstDrawn(host.indicatorArea(), background), noPixel);

        host.indicator->setAnimate(true);
        QVERIFY(firstDrawn(host.indicatorArea(), background) != noPixel);
        host.indicator->setAnimate(false);
        QVERIFY(!host.indicator->Animate());
        QCOMPARE(firstDrawn(host.indicatorArea(), background), noPixel);
    }

    void runningDrawsRingInWindowText_data() { addPaletteRows(); }
    void runningDrawsRingInWindowText()
    {
        QFETCH(QColor, background);
        QFETCH(QColor, ink);
        QFETCH(QSize, size);
        Host host(background, ink, size);
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        host.indicator->setAnimate(true);
        QCOMPARE(host.indicator->frame(), 0);

        // No event loop has run since setAnimate(true), so the timer cannot have ticked and the
        // head is still in sector 0.
        const QImage image = host.indicatorArea();
        // Allows a difference of 3 summed over the channels, for rounding when colours are
        // blended.
        QVERIFY(distance(image.pixelColor(sectorMiddle(size, 0)), ink) <= 3);
        // Behind the head the sectors fade towards the background, yet none vanishes into it.
        int previous = distance(ink, background);
        for (int behind = 0; behind < ActivityIndicator::sectorCount; ++behind) {
            // Walks anticlockwise from the head: 0 behind is sector 0, 1 behind is the last
            // sector, and so on. The remainder turns sectorCount back into 0 for the first step.
            const int sector = (ActivityIndicator::sectorCount - behind) % ActivityIndicator::sectorCount;
            const int fromBackground = distance(image.pixelColor(sectorMiddle(size, sector)), background);
            QVERIFY2(fromBackground <= previous,
                     qPrintable(QString("sector %1 darker than the one before").arg(sector)));
            QVERIFY2(fromBackground > 10, qPrintable(QString("sector %1 not drawn").arg(sector)));
            previous = fromBackground;
        }
        // Sector 1 lies just ahead of the head and so is the far end of the tail. It must have
        // less than half of the head's contrast.
        QVERIFY(distance(image.pixelColor(sectorMiddle(size, 1)), background) <
                distance(image.pixelColor(sectorMiddle(size, 0)), background) / 2);
        // The loop above would also pass a tail of one even strength. This strict comparison
        // requires it to fade along the way.
        QVERIFY(distance(image.pixelColor(sectorMiddle(size, 6)), background) <
                distance(image.pixelColor(sectorMiddle(size, 11)), background));

        // The ring sits in the middle of the rect: its centre and the corners stay clear.
        const QPoint centre(size.width() / 2, size.height() / 2);
        for (const QPoint& clear : {centre, QPoint(0, 0), QPoint(size.width() - 1, size.height() - 1)}) {
            QCOMPARE(image.pixelColor(clear), background);
        }
    }

    void followsPaletteChange()
    {
        Host host(QColor(0xF0F0F0), QColor(Qt::black), QSize(32, 32));
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        host.indicator->setAnimate(true);

        QPalette dark = host.window.palette();
        dark.setColor(QPalette::Window, QColor(0x202020));
        dark.setColor(QPalette::WindowText, QColor(0x40, 0xA0, 0xFF));
        host.window.setPalette(dark);
        const QImage image = host.indicatorArea();
        // Read from the indicator and not assumed to be 0, so the check looks at the sector the
        // picture was drawn with.
        const int head = host.indicator->frame();
        QVERIFY(distance(image.pixelColor(sectorMiddle(image.size(), head)), QColor(0x40, 0xA0, 0xFF)) <= 3);
        QCOMPARE(image.pixelColor(0, 0), QColor(0x202020));
    }

    void headFollowsFrame()
    {
        const QColor ink(Qt::black);
        Host host(QColor(Qt::white), ink, QSize(32, 32));
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        host.indicator->setAnimate(true);

        QList<int> seen;
        while (seen.size() < 4) {
            const int before = host.indicator->frame();
            // Runs the event loop until a tick changes the frame, and fails if none does within
            // the time allowed.
            QTRY_VERIFY(host.indicator->frame() != before);
            // Nothing runs the event loop between reading the frame and drawing it.
            const int frame = host.indicator->frame();
            // The head is found from the pixels alone and then compared with the counter, so a
            // picture that lags behind the frame or turns the wrong way is caught.
            QCOMPARE(headIn(host.indicatorArea(), ink), frame);
            seen << frame;
        }
    }

    void headStepsClockwiseOneSectorPerTick()
    {
        Host host(QColor(Qt::white), QColor(Qt::black), QSize(32, 32));
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        QTimer* timer = host.timer();
        QVERIFY(timer != nullptr);
        QCOMPARE(timer->interval(), ActivityIndicator::frameIntervalMs);

        QList<int> frames;
        // Connected after the indicator's own handler, so it sees each tick's new frame.
        connect(timer, &QTimer::timeout, this, [&] { frames << host.indicator->frame(); });
        host.indicator->setAnimate(true);
        QCOMPARE(host.indicator->frame(), 0);
        // More than a full round of ticks is needed, so that the step from the last sector back to
        // 0 is among them. That takes longer than one step, hence a limit above the usual five
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(frames.size() > ActivityIndicator::sectorCount + 1, 20000);

        // The first tick must give 1, not 0, since frame 0 is already shown at the start. Each
        // later frame must be exactly one further, so a skipped or repeated step fails.
        int expected = 0;
        for (const int frame : frames) {
            expected = (expected + 1) % ActivityIndicator::sectorCount;
            QCOMPARE(frame, expected);
        }

        // A new start begins from the top again.
        host.indicator->setAnimate(false);
        // Stopping itself puts the frame back to 0, without waiting for the next start.
        QCOMPARE(host.indicator->frame(), 0);
        host.indicator->setAnimate(true);
        QCOMPARE(host.indicator->frame(), 0);
    }

    void timerRunsOnlyWhileAnimating()
    {
        Host host(QColor(Qt::white), QColor(Qt::black), QSize(32, 32));
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        QTimer* timer = host.timer();
        QVERIFY(timer != nullptr);
        QVERIFY(!timer->isActive());

        host.indicator->setAnimate(true);
        QVERIFY(timer->isActive());
        // Lets the animation really advance before the stop, so what follows is tested on a timer
        // that has been ticking.
        QTRY_VERIFY(host.indicator->frame() != 0);

        host.indicator->setAnimate(false);
        QVERIFY(!timer->isActive());
        const int stoppedAt = host.indicator->frame();
        // A timer still running would have moved the frame several times in four intervals.
        QTest::qWait(4 * ActivityIndicator::frameIntervalMs);
        QCOMPARE(host.indicator->frame(), stoppedAt);
    }

    void timerPausesWhileUnseen_data()
    {
        QTest::addColumn<Concealment>("concealment");
        QTest::newRow("indicator hidden") << Concealment::HideIndicator;
        QTest::newRow("window hidden") << Concealment::HideWindow;
        QTest::newRow("window minimised") << Concealment::MinimiseWindow;
    }
    void timerPausesWhileUnseen()
    {
        QFETCH(Concealment, concealment);
        Host host(QColor(Qt::white), QColor(Qt::black), QSize(32, 32));
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        QTimer* timer = host.timer();
        QVERIFY(timer != nullptr);
        host.indicator->setAnimate(true);
        QVERIFY(timer->isActive());

        switch (concealment) {
        case Concealment::HideIndicator:
            host.indicator->hide();
            break;
        case Concealment::HideWindow:
            host.window.hide();
            break;
        case Concealment::MinimiseWindow:
            host.window.setWindowState(Qt::WindowMinimized);
            break;
        }
        // Checked with no wait in between, so the timer has to stop within the call that conceals
        // the indicator and not at its next tick.
        QVERIFY(!timer->isActive());
        const int pausedAt = host.indicator->frame();
        QTest::qWait(4 * ActivityIndicator::frameIntervalMs);
        QCOMPARE(host.indicator->frame(), pausedAt);
        // Being unseen is a pause and not a stop: Animate() stays true and the frame is kept where
        // it was, while setAnimate(false) would put it back to 0.
        QVERIFY(host.indicator->Animate());

        // Undoes exactly what the first switch did, so each kind of concealment is matched with
        // its own way back.
        switch (concealment) {
        case Concealment::HideIndicator:
            host.indicator->show();
            break;
        case Concealment::HideWindow:
            host.window.show();
            break;
        case Concealment::MinimiseWindow:
            host.window.setWindowState(Qt::WindowNoState);
            break;
        }
        QVERIFY(timer->isActive());
        // An active timer alone would not prove that the animation resumed, so the frame must also
        // move on from where it paused.
        QTRY_VERIFY(host.indicator->frame() != pausedAt);
    }

    void startedWhileHiddenWaitsForShow()
    {
        Host host(QColor(Qt::white), QColor(Qt::black), QSize(32, 32));
        // Host shows its window when constructed, so it is hidden again before the animation is
        // started.
        host.window.hide();
        QTimer* timer = host.timer();
        QVERIFY(timer != nullptr);

        host.indicator->setAnimate(true);
        // The wish to animate is only remembered here. The timer starts with the show() that
        // follows, without a second setAnimate(true).
        QVERIFY(!timer->isActive());
        host.window.show();
        QVERIFY(timer->isActive());

        // Stopped while unseen, it stays stopped when seen again.
        host.window.hide();
        host.indicator->setAnimate(false);
        host.window.show();
        QVERIFY(!timer->isActive());
    }
};

// Widgets need a QApplication, which this macro creates when Qt Widgets is in use. The moc file
// after it is needed because the test class is defined in this source file.
QTEST_MAIN(TestActivityIndicator)
#include "tst_activityindicator.moc"
