#pragma once

#include "../IdleClock.h"
#include "../PointerInjector.h"

#include <cstdint>

namespace quivvo::platform {

/** Idle clock of a system without input: idle time counts up from the moment the clock was made. */
class DummyIdleClock final : public IdleClock {
public:
    DummyIdleClock();
    std::uint32_t idleMilliseconds() override;
    std::uint32_t tickCount() override;
    std::string source() const override;

private:
    std::uint32_t m_start;
};

/** A pointer that exists only in memory. */
class DummyPointerInjector final : public PointerInjector {
public:
    void moveBy(int dx, int dy) override;
    std::optional<PointerPosition> position() override;
    void moveTo(PointerPosition where) override;

private:
    PointerPosition m_position;
};

} // namespace quivvo::platform
