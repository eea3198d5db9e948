#include "WinPointerInjector.h"

#include <windows.h>

namespace quivvo::platform {

void WinPointerInjector::moveBy(int dx, int dy)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    input.mi.dwFlags = MOUSEEVENTF_MOVE;
    SendInput(1, &input, sizeof input);
}

std::optional<PointerPosition> WinPointerInjector::position()
{
    POINT point{};
    if (!GetCursorPos(&point)) {
        return std::nullopt; // e.g. while the secure desktop is shown
    }
    return PointerPosition{static_cast<int>(point.x), static_cast<int>(point.y)};
}

void WinPointerInjector::moveTo(PointerPosition where)
{
    SetCursorPos(where.x, where.y);
}

std::optional<bool> WinPointerInjector::buttonHeld()
{
    // GetAsyncKeyState reads the physical buttons, so a left-handed user's swapped buttons change nothing here.
    for (const int button : {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1, VK_XBUTTON2}) {
        if (GetAsyncKeyState(button) < 0) { // the high bit: down now
            return true;
        }
    }
    return false;
}

} // namespace quivvo::platform
