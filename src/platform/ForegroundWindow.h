#pragma once

#include <cstdint>

namespace quivvo::platform {

/**
 * Asks the system to make the native window (the handle Qt's winId() gives) the one the user works in. Windows
 * keeps a restored window behind the active one unless its program asks; elsewhere activating through Qt is
 * enough and this does nothing.
 */
void bringToFront(std::uintptr_t nativeWindow);

} // namespace quivvo::platform
