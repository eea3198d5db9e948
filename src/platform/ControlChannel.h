#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace quivvo::platform {

/*
 * The pieces of the per-user control channel that only the operating system can give: a place nobody else can
 * reach, a lock that decides which process is the one instance, a check of who is at the other end of a
 * connection, and (on Unix) a listening socket that survives a failed accept.
 */

/**
 * A folder for this user's channel that no other user can enter or write, its path without a trailing
 * separator. Unix: $XDG_RUNTIME_DIR when it is a folder the user owns with no rights for anyone else; otherwise
 * "quivvoPad-<uid>" in the temporary folder ($TMPDIR or /tmp), made with mode 0700, and refused when it exists as
 * anything but a folder of this user with mode 0700 (never repaired: whoever made it may still hold it). Windows:
 * the user's local application-data folder, which the system keeps the user's own. Empty, with why in
 * @p whyNot, when there is none.
 */
std::string privateChannelFolder(std::string& whyNot);

/** Held by the one running instance of a session; the system lets it go when the process ends, however it ends. */
class InstanceLock {
public:
    virtual ~InstanceLock() = default;
};

/** What became of tryLockInstance(). */
enum class LockAttempt { Acquired, HeldElsewhere, Failed };

/**
 * Tries, without waiting, to take the lock named @p name: on Unix an exclusive flock(2) on the file at that path
 * (created 0600 where missing); on Windows a named mutex of the log-on session whose name is made from @p name,
 * with a security descriptor that admits the current user alone. @p lock is set when Acquired; @p whyNot says why
 * when Failed.
 */
LockAttempt tryLockInstance(const std::string& name, std::unique_ptr<InstanceLock>& lock, std::string& whyNot);

/** Who is at the other end of a local connection. */
enum class PeerCheck { SameUser, OtherUser, Unknown };

/**
 * Whether the process at the other end of a connected local socket (a Unix descriptor) or named pipe (a Windows
 * handle) runs as the current user: SO_PEERCRED on Linux; on Windows the token of the pipe's client
 * (GetNamedPipeClientProcessId) when @p weAreServer, else the pipe's owner and the token of its server
 * (GetNamedPipeServerProcessId). @p peer describes the other end for a log line ("uid 65534, pid 812").
 */
PeerCheck checkPeer(std::intptr_t handle, bool weAreServer, std::string& peer);

/**
 * A Unix stream socket listening at a path, whose accept never closes it: a failed accept (too many open files,
 * say) leaves it listening with its socket file in place, and the caller may try again later.
 */
class ChannelListener {
public:
    virtual ~ChannelListener() = default;

    /** The listening descriptor: readable while a connection waits to be accepted. */
    virtual int descriptor() const = 0;

    /**
     * Accepts one waiting connection: its descriptor (non-blocking, close-on-exec), or -1 when none waits, or
     * when accepting failed, then with the reason in @p error (empty when none waited).
     */
    virtual int acceptOne(std::string& error) = 0;

    /** Closes a descriptor acceptOne() gave that is not to be served after all. */
    virtual void discard(int descriptor) = 0;
};

/** Whether listenOnChannel() serves here; where it does not (Windows), the toolkit's named pipe does. */
bool channelHasOwnListener();

/**
 * Listens at @p path, first removing what lies there (the caller holds the instance lock, so nothing it finds
 * can still be served by anyone of this user), with mode 0600 on the socket file. The listener removes the file
 * when it is destroyed, but only while the path still names the socket it made. Null, with why in @p whyNot,
 * where it cannot, and on Windows, where the toolkit's named pipe serves.
 */
std::unique_ptr<ChannelListener> listenOnChannel(const std::string& path, std::string& whyNot);

} // namespace quivvo::platform
