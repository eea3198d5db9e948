#pragma once

#include <cstdint>

namespace quivvo::platform {

/**
 * The idle time of a desktop that only announces "idle after T" and "resumed". While idle, the last input
 * lies T before the announcement; while resumed, the user is at work and the idle time is 0. Tick counts wrap
 * at 2^32 ms like the system's, and unsigned arithmetic keeps the result right across the wrap.
 */
class IdleNotificationState final {
public:
    explicit IdleNotificationState(std::uint32_t timeoutMs) : m_timeout(timeoutMs) {}

    /** The desktop says the user has been idle for the time-out; now is the tick count it said so at. */
    void idled(std::uint32_t now)
    {
        m_idle = true;
        m_idledAt = now;
    }

    /** The desktop says input has come again. */
    void resumed() { m_idle = false; }

    bool idle() const { return m_idle; }
    std::uint32_t timeout() const { return m_timeout; }

    /** Milliseconds since the last input at the tick count now. */
    std::uint32_t idleMilliseconds(std::uint32_t now) const
    {
        return m_idle ? static_cast<std::uint32_t>(now - m_idledAt + m_timeout) : 0U;
    }

private:
    std::uint32_t m_timeout;
    std::uint32_t m_idledAt = 0;
    bool m_idle = false;
};

} // namespace quivvo::platform
