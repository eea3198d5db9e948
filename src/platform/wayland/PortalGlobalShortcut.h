#pragma once

#include "../EventSource.h"
#include "../GlobalShortcut.h"

#include <memory>
#include <string>
#include <vector>

struct sd_bus_message;
struct sd_bus_slot;

namespace quivvo::platform {

class SdBusConnection;

/**
 * The toggle shortcut through the desktop portal's global shortcuts (org.freedesktop.portal.GlobalShortcuts), for a
 * Wayland session, where no program may grab keys. The desktop asks the user to confirm (or change) the keys, so
 * bind() answers Pending and the outcome arrives through the binding callback: Bound with the trigger the desktop
 * assigned, in its own words, as the detail, and again whenever the user gives it other keys in the desktop's settings;
 * Refused when the user cancels, the portal fails, or later when the desktop ends the session or its portal stops;
 * a portal that stopped is asked again, Pending, when it is back.
 * Everything after create() is asynchronous, carried by the connection's dispatch().
 */
class PortalGlobalShortcut final : public GlobalShortcut {
public:
    /** The one shortcut the program asks for. */
    static constexpr const char* shortcutId = "toggle-pause";
    static constexpr const char* shortcutDescription = "Pause or resume keeping the session awake";

    /**
     * Null when no portal answers on @p bus or its portal has no global shortcuts (no "version" property). The
     * connection is first made known to the portal as @p appId (the name of the program's desktop entry): portals
     * since 1.21 scope shortcuts to an application and open no shortcut session for a program they cannot name.
     */
    static std::unique_ptr<PortalGlobalShortcut> create(std::shared_ptr<SdBusConnection> bus, std::string appId);
    ~PortalGlobalShortcut() override;
    PortalGlobalShortcut(const PortalGlobalShortcut&) = delete;
    PortalGlobalShortcut& operator=(const PortalGlobalShortcut&) = delete;

    /**
     * Opens a new session and asks for @p keys in it; a session held before is closed first, since the portal binds
     * a session's shortcuts only once. The callbacks must not destroy this object.
     */
    ShortcutBinding bind(const KeyCombination& keys) override;
    /** Closes the session, which lets the keys go. */
    void release() override;
    std::string mechanism() const override;

    /** The portal's interface version. */
    unsigned version() const { return m_version; }

private:
    enum class Stage { Idle, CreatingSession, Binding, Bound };
    struct SlotRelease {
        void operator()(sd_bus_slot* slot) const;
    };
    using Slot = std::unique_ptr<sd_bus_slot, SlotRelease>;

    PortalGlobalShortcut(std::shared_ptr<SdBusConnection> bus, std::string appId, std::string portalOwner,
                         unsigned version);
    /** Tells the portal now running which application this connection is, once per portal. */
    void registerAppId();
    bool listenForActivations();
    bool listenForOwnerChanges();
    void ownerChanged(sd_bus_message* signal);
    void shortcutsChanged(sd_bus_message* signal);
    /** Sends one step's call, listening first for the Response of its Request object; "" or why it failed. */
    std::string request(Stage stage, sd_bus_message* call, const std::string& token);
    bool listenForResponse();
    std::string stepCreateSession();
    std::string stepBindShortcuts();
    void replied(sd_bus_message* reply);
    void responded(sd_bus_message* signal);
    void activated(sd_bus_message* signal);
    void sessionClosed(sd_bus_message* signal);
    /** Forgets the session and tells the program the shortcut is not had. */
    void refuse(const std::string& why);
    void forgetSession(bool closeIt);
    std::string stageName() const;
    std::string nextToken();

    std::shared_ptr<SdBusConnection> m_bus;
    std::string m_appId;
    /** Whether the portal now running was told the app id (or has no registry to tell). */
    bool m_registered = false;
    /** Why the portal did not take the app id; "" when it did or has no registry. */
    std::string m_registrationProblem;
    /** The unique name that answers for the portal: only its signals are believed. */
    std::string m_portalOwner;
    unsigned m_version;
    Stage m_stage = Stage::Idle;
    std::string m_trigger;
    /** Whether the portal stopped while the shortcut was had or asked for: it is asked for again on the return. */
    bool m_lostWithPortal = false;
    /** The trigger the desktop says it gave the shortcut, in its words. */
    std::string m_assigned;
    std::string m_requestPath;
    std::string m_session;
    unsigned m_tokenCount = 0;
    Slot m_activatedMatch;
    Slot m_ownerMatch;
    Slot m_changedMatch;
    Slot m_responseMatch;
    Slot m_pendingCall;
    Slot m_closedMatch;
};

/**
 * The trigger text of the XDG shortcuts convention for @p keys: the modifiers CTRL, ALT, SHIFT and LOGO, then the
 * key's xkbcommon keysym name, joined by "+" ("CTRL+ALT+p"); empty when the key has no such name.
 */
std::string portalTrigger(const KeyCombination& keys);

/**
 * For a Wayland session: the portal's global shortcut on a session-bus connection of its own, which joins
 * @p eventSources; null, with nothing added, when the desktop's portal offers no global shortcuts. @p appId as for
 * PortalGlobalShortcut::create().
 */
std::unique_ptr<GlobalShortcut> portalGlobalShortcut(std::vector<std::shared_ptr<EventSource>>& eventSources,
                                                     const std::string& appId);

} // namespace quivvo::platform
