// The X server's idle time as X11IdleClock reads it, on X servers of the test's own (Xvfb): each reading gives the
// idle time of that moment although the server's answer was asked for at the reading before, input shows at the
// latest one reading later, and the program's own movement at the very next.

#include "platform/MonotonicTicks.h"
#include "platform/x11/X11Backend.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <X11/extensions/scrnsaver.h>
#include <X11/extensions/XTest.h>
#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

using quivvo::platform::monotonicTickCount;
using quivvo::platform::X11Connection;
using quivvo::platform::X11IdleClock;
using quivvo::platform::X11PointerInjector;

namespace {

// How far a reading may run ahead of the server's idle time: the time between asking and the server answering,
// which a busy machine stretches. A reading aged wrongly is off by a whole pause between readings (500 ms).
constexpr std::int64_t aheadSlackMs = 150;
// How far it may lag behind, beyond the time the check itself took: the server counts whole milliseconds.
constexpr std::int64_t behindSlackMs = 5;
// The pause between two readings, as the program's window takes them.
constexpr int sampleMs = 500;

void pause(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

/** An Xvfb of the test's own, so that nothing else moves its pointer; stopped at the end. */
class PrivateXServer {
public:
    ~PrivateXServer() { stop(); }

    /** Starts one and returns its display name, or "" with the reason in whyNot. */
    QString start(const QStringList& extraArguments, QString& whyNot)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
            whyNot = QStringLiteral("Xvfb is not installed (package xvfb)");
            return {};
        }
        // The server writes its display number to standard output once it accepts connections.
        m_process.start(QStringLiteral("Xvfb"), QStringList{QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                            QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                                            QStringLiteral("-screen"), QStringLiteral("0"),
                                                            QStringLiteral("640x480x24")} +
                                                    extraArguments);
        QByteArray number;
        while (!number.contains('\n') && m_process.waitForReadyRead(10'000)) {
            number += m_process.readAllStandardOutput();
        }
        if (!number.contains('\n')) {
            whyNot = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(m_process.readAllStandardError());
            return {};
        }
        return QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    }

    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            m_process.waitForFinished(10'000);
        }
    }

private:
    QProcess m_process;
};

/** A connection of the test's own, for the user's input and for the idle time read the plain, waiting way. */
class User {
public:
    explicit User(const QString& display) : m_display(XOpenDisplay(display.toLatin1().constData())) {}
    ~User()
    {
        if (m_display != nullptr) {
            XCloseDisplay(m_display);
        }
    }
    User(const User&) = delete;
    User& operator=(const User&) = delete;

    bool connected() const { return m_display != nullptr; }

    /** Moves the pointer as a mouse would; the server has handled it when this returns. */
    void movesTheMouse()
    {
        XTestFakeRelativeMotionEvent(m_display, 3, 2, CurrentTime);
        XSync(m_display, False);
    }

    bool serverHasScreenSaverExtension()
    {
        int eventBase = 0;
        int errorBase = 0;
        return XScreenSaverQueryExtension(m_display, &eventBase, &errorBase) != 0;
    }

    /** The server's idle time now, by a round trip. */
    std::int64_t serverIdle()
    {
        XScreenSaverInfo info{};
        if (XScreenSaverQueryInfo(m_display, DefaultRootWindow(m_display), &info) == 0) {
            return -1;
        }
        return static_cast<std::int64_t>(info.idle);
    }

private:
    Display* m_display;
};

std::int64_t since(std::uint32_t tick)
{
    return static_cast<std::int64_t>(monotonicTickCount() - tick);
}

int ignoreIoError(Display*)
{
    return 0;
}

/** Xlib's handler for a lost server, which ends the program, replaced while this lives. */
struct IoErrorsIgnored {
    IoErrorsIgnored() : previous(XSetIOErrorHandler(ignoreIoError)) {}
    ~IoErrorsIgnored() { XSetIOErrorHandler(previous); }
    IoErrorsIgnored(const IoErrorsIgnored&) = delete;
    IoErrorsIgnored& operator=(const IoErrorsIgnored&) = delete;
    XIOErrorHandler previous;
};

void stayAfterIoError(Display*, void*)
{
}

} // namespace

class TestX11IdleClock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_server = std::make_unique<PrivateXServer>();
    }

    void cleanup()
    {
        m_server.reset();
    }

    void readingsKeepStepWithTheServersIdleTime()
    {
        QString display;
        if (!startServer({}, display)) {
            return;
        }
        User user(display);
        QVERIFY(user.connected());
        X11IdleClock clock(openConnection(display));
        QCOMPARE(QString::fromStdString(clock.source()), QStringLiteral("the X server (MIT-SCREEN-SAVER)"));

        std::int64_t previous = -1;
        std::uint32_t previousAt = 0;
        for (int i = 0; i < 8; ++i) {
            const std::uint32_t before = monotonicTickCount();
            const std::int64_t reading = clock.idleMilliseconds();
            const std::int64_t truth = user.serverIdle();
            const std::int64_t checkTook = since(before);
            QVERIFY(truth >= 0);
            // The server's own figure, read just after, is the reading plus at most the time the check took.
            QVERIFY2(truth - reading <= checkTook + behindSlackMs,
                     qPrintable(QStringLiteral("reading %1: %2 ms, the server %3 ms").arg(i).arg(reading).arg(truth)));
            QVERIFY2(reading - truth <= aheadSlackMs,
                     qPrintable(QStringLiteral("reading %1: %2 ms, the server %3 ms").arg(i).arg(reading).arg(truth)));
            if (previous >= 0) {
                // Without input it grows as the time between the readings does, never back.
                const std::int64_t between = static_cast<std::int64_t>(before - previousAt);
                QVERIFY2(reading > previous, qPrintable(QStringLiteral("%1 ms after %2 ms").arg(reading).arg(previous)));
                QVERIFY2(qAbs(reading - previous - between) <= aheadSlackMs,
                         qPrintable(QStringLiteral("grew %1 ms in %2 ms").arg(reading - previous).arg(between)));
            }
            previous = reading;
            previousAt = before;
            pause(sampleMs);
        }
    }

    void theUsersInputShowsAtTheLatestOneReadingLater()
    {
        QString display;
        if (!startServer({}, display)) {
            return;
        }
        User user(display);
        QVERIFY(user.connected());
        X11IdleClock clock(openConnection(display));
        pause(4 * sampleMs);
        const std::uint32_t beforeAt = monotonicTickCount();
        const std::int64_t before = clock.idleMilliseconds();
        QVERIFY2(before >= 4 * sampleMs, qPrintable(QString::number(before)));

        pause(sampleMs / 2);
        const std::uint32_t inputAt = monotonicTickCount();
        user.movesTheMouse();
        pause(sampleMs / 2);
        const std::int64_t next = clock.idleMilliseconds();
        // The reading right after may still show the time before the input, aged, but never more than that.
        QVERIFY2(next <= before + since(beforeAt) + aheadSlackMs,
                 qPrintable(QStringLiteral("%1 ms, %2 ms before").arg(next).arg(before)));
        pause(sampleMs);
        const std::int64_t oneLater = clock.idleMilliseconds();
        const std::int64_t sinceInput = since(inputAt);
        // The one after that shows the input.
        QVERIFY2(oneLater <= sinceInput + aheadSlackMs,
                 qPrintable(QStringLiteral("%1 ms, input %2 ms ago").arg(oneLater).arg(sinceInput)));
    }

    void theProgramsOwnMovementShowsAtTheNextReading()
    {
        // The activity monitor takes the first reading that grows after the program's own movement as the end of
        // it; a reading that still showed the time before the movement would make the next one look like the user.
        QString display;
        if (!startServer({}, display)) {
            return;
        }
        const auto connection = openConnection(display);
        X11IdleClock clock(connection);
        X11PointerInjector pointer(connection);
        pause(2 * sampleMs);
        const std::int64_t before = clock.idleMilliseconds();
        QVERIFY2(before >= 2 * sampleMs, qPrintable(QString::number(before)));

        pause(sampleMs / 2);
        const std::uint32_t movedAt = monotonicTickCount();
        pointer.moveBy(4, 4);
        pointer.moveBy(-4, -4);
        pause(sampleMs / 2);
        const std::int64_t next = clock.idleMilliseconds();
        QVERIFY2(next <= since(movedAt) + aheadSlackMs,
                 qPrintable(QStringLiteral("%1 ms, moved %2 ms ago (%3 ms before)").arg(next).arg(since(movedAt)).arg(before)));
        pause(sampleMs);
        const std::int64_t oneLater = clock.idleMilliseconds();
        QVERIFY2(oneLater > next, qPrintable(QStringLiteral("%1 ms after %2 ms").arg(oneLater).arg(next)));
    }

    void aReadingAfterALongPauseIsFresh()
    {
        // As when the window comes back from the tray: the answer asked for at the last reading is too old to age.
        QString display;
        if (!startServer({}, display)) {
            return;
        }
        User user(display);
        QVERIFY(user.connected());
        X11IdleClock clock(openConnection(display));
        pause(sampleMs);
        const std::int64_t before = clock.idleMilliseconds();
        pause(sampleMs);
        const std::uint32_t inputAt = monotonicTickCount();
        user.movesTheMouse();
        pause(static_cast<int>(X11IdleClock::maxAnsweredAgeMs));
        const std::int64_t after = clock.idleMilliseconds();
        QVERIFY2(after <= since(inputAt) + aheadSlackMs,
                 qPrintable(QStringLiteral("%1 ms, input %2 ms ago (%3 ms before)").arg(after).arg(since(inputAt)).arg(before)));
    }

    void withoutTheExtensionTheIdleTimeCountsFromTheStart()
    {
        QString display;
        if (!startServer({QStringLiteral("-extension"), QStringLiteral("MIT-SCREEN-SAVER")}, display)) {
            return;
        }
        User user(display);
        QVERIFY(user.connected());
        QVERIFY(!user.serverHasScreenSaverExtension());
        const std::uint32_t createdAt = monotonicTickCount();
        X11IdleClock clock(openConnection(display));
        const std::uint32_t created = since(createdAt);
        QCOMPARE(QString::fromStdString(clock.source()), QStringLiteral("the X server (MIT-SCREEN-SAVER)"));
        for (int i = 0; i < 3; ++i) {
            pause(sampleMs);
            if (i == 1) {
                user.movesTheMouse(); // not seen: the idle time keeps growing
            }
            const std::int64_t reading = clock.idleMilliseconds();
            const std::int64_t alive = since(createdAt);
            QVERIFY2(reading <= alive && reading >= alive - created - aheadSlackMs,
                     qPrintable(QStringLiteral("%1 ms, %2 ms after the clock was made").arg(reading).arg(alive)));
        }
    }

    void aServerThatGoesAwayLeavesTheIdleTimeGrowing()
    {
        QString display;
        if (!startServer({}, display)) {
            return;
        }
        // The connection's Xlib side would end the test when it finds the server gone, and closing it asks.
        const IoErrorsIgnored ioErrorsIgnored;
        {
            const auto connection = openConnection(display);
            XSetIOErrorExitHandler(connection->display(), stayAfterIoError, nullptr);
            const std::uint32_t createdAt = monotonicTickCount();
            X11IdleClock clock(connection);
            const std::uint32_t created = since(createdAt);
            pause(sampleMs);
            const std::int64_t alive = clock.idleMilliseconds();
            QVERIFY2(alive >= sampleMs, qPrintable(QString::number(alive))); // the server's, since it started

            m_server->stop();
            std::int64_t previous = alive;
            for (int i = 0; i < 4; ++i) {
                pause(sampleMs / 2);
                const std::int64_t reading = clock.idleMilliseconds();
                const std::int64_t sinceCreated = since(createdAt);
                QVERIFY2(reading > previous, qPrintable(QStringLiteral("%1 ms after %2 ms").arg(reading).arg(previous)));
                // The first may still be the server's last answer, aged; after that the clock counts on its own.
                if (i > 0) {
                    QVERIFY2(reading <= sinceCreated && reading >= sinceCreated - created - aheadSlackMs,
                             qPrintable(QStringLiteral("%1 ms, %2 ms after the clock was made").arg(reading).arg(sinceCreated)));
                }
                previous = reading;
            }
        }
    }

private:
    /** Starts the test's server; false, with the test skipped or failed, when there is none. */
    bool startServer(const QStringList& arguments, QString& display)
    {
        QString whyNot;
        display = m_server->start(arguments, whyNot);
        if (!display.isEmpty()) {
            return true;
        }
        if (whyNot.startsWith(QStringLiteral("Xvfb is not installed"))) {
            QTest::qSkip(qPrintable(whyNot), __FILE__, __LINE__);
        } else {
            QTest::qFail(qPrintable(whyNot), __FILE__, __LINE__);
        }
        return false;
    }

    static std::shared_ptr<X11Connection> openConnection(const QString& display)
    {
        qputenv("DISPLAY", display.toLatin1());
        auto connection = X11Connection::open();
        if (!connection) {
            qFatal("cannot open the test's own display %s", qPrintable(display));
        }
        return connection;
    }

    std::unique_ptr<PrivateXServer> m_server;
};

QTEST_GUILESS_MAIN(TestX11IdleClock)
#include "tst_x11idleclock.moc"
