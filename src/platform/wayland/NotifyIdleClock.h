#pragma once

#include "../IdleClock.h"
#include "IdleNotificationState.h"

#include <memory>

struct ext_idle_notification_v1;
struct org_kde_kwin_idle_timeout;

namespace quivvo::platform {

class WaylandConnection;

/**
 * The compositor's idle time from its idle notifications (ext_idle_notifier_v1, else KDE's org_kde_kwin_idle),
 * which only say "idle after T" and "resumed": a short T keeps the reading close to the truth.
 */
class NotifyIdleClock final : public IdleClock {
public:
    /** How long without input before the compositor calls the user idle. */
    static constexpr std::uint32_t notificationTimeoutMs = 500;

    /** A clock on whichever notifier the compositor offers; null when it offers neither. */
    static std::unique_ptr<NotifyIdleClock> create(std::shared_ptr<WaylandConnection> connection);
    ~NotifyIdleClock() override;

    std::uint32_t idleMilliseconds() override;
    std::uint32_t tickCount() override;
    std::string source() const override;

    /** Which protocol it listens to: "ext_idle_notifier_v1" or "org_kde_kwin_idle". */
    const char* protocol() const;

private:
    explicit NotifyIdleClock(std::shared_ptr<WaylandConnection> connection);
    void idled();
    void resumed();

    std::shared_ptr<WaylandConnection> m_connection;
    IdleNotificationState m_state{notificationTimeoutMs};
    ext_idle_notification_v1* m_notification = nullptr;
    org_kde_kwin_idle_timeout* m_kdeTimeout = nullptr;
    std::uint32_t m_start;
};

} // namespace quivvo::platform
