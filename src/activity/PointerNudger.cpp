#include "PointerNudger.h"

#include "platform/PointerInjector.h"

#include <utility>

namespace quivvo {

PointerNudger::PointerNudger(platform::PointerInjector& pointer, std::function<void(std::uint32_t)> wait)
    : m_pointer(pointer), m_wait(std::move(wait))
{
}

void PointerNudger::nudge()
{
    const int pixels = m_pixels;
    const auto start = m_pointer.position();

    m_pointer.moveBy(-pixels, -pixels);
    if (m_wait) {
        m_wait(pauseMs);
    }
    m_pointer.moveBy(pixels, pixels);

    // At a screen edge the way out is cut short, and acceleration may stretch either way, so two equal
    // and opposite movements need not cancel out. Both count as input; the pointer still ends where it was.
    if (start && m_pointer.position() != start) {
        m_pointer.moveTo(*start);
    }
}

} // namespace quivvo
