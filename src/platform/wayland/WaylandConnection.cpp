/*
 * Keeps a private connection to the compositor and a map of what it announces, filled and emptied
 * by the registry callbacks while events are dispatched. Opening includes one round trip, so the
 * first announcements are in the map before a caller sees the object. Binding looks up that map,
 * and the seat is bound through the same path on first use. Afterwards an event loop watches the
 * descriptor and calls the non-blocking dispatch when something arrives.
 */
#include "WaylandConnection.h"

#include <algorithm>
#include <poll.h>
#include <wayland-client.h>

namespace quivvo::platform {

std::shared_ptr<WaylandConnection> WaylandConnection::open()
{
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) {
        return nullptr;
    }
    std::shared_ptr<WaylandConnection> connection(new WaylandConnection(display));
    if (!connection->roundtrip()) {
        // Dropping the only pointer here runs the destructor, which also disconnects the display.
        return nullptr;
    }
    return connection;
}

WaylandConnection::WaylandConnection(wl_display* display) : m_display(display)
{
    // Static because libwayland keeps the pointer to the listener rather than a copy; the
    // callbacks get this object back through their data argument.
    static const wl_registry_listener listener{&WaylandConnection::onGlobal, &WaylandConnection::onGlobalRemove};
    m_registry = wl_display_get_registry(m_display);
    wl_registry_add_listener(m_registry, &listener, this);
}

WaylandConnection::~WaylandConnection()
{
    // Proxies go before the display, since destroying them still uses the connection.
    if (m_seat != nullptr) {
        wl_seat_destroy(m_seat);
    }
    wl_registry_destroy(m_registry);
    wl_display_disconnect(m_display);
}

void WaylandConnection::onGlobal(void* data, wl_registry*, std::uint32_t name, const char* interface,
                                 std::uint32_t version)
{
    auto* self = static_cast<WaylandConnection*>(data);
    // The first of several (seats, outputs) is the one the program uses.
    self->m_globals.try_emplace(interface, Global{name, version});
}

void WaylandConnection::onGlobalRemove(void* data, wl_registry*, std::uint32_t name)
{
    auto* self = static_cast<WaylandConnection*>(data);
    // A removal carries only the numeric name, not the interface that keys the map, so the values
    // are searched.
    std::erase_if(self->m_globals, [name](const auto& entry) { return entry.second.name == name; });
}

std::optional<WaylandConnection::Global> WaylandConnection::global(std::string_view interface) const
{
    const auto found = m_globals.find(interface);
    if (found == m_globals.end()) {
        return std::nullopt;
    }
    return found->second;
}

void* WaylandConnection::bind(const wl_interface* interface, std::uint32_t version)
{
    const auto offered = global(interface->name);
    if (!offered) {
        return nullptr;
    }
    // Asking for more than was offered is a protocol error that ends the connection: wanted 5,
    // offered 3 binds version 3.
    return wl_registry_bind(m_registry, offered->name, interface, std::min(version, offered->version));
}

wl_seat* WaylandConnection::seat()
{
    if (m_seat == nullptr) {
        // A null result is not remembered as final, so a later call looks again.
        m_seat = static_cast<wl_seat*>(bind(&wl_seat_interface, 1));
    }
    return m_seat;
}

bool WaylandConnection::roundtrip()
{
    return wl_display_roundtrip(m_display) >= 0;
}

bool WaylandConnection::failed() const
{
    return wl_display_get_error(m_display) != 0;
}

int WaylandConnection::descriptor() const
{
    return wl_display_get_fd(m_display);
}

void WaylandConnection::dispatch()
{
    // libwayland's protocol for reading alongside other threads or callers: announce the read, read only what
    // is there, then run the handlers of everything queued.
    while (wl_display_prepare_read(m_display) != 0) {
        // Preparing to read is refused while events are queued, so the queue is emptied first.
        if (wl_display_dispatch_pending(m_display) < 0) {
            return;
        }
    }
    wl_display_flush(m_display);
    pollfd ready{wl_display_get_fd(m_display), POLLIN, 0};
    // The zero timeout keeps this from blocking. A successful prepare must end in a read or a
    // cancel, or other reading threads would wait.
    if (poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) != 0) {
        wl_display_read_events(m_display);
    } else {
        wl_display_cancel_read(m_display);
    }
    // Reading only queues the events; their handlers run here.
    wl_display_dispatch_pending(m_display);
}

} // namespace quivvo::platform
