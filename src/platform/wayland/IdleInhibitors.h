#pragma once

#include "../IdleInhibitor.h"

#include <memory>
#include <string>

namespace quivvo::platform {

class SdBusConnection;

/** Idle inhibition through the session's screen saver (org.freedesktop.ScreenSaver.Inhibit), released at the end. */
class ScreenSaverInhibitor final : public IdleInhibitor {
public:
    /** Inhibits at once; null when the session bus has no screen-saver service or it refuses. */
    static std::unique_ptr<ScreenSaverInhibitor> create(std::shared_ptr<SdBusConnection> bus);
    ~ScreenSaverInhibitor() override;
    bool active() const override;
    std::string name() const override;

private:
    ScreenSaverInhibitor(std::shared_ptr<SdBusConnection> bus, std::string path, unsigned cookie);
    std::shared_ptr<SdBusConnection> m_bus;
    /** The object that granted the cookie: desktops differ in where they keep the service. */
    std::string m_path;
    unsigned m_cookie;
};

/**
 * Idle inhibition through the desktop portal (org.freedesktop.portal.Inhibit), for desktops without a screen
 * saver service; held until the end, when its Request object is closed.
 */
class PortalIdleInhibitor final : public IdleInhibitor {
public:
    /** Inhibits at once; null when the session bus has no portal or it refuses. */
    static std::unique_ptr<PortalIdleInhibitor> create(std::shared_ptr<SdBusConnection> bus);
    ~PortalIdleInhibitor() override;
    bool active() const override;
    std::string name() const override;

private:
    PortalIdleInhibitor(std::shared_ptr<SdBusConnection> bus, std::string request);
    std::shared_ptr<SdBusConnection> m_bus;
    std::string m_request;
};

} // namespace quivvo::platform
