/*
 * Measures time as the difference between two readings of one clock function, so the clock's
 * origin does not matter.
 */
#include "Stopwatch.h"

#include <chrono>

namespace quivvo {

Stopwatch::Stopwatch(std::function<qint64()> clock) : m_clock(std::move(clock))
{
    if (!m_clock) {
        m_clock = [] {
            return static_cast<qint64>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                           std::chrono::steady_clock::now().time_since_epoch())
                                           .count());
        };
    }
    // Must follow the fallback above: it calls m_clock, and calling an empty std::function throws.
    restart();
}

void Stopwatch::restart()
{
    m_startedAt = m_clock();
}

qint64 Stopwatch::elapsedMilliseconds() const
{
    return m_clock() - m_startedAt;
}

} // namespace quivvo
