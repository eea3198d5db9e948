#include "../TerminationRequests.h"

namespace quivvo::platform {

// Windows asks a program to end through its windows (the session's end, a close message), which the toolkit
// already turns into the main window's close; there are no signals to hear.
std::shared_ptr<EventSource> watchTerminationRequests(std::function<void()>)
{
    return nullptr;
}

} // namespace quivvo::platform
