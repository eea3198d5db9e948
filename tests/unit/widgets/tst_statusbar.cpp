// The update dialog's status strip: the bar's background under the desktop's look and under themes, the caption
// pane's text and the progress pane's bar and percentage, drawn as the dialog's layout places them.
//
// The theme manager records the desktop's look when the first theme is applied, so nothing here sets an
// application palette of its own.

#include "themes/ThemeManager.h"
#include "widgets/StatusBar.h"

#include <algorithm>
#include <cmath>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPalette>
#include <QTest>
#include <QWidget>

using quivvo::ProgressStatus;
using quivvo::StatusBar;
using quivvo::StatusPane;
using quivvo::ThemeManager;

namespace {

// The name SetStyle() takes for the desktop's own look; cleanup() goes back to it.
const QString nativeTheme = QStringLiteral("Windows");
const QChar ellipsis(0x2026);

/** The strip as the update dialog's layout has it, shown. */
struct Strip {
    // The sizes fit together and the pixel checks depend on them: the bar leaves 3 pixels on each
    // side (3 + 655 + 3 = 661) and below (364 + 35 + 3 = 402), and the panes fill it exactly (467
    // + 188 = 655).
    Strip()
    {
        dialog.resize(661, 402);
        bar = new StatusBar(&dialog);
        bar->setGeometry(3, 364, 655, 35);
        QFont font(QStringLiteral("Segoe UI Light"));
        // A size in pixels keeps the text the same height whatever the screen's resolution.
        font.setPixelSize(14);
        bar->setFont(font);
        pane = new StatusPane(bar);
        pane->setGeometry(0, 0, 467, 35);
        progress = new ProgressStatus(bar);
        progress->setGeometry(467, 0, 188, 35);
        dialog.show();
    }

    // grab() renders the bar and its panes at once, without waiting for a paint event. RGB32 has
    // no alpha, so pixels compare equal to opaque colours. Widget coordinates serve as pixel
    // coordinates, which holds at a device pixel ratio of 1.
    QImage image() const { return bar->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // The pane's geometry is relative to the bar, so it cuts the pane straight out of the bar's
    // image, with the bar's background behind it.
    QImage paneImage() const { return image().copy(pane->geometry()); }
    QImage progressImage() const { return image().copy(progress->geometry()); }

    QWidget dialog;
    StatusBar* bar;
    StatusPane* pane;
    ProgressStatus* progress;
};

/** Counts the paint events a widget receives. */
class PaintCounter final : public QObject {
public:
    // The watched widget is the parent and deletes the counter, so tests create one with new and
    // leave it.
    explicit PaintCounter(QWidget* watched) : QObject(watched) { watched->installEventFilter(this); }

    int paints = 0;

protected:
    // Counts and then hands the event on, so the widget still paints. The rendering done by grab()
    // is a paint as well, so a count has to be read before image() is called.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

/** A palette colour in the form a pixel of an RGB image comes back in, so that the two compare equal. */
QColor asPixel(const QColor& colour)
{
    // QColor compares its spec, alpha and 16-bit channels. Going through rgb() cuts the channels
    // to 8 bits and makes the colour opaque.
    return QColor(colour.rgb());
}

// The sum of the three channel differences, from 0 for equal colours to 765 for black against
// white. The tolerances in the tests are in this unit.
int distance(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// Both ends count, and they may come in either order, so the same check serves dark text on light
// and light text on dark.
bool between(int value, int first, int second)
{
    return value >= std::min(first, second) && value <= std::max(first, second);
}

/** Whether every channel of @p colour lies between the background's and the ink's, as blended text does. */
bool blendOf(const QColor& colour, const QColor& background, const QColor& ink)
{
    return between(colour.red(), background.red(), ink.red()) &&
           between(colour.green(), background.green(), ink.green()) &&
           between(colour.blue(), background.blue(), ink.blue());
}

/** The smallest rectangle holding every pixel of @p image that differs from @p background. */
QRect inkBounds(const QImage& image, const QColor& background)
{
    // Starts as a null rectangle, which uniting ignores, so an image with nothing but background
    // gives an empty result.
    QRect bounds;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixelColor(x, y) != background) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

int countNear(const QImage& image, const QColor& colour, int tolerance)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (distance(image.pixelColor(x, y), colour) <= tolerance) {
                ++count;
            }
        }
    }
    return count;
}

/** The pixels of one row that are exactly @p colour. */
int countInRow(const QImage& image, int y, const QColor& colour)
{
    int count = 0;
    for (int x = 0; x < image.width(); ++x) {
        count += image.pixelColor(x, y) == colour ? 1 : 0;
    }
    return count;
}

// Far wider than the 467 pixels of the caption pane, with spaces where a line could break.
QString longCaption()
{
    return QStringLiteral("Downloading the update from the maker's web site, which may take a while on a slow "
                          "connection; the dialog stays responsive meanwhile");
}

} // namespace

class TestStatusBar final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after every data row. The theme manager is shared by the whole process, so a theme left
    // on would colour the next test.
    void cleanup() { ThemeManager::instance().SetStyle(nativeTheme); }

    void barBackgroundFollowsTheme_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("desktop's own look") << nativeTheme << QColor(249, 249, 249);
        QTest::newRow("dark theme") << QStringLiteral("Windows11 Modern Dark") << QColor(0x2B2B2B);
        QTest::newRow("light theme") << QStringLiteral("Windows11 Modern Light") << QColor(0xF3F3F3);
        QTest::newRow("tinted dark theme") << QStringLiteral("Windows11 Polar Dark") << QColor(0x343648);
        QTest::newRow("tinted light theme") << QStringLiteral("Windows11 Polar Light") << QColor(0xF0F5FB);
    }
    void barBackgroundFollowsTheme()
    {
        QFETCH(QString, theme);
        QFETCH(QColor, expected);
        Strip strip;
        QVERIFY(QTest::qWaitForWindowExposed(&strip.dialog));
        // Checked before any theme is applied: this is the bar's own default, the one the first
        // row expects to see painted.
        QCOMPARE(strip.bar->backgroundColour(), QColor(249, 249, 249));
        auto* paints = new PaintCounter(strip.bar);

        ThemeManager::instance().SetStyle(theme);
        // For the desktop's look the style may already be in force, so no repaint is demanded in
        // that row.
        if (theme != nativeTheme) {
            QTRY_VERIFY(paints->paints > 0);
        }
        const QImage image = strip.image();
        // Places no pane draws on: the caption pane's corners and the margin around the progress bar.
        for (const QPoint& bare : {QPoint(0, 0), QPoint(0, 34), QPoint(466, 34), QPoint(470, 1), QPoint(654, 17)}) {
            QCOMPARE(image.pixelColor(bare), expected);
        }
        // No border: the colour runs along every edge.
        for (int x = 0; x < image.width(); ++x) {
            QCOMPARE(image.pixelColor(x, 0), expected);
            QCOMPARE(image.pixelColor(x, image.height() - 1), expected);
        }
        for (int y = 0; y < image.height(); ++y) {
            QCOMPARE(image.pixelColor(0, y), expected);
            QCOMPARE(image.pixelColor(image.width() - 1, y), expected);
        }
    }

    void backgroundColourOverride_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("desktop's own look paints it") << nativeTheme << QColor(200, 230, 255);
        QTest::newRow("a theme's window colour wins") << QStringLiteral("Windows11 MineShaft") << QColor(0x272727);
    }
    void backgroundColourOverride()
    {
        QFETCH(QString, theme);
        QFETCH(QColor, expected);
        Strip strip;
        ThemeManager::instance().SetStyle(theme);
        strip.bar->setBackgroundColour(QColor(200, 230, 255));
        // The property keeps the colour it was given even when a theme paints another, so the
        // override is there again once the desktop's look returns.
        QCOMPARE(strip.bar->backgroundColour(), QColor(200, 230, 255));
        QCOMPARE(strip.image().pixelColor(0, 0), expected);
    }

    void captionRepaintsWhenChanged()
    {
        Strip strip;
        QVERIFY(QTest::qWaitForWindowExposed(&strip.dialog));
        auto* paints = new PaintCounter(strip.pane);
        QVERIFY(strip.pane->Caption().isEmpty());

        strip.pane->setCaption(QStringLiteral("Checking for updates"));
        QCOMPARE(strip.pane->Caption(), QStringLiteral("Checking for updates"));
        QTRY_VERIFY(paints->paints > 0);

        // The first caption has been painted by now, so any further paint must come from setting
        // the same text again.
        paints->paints = 0;
        strip.pane->setCaption(QStringLiteral("Checking for updates"));
        // A repaint is only queued by the widget, so the event loop needs time to deliver one
        // before its absence means anything.
        QTest::qWait(100);
        QCOMPARE(paints->paints, 0);
    }

    void captionLayout_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short") << QStringLiteral("Checking for updates...") << false;
        QTest::newRow("long sentence") << longCaption() << true;
        // With no space to break at, the text has to be cut inside the word.
        QTest::newRow("one long word") << QString(120, QLatin1Char('W')) << true;
    }
    void captionLayout()
    {
        QFETCH(QString, caption);
        QFETCH(bool, cut);
        Strip strip;
        strip.pane->setCaption(caption);
        // The text after shortening to the pane's present width, which may differ from Caption().
        const QString shown = strip.pane->shownCaption();
        const QFontMetrics metrics(strip.pane->font());
        QVERIFY(metrics.horizontalAdvance(shown) < strip.pane->width());
        if (cut) {
            QVERIFY(shown.endsWith(ellipsis) || shown.endsWith(QStringLiteral("...")));
            // Takes off the ellipsis, one character or three dots, to get the part that was kept.
            // It has to be the beginning of the caption, so a cut in the middle or at the front
            // fails.
            const QString kept = shown.endsWith(ellipsis) ? shown.chopped(1) : shown.chopped(3);
            QVERIFY(!kept.isEmpty());
            QVERIFY(caption.startsWith(kept));
        } else {
            QCOMPARE(shown, caption);
        }

        const QColor background(249, 249, 249);
        const QImage image = strip.paneImage();
        const QRect ink = inkBounds(image, background);
        QVERIFY(!ink.isEmpty());
        // Left-aligned a little in from the edge, vertically centred, and clear of the right edge.
        QVERIFY2(ink.left() >= 1 && ink.left() <= 8, qPrintable(QString::number(ink.left())));
        QVERIFY(ink.right() < image.width() - 2);
        // For a pane 35 high the middle row is 17. Ink on rows 10 to 25 has its middle at 17.5 and
        // passes; the 4 pixels leave room for letters that reach unevenly up and down.
        QVERIFY2(std::abs((ink.top() + ink.bottom()) / 2.0 - (image.height() - 1) / 2.0) <= 4,
                 qPrintable(QString("%1..%2").arg(ink.top()).arg(ink.bottom())));
        if (cut) {
            // What is drawn is the shortened text, ellipsis included, not the whole one clipped.
            Strip reference;
            reference.pane->setCaption(shown);
            QCOMPARE(reference.pane->shownCaption(), shown);
            QCOMPARE(image, reference.paneImage());
            QVERIFY(ink.right() > image.width() / 2);

            // A wider pane keeps more of it.
            strip.pane->resize(strip.pane->width() + 100, strip.pane->height());
            QVERIFY(strip.pane->shownCaption().size() > shown.size());
        }
    }

    void captionTextColour_data()
    {
        QTest::addColumn<QString>("theme");
        // An invalid colour means that the row leaves the bar's text colour at its default.
        QTest::addColumn<QColor>("textColour");
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<bool>("themesOwnInk"); // black would vanish into the bar: the theme's text colour instead
        QTest::newRow("desktop's own look") << nativeTheme << QColor() << QColor(Qt::black) << false;
        QTest::newRow("light theme") << QStringLiteral("Windows11 Modern Light") << QColor() << QColor(Qt::black)
                                     << false;
        QTest::newRow("dark theme") << QStringLiteral("Windows11 Modern Dark") << QColor() << QColor(Qt::black) << true;
        QTest::newRow("tinted dark theme")
            << QStringLiteral("Windows11 Impressive Dark") << QColor() << QColor(Qt::black) << true;
        QTest::newRow("colour given") << nativeTheme << QColor(Qt::red) << QColor(Qt::red) << false;
        QTest::newRow("light colour given on a dark theme")
            << QStringLiteral("Windows11 Modern Dark") << QColor(Qt::yellow) << QColor(Qt::yellow) << false;
    }
    void captionTextColour()
    {
        QFETCH(QString, theme);
        QFETCH(QColor, textColour);
        QFETCH(QColor, ink);
        QFETCH(bool, themesOwnInk);
        Strip strip;
        ThemeManager::instance().SetStyle(theme);
        QCOMPARE(strip.bar->textColour(), QColor(Qt::black));
        if (textColour.isValid()) {
            strip.bar->setTextColour(textColour);
        }
        // The property stays black under a dark theme; only the colour used for drawing changes,
        // so ink is replaced below for those rows.
        QCOMPARE(strip.bar->textColour(), ink);
        if (themesOwnInk) {
            ink = strip.pane->palette().color(QPalette::WindowText);
            QVERIFY(ink.lightness() > 200);
        }
        strip.pane->setCaption(QStringLiteral("Checking for updates"));

        const QImage image = strip.paneImage();
        // The caption starts a little in from the edge, so the pane's corner is plain background.
        const QColor background = image.pixelColor(0, 0);
        // Thin smoothed strokes may hardly reach the full colour, so a pixel within 60 of it is
        // enough.
        QVERIFY(countNear(image, ink, 60) > 0);
        // Any other text colour, such as the theme's own light one, would leave this range.
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // Each channel is checked on its own, since text smoothing may mix red, green and
                // blue in different proportions.
                QVERIFY2(blendOf(image.pixelColor(x, y), background, ink),
                         qPrintable(QString("pixel %1,%2").arg(x).arg(y)));
            }
        }
    }

    void progressDefaults()
    {
        ProgressStatus progress;
        QCOMPARE(progress.TotalParts(), 100);
        QCOMPARE(progress.PartsComplete(), 0);
        QCOMPARE(progress.Percent(), 0);
        QVERIFY(!progress.ShowPercent());
        QVERIFY(progress.text().isEmpty());
    }

    void percentAndText_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("parts");
        QTest::addColumn<int>("percent");
        QTest::newRow("nothing done") << 100 << 0 << 0;
        QTest::newRow("one part") << 100 << 1 << 1;
        QTest::newRow("half") << 100 << 50 << 50;
        QTest::newRow("all") << 100 << 100 << 100;
        // Only the percentage is limited. PartsComplete() still gives back 150, as the test checks
        // for every row.
        QTest::newRow("beyond the total") << 100 << 150 << 100;
        QTest::newRow("below zero") << 100 << -5 << 0;
        // Without a positive total there is nothing to divide by, and the percentage is 0.
        QTest::newRow("no total") << 0 << 10 << 0;
        QTest::newRow("total below zero") << -10 << 5 << 0;
        // 2 * 100 / 3 is 66.7, cut to 66, so 100 appears only when all parts are done.
        QTest::newRow("rounds down") << 3 << 2 << 66;
        // Multiplying these parts by 100 does not fit in 32 bits, so the sum needs a wider type.
        QTest::newRow("near the int limit") << 2147483647 << 2147483646 << 99;
        // The plain quotient is over 30 billion percent, so it has to be limited before it is
        // narrowed to an int.
        QTest::newRow("huge parts of a small total") << 7 << 2147483647 << 100;
    }
    void percentAndText()
    {
        QFETCH(int, total);
        QFETCH(int, parts);
        QFETCH(int, percent);
        ProgressStatus progress;
        progress.setTotalParts(total);
        progress.setPartsComplete(parts);
        QCOMPARE(progress.TotalParts(), total);
        QCOMPARE(progress.PartsComplete(), parts);
        QCOMPARE(progress.Percent(), percent);
        QVERIFY(progress.text().isEmpty());
        progress.setShowPercent(true);
        QVERIFY(progress.ShowPercent());
        // The text follows the limited percentage: 150 of 100 reads "100%".
        QCOMPARE(progress.text(), QString::number(percent) + QLatin1Char('%'));
        progress.setShowPercent(false);
        QVERIFY(progress.text().isEmpty());
    }

    void filledWidthFollowsPercent_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<int>("percent");
        for (const QString& theme : {nativeTheme, QStringLiteral("Windows11 Polar Dark")}) {
            for (const int percent : {0, 1, 25, 50, 99, 100}) {
                // The row name is a printf format, so the doubled sign prints a single one.
                QTest::addRow("%s, %d%%", qPrintable(theme), percent) << theme << percent;
            }
        }
    }
    void filledWidthFollowsPercent()
    {
        QFETCH(QString, theme);
        QFETCH(int, percent);
        Strip strip;
        ThemeManager::instance().SetStyle(theme);
        const QColor highlight = asPixel(strip.progress->palette().color(QPalette::Highlight));
        const QColor frame = asPixel(strip.progress->palette().color(QPalette::Mid));
        // Row 17 of 35 crosses the bar. The percentage is hidden by default, so no figures
        // interrupt the row being counted.
        const int middle = strip.progress->height() / 2;

        // The full bar is the measure for the others, so the test needs no knowledge of the bar's
        // margins. Its fill must be wider than 141 and narrower than 188 pixels.
        strip.progress->setPartsComplete(100);
        const QImage full = strip.progressImage();
        const int fullWidth = countInRow(full, middle, highlight);
        QVERIFY(fullWidth > strip.progress->width() * 3 / 4);
        QVERIFY(fullWidth < strip.progress->width());

        strip.progress->setPartsComplete(percent);
        const QImage image = strip.progressImage();
        const int filled = countInRow(image, middle, highlight);
        // With a full width of 180, for example, 25 percent should fill 45 pixels, give or take
        // one for rounding.
        QVERIFY2(std::abs(filled - fullWidth * percent / 100) <= 1, qPrintable(QString::number(filled)));
        // At 1 percent the tolerance above would also accept an empty bar, so some fill is asked
        // for separately.
        if (percent > 0) {
            QVERIFY(filled > 0);
        }
        // The fill starts at the bar's left end, inside a frame that shows even when the bar is empty.
        const int fullLeft = inkBounds(full, image.pixelColor(0, 0)).left();
        // fullLeft is the first column that differs from the background. It holds the frame, one
        // pixel wide, and the fill begins in the next.
        QCOMPARE(image.pixelColor(fullLeft, middle), frame);
        if (filled > 0) {
            QCOMPARE(image.pixelColor(fullLeft + 1, middle), highlight);
        }
        // At least the frame's left and right edges cross this row.
        QVERIFY(countInRow(image, middle, frame) >= 2);
    }

    void percentText_data()
    {
        QTest::addColumn<bool>("show");
        QTest::addColumn<int>("percent");
        QTest::addColumn<bool>("overEmpty");
        QTest::addColumn<bool>("overFilled");
        QTest::newRow("hidden") << false << 50 << false << false;
        QTest::newRow("shown at 0%") << true << 0 << true << false;
        // At half way the fill ends under the centred figures, so both text colours must appear in
        // one image.
        QTest::newRow("shown at 50%") << true << 50 << true << true;
        QTest::newRow("shown at 100%") << true << 100 << false << true;
    }
    void percentText()
    {
        QFETCH(bool, show);
        QFETCH(int, percent);
        QFETCH(bool, overEmpty);
        QFETCH(bool, overFilled);
        Strip strip;
        // Colours no other part of the pane uses, so every pixel of the figures can be told apart.
        const QColor ink(255, 0, 0);
        const QColor onFill(0, 255, 0);
        // The figures take the bar's text colour over the empty part and the palette's
        // HighlightedText over the fill.
        strip.bar->setTextColour(ink);
        QPalette colours = strip.progress->palette();
        colours.setColor(QPalette::HighlightedText, onFill);
        strip.progress->setPalette(colours);
        strip.progress->setPartsComplete(percent);
        strip.progress->setShowPercent(show);

        const QImage image = strip.progressImage();
        // The count becomes a yes or no, so a colour found where it should be absent fails just as
        // a missing one does.
        QCOMPARE(countNear(image, ink, 150) > 0, overEmpty);
        QCOMPARE(countNear(image, onFill, 150) > 0, overFilled);
        if (show) {
            // Centred over the bar.
            QImage figures = image;
            const QColor background = image.pixelColor(0, 0);
            for (int y = 0; y < figures.height(); ++y) {
                for (int x = 0; x < figures.width(); ++x) {
                    const QColor colour = figures.pixelColor(x, y);
                    // The limit is wider than above to take in the smoothed edges of the figures,
                    // yet black, 255 away from either colour, stays out.
                    const bool figure = distance(colour, ink) < 250 || distance(colour, onFill) < 250;
                    // Everything but the figures becomes background, so the bounds below ignore
                    // the bar's fill and frame.
                    figures.setPixelColor(x, y, figure ? QColor(Qt::black) : background);
                }
            }
            const QRect bounds = inkBounds(figures, background);
            QVERIFY(!bounds.isEmpty());
            // The middle is column 94 of 188, so 91 to 97 is accepted; down the pane it is row 17,
            // so 14 to 20.
            QVERIFY2(std::abs(bounds.center().x() - image.width() / 2) <= 3, qPrintable(QString::number(bounds.x())));
            QVERIFY2(std::abs(bounds.center().y() - image.height() / 2) <= 3, qPrintable(QString::number(bounds.y())));
        }
    }

    void progressRepaintsOnlyOnChange_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("parts");
        QTest::addColumn<bool>("show");
        QTest::addColumn<bool>("repaint");
        // From 500 of 1000, no percentage shown.
        QTest::newRow("nothing changes") << 1000 << 500 << false << false;
        // 505 of 1000 is 50.5, cut to 50, so the picture would be the same and no paint is wanted.
        QTest::newRow("parts within the same percent") << 1000 << 505 << false << false;
        QTest::newRow("parts move the percent") << 1000 << 510 << false << true;
        // 500 of 999 is still 50 after rounding down, while 500 of 2000 in the next row is 25.
        QTest::newRow("total within the same percent") << 999 << 500 << false << false;
        QTest::newRow("total moves the percent") << 2000 << 500 << false << true;
        QTest::newRow("percent shown") << 1000 << 500 << true << true;
    }
    void progressRepaintsOnlyOnChange()
    {
        QFETCH(int, total);
        QFETCH(int, parts);
        QFETCH(bool, show);
        QFETCH(bool, repaint);
        Strip strip;
        strip.progress->setTotalParts(1000);
        strip.progress->setPartsComplete(500);
        QVERIFY(QTest::qWaitForWindowExposed(&strip.dialog));
        auto* paints = new PaintCounter(strip.progress);
        // Lets the paints from showing the window and from the starting values arrive before the
        // count goes back to zero.
        QTest::qWait(50);
        paints->paints = 0;

        // The setters run one after another, so a row that expects no repaint has to stay at 50
        // percent after each of them, not just at the end.
        strip.progress->setTotalParts(total);
        strip.progress->setPartsComplete(parts);
        strip.progress->setShowPercent(show);
        if (repaint) {
            QTRY_VERIFY(paints->paints > 0);
        } else {
            // Absence can't be waited for as a repaint can, so the test gives a queued one a fixed
            // time to arrive.
            QTest::qWait(100);
            QCOMPARE(paints->paints, 0);
        }
    }
};

// The test class is defined in this source file, so its moc output has to be included after it.
QTEST_MAIN(TestStatusBar)
#include "tst_statusbar.moc"
