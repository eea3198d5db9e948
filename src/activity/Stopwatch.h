#pragma once

#include <functional>
#include <QtGlobal>

namespace quivvo {

/** Elapsed whole milliseconds over a monotonic clock that tests can replace. */
class Stopwatch final {
public:
    /** @param clock monotonic milliseconds; the steady clock when empty. */
    explicit Stopwatch(std::function<qint64()> clock = {});

    /** Sets the elapsed time to zero and starts counting. */
    void restart();

    /** Counts from an earlier moment of its clock, as if restarted then. */
    void restartAt(qint64 monotonicMilliseconds) { m_startedAt = monotonicMilliseconds; }

    /** The clock's reading now, in the milliseconds restartAt() takes. */
    qint64 now() const { return m_clock(); }
    qint64 elapsedMilliseconds() const;

private:
    std::function<qint64()> m_clock;
    qint64 m_startedAt = 0;
};

} // namespace quivvo
