#include "FakeInput.h"

#include "WaylandConnection.h"

#include <fake-input-client-protocol.h>

namespace quivvo::platform {

// Placeholder until the KWin side lands: reports the protocol as absent.
std::unique_ptr<FakeInputPointerInjector> FakeInputPointerInjector::create(std::shared_ptr<WaylandConnection>)
{
    return nullptr;
}

FakeInputPointerInjector::FakeInputPointerInjector(std::shared_ptr<WaylandConnection> connection,
                                               org_kde_kwin_fake_input* pointer)
    : m_connection(std::move(connection)), m_pointer(pointer)
{
}

FakeInputPointerInjector::~FakeInputPointerInjector() = default;
void FakeInputPointerInjector::moveBy(int, int) {}
std::optional<PointerPosition> FakeInputPointerInjector::position()
{
    return std::nullopt;
}
void FakeInputPointerInjector::moveTo(PointerPosition) {}

} // namespace quivvo::platform
