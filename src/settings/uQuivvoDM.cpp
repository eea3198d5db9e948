#include "uQuivvoDM.h"

#include "common/QuivvoError.h"
#include "platform/AppDataFolder.h"
#include "platform/AutostartEntry.h"

#include <QCoreApplication>
#include <QDir>

namespace quivvo {

namespace {

const QString settingsSection = QStringLiteral("Settings");
const std::string autoStartEntryName = "quivvoPad";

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
                             QStringLiteral("Brambleworth/quivvoPad/quivvoPad.ini")),
      m_autostart(autostart), m_executablePath(std::move(executablePath))
{
}

int Tdm::Minutes()
{
    return m_ini.readInteger(settingsSection, QStringLiteral("Minutes"), 5);
}

void Tdm::setMinutes(int value)
{
    m_ini.writeInteger(settingsSection, QStringLiteral("Minutes"), value);
}

int Tdm::Pixels()
{
    return m_ini.readInteger(settingsSection, QStringLiteral("Pixels"), 10);
}

void Tdm::setPixels(int value)
{
    m_ini.writeInteger(settingsSection, QStringLiteral("Pixels"), value);
}

bool Tdm::MinimizeOnStartUp()
{
    return m_ini.readBool(settingsSection, QStringLiteral("StartUpMinimized"), false);
}

void Tdm::setMinimizeOnStartUp(bool value)
{
    m_ini.writeBool(settingsSection, QStringLiteral("StartUpMinimized"), value);
}

bool Tdm::StealthMode()
{
    return m_ini.readBool(settingsSection, QStringLiteral("StealthMode"), false);
}

void Tdm::setStealthMode(bool value)
{
    m_ini.writeBool(settingsSection, QStringLiteral("StealthMode"), value);
}

QString Tdm::Style()
{
    return m_ini.readString(settingsSection, QStringLiteral("Style"), QStringLiteral("Windows"));
}

void Tdm::setStyle(const QString& value)
{
    m_ini.writeString(settingsSection, QStringLiteral("Style"), value);
}

bool Tdm::AutoStart()
{
    return HasAutoStartEntry();
}

void Tdm::setAutoStart(bool value)
{
    // The file only records the last choice; the log-on entry is what counts, and it is changed second, so a
    // failure there still finds the choice in the file.
    m_ini.writeBool(settingsSection, QStringLiteral("AutoStart"), value);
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
        throw autostartFailure(
            error, QStringLiteral("Failed to set data for '%1'").arg(QString::fromStdString(autoStartEntryName)));
    }
}

} // namespace quivvo
