#include "LinuxSessionWatch.h"

#include "../Log.h"
#include "SdBusConnection.h"
#include "SdBusDictionary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string_view>
#include <systemd/sd-bus.h>
#include <unistd.h>

namespace quivvo::platform {

namespace {

constexpr const char* login1Name = "org.freedesktop.login1";
constexpr const char* login1Path = "/org/freedesktop/login1";
constexpr const char* managerInterface = "org.freedesktop.login1.Manager";
constexpr const char* sessionInterface = "org.freedesktop.login1.Session";
constexpr const char* userInterface = "org.freedesktop.login1.User";
constexpr const char* sessionPathPrefix = "/org/freedesktop/login1/session";
constexpr const char* upowerName = "org.freedesktop.UPower";
constexpr const char* upowerPath = "/org/freedesktop/UPower";
constexpr const char* upowerInterface = "org.freedesktop.UPower";
constexpr const char* displayDevicePath = "/org/freedesktop/UPower/devices/DisplayDevice";
constexpr const char* deviceInterface = "org.freedesktop.UPower.Device";
constexpr const char* propertiesInterface = "org.freedesktop.DBus.Properties";
constexpr const char* localInterface = "org.freedesktop.DBus.Local";
constexpr const char* upowerOwnerRule = "type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
                                        "interface='org.freedesktop.DBus',member='NameOwnerChanged',"
                                        "arg0='org.freedesktop.UPower'";

// A service that hangs must not stall the program's start: every call made while the watch is set up gives up
// after this. The answers awaited later hold nothing up and get longer.
constexpr std::uint64_t setUpCallTimeoutUsec = 1'000'000;
constexpr std::uint64_t laterCallTimeoutUsec = 10'000'000;

struct ScreenSaver {
    const char* name;
    const char* path;
    const char* interface;
};
// The cross-desktop interface first. A service that only takes inhibitions under that name does not answer
// GetActive, and the next one is asked.
constexpr ScreenSaver screenSavers[] = {
    {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver"},
    {"org.gnome.ScreenSaver", "/org/gnome/ScreenSaver", "org.gnome.ScreenSaver"},
};

struct MessageRelease {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
using Message = std::unique_ptr<sd_bus_message, MessageRelease>;

/** A service's words for the log, which takes one line each. */
std::string oneLine(std::string_view text)
{
    std::string line(text);
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    while (!line.empty() && line.back() == ' ') {
        line.pop_back();
    }
    return line;
}

/** An sd-bus error that frees itself. */
class BusError {
public:
    BusError() = default;
    ~BusError() { sd_bus_error_free(&m_error); }
    BusError(const BusError&) = delete;
    BusError& operator=(const BusError&) = delete;

    sd_bus_error* get() { return &m_error; }

    /** What went wrong, for the log: the service's own words, else the system's for @p code. */
    std::string text(int code) const
    {
        if (m_error.message != nullptr) {
            return oneLine(m_error.message);
        }
        if (m_error.name != nullptr) {
            return m_error.name;
        }
        return std::strerror(-code);
    }

private:
    sd_bus_error m_error = SD_BUS_ERROR_NULL;
};

/** The reason a reply is an error, for the log. */
std::string replyError(sd_bus_message* reply)
{
    const sd_bus_error* error = sd_bus_message_get_error(reply);
    if (error == nullptr) {
        return "an answer that is no error";
    }
    if (error->message != nullptr) {
        return oneLine(error->message);
    }
    return error->name != nullptr ? error->name : "an unnamed error";
}

/** Calls a method and waits for the answer; null, with the reason in @p why, where there is none. */
template <typename... Args>
Message callMethod(sd_bus* bus, const char* destination, const char* path, const char* interface, const char* member,
                   std::string& why, const char* types, Args... args)
{
    BusError error;
    sd_bus_message* reply = nullptr;
    const int r = sd_bus_call_method(bus, destination, path, interface, member, error.get(), &reply, types, args...);
    if (r < 0) {
        why = error.text(r);
        return nullptr;
    }
    return Message(reply);
}

/** Calls a method without waiting: @p callback gets the answer while the event loop runs. */
template <typename... Args>
int callLater(sd_bus* bus, sd_bus_slot** slot, const char* destination, const char* path, const char* interface,
              const char* member, sd_bus_message_handler_t callback, void* userdata, const char* types, Args... args)
{
    sd_bus_message* raw = nullptr;
    int r = sd_bus_message_new_method_call(bus, &raw, destination, path, interface, member);
    const Message call(raw);
    if (r >= 0) {
        r = sd_bus_message_append(call.get(), types, args...);
    }
    if (r >= 0) {
        r = sd_bus_call_async(bus, slot, call.get(), callback, userdata, laterCallTimeoutUsec);
    }
    return r;
}

/** Takes a boolean property's value (a variant) off @p message; false, logged, where it is of another type. */
bool takeBool(sd_bus_message* message, const char* what, bool& value)
{
    int read = 0;
    const int r = sd_bus_message_read(message, "v", "b", &read);
    if (r < 0) {
        logLine(LogLevel::Warning, std::string(what) + " is not told as a boolean: " + std::strerror(-r));
        return false;
    }
    value = read != 0;
    return true;
}

/** Takes a number property's value (a variant) off @p message; false, logged, where it is of another type. */
bool takeDouble(sd_bus_message* message, const char* what, double& value)
{
    const int r = sd_bus_message_read(message, "v", "d", &value);
    if (r < 0) {
        logLine(LogLevel::Warning, std::string(what) + " is not told as a number: " + std::strerror(-r));
        return false;
    }
    return true;
}

/** Takes in the value of one named property, a variant, and says whether it did; the others are skipped. */
using PropertyTaker = std::function<bool(std::string_view name, sd_bus_message* message)>;

/** Reads an a{sv} of properties, handing each to @p take. */
int readProperties(sd_bus_message* message, const PropertyTaker& take)
{
    return readDictionary(message, [&take](std::string_view name, sd_bus_message* m) { return take(name, m) ? 1 : 0; });
}

/**
 * Reads a PropertiesChanged signal: the values sent along go to @p take, the names whose values were left out (the
 * ones only invalidated) to @p invalidated. @p ours says whether the signal is of @p interface at all; nothing
 * else is read when it is not.
 */
int readPropertiesChanged(sd_bus_message* message, const char* interface, const PropertyTaker& take,
                          std::vector<std::string>& invalidated, bool& ours)
{
    const char* changedInterface = nullptr;
    int r = sd_bus_message_read(message, "s", &changedInterface);
    if (r < 0) {
        return r;
    }
    ours = std::string_view(changedInterface) == interface;
    if (!ours) {
        return 0;
    }
    if ((r = readProperties(message, take)) < 0) {
        return r;
    }
    if ((r = sd_bus_message_enter_container(message, 'a', "s")) < 0) {
        return r;
    }
    const char* name = nullptr;
    while ((r = sd_bus_message_read(message, "s", &name)) > 0) {
        invalidated.emplace_back(name);
    }
    if (r < 0) {
        return r;
    }
    return sd_bus_message_exit_container(message);
}

bool contains(const std::vector<std::string>& names, std::string_view name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

/** A logind session: its object, its id and whether it is locked now. */
struct LogindSession {
    std::string path;
    std::string id;
    bool locked = false;
};

/** Whether the session at @p path is locked; nothing, with the reason in @p why, where no session answers there. */
std::optional<bool> readLockedHint(sd_bus* bus, const std::string& path, std::string& why)
{
    BusError error;
    int locked = 0;
    const int r = sd_bus_get_property_trivial(bus, login1Name, path.c_str(), sessionInterface, "LockedHint",
                                              error.get(), 'b', &locked);
    if (r < 0) {
        why = error.text(r);
        return std::nullopt;
    }
    return locked != 0;
}

/** The session's id as logind names it ("3", "c1"), for the log. */
std::string sessionId(sd_bus* bus, const std::string& path)
{
    BusError error;
    char* id = nullptr;
    if (sd_bus_get_property_string(bus, login1Name, path.c_str(), sessionInterface, "Id", error.get(), &id) >= 0) {
        std::string result = id;
        std::free(id);
        return result;
    }
    // The object's name carries the id too, escaped.
    if (sd_bus_path_decode(path.c_str(), sessionPathPrefix, &id) > 0) {
        std::string result = id;
        std::free(id);
        return result;
    }
    return path;
}

/** Reads the object path a logind method answers with; nothing, with the reason in @p why, where there is none. */
template <typename... Args>
std::optional<std::string> askLogindForObject(sd_bus* bus, const char* method, std::string& why, const char* types,
                                              Args... args)
{
    const Message reply = callMethod(bus, login1Name, login1Path, managerInterface, method, why, types, args...);
    if (!reply) {
        return std::nullopt;
    }
    const char* path = nullptr;
    const int r = sd_bus_message_read(reply.get(), "o", &path);
    if (r < 0) {
        why = std::string("logind's answer could not be read: ") + std::strerror(-r);
        return std::nullopt;
    }
    return std::string(path);
}

/** The user's display session, the one logind counts as the user's graphical one; nothing, and why, if none. */
std::optional<std::string> userDisplaySession(sd_bus* bus, std::string& why)
{
    const auto user = askLogindForObject(bus, "GetUser", why, "u", static_cast<std::uint32_t>(getuid()));
    if (!user) {
        return std::nullopt;
    }
    BusError error;
    sd_bus_message* raw = nullptr;
    int r = sd_bus_get_property(bus, login1Name, user->c_str(), userInterface, "Display", error.get(), &raw, "(so)");
    const Message reply(raw);
    if (r < 0) {
        why = error.text(r);
        return std::nullopt;
    }
    const char* id = nullptr;
    const char* path = nullptr;
    if ((r = sd_bus_message_read(reply.get(), "(so)", &id, &path)) < 0) {
        why = std::string("logind's answer could not be read: ") + std::strerror(-r);
        return std::nullopt;
    }
    if (std::string_view(path) == "/") {
        why = "the user has none";
        return std::nullopt;
    }
    return std::string(path);
}

/**
 * The session whose lock state is the screen's. The program's own session comes first. A program that runs outside
 * any session (started by the user's service manager, as some desktops now start applications, or from a terminal
 * in a container) has none; then the session XDG_SESSION_ID names, then the user's display session. A candidate
 * counts only where a session answers at its path.
 */
std::optional<LogindSession> findSession(sd_bus* bus, std::string& why)
{
    std::vector<std::string> reasons;
    const auto tryCandidate = [&](const std::optional<std::string>& path, const std::string& how,
                                  const std::string& whyNot) -> std::optional<LogindSession> {
        if (!path) {
            reasons.push_back(how + ": " + whyNot);
            return std::nullopt;
        }
        std::string readError;
        const auto locked = readLockedHint(bus, *path, readError);
        if (!locked) {
            reasons.push_back(how + ": " + *path + " tells no lock state (" + readError + ")");
            return std::nullopt;
        }
        return LogindSession{*path, sessionId(bus, *path), *locked};
    };

    std::string whyNot;
    const auto pid = static_cast<std::uint32_t>(getpid());
    auto path = askLogindForObject(bus, "GetSessionByPID", whyNot, "u", pid);
    if (auto session = tryCandidate(path, "by process " + std::to_string(pid), whyNot)) {
        return session;
    }
    const char* sessionIdVariable = std::getenv("XDG_SESSION_ID");
    if (sessionIdVariable != nullptr && *sessionIdVariable != '\0') {
        whyNot.clear();
        path = askLogindForObject(bus, "GetSession", whyNot, "s", sessionIdVariable);
        if (auto session = tryCandidate(path, "by XDG_SESSION_ID " + oneLine(sessionIdVariable), whyNot)) {
            return session;
        }
    } else {
        reasons.emplace_back("XDG_SESSION_ID is not set");
    }
    whyNot.clear();
    path = userDisplaySession(bus, whyNot);
    if (auto session = tryCandidate(path, "the user's display session", whyNot)) {
        return session;
    }
    why.clear();
    for (const auto& reason : reasons) {
        why += (why.empty() ? "" : "; ") + reason;
    }
    return std::nullopt;
}

} // namespace

struct LinuxSessionWatch::Callbacks {
    static LinuxSessionWatch& watch(void* userdata) { return *static_cast<LinuxSessionWatch*>(userdata); }

    static int sessionPropertiesChanged(sd_bus_message* message, void* userdata, sd_bus_error*)
    {
        auto& self = watch(userdata);
        std::optional<bool> locked;
        std::vector<std::string> invalidated;
        bool ours = false;
        const int r = readPropertiesChanged(
            message, sessionInterface,
            [&locked](std::string_view name, sd_bus_message* m) {
                bool value = false;
                if (name != "LockedHint" || !takeBool(m, "logind's LockedHint", value)) {
                    return false;
                }
                locked = value;
                return true;
            },
            invalidated, ours);
        if (r < 0) {
            logLine(LogLevel::Warning,
                    std::string("a change of the logind session could not be read: ") + std::strerror(-r));
            return 0;
        }
        if (locked) {
            self.setLocked(*locked);
        } else if (ours && contains(invalidated, "LockedHint")) {
            self.rereadLockedHint();
        }
        return 0;
    }

    // Lock and Unlock ask the session's screen locker to act; they are no news of the lock itself. A locker that
    // answers a Lock but never reports its unlocking (swaylock started by swayidle's lock hook) sends no Unlock,
    // so taking the signal as the state would hold the movements back for good. The state is LockedHint alone;
    // the signals only have it read again, in case a locker set it without saying so.
    static int lock(sd_bus_message*, void* userdata, sd_bus_error*)
    {
        watch(userdata).rereadLockedHint();
        return 0;
    }

    static int unlock(sd_bus_message*, void* userdata, sd_bus_error*)
    {
        watch(userdata).rereadLockedHint();
        return 0;
    }

    static int lockedHintRead(sd_bus_message* reply, void* userdata, sd_bus_error*)
    {
        if (sd_bus_message_is_method_error(reply, nullptr) != 0) {
            logLine(LogLevel::Warning, "logind did not tell the session's lock state: " + replyError(reply));
            return 0;
        }
        bool locked = false;
        if (takeBool(reply, "logind's LockedHint", locked)) {
            watch(userdata).setLocked(locked);
        }
        return 0;
    }

    static int screenSaverActiveChanged(sd_bus_message* message, void* userdata, sd_bus_error*)
    {
        int active = 0;
        const int r = sd_bus_message_read(message, "b", &active);
        if (r < 0) {
            logLine(LogLevel::Warning,
                    std::string("the screen saver's ActiveChanged could not be read: ") + std::strerror(-r));
            return 0;
        }
        watch(userdata).setLocked(active != 0);
        return 0;
    }

    static int upowerOwnerChanged(sd_bus_message* message, void* userdata, sd_bus_error*)
    {
        auto& self = watch(userdata);
        const char* name = nullptr;
        const char* oldOwner = nullptr;
        const char* newOwner = nullptr;
        const int r = sd_bus_message_read(message, "sss", &name, &oldOwner, &newOwner);
        if (r < 0 || std::string_view(name) != upowerName) {
            return 0;
        }
        if (*newOwner == '\0') {
            self.upowerGone();
        } else {
            self.rereadUPower(true, true);
        }
        return 0;
    }

    static int upowerPropertiesChanged(sd_bus_message* message, void* userdata, sd_bus_error*)
    {
        auto& self = watch(userdata);
        const Shown before = self.shown();
        const std::string_view path =
            sd_bus_message_get_path(message) != nullptr ? sd_bus_message_get_path(message) : "";
        const bool manager = path == upowerPath;
        std::vector<std::string> invalidated;
        bool ours = false;
        const int r = readPropertiesChanged(
            message, manager ? upowerInterface : deviceInterface,
            [&self, manager](std::string_view name, sd_bus_message* m) {
                if (manager) {
                    return name == "OnBattery" && takeBool(m, "UPower's OnBattery", self.m_onBattery);
                }
                if (name == "IsPresent") {
                    return takeBool(m, "UPower's IsPresent", self.m_batteryPresent);
                }
                return name == "Percentage" && takeDouble(m, "UPower's Percentage", self.m_percentage);
            },
            invalidated, ours);
        if (r < 0) {
            logLine(LogLevel::Warning,
                    std::string("a change of UPower's state could not be read: ") + std::strerror(-r));
        }
        self.notifyIfChanged(before);
        if (r >= 0 && ours) {
            if (manager && contains(invalidated, "OnBattery")) {
                self.rereadUPower(true, false);
            }
            if (!manager && (contains(invalidated, "IsPresent") || contains(invalidated, "Percentage"))) {
                self.rereadUPower(false, true);
            }
        }
        return 0;
    }

    // sd-bus tells of a connection's end with a signal of its own, which comes through its filters.
    static int busFilter(sd_bus_message* message, void* userdata, sd_bus_error*)
    {
        auto& self = watch(userdata);
        if (sd_bus_message_is_signal(message, localInterface, "Disconnected") <= 0) {
            return 0;
        }
        if (self.m_system && sd_bus_message_get_bus(message) == self.m_system->get()) {
            self.systemBusLost();
        } else {
            self.sessionBusLost();
        }
        return 0;
    }

    static int managerRead(sd_bus_message* reply, void* userdata, sd_bus_error*)
    {
        auto& self = watch(userdata);
        if (sd_bus_message_is_method_error(reply, nullptr) != 0) {
            logLine(LogLevel::Warning, "UPower did not tell the power state: " + replyError(reply));
            return 0;
        }
        const Shown before = self.shown();
        if (self.takeUPowerProperties(reply)) {
            self.m_upowerPresent = true;
        }
        self.notifyIfChanged(before);
        return 0;
    }

    static int deviceRead(sd_bus_message* reply, void* userdata, sd_bus_error*)
    {
        auto& self = watch(userdata);
        const Shown before = self.shown();
        if (sd_bus_message_is_method_error(reply, nullptr) != 0) {
            logLine(LogLevel::Info, "UPower tells no battery charge: " + replyError(reply));
            self.m_batteryPresent = false;
        } else {
            self.takeDeviceProperties(reply);
        }
        self.notifyIfChanged(before);
        return 0;
    }
};

void LinuxSessionWatch::SlotRelease::operator()(sd_bus_slot* slot) const
{
    sd_bus_slot_unref(slot);
}

std::unique_ptr<LinuxSessionWatch> LinuxSessionWatch::create()
{
    std::unique_ptr<LinuxSessionWatch> watch(new LinuxSessionWatch());
    watch->m_system = SdBusConnection::openSystem();
    if (watch->m_system) {
        sd_bus_set_method_call_timeout(watch->m_system->get(), setUpCallTimeoutUsec);
    }
    if (!watch->watchLogind()) {
        watch->watchScreenSaver();
    }
    watch->watchUPower();
    for (const auto& connection : {watch->m_system, watch->m_session}) {
        sd_bus_slot* raw = nullptr;
        if (connection && sd_bus_add_filter(connection->get(), &raw, &Callbacks::busFilter, watch.get()) >= 0) {
            watch->m_busFilters.emplace_back(raw);
        }
    }
    if (watch->m_system) {
        watch->m_eventSources.push_back(watch->m_system);
    }
    if (watch->m_session) {
        watch->m_eventSources.push_back(watch->m_session);
    }
    return watch;
}

LinuxSessionWatch::~LinuxSessionWatch()
{
    // No callback may reach the watch once it is gone, though the connections may live on in the event loop.
    m_lockRead.reset();
    m_lockMatches.clear();
    m_managerRead.reset();
    m_deviceRead.reset();
    m_powerMatches.clear();
    m_busFilters.clear();
}

std::optional<int> LinuxSessionWatch::batteryPercent() const
{
    if (!m_upowerPresent || !m_batteryPresent || !std::isfinite(m_percentage)) {
        return std::nullopt;
    }
    return static_cast<int>(std::lround(std::clamp(m_percentage, 0.0, 100.0)));
}

std::string LinuxSessionWatch::lockSource() const
{
    // Where nothing tells, the same words as a session watch that never asks.
    return m_lockSource.empty() ? SilentSessionWatch().lockSource() : m_lockSource;
}

std::string LinuxSessionWatch::powerSource() const
{
    return m_upowerPresent ? "UPower (org.freedesktop.UPower)" : SilentSessionWatch().powerSource();
}

LinuxSessionWatch::Shown LinuxSessionWatch::shown() const
{
    return {screenLocked(), onBattery(), batteryPercent(), m_upowerPresent};
}

void LinuxSessionWatch::notifyIfChanged(const Shown& before)
{
    if (shown() != before) {
        notifyChanged();
    }
}

bool LinuxSessionWatch::watchLogind()
{
    if (!m_system || !m_system->hasOwner(login1Name)) {
        return false;
    }
    sd_bus* bus = m_system->get();
    std::string why;
    const auto session = findSession(bus, why);
    if (!session) {
        logLine(LogLevel::Info, "logind has no session for this program: " + why);
        return false;
    }
    // Listening starts before the state is read, so that no change in between is lost.
    struct Match {
        const char* interface;
        const char* member;
        sd_bus_message_handler_t handler;
    };
    for (const Match& match :
         {Match{propertiesInterface, "PropertiesChanged", &Callbacks::sessionPropertiesChanged},
          Match{sessionInterface, "Lock", &Callbacks::lock}, Match{sessionInterface, "Unlock", &Callbacks::unlock}}) {
        sd_bus_slot* slot = nullptr;
        const int r = sd_bus_match_signal(bus, &slot, login1Name, session->path.c_str(), match.interface, match.member,
                                          match.handler, this);
        if (r < 0) {
            logLine(LogLevel::Warning, "cannot follow logind's session " + session->id + ": " + std::strerror(-r));
            m_lockMatches.clear();
            return false;
        }
        m_lockMatches.emplace_back(slot);
    }
    const auto locked = readLockedHint(bus, session->path, why);
    if (!locked) {
        logLine(LogLevel::Warning, "logind's session " + session->id + " tells no lock state: " + why);
        m_lockMatches.clear();
        return false;
    }
    m_locked = *locked;
    m_sessionPath = session->path;
    m_lockSource = "logind (org.freedesktop.login1, session " + session->id + ")";
    return true;
}

bool LinuxSessionWatch::watchScreenSaver()
{
    m_session = SdBusConnection::openUser();
    if (!m_session) {
        return false;
    }
    sd_bus* bus = m_session->get();
    sd_bus_set_method_call_timeout(bus, setUpCallTimeoutUsec);
    for (const ScreenSaver& saver : screenSavers) {
        if (!m_session->hasOwner(saver.name)) {
            continue;
        }
        sd_bus_slot* raw = nullptr;
        int r = sd_bus_match_signal(bus, &raw, saver.name, saver.path, saver.interface, "ActiveChanged",
                                    &Callbacks::screenSaverActiveChanged, this);
        if (r < 0) {
            logLine(LogLevel::Warning, std::string("cannot follow ") + saver.name + ": " + std::strerror(-r));
            continue;
        }
        Slot match(raw);
        std::string why;
        const Message reply = callMethod(bus, saver.name, saver.path, saver.interface, "GetActive", why, "");
        int active = 0;
        if (!reply) {
            logLine(LogLevel::Info, std::string(saver.name) + " does not tell whether it is on: " + why);
            continue;
        }
        if ((r = sd_bus_message_read(reply.get(), "b", &active)) < 0) {
            logLine(LogLevel::Warning, std::string(saver.name) + "'s answer could not be read: " + std::strerror(-r));
            continue;
        }
        m_locked = active != 0;
        m_lockMatches.push_back(std::move(match));
        m_lockSource = std::string("the screen saver (") + saver.name + ")";
        return true;
    }
    m_session.reset();
    return false;
}

void LinuxSessionWatch::watchUPower()
{
    if (!m_system) {
        return;
    }
    sd_bus* bus = m_system->get();
    // UPower may start after the program, or go: its name's owner is followed as well as its two objects.
    sd_bus_slot* raw = nullptr;
    int r = sd_bus_add_match(bus, &raw, upowerOwnerRule, &Callbacks::upowerOwnerChanged, this);
    if (r >= 0) {
        m_powerMatches.emplace_back(raw);
        for (const char* path : {upowerPath, displayDevicePath}) {
            raw = nullptr;
            if ((r = sd_bus_match_signal(bus, &raw, upowerName, path, propertiesInterface, "PropertiesChanged",
                                         &Callbacks::upowerPropertiesChanged, this)) < 0) {
                break;
            }
            m_powerMatches.emplace_back(raw);
        }
    }
    if (r < 0) {
        logLine(LogLevel::Warning, std::string("cannot follow UPower: ") + std::strerror(-r));
        m_powerMatches.clear();
        return;
    }
    if (!m_system->hasOwner(upowerName)) {
        return;
    }
    std::string why;
    const Message manager =
        callMethod(bus, upowerName, upowerPath, propertiesInterface, "GetAll", why, "s", upowerInterface);
    if (!manager) {
        logLine(LogLevel::Warning, "UPower did not tell the power state: " + why);
        return;
    }
    if (!takeUPowerProperties(manager.get())) {
        return;
    }
    m_upowerPresent = true;
    const Message device =
        callMethod(bus, upowerName, displayDevicePath, propertiesInterface, "GetAll", why, "s", deviceInterface);
    if (!device) {
        logLine(LogLevel::Info, "UPower tells no battery charge: " + why);
        return;
    }
    takeDeviceProperties(device.get());
}

void LinuxSessionWatch::setLocked(bool locked)
{
    const Shown before = shown();
    m_locked = locked;
    notifyIfChanged(before);
}

void LinuxSessionWatch::rereadLockedHint()
{
    sd_bus_slot* slot = nullptr;
    const int r = callLater(m_system->get(), &slot, login1Name, m_sessionPath.c_str(), propertiesInterface, "Get",
                            &Callbacks::lockedHintRead, this, "ss", sessionInterface, "LockedHint");
    if (r < 0) {
        logLine(LogLevel::Warning, std::string("cannot ask logind for the lock state: ") + std::strerror(-r));
        return;
    }
    // An answer still awaited for an earlier change would be older than this one.
    m_lockRead.reset(slot);
}

void LinuxSessionWatch::rereadUPower(bool manager, bool displayDevice)
{
    struct Read {
        bool wanted;
        Slot& slot;
        const char* path;
        const char* interface;
        sd_bus_message_handler_t handler;
    };
    for (const Read& read :
         {Read{manager, m_managerRead, upowerPath, upowerInterface, &Callbacks::managerRead},
          Read{displayDevice, m_deviceRead, displayDevicePath, deviceInterface, &Callbacks::deviceRead}}) {
        if (!read.wanted) {
            continue;
        }
        sd_bus_slot* slot = nullptr;
        const int r = callLater(m_system->get(), &slot, upowerName, read.path, propertiesInterface, "GetAll",
                                read.handler, this, "s", read.interface);
        if (r < 0) {
            logLine(LogLevel::Warning, std::string("cannot ask UPower for the power state: ") + std::strerror(-r));
            continue;
        }
        read.slot.reset(slot);
    }
}

void LinuxSessionWatch::upowerGone()
{
    const Shown before = shown();
    forgetUPower();
    notifyIfChanged(before);
}

void LinuxSessionWatch::forgetUPower()
{
    m_managerRead.reset();
    m_deviceRead.reset();
    m_upowerPresent = false;
    m_onBattery = false;
    m_batteryPresent = false;
}

void LinuxSessionWatch::systemBusLost()
{
    // Nothing will tell of a change any more: a lock or a battery known from before would hold the movements back
    // for the rest of the session.
    const Shown before = shown();
    const bool lockFromLogind = !m_sessionPath.empty();
    std::string lost;
    if (lockFromLogind) {
        m_lockRead.reset();
        m_lockMatches.clear();
        m_sessionPath.clear();
        m_locked = false;
        lost = "the screen is taken as never locked";
    }
    if (m_upowerPresent || !m_powerMatches.empty()) {
        m_powerMatches.clear();
        forgetUPower();
        lost += (lost.empty() ? "" : ", and ") + std::string("the power supply as mains");
    }
    logLine(LogLevel::Warning,
            "the connection to the system bus was lost" + (lost.empty() ? "" : ": " + lost + " from now on"));
    notifyIfChanged(before);
}

void LinuxSessionWatch::sessionBusLost()
{
    const Shown before = shown();
    if (!m_lockMatches.empty()) {
        m_lockMatches.clear();
        m_locked = false;
    }
    logLine(LogLevel::Warning,
            "the connection to the session bus was lost: the screen is taken as never locked from now on");
    notifyIfChanged(before);
}

bool LinuxSessionWatch::takeUPowerProperties(sd_bus_message* message)
{
    const int r = readProperties(message, [this](std::string_view name, sd_bus_message* m) {
        return name == "OnBattery" && takeBool(m, "UPower's OnBattery", m_onBattery);
    });
    if (r < 0) {
        logLine(LogLevel::Warning, std::string("UPower's power state could not be read: ") + std::strerror(-r));
        return false;
    }
    return true;
}

bool LinuxSessionWatch::takeDeviceProperties(sd_bus_message* message)
{
    const int r = readProperties(message, [this](std::string_view name, sd_bus_message* m) {
        if (name == "IsPresent") {
            return takeBool(m, "UPower's IsPresent", m_batteryPresent);
        }
        return name == "Percentage" && takeDouble(m, "UPower's Percentage", m_percentage);
    });
    if (r < 0) {
        logLine(LogLevel::Warning, std::string("UPower's battery could not be read: ") + std::strerror(-r));
        return false;
    }
    return true;
}

} // namespace quivvo::platform
