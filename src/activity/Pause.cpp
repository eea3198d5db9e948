#include "Pause.h"

namespace quivvo {

void Pause::startUntil(const QDateTime& end, const QDateTime& now)
{
    if (!end.isValid() || end <= now) {
        lift();
        return;
    }
    m_active = true;
    m_end = end;
}

void Pause::startUntilLifted()
{
    m_active = true;
    m_end.reset();
}

void Pause::lift()
{
    m_active = false;
    m_end.reset();
}

bool Pause::holds(const QDateTime& now) const
{
    return m_active && (!m_end || now < *m_end);
}

} // namespace quivvo
