#pragma once

#include "../EventSource.h"
#include "../SessionWatch.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sd_bus_message;
struct sd_bus_slot;

namespace quivvo::platform {

class SdBusConnection;

/**
 * The lock state from logind on the system bus (the program's own session, else the one XDG_SESSION_ID names, else
 * the user's display session), or, where logind has no session for the program, from the desktop's screen saver on
 * the session bus; the power state from UPower. Set-up asks the services once, with a short time limit on each
 * call; after that the watch only follows their signals, as the event loop hands them to eventSources().
 */
class LinuxSessionWatch final : public SessionWatch {
public:
    /** Finds the sources the buses offer now; a watch that finds none tells what SilentSessionWatch tells. */
    static std::unique_ptr<LinuxSessionWatch> create();
    ~LinuxSessionWatch() override;
    LinuxSessionWatch(const LinuxSessionWatch&) = delete;
    LinuxSessionWatch& operator=(const LinuxSessionWatch&) = delete;

    bool screenLocked() const override { return m_locked; }
    bool onBattery() const override { return m_upowerPresent && m_onBattery; }
    std::optional<int> batteryPercent() const override;
    std::string lockSource() const override;
    std::string powerSource() const override;

    /** The bus connections the watch listens on, for the program's event loop. */
    const std::vector<std::shared_ptr<EventSource>>& eventSources() const { return m_eventSources; }

private:
    struct SlotRelease {
        void operator()(sd_bus_slot* slot) const;
    };
    using Slot = std::unique_ptr<sd_bus_slot, SlotRelease>;
    /** The sd-bus callbacks, which reach the watch through their user data. */
    struct Callbacks;

    /** What the interface shows, to tell a real change from a signal that repeats a value. */
    struct Shown {
        bool locked;
        bool onBattery;
        std::optional<int> percent;
        bool upowerPresent;
        bool operator==(const Shown&) const = default;
    };

    LinuxSessionWatch() = default;
    Shown shown() const;
    void notifyIfChanged(const Shown& before);

    bool watchLogind();
    bool watchScreenSaver();
    void watchUPower();
    void setLocked(bool locked);
    void rereadLockedHint();
    void rereadUPower(bool manager, bool displayDevice);
    void upowerGone();
    /** UPower's state as though it had never been there, without telling anyone. */
    void forgetUPower();
    void systemBusLost();
    void sessionBusLost();
    bool takeUPowerProperties(sd_bus_message* message);
    bool takeDeviceProperties(sd_bus_message* message);

    // The connections outlive the slots below them, which are released first.
    std::shared_ptr<SdBusConnection> m_system;
    std::shared_ptr<SdBusConnection> m_session;
    std::vector<std::shared_ptr<EventSource>> m_eventSources;

    std::vector<Slot> m_lockMatches;
    Slot m_lockRead;
    std::vector<Slot> m_powerMatches;
    Slot m_managerRead;
    Slot m_deviceRead;
    std::vector<Slot> m_busFilters;

    std::string m_lockSource;
    std::string m_sessionPath;
    bool m_locked = false;

    bool m_upowerPresent = false;
    bool m_onBattery = false;
    bool m_batteryPresent = false;
    double m_percentage = 0.0;
};

} // namespace quivvo::platform
