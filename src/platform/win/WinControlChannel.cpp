// The control channel's system pieces on Windows: the local application-data folder, a named mutex of the log-on
// session as the instance lock, and the users behind a named pipe. Qt's QLocalServer serves the pipe itself.

#include "WinControlChannel.h"

#include "WinStrings.h"

// windows.h first: the shell's and the security headers build on its declarations.
// clang-format off
#include <windows.h>
#include <aclapi.h>
#include <sddl.h>
#include <shlobj.h>
// clang-format on

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

namespace quivvo::platform {

namespace {

/** A kernel object's handle, closed when it goes. */
class Handle final {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : m_handle(handle) {}
    ~Handle()
    {
        if (valid()) {
            CloseHandle(m_handle);
        }
    }
    Handle(Handle&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle& operator=(Handle&&) = delete;

    bool valid() const { return m_handle != nullptr && m_handle != INVALID_HANDLE_VALUE; }
    HANDLE get() const { return m_handle; }
    /** For the functions that hand a handle out through a pointer; only on an empty one. */
    HANDLE* out() { return &m_handle; }

private:
    HANDLE m_handle = nullptr;
};

/** A security descriptor that GetSecurityInfo handed out, freed with LocalFree when it goes. */
class ReadDescriptor final {
public:
    ReadDescriptor() = default;
    ~ReadDescriptor() { LocalFree(m_descriptor); }
    ReadDescriptor(const ReadDescriptor&) = delete;
    ReadDescriptor& operator=(const ReadDescriptor&) = delete;

    PSECURITY_DESCRIPTOR* out() { return &m_descriptor; }

private:
    PSECURITY_DESCRIPTOR m_descriptor = nullptr;
};

win::Sid copySid(PSID sid)
{
    if (sid == nullptr || !IsValidSid(sid)) {
        return {};
    }
    const DWORD length = GetLengthSid(sid);
    win::Sid copy(length);
    if (!CopySid(length, copy.data(), sid)) {
        return {};
    }
    return copy;
}

/** EqualSid for SIDs that may be missing, which equal nothing. EqualSid only reads, whatever its signature says. */
bool sameSid(const void* a, const void* b)
{
    return a != nullptr && b != nullptr && EqualSid(const_cast<void*>(a), const_cast<void*>(b));
}

bool sameSid(const win::Sid& a, const void* b)
{
    return !a.empty() && sameSid(a.data(), b);
}

/** One class of a token's information in a buffer of its size; empty when it cannot be read. */
std::vector<unsigned char> tokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS kind)
{
    DWORD size = 0;
    GetTokenInformation(token, kind, nullptr, 0, &size);
    if (size == 0) {
        return {};
    }
    // new[]'s alignment is enough for the pointers in the structures at the buffer's start.
    std::vector<unsigned char> buffer(size);
    if (!GetTokenInformation(token, kind, buffer.data(), size, &size)) {
        return {};
    }
    return buffer;
}

win::Sid tokenUser(HANDLE token)
{
    const auto information = tokenInformation(token, TokenUser);
    return information.empty() ? win::Sid()
                               : copySid(reinterpret_cast<const TOKEN_USER*>(information.data())->User.Sid);
}

/** The user the process @p pid runs as, with "pid 812, user S-1-5-…" in @p peer; empty when unreadable. */
win::Sid processUser(DWORD pid, std::string& peer)
{
    peer = "pid " + std::to_string(pid);
    const Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    Handle token;
    if (!process.valid() || !OpenProcessToken(process.get(), TOKEN_QUERY, token.out())) {
        peer += ", user unknown (" + win::errorText(GetLastError()) + ")";
        return {};
    }
    win::Sid user = tokenUser(token.get());
    peer += ", user " + (user.empty() ? std::string("unknown") : win::sidText(user.data()));
    return user;
}

/** Combines two findings: another user in either wins; else anything unknown leaves the whole unknown. */
PeerCheck both(PeerCheck a, PeerCheck b)
{
    if (a == PeerCheck::OtherUser || b == PeerCheck::OtherUser) {
        return PeerCheck::OtherUser;
    }
    return a == PeerCheck::SameUser && b == PeerCheck::SameUser ? PeerCheck::SameUser : PeerCheck::Unknown;
}

/**
 * A security descriptor whose owner is @p user and whose DACL has one ACE, all rights for that user: nobody else
 * may open what is made with it. Protected, so that no ACE is inherited from the folder of the object namespace.
 * Points into its own members, so it stays where it was made.
 */
class UserOnlyDescriptor final {
public:
    explicit UserOnlyDescriptor(win::Sid user) : m_user(std::move(user))
    {
        if (m_user.empty()) {
            return;
        }
        m_acl.resize((sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + m_user.size() + 3) / 4);
        auto* acl = reinterpret_cast<PACL>(m_acl.data());
        m_valid = InitializeAcl(acl, static_cast<DWORD>(m_acl.size() * sizeof(DWORD)), ACL_REVISION) &&
                  AddAccessAllowedAce(acl, ACL_REVISION, MUTEX_ALL_ACCESS, m_user.data()) &&
                  InitializeSecurityDescriptor(&m_descriptor, SECURITY_DESCRIPTOR_REVISION) &&
                  SetSecurityDescriptorOwner(&m_descriptor, m_user.data(), FALSE) &&
                  SetSecurityDescriptorDacl(&m_descriptor, TRUE, acl, FALSE) &&
                  SetSecurityDescriptorControl(&m_descriptor, SE_DACL_PROTECTED, SE_DACL_PROTECTED);
    }
    UserOnlyDescriptor(const UserOnlyDescriptor&) = delete;
    UserOnlyDescriptor& operator=(const UserOnlyDescriptor&) = delete;

    bool valid() const { return m_valid; }
    SECURITY_DESCRIPTOR* get() { return &m_descriptor; }

private:
    win::Sid m_user;
    std::vector<DWORD> m_acl; // DWORDs: an ACL is aligned to them
    SECURITY_DESCRIPTOR m_descriptor{};
    bool m_valid = false;
};

/**
 * The instance mutexes this thread holds through a lock. A mutex is recursive, so its owner thread's second wait
 * would succeed where a second lock of the same name must not, as a second flock(2) in the same process does not;
 * other threads the mutex itself keeps out.
 */
thread_local std::set<std::wstring> heldByThisThread;

class MutexLock final : public InstanceLock {
public:
    MutexLock(Handle mutex, std::wstring name) : m_mutex(std::move(mutex)), m_name(std::move(name)) {}
    ~MutexLock() override
    {
        // Only the thread that took the mutex can release it. Elsewhere the release fails, and the system lets the
        // mutex go, abandoned, when that thread ends; until then it stays that thread's, and so does the name.
        if (ReleaseMutex(m_mutex.get())) {
            heldByThisThread.erase(m_name);
        }
    }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

private:
    Handle m_mutex;
    std::wstring m_name;
};

} // namespace

std::string win::sidText(const void* sid)
{
    wchar_t* text = nullptr;
    if (sid == nullptr || !ConvertSidToStringSidW(const_cast<void*>(sid), &text)) {
        return "?";
    }
    std::string shown = narrow(text);
    LocalFree(text);
    return shown;
}

win::Identity win::currentIdentity()
{
    Identity us;
    Handle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.out())) {
        return us;
    }
    us.user = tokenUser(token.get());
    const auto owner = tokenInformation(token.get(), TokenOwner);
    if (!owner.empty()) {
        us.defaultOwner = copySid(reinterpret_cast<const TOKEN_OWNER*>(owner.data())->Owner);
    }
    return us;
}

std::wstring win::instanceMutexName(const std::string& name)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : name) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    std::wstring mutexName = L"Local\\quivvoPad-";
    for (int shift = 60; shift >= 0; shift -= 4) {
        mutexName += L"0123456789abcdef"[(hash >> shift) & 0xF];
    }
    return mutexName;
}

PeerCheck win::checkPeerAgainst(HANDLE pipe, bool weAreServer, const Identity& us, std::string& peer)
{
    peer.clear();
    if (pipe == nullptr || pipe == INVALID_HANDLE_VALUE) {
        peer = "unknown: no pipe";
        return PeerCheck::Unknown;
    }
    if (us.user.empty()) {
        peer = "unknown: this process's own user cannot be read";
        return PeerCheck::Unknown;
    }
    ULONG pid = 0;
    const BOOL pidKnown =
        weAreServer ? GetNamedPipeClientProcessId(pipe, &pid) : GetNamedPipeServerProcessId(pipe, &pid);
    if (!pidKnown) {
        peer = "unknown: " + errorText(GetLastError());
        return PeerCheck::Unknown;
    }
    const Sid user = processUser(pid, peer);
    const PeerCheck process = user.empty()
                                  ? PeerCheck::Unknown
                                  : (sameSid(us.user, user.data()) ? PeerCheck::SameUser : PeerCheck::OtherUser);
    if (weAreServer) {
        return process;
    }
    // A client also asks who made the pipe, its owner: another user may have made the pipe of this name before our
    // server did. Our server's pipe is owned by the user when it says so, as QLocalServer::UserAccessOption does,
    // else by our token's default owner, the Administrators group for an elevated administrator. Wine gives an
    // object made with the default descriptor no descriptor at all, so no owner: unknown.
    PSID owner = nullptr;
    ReadDescriptor descriptor;
    const DWORD status = GetSecurityInfo(pipe, SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr, nullptr,
                                         nullptr, descriptor.out());
    if (status != ERROR_SUCCESS || owner == nullptr) {
        peer += ", pipe owner unknown (" + (status != ERROR_SUCCESS ? errorText(status) : "it has none") + ")";
        return both(process, PeerCheck::Unknown);
    }
    peer += ", pipe owner " + sidText(owner);
    const bool ours = sameSid(us.user, owner) || sameSid(us.defaultOwner, owner);
    return both(process, ours ? PeerCheck::SameUser : PeerCheck::OtherUser);
}

std::string privateChannelFolder(std::string& whyNot)
{
    wchar_t* path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path);
    std::wstring folder = SUCCEEDED(result) && path != nullptr ? path : L"";
    CoTaskMemFree(path); // owed even when the call failed
    if (folder.empty()) {
        whyNot = "the system names no local application-data folder" +
                 (FAILED(result) ? ": " + win::errorText(static_cast<unsigned long>(result)) : std::string());
        return {};
    }
    // The caller joins names to it with '/', as on Unix; Windows takes either separator.
    std::replace(folder.begin(), folder.end(), L'\\', L'/');
    while (folder.size() > 1 && folder.back() == L'/') {
        folder.pop_back();
    }
    return win::narrow(folder);
}

LockAttempt tryLockInstance(const std::string& name, std::unique_ptr<InstanceLock>& lock, std::string& whyNot)
{
    lock.reset();
    std::wstring mutexName = win::instanceMutexName(name);
    const std::string shownName = win::narrow(mutexName);
    if (heldByThisThread.count(mutexName) != 0) {
        return LockAttempt::HeldElsewhere;
    }
    const win::Identity us = win::currentIdentity();
    UserOnlyDescriptor descriptor(us.user);
    if (!descriptor.valid()) {
        whyNot = "cannot describe the mutex " + shownName + " as this user's alone: " +
                 (us.user.empty() ? std::string("this process's user cannot be read") : win::errorText(GetLastError()));
        return LockAttempt::Failed;
    }
    SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), descriptor.get(), FALSE};
    Handle mutex(CreateMutexW(&attributes, FALSE, mutexName.c_str()));
    const DWORD created = GetLastError();
    if (!mutex.valid()) {
        whyNot = created == ERROR_ACCESS_DENIED
                     ? "the mutex " + shownName + " exists and this user may not use it: another user made it"
                     : "cannot make the mutex " + shownName + ": " + win::errorText(created);
        return LockAttempt::Failed;
    }
    if (created == ERROR_ALREADY_EXISTS) {
        // Our descriptor applies only to a mutex made here. One that was there is used when it is this user's:
        // every instance of ours makes it with the user as its owner.
        PSID owner = nullptr;
        ReadDescriptor existing;
        const DWORD status = GetSecurityInfo(mutex.get(), SE_KERNEL_OBJECT, OWNER_SECURITY_INFORMATION, &owner, nullptr,
                                             nullptr, nullptr, existing.out());
        if (status != ERROR_SUCCESS) {
            whyNot = "cannot tell who made the mutex " + shownName + ": " + win::errorText(status);
            return LockAttempt::Failed;
        }
        if (!sameSid(us.user, owner)) {
            whyNot = "the mutex " + shownName + " belongs to " + win::sidText(owner) + ", not to this user";
            return LockAttempt::Failed;
        }
    }
    switch (WaitForSingleObject(mutex.get(), 0)) {
    case WAIT_OBJECT_0:
    case WAIT_ABANDONED: // its holder ended without letting it go; the system handed it on to us
        heldByThisThread.insert(mutexName);
        lock = std::make_unique<MutexLock>(std::move(mutex), std::move(mutexName));
        return LockAttempt::Acquired;
    case WAIT_TIMEOUT:
        return LockAttempt::HeldElsewhere;
    default:
        whyNot = "cannot take the mutex " + shownName + ": " + win::errorText(GetLastError());
        return LockAttempt::Failed;
    }
}

PeerCheck checkPeer(std::intptr_t handle, bool weAreServer, std::string& peer)
{
    return win::checkPeerAgainst(reinterpret_cast<HANDLE>(handle), weAreServer, win::currentIdentity(), peer);
}

bool channelHasOwnListener()
{
    return false;
}

std::unique_ptr<ChannelListener> listenOnChannel(const std::string& /*path*/, std::string& whyNot)
{
    whyNot = "the toolkit's named pipe serves here";
    return nullptr;
}

} // namespace quivvo::platform
