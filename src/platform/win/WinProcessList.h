#pragma once

#include "../ProcessList.h"
#include "WinControlChannel.h"

#include <string>
#include <vector>

namespace quivvo::platform {

/**
 * The executables' file names of the processes that run as @p user, from a process snapshot; a process whose token
 * cannot be read (another user's, a protected one, one that ended meanwhile) is left out, and so is everything when
 * @p user is empty. Empty, with the reason in @p whyNot, when no snapshot can be had; @p whyNot is emptied otherwise.
 */
std::vector<std::string> executablesRunAs(const win::Sid& user, std::string& whyNot);

/** The user's programs from a process snapshot (CreateToolhelp32Snapshot), each process's token telling whose it is. */
class WinProcessList final : public ProcessList {
public:
    /** Measures every process against the user this process runs as, read once here. */
    WinProcessList();

    std::vector<std::string> runningExecutables() const override;

private:
    win::Sid m_user;
    /** The last failure told to the log, so that a snapshot failing at every due movement is told once. */
    mutable std::string m_toldProblem;
};

} // namespace quivvo::platform
