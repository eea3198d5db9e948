#pragma once

#include <cstdint>
#include <functional>

namespace quivvo {

/**
 * Waits @p milliseconds by @p tickCount (a wrapping millisecond counter) while the user interface keeps
 * running: handlers whose events arrive meanwhile run inside the wait. It sleeps in the event loop between
 * events, so a long wait costs next to no processor time. Once the application is quitting it returns early.
 */
void pumpDelay(std::uint32_t milliseconds, const std::function<std::uint32_t()>& tickCount);

} // namespace quivvo
