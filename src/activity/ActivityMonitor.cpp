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

} // namespace quivvo
