// Sends one message to a window of another process and waits until it has been handled, as the system sends its
// session and power notifications from outside the program. Exits 0 once handled, 1 when the message was not
// handled within ten seconds, 2 for wrong arguments.
// Usage: fixture_send_message <window> <message> <wParam>, all three in decimal

#include <cerrno>
#include <cstdlib>
#include <windows.h>

namespace {

bool parse(const char* text, unsigned long long& value)
{
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(text, &end, 10);
    return errno == 0 && end != text && *end == '\0';
}

} // namespace

int main(int argc, char** argv)
{
    unsigned long long window = 0;
    unsigned long long message = 0;
    unsigned long long wParam = 0;
    if (argc != 4 || !parse(argv[1], window) || !parse(argv[2], message) || !parse(argv[3], wParam)) {
        return 2;
    }
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(reinterpret_cast<HWND>(static_cast<UINT_PTR>(window)), static_cast<UINT>(message),
                               static_cast<WPARAM>(wParam), 0, SMTO_NORMAL, 10000, &result)
               ? 0
               : 1;
}
