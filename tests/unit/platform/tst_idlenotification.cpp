// The idle time of desktops that only announce "idle after T" and "resumed", and what the activity monitor makes
// of such readings.

#include "activity/ActivityMonitor.h"
#include "platform/wayland/IdleNotificationState.h"

#include <cstdint>
#include <QTest>
#include <vector>

using quivvo::ActivityMonitor;
using quivvo::StatusColour;
using quivvo::platform::IdleNotificationState;

namespace {

// One step of a history: at tick `at`, the desktop says idle or resumed, or the program reads the idle time.
struct Step {
    enum Kind { Idled, Resumed, Read } kind;
    std::uint32_t at;
    std::uint32_t expected = 0; // for Read
};

} // namespace

Q_DECLARE_METATYPE(std::vector<Step>)

class TestIdleNotification : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readings_data()
    {
        QTest::addColumn<std::uint32_t>("timeout");
        QTest::addColumn<std::vector<Step>>("history");

        QTest::newRow("before any announcement the user counts as present")
            << 500U << std::vector<Step>{{Step::Read, 1000, 0}, {Step::Read, 5000, 0}};
        QTest::newRow("idle counts from the last input, the time-out before the announcement")
            << 500U
            << std::vector<Step>{{Step::Idled, 10'000}, {Step::Read, 10'000, 500}, {Step::Read, 12'345, 2845}};
        QTest::newRow("resumed reads 0 until the next announcement")
            << 500U
            << std::vector<Step>{{Step::Idled, 10'000}, {Step::Resumed, 20'000}, {Step::Read, 20'001, 0},
                                 {Step::Read, 20'400, 0}, {Step::Idled, 20'600}, {Step::Read, 21'100, 1000}};
        QTest::newRow("a later announcement replaces the earlier one")
            << 1000U << std::vector<Step>{{Step::Idled, 100}, {Step::Idled, 9000}, {Step::Read, 9500, 1500}};
        QTest::newRow("the tick count wraps between announcement and reading")
            << 500U << std::vector<Step>{{Step::Idled, 0xFFFF'FF00U}, {Step::Read, 0x0000'0100U, 0x200 + 500}};
        QTest::newRow("the idle time itself wraps after 49.7 days, like the system's")
            << 500U << std::vector<Step>{{Step::Idled, 1000}, {Step::Read, 1000 + 0xFFFF'FE0CU, 0}};
    }

    void readings()
    {
        QFETCH(std::uint32_t, timeout);
        QFETCH(std::vector<Step>, history);
        IdleNotificationState state(timeout);
        for (const Step& step : history) {
            switch (step.kind) {
            case Step::Idled:
                state.idled(step.at);
                break;
            case Step::Resumed:
                state.resumed();
                break;
            case Step::Read:
                QCOMPARE(state.idleMilliseconds(step.at), step.expected);
                break;
            }
        }
    }

    // Samples every 500 ms over such a clock: a busy user keeps the light green, a quiet one turns it red once
    // the desktop has said so, and the program's own movement is never taken for the user's.
    void monitorOverAnnouncements()
    {
        IdleNotificationState state(500);
        ActivityMonitor monitor;
        std::uint32_t now = 100'000;
        auto sample = [&] {
            now += 500;
            return monitor.sample(state.idleMilliseconds(now));
        };

        // The user types: the desktop never says idle. The first sample compares with 0 and is green too.
        QCOMPARE(sample().light, StatusColour::Green);
        QCOMPARE(sample().light, StatusColour::Green);
        QVERIFY(sample().restartStopwatch);

        // The user stops; the desktop says idle 500 ms later, and from then on the reading grows: red.
        state.idled(now + 200);
        QCOMPARE(sample().light, StatusColour::Red);
        const auto quiet = sample();
        QCOMPARE(quiet.light, StatusColour::Red);
        QVERIFY(!quiet.restartStopwatch);

        // The program moves the pointer: the desktop says resumed, then idle again after the time-out.
        monitor.ownMovementStarting();
        state.resumed();
        const auto afterMove = sample();
        QCOMPARE(afterMove.light, StatusColour::Red);
        QVERIFY(!afterMove.restartStopwatch);
        state.idled(now + 100);
        QCOMPARE(sample().light, StatusColour::Red); // the reading grew: the movement is over

        // The user comes back.
        state.resumed();
        const auto back = sample();
        QCOMPARE(back.light, StatusColour::Green);
        QVERIFY(back.restartStopwatch);
    }
};

QTEST_GUILESS_MAIN(TestIdleNotification)
#include "tst_idlenotification.moc"
