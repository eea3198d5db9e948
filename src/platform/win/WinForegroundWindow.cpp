#include "../ForegroundWindow.h"

#include <windows.h>

namespace quivvo::platform {

void bringToFront(std::uintptr_t nativeWindow)
{
    if (nativeWindow != 0) {
        SetForegroundWindow(reinterpret_cast<HWND>(nativeWindow));
    }
}

void prepareToShowNormal(std::uintptr_t, std::string_view)
{
    // Windows restores a minimized window as the program asks; there is no separate start state to reset.
}

} // namespace quivvo::platform
