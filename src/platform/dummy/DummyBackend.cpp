/*
 * Backs the idle clock and the pointer with separate in-memory state, so moving the pointer never
 * resets the idle time.
 */
#include "DummyBackend.h"

#include "../MonotonicTicks.h"

namespace quivvo::platform {

DummyIdleClock::DummyIdleClock() : m_start(monotonicTickCount()) {}

std::uint32_t DummyIdleClock::idleMilliseconds()
{
    // Unsigned subtraction survives a wrap of the 32-bit count: start 0xFFFFFFF0, now 0x10, gives
    // 32.
    return monotonicTickCount() - m_start;
}

std::uint32_t DummyIdleClock::tickCount()
{
    return monotonicTickCount();
}

std::string DummyIdleClock::source() const
{
    return "nowhere: the stopwatch counts from the program's start";
}

void DummyPointerInjector::moveBy(int dx, int dy)
{
    m_position.x += dx;
    m_position.y += dy;
}

std::optional<PointerPosition> DummyPointerInjector::position()
{
    return m_position;
}

void DummyPointerInjector::moveTo(PointerPosition where)
{
    m_position = where;
}

} // namespace quivvo::platform
