#include "WaylandBackend.h"

#include "../Platform.h"
#include "../dummy/DummyBackend.h"
#include "../linux/SdBusConnection.h"
#include "FakeInput.h"
#include "IdleInhibitors.h"
#include "MutterBackend.h"
#include "NotifyIdleClock.h"
#include "PortalPointer.h"
#include "VirtualPointer.h"
#include "WaylandConnection.h"

namespace quivvo::platform {

namespace {

/** Where the portal's restore token is kept between starts, beside the settings file. */
std::string portalTokenFile(AppDataFolder& folder)
{
    const std::string roaming = folder.roamingPath();
    return roaming.empty() ? std::string() : roaming + "/" + programFolder + "/portal-restore-token";
}

} // namespace

std::string waylandNotice(bool movesPointer, bool inhibitsIdleness, bool readsIdleTime)
{
    // Without an idle source the stopwatch can only count from the program's start: the notice must not let it
    // pass for the user's idle time.
    const char* noIdleTime = "This desktop does not tell programs how long you have been idle, so quivvoPad's "
                             "stopwatch counts the time since it started instead.";
    if (movesPointer) {
        return readsIdleTime ? std::string() : noIdleTime;
    }
    if (inhibitsIdleness) {
        std::string notice = "This desktop lets no program move the pointer, so quivvoPad keeps the session awake "
                             "by inhibiting idleness instead; other programs' presence indicators may still go "
                             "\"away\".";
        return readsIdleTime ? notice : notice + " " + noIdleTime;
    }
    if (readsIdleTime) {
        return "This desktop lets no program move the pointer or hold off idleness, so quivvoPad cannot keep the "
               "session awake here; it only shows how long you have been idle.";
    }
    return "This desktop lets no program move the pointer, hold off idleness or read how long you have been idle, "
           "so quivvoPad can do nothing for the session here; it shows the date and the time, and its stopwatch "
           "counts the time since it started.";
}

bool addWaylandServices(Platform& platform)
{
    auto connection = WaylandConnection::open();
    if (!connection) {
        return false;
    }
    platform.eventSources.push_back(connection);
    auto bus = SdBusConnection::openUser();

    // The compositor's own idle time: Mutter keeps an exact one, the others only say "idle after T".
    std::unique_ptr<IdleClock> idleClock;
    if (bus) {
        idleClock = MutterIdleClock::create(bus);
    }
    if (!idleClock) {
        idleClock = NotifyIdleClock::create(connection);
    }

    if (bus) {
        if (auto pointer = MutterRemoteDesktopPointer::create(bus)) {
            platform.pointer = std::move(pointer);
            platform.backendName = "gnome";
        }
    }
    if (!platform.pointer) {
        if (auto pointer = VirtualPointerInjector::create(connection)) {
            platform.pointer = std::move(pointer);
            platform.backendName = "wlroots";
        }
    }
    if (!platform.pointer) {
        if (auto pointer = FakeInputPointerInjector::create(connection)) {
            platform.pointer = std::move(pointer);
            platform.backendName = "kwin";
        }
    }
    if (!platform.pointer && bus) {
        if (auto pointer = PortalPointerInjector::create(bus, portalTokenFile(*platform.appDataFolder))) {
            platform.pointer = std::move(pointer);
            platform.backendName = "portal";
        }
    }
    if (!platform.pointer) {
        // Nothing moves the pointer here. The session can still be kept awake, though other programs that
        // watch the user's input (chat presence, say) will see nobody.
        if (bus) {
            platform.renewInhibitor = [bus]() -> std::unique_ptr<IdleInhibitor> {
                if (auto inhibitor = ScreenSaverInhibitor::create(bus)) {
                    return inhibitor;
                }
                return PortalIdleInhibitor::create(bus);
            };
            platform.inhibitor = platform.renewInhibitor();
        }
        platform.pointer = std::make_unique<DummyPointerInjector>();
        platform.backendName = "inhibit-only";
    }
    platform.notice = waylandNotice(platform.backendName != "inhibit-only", platform.inhibitor != nullptr,
                                    idleClock != nullptr);
    if (platform.backendName != "inhibit-only") {
        platform.idleTimesKeptFresh.emplace_back("the compositor's");
    }
    if (bus) {
        platform.eventSources.push_back(bus);
    }
    platform.idleClock = idleClock ? std::move(idleClock) : std::make_unique<DummyIdleClock>();
    return true;
}

} // namespace quivvo::platform
