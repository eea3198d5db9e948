#pragma once

// Stand-ins for the operating-system services, for tests that must control time, input and files.

#include "platform/AppDataFolder.h"
#include "platform/AutostartEntry.h"
#include "platform/DesktopNotifier.h"
#include "platform/FullScreenProbe.h"
#include "platform/GlobalShortcut.h"
#include "platform/IdleClock.h"
#include "platform/PointerInjector.h"
#include "platform/ProcessList.h"

#include <algorithm>
#include <cstdint>
#include <QElapsedTimer>
#include <QList>
#include <QTemporaryDir>
#include <optional>
#include <set>
#include <string>
#include <vector>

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

/** The running programs as the test sets them; counts how often it is asked. */
class FakeProcessList final : public platform::ProcessList {
public:
    std::vector<std::string> running;
    mutable int asked = 0;

    std::vector<std::string> runningExecutables() const override
    {
        ++asked;
        return running;
    }
};

/** The window in front as the test sets it; counts how often it is asked. */
class FakeFullScreen final : public platform::FullScreenProbe {
public:
    std::optional<bool> fullScreen = false;
    int asked = 0;

    std::optional<bool> fullScreenInFront() override
    {
        ++asked;
        return fullScreen;
    }
    std::string source() const override { return "the test"; }
};

/** Records each notification; a refusing one stands for a desktop without the service. */
class FakeNotifier final : public platform::DesktopNotifier {
public:
    struct Sent {
        std::string summary;
        bool transient;
    };
    bool refuses = false;
    std::vector<Sent> sent;

    bool notify(const std::string& summary, const std::string&, bool transient) override
    {
        if (refuses) {
            return false;
        }
        sent.push_back({summary, transient});
        return true;
    }
    std::string destination() const override { return "the test"; }
};

/** A shortcut the test presses, answering each binding as the test says. */
class FakeShortcut final : public platform::GlobalShortcut {
public:
    platform::ShortcutBinding::State answer = platform::ShortcutBinding::State::Bound;
    std::optional<platform::KeyCombination> held;
    std::vector<platform::KeyCombination> asked;

    platform::ShortcutBinding bind(const platform::KeyCombination& keys) override
    {
        asked.push_back(keys);
        if (answer == platform::ShortcutBinding::State::Bound) {
            held = keys;
        }
        return {answer, "as the test said"};
    }
    void release() override { held.reset(); }
    std::string mechanism() const override { return "the test"; }

    void press() { notifyPressed(); }
    void answerLater(platform::ShortcutBinding::State state) { notifyBinding({state, "as the test said later"}); }
};

} // namespace quivvo::test
