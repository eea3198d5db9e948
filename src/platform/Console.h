#pragma once

#include <string_view>

namespace quivvo::platform {

enum class ConsoleStream { Output, Error };

/**
 * Writes @p text as it is, UTF-8, to standard output or standard error and flushes it: the command line's
 * answers. A Windows program built for the desktop has no console of its own; it writes to the streams it was
 * given (a pipe, a file), and where it was given none, to the console of the program that started it, if any.
 * Returns false when the text could not be written anywhere.
 */
bool writeConsole(ConsoleStream stream, std::string_view text);

} // namespace quivvo::platform
