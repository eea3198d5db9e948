/*
 * Wraps one sd-bus connection as an event source: a factory opens the bus and passes the raw
 * pointer to a new object, whose destructor flushes and closes it. A loop can watch descriptor()
 * and call dispatch() to let sd-bus handle what has arrived.
 */
#include "SdBusConnection.h"

#include <systemd/sd-bus.h>

namespace quivvo::platform {

std::shared_ptr<SdBusConnection> SdBusConnection::openUser()
{
    sd_bus* bus = nullptr;
    if (sd_bus_open_user(&bus) < 0) {
        return nullptr;
    }
    return std::shared_ptr<SdBusConnection>(new SdBusConnection(bus));
}

std::shared_ptr<SdBusConnection> SdBusConnection::openSystem()
{
    sd_bus* bus = nullptr;
    if (sd_bus_open_system(&bus) < 0) {
        return nullptr;
    }
    return std::shared_ptr<SdBusConnection>(new SdBusConnection(bus));
}

SdBusConnection::~SdBusConnection()
{
    sd_bus_flush_close_unref(m_bus);
}

bool SdBusConnection::hasOwner(const char* name)
{
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    // Stays 0 when the call fails, so an error reads the same as a name without an owner.
    int owned = 0;
    const int result = sd_bus_call_method(m_bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                          "org.freedesktop.DBus", "NameHasOwner", &error, &reply, "s", name);
    if (result >= 0) {
        sd_bus_message_read(reply, "b", &owned);
    }
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    return owned != 0;
}

bool SdBusConnection::isOpen() const
{
    return sd_bus_is_open(m_bus) > 0;
}

int SdBusConnection::descriptor() const
{
    return sd_bus_get_fd(m_bus);
}

void SdBusConnection::dispatch()
{
    // Positive means progress was made; both 0 (nothing left) and a negative error end the loop.
    while (sd_bus_process(m_bus, nullptr) > 0) {
    }
}

} // namespace quivvo::platform
