#pragma once

#include <string>

namespace quivvo::platform {

/**
 * One line that names the operating system with its version, build and edition, as the About box shows it,
 * e.g. "Debian GNU/Linux 12 (bookworm) (Version 12, OS Build 6.1.0.28, 64-bit Edition)". Always yields a line.
 */
std::string describeOperatingSystem();

} // namespace quivvo::platform
