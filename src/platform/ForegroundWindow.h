#pragma once

#include <cstdint>
#include <string_view>

namespace quivvo::platform {

/**
 * Asks the system to make the native window (the handle Qt's winId() gives) the one the user works in. Windows
 * keeps a restored window behind the active one unless its program asks; elsewhere activating through Qt is
 * enough and this does nothing.
 */
void bringToFront(std::uintptr_t nativeWindow);

/**
 * Readies a native window that was minimized and then hidden to be shown in the normal state. On X11 ("xcb")
 * Qt un-minimizes such a window by mapping it before it resets the WM_HINTS state that the minimize set to
 * "iconic", so the window manager may map it as an icon again; this resets that state first. Elsewhere there is
 * nothing to do.
 */
void prepareToShowNormal(std::uintptr_t nativeWindow, std::string_view guiPlatformName);

} // namespace quivvo::platform
