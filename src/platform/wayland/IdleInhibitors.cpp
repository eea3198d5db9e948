#include "IdleInhibitors.h"

#include "SessionBus.h"

namespace quivvo::platform {

// Placeholder until the D-Bus side lands: reports no screen saver.
std::unique_ptr<ScreenSaverInhibitor> ScreenSaverInhibitor::create(std::shared_ptr<SessionBus>)
{
    return nullptr;
}

ScreenSaverInhibitor::ScreenSaverInhibitor(std::shared_ptr<SessionBus> bus, unsigned cookie)
    : m_bus(std::move(bus)), m_cookie(cookie)
{
}

ScreenSaverInhibitor::~ScreenSaverInhibitor() = default;

bool ScreenSaverInhibitor::active() const
{
    return false;
}

} // namespace quivvo::platform
