#pragma once

#include "../IdleClock.h"
#include "../PointerInjector.h"

#include <cstdint>
#include <memory>

struct _XDisplay;

namespace quivvo::platform {

/** One connection to the X server, shared by the X11 services. */
class X11Connection final {
public:
    /** Opens the display named by DISPLAY; returns nothing when that fails. */
    static std::shared_ptr<X11Connection> open();
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    _XDisplay* display() const { return m_display; }
    bool hasScreenSaverExtension() const { return m_hasScreenSaver; }
    bool hasXTest() const { return m_hasXTest; }

private:
    explicit X11Connection(_XDisplay* display);
    _XDisplay* m_display;
    bool m_hasScreenSaver = false;
    bool m_hasXTest = false;
};

/** Idle time as the MIT-SCREEN-SAVER extension reports it. */
class X11IdleClock final : public IdleClock {
public:
    explicit X11IdleClock(std::shared_ptr<X11Connection> connection);
    std::uint32_t idleMilliseconds() override;
    std::uint32_t tickCount() override;
    std::string source() const override;

private:
    std::shared_ptr<X11Connection> m_connection;
    std::uint32_t m_start;
};

/** Relative motion through XTest, which the server counts as real input and accelerates like a mouse. */
class X11PointerInjector final : public PointerInjector {
public:
    explicit X11PointerInjector(std::shared_ptr<X11Connection> connection);
    void moveBy(int dx, int dy) override;
    std::optional<PointerPosition> position() override;
    void moveTo(PointerPosition where) override;

private:
    std::shared_ptr<X11Connection> m_connection;
};

/**
 * Makes the window manager map the window in the normal state next time, whatever WM_HINTS asked for before:
 * a minimized window keeps "iconic" there after it was hidden, and a window manager maps it as an icon again.
 * A window that is gone is left alone.
 */
void x11MapNextInNormalState(X11Connection& connection, unsigned long window);

} // namespace quivvo::platform
