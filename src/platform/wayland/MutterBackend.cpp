#include "MutterBackend.h"

#include "../linux/SdBusConnection.h"
#include "../MonotonicTicks.h"

#include <systemd/sd-bus.h>

namespace quivvo::platform {

namespace {

constexpr const char* idleService = "org.gnome.Mutter.IdleMonitor";
constexpr const char* idlePath = "/org/gnome/Mutter/IdleMonitor/Core";
constexpr const char* idleInterface = "org.gnome.Mutter.IdleMonitor";

constexpr const char* remoteService = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* remotePath = "/org/gnome/Mutter/RemoteDesktop";
constexpr const char* remoteInterface = "org.gnome.Mutter.RemoteDesktop";
constexpr const char* sessionInterface = "org.gnome.Mutter.RemoteDesktop.Session";

// The calls run on the program's only thread, between two samples: a compositor that hangs must not freeze
// the window for sd-bus's default 25 s. Set per call, because the connection is shared with other backends.
constexpr std::uint64_t callTimeoutUs = 1'000'000;

/** A method call's reply and error, released together. */
class Call {
public:
    Call() = default;
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
    ~Call()
    {
        sd_bus_message_unref(reply);
        sd_bus_error_free(&error);
    }

    /** Calls the method with the arguments of the sd-bus signature types; false on any failure. */
    template <typename... Args>
    bool run(sd_bus* bus, const char* service, const char* path, const char* interface, const char* member,
             const char* types = nullptr, Args... args)
    {
        sd_bus_message* message = nullptr;
        int result = sd_bus_message_new_method_call(bus, &message, service, path, interface, member);
        if constexpr (sizeof...(Args) > 0) {
            if (result >= 0) {
                result = sd_bus_message_append(message, types, args...);
            }
        }
        if (result >= 0) {
            result = sd_bus_call(bus, message, callTimeoutUs, &error, &reply);
        }
        sd_bus_message_unref(message);
        return result >= 0;
    }

    /** Whether the call failed because the object (or its method) is not there any more. */
    bool objectGone() const
    {
        return sd_bus_error_has_name(&error, SD_BUS_ERROR_UNKNOWN_OBJECT) ||
               sd_bus_error_has_name(&error, SD_BUS_ERROR_UNKNOWN_METHOD) ||
               sd_bus_error_has_name(&error, SD_BUS_ERROR_UNKNOWN_INTERFACE);
    }

    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
};

} // namespace

std::unique_ptr<MutterIdleClock> MutterIdleClock::create(std::shared_ptr<SdBusConnection> bus)
{
    if (!bus->hasOwner(idleService)) {
        return nullptr;
    }
    std::unique_ptr<MutterIdleClock> clock(new MutterIdleClock(std::move(bus)));
    std::uint64_t idle = 0;
    if (!clock->readIdletime(idle)) {
        return nullptr;
    }
    clock->m_lastReading = static_cast<std::uint32_t>(idle);
    clock->m_lastReadingTick = monotonicTickCount();
    return clock;
}

MutterIdleClock::MutterIdleClock(std::shared_ptr<SdBusConnection> bus)
    : m_bus(std::move(bus)), m_lastReadingTick(monotonicTickCount())
{
}

bool MutterIdleClock::readIdletime(std::uint64_t& milliseconds)
{
    Call call;
    if (!call.run(m_bus->get(), idleService, idlePath, idleInterface, "GetIdletime")) {
        return false;
    }
    return sd_bus_message_read(call.reply, "t", &milliseconds) > 0;
}

std::uint32_t MutterIdleClock::idleMilliseconds()
{
    std::uint64_t idle = 0;
    const std::uint32_t now = monotonicTickCount();
    if (readIdletime(idle)) {
        // Cut to 32 bits like the other desktops' idle times: the reading wraps after 49.7 days.
        m_lastReading = static_cast<std::uint32_t>(idle);
        m_lastReadingTick = now;
        return m_lastReading;
    }
    // Mutter did not answer. Keep counting from its last word, so that a monitor gone silent reads as a
    // desktop left alone and never as fresh input from the user.
    return m_lastReading + (now - m_lastReadingTick);
}

std::uint32_t MutterIdleClock::tickCount()
{
    return monotonicTickCount();
}

std::string MutterIdleClock::source() const
{
    return "Mutter's idle monitor (org.gnome.Mutter.IdleMonitor)";
}

std::unique_ptr<MutterRemoteDesktopPointer> MutterRemoteDesktopPointer::create(std::shared_ptr<SdBusConnection> bus)
{
    if (!bus->hasOwner(remoteService)) {
        return nullptr;
    }
    std::unique_ptr<MutterRemoteDesktopPointer> pointer(new MutterRemoteDesktopPointer(std::move(bus)));
    if (!pointer->openSession()) {
        return nullptr;
    }
    return pointer;
}

MutterRemoteDesktopPointer::MutterRemoteDesktopPointer(std::shared_ptr<SdBusConnection> bus) : m_bus(std::move(bus)) {}

MutterRemoteDesktopPointer::~MutterRemoteDesktopPointer()
{
    if (!m_closed && !m_sessionPath.empty()) {
        // Mutter would end the session with our connection anyway; saying so at once spares it the wait.
        Call call;
        call.run(m_bus->get(), remoteService, m_sessionPath.c_str(), sessionInterface, "Stop");
    }
    dropSession();
}

void MutterRemoteDesktopPointer::dropSession()
{
    m_closedMatch = sd_bus_slot_unref(m_closedMatch);
    m_sessionPath.clear();
    m_closed = true;
}

bool MutterRemoteDesktopPointer::openSession()
{
    dropSession();
    sd_bus* bus = m_bus->get();
    Call create;
    const char* path = nullptr;
    if (!create.run(bus, remoteService, remotePath, remoteInterface, "CreateSession") ||
        sd_bus_message_read(create.reply, "o", &path) <= 0) {
        return false;
    }
    m_sessionPath = path;

    // Listen before starting, so that an end coming right after the start is not missed. Only Mutter's own
    // signal counts: the match names its bus name, which the bus resolves to Mutter's connection.
    const auto closed = [](sd_bus_message*, void* self, sd_bus_error*) {
        static_cast<MutterRemoteDesktopPointer*>(self)->m_closed = true;
        return 0;
    };
    if (sd_bus_match_signal(bus, &m_closedMatch, remoteService, m_sessionPath.c_str(), sessionInterface, "Closed",
                            closed, this) < 0) {
        dropSession();
        return false;
    }
    m_closed = false;

    Call start;
    if (!start.run(bus, remoteService, m_sessionPath.c_str(), sessionInterface, "Start")) {
        // Mutter closes a session that failed to start by itself.
        dropSession();
        return false;
    }
    return true;
}

MutterRemoteDesktopPointer::Motion MutterRemoteDesktopPointer::notifyMotion(int dx, int dy)
{
    Call call;
    if (call.run(m_bus->get(), remoteService, m_sessionPath.c_str(), sessionInterface, "NotifyPointerMotionRelative",
                 "dd", static_cast<double>(dx), static_cast<double>(dy))) {
        return Motion::Delivered;
    }
    // A Closed signal may have come in while the call waited for its answer.
    m_bus->dispatch();
    return call.objectGone() || m_closed ? Motion::SessionGone : Motion::Failed;
}

void MutterRemoteDesktopPointer::moveBy(int dx, int dy)
{
    // A Closed signal read while another call waited for its reply sits in the queue without waking the
    // event loop: take it in now, so a closed session is replaced before it is used.
    m_bus->dispatch();
    if (m_closed && !openSession()) {
        return;
    }
    if (notifyMotion(dx, dy) == Motion::SessionGone && openSession()) {
        notifyMotion(dx, dy);
    }
}

std::optional<PointerPosition> MutterRemoteDesktopPointer::position()
{
    return std::nullopt;
}

void MutterRemoteDesktopPointer::moveTo(PointerPosition) {}

} // namespace quivvo::platform
