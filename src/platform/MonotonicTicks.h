#pragma once

#include <chrono>
#include <cstdint>

namespace quivvo::platform {

/** A millisecond tick count from the monotonic clock, cut to 32 bits so it wraps like the system's. */
inline std::uint32_t monotonicTickCount()
{
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ms.count()));
}

} // namespace quivvo::platform
