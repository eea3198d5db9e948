/*
 * Holds the desktop's idle inhibition for as long as an object lives, through either of two
 * session-bus services. Each factory checks that its service has an owner, asks for the inhibition
 * in a blocking call, and builds the object only once the reply has yielded what is needed to undo
 * it: a cookie for the screen saver, a Request object path for the portal. The destructor hands
 * that back over the same shared connection, under a shorter time limit. Refusals and failed
 * releases are logged, never thrown.
 */
#include "IdleInhibitors.h"

#include "../linux/SdBusConnection.h"
#include "../Log.h"

#include <cstdint>
#include <cstring>
#include <systemd/sd-bus.h>

namespace quivvo::platform {

namespace {

constexpr const char* applicationName = "quivvoPad";
constexpr const char* inhibitReason = "Keeping the session awake: this desktop lets no program move the pointer";
constexpr const char* screenSaverName = "org.freedesktop.ScreenSaver";
constexpr const char* portalName = "org.freedesktop.portal.Desktop";
constexpr std::uint32_t inhibitIdle = 8;
// Releasing happens as the program ends; a service that hangs must not hold the end up for long.
constexpr std::uint64_t releaseTimeoutUsec = 2'000'000;

// Prefers the service's own message. When a step fails locally, such as reading the reply, the
// error has none, so the negative errno that sd-bus returns is negated for strerror.
std::string errorText(const sd_bus_error& error, int code)
{
    return error.message != nullptr ? error.message : std::strerror(-code);
}

} // namespace

// Tries the paths in order and stops at the first one that grants the inhibition or refuses it for
// a reason other than being absent.
std::unique_ptr<ScreenSaverInhibitor> ScreenSaverInhibitor::create(std::shared_ptr<SdBusConnection> bus)
{
    if (!bus || !bus->hasOwner(screenSaverName)) {
        return nullptr;
    }
    // The freedesktop path first; some desktops offer the service only at /ScreenSaver.
    for (const char* path : {"/org/freedesktop/ScreenSaver", "/ScreenSaver"}) {
        sd_bus_error error = SD_BUS_ERROR_NULL;
        sd_bus_message* reply = nullptr;
        std::uint32_t cookie = 0;
        int r = sd_bus_call_method(bus->get(), screenSaverName, path, screenSaverName, "Inhibit", &error, &reply, "ss",
                                   applicationName, inhibitReason);
        if (r >= 0) {
            // Success is judged by r and not by the cookie, so a cookie of 0 still counts as
            // granted.
            r = sd_bus_message_read(reply, "u", &cookie);
        }
        // True only when nothing answers at this path. With UnknownObject from
        // /org/freedesktop/ScreenSaver, no warning is logged and /ScreenSaver is tried next; if
        // that is absent too, the result is null without a warning. Any other failure, including
        // an unreadable reply, is logged and ends the search.
        const bool elsewhere = r < 0 && (sd_bus_error_has_name(&error, SD_BUS_ERROR_UNKNOWN_OBJECT) ||
                                         sd_bus_error_has_name(&error, SD_BUS_ERROR_UNKNOWN_METHOD) ||
                                         sd_bus_error_has_name(&error, SD_BUS_ERROR_UNKNOWN_INTERFACE));
        if (r < 0 && !elsewhere) {
            logLine(LogLevel::Warning, "the screen saver refused to stay off: " + errorText(error, r));
        }
        // Both are released before any return and before the next try; a failed call leaves reply
        // null, which unref accepts.
        sd_bus_message_unref(reply);
        sd_bus_error_free(&error);
        if (r >= 0) {
            return std::unique_ptr<ScreenSaverInhibitor>(new ScreenSaverInhibitor(std::move(bus), path, cookie));
        }
        if (!elsewhere) {
            return nullptr;
        }
    }
    return nullptr;
}

ScreenSaverInhibitor::ScreenSaverInhibitor(std::shared_ptr<SdBusConnection> bus, std::string path, unsigned cookie)
    : m_bus(std::move(bus)), m_path(std::move(path)), m_cookie(cookie)
{
}

// Must address the path that granted the cookie. Blocks for up to 2 s, and a failure is only
// logged because a destructor has no way to report it.
ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    sd_bus_error error = SD_BUS_ERROR_NULL;
    int r = sd_bus_message_new_method_call(m_bus->get(), &call, screenSaverName, m_path.c_str(), screenSaverName,
                                           "UnInhibit");
    // The "u" signature makes sd-bus read a 32-bit value from the variable arguments, hence the
    // cast. A failed append leaves r negative and skips the call.
    if (r >= 0 && (r = sd_bus_message_append(call, "u", static_cast<std::uint32_t>(m_cookie))) >= 0) {
        r = sd_bus_call(m_bus->get(), call, releaseTimeoutUsec, &error, &reply);
    }
    if (r < 0) {
        logLine(LogLevel::Warning, "the screen saver's inhibition could not be released: " + errorText(error, r));
    }
    sd_bus_message_unref(reply);
    sd_bus_message_unref(call);
    sd_bus_error_free(&error);
}

// An object exists only after a grant, so this is constant; the service is not asked again.
bool ScreenSaverInhibitor::active() const
{
    return true;
}

std::string ScreenSaverInhibitor::name() const
{
    return "the screen saver's (org.freedesktop.ScreenSaver)";
}

std::unique_ptr<PortalIdleInhibitor> PortalIdleInhibitor::create(std::shared_ptr<SdBusConnection> bus)
{
    if (!bus || !bus->hasOwner(portalName)) {
        return nullptr;
    }
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    // Points into reply's memory once read, so the constructor has to copy it into a string before
    // reply is released below.
    const char* handle = nullptr;
    // No parent window: the platform layer does not know the program's windows.
    int r =
        sd_bus_call_method(bus->get(), portalName, "/org/freedesktop/portal/desktop", "org.freedesktop.portal.Inhibit",
                           "Inhibit", &error, &reply, "sua{sv}", "", inhibitIdle, 1, "reason", "s", inhibitReason);
    if (r >= 0) {
        r = sd_bus_message_read(reply, "o", &handle);
    }
    std::unique_ptr<PortalIdleInhibitor> inhibitor;
    if (r >= 0) {
        inhibitor.reset(new PortalIdleInhibitor(std::move(bus), handle));
    } else if (!sd_bus_error_has_name(&error, SD_BUS_ERROR_UNKNOWN_METHOD) &&
               !sd_bus_error_has_name(&error, SD_BUS_ERROR_UNKNOWN_INTERFACE)) {
        // A portal without the Inhibit interface is simply not one that can help; anything else is a refusal.
        logLine(LogLevel::Warning, "the desktop portal refused to keep the session awake: " + errorText(error, r));
    }
    sd_bus_message_unref(reply);
    sd_bus_error_free(&error);
    return inhibitor;
}

PortalIdleInhibitor::PortalIdleInhibitor(std::shared_ptr<SdBusConnection> bus, std::string request)
    : m_bus(std::move(bus)), m_request(std::move(request))
{
}

// Closing the Request object is what ends the inhibition; there is no cookie to return. The wait
// is bounded as for the screen saver.
PortalIdleInhibitor::~PortalIdleInhibitor()
{
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    sd_bus_message* call = nullptr;
    int r = sd_bus_message_new_method_call(m_bus->get(), &call, portalName, m_request.c_str(),
                                           "org.freedesktop.portal.Request", "Close");
    if (r >= 0) {
        r = sd_bus_call(m_bus->get(), call, releaseTimeoutUsec, &error, &reply);
    }
    if (r < 0) {
        logLine(LogLevel::Warning, "the desktop portal's inhibition could not be released: " + errorText(error, r));
    }
    sd_bus_message_unref(reply);
    sd_bus_message_unref(call);
    sd_bus_error_free(&error);
}

bool PortalIdleInhibitor::active() const
{
    return true;
}

std::string PortalIdleInhibitor::name() const
{
    return "the desktop portal's (org.freedesktop.portal.Inhibit)";
}

} // namespace quivvo::platform
