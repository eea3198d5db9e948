// The idle classification that tells the user's input from the program's own pointer movements.

#include "activity/ActivityMonitor.h"

#include <QTest>

using quivvo::ActivityMonitor;
using quivvo::StatusColour;

Q_DECLARE_METATYPE(StatusColour)

class TestActivityMonitor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void transitions_data();
    void transitions();
    void firstSample_data();
    void firstSample();
    void ownMovementWhileIdle();
    void ownMovementWhileBusy();
    void idleValuesNearTheTopOfTheRange();
};

void TestActivityMonitor::transitions_data()
{
    QTest::addColumn<int>("lastActivity");
    QTest::addColumn<uint>("lastIdle");
    QTest::addColumn<uint>("idle");
    QTest::addColumn<StatusColour>("light");
    QTest::addColumn<bool>("restart");
    QTest::addColumn<int>("lastActivityAfter");

    // Watching: growing idle time means no input; equal or smaller means fresh input by the user.
    QTest::newRow("watching, grew") << 0 << 1000u << 1500u << StatusColour::Red << false << 0;
    QTest::newRow("watching, dropped") << 0 << 1500u << 20u << StatusColour::Green << true << 0;
    QTest::newRow("watching, equal") << 0 << 700u << 700u << StatusColour::Green << true << 0;
    // Input whose latest event lies further back than at the previous sample still reads as growth.
    QTest::newRow("watching, input but older") << 0 << 100u << 400u << StatusColour::Red << false << 0;
    // Own movement pending: red either way; only growth ends the pending state.
    QTest::newRow("pending, dropped") << 1 << 90000u << 30u << StatusColour::Red << false << 1;
    QTest::newRow("pending, equal") << 1 << 30u << 30u << StatusColour::Red << false << 1;
    QTest::newRow("pending, grew") << 1 << 30u << 530u << StatusColour::Red << false << 0;
}

void TestActivityMonitor::transitions()
{
    QFETCH(int, lastActivity);
    QFETCH(uint, lastIdle);
    QFETCH(uint, idle);
    QFETCH(StatusColour, light);
    QFETCH(bool, restart);
    QFETCH(int, lastActivityAfter);

    ActivityMonitor monitor;
    monitor.LastActivity = lastActivity;
    monitor.LastIdleTime = lastIdle;
    const auto result = monitor.sample(idle);
    QCOMPARE(result.light, light);
    QCOMPARE(result.restartStopwatch, restart);
    QCOMPARE(monitor.LastActivity, lastActivityAfter);
    QCOMPARE(monitor.LastIdleTime, idle);
}

void TestActivityMonitor::firstSample_data()
{
    QTest::addColumn<uint>("idle");
    QTest::addColumn<StatusColour>("light");
    QTest::newRow("any idle time") << 1u << StatusColour::Red;
    QTest::newRow("long idle") << 3600000u << StatusColour::Red;
    QTest::newRow("exactly zero") << 0u << StatusColour::Green;
}

void TestActivityMonitor::firstSample()
{
    QFETCH(uint, idle);
    QFETCH(StatusColour, light);
    ActivityMonitor monitor;
    QCOMPARE(monitor.LastIdleTime, 0u);
    QCOMPARE(monitor.sample(idle).light, light);
}

void TestActivityMonitor::ownMovementWhileIdle()
{
    // Idle for minutes, then the program moves the pointer.
    ActivityMonitor monitor;
    monitor.sample(299000);
    monitor.sample(299500);
    monitor.ownMovementStarting();
    auto after = monitor.sample(450); // fresh input, but ours
    QCOMPARE(after.light, StatusColour::Red);
    QVERIFY(!after.restartStopwatch);
    QCOMPARE(monitor.LastActivity, 1);
    after = monitor.sample(950); // grew: the flag clears, still red
    QCOMPARE(after.light, StatusColour::Red);
    QCOMPARE(monitor.LastActivity, 0);
    after = monitor.sample(10); // the user's own input now counts
    QCOMPARE(after.light, StatusColour::Green);
    QVERIFY(after.restartStopwatch);
}

void TestActivityMonitor::ownMovementWhileBusy()
{
    // The user types steadily: readings stay small and never grow until a pause.
    ActivityMonitor monitor;
    monitor.sample(40);
    monitor.ownMovementStarting();
    for (const uint idle : {30u, 20u, 20u, 5u}) {
        const auto result = monitor.sample(idle);
        QCOMPARE(result.light, StatusColour::Red);
        QVERIFY(!result.restartStopwatch);
    }
    QCOMPARE(monitor.LastActivity, 1);
    QCOMPARE(monitor.sample(505).light, StatusColour::Red); // a pause of one sample
    QCOMPARE(monitor.LastActivity, 0);
    QCOMPARE(monitor.sample(12).light, StatusColour::Green);
}

void TestActivityMonitor::idleValuesNearTheTopOfTheRange()
{
    // Readings are unsigned: values above 2^31 must not be taken for negative ones.
    ActivityMonitor monitor;
    monitor.LastIdleTime = 0x7FFFFFF0u;
    QCOMPARE(monitor.sample(0xFFFFFFF0u).light, StatusColour::Red);
    QCOMPARE(monitor.sample(0x10u).light, StatusColour::Green);
}

QTEST_APPLESS_MAIN(TestActivityMonitor)
#include "tst_activitymonitor.moc"
