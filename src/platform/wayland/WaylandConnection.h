#pragma once

#include "../EventSource.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct wl_display;
struct wl_interface;
struct wl_registry;
struct wl_seat;

namespace quivvo::platform {

/**
 * A Wayland connection of our own beside the toolkit's, with the globals the compositor announces. The
 * program's event loop watches its descriptor, so events are taken in as they arrive.
 */
class WaylandConnection final : public EventSource, public std::enable_shared_from_this<WaylandConnection> {
public:
    struct Global {
        std::uint32_t name = 0;
        std::uint32_t version = 0;
    };

    /** Connects to the compositor WAYLAND_DISPLAY names and learns its globals; nothing when that fails. */
    static std::shared_ptr<WaylandConnection> open();
    ~WaylandConnection() override;
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    wl_display* display() const { return m_display; }

    /** The global offering that interface, or nothing when the compositor offers none. */
    std::optional<Global> global(std::string_view interface) const;

    /** Binds the global of the interface at the lower of the version wanted and the one offered; null if absent. */
    void* bind(const wl_interface* interface, std::uint32_t version);

    /** The first seat, bound on first use; null when the compositor has none. */
    wl_seat* seat();

    /** Sends what is queued and waits until the compositor has handled it; false once the connection failed. */
    bool roundtrip();

    /** Whether the connection has failed (the compositor went away or refused a request). */
    bool failed() const;

    int descriptor() const override;
    void dispatch() override;

private:
    explicit WaylandConnection(wl_display* display);
    static void onGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                         std::uint32_t version);
    static void onGlobalRemove(void* data, wl_registry* registry, std::uint32_t name);

    wl_display* m_display;
    wl_registry* m_registry = nullptr;
    wl_seat* m_seat = nullptr;
    std::map<std::string, Global, std::less<>> m_globals;
};

} // namespace quivvo::platform
