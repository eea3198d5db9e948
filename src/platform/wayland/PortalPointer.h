#pragma once

#include "../PointerInjector.h"

#include <memory>
#include <string>

namespace quivvo::platform {

class SessionBus;

/**
 * Relative motion through the desktop portal's remote desktop (org.freedesktop.portal.RemoteDesktop), for a
 * desktop that keeps its own interface to itself. The user consents once; where the portal can keep that
 * consent, a restore token in tokenFile carries it to the next start.
 */
class PortalPointerInjector final : public PointerInjector {
public:
    /** Asks the portal for a pointer session; null when there is no portal offering remote desktop. */
    static std::unique_ptr<PortalPointerInjector> create(std::shared_ptr<SessionBus> bus, std::string tokenFile);
    ~PortalPointerInjector() override;
    /** Moves once the user has consented; before that, and after a refusal, does nothing. */
    void moveBy(int dx, int dy) override;
    /** Wayland keeps the pointer's position from programs: always nothing. */
    std::optional<PointerPosition> position() override;
    void moveTo(PointerPosition where) override;

private:
    PortalPointerInjector(std::shared_ptr<SessionBus> bus, std::string tokenFile);
    std::shared_ptr<SessionBus> m_bus;
    std::string m_tokenFile;
};

} // namespace quivvo::platform
