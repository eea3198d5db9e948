#include "uQuivvoDM.h"

#include "common/QuivvoError.h"
#include "platform/AppDataFolder.h"
#include "platform/AutostartEntry.h"

#include <QCoreApplication>
#include <QDir>

namespace quivvo {

namespace {

const std::string autoStartEntryName = settings::logOnEntryName;

// The one way a log-on entry's failure reaches the user: as this program's own error, the platform's UTF-8 text
// decoded as such (never as the system's code page), or the text the caller shows in its place.
QuivvoError autostartFailure(const platform::AutostartError& error, const QString& shown = QString())
{
    return QuivvoError(shown.isEmpty() ? QString::fromUtf8(error.what()) : shown);
}

} // namespace

Tdm::Tdm(platform::AppDataFolder& appDataFolder, platform::AutostartEntry& autostart, QString executablePath,
         QObject* parent)
    : QObject(parent), m_ini([&appDataFolder] { return QString::fromStdString(appDataFolder.roamingPath()); },
                             QLatin1String(platform::programFolder) + QLatin1Char('/') + settings::fileName),
      m_autostart(autostart), m_executablePath(std::move(executablePath))
{
}

int Tdm::Minutes()
{
    return m_ini.readInteger(settings::section, settings::minutes.key, settings::minutes.defaultValue);
}

void Tdm::setMinutes(int value)
{
    m_ini.writeInteger(settings::section, settings::minutes.key, value);
}

int Tdm::Pixels()
{
    return m_ini.readInteger(settings::section, settings::pixels.key, settings::pixels.defaultValue);
}

void Tdm::setPixels(int value)
{
    m_ini.writeInteger(settings::section, settings::pixels.key, value);
}

bool Tdm::MinimizeOnStartUp()
{
    return m_ini.readBool(settings::section, settings::minimizeOnStartUp.key, settings::minimizeOnStartUp.defaultValue);
}

void Tdm::setMinimizeOnStartUp(bool value)
{
    m_ini.writeBool(settings::section, settings::minimizeOnStartUp.key, value);
}

bool Tdm::StealthMode()
{
    return m_ini.readBool(settings::section, settings::stealthMode.key, settings::stealthMode.defaultValue);
}

void Tdm::setStealthMode(bool value)
{
    m_ini.writeBool(settings::section, settings::stealthMode.key, value);
}

QString Tdm::Style()
{
    return m_ini.readString(settings::section, settings::style.key, settings::style.defaultValue);
}

void Tdm::setStyle(const QString& value)
{
    m_ini.writeString(settings::section, settings::style.key, value);
}

// ---- when to keep awake ----

bool Tdm::PauseWhenLocked()
{
    return m_ini.readBool(settings::section, settings::pauseWhenLocked.key, settings::pauseWhenLocked.defaultValue);
}

void Tdm::setPauseWhenLocked(bool value)
{
    m_ini.writeBool(settings::section, settings::pauseWhenLocked.key, value);
}

bool Tdm::PauseOnBattery()
{
    return m_ini.readBool(settings::section, settings::pauseOnBattery.key, settings::pauseOnBattery.defaultValue);
}

void Tdm::setPauseOnBattery(bool value)
{
    m_ini.writeBool(settings::section, settings::pauseOnBattery.key, value);
}

int Tdm::PauseOnBatteryBelow()
{
    return m_ini.readInteger(settings::section, settings::pauseOnBatteryBelow.key,
                             settings::pauseOnBatteryBelow.defaultValue);
}

void Tdm::setPauseOnBatteryBelow(int value)
{
    m_ini.writeInteger(settings::section, settings::pauseOnBatteryBelow.key, value);
}

bool Tdm::WorkingHoursOnly()
{
    return m_ini.readBool(settings::section, settings::workingHoursOnly.key, settings::workingHoursOnly.defaultValue);
}

void Tdm::setWorkingHoursOnly(bool value)
{
    m_ini.writeBool(settings::section, settings::workingHoursOnly.key, value);
}

QString Tdm::WorkingDays()
{
    return m_ini.readString(settings::section, settings::workingDays.key, settings::workingDays.defaultValue);
}

void Tdm::setWorkingDays(const QString& value)
{
    m_ini.writeString(settings::section, settings::workingDays.key, value);
}

QString Tdm::WorkingFrom()
{
    return m_ini.readString(settings::section, settings::workingFrom.key, settings::workingFrom.defaultValue);
}

void Tdm::setWorkingFrom(const QString& value)
{
    m_ini.writeString(settings::section, settings::workingFrom.key, value);
}

QString Tdm::WorkingTo()
{
    return m_ini.readString(settings::section, settings::workingTo.key, settings::workingTo.defaultValue);
}

void Tdm::setWorkingTo(const QString& value)
{
    m_ini.writeString(settings::section, settings::workingTo.key, value);
}

bool Tdm::OnlyWhileProgramsRun()
{
    return m_ini.readBool(settings::section, settings::onlyWhileProgramsRun.key, settings::onlyWhileProgramsRun.defaultValue);
}

void Tdm::setOnlyWhileProgramsRun(bool value)
{
    m_ini.writeBool(settings::section, settings::onlyWhileProgramsRun.key, value);
}

QString Tdm::Programs()
{
    return m_ini.readString(settings::section, settings::programs.key, settings::programs.defaultValue);
}

void Tdm::setPrograms(const QString& value)
{
    m_ini.writeString(settings::section, settings::programs.key, value);
}

bool Tdm::PauseWhenFullScreen()
{
    return m_ini.readBool(settings::section, settings::pauseWhenFullScreen.key, settings::pauseWhenFullScreen.defaultValue);
}

void Tdm::setPauseWhenFullScreen(bool value)
{
    m_ini.writeBool(settings::section, settings::pauseWhenFullScreen.key, value);
}

bool Tdm::OnlyWhenDocked()
{
    return m_ini.readBool(settings::section, settings::onlyWhenDocked.key, settings::onlyWhenDocked.defaultValue);
}

void Tdm::setOnlyWhenDocked(bool value)
{
    m_ini.writeBool(settings::section, settings::onlyWhenDocked.key, value);
}

bool Tdm::StopWhenAway()
{
    return m_ini.readBool(settings::section, settings::stopWhenAway.key, settings::stopWhenAway.defaultValue);
}

void Tdm::setStopWhenAway(bool value)
{
    m_ini.writeBool(settings::section, settings::stopWhenAway.key, value);
}

int Tdm::StopWhenAwayHours()
{
    return m_ini.readInteger(settings::section, settings::stopWhenAwayHours.key, settings::stopWhenAwayHours.defaultValue);
}

void Tdm::setStopWhenAwayHours(int value)
{
    m_ini.writeInteger(settings::section, settings::stopWhenAwayHours.key, value);
}

int Tdm::StopWhenAwayMinutes()
{
    return m_ini.readInteger(settings::section, settings::stopWhenAwayMinutes.key, settings::stopWhenAwayMinutes.defaultValue);
}

void Tdm::setStopWhenAwayMinutes(int value)
{
    m_ini.writeInteger(settings::section, settings::stopWhenAwayMinutes.key, value);
}

bool Tdm::ToggleShortcut()
{
    return m_ini.readBool(settings::section, settings::toggleShortcut.key, settings::toggleShortcut.defaultValue);
}

void Tdm::setToggleShortcut(bool value)
{
    m_ini.writeBool(settings::section, settings::toggleShortcut.key, value);
}

QString Tdm::ToggleShortcutKeys()
{
    return m_ini.readString(settings::section, settings::toggleShortcutKeys.key, settings::toggleShortcutKeys.defaultValue);
}

void Tdm::setToggleShortcutKeys(const QString& value)
{
    m_ini.writeString(settings::section, settings::toggleShortcutKeys.key, value);
}

bool Tdm::ToggleNotifications()
{
    return m_ini.readBool(settings::section, settings::toggleNotifications.key, settings::toggleNotifications.defaultValue);
}

void Tdm::setToggleNotifications(bool value)
{
    m_ini.writeBool(settings::section, settings::toggleNotifications.key, value);
}

bool Tdm::AutoStart()
{
    return HasAutoStartEntry();
}

void Tdm::setAutoStart(bool value)
{
    // The file only records the last choice; the log-on entry is what counts, and it is changed second, so a
    // failure there still finds the choice in the file.
    m_ini.writeBool(settings::section, settings::autoStart.key, value);
    UpdateAutoStartEntry(value);
}

bool Tdm::HasAutoStartEntry()
{
    return m_autostart.exists(autoStartEntryName);
}

void Tdm::UpdateAutoStartEntry(bool value)
{
    if (!value) {
        // An entry that stays would start the program at the next log-on against the user's choice: say so.
        try {
            m_autostart.remove(autoStartEntryName);
        } catch (const platform::AutostartError& error) {
            throw autostartFailure(error);
        }
        return;
    }
    // Qt gives paths with forward slashes everywhere; the system's own form is what the entry must hold.
    const QString executable = QDir::toNativeSeparators(
        m_executablePath.isEmpty() ? QCoreApplication::applicationFilePath() : m_executablePath);
    try {
        m_autostart.write(autoStartEntryName, executable.toStdString());
    } catch (const platform::AutostartError& error) {
        throw autostartFailure(error,
                               tr("Failed to set data for '%1'").arg(QString::fromStdString(autoStartEntryName)));
    }
}

} // namespace quivvo
