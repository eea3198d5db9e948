#include "ExitWatchdog.h"

#include <cstdio>
#include <cstdlib>

namespace quivvo {

ExitWatchdog::ExitWatchdog(std::chrono::milliseconds limit, End end)
    : m_limit(limit), m_end(end ? std::move(end) : End([](int code) { std::_Exit(code); }))
{
}

ExitWatchdog::~ExitWatchdog()
{
    disarm();
}

void ExitWatchdog::arm(int code)
{
    const std::lock_guard lock(m_mutex);
    if (m_thread.joinable() || m_disarmed) {
        return;
    }
    m_thread = std::thread([this, code] { watch(code); });
}

void ExitWatchdog::disarm()
{
    {
        const std::lock_guard lock(m_mutex);
        m_disarmed = true;
    }
    m_finished.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void ExitWatchdog::watch(int code)
{
    std::unique_lock lock(m_mutex);
    if (m_finished.wait_for(lock, m_limit, [this] { return m_disarmed; })) {
        return;
    }
    lock.unlock();
    // Qt's logging is half gone by now; standard error is all there is.
    std::fprintf(stderr, "quivvoPad: the window system's connection did not close within %lld ms; ending without it\n",
                 static_cast<long long>(m_limit.count()));
    std::fflush(stderr);
    m_end(code);
}

} // namespace quivvo
