#pragma once

#include "../EventSource.h"

#include <memory>

struct sd_bus;

namespace quivvo::platform {

/** A connection of our own to the user's session bus (sd-bus). Signals and replies arrive through dispatch(). */
class SessionBus final : public EventSource {
public:
    /** Connects to the session bus (DBUS_SESSION_BUS_ADDRESS, else the one in XDG_RUNTIME_DIR); null if none. */
    static std::shared_ptr<SessionBus> open();
    ~SessionBus() override;
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    sd_bus* get() const { return m_bus; }

    /** Whether some connection owns the well-known name (a service is running). */
    bool hasOwner(const char* name);

    /** Whether the connection still works. */
    bool isOpen() const;

    int descriptor() const override;
    void dispatch() override;

private:
    explicit SessionBus(sd_bus* bus) : m_bus(bus) {}
    sd_bus* m_bus;
};

} // namespace quivvo::platform
