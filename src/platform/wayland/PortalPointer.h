#pragma once

#include "../PointerInjector.h"

#include <memory>
#include <string>

struct sd_bus_message;
struct sd_bus_slot;

namespace quivvo::platform {

class SdBusConnection;

/**
 * Relative motion through the desktop portal's remote desktop (org.freedesktop.portal.RemoteDesktop), for a
 * desktop that keeps its own interface to itself. The user consents once; where the portal can keep that
 * consent, a restore token in tokenFile carries it to the next start.
 */
class PortalPointerInjector final : public PointerInjector {
public:
    /** Asks the portal for a pointer session; null when there is no portal offering remote desktop. */
    static std::unique_ptr<PortalPointerInjector> create(std::shared_ptr<SdBusConnection> bus, std::string tokenFile);
    ~PortalPointerInjector() override;
    /** Moves once the user has consented; before that, and after a refusal, does nothing. */
    void moveBy(int dx, int dy) override;
    /** Wayland keeps the pointer's position from programs: always nothing. */
    std::optional<PointerPosition> position() override;
    void moveTo(PointerPosition where) override;

private:
    enum class Stage { Idle, CreatingSession, SelectingDevices, Starting, Ready, Declined };
    struct SlotRelease {
        void operator()(sd_bus_slot* slot) const;
    };
    using Slot = std::unique_ptr<sd_bus_slot, SlotRelease>;

    PortalPointerInjector(std::shared_ptr<SdBusConnection> bus, std::string tokenFile, std::string portalOwner,
                          unsigned version);
    /** Opens a session and asks for the pointer, from the first step; the answers arrive as signals. */
    void begin();
    /** Sends one step's call, listening first for the Response of the Request object it will return. */
    bool request(Stage stage, const char* method, sd_bus_message* call, const std::string& token);
    void stepCreateSession();
    void stepSelectDevices();
    void stepStart();
    void replied(sd_bus_message* reply);
    void responded(sd_bus_message* signal);
    void sessionClosed(sd_bus_message* signal);
    void motionReplied(sd_bus_message* reply);
    void fail(const std::string& why);
    static std::string stageName(Stage stage);
    void forgetSession();
    std::string nextToken();
    void saveRestoreToken(const std::string& token);

    std::shared_ptr<SdBusConnection> m_bus;
    std::string m_tokenFile;
    /** The unique name that answers for the portal: only its signals are believed. */
    std::string m_portalOwner;
    unsigned m_version;
    Stage m_stage = Stage::Idle;
    std::string m_requestPath;
    std::string m_session;
    std::string m_restoreToken;
    std::string m_lastFailure;
    unsigned m_tokenCount = 0;
    Slot m_responseMatch;
    Slot m_pendingCall;
    Slot m_motionCall;
    Slot m_closedMatch;
};

} // namespace quivvo::platform
