#pragma once

#include <array>
#include <optional>
#include <QString>
#include <QTime>

namespace quivvo {

/**
 * The days of the week and the time of day, in local time, during which the session is kept awake. A range
 * whose end comes before its beginning crosses midnight (22:00 to 06:00) and belongs to the day it begins on.
 */
struct WorkingHours {
    /** Monday first, as Qt numbers the days (Qt::Monday is 1, so a day d is days[d - 1]). */
    std::array<bool, 7> days{};
    QTime from;
    QTime to;

    bool onDay(int dayOfWeek) const { return dayOfWeek >= 1 && dayOfWeek <= 7 && days[dayOfWeek - 1]; }
    bool crossesMidnight() const { return to < from; }

    /**
     * Reads the stored form: days as English abbreviations separated by commas ("Mon,Tue,Wed,Thu,Fri", any case,
     * blanks around them allowed), times as parseClockTime() reads them ("H:MM" or "HH:MM"), blanks around them
     * allowed. Nothing, and the reason in @p why, for a day or a
     * time it cannot read, for no day at all, and for a beginning equal to the end (that is no range, not "always").
     */
    static std::optional<WorkingHours> parse(const QString& days, const QString& from, const QString& to,
                                             QString* why = nullptr);
    /** The stored form of the days: "Mon,Tue,Wed,Thu,Fri", Monday first; empty for none. */
    static QString formatDays(const std::array<bool, 7>& days);
    /** The stored form of a time of day: "08:00". */
    static QString formatTime(QTime time);

    friend bool operator==(const WorkingHours&, const WorkingHours&) = default;
};

} // namespace quivvo
