#pragma once

#include "IniStore.h"

#include <QObject>
#include <QString>

namespace quivvo::platform {
class AppDataFolder;
class AutostartEntry;
} // namespace quivvo::platform

namespace quivvo {

/** The values a number setting may take in use: what the settings dialog offers. */
struct SettingRange {
    int lowest;
    int highest;

    /** The value brought into the range: below it the lowest, above it the highest. */
    constexpr int bring(int value) const { return value < lowest ? lowest : (value > highest ? highest : value); }
};

// The file keeps whatever was written to it, edited by hand or not; a value outside these ranges is brought into
// them where it is used, as the settings dialog brings it in when it opens.
inline constexpr SettingRange minutesRange{1, 60};
inline constexpr SettingRange pixelsRange{1, 99};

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
