// The control channel's system pieces on Linux: a private folder, an flock that makes one process the instance,
// SO_PEERCRED, and a listening socket whose failed accept leaves it listening.

#include "../ControlChannel.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace quivvo::platform {

namespace {

std::string errorText(int error)
{
    return std::strerror(error);
}

/** Why @p path cannot hold this user's channel; empty when it can: a folder (not a link) of ours, closed to others. */
std::string unfitFolder(const std::string& path, const struct stat& info)
{
    if (!S_ISDIR(info.st_mode)) {
        return path + " is not a folder";
    }
    if (info.st_uid != geteuid()) {
        return path + " belongs to user " + std::to_string(info.st_uid) + ", not to user " + std::to_string(geteuid());
    }
    if ((info.st_mode & 077) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(info.st_mode & 07777));
        return path + " has mode " + mode + ", open to other users (0700 expected)";
    }
    return {};
}

class FlockLock final : public InstanceLock {
public:
    explicit FlockLock(int descriptor) : m_descriptor(descriptor) {}
    ~FlockLock() override { close(m_descriptor); } // closing the last descriptor lets the lock go
    FlockLock(const FlockLock&) = delete;
    FlockLock& operator=(const FlockLock&) = delete;

private:
    int m_descriptor;
};

class UnixListener final : public ChannelListener {
public:
    UnixListener(int descriptor, std::string path, dev_t device, ino_t inode)
        : m_descriptor(descriptor), m_path(std::move(path)), m_device(device), m_inode(inode)
    {
    }

    ~UnixListener() override
    {
        // The path may have been taken over since (an instance of an older version does that): then it is not ours
        // to remove.
        struct stat info {};
        if (lstat(m_path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode) && info.st_dev == m_device &&
            info.st_ino == m_inode) {
            unlink(m_path.c_str());
        }
        close(m_descriptor);
    }

    UnixListener(const UnixListener&) = delete;
    UnixListener& operator=(const UnixListener&) = delete;

    int descriptor() const override { return m_descriptor; }

    int acceptOne(std::string& error) override
    {
        error.clear();
        for (;;) {
            const int client = accept4(m_descriptor, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (client >= 0) {
                return client;
            }
            switch (errno) {
            case EINTR:
                continue;
            case EAGAIN:
#if EWOULDBLOCK != EAGAIN
            case EWOULDBLOCK:
#endif
            // A client that gave up between the wake-up and the accept: nothing waits any more.
            case ECONNABORTED:
                return -1;
            default:
                // EMFILE, ENFILE, ENOBUFS, ENOMEM: the connection stays in the backlog and the socket listens on.
                error = errorText(errno);
                return -1;
            }
        }
    }

    void discard(int descriptor) override
    {
        close(descriptor);
    }

private:
    int m_descriptor;
    std::string m_path;
    dev_t m_device;
    ino_t m_inode;
};

} // namespace

std::string privateChannelFolder(std::string& whyNot)
{
    whyNot.clear();
    struct stat info {};
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && *runtime == '/') {
        std::string path = runtime;
        while (path.size() > 1 && path.back() == '/') {
            path.pop_back();
        }
        // A runtime folder that is not the user's alone is passed over as if there were none.
        if (lstat(path.c_str(), &info) == 0 && unfitFolder(path, info).empty()) {
            return path;
        }
    }

    // No usable runtime folder (plain startx, su, containers): a folder of our own in the shared temporary
    // folder. Made here with 0700 or, where it exists, taken only as exactly that: anyone may create a name in
    // /tmp, and a folder somebody else made may still be theirs to change.
    const char* temporary = std::getenv("TMPDIR");
    std::string base = temporary != nullptr && *temporary == '/' ? temporary : "/tmp";
    while (base.size() > 1 && base.back() == '/') {
        base.pop_back();
    }
    const std::string path = (base == "/" ? std::string() : base) + "/quivvoPad-" + std::to_string(geteuid());
    if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
        whyNot = "cannot make " + path + ": " + errorText(errno);
        return {};
    }
    if (lstat(path.c_str(), &info) != 0) {
        whyNot = path + ": " + errorText(errno);
        return {};
    }
    if (const std::string problem = unfitFolder(path, info); !problem.empty()) {
        whyNot = problem + "; refusing to use it";
        return {};
    }
    if ((info.st_mode & 0700) != 0700) {
        whyNot = path + " is not usable: mode too narrow (0700 expected)";
        return {};
    }
    return path;
}

LockAttempt tryLockInstance(const std::string& name, std::unique_ptr<InstanceLock>& lock, std::string& whyNot)
{
    whyNot.clear();
    // O_NOFOLLOW: a link put in the place of the lock file would lock (and create) whatever it points to.
    const int descriptor = open(name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor < 0) {
        whyNot = "cannot open " + name + ": " + errorText(errno);
        return LockAttempt::Failed;
    }
    for (;;) {
        if (flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            lock = std::make_unique<FlockLock>(descriptor);
            return LockAttempt::Acquired;
        }
        if (errno == EINTR) {
            continue;
        }
        const int error = errno;
        close(descriptor);
        if (error == EWOULDBLOCK) {
            return LockAttempt::HeldElsewhere;
        }
        whyNot = "cannot lock " + name + ": " + errorText(error);
        return LockAttempt::Failed;
    }
}

PeerCheck checkPeer(std::intptr_t handle, bool, std::string& peer)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (getsockopt(int(handle), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0 || length != sizeof credentials) {
        peer = "unknown peer (" + errorText(errno) + ")";
        return PeerCheck::Unknown;
    }
    peer = "uid " + std::to_string(credentials.uid) + ", pid " + std::to_string(credentials.pid);
    return credentials.uid == geteuid() ? PeerCheck::SameUser : PeerCheck::OtherUser;
}

bool channelHasOwnListener()
{
    return true;
}

std::unique_ptr<ChannelListener> listenOnChannel(const std::string& path, std::string& whyNot)
{
    whyNot.clear();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        whyNot = "the socket path is too long for a Unix socket: " + path;
        return nullptr;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (descriptor < 0) {
        whyNot = "cannot make a socket: " + errorText(errno);
        return nullptr;
    }
    // What lies at the path is a socket left by an instance that ended without cleaning up: the caller holds the
    // lock, so nobody serves it.
    if (unlink(path.c_str()) != 0 && errno != ENOENT) {
        whyNot = "cannot remove " + path + ": " + errorText(errno);
        close(descriptor);
        return nullptr;
    }
    // The folder admits the user alone already; the socket's own mode says the same to anyone reading it.
    const mode_t previous = umask(0177);
    const int bound = bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int bindError = errno;
    umask(previous);
    if (bound != 0) {
        whyNot = "cannot bind " + path + ": " + errorText(bindError);
        close(descriptor);
        return nullptr;
    }
    struct stat info {};
    if (listen(descriptor, SOMAXCONN) != 0 || lstat(path.c_str(), &info) != 0) {
        whyNot = "cannot listen on " + path + ": " + errorText(errno);
        unlink(path.c_str());
        close(descriptor);
        return nullptr;
    }
    return std::make_unique<UnixListener>(descriptor, path, info.st_dev, info.st_ino);
}

} // namespace quivvo::platform
