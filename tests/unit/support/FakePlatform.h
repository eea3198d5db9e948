#pragma once

// Stand-ins for the operating-system services, for tests that must control time, input and files.

#include "platform/AppDataFolder.h"
#include "platform/AutostartEntry.h"
#include "platform/IdleClock.h"
#include "platform/PointerInjector.h"

#include <algorithm>
#include <cstdint>
#include <QElapsedTimer>
#include <QList>
#include <QTemporaryDir>
#include <set>
#include <string>

namespace quivvo::test {

/** Idle time set by the test; the tick count runs with real time from a chosen starting value. */
class FakeIdleClock final : public platform::IdleClock {
public:
    explicit FakeIdleClock(std::uint32_t firstTick = 1000) : m_firstTick(firstTick) { m_sinceStart.start(); }

    std::uint32_t idle = 0;

    std::uint32_t idleMilliseconds() override { return idle; }
    std::uint32_t tickCount() override { return m_firstTick + static_cast<std::uint32_t>(m_sinceStart.elapsed()); }
    std::string source() const override { return "the test's own idle time"; }

private:
    std::uint32_t m_firstTick;
    QElapsedTimer m_sinceStart;
};

/** A pointer on a desktop of the given size that clamps at its edges and can scale movements. */
class FakePointer final : public platform::PointerInjector {
public:
    struct Move {
        int dx;
        int dy;
        qint64 atMs;
    };

    int width = 1280;
    int height = 800;
    int acceleration = 1; ///< relative movements are multiplied by this, as pointer acceleration would
    platform::PointerPosition at{400, 300};
    bool positionKnown = true; ///< false as on Wayland, which keeps the pointer's position from programs
    std::optional<bool> held;  ///< whether a mouse button is held; nothing, as on Wayland, where nothing tells
    QList<Move> moves;
    QList<platform::PointerPosition> warps;

    FakePointer() { m_clock.start(); }

    void moveBy(int dx, int dy) override
    {
        moves.append({dx, dy, m_clock.elapsed()});
        at.x = std::clamp(at.x + dx * acceleration, 0, width - 1);
        at.y = std::clamp(at.y + dy * acceleration, 0, height - 1);
    }
    std::optional<platform::PointerPosition> position() override
    {
        return positionKnown ? std::optional(at) : std::nullopt;
    }
    void moveTo(platform::PointerPosition where) override
    {
        warps.append(where);
        at = where;
    }
    std::optional<bool> buttonHeld() override { return held; }

private:
    QElapsedTimer m_clock;
};

/** A log-on list held in memory; can be told to fail. */
class FakeAutostart final : public platform::AutostartEntry {
public:
    std::set<std::string> names;
    std::string lastPath;
    bool failWrites = false;

    bool exists(const std::string& name) override { return names.count(name) != 0; }
    void write(const std::string& name, const std::string& executablePath) override
    {
        if (failWrites) {
            throw platform::AutostartError("refused");
        }
        names.insert(name);
        lastPath = executablePath;
    }
    void remove(const std::string& name) override { names.erase(name); }
};

/** A fresh, empty roaming folder that disappears with the test. */
class TempProfile final : public platform::AppDataFolder {
public:
    std::string roamingPath() override { return dir.path().toStdString(); }
    QString iniPath() const
    {
        return dir.path() + QLatin1Char('/') + QLatin1String(platform::programFolder) + QStringLiteral("/quivvoPad.ini");
    }

    QTemporaryDir dir;
};

} // namespace quivvo::test
