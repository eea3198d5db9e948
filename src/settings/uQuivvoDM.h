#pragma once

#include "IniStore.h"
#include "SettingsTable.h"

#include <QObject>
#include <QString>

namespace quivvo::platform {
class AppDataFolder;
class AutostartEntry;
} // namespace quivvo::platform

namespace quivvo {

/**
 * The data module: the only owner of persistent settings. Every property read asks the store and every
 * assignment is on disk when it returns; nothing is cached here.
 */
class Tdm final : public QObject {
    Q_OBJECT
public:
    /**
     * @param executablePath what the log-on entry starts; the running executable when empty.
     */
    Tdm(platform::AppDataFolder& appDataFolder, platform::AutostartEntry& autostart, QString executablePath = {},
        QObject* parent = nullptr);

    /** The configuration-file store, shared with the windows' placement stores. */
    IniStore& ini() { return m_ini; }

    int Minutes();
    void setMinutes(int value);
    int Pixels();
    void setPixels(int value);
    bool MinimizeOnStartUp();
    void setMinimizeOnStartUp(bool value);
    bool StealthMode();
    void setStealthMode(bool value);
    QString Style();
    void setStyle(const QString& value);

    // When to keep awake.
    bool PauseWhenLocked();
    void setPauseWhenLocked(bool value);
    bool PauseOnBattery();
    void setPauseOnBattery(bool value);
    /** 0: on battery at any charge; 1 to 99: only below that many percent. As stored; bring it into range to use. */
    int PauseOnBatteryBelow();
    void setPauseOnBatteryBelow(int value);
    bool WorkingHoursOnly();
    void setWorkingHoursOnly(bool value);
    /** The working hours as stored; WorkingHours::parse reads them, and says what is wrong with a hand edit. */
    QString WorkingDays();
    void setWorkingDays(const QString& value);
    QString WorkingFrom();
    void setWorkingFrom(const QString& value);
    QString WorkingTo();
    void setWorkingTo(const QString& value);
    bool OnlyWhileProgramsRun();
    void setOnlyWhileProgramsRun(bool value);
    /** The programs' names as stored, comma-separated. */
    QString Programs();
    void setPrograms(const QString& value);
    bool PauseWhenFullScreen();
    void setPauseWhenFullScreen(bool value);
    bool OnlyWhenDocked();
    void setOnlyWhenDocked(bool value);
    bool StopWhenAway();
    void setStopWhenAway(bool value);
    /** As stored; bring them into range to use. StopWhenAwayMinutes above 0 wins over the hours. */
    int StopWhenAwayHours();
    void setStopWhenAwayHours(int value);
    int StopWhenAwayMinutes();
    void setStopWhenAwayMinutes(int value);
    bool ToggleShortcut();
    void setToggleShortcut(bool value);
    /** The shortcut's keys in Qt's portable text, e.g. "Ctrl+Alt+P". */
    QString ToggleShortcutKeys();
    void setToggleShortcutKeys(const QString& value);
    bool ToggleNotifications();
    void setToggleNotifications(bool value);

    /** Whether log-on starts the program: read from the system's log-on entry, never from the file. */
    bool AutoStart();
    /** Records the value in the file, then writes or removes the log-on entry. */
    void setAutoStart(bool value);

private:
    bool HasAutoStartEntry();
    void UpdateAutoStartEntry(bool value);

    IniStore m_ini;
    platform::AutostartEntry& m_autostart;
    QString m_executablePath;
};

} // namespace quivvo
