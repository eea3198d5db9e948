#pragma once

#include "../IdleInhibitor.h"

#include <memory>

namespace quivvo::platform {

class SessionBus;

/** Idle inhibition through the session's screen saver (org.freedesktop.ScreenSaver.Inhibit), released at the end. */
class ScreenSaverInhibitor final : public IdleInhibitor {
public:
    /** Inhibits at once; null when the session bus has no screen-saver service or it refuses. */
    static std::unique_ptr<ScreenSaverInhibitor> create(std::shared_ptr<SessionBus> bus);
    ~ScreenSaverInhibitor() override;
    bool active() const override;

private:
    ScreenSaverInhibitor(std::shared_ptr<SessionBus> bus, unsigned cookie);
    std::shared_ptr<SessionBus> m_bus;
    unsigned m_cookie;
};

} // namespace quivvo::platform
