/*
 * Writes a piece of text to stdout or stderr and flushes at once, succeeding only when both steps
 * do.
 */
#include "../Console.h"

#include <cstdio>

namespace quivvo::platform {

bool writeConsole(ConsoleStream stream, std::string_view text)
{
    std::FILE* file = stream == ConsoleStream::Output ? stdout : stderr;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    return std::fflush(file) == 0 && written;
}

} // namespace quivvo::platform
