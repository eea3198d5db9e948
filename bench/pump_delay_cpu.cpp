// Processor time used by a long PumpDelay of the real main window: a wait that sleeps in the event loop uses
// next to nothing, a spinning one a whole core. With --after-quit the wait starts after the application has been
// told to end, as when a log-out comes during the update dialog's installation: it must end at once, not spin
// until its deadline.

#include "activity/uQuivvoForm.h"
#include "CpuTime.h"
#include "platform/Platform.h"
#include "settings/uQuivvoDM.h"

#include <cstdio>
#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstring>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QTemporaryDir profile;
    qputenv("XDG_CONFIG_HOME", profile.path().toLocal8Bit());
    auto services = quivvo::platform::createPlatform(QGuiApplication::platformName().toStdString());
    quivvo::Tdm dm(*services->appDataFolder, *services->autostart);
    quivvo::TquivvoForm form(dm, *services->idleClock, *services->pointer);
    form.show();

    const bool afterQuit = argc > 1 && std::strcmp(argv[1], "--after-quit") == 0;
    const int numberArgument = afterQuit ? 2 : 1;
    const unsigned waitMs = argc > numberArgument ? static_cast<unsigned>(std::atoi(argv[numberArgument])) : 10000;
    const auto measure = [&form, waitMs, afterQuit] {
        QElapsedTimer wall;
        wall.start();
        const double before = cpuSeconds();
        form.PumpDelay(waitMs);
        const double used = cpuSeconds() - before;
        const double elapsed = static_cast<double>(wall.elapsed()) / 1000.0;
        std::printf("PumpDelay(%u)%s: %.3f s wall, %.4f s CPU, %.3f %% of a core\n", waitMs,
                    afterQuit ? " after quit" : "", elapsed, used, elapsed > 0 ? 100.0 * used / elapsed : 0.0);
    };
    if (!afterQuit) {
        measure();
        return 0;
    }
    QTimer::singleShot(100, &form, [&measure] {
        QCoreApplication::exit(0);
        measure();
    });
    return QApplication::exec();
}
