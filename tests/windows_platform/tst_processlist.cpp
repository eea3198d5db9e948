// The user's running programs from a process snapshot: a program started under a name of its own is seen while it
// runs, by that name as the system spells it, and no longer once it has ended; processes of another user are not.

#include "TestHarness.h"
#include "win/WinControlChannel.h"
#include "win/WinProcessList.h"

#include <algorithm>
#include <string>
#include <vector>

// clang-format off
#include <windows.h>
#include <sddl.h>
// clang-format on

using namespace quivvo::platform;

namespace {

std::size_t countOf(const std::vector<std::string>& executables, const std::string& name)
{
    return static_cast<std::size_t>(std::count(executables.begin(), executables.end(), name));
}

std::size_t runningCount(const std::string& name)
{
    return countOf(WinProcessList().runningExecutables(), name);
}

/** The folder this test program lies in, with its trailing backslash; the fixtures are built beside it. */
std::wstring ourFolder()
{
    wchar_t path[MAX_PATH * 4] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
    QV_CHECK(length > 0 && length < MAX_PATH * 4);
    std::wstring folder(path, length);
    folder.resize(folder.find_last_of(L'\\') + 1);
    return folder;
}

/** A folder of this run's own in the temporary folder, removed with what is in it when it goes. */
class TemporaryFolder {
public:
    TemporaryFolder()
    {
        wchar_t temp[MAX_PATH + 1] = {};
        const DWORD length = GetTempPathW(MAX_PATH + 1, temp);
        QV_CHECK(length > 0 && length <= MAX_PATH);
        m_path =
            std::wstring(temp, length) + L"quivvo-tst_processlist-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
        QV_CHECK(CreateDirectoryW(m_path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    }
    ~TemporaryFolder()
    {
        for (const std::wstring& file : m_files) {
            DeleteFileW(file.c_str());
        }
        RemoveDirectoryW(m_path.c_str());
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    /** Copies the waiting fixture here as @p name; the copy's full path. */
    std::wstring copyOfTheFixture(const std::wstring& name)
    {
        const std::wstring copy = m_path + name;
        QV_CHECK(CopyFileW((ourFolder() + L"fixture_waiter.exe").c_str(), copy.c_str(), FALSE));
        m_files.push_back(copy);
        return copy;
    }

private:
    std::wstring m_path;
    std::vector<std::wstring> m_files;
};

/** A copy of the waiting fixture, running until end() or until it goes. */
class RunningProgram {
public:
    explicit RunningProgram(const std::wstring& program)
    {
        SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        m_stop = CreateEventW(&inheritable, TRUE, FALSE, nullptr);
        QV_CHECK(m_stop != nullptr);
        std::wstring commandLine = L"\"" + program + L"\" " + std::to_wstring(reinterpret_cast<UINT_PTR>(m_stop));
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        QV_CHECK(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                &startup, &m_process));
        CloseHandle(m_process.hThread);
        m_process.hThread = nullptr;
    }
    ~RunningProgram()
    {
        if (m_process.hProcess != nullptr) {
            SetEvent(m_stop);
            if (WaitForSingleObject(m_process.hProcess, 10000) != WAIT_OBJECT_0) {
                TerminateProcess(m_process.hProcess, 3);
            }
            CloseHandle(m_process.hProcess);
        }
        if (m_stop != nullptr) {
            CloseHandle(m_stop);
        }
    }
    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    /** Tells the program to end, waits until it has and checks that it ended as told. */
    void end()
    {
        QV_CHECK(SetEvent(m_stop));
        QV_COMPARE(WaitForSingleObject(m_process.hProcess, 20000), static_cast<DWORD>(WAIT_OBJECT_0));
        DWORD exitCode = STILL_ACTIVE;
        QV_CHECK(GetExitCodeProcess(m_process.hProcess, &exitCode));
        CloseHandle(m_process.hProcess);
        m_process.hProcess = nullptr;
        QV_COMPARE(exitCode, static_cast<DWORD>(0));
    }

private:
    HANDLE m_stop = nullptr;
    PROCESS_INFORMATION m_process{};
};

win::Sid sidFrom(const wchar_t* text)
{
    PSID sid = nullptr;
    QV_CHECK(ConvertStringSidToSidW(text, &sid));
    const auto* bytes = static_cast<const unsigned char*>(sid);
    win::Sid copy(bytes, bytes + GetLengthSid(sid));
    LocalFree(sid);
    return copy;
}

} // namespace

QV_TEST(thisProgramIsListedByItsFileNameAlone)
{
    const auto running = WinProcessList().runningExecutables();
    QV_COMPARE(countOf(running, "tst_processlist.exe"), std::size_t(1));
    for (const std::string& name : running) {
        QV_CHECK(!name.empty());
        QV_COMPARE_IN(name, name.find_first_of("\\/:"), std::string::npos);
    }
}

QV_TEST(aProgramIsSeenByItsNameWhileItRunsAndNotAfter)
{
    struct Row {
        const char* name;
        const wchar_t* file;
        std::string listed;
    };
    const Row rows[] = {
        {"lower-case ASCII", L"quivvo-render-job.exe", "quivvo-render-job.exe"},
        {"mixed case, as spelled", L"Quivvo-Meeting.EXE", "Quivvo-Meeting.EXE"},
        {"spaces", L"quivvo long build.exe", "quivvo long build.exe"},
        {"beyond Latin-1, as UTF-8", L"quivvo-r\u00e9union-\u4f1a\u8bae.exe",
         "quivvo-r\xc3\xa9union-\xe4\xbc\x9a\xe8\xae\xae.exe"},
    };
    TemporaryFolder folder;
    for (const Row& row : rows) {
        const std::wstring program = folder.copyOfTheFixture(row.file);
        QV_COMPARE_IN(row.name, runningCount(row.listed), std::size_t(0));
        RunningProgram running(program);
        QV_COMPARE_IN(row.name, runningCount(row.listed), std::size_t(1));
        running.end();
        QV_COMPARE_IN(row.name, runningCount(row.listed), std::size_t(0));
    }
}

QV_TEST(eachProcessOfAProgramIsOneEntry)
{
    TemporaryFolder folder;
    const std::wstring program = folder.copyOfTheFixture(L"quivvo-twice.exe");
    RunningProgram first(program);
    RunningProgram second(program);
    QV_COMPARE(runningCount("quivvo-twice.exe"), std::size_t(2));
    first.end();
    QV_COMPARE(runningCount("quivvo-twice.exe"), std::size_t(1));
    second.end();
    QV_COMPARE(runningCount("quivvo-twice.exe"), std::size_t(0));
}

QV_TEST(anotherUsersProcessesAreLeftOut)
{
    // Wine runs every process as its one user, so no process of another can be started here. Measured against
    // LocalSystem instead, this program and the fixture are another user's, through the same token check.
    TemporaryFolder folder;
    RunningProgram running(folder.copyOfTheFixture(L"quivvo-whose.exe"));
    std::string whyNot = "unchanged";
    const auto system = executablesRunAs(sidFrom(L"S-1-5-18"), whyNot);
    QV_COMPARE(whyNot, std::string());
    QV_COMPARE(countOf(system, "quivvo-whose.exe"), std::size_t(0));
    QV_COMPARE(countOf(system, "tst_processlist.exe"), std::size_t(0));
    // The same check against this process's own user, which the process list measures against.
    const auto ours = executablesRunAs(win::currentIdentity().user, whyNot);
    QV_COMPARE(countOf(ours, "quivvo-whose.exe"), std::size_t(1));
    QV_COMPARE(countOf(ours, "tst_processlist.exe"), std::size_t(1));
    // Nobody to measure against: nothing is anybody's.
    QV_CHECK(executablesRunAs(win::Sid(), whyNot).empty());
    running.end();
}

QV_MAIN
