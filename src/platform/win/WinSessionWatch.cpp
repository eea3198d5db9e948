#include "WinSessionWatch.h"

#include "../Log.h"
#include "WinStrings.h"

#include <cstring>
#include <wtsapi32.h>

namespace quivvo::platform {

namespace {

// WTSQuerySessionInformation's WTSSessionInfoEx class and what it returns, as documented for Windows 7 and later;
// the MinGW headers do not have them yet.
constexpr auto wtsSessionInfoEx = static_cast<WTS_INFO_CLASS>(25);
constexpr LONG wtsSessionStateLock = 0;
constexpr LONG wtsSessionStateUnlock = 1;

struct WtsInfoExLevel1 {
    ULONG SessionId;
    WTS_CONNECTSTATE_CLASS SessionState;
    LONG SessionFlags;
    WCHAR WinStationName[WINSTATIONNAME_LENGTH + 1];
    WCHAR UserName[USERNAME_LENGTH + 1];
    WCHAR DomainName[DOMAIN_LENGTH + 1];
    LARGE_INTEGER LogonTime;
    LARGE_INTEGER ConnectTime;
    LARGE_INTEGER DisconnectTime;
    LARGE_INTEGER LastInputTime;
    LARGE_INTEGER CurrentTime;
    DWORD IncomingBytes;
    DWORD OutgoingBytes;
    DWORD IncomingFrames;
    DWORD OutgoingFrames;
    DWORD IncomingCompressedBytes;
    DWORD OutgoingCompressedBytes;
};

struct WtsInfoEx {
    DWORD Level;
    union {
        WtsInfoExLevel1 WTSInfoExLevel1;
    } Data;
};

/** Whether the session is locked now, where the system tells. */
std::optional<bool> sessionLockedNow()
{
    LPWSTR buffer = nullptr;
    DWORD bytes = 0;
    if (!WTSQuerySessionInformationW(WTS_CURRENT_SERVER_HANDLE, WTS_CURRENT_SESSION, wtsSessionInfoEx, &buffer,
                                     &bytes)) {
        return std::nullopt;
    }
    std::optional<bool> locked;
    const auto* info = reinterpret_cast<const WtsInfoEx*>(buffer);
    if (bytes >= sizeof(WtsInfoEx) && info->Level == 1) {
        // Windows 7 and Server 2008 R2 report these two the wrong way round; from Windows 10 on, the oldest the
        // program runs on, they mean what they say. Anything else is WTS_SESSIONSTATE_UNKNOWN.
        switch (info->Data.WTSInfoExLevel1.SessionFlags) {
        case wtsSessionStateLock:
            locked = true;
            break;
        case wtsSessionStateUnlock:
            locked = false;
            break;
        default:
            break;
        }
    }
    WTSFreeMemory(buffer);
    return locked;
}

/** A setting's value as the DWORD that both watched settings carry; nothing for a value of another size. */
std::optional<DWORD> settingValue(const POWERBROADCAST_SETTING& setting)
{
    if (setting.DataLength != sizeof(DWORD)) {
        return std::nullopt;
    }
    DWORD value = 0;
    std::memcpy(&value, setting.Data, sizeof value);
    return value;
}

} // namespace

PowerState powerStateFrom(const SYSTEM_POWER_STATUS& status)
{
    PowerState power;
    // ACLineStatus: 0 offline, 1 online, 255 unknown.
    power.onBattery = status.ACLineStatus == 0;
    // BatteryFlag 128: no battery, whatever the charge field says; BatteryLifePercent 255: charge unknown.
    if (status.BatteryFlag != 128 && status.BatteryLifePercent <= 100) {
        power.batteryPercent = status.BatteryLifePercent;
    }
    return power;
}

std::unique_ptr<WinSessionWatch> WinSessionWatch::create()
{
    static const ATOM windowClass = [] {
        WNDCLASSEXW description{};
        description.cbSize = sizeof description;
        description.lpfnWndProc = &WinSessionWatch::windowProcedure;
        description.cbWndExtra = sizeof(WinSessionWatch*);
        description.hInstance = GetModuleHandleW(nullptr);
        description.lpszClassName = sessionWatchWindowClass;
        return RegisterClassExW(&description);
    }();
    if (windowClass == 0) {
        const DWORD error = GetLastError();
        logLine(LogLevel::Warning, "the screen lock and the power supply go unheard: the window class for their "
                                   "messages could not be registered: " +
                                       win::errorText(error));
        return nullptr;
    }
    std::unique_ptr<WinSessionWatch> watch(new WinSessionWatch);
    // Without a parent, and never shown: a top-level window that broadcasts reach and nobody sees.
    watch->m_window = CreateWindowExW(0, MAKEINTATOM(windowClass), L"quivvoPad session watch", WS_OVERLAPPED, 0, 0, 0,
                                      0, nullptr, nullptr, GetModuleHandleW(nullptr), watch.get());
    if (watch->m_window == nullptr) {
        const DWORD error = GetLastError();
        logLine(LogLevel::Warning, "the screen lock and the power supply go unheard: their window could not be made: " +
                                       win::errorText(error));
        return nullptr;
    }
    watch->listen();
    return watch;
}

void WinSessionWatch::listen()
{
    // Registered before the first reading, so that a change between the two is heard rather than lost.
    m_sessionRegistered = WTSRegisterSessionNotification(m_window, NOTIFY_FOR_THIS_SESSION);
    if (!m_sessionRegistered) {
        const DWORD error = GetLastError();
        // E.g. RPC_S_INVALID_BINDING before the Remote Desktop Services have started. The messages may still come
        // (lockSource() then names them); until one does, the screen counts as unlocked.
        logLine(LogLevel::Warning, "the screen is taken as never locked: the session refused to send its lock "
                                   "messages: " +
                                       win::errorText(error));
    }
    const std::optional<bool> locked = sessionLockedNow();
    m_lockStateAtStartKnown = locked.has_value();
    m_state.locked = locked.value_or(false);

    for (const GUID* setting : {&GUID_ACDC_POWER_SOURCE, &GUID_BATTERY_PERCENTAGE_REMAINING}) {
        if (const HPOWERNOTIFY notification =
                RegisterPowerSettingNotification(m_window, setting, DEVICE_NOTIFY_WINDOW_HANDLE)) {
            m_powerNotifications.push_back(notification);
        } else {
            const DWORD error = GetLastError();
            // The power status broadcasts still come, only less often.
            logLine(LogLevel::Warning,
                    std::string("the ") + (setting == &GUID_ACDC_POWER_SOURCE ? "power source's" : "battery charge's") +
                        " changes are heard only from the power status broadcasts: " + win::errorText(error));
        }
    }
    if (!readPowerStatus()) {
        const DWORD error = GetLastError();
        logLine(LogLevel::Warning, "the machine is taken as on mains power until the system tells otherwise: "
                                   "GetSystemPowerStatus failed: " +
                                       win::errorText(error));
    }
}

WinSessionWatch::~WinSessionWatch()
{
    if (m_window == nullptr) {
        return;
    }
    // Whatever the window still receives while it goes finds no watch behind it.
    SetWindowLongPtrW(m_window, 0, 0);
    for (const HPOWERNOTIFY notification : m_powerNotifications) {
        UnregisterPowerSettingNotification(notification);
    }
    if (m_sessionRegistered) {
        // Its result does not matter (Wine's always says it failed): the window goes next, and its registration with
        // it.
        WTSUnRegisterSessionNotification(m_window);
    }
    DestroyWindow(m_window);
}

LRESULT CALLBACK WinSessionWatch::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* watch = reinterpret_cast<WinSessionWatch*>(GetWindowLongPtrW(window, 0));
    if (watch != nullptr) {
        switch (message) {
        case WM_WTSSESSION_CHANGE:
            watch->sessionChanged(wParam);
            return 0;
        case WM_POWERBROADCAST:
            watch->powerChanged(wParam, lParam);
            return TRUE;
        default:
            break;
        }
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void WinSessionWatch::sessionChanged(WPARAM event)
{
    m_sessionMessageSeen = true;
    const State before = m_state;
    // Only the lock and its end. A disconnected session (a user switch, a closed remote desktop) is not locked as
    // such, and no message pairs with its end: the reconnection may or may not pass a lock screen. Where the
    // system locks the screen on the way, as with a user switch, it sends WTS_SESSION_LOCK itself.
    switch (event) {
    case WTS_SESSION_LOCK:
        m_state.locked = true;
        break;
    case WTS_SESSION_UNLOCK:
        m_state.locked = false;
        break;
    default:
        break;
    }
    if (m_state != before) {
        notifyChanged();
    }
}

void WinSessionWatch::powerChanged(WPARAM event, LPARAM data)
{
    const State before = m_state;
    if (event == PBT_APMPOWERSTATUSCHANGE) {
        readPowerStatus();
    } else if (event == PBT_POWERSETTINGCHANGE && data != 0) {
        const auto& setting = *reinterpret_cast<const POWERBROADCAST_SETTING*>(data);
        const std::optional<DWORD> value = settingValue(setting);
        if (!value) {
            return;
        }
        if (setting.PowerSetting == GUID_ACDC_POWER_SOURCE) {
            // PoAc, PoDc, PoHot: mains, battery, and the short-term supply of a UPS, which is a battery too.
            if (*value <= 2) {
                m_state.power.onBattery = *value != 0;
            }
        } else if (setting.PowerSetting == GUID_BATTERY_PERCENTAGE_REMAINING) {
            if (*value <= 100) {
                m_state.power.batteryPercent = static_cast<int>(*value);
            }
        }
    }
    if (m_state != before) {
        notifyChanged();
    }
}

bool WinSessionWatch::readPowerStatus()
{
    SYSTEM_POWER_STATUS status{};
    if (!GetSystemPowerStatus(&status)) {
        return false;
    }
    m_state.power = powerStateFrom(status);
    return true;
}

bool WinSessionWatch::screenLocked() const
{
    return m_state.locked;
}

bool WinSessionWatch::onBattery() const
{
    return m_state.power.onBattery;
}

std::optional<int> WinSessionWatch::batteryPercent() const
{
    return m_state.power.batteryPercent;
}

std::string WinSessionWatch::lockSource() const
{
    if (!m_sessionRegistered && !m_sessionMessageSeen) {
        return "nowhere: the screen is taken as never locked";
    }
    return m_lockStateAtStartKnown
               ? "the session (WM_WTSSESSION_CHANGE; at start, WTSQuerySessionInformation)"
               : "the session (WM_WTSSESSION_CHANGE; taken as unlocked at start, which the system did not tell)";
}

std::string WinSessionWatch::powerSource() const
{
    return "the system (GetSystemPowerStatus, WM_POWERBROADCAST)";
}

} // namespace quivvo::platform
