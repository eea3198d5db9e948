#include "PumpDelay.h"

#include <QEventLoop>
#include <QTimer>

namespace quivvo {

void pumpDelay(std::uint32_t milliseconds, const std::function<std::uint32_t()>& tickCount)
{
    // Sleep in a nested event loop until the deadline; a loop ended early by a nested handler's own wait is
    // simply entered again. Unsigned arithmetic keeps the wait right across the tick counter's wrap.
    const std::uint32_t started = tickCount();
    for (;;) {
        const std::uint32_t elapsed = tickCount() - started;
        if (elapsed >= milliseconds) {
            return;
        }
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        deadline.setTimerType(Qt::PreciseTimer);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        deadline.start(static_cast<int>(milliseconds - elapsed));
        // Once the application has been told to quit, every event loop entered returns -1 at once: waiting on
        // would spin a core until the deadline and hold up the quit, so the wait ends here.
        if (loop.exec() < 0) {
            return;
        }
    }
}

} // namespace quivvo
