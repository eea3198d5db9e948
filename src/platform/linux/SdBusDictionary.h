#pragma once

#include <functional>
#include <string_view>

struct sd_bus_message;

namespace quivvo::platform {

/**
 * Reads the value of one entry of an a{sv}: the message stands at the variant. Returns above 0 where it took the
 * value, 0 where it left it (the variant is skipped for it), below 0 for an error, which ends the reading.
 */
using DictionaryEntryReader = std::function<int(std::string_view key, sd_bus_message* message)>;

/** Reads the a{sv} at the message's read position, entry by entry, handing each to @p read. */
int readDictionary(sd_bus_message* message, const DictionaryEntryReader& read);

} // namespace quivvo::platform
