// X11 and Wayland windows come forward through Qt's own activation; X11 needs help only to come back from the
// iconic state a minimize left in the window's hints.

#include "../ForegroundWindow.h"
#include "../x11/X11Backend.h"

namespace quivvo::platform {

void bringToFront(std::uintptr_t) {}

void prepareToShowNormal(std::uintptr_t nativeWindow, std::string_view guiPlatformName)
{
    if (nativeWindow == 0 || guiPlatformName != "xcb") {
        return;
    }
    if (const auto connection = X11Connection::open()) {
        x11MapNextInNormalState(*connection, static_cast<unsigned long>(nativeWindow));
    }
}

} // namespace quivvo::platform
