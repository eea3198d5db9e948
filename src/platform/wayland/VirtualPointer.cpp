#include "VirtualPointer.h"

#include "../MonotonicTicks.h"
#include "WaylandConnection.h"

#include <wayland-client.h>
#include <wlr-virtual-pointer-unstable-v1-client-protocol.h>

namespace quivvo::platform {

std::unique_ptr<VirtualPointerInjector> VirtualPointerInjector::create(std::shared_ptr<WaylandConnection> connection)
{
    auto* manager =
        static_cast<zwlr_virtual_pointer_manager_v1*>(connection->bind(&zwlr_virtual_pointer_manager_v1_interface, 1));
    if (manager == nullptr) {
        return nullptr;
    }
    // A null seat would let the compositor pick one; the program's idle clock watches the first seat, so the
    // movement goes there too.
    zwlr_virtual_pointer_v1* pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(manager, connection->seat());
    // The pointer outlives its manager; nothing else is asked of the manager.
    zwlr_virtual_pointer_manager_v1_destroy(manager);
    std::unique_ptr<VirtualPointerInjector> injector(new VirtualPointerInjector(connection, pointer));
    // A compositor that refuses the request answers with a protocol error, which fails the connection here.
    if (!connection->roundtrip()) {
        return nullptr;
    }
    return injector;
}

VirtualPointerInjector::VirtualPointerInjector(std::shared_ptr<WaylandConnection> connection,
                                               zwlr_virtual_pointer_v1* pointer)
    : m_connection(std::move(connection)), m_pointer(pointer)
{
}

VirtualPointerInjector::~VirtualPointerInjector()
{
    zwlr_virtual_pointer_v1_destroy(m_pointer);
    wl_display_flush(m_connection->display());
}

void VirtualPointerInjector::moveBy(int dx, int dy)
{
    // With the compositor gone there is no one to move the pointer for.
    if (m_connection->failed()) {
        return;
    }
    zwlr_virtual_pointer_v1_motion(m_pointer, monotonicTickCount(), wl_fixed_from_int(dx), wl_fixed_from_int(dy));
    zwlr_virtual_pointer_v1_frame(m_pointer);
    // Requests wait in the buffer until something flushes it; the way back follows 50 ms later, so send this
    // step now and wait until the compositor has taken it as input.
    m_connection->roundtrip();
}

std::optional<PointerPosition> VirtualPointerInjector::position()
{
    return std::nullopt;
}

void VirtualPointerInjector::moveTo(PointerPosition) {}

} // namespace quivvo::platform
