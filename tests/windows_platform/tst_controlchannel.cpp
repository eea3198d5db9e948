// The control channel's system pieces: the private folder, the instance lock's mutex and the peer check of a
// named pipe.

#include "ControlChannel.h"
#include "TestHarness.h"
#include "win/WinControlChannel.h"

// clang-format off
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>
#include <shlobj.h>
// clang-format on

#include <ostream>
#include <string>
#include <thread>
#include <vector>

using namespace quivvo::platform;

// Found by the harness's show() through the enums' namespace.
namespace quivvo::platform {
std::ostream& operator<<(std::ostream& out, LockAttempt attempt)
{
    switch (attempt) {
    case LockAttempt::Acquired:
        return out << "Acquired";
    case LockAttempt::HeldElsewhere:
        return out << "HeldElsewhere";
    case LockAttempt::Failed:
        return out << "Failed";
    }
    return out << "?";
}
std::ostream& operator<<(std::ostream& out, PeerCheck check)
{
    switch (check) {
    case PeerCheck::SameUser:
        return out << "SameUser";
    case PeerCheck::OtherUser:
        return out << "OtherUser";
    case PeerCheck::Unknown:
        return out << "Unknown";
    }
    return out << "?";
}
} // namespace quivvo::platform

namespace {

/** A lock name of this test program alone: other programs under the same wineserver share the session's names. */
std::string lockName(const std::string& what)
{
    return "C:/Users/tester/AppData/Local/quivvoPad-test-" + std::to_string(GetCurrentProcessId()) + "/" + what;
}

/** What tryLockInstance() says on a thread of its own, whose lock, if it takes one, it lets go before it ends. */
LockAttempt attemptOnAnotherThread(const std::string& name)
{
    LockAttempt result = LockAttempt::Failed;
    std::thread([&] {
        std::unique_ptr<InstanceLock> lock;
        std::string whyNot;
        result = tryLockInstance(name, lock, whyNot);
    }).join();
    return result;
}

/** The current user's SID as the process token gives it, read here without the backend. */
std::vector<unsigned char> currentUserSid()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return {};
    }
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    std::vector<unsigned char> sid;
    if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        const PSID user = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
        sid.assign(static_cast<unsigned char*>(user), static_cast<unsigned char*>(user) + GetLengthSid(user));
    }
    CloseHandle(token);
    return sid;
}

/** A well-known SID from its string form. */
std::vector<unsigned char> sidFrom(const wchar_t* text)
{
    PSID sid = nullptr;
    if (!ConvertStringSidToSidW(text, &sid)) {
        return {};
    }
    std::vector<unsigned char> copy(static_cast<unsigned char*>(sid),
                                    static_cast<unsigned char*>(sid) + GetLengthSid(sid));
    LocalFree(sid);
    return copy;
}

std::wstring widened(const std::string& ascii)
{
    return std::wstring(ascii.begin(), ascii.end());
}

bool equalSids(std::vector<unsigned char> a, PSID b)
{
    return !a.empty() && b != nullptr && EqualSid(a.data(), b);
}

/**
 * A named pipe's server end and a client connected to it, both in this process. The pipe's security descriptor is
 * @p sddl, or the user's alone with the user as owner, which is what QLocalServer::UserAccessOption gives.
 */
struct PipePair {
    HANDLE server = INVALID_HANDLE_VALUE;
    HANDLE client = INVALID_HANDLE_VALUE;

    explicit PipePair(const std::wstring& suffix, std::wstring sddl = {})
    {
        if (sddl.empty()) {
            const std::wstring user = widened(win::sidText(currentUserSid().data()));
            sddl = L"O:" + user + L"D:P(A;;FA;;;" + user + L")";
        }
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor,
                                                                  nullptr)) {
            return;
        }
        SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
        const std::wstring name = L"\\\\.\\pipe\\quivvoPad-test-" + std::to_wstring(GetCurrentProcessId()) + suffix;
        server = CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                  PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, &attributes);
        LocalFree(descriptor);
        if (server == INVALID_HANDLE_VALUE) {
            return;
        }
        // Opened as QLocalSocket opens it.
        client = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                             FILE_FLAG_OVERLAPPED, nullptr);
        if (client != INVALID_HANDLE_VALUE && !ConnectNamedPipe(server, nullptr) &&
            GetLastError() != ERROR_PIPE_CONNECTED) {
            CloseHandle(client);
            client = INVALID_HANDLE_VALUE;
        }
    }
    ~PipePair()
    {
        if (client != INVALID_HANDLE_VALUE) {
            CloseHandle(client);
        }
        if (server != INVALID_HANDLE_VALUE) {
            CloseHandle(server);
        }
    }
    PipePair(const PipePair&) = delete;
    PipePair& operator=(const PipePair&) = delete;

    bool connected() const { return client != INVALID_HANDLE_VALUE; }
};

std::intptr_t asDescriptor(HANDLE handle)
{
    return reinterpret_cast<std::intptr_t>(handle);
}

std::string ourPid()
{
    return "pid " + std::to_string(GetCurrentProcessId());
}

} // namespace

QV_TEST(theLockIsTakenOnceAndKeepsOtherThreadsOut)
{
    const std::string name = lockName("control.lock");
    std::unique_ptr<InstanceLock> lock;
    std::string whyNot;
    QV_COMPARE(tryLockInstance(name, lock, whyNot), LockAttempt::Acquired);
    QV_CHECK(lock != nullptr);
    QV_COMPARE(whyNot, std::string());
    // Neither this thread again, as a second flock(2) in one process would not, nor another one.
    std::unique_ptr<InstanceLock> second;
    QV_COMPARE(tryLockInstance(name, second, whyNot), LockAttempt::HeldElsewhere);
    QV_CHECK(second == nullptr);
    QV_COMPARE(attemptOnAnotherThread(name), LockAttempt::HeldElsewhere);
    QV_COMPARE(attemptOnAnotherThread(name), LockAttempt::HeldElsewhere);
    // Let go, it is anyone's: another thread's, which lets go in turn, then this one's again.
    lock.reset();
    QV_COMPARE(attemptOnAnotherThread(name), LockAttempt::Acquired);
    QV_COMPARE(tryLockInstance(name, lock, whyNot), LockAttempt::Acquired);
    QV_CHECK(lock != nullptr);
    QV_COMPARE(attemptOnAnotherThread(name), LockAttempt::HeldElsewhere);
}

QV_TEST(locksOfDifferentNamesAreIndependent)
{
    std::unique_ptr<InstanceLock> first;
    std::string whyNot;
    QV_COMPARE(tryLockInstance(lockName("one"), first, whyNot), LockAttempt::Acquired);
    QV_COMPARE(attemptOnAnotherThread(lockName("two")), LockAttempt::Acquired);
    std::unique_ptr<InstanceLock> second;
    QV_COMPARE(tryLockInstance(lockName("two"), second, whyNot), LockAttempt::Acquired);
    QV_COMPARE(attemptOnAnotherThread(lockName("one")), LockAttempt::HeldElsewhere);
    QV_COMPARE(attemptOnAnotherThread(lockName("two")), LockAttempt::HeldElsewhere);
    // Names that a cleaned-up form could have merged stay apart.
    QV_CHECK(win::instanceMutexName("C:/a/b") != win::instanceMutexName("C:\\a\\b"));
    QV_CHECK(win::instanceMutexName("C:/a/b") != win::instanceMutexName("C_/a/b"));
    QV_CHECK(win::instanceMutexName("C:/a/b") == win::instanceMutexName("C:/a/b"));
}

QV_TEST(theMutexNameIsOneOfTheLogOnSession)
{
    const std::wstring name = win::instanceMutexName(lockName("control.lock") + std::string(300, 'x') + ":\\/");
    const std::wstring prefix = L"Local\\quivvoPad-";
    QV_COMPARE(name.size(), prefix.size() + 16);
    QV_CHECK(name.compare(0, prefix.size(), prefix) == 0);
    QV_CHECK(name.find_first_not_of(L"0123456789abcdef", prefix.size()) == std::wstring::npos);
}

QV_TEST(anAbandonedLockIsAcquired)
{
    const std::string name = lockName("abandoned");
    // A holder whose thread ends without letting go: the mutex is abandoned, its handle still open.
    InstanceLock* leaked = nullptr;
    std::thread([&] {
        std::unique_ptr<InstanceLock> lock;
        std::string whyNot;
        if (tryLockInstance(name, lock, whyNot) == LockAttempt::Acquired) {
            leaked = lock.release();
        }
    }).join();
    QV_CHECK(leaked != nullptr);
    std::unique_ptr<InstanceLock> lock;
    std::string whyNot;
    QV_COMPARE(tryLockInstance(name, lock, whyNot), LockAttempt::Acquired);
    QV_COMPARE(attemptOnAnotherThread(name), LockAttempt::HeldElsewhere);
    // Ours let go first: the abandoned one's release on this thread must not be the one that releases ours.
    lock.reset();
    delete leaked;
    QV_COMPARE(attemptOnAnotherThread(name), LockAttempt::Acquired);
}

QV_TEST(theLocksMutexAdmitsTheUserAlone)
{
    const std::string name = lockName("security");
    std::unique_ptr<InstanceLock> lock;
    std::string whyNot;
    QV_COMPARE(tryLockInstance(name, lock, whyNot), LockAttempt::Acquired);
    const HANDLE mutex = OpenMutexW(READ_CONTROL, FALSE, win::instanceMutexName(name).c_str());
    QV_CHECK(mutex != nullptr);
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const DWORD status =
        GetSecurityInfo(mutex, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner,
                        nullptr, &dacl, nullptr, &descriptor);
    CloseHandle(mutex);
    QV_COMPARE(status, DWORD(ERROR_SUCCESS));
    const auto user = currentUserSid();
    QV_CHECK(!user.empty());
    QV_CHECK(equalSids(user, owner));
    QV_CHECK(dacl != nullptr);
    QV_COMPARE(int(dacl->AceCount), 1);
    void* ace = nullptr;
    QV_CHECK(GetAce(dacl, 0, &ace));
    const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
    QV_COMPARE(int(allowed->Header.AceType), int(ACCESS_ALLOWED_ACE_TYPE));
    QV_COMPARE(allowed->Mask & MUTEX_ALL_ACCESS, DWORD(MUTEX_ALL_ACCESS));
    QV_CHECK(equalSids(user, const_cast<DWORD*>(&allowed->SidStart)));
    LocalFree(descriptor);
}

QV_TEST(aMutexOfTheNameThatThisUserMayNotUseFails)
{
    // Made first by someone else, with an empty DACL: nobody may wait on it.
    const std::string name = lockName("squatted");
    SECURITY_DESCRIPTOR descriptor;
    InitializeSecurityDescriptor(&descriptor, SECURITY_DESCRIPTOR_REVISION);
    ACL empty;
    InitializeAcl(&empty, sizeof empty, ACL_REVISION);
    SetSecurityDescriptorDacl(&descriptor, TRUE, &empty, FALSE);
    SECURITY_ATTRIBUTES attributes{sizeof attributes, &descriptor, FALSE};
    const HANDLE squatter = CreateMutexW(&attributes, FALSE, win::instanceMutexName(name).c_str());
    QV_CHECK(squatter != nullptr);
    std::unique_ptr<InstanceLock> lock;
    std::string whyNot;
    const LockAttempt attempt = tryLockInstance(name, lock, whyNot);
    CloseHandle(squatter);
    QV_COMPARE_IN(whyNot, attempt, LockAttempt::Failed);
    QV_CHECK(lock == nullptr);
    QV_CHECK(whyNot.find("may not use it") != std::string::npos);
}

QV_TEST(aMutexOfTheNameThatAnotherUserOwnsFails)
{
    // Made first in LocalSystem's name, open to all: usable, but not this user's to trust as the instance lock.
    // Wine lets any owner be given; Windows would want SeRestorePrivilege.
    const std::string name = lockName("owned");
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    QV_CHECK(ConvertStringSecurityDescriptorToSecurityDescriptorW(L"O:SYD:P(A;;GA;;;WD)", SDDL_REVISION_1, &descriptor,
                                                                  nullptr));
    SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
    const HANDLE squatter = CreateMutexW(&attributes, FALSE, win::instanceMutexName(name).c_str());
    LocalFree(descriptor);
    QV_CHECK(squatter != nullptr);
    std::unique_ptr<InstanceLock> lock;
    std::string whyNot;
    const LockAttempt attempt = tryLockInstance(name, lock, whyNot);
    CloseHandle(squatter);
    QV_COMPARE_IN(whyNot, attempt, LockAttempt::Failed);
    QV_CHECK(lock == nullptr);
    QV_CHECK(whyNot.find("belongs to S-1-5-18") != std::string::npos);
}

QV_TEST(checkPeerSeesThisUserAtBothEndsOfAPipe)
{
    const PipePair pipe(L"-both");
    QV_CHECK(pipe.connected());
    std::string peer;
    QV_COMPARE_IN(peer, checkPeer(asDescriptor(pipe.server), true, peer), PeerCheck::SameUser);
    QV_CHECK(peer.find(ourPid()) != std::string::npos);
    QV_CHECK(peer.find(win::sidText(currentUserSid().data())) != std::string::npos);
    QV_COMPARE_IN(peer, checkPeer(asDescriptor(pipe.client), false, peer), PeerCheck::SameUser);
    QV_CHECK(peer.find(ourPid()) != std::string::npos);
    QV_CHECK(peer.find("owner") != std::string::npos);
}

QV_TEST(theClientRefusesAPipeAnotherUserOwns)
{
    // Served by this process, but made in LocalSystem's name, as another user could have made the pipe of the
    // channel's name first. Wine lets any owner be given; Windows would want SeRestorePrivilege.
    const PipePair pipe(L"-owned", L"O:SYD:P(A;;GA;;;WD)");
    QV_CHECK(pipe.connected());
    std::string peer;
    QV_COMPARE_IN(peer, checkPeer(asDescriptor(pipe.client), false, peer), PeerCheck::OtherUser);
    QV_CHECK(peer.find(ourPid()) != std::string::npos);
    QV_CHECK(peer.find("pipe owner S-1-5-18") != std::string::npos);
    // Its server asks only who the client is: this user.
    QV_COMPARE_IN(peer, checkPeer(asDescriptor(pipe.server), true, peer), PeerCheck::SameUser);
}

QV_TEST(checkPeerOfWhatIsNoPipeIsUnknown)
{
    std::string peer;
    for (const bool server : {true, false}) {
        QV_COMPARE(checkPeer(asDescriptor(INVALID_HANDLE_VALUE), server, peer), PeerCheck::Unknown);
        QV_COMPARE(checkPeer(0, server, peer), PeerCheck::Unknown);
        QV_CHECK(!peer.empty());
    }
    wchar_t folder[MAX_PATH] = {};
    wchar_t path[MAX_PATH] = {};
    QV_CHECK(GetTempPathW(MAX_PATH, folder) > 0 && GetTempFileNameW(folder, L"qvp", 0, path) != 0);
    const HANDLE file = CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    QV_CHECK(file != INVALID_HANDLE_VALUE);
    const PeerCheck asServer = checkPeer(asDescriptor(file), true, peer);
    const PeerCheck asClient = checkPeer(asDescriptor(file), false, peer);
    CloseHandle(file);
    QV_COMPARE(asServer, PeerCheck::Unknown);
    QV_COMPARE(asClient, PeerCheck::Unknown);
}

QV_TEST(anotherUserAtEitherEndIsOtherUser)
{
    // Wine runs every process as its one user (its LogonUserW hands back a made-up handle that is no token, so
    // nothing runs as anyone else), and another user's process cannot be had. Measured against LocalSystem
    // instead, this process at the pipe's other end is another user's, through the same steps checkPeer takes.
    const win::Identity system{sidFrom(L"S-1-5-18"), sidFrom(L"S-1-5-18")};
    QV_CHECK(!system.user.empty());
    const PipePair pipe(L"-system");
    QV_CHECK(pipe.connected());
    std::string peer;
    QV_COMPARE_IN(peer, win::checkPeerAgainst(pipe.server, true, system, peer), PeerCheck::OtherUser);
    QV_CHECK(peer.find(ourPid()) != std::string::npos);
    QV_COMPARE_IN(peer, win::checkPeerAgainst(pipe.client, false, system, peer), PeerCheck::OtherUser);
    QV_CHECK(peer.find(ourPid()) != std::string::npos);
    // The identity the backend measures against is this process's own.
    const win::Identity us = win::currentIdentity();
    QV_CHECK(equalSids(us.user, currentUserSid().data()));
    QV_COMPARE_IN(peer, win::checkPeerAgainst(pipe.client, false, us, peer), PeerCheck::SameUser);
}

QV_TEST(listeningIsTheToolkitsOnWindows)
{
    std::string whyNot;
    QV_CHECK(listenOnChannel("C:/Users/tester/AppData/Local/quivvoPad.socket", whyNot) == nullptr);
    QV_COMPARE(whyNot, std::string("the toolkit's named pipe serves here"));
}

QV_TEST(thePrivateFolderIsTheLocalAppData)
{
    std::string whyNot;
    const std::string folder = privateChannelFolder(whyNot);
    QV_COMPARE(whyNot, std::string());
    QV_CHECK(!folder.empty());
    QV_CHECK(folder.find('\\') == std::string::npos);
    QV_CHECK(folder.back() != '/');
    // The same folder as the older shell call names it, with forward slashes.
    wchar_t legacy[MAX_PATH] = {};
    QV_COMPARE(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, legacy), S_OK);
    const int size = WideCharToMultiByte(CP_UTF8, 0, legacy, -1, nullptr, 0, nullptr, nullptr);
    std::string expected(static_cast<std::size_t>(size - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, legacy, -1, expected.data(), size, nullptr, nullptr);
    for (char& c : expected) {
        if (c == '\\') {
            c = '/';
        }
    }
    QV_COMPARE(folder, expected);
}

QV_MAIN
