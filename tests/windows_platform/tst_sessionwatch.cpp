// The screen lock and the power supply as the system reports them: its session and power messages reach the
// watch's hidden window, from this thread, another thread, another process and as a broadcast, and the power
// status is GetSystemPowerStatus's.

#include "TestHarness.h"
#include "ThreadWindows.h"
#include "win/WinSessionWatch.h"
#include "WineDesktop.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>
#include <wtsapi32.h>

using namespace quivvo::platform;
using quivvo::wintest::windowsOfThisThread;

namespace {

/** A watch with its window, counting the change callbacks and remembering the thread each ran on. */
struct Watched {
    // Held by pointer so that a test can destroy the watch with reset() and still ask about its
    // window afterwards.
    std::unique_ptr<WinSessionWatch> watch;
    // Borrowed from the watch, which destroys the window when it goes; after that the handle
    // serves only to check that the window is gone.
    HWND window = nullptr;
    int notified = 0;
    std::vector<DWORD> callbackThreads;

    Watched()
    {
        quivvo::wintest::useTheDesktop();
        // Another Watched on this thread may already have a window of the same class. The new one
        // is whatever is in the list after create() but not in this one: with A before and A and B
        // after, it is B.
        const auto before = windowsOfThisThread(sessionWatchWindowClass);
        watch = WinSessionWatch::create();
        QV_CHECK(watch != nullptr);
        for (HWND candidate : windowsOfThisThread(sessionWatchWindowClass)) {
            bool seen = false;
            for (HWND old : before) {
                seen = seen || old == candidate;
            }
            if (!seen) {
                // Fails on a second new window, so one watch has to make exactly one.
                QV_CHECK(window == nullptr);
                window = candidate;
            }
        }
        QV_CHECK(window != nullptr);
        // The callback keeps a pointer to this object, which therefore has to stay where it was
        // built while the watch lives. It is set after create(), so notified counts only what
        // happens from here on.
        watch->setChangeCallback([this] {
            ++notified;
            callbackThreads.push_back(GetCurrentThreadId());
        });
    }

    std::string power() const
    {
        // Both halves of the state go into one text, such as "battery, 15%", so that a single
        // comparison also catches a change in the half a message should have left alone.
        const auto percent = watch->batteryPercent();
        return std::string(watch->onBattery() ? "battery" : "mains") + ", " +
               (percent ? std::to_string(*percent) + "%" : "no charge");
    }
};

/** A PBT_POWERSETTINGCHANGE's data: the setting and its value, or only the first @p length bytes of the value. */
std::vector<unsigned char> powerSetting(const GUID& setting, DWORD value, DWORD length = sizeof(DWORD))
{
    // The structure declares Data as a single byte, so the buffer is sized by hand: 20 bytes up to
    // Data and 4 for the value make 24.
    std::vector<unsigned char> bytes(offsetof(POWERBROADCAST_SETTING, Data) + sizeof value);
    auto* header = reinterpret_cast<POWERBROADCAST_SETTING*>(bytes.data());
    header->PowerSetting = setting;
    // Only the stated length is shortened; all four bytes of the value are still copied. A
    // receiver can therefore tell a short value only by reading DataLength.
    header->DataLength = length;
    std::memcpy(header->Data, &value, sizeof value);
    return bytes;
}

LRESULT sendPowerSetting(HWND window, const GUID& setting, DWORD value, DWORD length = sizeof(DWORD))
{
    // The message carries a pointer into this vector. SendMessageW returns only once the message
    // is handled, so the local buffer lives long enough.
    auto data = powerSetting(setting, value, length);
    return SendMessageW(window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, reinterpret_cast<LPARAM>(data.data()));
}

/** What the watch should say of the power supply after reading GetSystemPowerStatus, in Watched::power's words. */
std::string systemPower()
{
    SYSTEM_POWER_STATUS status{};
    QV_CHECK(GetSystemPowerStatus(&status));
    // Only 0 means battery; an unknown line status, 255, counts as mains.
    const bool battery = status.ACLineStatus == 0;
    // A flag of 128 says there is no battery, whatever the percentage field holds. The upper limit
    // also drops 255, which stands for an unknown charge.
    const bool charge = status.BatteryFlag != 128 && status.BatteryLifePercent <= 100;
    return std::string(battery ? "battery" : "mains") + ", " +
           (charge ? std::to_string(status.BatteryLifePercent) + "%" : "no charge");
}

/** Puts the watch's power state where the system's is not, so that a fresh reading shows. */
void moveAwayFromTheSystemsPower(Watched& w)
{
    SYSTEM_POWER_STATUS status{};
    QV_CHECK(GetSystemPowerStatus(&status));
    // The two scales run opposite ways: ACLineStatus is 0 on battery, while the power source
    // setting is 0 on mains. Sending 0 for 0 and 1 otherwise thus turns the supply round.
    sendPowerSetting(w.window, GUID_ACDC_POWER_SOURCE, status.ACLineStatus == 0 ? 0 : 1);
    // Picks a charge the system does not report at the moment. From "mains, no charge" the two
    // messages lead to "battery, 42%".
    sendPowerSetting(w.window, GUID_BATTERY_PERCENTAGE_REMAINING, status.BatteryLifePercent == 42 ? 43 : 42);
    QV_CHECK(w.power() != systemPower());
}

/** Dispatches this thread's messages, sent ones too, until @p waitable is signalled, then the ones left. */
void pumpUntil(HANDLE waitable)
{
    const auto dispatchAll = [] {
        MSG message;
        // Besides fetching posted messages, PeekMessageW delivers those other threads have sent,
        // which is what lets a sender blocked in SendMessageW go on.
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    };
    const DWORD start = GetTickCount();
    for (;;) {
        dispatchAll();
        const DWORD waited = GetTickCount() - start;
        // Has to come before the subtraction below, which is unsigned and would wrap to a huge
        // timeout once 20000 was passed. After 19500 ms, 500 are left.
        QV_CHECK(waited < 20000);
        // Waiting for the handle alone would deadlock: the other side waits for this thread to
        // take its message while this thread waits for it to end.
        const DWORD result = MsgWaitForMultipleObjects(1, &waitable, FALSE, 20000 - waited, QS_ALLINPUT);
        if (result == WAIT_OBJECT_0) {
            // The other side may have posted a message just before it ended, so the queue is
            // emptied once more.
            dispatchAll();
            return;
        }
        // This value means messages have arrived and the loop goes round again; a timeout or a
        // failed wait ends the test here.
        QV_CHECK(result == WAIT_OBJECT_0 + 1);
    }
}

/** Runs fixture_send_message, beside this program, to send one message to @p window and waits for it. */
void sendFromAnotherProcess(HWND window, UINT message, WPARAM wParam)
{
    wchar_t path[MAX_PATH * 4] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
    // A truncated path returns the full buffer size, so only a smaller length is a complete one.
    QV_CHECK(length > 0 && length < MAX_PATH * 4);
    std::wstring program(path, length);
    // Cuts the path after its last backslash, which leaves the folder with its separator.
    program.resize(program.find_last_of(L'\\') + 1);
    program += L"fixture_send_message.exe";
    // The path is quoted because it may contain spaces, and the numbers are in decimal, as the
    // fixture parses them. There is no lParam, so only messages that need no data can be sent this
    // way.
    std::wstring commandLine = L"\"" + program + L"\" " + std::to_wstring(reinterpret_cast<UINT_PTR>(window)) + L" " +
                               std::to_wstring(message) + L" " + std::to_wstring(wParam);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets the string's own writable buffer.
    QV_CHECK(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &process));
    // The fixture waits up to ten seconds for this thread to handle the message, so this thread
    // has to keep dispatching. The limit of twenty seconds in pumpUntil leaves room for that.
    pumpUntil(process.hProcess);
    // Starts as something other than 0, so that a failed query does not look like success. The
    // handles are closed before the comparison, which may end the test.
    DWORD exitCode = 259;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    QV_COMPARE(exitCode, static_cast<DWORD>(0));
}

} // namespace

QV_TEST(theWindowIsAHiddenTopLevelOneThatGoesWithItsWatch)
{
    quivvo::wintest::useTheDesktop();
    // The closing check for no windows means something only if none were there at the start.
    QV_CHECK(windowsOfThisThread(sessionWatchWindowClass).empty());
    {
        Watched first;
        Watched second; // the class registered once serves every watch
        QV_CHECK(first.window != second.window);
        for (HWND window : {first.window, second.window}) {
            QV_CHECK(!IsWindowVisible(window));
            // A message-only window's parent is the message window, which no broadcast reaches.
            QV_CHECK(GetAncestor(window, GA_PARENT) == GetDesktopWindow());
        }
        // Each watch hears its own window only.
        SendMessageW(first.window, WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 0);
        QV_CHECK(first.watch->screenLocked());
        QV_CHECK(!second.watch->screenLocked());
        // Destroys one watch while the other lives on, to show that each takes down its own window
        // and not the other's.
        first.watch.reset();
        QV_CHECK(!IsWindow(first.window));
        QV_CHECK(IsWindow(second.window));
    }
    QV_CHECK(windowsOfThisThread(sessionWatchWindowClass).empty());
}

QV_TEST(lockMessagesSwitchTheStateAndTellOfEachChange)
{
    struct Step {
        const char* name;
        WPARAM event;
        bool locked;
        bool tells;
    };
    // The steps run in order on one watch, so each starts from the state the last one left. Only a
    // real change tells: the ten steps give three callbacks, for the first lock, the first unlock
    // and the final lock.
    const Step steps[] = {
        {"lock", WTS_SESSION_LOCK, true, true},
        {"lock again", WTS_SESSION_LOCK, true, false},
        {"console disconnect while locked", WTS_CONSOLE_DISCONNECT, true, false},
        {"console connect while locked", WTS_CONSOLE_CONNECT, true, false},
        {"unlock", WTS_SESSION_UNLOCK, false, true},
        {"unlock again", WTS_SESSION_UNLOCK, false, false},
        {"remote disconnect while unlocked", WTS_REMOTE_DISCONNECT, false, false},
        {"remote connect while unlocked", WTS_REMOTE_CONNECT, false, false},
        {"log-off", WTS_SESSION_LOGOFF, false, false},
        {"lock after the rest", WTS_SESSION_LOCK, true, true},
    };
    Watched w;
    QV_CHECK(!w.watch->screenLocked()); // Wine's session is never locked
    int notified = 0;
    for (const Step& step : steps) {
        QV_COMPARE_IN(step.name, SendMessageW(w.window, WM_WTSSESSION_CHANGE, step.event, 1), LRESULT(0));
        QV_COMPARE_IN(step.name, w.watch->screenLocked(), step.locked);
        // Keeps the expected running total, so a callback too many shows at the very step that
        // caused it.
        notified += step.tells ? 1 : 0;
        QV_COMPARE_IN(step.name, w.notified, notified);
    }
}

QV_TEST(powerSettingMessagesCarryTheNewValues)
{
    struct Step {
        const char* name;
        const GUID* setting;
        DWORD value;
        DWORD length;
        const char* power;
        bool tells;
    };
    // The state carries over from step to step, and a message to be ignored always holds a value
    // that would show if it were taken. The shortened value and the lid setting both carry 1,
    // which would turn mains into battery, and the message with no value carries 5, which would
    // replace the 100%. A short-term supply, 2, counts as battery.
    const Step steps[] = {
        {"on battery", &GUID_ACDC_POWER_SOURCE, 1, 4, "battery, no charge", true},
        {"on battery again", &GUID_ACDC_POWER_SOURCE, 1, 4, "battery, no charge", false},
        {"charge", &GUID_BATTERY_PERCENTAGE_REMAINING, 15, 4, "battery, 15%", true},
        {"the same charge", &GUID_BATTERY_PERCENTAGE_REMAINING, 15, 4, "battery, 15%", false},
        {"mains", &GUID_ACDC_POWER_SOURCE, 0, 4, "mains, 15%", true},
        {"a UPS's short-term supply", &GUID_ACDC_POWER_SOURCE, 2, 4, "battery, 15%", true},
        {"mains after the UPS", &GUID_ACDC_POWER_SOURCE, 0, 4, "mains, 15%", true},
        {"empty", &GUID_BATTERY_PERCENTAGE_REMAINING, 0, 4, "mains, 0%", true},
        {"full", &GUID_BATTERY_PERCENTAGE_REMAINING, 100, 4, "mains, 100%", true},
        {"a charge above 100", &GUID_BATTERY_PERCENTAGE_REMAINING, 101, 4, "mains, 100%", false},
        {"an unknown power source", &GUID_ACDC_POWER_SOURCE, 3, 4, "mains, 100%", false},
        {"a value cut short", &GUID_ACDC_POWER_SOURCE, 1, 2, "mains, 100%", false},
        {"no value", &GUID_BATTERY_PERCENTAGE_REMAINING, 5, 0, "mains, 100%", false},
        {"another setting", &GUID_LIDSWITCH_STATE_CHANGE, 1, 4, "mains, 100%", false},
        {"battery at last", &GUID_ACDC_POWER_SOURCE, 1, 4, "battery, 100%", true},
    };
    Watched w;
    // Wine has no battery and counts as mains.
    QV_COMPARE(w.power(), std::string("mains, no charge"));
    int notified = 0;
    for (const Step& step : steps) {
        // TRUE: a power broadcast is always granted.
        QV_COMPARE_IN(step.name, sendPowerSetting(w.window, *step.setting, step.value, step.length), LRESULT(TRUE));
        QV_COMPARE_IN(step.name, w.power(), std::string(step.power));
        notified += step.tells ? 1 : 0;
        QV_COMPARE_IN(step.name, w.notified, notified);
    }
    // A setting message without its data changes nothing either.
    QV_COMPARE(SendMessageW(w.window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, 0), LRESULT(TRUE));
    QV_COMPARE(w.power(), std::string("battery, 100%"));
    QV_CHECK(!w.watch->screenLocked());
}

QV_TEST(aPowerStatusReadingGivesTheSupplyAndTheCharge)
{
    struct Row {
        const char* name;
        BYTE line;
        BYTE flag;
        BYTE percent;
        bool onBattery;
        std::optional<int> batteryPercent;
    };
    // These rows go straight through powerStateFrom, without a window, and so cover supplies the
    // test machine does not have. Only line status 0 is battery. The charge is missing when the
    // flag is 128, even beside a field of 100, and when the field is above 100; a charge of 0 is a
    // real value.
    const Row rows[] = {
        {"on battery, charge known", 0, 1, 80, true, 80},
        {"mains, charging", 1, 8, 55, false, 55},
        {"line status unknown", 255, 2, 30, false, 30},
        {"battery, charge unknown", 0, 255, 255, true, std::nullopt},
        {"critical, empty", 0, 4, 0, true, 0},
        {"full", 1, 1, 100, false, 100},
        {"no battery, with a charge field all the same", 1, 128, 100, false, std::nullopt},
        {"no battery (Wine)", 1, 128, 255, false, std::nullopt},
        {"a charge field out of range", 1, 1, 101, false, std::nullopt},
    };
    for (const Row& row : rows) {
        SYSTEM_POWER_STATUS status{};
        status.ACLineStatus = row.line;
        status.BatteryFlag = row.flag;
        status.BatteryLifePercent = row.percent;
        const PowerState power = powerStateFrom(status);
        QV_COMPARE_IN(row.name, power.onBattery, row.onBattery);
        // A missing charge is compared as -1, which no real charge from 0 to 100 can equal.
        QV_COMPARE_IN(row.name, power.batteryPercent.value_or(-1), row.batteryPercent.value_or(-1));
    }
}

QV_TEST(thePowerStatusIsTheSystemsAtStartAndAfterEachStatusChange)
{
    Watched w;
    QV_COMPARE(w.power(), systemPower());
    moveAwayFromTheSystemsPower(w);
    // Moving the state away has already caused callbacks, so the count is taken afresh here. The
    // status change then alters both supply and charge, yet must tell only once.
    const int notified = w.notified;
    QV_COMPARE(SendMessageW(w.window, WM_POWERBROADCAST, PBT_APMPOWERSTATUSCHANGE, 0), LRESULT(TRUE));
    QV_COMPARE(w.power(), systemPower());
    QV_COMPARE(w.notified, notified + 1);
    // Read again with nothing changed: no news.
    SendMessageW(w.window, WM_POWERBROADCAST, PBT_APMPOWERSTATUSCHANGE, 0);
    QV_COMPARE(w.notified, notified + 1);
    // Other power events (here a resume) leave the state alone.
    moveAwayFromTheSystemsPower(w);
    // The state now differs from the system's, so a resume that read the status again would be
    // seen.
    const std::string moved = w.power();
    QV_COMPARE(SendMessageW(w.window, WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC, 0), LRESULT(TRUE));
    QV_COMPARE(w.power(), moved);
}

QV_TEST(aBroadcastPowerStatusChangeReachesTheHiddenWindow)
{
    Watched w;
    moveAwayFromTheSystemsPower(w);
    // Posted to every top-level window of the desktop, as the system broadcasts it; the other programs' windows
    // only re-read an unchanged state, if they care at all.
    QV_CHECK(PostMessageW(HWND_BROADCAST, WM_POWERBROADCAST, PBT_APMPOWERSTATUSCHANGE, 0));
    MSG message;
    const DWORD start = GetTickCount();
    // A posted message is handled only when this thread dispatches it, so the loop pumps until the
    // state matches or five seconds are over.
    while (w.power() != systemPower() && GetTickCount() - start < 5000) {
        // With no handles this waits for input alone, for at most 100 ms, so the time limit is
        // checked even when nothing arrives.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            DispatchMessageW(&message);
        }
    }
    // Fails if the loop ended because the time ran out.
    QV_COMPARE(w.power(), systemPower());
}

QV_TEST(messagesFromAnotherThreadAreHandledOnTheWatchsOwnThread)
{
    Watched w;
    struct Sender {
        HWND window;
        // Written by the other thread and read only after pumpUntil has seen that thread end, so
        // it needs no lock.
        bool sent = false;
    } sender{w.window};
    const HANDLE thread = CreateThread(
        nullptr, 0,
        [](void* context) -> DWORD {
            auto& self = *static_cast<Sender*>(context);
            // Stays on the sending thread's stack until its SendMessageW returns, which keeps the
            // pointer in the message valid.
            auto battery = powerSetting(GUID_ACDC_POWER_SOURCE, 1);
            // Sent ones wait for the watch's thread to take them; the posted one is queued behind them.
            self.sent = SendMessageW(self.window, WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK, 1) == 0 &&
                        SendMessageW(self.window, WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE,
                                     reinterpret_cast<LPARAM>(battery.data())) == TRUE &&
                        PostMessageW(self.window, WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK, 1);
            return 0;
        },
        &sender, 0, nullptr);
    QV_CHECK(thread != nullptr);
    // The messages are handled inside this call; without it both threads would wait for each
    // other.
    pumpUntil(thread);
    CloseHandle(thread);
    QV_CHECK(sender.sent);
    QV_CHECK(!w.watch->screenLocked());
    QV_COMPARE(w.power(), std::string("battery, no charge"));
    // One each for the lock, the switch to battery and the unlock. The unlock was only posted, so
    // it counts here because pumpUntil empties the queue after the thread has ended.
    QV_COMPARE(w.notified, 3);
    for (const DWORD callbackThread : w.callbackThreads) {
        QV_COMPARE(callbackThread, GetCurrentThreadId());
    }
}

QV_TEST(messagesFromAnotherProcessAreHandled)
{
    Watched w;
    // Returns once the fixture has exited with 0, that is after the message was handled, so the
    // state can be checked at once.
    sendFromAnotherProcess(w.window, WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK);
    QV_CHECK(w.watch->screenLocked());
    QV_COMPARE(w.notified, 1);
    moveAwayFromTheSystemsPower(w);
    sendFromAnotherProcess(w.window, WM_POWERBROADCAST, PBT_APMPOWERSTATUSCHANGE);
    QV_COMPARE(w.power(), systemPower());
    sendFromAnotherProcess(w.window, WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK);
    QV_CHECK(!w.watch->screenLocked());
}

QV_TEST(theSourcesNameWhatTellsTheStates)
{
    // Whether the session sends its lock messages here, asked for a window of the test's own.
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"quivvoSessionProbe";
    RegisterClassW(&windowClass);
    HWND probe = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr, nullptr,
                                 windowClass.hInstance, nullptr);
    QV_CHECK(probe != nullptr);
    // Only the success of the registration matters, as it decides which answer to expect from the
    // watch. The probe is unregistered and destroyed before the watch is made.
    const bool sessionTells = WTSRegisterSessionNotification(probe, NOTIFY_FOR_THIS_SESSION);
    WTSUnRegisterSessionNotification(probe);
    DestroyWindow(probe);

    Watched w;
    const std::string lockSource = w.watch->lockSource();
    if (sessionTells) {
        // Only the message's name has to appear, so the rest of the wording may change; without
        // notifications the whole text is fixed.
        QV_COMPARE_IN(lockSource, lockSource.find("WM_WTSSESSION_CHANGE") != std::string::npos, true);
    } else {
        QV_COMPARE(lockSource, std::string("nowhere: the screen is taken as never locked"));
    }
    QV_COMPARE_IN(w.watch->powerSource(), w.watch->powerSource().find("GetSystemPowerStatus") != std::string::npos,
                  true);
}

QV_MAIN
