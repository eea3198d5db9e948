#pragma once

#include "../PointerInjector.h"

#include <memory>

struct org_kde_kwin_fake_input;

namespace quivvo::platform {

class WaylandConnection;

/** Relative motion through KWin's fake input (org_kde_kwin_fake_input), granted to programs whose desktop file asks. */
class FakeInputPointerInjector final : public PointerInjector {
public:
    /** Fake input, authenticated; null when KWin does not offer it to this program. */
    static std::unique_ptr<FakeInputPointerInjector> create(std::shared_ptr<WaylandConnection> connection);
    ~FakeInputPointerInjector() override;
    void moveBy(int dx, int dy) override;
    /** Wayland keeps the pointer's position from programs: always nothing. */
    std::optional<PointerPosition> position() override;
    void moveTo(PointerPosition where) override;

private:
    FakeInputPointerInjector(std::shared_ptr<WaylandConnection> connection, org_kde_kwin_fake_input* pointer);
    std::shared_ptr<WaylandConnection> m_connection;
    org_kde_kwin_fake_input* m_pointer;
};

} // namespace quivvo::platform
