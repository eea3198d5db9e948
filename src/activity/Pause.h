#pragma once

#include <optional>
#include <QDateTime>

namespace quivvo {

/**
 * Whether the movements are held back at the user's request, and until when. A pause ends at a moment of the
 * wall clock (so a laptop that slept through the end finds it over when it wakes), or lasts until it is lifted.
 * It lives in memory only: a restart of the program ends it. Its words are NudgeRules's, with every other rule's.
 */
class Pause {
public:
    /** Starts a pause until @p end, replacing any there was; an end that is not after @p now lifts the pause. */
    void startUntil(const QDateTime& end, const QDateTime& now);
    /** Starts a pause that lasts until lifted, replacing any there was. */
    void startUntilLifted();
    void lift();

    /** Whether the movements are held back at @p now; a pause whose end has come is over. */
    bool holds(const QDateTime& now) const;
    /** The end of the pause; empty while none holds or while it lasts until lifted. */
    std::optional<QDateTime> end() const { return m_active ? m_end : std::nullopt; }

private:
    bool m_active = false;
    std::optional<QDateTime> m_end;
};

} // namespace quivvo
