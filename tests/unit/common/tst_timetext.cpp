// Times as text, the same in every language: the durations and times of day the command line and the settings
// file take, read strictly and written so that they read back the same.

#include "common/TimeText.h"

#include <QTest>

using namespace quivvo;

class TestTimeText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void durations_data();
    void durations();
    void durationsRefused_data();
    void durationsRefused();
    void formattedDurationsReadBack_data();
    void formattedDurationsReadBack();
    void clockTimes_data();
    void clockTimes();
};

void TestTimeText::durations_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("ms");
    QTest::newRow("seconds") << "90s" << qint64(90'000);
    QTest::newRow("minutes") << "30m" << qint64(1'800'000);
    QTest::newRow("hours") << "2h" << qint64(7'200'000);
    QTest::newRow("hours and minutes") << "1h30m" << qint64(5'400'000);
    QTest::newRow("all three") << "1h30m15s" << qint64(5'415'000);
    QTest::newRow("minutes and seconds") << "45m30s" << qint64(2'730'000);
    QTest::newRow("hours and seconds") << "1h15s" << qint64(3'615'000);
    QTest::newRow("a zero part") << "0h5m" << qint64(300'000);
    QTest::newRow("a leading zero") << "1h05m" << qint64(3'900'000);
    QTest::newRow("one second") << "1s" << qint64(1'000);
    QTest::newRow("the cap in hours") << "168h" << maxPauseMs;
    QTest::newRow("the cap in minutes") << "10080m" << maxPauseMs;
    QTest::newRow("the cap in seconds") << "604800s" << maxPauseMs;
    QTest::newRow("the cap in parts") << "167h59m60s" << maxPauseMs;
}

void TestTimeText::durations()
{
    QFETCH(QString, text);
    QFETCH(qint64, ms);
    QString why = QStringLiteral("untouched");
    QCOMPARE(parseDuration(text, &why), std::optional<qint64>(ms));
    QCOMPARE(why, QStringLiteral("untouched"));
}

void TestTimeText::durationsRefused_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("why");
    QTest::newRow("empty") << ""
                           << "empty";
    QTest::newRow("zero") << "0m"
                          << "longer than zero";
    QTest::newRow("zero in parts") << "0h0m0s"
                                   << "longer than zero";
    QTest::newRow("unit alone") << "m"
                                << "'m' has no number before it";
    QTest::newRow("unit without a number after another") << "1hm"
                                                         << "'m' has no number before it";
    QTest::newRow("number alone") << "30"
                                  << "'30' has no unit";
    QTest::newRow("number at the end") << "1h30"
                                       << "'30' has no unit";
    QTest::newRow("units out of order") << "1m1h"
                                        << "in the order h, m, s";
    QTest::newRow("unit twice") << "1h1h"
                                << "in the order h, m, s";
    QTest::newRow("minus") << "-5m"
                           << "sign";
    QTest::newRow("plus") << "+5m"
                          << "sign";
    QTest::newRow("sign inside") << "1h-5m"
                                 << "sign";
    QTest::newRow("decimals") << "1.5h"
                              << "whole numbers";
    QTest::newRow("decimal comma") << "1,5h"
                                   << "whole numbers";
    QTest::newRow("space before") << " 5m"
                                  << "spaces";
    QTest::newRow("space after") << "5m "
                                 << "spaces";
    QTest::newRow("space inside") << "5 m"
                                  << "spaces";
    QTest::newRow("tab") << "5m\t"
                         << "spaces";
    QTest::newRow("upper case") << "5M"
                                << "lower case";
    QTest::newRow("unknown unit") << "5d"
                                  << "unknown unit 'd'";
    QTest::newRow("a word") << "5min"
                            << "unexpected character 'i'";
    QTest::newRow("a digit of another script") << QString::fromUtf8("\u0663m") << "unexpected character";
    QTest::newRow("a control character") << "5m\x01"
                                         << "U+0001";
    QTest::newRow("past the cap by a second") << "168h0m1s"
                                              << "longest pause";
    QTest::newRow("past the cap in seconds") << "604801s"
                                             << "longest pause";
    QTest::newRow("past the cap in hours") << "169h"
                                           << "longest pause";
    QTest::newRow("past the cap in parts") << "167h59m61s"
                                           << "longest pause";
    QTest::newRow("more than 64 bits of hours") << "99999999999999999999h"
                                                << "longest pause";
    QTest::newRow("more than 64 bits of seconds") << "1h99999999999999999999999999999s"
                                                  << "longest pause";
}

void TestTimeText::durationsRefused()
{
    QFETCH(QString, text);
    QFETCH(QString, why);
    QString reason;
    QCOMPARE(parseDuration(text, &reason), std::nullopt);
    QVERIFY2(reason.contains(why), qPrintable(reason));
    QCOMPARE(parseDuration(text), std::nullopt); // the reason is optional
}

void TestTimeText::formattedDurationsReadBack_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing") << qint64(0) << "0s";
    QTest::newRow("overdue") << qint64(-5'000) << "0s";
    QTest::newRow("a millisecond rounds up") << qint64(1) << "1s";
    QTest::newRow("a second") << qint64(1'000) << "1s";
    QTest::newRow("just over a second") << qint64(1'001) << "2s";
    QTest::newRow("a minute") << qint64(60'000) << "1m";
    QTest::newRow("minutes and seconds") << qint64(192'000) << "3m12s";
    QTest::newRow("the last second of an hour") << qint64(3'599'000) << "59m59s";
    QTest::newRow("into the hour") << qint64(3'599'001) << "1h";
    QTest::newRow("an hour") << qint64(3'600'000) << "1h";
    QTest::newRow("minutes round up past an hour") << qint64(3'600'001) << "1h1m";
    QTest::newRow("hours and minutes") << qint64(4'320'000) << "1h12m";
    QTest::newRow("over a day") << qint64(25 * 3'600'000 + 12 * 60'000) << "25h12m";
    QTest::newRow("the cap") << maxPauseMs << "168h";
}

void TestTimeText::formattedDurationsReadBack()
{
    QFETCH(qint64, ms);
    QFETCH(QString, text);
    QCOMPARE(formatDuration(ms), text);
    if (ms > 0) {
        // What is shown reads back as a duration, never shorter and less than a minute longer.
        const std::optional<qint64> back = parseDuration(text);
        QVERIFY(back.has_value());
        QVERIFY2(*back >= ms && *back - ms < 60'000, qPrintable(QString::number(*back)));
    }
}

void TestTimeText::clockTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("why");
    QTest::newRow("midnight") << "0:00" << QTime(0, 0) << "";
    QTest::newRow("midnight, two digits") << "00:00" << QTime(0, 0) << "";
    QTest::newRow("one digit hour") << "7:05" << QTime(7, 5) << "";
    QTest::newRow("two digit hour") << "18:00" << QTime(18, 0) << "";
    QTest::newRow("last minute") << "23:59" << QTime(23, 59) << "";
    QTest::newRow("24:00") << "24:00" << QTime() << "hour must be 0 to 23";
    QTest::newRow("99:00") << "99:00" << QTime() << "hour must be 0 to 23";
    QTest::newRow("minute 60") << "07:60" << QTime() << "minutes must be 00 to 59";
    QTest::newRow("one digit minute") << "7:5" << QTime() << "H:MM or HH:MM";
    QTest::newRow("letters") << "ab:cd" << QTime() << "H:MM or HH:MM";
    QTest::newRow("three digit hour") << "007:00" << QTime() << "H:MM or HH:MM";
    QTest::newRow("seconds") << "07:00:00" << QTime() << "H:MM or HH:MM";
    QTest::newRow("no colon") << "0700" << QTime() << "H:MM or HH:MM";
    QTest::newRow("dot") << "7.00" << QTime() << "H:MM or HH:MM";
    QTest::newRow("space") << " 7:00" << QTime() << "H:MM or HH:MM";
    QTest::newRow("sign") << "+7:00" << QTime() << "H:MM or HH:MM";
    QTest::newRow("empty") << "" << QTime() << "H:MM or HH:MM";
    QTest::newRow("colon only") << ":" << QTime() << "H:MM or HH:MM";
}

void TestTimeText::clockTimes()
{
    QFETCH(QString, text);
    QFETCH(QTime, time);
    QFETCH(QString, why);
    QString reason;
    const std::optional<QTime> parsed = parseClockTime(text, &reason);
    if (time.isValid()) {
        QCOMPARE(parsed, std::optional<QTime>(time));
        QVERIFY(reason.isEmpty());
    } else {
        QCOMPARE(parsed, std::nullopt);
        QVERIFY2(reason.contains(why), qPrintable(reason));
    }
}

QTEST_APPLESS_MAIN(TestTimeText)
#include "tst_timetext.moc"
