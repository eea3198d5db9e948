#pragma once
// The windows of one class that the calling thread owns, top-level and message-only, for tests that reach a backend's
// hidden window the way the system does, by sending it messages, without the backend handing it out. Other test
// programs under the same wineserver may own windows of the same class; those are not this thread's.

#include <string>
#include <vector>
#include <windows.h>

namespace quivvo::wintest {

inline std::vector<HWND> windowsOfThisThread(const wchar_t* className)
{
    struct Search {
        const wchar_t* className;
        std::vector<HWND> found;
    } search{className, {}};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM context) -> BOOL {
            auto& wanted = *reinterpret_cast<Search*>(context);
            wchar_t name[256] = {};
            if (GetClassNameW(window, name, 256) > 0 && std::wstring(name) == wanted.className) {
                wanted.found.push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    // Message-only windows are nobody's top-level windows: looked for among their own kind.
    for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, className, nullptr); window != nullptr;
         window = FindWindowExW(HWND_MESSAGE, window, className, nullptr)) {
        if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
            search.found.push_back(window);
        }
    }
    return search.found;
}

} // namespace quivvo::wintest
