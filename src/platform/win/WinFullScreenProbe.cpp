#include "WinFullScreenProbe.h"

namespace quivvo::platform {

std::optional<bool> fullScreenFromNotificationState(HRESULT result, QUERY_USER_NOTIFICATION_STATE state)
{
    if (FAILED(result)) {
        return std::nullopt;
    }
    switch (state) {
    case QUNS_BUSY:
    case QUNS_RUNNING_D3D_FULL_SCREEN:
    case QUNS_PRESENTATION_MODE:
        return true;
    case QUNS_NOT_PRESENT:
    case QUNS_ACCEPTS_NOTIFICATIONS:
    case QUNS_QUIET_TIME:
    case QUNS_APP:
        return false;
    }
    return std::nullopt;
}

std::optional<bool> WinFullScreenProbe::fullScreenInFront()
{
    // Not a value of the enumeration: a call that succeeds without setting the state is not taken for an answer.
    auto state = static_cast<QUERY_USER_NOTIFICATION_STATE>(0);
    const HRESULT result = SHQueryUserNotificationState(&state);
    return fullScreenFromNotificationState(result, state);
}

std::string WinFullScreenProbe::source() const
{
    return "the shell (SHQueryUserNotificationState)";
}

} // namespace quivvo::platform
