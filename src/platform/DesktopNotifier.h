#pragma once

#include <string>

namespace quivvo::platform {

/**
 * Short messages in the desktop's own notification bubbles (org.freedesktop.Notifications on Linux). Where there is
 * none (Windows, whose notification area shows the tray icon's balloon instead), the platform has no notifier and
 * the program uses its tray icon's.
 */
class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;

    /**
     * Shows @p summary with @p body (either may be empty, not both). A transient one (a confirmation) stays briefly and
     * replaces the previous transient one; otherwise it stays as long as the desktop keeps such messages. Returns false
     * when the service is not there or refuses; never blocks for longer than a short time-out.
     */
    virtual bool notify(const std::string& summary, const std::string& body, bool transient) = 0;

    /** Where the messages go, for the log, e.g. "org.freedesktop.Notifications (GNOME Shell)". */
    virtual std::string destination() const = 0;
};

} // namespace quivvo::platform
