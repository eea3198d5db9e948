#pragma once

#include <cstdint>
#include <functional>

namespace quivvo::platform {
class PointerInjector;
}

namespace quivvo {

/**
 * The movement that keeps the session awake: the pointer goes a few pixels up-left and, a moment later, straight
 * back. Both halves are real input to the system; where the system says where the pointer is, it also ends
 * exactly where it began.
 */
class PointerNudger {
public:
    /** The pause between the way out and the way back. */
    static constexpr std::uint32_t pauseMs = 50;

    /** @p wait is how the pause is waited for; the window's keeps the user interface running meanwhile. */
    PointerNudger(platform::PointerInjector& pointer, std::function<void(std::uint32_t milliseconds)> wait);

    /** How far each way goes, in pixels along both axes; taken as it is, the caller keeps it in range. */
    void setPixels(int pixels) { m_pixels = pixels; }
    int pixels() const { return m_pixels; }

    /**
     * Moves the pointer out and back. A change of pixels during the pause applies from the next nudge on, so the
     * way back always undoes the way out.
     */
    void nudge();

private:
    platform::PointerInjector& m_pointer;
    std::function<void(std::uint32_t)> m_wait;
    int m_pixels = 0;
};

} // namespace quivvo
