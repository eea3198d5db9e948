#include "PortalRequests.h"

#include "../linux/SdBusDictionary.h"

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
    return readDictionary(message, [&](std::string_view key, sd_bus_message* m) {
        const bool wantString = stringKey != nullptr && key == stringKey;
        // Session handles were meant to be object paths and went out as strings; a portal may send either.
        for (const char* type : {"s", "o"}) {
            if (wantString && sd_bus_message_verify_type(m, 'v', type) > 0) {
                const char* value = nullptr;
                const int r = sd_bus_message_read(m, "v", type, &value);
                if (r >= 0) {
                    *stringValue = value;
                }
                return r < 0 ? r : 1;
            }
        }
        if (uintKey != nullptr && key == uintKey && sd_bus_message_verify_type(m, 'v', "u") > 0) {
            const int r = sd_bus_message_read(m, "v", "u", uintValue);
            return r < 0 ? r : 1;
        }
        return 0;
    });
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
