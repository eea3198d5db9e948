// Uses the application library the way an embedding program would: headers, generated layouts, the data module.

#include "platform/Platform.h"
#include "settings/uQuivvoDM.h"
#include "ui_uQuivvoForm.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    auto services = quivvo::platform::createPlatform(QGuiApplication::platformName().toStdString());
    quivvo::Tdm dm(*services->appDataFolder, *services->autostart);
    return dm.Minutes() > 0 ? 0 : 1;
}
