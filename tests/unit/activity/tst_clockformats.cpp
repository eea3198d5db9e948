// Date, time and idle-stopwatch texts of the main window.

#include "activity/ClockFormats.h"

#include <QTest>

using namespace quivvo;

// Checks the main window's clock texts against fixed expectations: separators, dates, short times
// and the idle stopwatch, then how often the clock must be redrawn and how long to wait for the
// next redraw. Qt Test runs a slot that has a _data partner once for each row, and the slot
// fetches the columns by name and type. Every locale is passed in explicitly, so the results do
// not hang on the language of the machine running the tests.
class TestClockFormats : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void separators_data();
    void separators();
    void date_data();
    void date();
    void idleTime_data();
    void idleTime();
    void shortTimeFollowsTheLocale();
    void redrawInterval_data();
    void redrawInterval();
    void redrawIntervalOfTheLocale_data();
    void redrawIntervalOfTheLocale();
    void untilTheNextRedraw_data();
    void untilTheNextRedraw();
};

void TestClockFormats::separators_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("time");
    QTest::newRow("en_US") << "en_US"
                           << "/"
                           << ":";
    QTest::newRow("de_DE") << "de_DE"
                           << "."
                           << ":";
    QTest::newRow("nl_NL") << "nl_NL"
                           << "-"
                           << ":";
    // Finnish is the row with a dot in the time as well, so a hard-coded colon would fail here.
    QTest::newRow("fi_FI") << "fi_FI"
                           << "."
                           << ".";
}

void TestClockFormats::separators()
{
    QFETCH(QString, locale);
    QFETCH(QString, date);
    QFETCH(QString, time);
    QCOMPARE(dateSeparator(QLocale(locale)), date);
    QCOMPARE(timeSeparator(QLocale(locale)), time);
}

// Only the separator follows the locale; the order stays month, day, year with zero padding. Days
// such as 15 and 30 cannot be months, so a swapped order shows at once.
void TestClockFormats::date_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<QString>("text");
    QTest::newRow("month first in the US") << "en_US" << QDate(2026, 3, 7) << "03/07/2026";
    QTest::newRow("month first with dots too") << "de_DE" << QDate(2026, 12, 15) << "12.15.2026";
    QTest::newRow("early year padded") << "en_US" << QDate(987, 1, 2) << "01/02/0987";
    QTest::newRow("British locale still month first") << "en_GB" << QDate(2024, 11, 30) << "11/30/2024";
    // Arabic's separator comes with a right-to-left mark, which would show the date back to front.
    QTest::newRow("Arabic without direction marks") << "ar_EG" << QDate(2027, 1, 3) << "01/03/2027";
}

void TestClockFormats::date()
{
    QFETCH(QString, locale);
    QFETCH(QDate, day);
    QFETCH(QString, text);
    QCOMPARE(formatDate(day, QLocale(locale)), text);
}

void TestClockFormats::idleTime_data()
{
    QTest::addColumn<QString>("locale");
    // The cells need the qint64 casts because Qt Test checks a cell's type against its column when
    // the row is built, and a plain int would be rejected.
    QTest::addColumn<qint64>("elapsed");
    QTest::addColumn<QString>("text");
    QTest::newRow("start") << "en_US" << qint64(0) << "00:00:00";
    QTest::newRow("seconds truncated") << "en_US" << qint64(1999) << "00:00:01";
    QTest::newRow("just below a minute") << "en_US" << qint64(59999) << "00:00:59";
    QTest::newRow("hours minutes seconds") << "en_US" << qint64((3 * 3600 + 25 * 60 + 7) * 1000) << "03:25:07";
    QTest::newRow("23:59:59") << "en_US" << qint64(86399999) << "23:59:59";
    // The hours are those of a clock face, not a running total: 25 hours leave 1 after taking off
    // 24. The row before it stops one millisecond short of the wrap.
    QTest::newRow("hours wrap at 24") << "en_US" << qint64(25LL * 3600 * 1000) << "01:00:00";
    // 3723000 ms are 3723 s, which is 1 h (3600), 2 min (120) and 3 s.
    QTest::newRow("time separator of the locale") << "fi_FI" << qint64(3723000) << "01.02.03";
}

void TestClockFormats::idleTime()
{
    QFETCH(QString, locale);
    QFETCH(qint64, elapsed);
    QFETCH(QString, text);
    QCOMPARE(formatIdleTime(elapsed, QLocale(locale)), text);
}

void TestClockFormats::shortTimeFollowsTheLocale()
{
    const QTime time(17, 4, 31);
    // The expected text comes from QLocale itself, since the kind of space before PM varies
    // between releases of the locale data.
    QCOMPARE(formatShortTime(time, QLocale(QStringLiteral("en_US"))),
             QLocale(QStringLiteral("en_US")).toString(time, QLocale::ShortFormat));
    QVERIFY(formatShortTime(time, QLocale(QStringLiteral("en_US"))).contains(QStringLiteral("PM")));
    QCOMPARE(formatShortTime(time, QLocale(QStringLiteral("de_DE"))), QStringLiteral("17:04"));
}

// An s outside quotes asks for a redraw each second; any other format, the empty one included,
// gets a minute.
void TestClockFormats::redrawInterval_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("interval");
    QTest::newRow("h:mm AP: minute") << "h:mm AP" << 60'000;
    QTest::newRow("HH:mm:ss: second") << "HH:mm:ss" << 1000;
    QTest::newRow("H:m:s, single letters") << "H:m:s" << 1000;
    QTest::newRow("HH:mm: minute") << "HH:mm" << 60'000;
    QTest::newRow("quoted letters are text") << "HH 'h' mm 'sec'" << 60'000;
    // The bare ss decides here; the s in the last quotes would not count.
    QTest::newRow("seconds after quoted text") << "HH 'h' mm 'min' ss 's'" << 1000;
    QTest::newRow("a doubled quote is a quote, not text") << "h:mm''ss" << 1000;
    QTest::newRow("an unclosed quote runs to the end") << "h:mm 'ss" << 60'000;
    QTest::newRow("hours only") << "h AP" << 60'000;
    QTest::newRow("empty") << "" << 60'000;
}

void TestClockFormats::redrawInterval()
{
    QFETCH(QString, format);
    QFETCH(int, interval);
    QCOMPARE(clockRedrawIntervalMs(format), interval);
}

void TestClockFormats::redrawIntervalOfTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("interval");
    // The C locale is what a session without a language set gets. Its short format shows seconds up to Qt 6.8;
    // Qt 6.11's shows none.
    const bool cShowsSeconds = QLocale::c().timeFormat(QLocale::ShortFormat).contains(u's');
    QTest::newRow("C") << QLocale::c() << (cShowsSeconds ? 1000 : 60'000);
    QTest::newRow("en_US") << QLocale(QStringLiteral("en_US")) << 60'000;
    QTest::newRow("de_DE") << QLocale(QStringLiteral("de_DE")) << 60'000;
    QTest::newRow("fr_CA, quoted h") << QLocale(QStringLiteral("fr_CA")) << 60'000;
}

void TestClockFormats::redrawIntervalOfTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(int, interval);
    QCOMPARE(clockRedrawIntervalMs(locale), interval);
    // What it decides from is what the clock shows.
    const QString shown = formatShortTime(QTime(10, 20, 37), locale);
    // Neither 10 nor 20 contains 37, so finding it means that seconds are shown. The comparison
    // works both ways: seconds shown with a minute's interval fail, and so does a one-second
    // interval without them.
    QCOMPARE(shown.contains(QStringLiteral("37")), interval == 1000);
}

void TestClockFormats::untilTheNextRedraw_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<int>("interval");
    QTest::addColumn<int>("wait");
    QTest::newRow("a moment before the second") << QTime(11, 43, 33, 990) << 1000 << 10;
    QTest::newRow("just past the second") << QTime(11, 43, 34, 1) << 1000 << 999;
    QTest::newRow("on the second: the next one") << QTime(11, 43, 34) << 1000 << 1000;
    // 34.5 s of the minute have passed, so 60000 - 34500 = 25500 ms remain.
    QTest::newRow("mid-minute") << QTime(11, 43, 34, 500) << 60'000 << 25'500;
    // Exactly on a boundary the wait is a whole interval, not 0, which would make a timer fire
    // again at once.
    QTest::newRow("on the minute: the next one") << QTime(11, 43) << 60'000 << 60'000;
    QTest::newRow("last moment of the day") << QTime(23, 59, 59, 999) << 60'000 << 1;
    QTest::newRow("midnight") << QTime(0, 0) << 1000 << 1000;
}

void TestClockFormats::untilTheNextRedraw()
{
    QFETCH(QTime, time);
    QFETCH(int, interval);
    QFETCH(int, wait);
    QCOMPARE(msUntilClockRedraw(time, interval), wait);
}

// No application object is created, as these functions work on plain values and need no event
// loop.
QTEST_APPLESS_MAIN(TestClockFormats)
#include "tst_clockformats.moc"
