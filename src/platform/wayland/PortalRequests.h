#pragma once

#include <cstdint>
#include <string>
#include <systemd/sd-bus.h>

namespace quivvo::platform::portal {

inline constexpr const char* name = "org.freedesktop.portal.Desktop";
inline constexpr const char* path = "/org/freedesktop/portal/desktop";
inline constexpr const char* requestInterface = "org.freedesktop.portal.Request";
inline constexpr const char* sessionInterface = "org.freedesktop.portal.Session";

/** The bus's words for a failure, else the system's for the error code. */
std::string busError(const sd_bus_error* error, int code);

/**
 * Where the portal puts the Request object of a call made with @p token: .../request/SENDER/TOKEN, SENDER being
 * our unique name without its colon and with dots as underscores; empty when the bus gave us no name.
 */
std::string requestPath(sd_bus* bus, const std::string& token);

/** Appends {key: s value} to an open a{sv}. */
int appendString(sd_bus_message* message, const char* key, const std::string& value);
/** Appends {key: u value} to an open a{sv}. */
int appendUint(sd_bus_message* message, const char* key, std::uint32_t value);

/**
 * Reads the a{sv} at the message's read position, taking the string (or object path) or unsigned values asked for
 * and skipping the rest.
 */
int readResults(sd_bus_message* message, const char* stringKey, std::string* stringValue, const char* uintKey,
                std::uint32_t* uintValue);

/** Ends a session of the portal's; no answer is waited for. */
void closeSession(sd_bus* bus, const std::string& session);

} // namespace quivvo::platform::portal
