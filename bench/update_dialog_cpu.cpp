// Processor time of the real update dialog, shown on the desktop, during a check (its one-second wait with the
// indicator turning, then the GET from a local HTTPS server) and during the ten-second simulated installation.
// Waits that sleep in the event loop cost next to nothing; a spinning wait would cost a whole core.

#include "CpuTime.h"
#include "LocalHttpsServer.h"
#include "ui_uUpdate.h"
#include "widgets/StatusBar.h"
#include "update/UpdateFetcher.h"
#include "update/uUpdate.h"

#include <cstdio>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

/** Notes the moment a message box comes up and closes it, without polling for it. */
class BoxCloser final : public QObject {
public:
    double cpuAtBox = 0;
    qint64 wallAtBox = 0;
    QElapsedTimer* wall = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                cpuAtBox = cpuSeconds();
                wallAtBox = wall->elapsed();
                QTimer::singleShot(0, box, [box] { box->accept(); });
            }
        }
        return false;
    }
};

void report(const char* what, double cpu, double wallSeconds)
{
    std::printf("%s: %.3f s wall, %.4f s CPU, %.3f %% of a core\n", what, wallSeconds, cpu, 100.0 * cpu / wallSeconds);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    quivvo::test::LocalHttpsServer server;
    if (!server.isRunning()) {
        std::fprintf(stderr, "no local HTTPS server: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    quivvo::TfUpdate::Options options;
    options.documentUrl = server.url(QStringLiteral("/ok")); // a newer version, so INSTALL shows
    quivvo::TfUpdate dialog(nullptr, options);
    dialog.show();
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 500) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
    }

    // The first GET of a process also loads the TLS library and the trust store; that happens once, not per
    // check, so it is done before measuring. A GET on its own is then measured after the check, and the wait's
    // share of the check is the difference.
    quivvo::fetchUpdateDocument(options.documentUrl);

    QElapsedTimer wall;
    wall.start();
    double before = cpuSeconds();
    dialog.ui().Check->clicked(); // the link's click, as a press and release on it would give
    const double checkCpu = cpuSeconds() - before;
    const double checkWall = double(wall.elapsed()) / 1000.0;
    report("check (1 s wait, then the GET)", checkCpu, checkWall);

    wall.restart();
    before = cpuSeconds();
    quivvo::fetchUpdateDocument(options.documentUrl);
    const double getCpu = cpuSeconds() - before;
    const double getWall = double(wall.elapsed()) / 1000.0;
    report("the GET alone", getCpu, getWall);
    report("the check's 1 s wait (check less the GET)", checkCpu - getCpu, checkWall - getWall);
    if (!dialog.ui().bInstall->isVisibleTo(&dialog)) {
        std::fprintf(stderr, "the check found no newer version: status \"%s\"\n",
                     qPrintable(dialog.ui().pStatus->Caption()));
        return 1;
    }

    BoxCloser closer;
    closer.wall = &wall;
    app.installEventFilter(&closer);
    wall.restart();
    before = cpuSeconds();
    dialog.ui().bInstall->click();
    report("simulated installation (100 steps of 100 ms)", closer.cpuAtBox - before, double(closer.wallAtBox) / 1000.0);
    return 0;
}
