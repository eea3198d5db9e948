#pragma once

#include "../IdleClock.h"
#include "../PointerInjector.h"

#include <memory>
#include <string>

struct sd_bus_slot;

namespace quivvo::platform {

class SdBusConnection;

/** GNOME's idle time, exactly as Mutter keeps it (org.gnome.Mutter.IdleMonitor, GetIdletime on Core). */
class MutterIdleClock final : public IdleClock {
public:
    /** A clock on Mutter's idle monitor; null when the session bus has none. */
    static std::unique_ptr<MutterIdleClock> create(std::shared_ptr<SdBusConnection> bus);
    std::uint32_t idleMilliseconds() override;
    std::uint32_t tickCount() override;
    std::string source() const override;

private:
    explicit MutterIdleClock(std::shared_ptr<SdBusConnection> bus);
    /** Reads Mutter's idle time in milliseconds; false when Mutter does not answer. */
    bool readIdletime(std::uint64_t& milliseconds);
    std::shared_ptr<SdBusConnection> m_bus;
    std::uint32_t m_lastReading = 0;
    std::uint32_t m_lastReadingTick;
};

/**
 * Relative motion through a remote-desktop session of Mutter (org.gnome.Mutter.RemoteDesktop), which Mutter
 * counts as the user's input. The session lives as long as the bus connection that made it.
 */
class MutterRemoteDesktopPointer final : public PointerInjector {
public:
    /** A pointer on a started session; null when Mutter offers no remote desktop or refuses one. */
    static std::unique_ptr<MutterRemoteDesktopPointer> create(std::shared_ptr<SdBusConnection> bus);
    ~MutterRemoteDesktopPointer() override;
    MutterRemoteDesktopPointer(const MutterRemoteDesktopPointer&) = delete;
    MutterRemoteDesktopPointer& operator=(const MutterRemoteDesktopPointer&) = delete;
    void moveBy(int dx, int dy) override;
    /** Wayland keeps the pointer's position from programs: always nothing. */
    std::optional<PointerPosition> position() override;
    void moveTo(PointerPosition where) override;

private:
    explicit MutterRemoteDesktopPointer(std::shared_ptr<SdBusConnection> bus);
    /** Creates and starts a fresh session in place of any earlier one; false when Mutter refuses. */
    bool openSession();
    void dropSession();
    enum class Motion { Delivered, SessionGone, Failed };
    Motion notifyMotion(int dx, int dy);
    std::shared_ptr<SdBusConnection> m_bus;
    std::string m_sessionPath;
    sd_bus_slot* m_closedMatch = nullptr;
    bool m_closed = true;
};

} // namespace quivvo::platform
