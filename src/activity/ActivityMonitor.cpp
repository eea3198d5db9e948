#include "ActivityMonitor.h"

namespace quivvo {

IdleSample ActivityMonitor::sample(std::uint32_t idleMilliseconds)
{
    const bool grew = idleMilliseconds > LastIdleTime;
    IdleSample result;
    if (LastActivity != 0 || grew) {
        result.light = StatusColour::Red;
    } else {
        result.light = StatusColour::Green;
        result.restartStopwatch = true;
    }
    if (grew && LastActivity != 0) {
        LastActivity = 0;
    }
    LastIdleTime = idleMilliseconds;
    return result;
}

CatchUpResult ActivityMonitor::catchUp(std::int64_t lastSampleAt, std::int64_t now, std::uint32_t idleMilliseconds,
                                       std::optional<std::int64_t> movementEndedAt)
{
    // The return movement lands a few milliseconds after it is sent; input that close to it is the program's.
    constexpr std::int64_t ownInputSlackMs = 100;
    // Samples need two readings after a movement, a sample interval apart, to see the idle time grow again.
    constexpr std::int64_t flagClearsAfterMs = 2 * sampleIntervalMs;

    CatchUpResult result;
    const std::int64_t lastInputAt = now - static_cast<std::int64_t>(idleMilliseconds);
    const bool movedSince = movementEndedAt && *movementEndedAt > lastSampleAt;
    if (lastInputAt <= lastSampleAt) {
        // Nothing happened since the last sample: every sample in between saw the idle time grow.
        LastActivity = 0;
    } else if (movedSince && lastInputAt <= *movementEndedAt + ownInputSlackMs) {
        // The latest input is the program's own movement.
        LastActivity = now - *movementEndedAt < flagClearsAfterMs ? 1 : 0;
    } else if (movedSince && lastInputAt - *movementEndedAt < flagClearsAfterMs) {
        // The user was still at work when the pointer moved: no sample saw the idle time grow in between, so none
        // took this input for the user's, and the first one that saw it grow came after it.
        LastActivity = now - lastInputAt < sampleIntervalMs ? 1 : 0;
    } else {
        // The user's own input: the first sample after it restarted the stopwatch; it is green only while that
        // input is within the last sample interval.
        LastActivity = 0;
        result.stopwatchRestartedAt = lastInputAt;
        if (idleMilliseconds < sampleIntervalMs) {
            result.light = StatusColour::Green;
        }
    }
    LastIdleTime = idleMilliseconds;
    return result;
}

} // namespace quivvo
