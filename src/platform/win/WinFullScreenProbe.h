#pragma once

#include "../FullScreenProbe.h"

#include <optional>

// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

namespace quivvo::platform {

/**
 * What an SHQueryUserNotificationState answer says of the window in front: a full-screen Direct3D program, a
 * presentation, or the shell's "busy" state (a full-screen window of any other kind) hold the movements back; the
 * desktop taking notifications, quiet time after the first log-on, and a Store app in front do not, nor does a
 * locked screen or another user's session, where a movement shows nobody anything. Empty for a failed call and for
 * a state this program does not know.
 */
std::optional<bool> fullScreenFromNotificationState(HRESULT result, QUERY_USER_NOTIFICATION_STATE state);

/** The shell's own judgement of whether a notification would disturb, which is whether something fills the screen. */
class WinFullScreenProbe final : public FullScreenProbe {
public:
    std::optional<bool> fullScreenInFront() override;
    std::string source() const override;
};

} // namespace quivvo::platform
