// A window nobody can see takes no samples; when it comes back, the monitor works out what samples every 500 ms
// would have shown. Each row is a history of the user's input and the program's nudges, run both ways.

#include "activity/ActivityMonitor.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <QTest>
#include <vector>

using quivvo::ActivityMonitor;
using quivvo::StatusColour;

namespace {

constexpr std::int64_t returnAfterMs = 50; // the way back follows the way out

struct History {
    std::vector<std::int64_t> userInput; // moments of the user's input, in ms since the window was made
    std::vector<std::int64_t> nudges;    // moments the program moves the pointer
    std::int64_t hiddenAt = 0;           // the window goes into the tray
    std::int64_t shownAt = 0;            // and comes back
};

// The desktop's idle time at a moment: since the latest input of anybody, the program's movements included (a
// reading taken at the very moment of a nudge comes before its movement).
std::uint32_t idleAt(const History& history, std::int64_t at)
{
    std::int64_t latest = 0;
    for (const std::int64_t input : history.userInput) {
        if (input <= at) {
            latest = std::max(latest, input);
        }
    }
    for (const std::int64_t nudge : history.nudges) {
        for (const std::int64_t movement : {nudge, nudge + returnAfterMs}) {
            if (movement < at) {
                latest = std::max(latest, movement);
            }
        }
    }
    return static_cast<std::uint32_t>(at - latest);
}

struct Seen {
    StatusColour light = StatusColour::Yellow;
    std::int64_t stopwatchStartedAt = 0;
};

// Samples every 500 ms the whole time, as a window that can be seen takes them: the timer starts with the window,
// stops for each movement and starts afresh after it.
Seen sampledContinuously(const History& history)
{
    ActivityMonitor monitor;
    Seen seen;
    std::int64_t nextSample = ActivityMonitor::sampleIntervalMs;
    std::size_t nudge = 0;
    while (true) {
        if (nudge < history.nudges.size() && history.nudges[nudge] <= nextSample &&
            history.nudges[nudge] <= history.shownAt) {
            monitor.ownMovementStarting();
            nextSample = history.nudges[nudge] + returnAfterMs + ActivityMonitor::sampleIntervalMs;
            ++nudge;
            continue;
        }
        if (nextSample > history.shownAt) {
            return seen;
        }
        const auto result = monitor.sample(idleAt(history, nextSample));
        seen.light = result.light;
        if (result.restartStopwatch) {
            seen.stopwatchStartedAt = nextSample;
        }
        nextSample += ActivityMonitor::sampleIntervalMs;
    }
}

// Samples until the window is hidden, then reads the idle time only just before each nudge and when the window
// comes back, catching up each time.
Seen sampledWhenSeen(const History& history)
{
    ActivityMonitor monitor;
    Seen seen;
    std::int64_t lastSampleAt = 0;
    std::optional<std::int64_t> movementEndedAt;
    std::int64_t nextSample = ActivityMonitor::sampleIntervalMs;
    std::size_t nudge = 0;
    auto catchUp = [&](std::int64_t at) {
        const auto result = monitor.catchUp(lastSampleAt, at, idleAt(history, at), movementEndedAt);
        seen.light = result.light;
        if (result.stopwatchRestartedAt) {
            seen.stopwatchStartedAt = *result.stopwatchRestartedAt;
        }
        lastSampleAt = at;
    };
    while (true) {
        const bool nudgeNext = nudge < history.nudges.size() && history.nudges[nudge] <= history.shownAt &&
                               (history.nudges[nudge] <= nextSample || nextSample > history.hiddenAt);
        if (nudgeNext) {
            const std::int64_t at = history.nudges[nudge++];
            if (at > history.hiddenAt) {
                catchUp(at);
            }
            monitor.ownMovementStarting();
            movementEndedAt = at + returnAfterMs;
            nextSample = at + returnAfterMs + ActivityMonitor::sampleIntervalMs;
            continue;
        }
        if (nextSample > history.hiddenAt) {
            catchUp(history.shownAt);
            return seen;
        }
        const auto result = monitor.sample(idleAt(history, nextSample));
        seen.light = result.light;
        if (result.restartStopwatch) {
            seen.stopwatchStartedAt = nextSample;
        }
        lastSampleAt = nextSample;
        nextSample += ActivityMonitor::sampleIntervalMs;
    }
}

std::vector<std::int64_t> busy(std::int64_t from, std::int64_t to, std::int64_t every = 100)
{
    std::vector<std::int64_t> moments;
    for (std::int64_t at = from; at <= to; at += every) {
        moments.push_back(at);
    }
    return moments;
}

std::vector<std::int64_t> joined(std::vector<std::int64_t> a, const std::vector<std::int64_t>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    std::sort(a.begin(), a.end());
    return a;
}

} // namespace

Q_DECLARE_METATYPE(History)

class TestIdleCatchUp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sameAsContinuousSampling_data()
    {
        QTest::addColumn<History>("history");
        const std::vector<std::int64_t> everyMinute{60'000, 120'000, 180'000};

        QTest::newRow("input only before hiding, long idle over nudges")
            << History{{1'000}, everyMinute, 5'000, 200'000};
        QTest::newRow("input between two nudges") << History{{1'000, 90'000}, everyMinute, 5'000, 200'000};
        QTest::newRow("input after the last nudge") << History{{1'000, 190'000}, everyMinute, 5'000, 200'000};
        QTest::newRow("input before the first nudge, none after")
            << History{{1'000, 30'000}, everyMinute, 5'000, 200'000};
        QTest::newRow("busy user at the nudge, quiet after")
            << History{joined({1'000}, busy(59'000, 60'400)), everyMinute, 5'000, 100'000};
        QTest::newRow("busy user at the nudge, a pause, then input")
            << History{joined({1'000, 62'000}, busy(59'000, 60'400)), everyMinute, 5'000, 100'000};
        // Busy for a second or more before each nudge, so that samples see the work begin wherever they fall.
        QTest::newRow("busy user at two nudges")
            << History{joined(busy(59'000, 60'300), busy(119'000, 120'200)), everyMinute, 5'000, 150'000};
        QTest::newRow("no nudge while hidden, input before coming back")
            << History{{1'000, 30'000}, {}, 5'000, 40'000};
        QTest::newRow("hidden right after input, back a day later")
            << History{{4'900}, busy(60'000, 86'400'000, 60'000), 5'000, 86'430'000};
        QTest::newRow("input in the last second before coming back")
            << History{{1'000, 199'000}, everyMinute, 5'000, 200'000};
    }

    void sameAsContinuousSampling()
    {
        QFETCH(History, history);
        const Seen continuous = sampledContinuously(history);
        const Seen caughtUp = sampledWhenSeen(history);
        // The stopwatch, within one sample interval of what samples would have shown.
        QVERIFY2(std::abs(continuous.stopwatchStartedAt - caughtUp.stopwatchStartedAt) <=
                     ActivityMonitor::sampleIntervalMs,
                 qPrintable(QStringLiteral("restarted at %1 by samples, %2 caught up")
                                .arg(continuous.stopwatchStartedAt)
                                .arg(caughtUp.stopwatchStartedAt)));
        // The light, unless the latest input is so recent that whether a sample has seen it yet depends on where
        // the samples fall.
        if (idleAt(history, history.shownAt) >= ActivityMonitor::sampleIntervalMs) {
            QCOMPARE(caughtUp.light, continuous.light);
        }
    }

    void ownMovementNeverRestartsTheStopwatch()
    {
        ActivityMonitor monitor;
        monitor.sample(5'000);
        monitor.ownMovementStarting();
        // Read 10 s after the movement ended, with nothing since: red, the stopwatch runs on, the flag cleared.
        const auto result = monitor.catchUp(1'000, 11'050, 10'000, 1'050);
        QCOMPARE(result.light, StatusColour::Red);
        QVERIFY(!result.stopwatchRestartedAt);
        QCOMPARE(monitor.LastActivity, 0);
        QCOMPARE(monitor.LastIdleTime, 10'000U);
    }
};

QTEST_GUILESS_MAIN(TestIdleCatchUp)
#include "tst_idlecatchup.moc"
