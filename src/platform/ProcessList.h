#pragma once

#include <string>
#include <vector>

namespace quivvo::platform {

/**
 * The programs the user runs now: the file name of each executable that one of the user's own processes runs
 * ("teams", "blender.exe"), as the system spells it. Read when asked, never watched, so that a program that is idle
 * between two questions costs nothing.
 */
class ProcessList {
public:
    virtual ~ProcessList() = default;

    /**
     * The executables' file names, without their folders, one per process (repeats allowed). Processes of other
     * users are left out; a process that ends while the list is read is simply missing.
     */
    virtual std::vector<std::string> runningExecutables() const = 0;
};

} // namespace quivvo::platform
