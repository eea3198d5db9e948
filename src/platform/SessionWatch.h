#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quivvo::platform {

/**
 * What the session and the power supply say about whether keeping the machine awake makes sense now: whether the
 * screen is locked, and whether the machine runs on its battery. A backend learns of changes as the system tells
 * them (through the platform's event sources, or through window messages on Windows) and calls the change
 * callback then; nothing here polls.
 */
class SessionWatch {
public:
    virtual ~SessionWatch() = default;

    /** Whether the screen is locked now; false wherever nothing tells (lockSource() then says so). */
    virtual bool screenLocked() const = 0;
    /** Whether the machine runs on its battery now; false wherever nothing tells. */
    virtual bool onBattery() const = 0;
    /** The battery's charge in percent, 0 to 100; nothing where there is no battery or nothing tells. */
    virtual std::optional<int> batteryPercent() const = 0;

    /** Where the lock state comes from, in words for the log, e.g. "logind (org.freedesktop.login1)". */
    virtual std::string lockSource() const = 0;
    /** Where the power state comes from, in words for the log, e.g. "UPower (org.freedesktop.UPower)". */
    virtual std::string powerSource() const = 0;

    /** Called, on the program's own thread, whenever one of the states above may have changed. */
    void setChangeCallback(std::function<void()> callback) { m_changed = std::move(callback); }

protected:
    void notifyChanged()
    {
        if (m_changed) {
            m_changed();
        }
    }

private:
    std::function<void()> m_changed;
};

/** A session that tells nothing: never locked, never on battery. */
class SilentSessionWatch final : public SessionWatch {
public:
    bool screenLocked() const override { return false; }
    bool onBattery() const override { return false; }
    std::optional<int> batteryPercent() const override { return std::nullopt; }
    std::string lockSource() const override { return "nowhere: the screen is taken as never locked"; }
    std::string powerSource() const override { return "nowhere: the machine is taken as on mains power"; }
};

} // namespace quivvo::platform
