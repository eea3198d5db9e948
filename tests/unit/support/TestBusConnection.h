#pragma once

#include <QByteArray>
#include <QString>
#include <systemd/sd-bus.h>

/** A test's own client connection to the bus at @p address (a private one), or null when it cannot be had. */
inline sd_bus* openTestBusConnection(const QString& address)
{
    sd_bus* bus = nullptr;
    if (sd_bus_new(&bus) < 0) {
        return nullptr;
    }
    const QByteArray utf8 = address.toUtf8();
    if (sd_bus_set_address(bus, utf8.constData()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 || sd_bus_start(bus) < 0) {
        sd_bus_close_unref(bus);
        return nullptr;
    }
    return bus;
}
