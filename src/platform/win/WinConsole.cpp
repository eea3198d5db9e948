#include "../Console.h"

#include "WinStrings.h"

#include <windows.h>

namespace quivvo::platform {

namespace {

// The handle a stream writes to: the one the program was started with (a pipe, a file, a console it shares),
// or else the console of the program that started it, attached once. Null when there is neither.
HANDLE streamHandle(ConsoleStream stream)
{
    const DWORD which = stream == ConsoleStream::Output ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
    HANDLE handle = GetStdHandle(which);
    if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
        return handle;
    }
    static const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    if (!attached) {
        return nullptr;
    }
    handle = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    SetStdHandle(which, handle);
    return handle;
}

} // namespace

bool writeConsole(ConsoleStream stream, std::string_view text)
{
    HANDLE handle = streamHandle(stream);
    if (handle == nullptr) {
        return false;
    }
    DWORD mode = 0;
    if (GetConsoleMode(handle, &mode)) {
        // A console shows UTF-16 right whatever its code page.
        const auto wide = win::widen(text);
        if (!wide) {
            return false;
        }
        DWORD written = 0;
        return WriteConsoleW(handle, wide->data(), static_cast<DWORD>(wide->size()), &written, nullptr) != 0;
    }
    // A pipe or a file gets the UTF-8 bytes.
    DWORD written = 0;
    return WriteFile(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) != 0 &&
           written == text.size();
}

} // namespace quivvo::platform
