#pragma once

#include "../PointerInjector.h"

namespace quivvo::platform {

/**
 * Relative movement as a mouse would make it (SendInput with MOUSEEVENTF_MOVE, which the system counts as user
 * input and passes through its pointer acceleration); positions in virtual-screen coordinates.
 */
class WinPointerInjector final : public PointerInjector {
public:
    void moveBy(int dx, int dy) override;
    std::optional<PointerPosition> position() override;
    void moveTo(PointerPosition where) override;
    /** Any of the five buttons down, as GetAsyncKeyState reads the physical mouse. */
    std::optional<bool> buttonHeld() override;
};

} // namespace quivvo::platform
