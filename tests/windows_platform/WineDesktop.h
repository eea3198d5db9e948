#pragma once
// Wine starts its desktop process the first time a program asks for the desktop window. A program that makes
// no window of its own may otherwise meet a desktop of no size, which pins the cursor at (0, 0) and drops
// injected input. On Windows the desktop always exists and asking for it costs nothing.

#include <windows.h>

namespace quivvo::wintest {

inline void useTheDesktop()
{
    GetDesktopWindow();
}

} // namespace quivvo::wintest
