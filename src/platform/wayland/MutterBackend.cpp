#include "MutterBackend.h"

#include "../MonotonicTicks.h"
#include "SessionBus.h"

namespace quivvo::platform {

// Placeholder until the D-Bus side lands: reports Mutter as absent.
std::unique_ptr<MutterIdleClock> MutterIdleClock::create(std::shared_ptr<SessionBus>)
{
    return nullptr;
}

MutterIdleClock::MutterIdleClock(std::shared_ptr<SessionBus> bus) : m_bus(std::move(bus)), m_start(monotonicTickCount())
{
}

std::uint32_t MutterIdleClock::idleMilliseconds()
{
    return monotonicTickCount() - m_start;
}

std::uint32_t MutterIdleClock::tickCount()
{
    return monotonicTickCount();
}

std::unique_ptr<MutterRemoteDesktopPointer> MutterRemoteDesktopPointer::create(std::shared_ptr<SessionBus>)
{
    return nullptr;
}

MutterRemoteDesktopPointer::MutterRemoteDesktopPointer(std::shared_ptr<SessionBus> bus) : m_bus(std::move(bus)) {}
MutterRemoteDesktopPointer::~MutterRemoteDesktopPointer() = default;
void MutterRemoteDesktopPointer::moveBy(int, int) {}
std::optional<PointerPosition> MutterRemoteDesktopPointer::position()
{
    return std::nullopt;
}
void MutterRemoteDesktopPointer::moveTo(PointerPosition) {}

} // namespace quivvo::platform
