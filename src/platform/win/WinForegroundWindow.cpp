#include "../ForegroundWindow.h"

#include <windows.h>

namespace quivvo::platform {

void bringToFront(std::uintptr_t nativeWindow)
{
    if (nativeWindow != 0) {
        SetForegroundWindow(reinterpret_cast<HWND>(nativeWindow));
    }
}

} // namespace quivvo::platform
