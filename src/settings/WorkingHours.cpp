#include "WorkingHours.h"

#include "common/TimeText.h"

#include <QStringList>

namespace quivvo {

namespace {

// Written in English whatever the user's language, so that a file means the same in every locale.
constexpr const char* dayNames[7] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

/** A time of day as the command line reads one; a hand-edited file may have blanks around it. */
std::optional<QTime> parseTime(const QString& text)
{
    return parseClockTime(QStringView(text).trimmed());
}

} // namespace

std::optional<WorkingHours> WorkingHours::parse(const QString& days, const QString& from, const QString& to,
                                                QString* why)
{
    const auto refuse = [why](const QString& reason) -> std::optional<WorkingHours> {
        if (why != nullptr) {
            *why = reason;
        }
        return std::nullopt;
    };
    WorkingHours hours;
    const QStringList names = days.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString& raw : names) {
        const QString name = raw.trimmed();
        if (name.isEmpty()) {
            continue;
        }
        int index = -1;
        for (int day = 0; day < 7; ++day) {
            if (name.compare(QLatin1String(dayNames[day]), Qt::CaseInsensitive) == 0) {
                index = day;
            }
        }
        if (index < 0) {
            return refuse(
                QStringLiteral("\"%1\" is not a day of the week (Mon, Tue, Wed, Thu, Fri, Sat, Sun)").arg(name));
        }
        hours.days[index] = true;
    }
    if (hours.days == std::array<bool, 7>{}) {
        return refuse(QStringLiteral("no working day is chosen"));
    }
    const auto start = parseTime(from);
    if (!start) {
        return refuse(QStringLiteral("\"%1\" is not a time of day (HH:MM, 00:00 to 23:59)").arg(from));
    }
    const auto end = parseTime(to);
    if (!end) {
        return refuse(QStringLiteral("\"%1\" is not a time of day (HH:MM, 00:00 to 23:59)").arg(to));
    }
    if (*start == *end) {
        return refuse(QStringLiteral("the working hours begin and end at the same time (%1)").arg(formatTime(*start)));
    }
    hours.from = *start;
    hours.to = *end;
    return hours;
}

// Names come out in week order: "fri,Mon" parsed and formatted again gives "Mon,Fri".
QString WorkingHours::formatDays(const std::array<bool, 7>& days)
{
    QStringList names;
    for (int day = 0; day < 7; ++day) {
        if (days[day]) {
            names << QLatin1String(dayNames[day]);
        }
    }
    return names.join(QLatin1Char(','));
}

QString WorkingHours::formatTime(QTime time)
{
    return time.toString(QStringLiteral("HH:mm"));
}

} // namespace quivvo
