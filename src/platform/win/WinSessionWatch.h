#pragma once

#include "../SessionWatch.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

namespace quivvo::platform {

/** The class of the watch's hidden window, the one the system's session and power messages are sent to. */
inline constexpr wchar_t sessionWatchWindowClass[] = L"quivvoPadSessionWatch";

/** What the power supply is, as far as the system says. */
struct PowerState {
    bool onBattery = false;
    std::optional<int> batteryPercent;
    friend bool operator==(const PowerState&, const PowerState&) = default;
};

/** The power supply as a GetSystemPowerStatus reading gives it: an unknown line status counts as mains. */
PowerState powerStateFrom(const SYSTEM_POWER_STATUS& status);

/**
 * The screen lock from the session's WM_WTSSESSION_CHANGE messages, the power supply from GetSystemPowerStatus and
 * WM_POWERBROADCAST. Both arrive at a hidden top-level window of the thread that makes the watch, whose message
 * loop (the program's event loop) dispatches them; a message-only window would do for the session's messages but
 * never sees a broadcast. Made and destroyed on that one thread.
 */
class WinSessionWatch final : public SessionWatch {
public:
    /** A watch listening through its window; nothing, and the reason in the log, when no window can be made. */
    static std::unique_ptr<WinSessionWatch> create();
    ~WinSessionWatch() override;
    WinSessionWatch(const WinSessionWatch&) = delete;
    WinSessionWatch& operator=(const WinSessionWatch&) = delete;

    bool screenLocked() const override;
    bool onBattery() const override;
    std::optional<int> batteryPercent() const override;
    std::string lockSource() const override;
    std::string powerSource() const override;

private:
    struct State {
        bool locked = false;
        PowerState power;
        friend bool operator==(const State&, const State&) = default;
    };

    WinSessionWatch() = default;
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void listen();
    void sessionChanged(WPARAM event);
    void powerChanged(WPARAM event, LPARAM data);
    /** Takes the power state from GetSystemPowerStatus; false, with the state kept, when the call fails. */
    bool readPowerStatus();

    HWND m_window = nullptr;
    bool m_sessionRegistered = false;
    bool m_sessionMessageSeen = false;
    bool m_lockStateAtStartKnown = false;
    std::vector<HPOWERNOTIFY> m_powerNotifications;
    State m_state;
};

} // namespace quivvo::platform
