#pragma once

#include "../ProcessList.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quivvo::platform {

/**
 * The user's own processes as /proc shows them: those whose /proc/<pid> entry belongs to the user (the entry's owner
 * is the process's effective user), each named by the file name of its executable, else of argv[0], else by its
 * comm. Each entry is reached through the directory opened before it, never through a link, so a process of
 * another user cannot point the reading elsewhere; the work per call is bounded however many processes there are.
 */
class ProcProcessList final : public ProcessList {
public:
    /** @p procRoot is where the proc file system is mounted; tests never need another. */
    explicit ProcProcessList(std::string procRoot = "/proc") : m_procRoot(std::move(procRoot)) {}

    std::vector<std::string> runningExecutables() const override;

    /** The most /proc entries looked at in one call: more processes than any one user's session runs. */
    static constexpr std::size_t maxEntries = 65'536;
    /** The most bytes read from one file (cmdline, comm) or one link (exe). */
    static constexpr std::size_t maxBytesPerFile = 4'096;

private:
    std::string m_procRoot;
};

/** The executable's file name as /proc tells it: the last part of @p exeLink without a " (deleted)" after it. */
std::string executableNameFromLink(std::string exeLink);

} // namespace quivvo::platform
