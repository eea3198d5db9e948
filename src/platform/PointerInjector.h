#pragma once

#include <optional>

namespace quivvo::platform {

struct PointerPosition {
    int x = 0;
    int y = 0;
    friend bool operator==(const PointerPosition&, const PointerPosition&) = default;
};

/** Synthetic pointer movement that the system treats as real user input. */
class PointerInjector {
public:
    virtual ~PointerInjector() = default;

    /** Moves the pointer by (dx, dy) as a mouse would; positive x is right, positive y is down. */
    virtual void moveBy(int dx, int dy) = 0;

    /** The pointer's current position on the desktop, or nothing when the system does not say. */
    virtual std::optional<PointerPosition> position() = 0;

    /** Puts the pointer at an absolute desktop position without any acceleration. */
    virtual void moveTo(PointerPosition where) = 0;

    /**
     * Whether the user holds a mouse button down now (a drag, a selection); nothing where the system does not let
     * a program know, as on Wayland, where only the window under the pointer learns of its buttons.
     */
    virtual std::optional<bool> buttonHeld() { return std::nullopt; }
};

} // namespace quivvo::platform
