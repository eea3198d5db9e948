#pragma once

#include "../OsDescription.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quivvo::platform {

/** What uname() says about the running kernel. */
struct KernelIdentity {
    std::string sysname; ///< "Linux"
    std::string release; ///< "6.1.0-28-amd64"
    std::string machine; ///< "x86_64"
};

/**
 * The assignments of an os-release file: KEY=VALUE lines, values unquoted the way a shell would: 'single'
 * quotes literal, "double" quotes with \" \\ \$ \` escapes, a backslash outside quotes taking the next character
 * as it is, blanks inside an unquoted value kept. Blank lines and # comments are skipped, and so is a line that
 * is no assignment or leaves a quote open; a key given twice keeps its last value.
 */
std::map<std::string, std::string> parseOsRelease(std::string_view contents);

/**
 * The kernel release's version numbers, each without leading zeros: the dotted numbers it starts with and the
 * one number right after them that distributions give their build of it. "6.1.0-28-amd64" gives 6, 1, 0, 28,
 * "6.1.0-28-686-pae" the same, and "5.15.0-rc1+" gives 5, 15, 0. Parts end at dots, dashes, pluses, tildes and
 * underscores; the first part that is not all digits ends the numbers.
 */
std::vector<std::string> kernelNumbers(std::string_view release);

/** "64-bit Edition" for a 64-bit machine name from uname (x86_64, aarch64, s390x, ...), else "32-bit Edition". */
std::string editionOf(std::string_view machine);

/**
 * The one-line description from the os-release contents (nullopt when the system has no such file) and the
 * kernel's identity, in one of three shapes:
 * - "<PRETTY_NAME> (Version <VERSION_ID>, OS Build <kernel numbers>, <edition>)" when os-release names the
 *   system and gives its version;
 * - "<PRETTY_NAME> (OS Build <kernel numbers>, <edition>)" when it names the system without a version, as
 *   rolling and testing releases do; the kernel's numbers in a "Version" after their name would pass for a
 *   release of theirs;
 * - "<sysname> (Version <major>.<minor>, Build <patch>, <edition>)" from the kernel alone when there is no
 *   os-release or it names nothing. Numbers the kernel lacks are 0, an empty sysname reads "Linux".
 * The name is PRETTY_NAME, else NAME. A kernel release without leading numbers shows as it is in "OS Build".
 */
std::string composeOsDescription(const std::optional<std::string>& osReleaseContents, const KernelIdentity& kernel);

/**
 * The contents of the first of @p paths that is a readable regular file (symbolic links followed), nullopt when
 * none is. /etc/os-release comes first and /usr/lib/os-release is only its fall-back.
 */
std::optional<std::string> readFirstOsRelease(const std::vector<std::string>& paths);

} // namespace quivvo::platform
