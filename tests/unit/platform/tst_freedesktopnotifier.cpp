// The desktop's notification bubbles as FreedesktopNotifier sends them, to python3-dbusmock's notification daemon on a
// bus of the test's own: what each message carries, a confirmation taking the place of the one before, and no
// server (or no bus) answered at once with false.

#include "platform/linux/FreedesktopNotifier.h"
#include "PrivateBus.h"
#include "SystemPython.h"

#include <memory>
#include <poll.h>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using quivvo::platform::EventSource;
using quivvo::platform::FreedesktopNotifier;

namespace {

// How long a message may take to reach the stand-in; it answers within milliseconds.
constexpr int settleMs = 5'000;
// Far below the 25 s a D-Bus call waits by default, far above what the notifier's own time limits add up to.
constexpr int noServerBoundMs = 3'000;

constexpr const char* desktopEntry = "com.example.QuivvoTest";

/** One Notify call as the stand-in logged it. */
struct Notification {
    QString appName;
    uint replacesId = 0;
    QString icon;
    QString summary;
    QString body;
    QMap<QString, QString> hints; // each value as the stand-in writes it: "s" quoted, numbers and True/False bare
    int expireTimeout = 0;
};

/** The Notify calls in the stand-in's log, oldest first; a line that does not read as one fails the test. */
QList<Notification> notificationsIn(const QString& logFile, QString& unreadable)
{
    QFile file(logFile);
    QList<Notification> found;
    if (!file.open(QIODevice::ReadOnly)) {
        return found;
    }
    static const QRegularExpression call(QStringLiteral(
        "^\\S+ Notify \"([^\"]*)\" (\\d+) \"([^\"]*)\" \"([^\"]*)\" \"([^\"]*)\" \\[\\] \\{(.*)\\} (-?\\d+)$"));
    static const QRegularExpression hint(QStringLiteral("^\"([^\"]+)\": (.+)$"));
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        if (!line.contains(QStringLiteral(" Notify "))) {
            continue;
        }
        const auto match = call.match(line);
        if (!match.hasMatch()) {
            unreadable = line;
            continue;
        }
        Notification notification{match.captured(1),        match.captured(2).toUInt(), match.captured(3),
                                  match.captured(4),        match.captured(5),          {},
                                  match.captured(7).toInt()};
        const QString hints = match.captured(6);
        for (const QString& entry : hints.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
            const auto pair = hint.match(entry);
            if (!pair.hasMatch()) {
                unreadable = line;
                continue;
            }
            notification.hints.insert(pair.captured(1), pair.captured(2));
        }
        found.push_back(notification);
    }
    return found;
}

/** Hands the notifier's connection what arrives, as the event loop does, until @p done holds or the time is up. */
template <typename Done> bool pumpUntil(EventSource& source, Done done)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        source.dispatch();
        if (done()) {
            return true;
        }
        const qint64 left = settleMs - timer.elapsed();
        if (left <= 0) {
            return false;
        }
        pollfd descriptor{source.descriptor(), POLLIN, 0};
        poll(&descriptor, 1, static_cast<int>(std::min<qint64>(left, 50)));
    }
}

} // namespace

class TestFreedesktopNotifier : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
            QSKIP("dbus-daemon is not installed (package dbus-daemon)");
        }
        // Debian's python3-dbusmock is installed for the system's Python, which need not be the first python3.
        m_python = pythonThatRuns(QStringLiteral("import dbusmock"));
        if (m_python.isEmpty()) {
            QSKIP("python3-dbusmock is not installed (package python3-dbusmock)");
        }
    }

    void init()
    {
        m_directory = std::make_unique<QTemporaryDir>();
        QVERIFY(m_directory->isValid());
        m_bus = std::make_unique<PrivateBus>();
        QString whyNot;
        const QString address = m_bus->start(m_directory->path(), whyNot);
        QVERIFY2(!address.isEmpty(), qPrintable(whyNot));
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
        m_log = m_directory->path() + QStringLiteral("/notifications.log");
    }

    void cleanup()
    {
        stopDaemon();
        m_bus.reset();
        m_directory.reset();
    }

    void whatAMessageCarries_data()
    {
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("transient");
        QTest::addColumn<QString>("transientHint"); // "" for none
        QTest::addColumn<int>("expireTimeout");

        QTest::newRow("a confirmation") << "quivvoPad paused until resumed"
                                        << "" << true << "True" << 4000;
        QTest::newRow("a message that stays")
            << "quivvoPad stopped keeping the session awake: you have been away for 4 hours"
            << "" << false << "" << -1;
        QTest::newRow("with a body") << "quivvoPad keeps the session awake"
                                     << "since 09:12" << true << "True" << 4000;
    }

    void whatAMessageCarries()
    {
        QFETCH(QString, summary);
        QFETCH(QString, body);
        QFETCH(bool, transient);
        QFETCH(QString, transientHint);
        QFETCH(int, expireTimeout);
        QVERIFY(startDaemon());
        const auto notifier = FreedesktopNotifier::open(desktopEntry);
        QVERIFY(notifier);
        QCOMPARE(QString::fromStdString(notifier->destination()),
                 QStringLiteral("org.freedesktop.Notifications (mock-notify)"));

        QVERIFY(notifier->notify(summary.toStdString(), body.toStdString(), transient));
        QList<Notification> sent;
        QString unreadable;
        QVERIFY(
            pumpUntil(*notifier->eventSource(), [&] { return !(sent = notificationsIn(m_log, unreadable)).empty(); }));
        QCOMPARE(unreadable, QString());
        QCOMPARE(sent.size(), 1);
        const Notification& notification = sent.front();
        QCOMPARE(notification.appName, QStringLiteral("quivvoPad"));
        QCOMPARE(notification.replacesId, 0U);
        QCOMPARE(notification.icon, QStringLiteral("quivvoPad"));
        QCOMPARE(notification.summary, summary);
        QCOMPARE(notification.body, body);
        QMap<QString, QString> hints{{QStringLiteral("desktop-entry"), QStringLiteral("\"%1\"").arg(desktopEntry)},
                                     {QStringLiteral("urgency"), QStringLiteral("1")}};
        if (!transientHint.isEmpty()) {
            hints.insert(QStringLiteral("transient"), transientHint);
        }
        QCOMPARE(notification.hints, hints);
        QCOMPARE(notification.expireTimeout, expireTimeout);
    }

    void aConfirmationTakesThePlaceOfTheOneBefore()
    {
        QVERIFY(startDaemon());
        const auto notifier = FreedesktopNotifier::open(desktopEntry);
        QVERIFY(notifier);
        // Straight after one another, as two quick presses of the shortcut send them.
        QVERIFY(notifier->notify("quivvoPad paused until resumed", "", true));
        QVERIFY(notifier->notify("quivvoPad keeps the session awake", "", true));
        QList<Notification> sent;
        QString unreadable;
        QVERIFY(pumpUntil(*notifier->eventSource(),
                          [&] { return (sent = notificationsIn(m_log, unreadable)).size() >= 2; }));
        // The stand-in numbers its messages from 1.
        QCOMPARE(sent.at(0).replacesId, 0U);
        QCOMPARE(sent.at(1).replacesId, 1U);

        // A message that stays takes nobody's place, and does not become the one the next confirmation replaces.
        QVERIFY(notifier->notify("quivvoPad stopped keeping the session awake: you have been away for 2 minutes", "",
                                 false));
        QVERIFY(pumpUntil(*notifier->eventSource(),
                          [&] { return (sent = notificationsIn(m_log, unreadable)).size() >= 3; }));
        QCOMPARE(sent.at(2).replacesId, 0U);
        QVERIFY(notifier->notify("quivvoPad paused until resumed", "", true));
        QVERIFY(pumpUntil(*notifier->eventSource(),
                          [&] { return (sent = notificationsIn(m_log, unreadable)).size() >= 4; }));
        QCOMPARE(sent.at(3).replacesId, 1U);
        QCOMPARE(unreadable, QString());
    }

    void noServer_data()
    {
        QTest::addColumn<bool>("serverEverThere");
        QTest::newRow("none on the bus") << false;
        QTest::newRow("one that went away") << true;
    }

    void noServer()
    {
        QFETCH(bool, serverEverThere);
        if (serverEverThere) {
            QVERIFY(startDaemon());
        }
        const auto notifier = FreedesktopNotifier::open(desktopEntry);
        QVERIFY(notifier);
        if (serverEverThere) {
            QCOMPARE(QString::fromStdString(notifier->destination()),
                     QStringLiteral("org.freedesktop.Notifications (mock-notify)"));
            stopDaemon();
        } else {
            QCOMPARE(QString::fromStdString(notifier->destination()), QStringLiteral("org.freedesktop.Notifications"));
        }
        QElapsedTimer timer;
        timer.start();
        QVERIFY(!notifier->notify("quivvoPad paused until resumed", "", true));
        QVERIFY(!notifier->notify("quivvoPad paused until resumed", "", false));
        QVERIFY2(timer.elapsed() < noServerBoundMs, qPrintable(QStringLiteral("%1 ms").arg(timer.elapsed())));
    }

    void noBus()
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS",
                QStringLiteral("unix:path=%1/no-bus-here").arg(m_directory->path()).toUtf8());
        QVERIFY(FreedesktopNotifier::open(desktopEntry) == nullptr);
    }

private:
    bool startDaemon()
    {
        m_daemon = std::make_unique<QProcess>();
        m_daemon->start(m_python, {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"),
                                   QStringLiteral("notification_daemon"), QStringLiteral("-l"), m_log});
        // The stand-in owns its name once its log file appears and the bus says so; it is asked through a notifier.
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 15'000 && m_daemon->state() != QProcess::NotRunning) {
            const auto probe = FreedesktopNotifier::open(desktopEntry);
            if (probe && probe->destination() != "org.freedesktop.Notifications") {
                return true;
            }
            m_daemon->waitForFinished(50);
        }
        qWarning("dbusmock did not come up: %s", m_daemon->readAllStandardError().constData());
        return false;
    }

    void stopDaemon()
    {
        if (m_daemon && m_daemon->state() != QProcess::NotRunning) {
            m_daemon->terminate();
            m_daemon->waitForFinished(10'000);
        }
        m_daemon.reset();
    }

    QString m_python;
    std::unique_ptr<QTemporaryDir> m_directory;
    std::unique_ptr<PrivateBus> m_bus;
    std::unique_ptr<QProcess> m_daemon;
    QString m_log;
};

QTEST_GUILESS_MAIN(TestFreedesktopNotifier)
#include "tst_freedesktopnotifier.moc"
