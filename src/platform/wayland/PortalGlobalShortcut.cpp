#include "PortalGlobalShortcut.h"

#include "../linux/SdBusConnection.h"
#include "../linux/SdBusDictionary.h"
#include "PortalRequests.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <systemd/sd-bus.h>
#include <utility>

namespace quivvo::platform {

namespace {

using portal::appendString;
using portal::busError;
using portal::readResults;

constexpr const char* shortcutsInterface = "org.freedesktop.portal.GlobalShortcuts";
constexpr const char* registryInterface = "org.freedesktop.host.portal.Registry";
// The version is read while the platform is made, before the window shows: a portal that hangs must not hold the
// start for long. A running portal answers a property in milliseconds.
constexpr std::uint64_t versionTimeoutUsec = 2'000'000;

/** Qt's key texts whose keysym names differ from them; letters, digits and F-keys are mapped by rule. */
constexpr std::pair<std::string_view, std::string_view> keysymNames[] = {
    {"Space", "space"},
    {"Pause", "Pause"},
    {"Print", "Print"},
    {"Home", "Home"},
    {"End", "End"},
    {"PgUp", "Page_Up"},
    {"PgDown", "Page_Down"},
    {"Ins", "Insert"},
    {"Del", "Delete"},
    {"Left", "Left"},
    {"Up", "Up"},
    {"Right", "Right"},
    {"Down", "Down"},
    {"Tab", "Tab"},
    {"Backspace", "BackSpace"},
    {"Return", "Return"},
    {"Esc", "Escape"},
    {"ScrollLock", "Scroll_Lock"},
    {"!", "exclam"},
    {"\"", "quotedbl"},
    {"#", "numbersign"},
    {"$", "dollar"},
    {"%", "percent"},
    {"&", "ampersand"},
    {"'", "apostrophe"},
    {"(", "parenleft"},
    {")", "parenright"},
    {"*", "asterisk"},
    {"+", "plus"},
    {",", "comma"},
    {"-", "minus"},
    {".", "period"},
    {"/", "slash"},
    {":", "colon"},
    {";", "semicolon"},
    {"<", "less"},
    {"=", "equal"},
    {">", "greater"},
    {"?", "question"},
    {"@", "at"},
    {"[", "bracketleft"},
    {"\\", "backslash"},
    {"]", "bracketright"},
    {"^", "asciicircum"},
    {"_", "underscore"},
    {"`", "grave"},
    {"{", "braceleft"},
    {"|", "bar"},
    {"}", "braceright"},
    {"~", "asciitilde"},
    {"Enter", "KP_Enter"},
    {"Menu", "Menu"},
    {"CapsLock", "Caps_Lock"},
    {"NumLock", "Num_Lock"},
};

std::string keysymName(const std::string& key)
{
    if (key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z') {
        // The unshifted letter's keysym: the trigger names the key, the modifiers say whether Shift is held.
        return std::string(1, static_cast<char>(key[0] - 'A' + 'a'));
    }
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
        return key;
    }
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F' && key[1] >= '1' && key[1] <= '9') {
        const int number = key.size() == 2 ? key[1] - '0' : (key[1] - '0') * 10 + (key[2] - '0');
        if ((key.size() == 2 || (key[2] >= '0' && key[2] <= '9')) && number >= 1 && number <= 35) {
            return key;
        }
        return {};
    }
    for (const auto& [qtText, keysym] : keysymNames) {
        if (key == qtText) {
            return std::string(keysym);
        }
    }
    return {};
}

/** The trigger the portal reports for our shortcut in a{sv} shortcuts, if it bound it at all. */
int readBoundShortcut(sd_bus_message* message, bool& bound, std::string& trigger)
{
    int r = sd_bus_message_enter_container(message, 'a', "(sa{sv})");
    if (r < 0) {
        return r;
    }
    while ((r = sd_bus_message_enter_container(message, 'r', "sa{sv}")) > 0) {
        const char* id = nullptr;
        if ((r = sd_bus_message_read(message, "s", &id)) < 0) {
            return r;
        }
        std::string description;
        if ((r = readResults(message, "trigger_description", &description, nullptr, nullptr)) < 0) {
            return r;
        }
        if (std::strcmp(id, PortalGlobalShortcut::shortcutId) == 0) {
            bound = true;
            trigger = description;
        }
        if ((r = sd_bus_message_exit_container(message)) < 0) {
            return r;
        }
    }
    if (r < 0) {
        return r;
    }
    return sd_bus_message_exit_container(message);
}

/** Reads BindShortcuts' results: whether our shortcut is among the bound ones, and its trigger. */
int readBindResults(sd_bus_message* message, bool& bound, std::string& trigger)
{
    return readDictionary(message, [&](std::string_view key, sd_bus_message* m) {
        if (key != "shortcuts" || sd_bus_message_verify_type(m, 'v', "a(sa{sv})") <= 0) {
            return 0;
        }
        int r = 0;
        if ((r = sd_bus_message_enter_container(m, 'v', "a(sa{sv})")) < 0 ||
            (r = readBoundShortcut(m, bound, trigger)) < 0 || (r = sd_bus_message_exit_container(m)) < 0) {
            return r;
        }
        return 1;
    });
}

/**
 * Tells the portal that the connection is @p appId, before any other call of the connection to it (later the portal
 * would have named it already, from its systemd scope or as ""): "" when it took it or predates the registry, or why
 * not. @p answered says whether the portal answered at all.
 */
std::string registerWithPortal(sd_bus* bus, const std::string& appId, bool& answered)
{
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_call(bus, &call, portal::name, portal::path, registryInterface, "Register");
    if (r >= 0) {
        r = sd_bus_message_append(call, "sa{sv}", appId.c_str(), 0);
    }
    if (r >= 0) {
        r = sd_bus_call(bus, call, versionTimeoutUsec, &error, &reply);
    }
    std::string problem;
    answered = r >= 0;
    if (r < 0 && sd_bus_error_is_set(&error)) {
        answered = !sd_bus_error_has_names(&error, SD_BUS_ERROR_NO_REPLY, SD_BUS_ERROR_TIMEOUT,
                                           SD_BUS_ERROR_SERVICE_UNKNOWN, SD_BUS_ERROR_NAME_HAS_NO_OWNER);
        // A portal older than the registry (1.19.3) names programs outside a sandbox by their systemd scope.
        if (!sd_bus_error_has_names(&error, SD_BUS_ERROR_UNKNOWN_METHOD, SD_BUS_ERROR_UNKNOWN_INTERFACE,
                                    SD_BUS_ERROR_UNKNOWN_OBJECT)) {
            problem = busError(&error, r);
        }
    } else if (r < 0) {
        problem = busError(nullptr, r);
    }
    sd_bus_message_unref(reply);
    sd_bus_message_unref(call);
    sd_bus_error_free(&error);
    return problem;
}

std::string boundDetail(const std::string& trigger)
{
    return trigger.empty() ? "the desktop assigned no keys yet: set them in its shortcut settings" : trigger;
}

} // namespace

std::string portalTrigger(const KeyCombination& keys)
{
    const std::string key = keysymName(keys.key);
    if (key.empty()) {
        return {};
    }
    std::string trigger;
    if (keys.control) {
        trigger += "CTRL+";
    }
    if (keys.alt) {
        trigger += "ALT+";
    }
    if (keys.shift) {
        trigger += "SHIFT+";
    }
    if (keys.meta) {
        trigger += "LOGO+";
    }
    return trigger + key;
}

void PortalGlobalShortcut::SlotRelease::operator()(sd_bus_slot* slot) const
{
    sd_bus_slot_unref(slot);
}

std::unique_ptr<PortalGlobalShortcut> PortalGlobalShortcut::create(std::shared_ptr<SdBusConnection> bus,
                                                                   std::string appId)
{
    // A portal that is not running is not started for this: as for the pointer and the inhibitor, only a running
    // one is asked. Desktops that offer global shortcuts (Plasma, GNOME 48) start theirs with the session.
    if (!bus || !bus->hasOwner(portal::name)) {
        return nullptr;
    }
    // Before the version is read: the registry takes a name only from a connection that has asked nothing yet.
    bool answered = false;
    std::string registrationProblem;
    if (!appId.empty()) {
        registrationProblem = registerWithPortal(bus->get(), appId, answered);
    }
    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* call = nullptr;
    sd_bus_message* reply = nullptr;
    std::uint32_t version = 0;
    std::string owner;
    int r = sd_bus_message_new_method_call(bus->get(), &call, portal::name, portal::path,
                                           "org.freedesktop.DBus.Properties", "Get");
    if (r >= 0) {
        r = sd_bus_message_append(call, "ss", shortcutsInterface, "version");
    }
    if (r >= 0) {
        r = sd_bus_call(bus->get(), call, versionTimeoutUsec, &error, &reply);
    }
    if (r >= 0) {
        r = sd_bus_message_read(reply, "v", "u", &version);
        if (const char* sender = sd_bus_message_get_sender(reply)) {
            owner = sender;
        }
    }
    sd_bus_message_unref(reply);
    sd_bus_message_unref(call);
    sd_bus_error_free(&error);
    // Without the property the portal predates global shortcuts, or its desktop's backend offers none.
    if (r < 0 || owner.empty() || version == 0) {
        return nullptr;
    }
    std::unique_ptr<PortalGlobalShortcut> shortcut(
        new PortalGlobalShortcut(std::move(bus), std::move(appId), std::move(owner), version));
    shortcut->m_registered = answered || shortcut->m_appId.empty();
    shortcut->m_registrationProblem = std::move(registrationProblem);
    if (!shortcut->listenForActivations() || !shortcut->listenForOwnerChanges()) {
        return nullptr;
    }
    return shortcut;
}

PortalGlobalShortcut::PortalGlobalShortcut(std::shared_ptr<SdBusConnection> bus, std::string appId,
                                           std::string portalOwner, unsigned version)
    : m_bus(std::move(bus)), m_appId(std::move(appId)), m_portalOwner(std::move(portalOwner)), m_version(version)
{
}

void PortalGlobalShortcut::registerAppId()
{
    if (m_registered || m_appId.empty()) {
        return;
    }
    bool answered = false;
    m_registrationProblem = registerWithPortal(m_bus->get(), m_appId, answered);
    m_registered = answered;
}

PortalGlobalShortcut::~PortalGlobalShortcut()
{
    forgetSession(true);
}

bool PortalGlobalShortcut::listenForActivations()
{
    sd_bus_slot* match = nullptr;
    const int r = sd_bus_match_signal_async(
        m_bus->get(), &match, m_portalOwner.c_str(), portal::path, shortcutsInterface, "Activated",
        [](sd_bus_message* signal, void* self, sd_bus_error*) {
            static_cast<PortalGlobalShortcut*>(self)->activated(signal);
            return 0;
        },
        nullptr, this);
    if (r < 0) {
        return false;
    }
    m_activatedMatch.reset(match);
    match = nullptr;
    const int changed = sd_bus_match_signal_async(
        m_bus->get(), &match, m_portalOwner.c_str(), portal::path, shortcutsInterface, "ShortcutsChanged",
        [](sd_bus_message* signal, void* self, sd_bus_error*) {
            static_cast<PortalGlobalShortcut*>(self)->shortcutsChanged(signal);
            return 0;
        },
        nullptr, this);
    if (changed < 0) {
        return false;
    }
    m_changedMatch.reset(match);
    return true;
}

void PortalGlobalShortcut::shortcutsChanged(sd_bus_message* signal)
{
    const char* sender = sd_bus_message_get_sender(signal);
    const char* session = nullptr;
    if (sender == nullptr || m_portalOwner != sender || m_stage != Stage::Bound ||
        sd_bus_message_read(signal, "o", &session) < 0 || m_session != session) {
        return;
    }
    bool listed = false;
    std::string trigger;
    // The user gave the shortcut other keys in the desktop's settings: the program shows the ones that work.
    if (readBoundShortcut(signal, listed, trigger) >= 0 && listed && trigger != m_assigned) {
        m_assigned = trigger;
        notifyBinding({ShortcutBinding::State::Bound, boundDetail(trigger)});
    }
}

bool PortalGlobalShortcut::listenForOwnerChanges()
{
    sd_bus_slot* match = nullptr;
    const std::string rule = std::string("type='signal',sender='org.freedesktop.DBus',path='/org/freedesktop/DBus',"
                                         "interface='org.freedesktop.DBus',member='NameOwnerChanged',arg0='") +
                             portal::name + "'";
    const int r = sd_bus_add_match_async(
        m_bus->get(), &match, rule.c_str(),
        [](sd_bus_message* signal, void* self, sd_bus_error*) {
            static_cast<PortalGlobalShortcut*>(self)->ownerChanged(signal);
            return 0;
        },
        nullptr, this);
    if (r < 0) {
        return false;
    }
    m_ownerMatch.reset(match);
    return true;
}

void PortalGlobalShortcut::ownerChanged(sd_bus_message* signal)
{
    const char* name = nullptr;
    const char* oldOwner = nullptr;
    const char* newOwner = nullptr;
    if (sd_bus_message_read(signal, "sss", &name, &oldOwner, &newOwner) < 0) {
        return;
    }
    if (*oldOwner == '\0' && *newOwner != '\0' && m_lostWithPortal) {
        // The desktop's portal is back (updated, or started again after a crash): the keys are asked for again,
        // as when they were first asked for. The portal is never started for this; another program's call did it.
        m_lostWithPortal = false;
        registerAppId();
        const std::string why = stepCreateSession();
        if (!why.empty()) {
            refuse(why);
            return;
        }
        notifyBinding(
            {ShortcutBinding::State::Pending, "the desktop portal is back and asked for " + m_trigger + " again"});
        return;
    }
    if (m_portalOwner != oldOwner) {
        return;
    }
    // A portal started again knows nothing of the connection: the next request tells it the app id first.
    m_registered = false;
    if (m_stage == Stage::Idle) {
        return;
    }
    // Its sessions went with it, without a Closed signal; the keys are asked for again when the portal is back.
    forgetSession(false);
    m_lostWithPortal = true;
    notifyBinding({ShortcutBinding::State::Refused, "the desktop portal stopped, and the shortcut with it"});
}

ShortcutBinding PortalGlobalShortcut::bind(const KeyCombination& keys)
{
    m_trigger = portalTrigger(keys);
    if (m_trigger.empty()) {
        return {ShortcutBinding::State::UnknownKey, "the desktop portal knows no key \"" + keys.key + "\""};
    }
    m_lostWithPortal = false;
    forgetSession(true);
    registerAppId();
    const std::string why = stepCreateSession();
    if (!why.empty()) {
        forgetSession(false);
        return {ShortcutBinding::State::Refused, why};
    }
    return {ShortcutBinding::State::Pending, "the desktop asks to confirm the shortcut " + m_trigger};
}

void PortalGlobalShortcut::release()
{
    m_lostWithPortal = false;
    forgetSession(true);
}

std::string PortalGlobalShortcut::mechanism() const
{
    return "the desktop portal's global shortcuts (org.freedesktop.portal.GlobalShortcuts)";
}

std::string PortalGlobalShortcut::nextToken()
{
    // Request and session paths hold our unique name, so a count keeps ours apart.
    return "quivvo_shortcut" + std::to_string(++m_tokenCount);
}

std::string PortalGlobalShortcut::stageName() const
{
    return m_stage == Stage::CreatingSession ? "opening a shortcut session" : "binding the shortcut";
}

bool PortalGlobalShortcut::listenForResponse()
{
    sd_bus_slot* match = nullptr;
    const int r = sd_bus_match_signal_async(
        m_bus->get(), &match, nullptr, m_requestPath.c_str(), portal::requestInterface, "Response",
        [](sd_bus_message* signal, void* self, sd_bus_error*) {
            static_cast<PortalGlobalShortcut*>(self)->responded(signal);
            return 0;
        },
        nullptr, this);
    if (r < 0) {
        return false;
    }
    m_responseMatch.reset(match);
    return true;
}

std::string PortalGlobalShortcut::request(Stage stage, sd_bus_message* call, const std::string& token)
{
    // Listening on the documented Request path before calling means no answer can slip by unheard.
    m_requestPath = portal::requestPath(m_bus->get(), token);
    if (m_requestPath.empty()) {
        return "no name on the session bus";
    }
    if (!listenForResponse()) {
        return "cannot listen for the desktop portal's answer";
    }
    sd_bus_slot* pending = nullptr;
    const int r = sd_bus_call_async(
        m_bus->get(), &pending, call,
        [](sd_bus_message* reply, void* self, sd_bus_error*) {
            static_cast<PortalGlobalShortcut*>(self)->replied(reply);
            return 0;
        },
        this, 0);
    if (r < 0) {
        return "the desktop portal could not be asked: " + busError(nullptr, r);
    }
    m_pendingCall.reset(pending);
    m_stage = stage;
    return {};
}

std::string PortalGlobalShortcut::stepCreateSession()
{
    const std::string token = nextToken();
    const std::string sessionToken = nextToken();
    sd_bus_message* call = nullptr;
    int r = sd_bus_message_new_method_call(m_bus->get(), &call, portal::name, portal::path, shortcutsInterface,
                                           "CreateSession");
    if (r >= 0 && (r = sd_bus_message_open_container(call, 'a', "{sv}")) >= 0 &&
        (r = appendString(call, "handle_token", token)) >= 0 &&
        (r = appendString(call, "session_handle_token", sessionToken)) >= 0) {
        r = sd_bus_message_close_container(call);
    }
    std::string why;
    if (r < 0) {
        why = "the desktop portal's CreateSession could not be built: " + busError(nullptr, r);
    } else {
        why = request(Stage::CreatingSession, call, token);
    }
    sd_bus_message_unref(call);
    return why;
}

std::string PortalGlobalShortcut::stepBindShortcuts()
{
    const std::string token = nextToken();
    sd_bus_message* call = nullptr;
    int r = sd_bus_message_new_method_call(m_bus->get(), &call, portal::name, portal::path, shortcutsInterface,
                                           "BindShortcuts");
    if (r >= 0 && (r = sd_bus_message_append(call, "o", m_session.c_str())) >= 0 &&
        (r = sd_bus_message_open_container(call, 'a', "(sa{sv})")) >= 0 &&
        (r = sd_bus_message_open_container(call, 'r', "sa{sv}")) >= 0 &&
        (r = sd_bus_message_append(call, "s", shortcutId)) >= 0 &&
        (r = sd_bus_message_open_container(call, 'a', "{sv}")) >= 0 &&
        (r = appendString(call, "description", shortcutDescription)) >= 0 &&
        (r = appendString(call, "preferred_trigger", m_trigger)) >= 0 &&
        (r = sd_bus_message_close_container(call)) >= 0 && (r = sd_bus_message_close_container(call)) >= 0 &&
        (r = sd_bus_message_close_container(call)) >= 0 &&
        // No parent window: the platform layer does not know the program's windows.
        (r = sd_bus_message_append(call, "s", "")) >= 0 &&
        (r = sd_bus_message_open_container(call, 'a', "{sv}")) >= 0 &&
        (r = appendString(call, "handle_token", token)) >= 0) {
        r = sd_bus_message_close_container(call);
    }
    std::string why;
    if (r < 0) {
        why = "the desktop portal's BindShortcuts could not be built: " + busError(nullptr, r);
    } else {
        why = request(Stage::Binding, call, token);
    }
    sd_bus_message_unref(call);
    return why;
}

void PortalGlobalShortcut::replied(sd_bus_message* reply)
{
    m_pendingCall.reset();
    if (const sd_bus_error* error = sd_bus_message_get_error(reply)) {
        std::string why = stageName() + " was refused by the desktop portal: " + busError(error, EIO);
        if (!m_registrationProblem.empty()) {
            why += " (it did not take the program's name " + m_appId + ": " + m_registrationProblem + ")";
        }
        refuse(why);
        return;
    }
    // Only the portal's current owner answers calls to its name; its signals alone are believed. A portal that was
    // started again since has a new name, and the activations come from there now.
    if (const char* sender = sd_bus_message_get_sender(reply); sender != nullptr && m_portalOwner != sender) {
        m_portalOwner = sender;
        if (!listenForActivations()) {
            refuse("cannot listen for the shortcut's presses");
            return;
        }
    }
    const char* handle = nullptr;
    if (sd_bus_message_read(reply, "o", &handle) < 0) {
        refuse(stageName() + ": the desktop portal's answer makes no sense");
        return;
    }
    if (m_requestPath != handle) {
        // Portals older than the predictable request path answer elsewhere: follow them there.
        m_requestPath = handle;
        if (!listenForResponse()) {
            refuse("cannot listen for the desktop portal's answer");
        }
    }
}

void PortalGlobalShortcut::responded(sd_bus_message* signal)
{
    const char* sender = sd_bus_message_get_sender(signal);
    const char* path = sd_bus_message_get_path(signal);
    if (sender == nullptr || m_portalOwner != sender || path == nullptr || m_requestPath != path) {
        return;
    }
    m_responseMatch.reset();
    // Answered either way; a reply still on its way would only point at the next step's request.
    m_pendingCall.reset();
    std::uint32_t response = 0;
    if (sd_bus_message_read(signal, "u", &response) < 0) {
        refuse(stageName() + ": the desktop portal's answer makes no sense");
        return;
    }
    if (response == 1) {
        refuse("the shortcut was cancelled in the desktop's dialog");
        return;
    }
    if (response != 0) {
        refuse(stageName() + " failed in the desktop portal");
        return;
    }
    if (m_stage == Stage::CreatingSession) {
        std::string session;
        if (readResults(signal, "session_handle", &session, nullptr, nullptr) < 0 || session.empty() ||
            !sd_bus_object_path_is_valid(session.c_str())) {
            refuse("opening a shortcut session: the desktop portal named no session");
            return;
        }
        m_session = session;
        sd_bus_slot* match = nullptr;
        const int r = sd_bus_match_signal_async(
            m_bus->get(), &match, m_portalOwner.c_str(), m_session.c_str(), portal::sessionInterface, "Closed",
            [](sd_bus_message* closed, void* self, sd_bus_error*) {
                static_cast<PortalGlobalShortcut*>(self)->sessionClosed(closed);
                return 0;
            },
            nullptr, this);
        if (r < 0) {
            refuse("cannot listen for the end of the shortcut session: " + busError(nullptr, r));
            return;
        }
        m_closedMatch.reset(match);
        const std::string why = stepBindShortcuts();
        if (!why.empty()) {
            refuse(why);
        }
        return;
    }
    if (m_stage != Stage::Binding) {
        return;
    }
    bool bound = false;
    std::string trigger;
    if (readBindResults(signal, bound, trigger) < 0) {
        refuse("binding the shortcut: the desktop portal's answer makes no sense");
        return;
    }
    if (!bound) {
        refuse("the desktop bound no shortcut");
        return;
    }
    m_stage = Stage::Bound;
    m_assigned = trigger;
    notifyBinding({ShortcutBinding::State::Bound, boundDetail(trigger)});
}

void PortalGlobalShortcut::activated(sd_bus_message* signal)
{
    const char* sender = sd_bus_message_get_sender(signal);
    if (sender == nullptr || m_portalOwner != sender || m_stage != Stage::Bound) {
        return;
    }
    const char* session = nullptr;
    const char* id = nullptr;
    if (sd_bus_message_read(signal, "os", &session, &id) < 0) {
        return;
    }
    if (m_session == session && std::strcmp(id, shortcutId) == 0) {
        notifyPressed();
    }
}

void PortalGlobalShortcut::sessionClosed(sd_bus_message* signal)
{
    const char* sender = sd_bus_message_get_sender(signal);
    if (sender == nullptr || m_portalOwner != sender || m_session.empty()) {
        return;
    }
    // The desktop ended it (the user removed the shortcut, say): closing it again would be pointless.
    forgetSession(false);
    notifyBinding({ShortcutBinding::State::Refused, "the desktop closed the shortcut session"});
}

void PortalGlobalShortcut::refuse(const std::string& why)
{
    forgetSession(true);
    notifyBinding({ShortcutBinding::State::Refused, why});
}

void PortalGlobalShortcut::forgetSession(bool closeIt)
{
    m_responseMatch.reset();
    m_pendingCall.reset();
    m_closedMatch.reset();
    m_requestPath.clear();
    m_stage = Stage::Idle;
    if (!m_session.empty() && closeIt) {
        portal::closeSession(m_bus->get(), m_session);
    }
    m_session.clear();
}

std::unique_ptr<GlobalShortcut> portalGlobalShortcut(std::vector<std::shared_ptr<EventSource>>& eventSources,
                                                     const std::string& appId)
{
    auto bus = SdBusConnection::openUser();
    auto shortcut = PortalGlobalShortcut::create(bus, appId);
    if (shortcut) {
        eventSources.push_back(std::move(bus));
    }
    return shortcut;
}

} // namespace quivvo::platform
