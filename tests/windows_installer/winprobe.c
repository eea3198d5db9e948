/* What the Windows end-to-end test asks the system, through the same Win32 calls a Windows tool would use.
 *
 *   winprobe idle              milliseconds since the last input the system counted, for every program
 *   winprobe watch <ms> <step> that idle time every <step> ms for <ms> ms: "<elapsed ms> <idle ms>" a line
 *   winprobe version <exe>     the fixed versions, the first translation and the ten strings of its block
 *   winprobe resources <exe>   the application manifest and the image sizes of the MAINICON group
 *   winprobe session <class> lock|unlock
 *                              what the system sends a program registered for session notifications when the
 *                              workstation is locked or unlocked, to every top-level window of that class:
 *                              "reached=<windows>"
 *   winprobe ask <pipe> <request> <ms>
 *                              a client slower than the program's own: opens the named pipe, writes <request> and
 *                              a newline, waits <ms> ms and only then reads, until a newline or the end; prints
 *                              "reply=<what came>"
 *
 * Output is UTF-8, one "key=value" a line. Exit status 1 with a message when a call fails.
 */
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <wtsapi32.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int fail(const char *what)
{
    fprintf(stderr, "winprobe: %s failed (error %lu)\n", what, (unsigned long)GetLastError());
    return 1;
}

static void print_utf8(const wchar_t *text)
{
    char buffer[4096];
    int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, sizeof buffer, NULL, NULL);
    fputs(length > 0 ? buffer : "?", stdout);
}

static int idle(void)
{
    LASTINPUTINFO info = {sizeof info, 0};
    if (!GetLastInputInfo(&info))
        return fail("GetLastInputInfo");
    /* Both are tick counts; unsigned subtraction stays right across the counter's wrap. */
    printf("idle_ms=%lu\n", (unsigned long)(GetTickCount() - info.dwTime));
    return 0;
}

static int watch(const wchar_t *duration, const wchar_t *step)
{
    unsigned long total = wcstoul(duration, NULL, 10), interval = wcstoul(step, NULL, 10);
    if (interval == 0) {
        fputs("winprobe: the step must be at least 1 ms\n", stderr);
        return 2;
    }
    DWORD start = GetTickCount();
    for (;;) {
        LASTINPUTINFO info = {sizeof info, 0};
        if (!GetLastInputInfo(&info))
            return fail("GetLastInputInfo");
        DWORD now = GetTickCount();
        printf("%lu %lu\n", (unsigned long)(now - start), (unsigned long)(now - info.dwTime));
        fflush(stdout);
        if (now - start >= total)
            return 0;
        Sleep(interval);
    }
}

static int version(const wchar_t *path)
{
    static const wchar_t *const keys[] = {L"CompanyName",      L"FileDescription", L"FileVersion",
                                          L"InternalName",     L"LegalCopyright",  L"LegalTrademarks",
                                          L"OriginalFilename", L"ProductName",     L"ProductVersion",
                                          L"Comments"};
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    if (size == 0)
        return fail("GetFileVersionInfoSizeW");
    void *block = malloc(size);
    if (!block || !GetFileVersionInfoW(path, 0, size, block))
        return fail("GetFileVersionInfoW");

    VS_FIXEDFILEINFO *fixed = NULL;
    UINT length = 0;
    if (!VerQueryValueW(block, L"\\", (void **)&fixed, &length) || length < sizeof *fixed)
        return fail("VerQueryValueW(\\)");
    printf("fixed_file_version=%u.%u.%u.%u\n", HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
           HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS));
    printf("fixed_product_version=%u.%u.%u.%u\n", HIWORD(fixed->dwProductVersionMS),
           LOWORD(fixed->dwProductVersionMS), HIWORD(fixed->dwProductVersionLS), LOWORD(fixed->dwProductVersionLS));

    WORD *translation = NULL;
    if (!VerQueryValueW(block, L"\\VarFileInfo\\Translation", (void **)&translation, &length) || length < 4)
        return fail("VerQueryValueW(Translation)");
    printf("translation=%04X%04X\n", translation[0], translation[1]);

    for (size_t i = 0; i < sizeof keys / sizeof keys[0]; ++i) {
        wchar_t query[128];
        swprintf(query, sizeof query / sizeof query[0], L"\\StringFileInfo\\%04X%04X\\%ls", translation[0],
                 translation[1], keys[i]);
        wchar_t *value = NULL;
        print_utf8(keys[i]);
        putchar('=');
        if (VerQueryValueW(block, query, (void **)&value, &length) && value)
            print_utf8(value);
        putchar('\n');
    }
    free(block);
    return 0;
}

#pragma pack(push, 2)
typedef struct {
    BYTE width, height, colours, reserved;
    WORD planes, bits;
    DWORD bytes;
    WORD id;
} GroupIconEntry;
#pragma pack(pop)

static int resources(const wchar_t *path)
{
    HMODULE module = LoadLibraryExW(path, NULL, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        return fail("LoadLibraryExW");

    HRSRC manifest = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    if (!manifest)
        return fail("FindResourceW(manifest)");
    const char *text = LockResource(LoadResource(module, manifest));
    /* The manifest goes out on one line, so a reader can find any of its parts with a plain search. */
    fputs("manifest=", stdout);
    for (DWORD i = 0, n = SizeofResource(module, manifest); text && i < n; ++i)
        putchar(text[i] == '\r' || text[i] == '\n' ? ' ' : text[i]);
    putchar('\n');

    HRSRC group = FindResourceW(module, L"MAINICON", MAKEINTRESOURCEW(14));
    if (!group)
        return fail("FindResourceW(MAINICON)");
    const BYTE *data = LockResource(LoadResource(module, group));
    WORD count = data ? *(const WORD *)(data + 4) : 0;
    const GroupIconEntry *entries = (const GroupIconEntry *)(data + 6);
    fputs("icon_images=", stdout);
    for (WORD i = 0; i < count; ++i)
        printf("%s%ux%u@%u", i ? "," : "", entries[i].width ? entries[i].width : 256,
               entries[i].height ? entries[i].height : 256, entries[i].bits);
    putchar('\n');
    FreeLibrary(module);
    return 0;
}

static int session(const wchar_t *window_class, const wchar_t *change)
{
    WPARAM event;
    if (wcscmp(change, L"lock") == 0)
        event = WTS_SESSION_LOCK;
    else if (wcscmp(change, L"unlock") == 0)
        event = WTS_SESSION_UNLOCK;
    else {
        fputs("winprobe: session takes lock or unlock\n", stderr);
        return 2;
    }
    /* The system names the session in lParam; the program's is ours, as it runs on the same desktop. */
    DWORD session_id = 0;
    if (!ProcessIdToSessionId(GetCurrentProcessId(), &session_id))
        return fail("ProcessIdToSessionId");
    int reached = 0;
    HWND window = NULL;
    while ((window = FindWindowExW(NULL, window, window_class, NULL)) != NULL) {
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(window, WM_WTSSESSION_CHANGE, event, (LPARAM)session_id, SMTO_ABORTIFHUNG, 10000,
                                 &result))
            return fail("SendMessageTimeoutW(WM_WTSSESSION_CHANGE)");
        ++reached;
    }
    printf("reached=%d\n", reached);
    return 0;
}

static int ask(const wchar_t *name, const wchar_t *request, const wchar_t *delay)
{
    HANDLE pipe = CreateFileW(name, GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, 0, NULL);
    if (pipe == INVALID_HANDLE_VALUE)
        return fail("CreateFileW(pipe)");
    char line[512];
    int length = WideCharToMultiByte(CP_UTF8, 0, request, -1, line, sizeof line - 1, NULL, NULL);
    if (length <= 0) {
        CloseHandle(pipe);
        return fail("WideCharToMultiByte");
    }
    line[length - 1] = '\n';
    DWORD written = 0;
    if (!WriteFile(pipe, line, (DWORD)length, &written, NULL) || written != (DWORD)length) {
        CloseHandle(pipe);
        return fail("WriteFile(pipe)");
    }
    Sleep((DWORD)wcstoul(delay, NULL, 10));
    char reply[4097];
    DWORD total = 0, got = 0;
    while (total < sizeof reply - 1 && ReadFile(pipe, reply + total, (DWORD)(sizeof reply - 1 - total), &got, NULL) &&
           got > 0) {
        total += got;
        if (memchr(reply, '\n', total) != NULL)
            break;
    }
    CloseHandle(pipe);
    reply[total] = '\0';
    char *newline = strchr(reply, '\n');
    if (newline != NULL)
        *newline = '\0';
    printf("reply=%s\n", reply);
    return 0;
}

int wmain(int argc, wchar_t **argv)
{
    if (argc == 2 && wcscmp(argv[1], L"idle") == 0)
        return idle();
    if (argc == 4 && wcscmp(argv[1], L"watch") == 0)
        return watch(argv[2], argv[3]);
    if (argc == 3 && wcscmp(argv[1], L"version") == 0)
        return version(argv[2]);
    if (argc == 3 && wcscmp(argv[1], L"resources") == 0)
        return resources(argv[2]);
    if (argc == 4 && wcscmp(argv[1], L"session") == 0)
        return session(argv[2], argv[3]);
    if (argc == 5 && wcscmp(argv[1], L"ask") == 0)
        return ask(argv[2], argv[3], argv[4]);
    fputs("usage: winprobe idle | watch <ms> <step ms> | version <exe> | resources <exe> | "
          "session <class> lock|unlock | ask <pipe> <request> <ms>\n", stderr);
    return 2;
}
