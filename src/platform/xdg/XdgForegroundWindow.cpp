// X11 and Wayland windows come forward through Qt's own activation; there is nothing to add.

#include "../ForegroundWindow.h"

namespace quivvo::platform {

void bringToFront(std::uintptr_t) {}

} // namespace quivvo::platform
