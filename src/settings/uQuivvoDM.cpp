// placeholder until the data module is written
#include "uQuivvoDM.h"
#include "platform/AppDataFolder.h"
namespace quivvo {
Tdm* dm = nullptr;
Tdm::Tdm(platform::AppDataFolder& f, platform::AutostartEntry& a, QString exe, QObject* parent) : QObject(parent), m_ini([&f] { return QString::fromStdString(f.roamingPath()); }, QStringLiteral("Brambleworth/quivvoPad/quivvoPad.ini")), m_autostart(a), m_executablePath(exe) {}
int Tdm::Minutes() { return m_ini.readInteger("Settings", "Minutes", 5); }
void Tdm::setMinutes(int v) { m_ini.writeInteger("Settings", "Minutes", v); }
int Tdm::Pixels() { return m_ini.readInteger("Settings", "Pixels", 10); }
void Tdm::setPixels(int v) { m_ini.writeInteger("Settings", "Pixels", v); }
bool Tdm::MinimizeOnStartUp() { return m_ini.readBool("Settings", "StartUpMinimized", false); }
void Tdm::setMinimizeOnStartUp(bool v) { m_ini.writeBool("Settings", "StartUpMinimized", v); }
bool Tdm::StealthMode() { return m_ini.readBool("Settings", "StealthMode", false); }
void Tdm::setStealthMode(bool v) { m_ini.writeBool("Settings", "StealthMode", v); }
QString Tdm::Style() { return m_ini.readString("Settings", "Style", "Windows"); }
void Tdm::setStyle(const QString& v) { m_ini.writeString("Settings", "Style", v); }
}
