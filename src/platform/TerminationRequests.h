#pragma once

#include "EventSource.h"

#include <functional>
#include <memory>

namespace quivvo::platform {

/**
 * Hears the system ask the program to end: the session's SIGTERM at log-out, a terminal's SIGINT (Ctrl+C) or
 * SIGHUP (hang-up). The request is only noted where it arrives; onRequest runs later, from the event loop, when it
 * hands the returned source its turn. Null where the system has no such requests to hear.
 */
std::shared_ptr<EventSource> watchTerminationRequests(std::function<void()> onRequest);

} // namespace quivvo::platform
