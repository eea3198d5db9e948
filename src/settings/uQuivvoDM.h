#pragma once

#include "IniStore.h"

#include <QObject>
#include <QString>

namespace quivvo::platform {
class AppDataFolder;
}

namespace quivvo {

/**
 * The data module: the only owner of persistent settings. Every property read asks the store and every
 * assignment is on disk when it returns; nothing is cached here.
 */
class Tdm final : public QObject {
    Q_OBJECT
public:
    explicit Tdm(platform::AppDataFolder& appDataFolder, QObject* parent = nullptr);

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

private:
    IniStore m_ini;
};

/** The single data module of the running program; set by the start-up sequence. */
extern Tdm* dm;

} // namespace quivvo
