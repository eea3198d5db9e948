// Whether a full-screen window is in front, from the shell's notification state: each state and a failed call
// as the rule reads them, and the live call.

#include "TestHarness.h"
#include "win/WinFullScreenProbe.h"
#include "WineDesktop.h"

#include <optional>
#include <string>

using namespace quivvo::platform;

namespace {

std::string shown(const std::optional<bool>& answer)
{
    return !answer ? "unknown" : *answer ? "full screen" : "not full screen";
}

/** Wine's version where the program runs under Wine, as its ntdll exports it; nothing on Windows. */
const char* wineVersion()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const auto get = ntdll ? reinterpret_cast<const char* (*)()>(
                                 reinterpret_cast<void (*)()>(GetProcAddress(ntdll, "wine_get_version")))
                           : nullptr;
    return get ? get() : nullptr;
}

} // namespace

QV_TEST(eachNotificationStateIsReadAsTheRuleNeedsIt)
{
    struct Row {
        const char* name;
        HRESULT result;
        QUERY_USER_NOTIFICATION_STATE state;
        std::optional<bool> fullScreen;
    };
    const Row rows[] = {
        {"busy: some full-screen window", S_OK, QUNS_BUSY, true},
        {"full-screen Direct3D", S_OK, QUNS_RUNNING_D3D_FULL_SCREEN, true},
        {"presentation mode", S_OK, QUNS_PRESENTATION_MODE, true},
        {"accepts notifications", S_OK, QUNS_ACCEPTS_NOTIFICATIONS, false},
        {"quiet time after the first log-on", S_OK, QUNS_QUIET_TIME, false},
        {"a Store app in front", S_OK, QUNS_APP, false},
        {"screen locked or another user's session", S_OK, QUNS_NOT_PRESENT, false},
        {"a state this program does not know", S_OK, static_cast<QUERY_USER_NOTIFICATION_STATE>(0), std::nullopt},
        {"the call failed", E_FAIL, QUNS_ACCEPTS_NOTIFICATIONS, std::nullopt},
        {"the call failed, state left as full screen", E_NOTIMPL, QUNS_RUNNING_D3D_FULL_SCREEN, std::nullopt},
        {"the call failed for access", E_ACCESSDENIED, QUNS_BUSY, std::nullopt},
        // A success code other than S_OK still succeeds.
        {"S_FALSE", S_FALSE, QUNS_PRESENTATION_MODE, true},
    };
    for (const Row& row : rows) {
        QV_COMPARE_IN(row.name, shown(fullScreenFromNotificationState(row.result, row.state)), shown(row.fullScreen));
    }
}

QV_TEST(theLiveCallIsAnsweredAndMapped)
{
    quivvo::wintest::useTheDesktop();
    WinFullScreenProbe probe;
    const std::optional<bool> answer = probe.fullScreenInFront();
    QV_CHECK(answer.has_value());
    auto state = static_cast<QUERY_USER_NOTIFICATION_STATE>(0);
    const HRESULT result = SHQueryUserNotificationState(&state);
    QV_COMPARE(shown(answer), shown(fullScreenFromNotificationState(result, state)));
    if (wineVersion() != nullptr) {
        // Wine answers "accepts notifications" whatever is on the screen, so that a full screen cannot be shown
        // here: what would hold the movements back is the mapping above.
        QV_COMPARE(result, S_OK);
        QV_COMPARE(static_cast<int>(state), static_cast<int>(QUNS_ACCEPTS_NOTIFICATIONS));
        QV_COMPARE(shown(answer), std::string("not full screen"));
    }
}

QV_MAIN
