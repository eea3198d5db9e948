#pragma once

#include <cstdint>

namespace quivvo {

enum class StatusColour { Yellow, Red, Green };

/** What one sample decided: the light's colour and whether the idle stopwatch starts again from zero. */
struct IdleSample {
    StatusColour light = StatusColour::Red;
    bool restartStopwatch = false;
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

    /** The idle milliseconds read at the previous sample; 0 before the first. */
    std::uint32_t LastIdleTime = 0;
    /** 1 while the program's own movement has not yet been followed by a growing idle time; otherwise 0. */
    int LastActivity = 0;
};

} // namespace quivvo
