/*
 * Writes each sample as one line to standard error and flushes it, so that a reader gets the line
 * at once.
 */
#include "SampleTrace.h"

#include <cinttypes>
#include <cstdio>

namespace quivvo {

void traceSample(std::uint32_t idleMilliseconds, bool green, qint64 stopwatchMilliseconds)
{
    std::fprintf(stderr, "quivvoPad-sample: idle=%" PRIu32 " light=%s stopwatch=%lld\n", idleMilliseconds,
                 green ? "green" : "red", static_cast<long long>(stopwatchMilliseconds));
    std::fflush(stderr);
}

} // namespace quivvo
