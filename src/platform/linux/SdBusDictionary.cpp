#include "SdBusDictionary.h"

#include <systemd/sd-bus.h>

namespace quivvo::platform {

int readDictionary(sd_bus_message* message, const DictionaryEntryReader& read)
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
        if ((r = read(key, message)) < 0) {
            return r;
        }
        if (r == 0 && (r = sd_bus_message_skip(message, "v")) < 0) {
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

} // namespace quivvo::platform
