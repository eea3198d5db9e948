// placeholder until the store is written
#include "IniStore.h"
namespace quivvo {
IniStore::IniStore(std::function<QString()> roamingFolder, QString relativePath)
    : m_roamingFolder(std::move(roamingFolder)), m_relativePath(std::move(relativePath)) {}
QString IniStore::filePath() { return {}; }
int IniStore::readInteger(const QString&, const QString&, int d) { return d; }
bool IniStore::readBool(const QString&, const QString&, bool d) { return d; }
QString IniStore::readString(const QString&, const QString&, const QString& d) { return d; }
void IniStore::writeInteger(const QString&, const QString&, int) {}
void IniStore::writeBool(const QString&, const QString&, bool) {}
void IniStore::writeString(const QString&, const QString&, const QString&) {}
}
