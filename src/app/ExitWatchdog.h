#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace quivvo {

/**
 * Ends the program with its exit code when the toolkit's own teardown does not finish. Once armed (everything of
 * ours saved and let go), the window system's library is given @p limit to close its connection; Qt 6.4's Wayland
 * client can wait forever there for its event thread, which waits on a read that never comes, and a program that
 * never ends holds up the log-out. Disarmed, or destroyed, before the limit, it does nothing.
 */
class ExitWatchdog {
public:
    using End = std::function<void(int code)>;

    /** @p end ends the process (std::_Exit by default); a test hands in its own. */
    explicit ExitWatchdog(std::chrono::milliseconds limit = std::chrono::seconds(5), End end = {});
    ~ExitWatchdog();
    ExitWatchdog(const ExitWatchdog&) = delete;
    ExitWatchdog& operator=(const ExitWatchdog&) = delete;

    /** From now on the limit runs; @p code is what the program ends with if it passes. Arming twice does nothing. */
    void arm(int code);
    /** The teardown finished: nothing more happens. */
    void disarm();

private:
    void watch(int code);

    std::chrono::milliseconds m_limit;
    End m_end;
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_disarmed = false;
    std::thread m_thread;
};

} // namespace quivvo
