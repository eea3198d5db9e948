#pragma once

#include "../IdleClock.h"

#include <cstdint>

namespace quivvo::platform {

/**
 * Milliseconds from the last input's tick to @p now. Both ticks wrap every 49.7 days; unsigned subtraction keeps
 * the difference right across the wrap.
 */
constexpr std::uint32_t idleMillisecondsBetween(std::uint32_t lastInputTick, std::uint32_t now)
{
    return now - lastInputTick;
}

/** The system's last-input time (GetLastInputInfo) against its tick count (GetTickCount). */
class WinIdleClock final : public IdleClock {
public:
    std::uint32_t idleMilliseconds() override;
    std::uint32_t tickCount() override;
    std::string source() const override;
};

} // namespace quivvo::platform
