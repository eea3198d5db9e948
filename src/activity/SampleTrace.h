#pragma once

#include <cstdint>
#include <QtGlobal>

namespace quivvo {

/**
 * Hears of every sample of the activity monitor: the idle reading, the light it gave and the stopwatch after
 * it. The shipped program keeps it silent; the program the end-to-end tests build writes one line per sample to
 * standard error, so a test can follow the window where the desktop takes no screenshots.
 */
void traceSample(std::uint32_t idleMilliseconds, bool green, qint64 stopwatchMilliseconds);

} // namespace quivvo
