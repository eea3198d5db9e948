#pragma once

#include <cstdint>
#include <string>

namespace quivvo::platform {

/** How long the desktop has gone without keyboard or pointer input, and a wrapping millisecond tick count. */
class IdleClock {
public:
    virtual ~IdleClock() = default;

    /** Milliseconds since the last keyboard or pointer input of any program, synthetic input included. */
    virtual std::uint32_t idleMilliseconds() = 0;

    /** Milliseconds since an arbitrary moment; wraps to 0 after 2^32 ms (about 49.7 days). */
    virtual std::uint32_t tickCount() = 0;

    /** Where the idle time comes from, in words for the log. */
    virtual std::string source() const = 0;
};

} // namespace quivvo::platform
