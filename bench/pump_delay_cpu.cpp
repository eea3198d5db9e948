// Processor time used by a long PumpDelay of the real main window: a wait that sleeps in the event loop uses
// next to nothing, a spinning one a whole core.

#include "activity/uQuivvoForm.h"
#include "CpuTime.h"
#include "platform/Platform.h"
#include "settings/uQuivvoDM.h"

#include <cstdio>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir profile;
    qputenv("XDG_CONFIG_HOME", profile.path().toLocal8Bit());
    auto services = quivvo::platform::createPlatform(QGuiApplication::platformName().toStdString());
    quivvo::Tdm dm(*services->appDataFolder, *services->autostart);
    quivvo::TquivvoForm form(dm, *services->idleClock, *services->pointer);
    form.show();

    const unsigned waitMs = argc > 1 ? static_cast<unsigned>(std::atoi(argv[1])) : 10000;
    QElapsedTimer wall;
    wall.start();
    const double before = cpuSeconds();
    form.PumpDelay(waitMs);
    const double used = cpuSeconds() - before;
    const double elapsed = static_cast<double>(wall.elapsed()) / 1000.0;
    std::printf("PumpDelay(%u): %.3f s wall, %.4f s CPU, %.3f %% of a core\n", waitMs, elapsed, used,
                100.0 * used / elapsed);
    return 0;
}
