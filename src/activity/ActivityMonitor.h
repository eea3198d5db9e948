#pragma once

#include <cstdint>
#include <optional>

namespace quivvo {

enum class StatusColour { Yellow, Red, Green };

/** What one sample decided: the light's colour and whether the idle stopwatch starts again from zero. */
struct IdleSample {
    StatusColour light = StatusColour::Red;
    bool restartStopwatch = false;
};

/** What samples taken every sampleIntervalMs would have shown, worked out after a stretch without them. */
struct CatchUpResult {
    StatusColour light = StatusColour::Red;
    /** When the stopwatch would have been restarted (monotonic milliseconds); nothing keeps it as it runs. */
    std::optional<std::int64_t> stopwatchRestartedAt;
};

/**
 * Tells the user's own input from the program's pointer movements by watching the system idle time.
 * Input happened since the previous sample when the idle time did not grow; it was the program's own while
 * LastActivity is set, which lasts until a sample sees the idle time grow again.
 */
class ActivityMonitor final {
public:
    /** Classifies a reading of the system idle time and remembers it for the next sample. */
    IdleSample sample(std::uint32_t idleMilliseconds);

    /** Called before the program moves the pointer itself: the coming drop in idle time is not the user's. */
    void ownMovementStarting() { LastActivity = 1; }

    static constexpr std::int64_t sampleIntervalMs = 500;

    /**
     * Takes one reading after a stretch in which nobody looked (the window hidden), and works out what samples
     * every sampleIntervalMs would have shown by now: the last input lies idleMilliseconds before now; if the
     * program moved the pointer since the last sample, its return movement ended at movementEndedAt. Input that
     * is the program's own never restarts the stopwatch; the user's input more than a second after such a
     * movement does (samples would have seen the idle time grow in between); input closer to it is taken as the
     * user still busy at the nudge, which samples would not have counted either.
     */
    CatchUpResult catchUp(std::int64_t lastSampleAt, std::int64_t now, std::uint32_t idleMilliseconds,
                          std::optional<std::int64_t> movementEndedAt);

    /** The idle milliseconds read at the previous sample; 0 before the first. */
    std::uint32_t LastIdleTime = 0;
    /** 1 while the program's own movement has not yet been followed by a growing idle time; otherwise 0. */
    int LastActivity = 0;
};

} // namespace quivvo
