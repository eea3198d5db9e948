#include "WinIdleClock.h"

#include <windows.h>

namespace quivvo::platform {

std::uint32_t WinIdleClock::idleMilliseconds()
{
    LASTINPUTINFO info{};
    info.cbSize = sizeof info;
    // The call fails only for a wrong size; dwTime then stays 0 and the reading is the time since boot.
    GetLastInputInfo(&info);
    return idleMillisecondsBetween(info.dwTime, GetTickCount());
}

std::uint32_t WinIdleClock::tickCount()
{
    return GetTickCount();
}

std::string WinIdleClock::source() const
{
    return "the system (GetLastInputInfo)";
}

} // namespace quivvo::platform
