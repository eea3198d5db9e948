#include "XwaylandIdleKeeper.h"

#include "../Log.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace quivvo::platform {

XwaylandIdleKeeper::XwaylandIdleKeeper(std::unique_ptr<PointerInjector> pointer, std::string displayName)
    : m_pointer(std::move(pointer)), m_reset(displayName), m_displayName(std::move(displayName))
{
}

void XwaylandIdleKeeper::moveBy(int dx, int dy)
{
    m_pointer->moveBy(dx, dy);
    if (!xwaylandRuns()) {
        return;
    }
    std::string whyNot;
    if (m_reset.reset(whyNot)) {
        m_failureReported = false;
    } else if (!m_failureReported) {
        // Said once until it works again: the compositor's own idle time is kept fresh either way.
        logLine(LogLevel::Warning, "cannot keep Xwayland's idle time on " + m_displayName + " fresh: " + whyNot);
        m_failureReported = true;
    }
}

std::optional<PointerPosition> XwaylandIdleKeeper::position()
{
    return m_pointer->position();
}

void XwaylandIdleKeeper::moveTo(PointerPosition where)
{
    m_pointer->moveTo(where);
}

bool XwaylandIdleKeeper::xwaylandRuns()
{
    const uid_t self = getuid();
    // Processes come and go while the folder is read: whatever cannot be read any more is passed over, and the
    // iterator is advanced without exceptions.
    std::error_code error;
    for (std::filesystem::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
        const std::filesystem::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        if (name.empty() || !std::isdigit(static_cast<unsigned char>(name.front()))) {
            continue;
        }
        struct stat info {};
        if (stat(entry.path().c_str(), &info) != 0 || info.st_uid != self) {
            continue;
        }
        std::ifstream comm(entry.path() / "comm");
        std::string command;
        if (std::getline(comm, command) && command == "Xwayland") {
            return true;
        }
    }
    return false;
}

} // namespace quivvo::platform
