/*
 * Discards each sample, so callers need no condition around the call.
 */
#include "SampleTrace.h"

namespace quivvo {

void traceSample(std::uint32_t, bool, qint64) {}

} // namespace quivvo
