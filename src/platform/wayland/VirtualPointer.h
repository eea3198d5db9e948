#pragma once

#include "../PointerInjector.h"

#include <memory>

struct zwlr_virtual_pointer_v1;

namespace quivvo::platform {

class WaylandConnection;

/** Relative motion through wlroots' virtual pointer (zwlr_virtual_pointer_manager_v1): sway and its kin. */
class VirtualPointerInjector final : public PointerInjector {
public:
    /** A virtual pointer on the first seat; null when the compositor offers no virtual-pointer manager. */
    static std::unique_ptr<VirtualPointerInjector> create(std::shared_ptr<WaylandConnection> connection);
    ~VirtualPointerInjector() override;
    void moveBy(int dx, int dy) override;
    /** Wayland keeps the pointer's position from programs: always nothing. */
    std::optional<PointerPosition> position() override;
    void moveTo(PointerPosition where) override;

private:
    VirtualPointerInjector(std::shared_ptr<WaylandConnection> connection, zwlr_virtual_pointer_v1* pointer);
    std::shared_ptr<WaylandConnection> m_connection;
    zwlr_virtual_pointer_v1* m_pointer;
};

} // namespace quivvo::platform
