#include "VirtualPointer.h"

#include "WaylandConnection.h"

#include <wlr-virtual-pointer-unstable-v1-client-protocol.h>

namespace quivvo::platform {

// Placeholder until the wlroots side lands: reports the protocol as absent.
std::unique_ptr<VirtualPointerInjector> VirtualPointerInjector::create(std::shared_ptr<WaylandConnection>)
{
    return nullptr;
}

VirtualPointerInjector::VirtualPointerInjector(std::shared_ptr<WaylandConnection> connection,
                                               zwlr_virtual_pointer_v1* pointer)
    : m_connection(std::move(connection)), m_pointer(pointer)
{
}

VirtualPointerInjector::~VirtualPointerInjector() = default;
void VirtualPointerInjector::moveBy(int, int) {}
std::optional<PointerPosition> VirtualPointerInjector::position()
{
    return std::nullopt;
}
void VirtualPointerInjector::moveTo(PointerPosition) {}

} // namespace quivvo::platform
