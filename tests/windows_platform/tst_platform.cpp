// The Windows choice of services, the roaming folder and bringing a window to the front.

#include "AutostartEntry.h"
#include "Platform.h"
#include "TestHarness.h"
#include "ThreadWindows.h"
#include "win/WinGlobalShortcut.h"
#include "win/WinSessionWatch.h"

#include <algorithm>
#include <cwctype>
#include <shlobj.h>
#include <string>
#include <windows.h>

using namespace quivvo::platform;

QV_TEST(qtsWindowsPlatformGetsTheWin32Backend)
{
    const auto platform = createPlatform("windows");
    QV_COMPARE(platform->backendName, std::string("win32"));
    QV_CHECK(platform->idleClock && platform->pointer && platform->appDataFolder && platform->autostart);
    QV_CHECK(platform->eventSources.empty());
    QV_CHECK(platform->notice.empty());
    // The idle clock is the system's: its tick count is GetTickCount's.
    const DWORD before = GetTickCount();
    const std::uint32_t ticks = platform->idleClock->tickCount();
    QV_CHECK(ticks - before <= GetTickCount() - before);
    // The session watch is the Win32 one: it listens through its window on this thread.
    const auto windows = quivvo::wintest::windowsOfThisThread(sessionWatchWindowClass);
    QV_COMPARE(windows.size(), std::size_t(1));
    int notified = 0;
    platform->sessionWatch->setChangeCallback([&notified] { ++notified; });
    SendMessageW(windows.front(), WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 0);
    QV_CHECK(platform->sessionWatch->screenLocked());
    QV_COMPARE(notified, 1);
    // The rules' facts: this program among the running ones, an answer about the window in front, and a global
    // shortcut with its message-only window on this thread; the notification area's balloon in place of a notifier.
    QV_CHECK(platform->processes && platform->fullScreen && platform->shortcut);
    QV_CHECK(platform->notifier == nullptr);
    QV_CHECK(platform->session.frontWindowKnowable && platform->session.globalShortcuts);
    const auto running = platform->processes->runningExecutables();
    QV_CHECK(std::find(running.begin(), running.end(), "tst_platform.exe") != running.end());
    QV_CHECK(platform->fullScreen->fullScreenInFront().has_value());
    QV_COMPARE(quivvo::wintest::windowsOfThisThread(globalShortcutWindowClass).size(), std::size_t(1));
}

QV_TEST(otherQtPlatformsGetTheDummyInput)
{
    for (const char* name : {"offscreen", "minimal", ""}) {
        const auto platform = createPlatform(name);
        QV_COMPARE_IN(name, platform->backendName, std::string("dummy"));
        QV_CHECK(platform->appDataFolder && platform->autostart);
        // The silent session watch: no window, and says so.
        QV_COMPARE_IN(name, quivvo::wintest::windowsOfThisThread(sessionWatchWindowClass).size(), std::size_t(0));
        QV_COMPARE_IN(name, platform->sessionWatch->lockSource(),
                      std::string("nowhere: the screen is taken as never locked"));
        // Nothing that reaches the desktop: no shortcut (nor its window) and no look at the window in front. The
        // running programs are only read, and the same for every window system.
        QV_CHECK(platform->shortcut == nullptr && platform->fullScreen == nullptr);
        QV_COMPARE_IN(name, quivvo::wintest::windowsOfThisThread(globalShortcutWindowClass).size(), std::size_t(0));
        QV_CHECK(platform->processes != nullptr);
    }
}

QV_TEST(anInteractiveSessionHasADisplay)
{
    std::string whyNot;
    QV_CHECK(displayAvailable(whyNot));
    QV_COMPARE(whyNot, std::string());
}

QV_TEST(roamingFolderIsTheShellsAppData)
{
    const std::string path = createPlatform("windows")->appDataFolder->roamingPath();
    // The same folder as the older shell call names it, as UTF-8 without a trailing separator.
    wchar_t legacy[MAX_PATH] = {};
    QV_COMPARE(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, legacy), S_OK);
    // Given a length of -1, the conversion counts the terminating null too: "C:\a" gives 5, and
    // the string is made 4 long.
    const int size = WideCharToMultiByte(CP_UTF8, 0, legacy, -1, nullptr, 0, nullptr, nullptr);
    std::string expected(static_cast<std::size_t>(size - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, legacy, -1, expected.data(), size, nullptr, nullptr);
    QV_COMPARE(path, expected);
    // A drive root such as "C:\" is three characters, so a longer path must name a folder below
    // it. This also rules out an empty string before back() is called.
    QV_CHECK(path.size() > 3 && std::iswalpha(static_cast<wint_t>(path[0])) && path.substr(1, 2) == ":\\");
    QV_CHECK(path.back() != '\\');
    QV_CHECK(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_DIRECTORY);
}

QV_TEST(bringToFrontMakesTheWindowTheForegroundOne)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"quivvoForegroundTest";
    RegisterClassW(&windowClass);
    const auto make = [&](const wchar_t* title) {
        HWND window = CreateWindowExW(0, windowClass.lpszClassName, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                                      200, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
        return window;
    };
    HWND first = make(L"first");
    HWND second = make(L"second");
    QV_CHECK(first != nullptr && second != nullptr);
    // The second window goes to the front first, so that the first can only get there through
    // bringToFront.
    SetForegroundWindow(second);
    QV_CHECK(GetForegroundWindow() == second);

    // The platform is a temporary that is gone after this statement; the copied callable has to
    // work without it.
    const auto bringToFront = createPlatform("windows")->session.bringToFront;
    QV_CHECK(bringToFront != nullptr);
    // The handle travels as an integer, with 0 standing for no window.
    bringToFront(reinterpret_cast<std::uintptr_t>(first));
    QV_CHECK(GetForegroundWindow() == first);
    bringToFront(0); // no window: nothing happens
    QV_CHECK(GetForegroundWindow() == first);
    DestroyWindow(second);
    DestroyWindow(first);
}

QV_MAIN
