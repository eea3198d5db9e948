#pragma once

#include <optional>
#include <QDateTime>
#include <QString>

namespace quivvo {

/**
 * Whether the movements are held back at the user's request, and until when. A pause ends at a moment of the
 * wall clock (so a laptop that slept through the end finds it over when it wakes), or lasts until it is lifted.
 * It lives in memory only: a restart of the program ends it.
 */
class Pause {
public:
    /** Pauses until @p end, replacing any pause there was; an end that is not in the future lifts the pause. */
    void until(const QDateTime& end, const QDateTime& now);
    /** Pauses until lifted, replacing any pause there was. */
    void untilLifted();
    void lift();

    /** Whether the movements are held back at @p now; a pause whose end has come is over. */
    bool holds(const QDateTime& now) const;
    /** The end of the pause; empty while none holds or while it lasts until lifted. */
    std::optional<QDateTime> end() const { return m_active ? m_end : std::nullopt; }
    /** Milliseconds from @p now until the pause ends by itself; empty when it will not. */
    std::optional<qint64> remainingMs(const QDateTime& now) const;

    /** In words, for the tray's tooltip: "paused until 18:00", "paused until resumed"; empty when none holds. */
    QString describe(const QDateTime& now) const;
    /** Until when, in words: "18:00", "Thu 08:00" for an end on another day, "resumed"; empty when none holds. */
    QString endInWords(const QDateTime& now) const;

private:
    bool m_active = false;
    std::optional<QDateTime> m_end;
};

} // namespace quivvo
