#pragma once

#include "../ControlChannel.h"

#include <string>
#include <vector>
#include <windows.h>

namespace quivvo::platform::win {

/** A security identifier in memory of its own; empty for none. */
using Sid = std::vector<unsigned char>;

/**
 * Whom peers are measured against: the user a process runs as, and the owner its token gives the objects it
 * makes, which is that user, or the Administrators group for an elevated administrator.
 */
struct Identity {
    Sid user;
    Sid defaultOwner;
};

/** This process's identity, from its token; empty SIDs when the token cannot be read. */
Identity currentIdentity();

/** A SID in its string form ("S-1-5-18"); "?" for none. */
std::string sidText(const void* sid);

/**
 * The name of the mutex that tryLockInstance() takes for @p name: "Local\quivvoPad-" and 16 hexadecimal digits of
 * the FNV-1a hash (64 bits) of the whole name's UTF-8. A hash rather than the name cleaned up: the name is a path
 * of any length, with the slashes and colons a mutex name cannot hold as they are (a backslash would name a folder
 * of the object namespace), and the hash keeps every name apart however long. It defends nothing: the mutex's
 * owner and DACL do.
 */
std::wstring instanceMutexName(const std::string& name);

/**
 * checkPeer() measured against @p us rather than the current process: the whole check, which the tests point at
 * a user that Wine cannot log on.
 */
PeerCheck checkPeerAgainst(HANDLE pipe, bool weAreServer, const Identity& us, std::string& peer);

} // namespace quivvo::platform::win
