#pragma once

#include "../EventSource.h"

#include <memory>

struct sd_bus;

namespace quivvo::platform {

/**
 * A connection of our own to the user's session bus or the system bus (sd-bus). Signals and replies arrive through
 * dispatch().
 */
class SdBusConnection final : public EventSource {
public:
    /** Connects to the session bus (DBUS_SESSION_BUS_ADDRESS, else the one in XDG_RUNTIME_DIR); null if none. */
    static std::shared_ptr<SdBusConnection> openUser();
    /** Connects to the system bus (DBUS_SYSTEM_BUS_ADDRESS, else the standard socket); null if none. */
    static std::shared_ptr<SdBusConnection> openSystem();
    ~SdBusConnection() override;
    SdBusConnection(const SdBusConnection&) = delete;
    SdBusConnection& operator=(const SdBusConnection&) = delete;

    sd_bus* get() const { return m_bus; }

    /** Whether some connection owns the well-known name (a service is running). */
    bool hasOwner(const char* name);

    /** Whether the connection still works. */
    bool isOpen() const;

    int descriptor() const override;
    void dispatch() override;

private:
    explicit SdBusConnection(sd_bus* bus) : m_bus(bus) {}
    sd_bus* m_bus;
};

} // namespace quivvo::platform
