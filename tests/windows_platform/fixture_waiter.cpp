// A program that keeps running until it is told to end, for the process list to see under whatever name it was
// copied to. Exits 0 once the inherited event it was given is signalled, 1 when that did not happen within a
// minute, 2 for wrong arguments.
// Usage: <any name>.exe <event handle, in decimal>

#include <cerrno>
#include <cstdlib>
#include <windows.h>

int main(int argc, char** argv)
{
    if (argc != 2) {
        return 2;
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long long handle = std::strtoull(argv[1], &end, 10);
    if (errno != 0 || end == argv[1] || *end != '\0') {
        return 2;
    }
    return WaitForSingleObject(reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(handle)), 60000) == WAIT_OBJECT_0 ? 0 : 1;
}
