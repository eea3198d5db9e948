// Waiting with the user interface alive: the whole wait, handlers run inside it, and no spinning once the
// application has been told to end.

#include "common/PumpDelay.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using namespace quivvo;

class TestPumpDelay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void waitsTheWholeDelayWhileHandlersRun();
    void returnsAtOnceOnceTheApplicationIsQuitting();
};

void TestPumpDelay::waitsTheWholeDelayWhileHandlersRun()
{
    QElapsedTimer clock;
    clock.start();
    const auto ticks = [&clock] { return std::uint32_t(clock.elapsed()); };
    bool handled = false;
    QTimer::singleShot(20, this, [&handled] { handled = true; });
    pumpDelay(120, ticks);
    QVERIFY(clock.elapsed() >= 120);
    QVERIFY(handled);
}

void TestPumpDelay::returnsAtOnceOnceTheApplicationIsQuitting()
{
    // Log-out's SIGTERM ends the program through quit(); a wait that is running then must not keep the event loop
    // from ending, nor spin until its deadline (every event loop entered after quit() returns at once).
    QElapsedTimer clock;
    clock.start();
    int tickReads = 0;
    const auto ticks = [&clock, &tickReads] {
        ++tickReads;
        return std::uint32_t(clock.elapsed());
    };
    qint64 returnedAfter = -1;
    QTimer::singleShot(0, this, [&] {
        QTimer::singleShot(50, QCoreApplication::instance(), &QCoreApplication::quit);
        pumpDelay(5000, ticks);
        returnedAfter = clock.elapsed();
    });
    QCoreApplication::exec();
    QVERIFY2(returnedAfter >= 0 && returnedAfter < 5000, qPrintable(QString::number(returnedAfter)));
    // Start, after the first loop, and once more at the most: nothing like a busy loop.
    QVERIFY2(tickReads <= 3, qPrintable(QString::number(tickReads)));
}

QTEST_GUILESS_MAIN(TestPumpDelay)
#include "tst_pumpdelay.moc"
