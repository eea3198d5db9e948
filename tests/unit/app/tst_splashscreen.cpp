// The splash screen: its product line, its layout, how long it stays, and the draw of that time.

#include "app/uSplashScreen.h"
#include "widgets/ActivityIndicator.h"
#include "common/VersionFields.h"
#include "FakeVersionInfo.h"
#include "ui_uSplashScreen.h"

#include <deque>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <set>

using namespace quivvo;
using namespace quivvo::test;

namespace {

// Checks the splash screen with controlled input: version data comes from a FakeVersionInfo
// wrapped here in the VersionFields the screen takes, and random numbers from a fixed sequence or
// a seeded source. The widget tests build their own TfSplashScreen and read its labels, geometry
// and Timer1 through its accessors. The two tests that call exec() first restart Timer1 with a
// short interval, because it is already running once the screen is constructed. The interval tests
// need no window and call drawSplashInterval directly.
std::unique_ptr<VersionFields> fields(std::unique_ptr<FakeVersionInfo> info)
{
    return std::make_unique<VersionFields>(std::move(info));
}

/** A source that hands out the given numbers in turn. */
std::function<std::uint32_t()> sequence(std::deque<std::uint32_t> numbers)
{
    // The queue is captured by value and changed by each call, hence mutable. A row must supply as
    // many numbers as the draw asks for, since front() on an empty deque is undefined.
    return [numbers]() mutable {
        const std::uint32_t next = numbers.front();
        numbers.pop_front();
        return next;
    };
}

// Both ends count, hence the + 1: 5000 - 1999 + 1.
constexpr std::uint32_t span = longestSplashMs - shortestSplashMs + 1; // 3002
// The first 32-bit number that is drawn again: 2^32 less 2^32 mod 3002.
constexpr std::uint32_t firstRedrawn = std::uint32_t((std::uint64_t{1} << 32) - (std::uint64_t{1} << 32) % span);

} // namespace

class TestSplashScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void productLine_data();
    void productLine();
    void layout();
    void closesOnItsTimersFirstTick();
    void onlyTheTimerEndsIt();
    void interval_data();
    void interval();
    void seededSourcesDifferAndStayInBounds();
};

void TestSplashScreen::productLine_data()
{
    QTest::addColumn<bool>("record");
    QTest::addColumn<QString>("line");
    QTest::newRow("the program's record") << true << "quivvoPad  ver : 1.6.0.0";
    // A source with no entries at all gives the placeholder for both parts, unlike a source that
    // merely lacks one key.
    QTest::newRow("no record") << false << "Value Not Available  ver : Value Not Available";
}

void TestSplashScreen::productLine()
{
    QFETCH(bool, record);
    QFETCH(QString, line);
    TfSplashScreen splash(nullptr, fields(record ? FakeVersionInfo::quivvoPad() : std::make_unique<FakeVersionInfo>()));
    QCOMPARE(splash.ui().lblAppName->text(), line);

    // A key the record lacks leaves its part empty; the fixed text stays.
    TfSplashScreen partial(nullptr, fields(std::make_unique<FakeVersionInfo>(
                                        std::map<std::string, std::string>{{"FileVersion", "1.6.0.0"}})));
    // The line starts with the two blanks of the fixed text, because the name before them is
    // empty.
    QCOMPARE(partial.ui().lblAppName->text(), QStringLiteral("  ver : 1.6.0.0"));
}

void TestSplashScreen::layout()
{
    TfSplashScreen splash(nullptr, fields(FakeVersionInfo::quivvoPad()));
    QCOMPARE(splash.objectName(), QStringLiteral("fSplashScreen"));
    QCOMPARE(splash.windowTitle(), QStringLiteral("Splash Screen"));
    QVERIFY(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    // In pixels at 96 dpi, scaled with the screen like every other window (tst_screenscale runs it at 2).
    QCOMPARE(splash.size(), QSize(600, 265));
    QCOMPARE(splash.ui().Shape1->geometry(), splash.rect());
    QCOMPARE(splash.ui().Image1->geometry(), QRect(50, 16, 500, 83));
    QVERIFY(!splash.ui().Image1->pixmap().isNull());
    QCOMPARE(splash.ui().lblLoading->pos(), QPoint(276, 132));
    QCOMPARE(splash.ui().lblLoading->text(), QStringLiteral("Loading..."));
    QCOMPARE(splash.ui().lblLoading->size(), splash.ui().lblLoading->sizeHint()); // as large as its text
    QCOMPARE(splash.ui().lblAppName->geometry(), QRect(111, 222, 378, 25));
    QCOMPARE(splash.ui().lblAppName->font().pixelSize(), 16);
    QCOMPARE(splash.ui().lblLoading->font().pixelSize(), 12);
    ActivityIndicator* indicator = splash.ui().ActivityIndicator1;
    QCOMPARE(indicator->geometry(), QRect(284, 169, 32, 32));
    QVERIFY(indicator->Animate());
    QCOMPARE(indicator->kind(), ActivityIndicator::Kind::DotRing);
    QCOMPARE(indicator->colour(), QColor(Qt::black));
    QCOMPARE(splash.Timer1()->timerType(), Qt::PreciseTimer);
    QVERIFY(splash.Timer1()->isActive());

    // What it shows: white inside a grey frame, the black ring turning.
    splash.show();
    QVERIFY(QTest::qWaitForWindowExposed(&splash));
    QTest::qWait(120);
    const QImage image = splash.grab().toImage();
    QCOMPARE(image.pixelColor(0, 0), QColor(0xA0, 0xA0, 0xA4));
    QCOMPARE(image.pixelColor(10, 130), QColor(Qt::white));
    int dark = 0;
    for (int y = 169; y < 169 + 32; ++y) {
        for (int x = 284; x < 284 + 32; ++x) {
            dark += image.pixelColor(x, y).lightness() < 60 ? 1 : 0;
        }
    }
    QVERIFY2(dark > 10, qPrintable(QString::number(dark)));
    // The ring turns on the white rectangle, not on a square of the window colour.
    QCOMPARE(image.pixelColor(284, 169), QColor(Qt::white));
    QCOMPARE(image.pixelColor(284 + 16, 169 + 16), QColor(Qt::white));
}

void TestSplashScreen::closesOnItsTimersFirstTick()
{
    TfSplashScreen splash(nullptr, fields(FakeVersionInfo::quivvoPad()));
    // Replaces the drawn interval, which would be 1999 ms or more.
    splash.Timer1()->start(300);
    QElapsedTimer shown;
    shown.start();
    splash.exec();
    // The clock starts just after the timer, so it may read slightly less than 300 when the tick
    // comes.
    QVERIFY2(shown.elapsed() >= 295, qPrintable(QString::number(shown.elapsed())));
    QVERIFY2(shown.elapsed() < 3000, qPrintable(QString::number(shown.elapsed())));
    QVERIFY(!splash.isVisible());
    // A repeating timer stays active after a tick unless it is stopped, so this shows that closing
    // also stops it.
    QVERIFY(!splash.Timer1()->isActive());
}

void TestSplashScreen::onlyTheTimerEndsIt()
{
    TfSplashScreen splash(nullptr, fields(FakeVersionInfo::quivvoPad()));
    splash.Timer1()->start(400);
    bool stillShown = false;
    // Runs inside the event loop of exec(), 300 ms before the timer is due. Escape would normally
    // reject a dialog, and keyClick delivers it before isVisible() is read. If this never ran,
    // stillShown would stay false and the test would fail.
    QTimer::singleShot(100, &splash, [&] {
        QTest::keyClick(&splash, Qt::Key_Escape);
        stillShown = splash.isVisible();
    });
    splash.exec();
    QVERIFY(stillShown);
}

void TestSplashScreen::interval_data()
{
    QTest::addColumn<QList<uint>>("numbers");
    QTest::addColumn<int>("milliseconds");
    QTest::newRow("the shortest") << QList<uint>{0} << 1999;
    QTest::newRow("the longest") << QList<uint>{span - 1} << 5000;
    // 3002 mod 3002 is 0, so the range starts over at 1999.
    QTest::newRow("one round further") << QList<uint>{span} << 1999;
    // 2^32 mod 3002 is 2894, so firstRedrawn is 4294964402, a multiple of 3002. The number before
    // it leaves 3001, and 1999 + 3001 = 5000.
    QTest::newRow("the last number that counts") << QList<uint>{firstRedrawn - 1} << 5000;
    // The first two numbers are refused and 5 gives 1999 + 5. Without the refusal the first would
    // give 1999, and the remainders 0 to 2893 would come up slightly more often than the rest.
    QTest::newRow("numbers that would favour the short end are drawn again")
        << QList<uint>{firstRedrawn, 0xFFFFFFFFu, 5} << 2004;
}

void TestSplashScreen::interval()
{
    QFETCH(QList<uint>, numbers);
    QFETCH(int, milliseconds);
    std::deque<std::uint32_t> queue(numbers.cbegin(), numbers.cend());
    QCOMPARE(drawSplashInterval(sequence(queue)), milliseconds);
}

void TestSplashScreen::seededSourcesDifferAndStayInBounds()
{
    const auto first = seededRandomSource();
    const auto second = seededRandomSource();
    std::set<std::uint32_t> a;
    std::set<std::uint32_t> b;
    for (int i = 0; i < 4; ++i) {
        a.insert(first());
        b.insert(second());
    }
    QVERIFY(a != b); // seeded differently: two runs draw differently

    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        const int drawn = drawSplashInterval(first);
        QVERIFY(drawn >= shortestSplashMs && drawn <= longestSplashMs);
        seen.insert(drawn);
    }
    // 20000 draws over 3002 values hit each one between six and seven times on average, so nearly
    // all should appear; 2500 leaves ample room for chance.
    QVERIFY(seen.size() > 2500); // spread over the whole range, not stuck in a corner of it
}

QTEST_MAIN(TestSplashScreen)
#include "tst_splashscreen.moc"
