#include "WinProcessList.h"

#include "../Log.h"
#include "WinStrings.h"

#include <cstddef>
#include <cwchar>
#include <new>

// clang-format off
#include <windows.h>
#include <tlhelp32.h>
// clang-format on

namespace quivvo::platform {

namespace {

/**
 * More processes than a Windows session runs: the kernel's handle tables give out long before. A snapshot that
 * claims more is read no further, so that one question costs a bounded time whatever the system says.
 */
constexpr std::size_t mostProcesses = 65536;

/** A kernel handle, closed when it goes; both the failures OpenProcess and CreateToolhelp32Snapshot give count as none.
 */
class Handle {
public:
    explicit Handle(HANDLE handle = nullptr) : m_handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
    ~Handle()
    {
        if (m_handle != nullptr) {
            CloseHandle(m_handle);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return m_handle; }
    HANDLE* out() { return &m_handle; }
    bool valid() const { return m_handle != nullptr; }

private:
    HANDLE m_handle;
};

/** Whether the process @p pid runs as @p user; false when its token cannot be read, which is how others' processes
 * look. */
bool runsAs(DWORD pid, const win::Sid& user)
{
    const Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process.valid()) {
        return false;
    }
    Handle token;
    if (!OpenProcessToken(process.get(), TOKEN_QUERY, token.out())) {
        return false;
    }
    // A TOKEN_USER with the longest SID there is fits here, so one call does, without asking for the size first.
    alignas(TOKEN_USER) unsigned char buffer[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD length = 0;
    if (!GetTokenInformation(token.get(), TokenUser, buffer, sizeof buffer, &length)) {
        return false;
    }
    const PSID sid = reinterpret_cast<const TOKEN_USER*>(buffer)->User.Sid;
    return IsValidSid(sid) && GetLengthSid(sid) == user.size() &&
           EqualSid(sid, const_cast<unsigned char*>(user.data()));
}

/** executablesRunAs() for a user that is given. */
std::vector<std::string> readSnapshot(const win::Sid& user, std::string& whyNot)
{
    std::vector<std::string> executables;
    const Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot.valid()) {
        whyNot = "CreateToolhelp32Snapshot failed: " + win::errorText(GetLastError());
        return executables;
    }
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    std::size_t seen = 0;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more && seen < mostProcesses;
         more = Process32NextW(snapshot.get(), &entry), ++seen) {
        if (!runsAs(entry.th32ProcessID, user)) {
            continue;
        }
        // The field holds the file name alone; bounded by its own size should the terminating zero be missing.
        const std::size_t length = wcsnlen(entry.szExeFile, sizeof entry.szExeFile / sizeof entry.szExeFile[0]);
        if (length > 0) {
            executables.push_back(win::narrow(std::wstring_view(entry.szExeFile, length)));
        }
    }
    // Process32NextW ends the list with ERROR_NO_MORE_FILES; any other end leaves what was read so far, which
    // is the most that can be known.
    return executables;
}

} // namespace

std::vector<std::string> executablesRunAs(const win::Sid& user, std::string& whyNot)
{
    whyNot.clear();
    if (user.empty()) {
        return {};
    }
    try {
        return readSnapshot(user, whyNot);
    } catch (const std::bad_alloc&) {
        // Asked just before a movement is due: no answer this once is better than a program that ends.
        whyNot = "out of memory while reading the process snapshot";
        return {};
    }
}

WinProcessList::WinProcessList() : m_user(win::currentIdentity().user)
{
    if (m_user.empty()) {
        logLine(LogLevel::Warning, "no running program is seen: the user this process runs as cannot be read from "
                                   "its token");
    }
}

std::vector<std::string> WinProcessList::runningExecutables() const
{
    std::string whyNot;
    std::vector<std::string> executables = executablesRunAs(m_user, whyNot);
    if (whyNot != m_toldProblem) {
        if (!whyNot.empty()) {
            logLine(LogLevel::Warning, "no running program is seen: " + whyNot);
        } else {
            logLine(LogLevel::Info, "the running programs are seen again");
        }
        m_toldProblem = whyNot;
    }
    return executables;
}

} // namespace quivvo::platform
