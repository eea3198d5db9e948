#include "FreedesktopNotifier.h"

#include "../Log.h"
#include "SdBusConnection.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <systemd/sd-bus.h>

namespace quivvo::platform {

namespace {

constexpr const char* serviceName = "org.freedesktop.Notifications";
constexpr const char* servicePath = "/org/freedesktop/Notifications";
constexpr const char* busName = "org.freedesktop.DBus";
constexpr const char* busPath = "/org/freedesktop/DBus";
// What the program's desktop entry and launcher icons are installed as.
constexpr const char* applicationName = "quivvoPad";
constexpr const char* iconName = "quivvoPad";
constexpr std::uint8_t normalUrgency = 1;
constexpr std::int32_t transientTimeoutMs = 4'000;
// The server's own choice for how long a message stays.
constexpr std::int32_t serverTimeout = -1;

struct MessageRelease {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using Message = std::unique_ptr<sd_bus_message, MessageRelease>;

struct SlotRelease {
    void operator()(sd_bus_slot* slot) const { sd_bus_slot_unref(slot); }
};

/** Asks the bus a question and waits at most questionTimeoutUsec; null where no answer came. */
template <typename... Args>
Message ask(sd_bus* bus, const char* destination, const char* path, const char* interface, const char* member,
            const char* types, Args... args)
{
    sd_bus_message* raw = nullptr;
    if (sd_bus_message_new_method_call(bus, &raw, destination, path, interface, member) < 0) {
        return nullptr;
    }
    const Message call(raw);
    if (types != nullptr && sd_bus_message_append(call.get(), types, args...) < 0) {
        return nullptr;
    }
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    const int r = sd_bus_call(bus, call.get(), FreedesktopNotifier::questionTimeoutUsec, &error, &reply);
    sd_bus_error_free(&error);
    if (r < 0) {
        return nullptr;
    }
    return Message(reply);
}

std::string errorText(sd_bus_message* reply)
{
    const sd_bus_error* error = sd_bus_message_get_error(reply);
    if (error == nullptr) {
        return "an answer that is no error";
    }
    if (error->message != nullptr) {
        return error->message;
    }
    return error->name != nullptr ? error->name : "an unnamed error";
}

int appendHint(sd_bus_message* message, const char* name, char type, const void* value)
{
    const char contents[2] = {type, '\0'};
    int r = sd_bus_message_open_container(message, SD_BUS_TYPE_DICT_ENTRY, "sv");
    if (r >= 0) {
        r = sd_bus_message_append_basic(message, SD_BUS_TYPE_STRING, name);
    }
    if (r >= 0) {
        r = sd_bus_message_open_container(message, SD_BUS_TYPE_VARIANT, contents);
    }
    if (r >= 0) {
        r = sd_bus_message_append_basic(message, type, value);
    }
    if (r >= 0) {
        r = sd_bus_message_close_container(message);
    }
    if (r >= 0) {
        r = sd_bus_message_close_container(message);
    }
    return r;
}

} // namespace

struct FreedesktopNotifier::Call {
    FreedesktopNotifier* owner;
    bool transient;
    bool done = false;
    std::unique_ptr<sd_bus_slot, SlotRelease> slot;

    static int answered(sd_bus_message* reply, void* userdata, sd_bus_error*)
    {
        auto& call = *static_cast<Call*>(userdata);
        call.done = true;
        if (sd_bus_message_is_method_error(reply, nullptr)) {
            logLine(LogLevel::Warning, "the notification server refused a message: " + errorText(reply));
            return 0;
        }
        std::uint32_t id = 0;
        if (sd_bus_message_read(reply, "u", &id) < 0) {
            logLine(LogLevel::Warning,
                    "the notification server answered a message with something other than its number");
            return 0;
        }
        if (call.transient) {
            call.owner->m_lastTransientId = id;
        }
        return 0;
    }
};

std::unique_ptr<FreedesktopNotifier> FreedesktopNotifier::open(std::string desktopEntry)
{
    auto bus = SdBusConnection::openUser();
    if (!bus) {
        return nullptr;
    }
    return std::unique_ptr<FreedesktopNotifier>(new FreedesktopNotifier(std::move(bus), std::move(desktopEntry)));
}

FreedesktopNotifier::FreedesktopNotifier(std::shared_ptr<SdBusConnection> bus, std::string desktopEntry)
    : m_bus(std::move(bus)), m_desktopEntry(std::move(desktopEntry))
{
    // The server's name, for the log, where one runs already; one the bus would start is not started for it.
    const Message owner = ask(m_bus->get(), busName, busPath, busName, "NameHasOwner", "s", serviceName);
    int owned = 0;
    if (owner && sd_bus_message_read(owner.get(), "b", &owned) >= 0 && owned != 0) {
        if (const Message reply =
                ask(m_bus->get(), serviceName, servicePath, serviceName, "GetServerInformation", nullptr)) {
            const char* name = nullptr;
            if (sd_bus_message_read(reply.get(), "s", &name) >= 0 && name != nullptr) {
                m_serverName = name;
            }
        }
    }
}

FreedesktopNotifier::~FreedesktopNotifier() = default;

std::shared_ptr<EventSource> FreedesktopNotifier::eventSource() const
{
    return m_bus;
}

std::string FreedesktopNotifier::destination() const
{
    return m_serverName.empty() ? std::string(serviceName) : std::string(serviceName) + " (" + m_serverName + ")";
}

bool FreedesktopNotifier::serverReachable()
{
    const Message owner = ask(m_bus->get(), busName, busPath, busName, "NameHasOwner", "s", serviceName);
    int owned = 0;
    if (owner && sd_bus_message_read(owner.get(), "b", &owned) >= 0 && owned != 0) {
        return true;
    }
    // A server the bus starts on the first message.
    const Message activatable = ask(m_bus->get(), busName, busPath, busName, "ListActivatableNames", nullptr);
    if (!activatable || sd_bus_message_enter_container(activatable.get(), SD_BUS_TYPE_ARRAY, "s") < 0) {
        return false;
    }
    const char* name = nullptr;
    while (sd_bus_message_read_basic(activatable.get(), SD_BUS_TYPE_STRING, &name) > 0) {
        if (name != nullptr && std::strcmp(name, serviceName) == 0) {
            return true;
        }
    }
    return false;
}

bool FreedesktopNotifier::notify(const std::string& summary, const std::string& body, bool transient)
{
    if (!m_bus->isOpen()) {
        return false;
    }
    // The questions below read what arrived meanwhile off the connection: it is handled now, for the event loop will
    // not hear of it again.
    m_bus->dispatch();
    if (transient) {
        // A second confirmation straight after the first takes its place only once the first one's number is known.
        const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(previousNumberWaitUsec);
        auto pending = [this] {
            return std::any_of(m_calls.begin(), m_calls.end(),
                               [](const auto& call) { return call->transient && !call->done; });
        };
        while (pending() && m_bus->isOpen()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::microseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                break;
            }
            sd_bus_wait(m_bus->get(), static_cast<std::uint64_t>(left.count()));
            m_bus->dispatch();
        }
    }
    std::erase_if(m_calls, [](const auto& call) { return call->done; });
    if (!serverReachable()) {
        m_bus->dispatch();
        return false;
    }
    sd_bus_message* raw = nullptr;
    int r = sd_bus_message_new_method_call(m_bus->get(), &raw, serviceName, servicePath, serviceName, "Notify");
    const Message message(raw);
    const std::uint32_t replaces = transient ? m_lastTransientId : 0;
    if (r >= 0) {
        r = sd_bus_message_append(message.get(), "susssas", applicationName, replaces, iconName, summary.c_str(),
                                  body.c_str(), 0);
    }
    if (r >= 0) {
        r = sd_bus_message_open_container(message.get(), SD_BUS_TYPE_ARRAY, "{sv}");
    }
    if (r >= 0 && !m_desktopEntry.empty()) {
        r = appendHint(message.get(), "desktop-entry", SD_BUS_TYPE_STRING, m_desktopEntry.c_str());
    }
    if (r >= 0) {
        r = appendHint(message.get(), "urgency", SD_BUS_TYPE_BYTE, &normalUrgency);
    }
    if (r >= 0 && transient) {
        const int yes = 1;
        r = appendHint(message.get(), "transient", SD_BUS_TYPE_BOOLEAN, &yes);
    }
    if (r >= 0) {
        r = sd_bus_message_close_container(message.get());
    }
    if (r >= 0) {
        const std::int32_t timeout = transient ? transientTimeoutMs : serverTimeout;
        r = sd_bus_message_append(message.get(), "i", timeout);
    }
    auto call = std::make_unique<Call>(Call{this, transient, false, nullptr});
    sd_bus_slot* slot = nullptr;
    if (r >= 0) {
        r = sd_bus_call_async(m_bus->get(), &slot, message.get(), &Call::answered, call.get(), notifyTimeoutUsec);
    }
    if (r < 0) {
        logLine(LogLevel::Warning,
                std::string("cannot send a message to the notification server: ") + std::strerror(-r));
        m_bus->dispatch();
        return false;
    }
    call->slot.reset(slot);
    m_calls.push_back(std::move(call));
    // On its way now, not when the event loop next looks at the connection.
    sd_bus_flush(m_bus->get());
    m_bus->dispatch();
    return true;
}

} // namespace quivvo::platform
