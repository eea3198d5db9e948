#include "PortalPointer.h"

#include "SessionBus.h"

namespace quivvo::platform {

// Placeholder until the portal side lands: reports no portal.
std::unique_ptr<PortalPointerInjector> PortalPointerInjector::create(std::shared_ptr<SessionBus>, std::string)
{
    return nullptr;
}

PortalPointerInjector::PortalPointerInjector(std::shared_ptr<SessionBus> bus, std::string tokenFile)
    : m_bus(std::move(bus)), m_tokenFile(std::move(tokenFile))
{
}

PortalPointerInjector::~PortalPointerInjector() = default;
void PortalPointerInjector::moveBy(int, int) {}
std::optional<PointerPosition> PortalPointerInjector::position()
{
    return std::nullopt;
}
void PortalPointerInjector::moveTo(PointerPosition) {}

} // namespace quivvo::platform
