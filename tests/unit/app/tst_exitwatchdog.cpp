// The watch over the toolkit's teardown: it ends the program with its own exit code when the limit passes after
// it was armed, and never when the teardown finishes first or it was never armed.

#include "app/ExitWatchdog.h"

#include <atomic>
#include <QElapsedTimer>
#include <QTest>
#include <thread>

using quivvo::ExitWatchdog;
using namespace std::chrono_literals;

class TestExitWatchdog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aTeardownThatDoesNotFinishIsEndedWithTheProgramsCode()
    {
        std::atomic<int> ended{-1};
        QElapsedTimer timer;
        ExitWatchdog watchdog(100ms, [&](int code) { ended = code; });
        timer.start();
        watchdog.arm(3);
        watchdog.arm(5); // a second arming changes nothing
        QTRY_COMPARE_WITH_TIMEOUT(ended.load(), 3, 5'000);
        QVERIFY2(timer.elapsed() >= 100, qPrintable(QString::number(timer.elapsed())));
    }

    void aTeardownThatFinishesIsLeftAlone_data()
    {
        QTest::addColumn<bool>("armed");
        QTest::newRow("armed, then the teardown finishes") << true;
        QTest::newRow("never armed") << false;
    }

    void aTeardownThatFinishesIsLeftAlone()
    {
        QFETCH(bool, armed);
        std::atomic<int> ended{-1};
        {
            ExitWatchdog watchdog(100ms, [&](int code) { ended = code; });
            if (armed) {
                watchdog.arm(0);
            }
            std::this_thread::sleep_for(20ms);
        } // the teardown finished
        std::this_thread::sleep_for(200ms);
        QCOMPARE(ended.load(), -1);
    }
};

QTEST_GUILESS_MAIN(TestExitWatchdog)
#include "tst_exitwatchdog.moc"
