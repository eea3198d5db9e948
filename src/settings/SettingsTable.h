#pragma once

#include "platform/AppDataFolder.h"

#include <QString>

namespace quivvo {

/** The values a number setting may take in use: what the settings dialog offers. */
struct SettingRange {
    int lowest;
    int highest;

    /** The value brought into the range: below it the lowest, above it the highest. */
    constexpr int bring(int value) const { return value < lowest ? lowest : (value > highest ? highest : value); }
};

/**
 * Every setting the data module keeps, each written once: where it is stored, its type, its default and, for a
 * number, the range it is used in. The file keeps whatever was written to it, edited by hand or not; a number
 * outside its range is brought into it where it is used, as the settings dialog brings it in when it opens.
 */
namespace settings {

/** The settings file, below the user's roaming folder. */
inline constexpr QLatin1String fileName{"quivvoPad.ini"};
/** The section of the program's own settings (window placements have a section each, named by their window). */
inline constexpr QLatin1String section{"Settings"};

struct IntegerSetting {
    QLatin1String key;
    int defaultValue;
    SettingRange range;
};

struct BoolSetting {
    QLatin1String key;
    bool defaultValue;
};

struct StringSetting {
    QLatin1String key;
    QLatin1String defaultValue;
};

// Property (Tdm)         key in the file           default   range in use
inline constexpr IntegerSetting minutes{QLatin1String("Minutes"), 5, {1, 60}};
inline constexpr IntegerSetting pixels{QLatin1String("Pixels"), 10, {1, 99}};
// MinimizeOnStartUp is stored under the name the program has always used for it.
inline constexpr BoolSetting minimizeOnStartUp{QLatin1String("StartUpMinimized"), false};
inline constexpr BoolSetting stealthMode{QLatin1String("StealthMode"), false};
inline constexpr StringSetting style{QLatin1String("Style"), QLatin1String("Windows")};
// Only the last choice, for the record: whether log-on starts the program is the log-on entry's to say.
inline constexpr BoolSetting autoStart{QLatin1String("AutoStart"), false};
// When to keep awake: rules that hold the movements back (each off unless said otherwise).
// Locked: a locked screen is left alone to blank, as Windows' secure desktop leaves it by nature.
inline constexpr BoolSetting pauseWhenLocked{QLatin1String("PauseWhenLocked"), true};
inline constexpr BoolSetting pauseOnBattery{QLatin1String("PauseOnBattery"), false};
// With PauseOnBattery: 0 pauses at any charge, 1 to 99 only while the charge is below that many percent.
inline constexpr IntegerSetting pauseOnBatteryBelow{QLatin1String("PauseOnBatteryBelow"), 0, {0, 99}};
inline constexpr BoolSetting workingHoursOnly{QLatin1String("WorkingHoursOnly"), false};
// English day abbreviations, comma-separated, whatever the user's language; times of day as HH:MM, local time.
inline constexpr StringSetting workingDays{QLatin1String("WorkingDays"), QLatin1String("Mon,Tue,Wed,Thu,Fri")};
inline constexpr StringSetting workingFrom{QLatin1String("WorkingFrom"), QLatin1String("08:00")};
inline constexpr StringSetting workingTo{QLatin1String("WorkingTo"), QLatin1String("18:00")};
// Only while one of these programs runs: executable file names as the user writes them ("teams, zoom, blender.exe"),
// comma-separated, matched without regard to case; an empty list holds nothing back.
inline constexpr BoolSetting onlyWhileProgramsRun{QLatin1String("OnlyWhileProgramsRun"), false};
inline constexpr StringSetting programs{QLatin1String("Programs"), QLatin1String("")};
inline constexpr BoolSetting pauseWhenFullScreen{QLatin1String("PauseWhenFullScreen"), false};
// Docked: more than one screen, or one that the system names as other than a built-in panel.
inline constexpr BoolSetting onlyWhenDocked{QLatin1String("OnlyWhenDocked"), false};
// Stop after the user has been away this many hours; StopWhenAwayMinutes, when above 0, is the limit in minutes
// instead (not offered in the dialog: for a short limit set by hand, as the tests do).
inline constexpr BoolSetting stopWhenAway{QLatin1String("StopWhenAway"), false};
inline constexpr IntegerSetting stopWhenAwayHours{QLatin1String("StopWhenAwayHours"), 4, {1, 24}};
inline constexpr IntegerSetting stopWhenAwayMinutes{QLatin1String("StopWhenAwayMinutes"), 0, {0, 24 * 60}};
// The global shortcut that pauses and resumes, in Qt's portable key text ("Ctrl+Alt+P"); off unless switched on.
inline constexpr BoolSetting toggleShortcut{QLatin1String("ToggleShortcut"), false};
inline constexpr StringSetting toggleShortcutKeys{QLatin1String("ToggleShortcutKeys"), QLatin1String("Ctrl+Alt+P")};
// A short desktop notification each time the pause is toggled, by the shortcut or from the command line.
inline constexpr BoolSetting toggleNotifications{QLatin1String("ToggleNotifications"), true};
/** The name of the log-on entry (the Run value on Windows, the autostart file's name elsewhere). */
inline constexpr const char* logOnEntryName = "quivvoPad";

} // namespace settings

inline constexpr SettingRange minutesRange = settings::minutes.range;
inline constexpr SettingRange pixelsRange = settings::pixels.range;
inline constexpr SettingRange batteryBelowRange = settings::pauseOnBatteryBelow.range;
inline constexpr SettingRange awayHoursRange = settings::stopWhenAwayHours.range;
inline constexpr SettingRange awayMinutesRange = settings::stopWhenAwayMinutes.range;

} // namespace quivvo
