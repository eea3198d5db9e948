/*
 * Turns the compositor's idle and resumed events into a running idle time. The factory subscribes
 * through the first protocol on offer, and the listeners pass both events to one shared state,
 * whichever protocol sent them. A reading first dispatches waiting events, then computes from that
 * state, or from the clock's creation time once the connection has failed.
 */
#include "NotifyIdleClock.h"

#include "../MonotonicTicks.h"
#include "WaylandConnection.h"

#include <ext-idle-notify-v1-client-protocol.h>
#include <idle-client-protocol.h>

namespace quivvo::platform {

std::unique_ptr<NotifyIdleClock> NotifyIdleClock::create(std::shared_ptr<WaylandConnection> connection)
{
    wl_seat* seat = connection->seat();
    if (seat == nullptr) {
        return nullptr;
    }
    std::unique_ptr<NotifyIdleClock> clock(new NotifyIdleClock(connection));
    if (auto* notifier = static_cast<ext_idle_notifier_v1*>(connection->bind(&ext_idle_notifier_v1_interface, 1))) {
        // Static because libwayland keeps the pointer to the listener, not a copy, for as long as
        // the proxy lives.
        static const ext_idle_notification_v1_listener listener{
            [](void* data, ext_idle_notification_v1*) { static_cast<NotifyIdleClock*>(data)->idled(); },
            [](void* data, ext_idle_notification_v1*) { static_cast<NotifyIdleClock*>(data)->resumed(); }};
        clock->m_notification = ext_idle_notifier_v1_get_idle_notification(notifier, notificationTimeoutMs, seat);
        // The clock's heap address is the listener's data, so it stays valid while the unique_ptr
        // changes hands.
        ext_idle_notification_v1_add_listener(clock->m_notification, &listener, clock.get());
        ext_idle_notifier_v1_destroy(notifier);
    } else if (auto* kdeIdle = static_cast<org_kde_kwin_idle*>(connection->bind(&org_kde_kwin_idle_interface, 1))) {
        static const org_kde_kwin_idle_timeout_listener listener{
            [](void* data, org_kde_kwin_idle_timeout*) { static_cast<NotifyIdleClock*>(data)->idled(); },
            [](void* data, org_kde_kwin_idle_timeout*) { static_cast<NotifyIdleClock*>(data)->resumed(); }};
        clock->m_kdeTimeout = org_kde_kwin_idle_get_idle_timeout(kdeIdle, seat, notificationTimeoutMs);
        org_kde_kwin_idle_timeout_add_listener(clock->m_kdeTimeout, &listener, clock.get());
        org_kde_kwin_idle_destroy(kdeIdle);
    } else {
        return nullptr;
    }
    // On failure the clock's destructor releases the subscription made above.
    if (!connection->roundtrip()) {
        return nullptr;
    }
    return clock;
}

NotifyIdleClock::NotifyIdleClock(std::shared_ptr<WaylandConnection> connection)
    : m_connection(std::move(connection)), m_start(monotonicTickCount())
{
}

NotifyIdleClock::~NotifyIdleClock()
{
    if (m_notification != nullptr) {
        ext_idle_notification_v1_destroy(m_notification);
    }
    if (m_kdeTimeout != nullptr) {
        org_kde_kwin_idle_timeout_release(m_kdeTimeout);
    }
    // The requests above are only queued, and the shared connection may outlive this clock, so
    // they are sent now.
    wl_display_flush(m_connection->display());
}

// Stamps the time of dispatch, not of the event. Dispatched at tick 10,000, a reading at 12,000
// gives 12,000 - 10,000 + 500 = 2,500 ms; dispatched 300 ms late, it gives 2,200.
void NotifyIdleClock::idled()
{
    m_state.idled(monotonicTickCount());
}

void NotifyIdleClock::resumed()
{
    m_state.resumed();
}

std::uint32_t NotifyIdleClock::idleMilliseconds()
{
    // The event loop normally hands the events over as they arrive; take in any still waiting so the reading
    // is as fresh as the compositor's word.
    m_connection->dispatch();
    if (m_connection->failed()) {
        // With the compositor gone nothing can be known: the idle time keeps growing from the start.
        return monotonicTickCount() - m_start;
    }
    return m_state.idleMilliseconds(monotonicTickCount());
}

std::uint32_t NotifyIdleClock::tickCount()
{
    return monotonicTickCount();
}

std::string NotifyIdleClock::source() const
{
    return std::string("the compositor's idle notifications (") + protocol() + ")";
}

// Relies on create() having set exactly one of the two subscriptions.
const char* NotifyIdleClock::protocol() const
{
    return m_notification != nullptr ? "ext_idle_notifier_v1" : "org_kde_kwin_idle";
}

} // namespace quivvo::platform
