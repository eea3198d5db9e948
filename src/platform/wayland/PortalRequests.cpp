#include "PortalRequests.h"

#include <cstring>
#include <systemd/sd-bus.h>

namespace quivvo::platform::portal {

std::string busError(const sd_bus_error* error, int code)
{
    if (error != nullptr && error->message != nullptr) {
        return error->message;
    }
    return std::strerror(code < 0 ? -code : code);
}

std::string requestPath(sd_bus* bus, const std::string& token)
{
    const char* unique = nullptr;
    if (sd_bus_get_unique_name(bus, &unique) < 0 || unique == nullptr || *unique == '\0') {
        return {};
    }
    std::string sender = unique + 1;
    for (char& c : sender) {
        if (c == '.') {
            c = '_';
        }
    }
    return std::string(path) + "/request/" + sender + "/" + token;
}

int appendString(sd_bus_message* message, const char* key, const std::string& value)
{
    return sd_bus_message_append(message, "{sv}", key, "s", value.c_str());
}

int appendUint(sd_bus_message* message, const char* key, std::uint32_t value)
{
    return sd_bus_message_append(message, "{sv}", key, "u", value);
}

int readResults(sd_bus_message* message, const char* stringKey, std::string* stringValue, const char* uintKey,
                std::uint32_t* uintValue)
{
    int r = sd_bus_message_enter_container(message, 'a', "{sv}");
    if (r < 0) {
        return r;
    }
    while ((r = sd_bus_message_enter_container(message, 'e', "sv")) > 0) {
        const char* key = nullptr;
        if ((r = sd_bus_message_read(message, "s", &key)) < 0) {
            return r;
        }
        const bool wantString = stringKey != nullptr && std::strcmp(key, stringKey) == 0;
        if (wantString && sd_bus_message_verify_type(message, 'v', "s") > 0) {
            const char* value = nullptr;
            if ((r = sd_bus_message_read(message, "v", "s", &value)) < 0) {
                return r;
            }
            *stringValue = value;
        } else if (wantString && sd_bus_message_verify_type(message, 'v', "o") > 0) {
            // Session handles were meant to be object paths and went out as strings; a portal may send either.
            const char* value = nullptr;
            if ((r = sd_bus_message_read(message, "v", "o", &value)) < 0) {
                return r;
            }
            *stringValue = value;
        } else if (uintKey != nullptr && std::strcmp(key, uintKey) == 0 &&
                   sd_bus_message_verify_type(message, 'v', "u") > 0) {
            if ((r = sd_bus_message_read(message, "v", "u", uintValue)) < 0) {
                return r;
            }
        } else if ((r = sd_bus_message_skip(message, "v")) < 0) {
            return r;
        }
        if ((r = sd_bus_message_exit_container(message)) < 0) {
            return r;
        }
    }
    if (r < 0) {
        return r;
    }
    return sd_bus_message_exit_container(message);
}

void closeSession(sd_bus* bus, const std::string& session)
{
    sd_bus_message* call = nullptr;
    if (sd_bus_message_new_method_call(bus, &call, name, session.c_str(), sessionInterface, "Close") >= 0) {
        sd_bus_message_set_expect_reply(call, 0);
        sd_bus_send(bus, call, nullptr);
    }
    sd_bus_message_unref(call);
}

} // namespace quivvo::platform::portal
