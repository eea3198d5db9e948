#include "FakeInput.h"

#include "WaylandConnection.h"

#include <fake-input-client-protocol.h>

namespace quivvo::platform {

std::unique_ptr<FakeInputPointerInjector>
FakeInputPointerInjector::create(std::shared_ptr<WaylandConnection> connection)
{
    // KWin announces the global only to programs it trusts with it (an installed desktop file that asks for it),
    // so its presence is the permission.
    auto* pointer = static_cast<org_kde_kwin_fake_input*>(connection->bind(&org_kde_kwin_fake_input_interface, 1));
    if (pointer == nullptr) {
        return nullptr;
    }
    org_kde_kwin_fake_input_authenticate(pointer, "quivvoPad", "keeps the session from going idle");
    std::unique_ptr<FakeInputPointerInjector> injector(new FakeInputPointerInjector(connection, pointer));
    if (!connection->roundtrip()) {
        return nullptr;
    }
    return injector;
}

FakeInputPointerInjector::FakeInputPointerInjector(std::shared_ptr<WaylandConnection> connection,
                                                   org_kde_kwin_fake_input* pointer)
    : m_connection(std::move(connection)), m_pointer(pointer)
{
}

FakeInputPointerInjector::~FakeInputPointerInjector()
{
    // The interface has no destructor request: KWin lets go of it when the connection closes.
    org_kde_kwin_fake_input_destroy(m_pointer);
}

void FakeInputPointerInjector::moveBy(int dx, int dy)
{
    if (m_connection->failed()) {
        return;
    }
    org_kde_kwin_fake_input_pointer_motion(m_pointer, wl_fixed_from_int(dx), wl_fixed_from_int(dy));
    // The way back follows 50 ms later: KWin has to have taken this step by then, or the two may merge.
    m_connection->roundtrip();
}

std::optional<PointerPosition> FakeInputPointerInjector::position()
{
    return std::nullopt;
}

void FakeInputPointerInjector::moveTo(PointerPosition) {}

} // namespace quivvo::platform
