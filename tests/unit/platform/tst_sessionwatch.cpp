// LinuxSessionWatch against logind, UPower and screen savers of the test's own: python3-dbusmock's stand-ins on two
// private buses, one in the system bus's place and one in the session bus's. The test hands the watch's connections
// what arrives, as the program's event loop does.

#include "PrivateBus.h"
#include "SystemPython.h"
#include "TestBusConnection.h"
#include "platform/linux/LinuxSessionWatch.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <poll.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <systemd/sd-bus.h>
#include <unistd.h>
#include <vector>

using quivvo::platform::LinuxSessionWatch;

namespace {

constexpr const char* login1Name = "org.freedesktop.login1";
constexpr const char* login1Path = "/org/freedesktop/login1";
constexpr const char* sessionInterface = "org.freedesktop.login1.Session";
constexpr const char* upowerName = "org.freedesktop.UPower";
constexpr const char* upowerPath = "/org/freedesktop/UPower";
constexpr const char* displayDevicePath = "/org/freedesktop/UPower/devices/DisplayDevice";
constexpr const char* deviceInterface = "org.freedesktop.UPower.Device";
constexpr const char* mockInterface = "org.freedesktop.DBus.Mock";
constexpr const char* propertiesInterface = "org.freedesktop.DBus.Properties";
constexpr const char* freedesktopSaver = "org.freedesktop.ScreenSaver";
constexpr const char* freedesktopSaverPath = "/org/freedesktop/ScreenSaver";
constexpr const char* gnomeSaver = "org.gnome.ScreenSaver";
// A program that sends the freedesktop screen saver's signal under a name of its own.
constexpr const char* impostorName = "org.example.NotTheScreenSaver";

constexpr const char* nowhereLocked = "nowhere: the screen is taken as never locked";
constexpr const char* nowherePowered = "nowhere: the machine is taken as on mains power";
constexpr const char* fromUPower = "UPower (org.freedesktop.UPower)";

// How long a change may take to reach the watch; the stand-ins answer within milliseconds.
constexpr int settleMs = 5'000;
// How long the watch is given to (wrongly) react to a change that is not its business.
constexpr int quietMs = 300;

QString sessionPath(const QString& id)
{
    return QStringLiteral("/org/freedesktop/login1/session/") + id;
}

/** The test's own connection to one of the private buses, to drive the stand-ins through their mock interface. */
class BusClient {
public:
    explicit BusClient(const QString& address) : m_bus(openTestBusConnection(address)) {}
    ~BusClient() { sd_bus_flush_close_unref(m_bus); }
    BusClient(const BusClient&) = delete;
    BusClient& operator=(const BusClient&) = delete;

    bool connected() const { return m_bus != nullptr; }

    bool hasOwner(const char* name)
    {
        sd_bus_message* reply = nullptr;
        int owned = 0;
        if (sd_bus_call_method(m_bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                               "NameHasOwner", nullptr, &reply, "s", name) >= 0) {
            sd_bus_message_read(reply, "b", &owned);
        }
        sd_bus_message_unref(reply);
        return owned != 0;
    }

    /** Calls a method and waits for the stand-in to have done it; "" on success, else what went wrong. */
    template <typename... Args>
    QString call(const char* destination, const QString& path, const char* interface, const char* member,
                 const char* types, Args... args)
    {
        sd_bus_error error = SD_BUS_ERROR_NULL;
        const int r = sd_bus_call_method(m_bus, destination, path.toUtf8().constData(), interface, member, &error,
                                         nullptr, types, args...);
        QString result;
        if (r < 0) {
            result = QStringLiteral("%1 on %2: %3")
                         .arg(QString::fromLatin1(member), path,
                              QString::fromUtf8(error.message != nullptr ? error.message : strerror(-r)));
        }
        sd_bus_error_free(&error);
        return result;
    }

    /** Gives the stand-in's object at @p path one more method, in Python. */
    QString addMethod(const char* destination, const QString& path, const char* interface, const char* name,
                      const char* inSignature, const char* outSignature, const QString& code)
    {
        return call(destination, path, mockInterface, "AddMethod", "sssss", interface, name, inSignature, outSignature,
                    code.toUtf8().constData());
    }

    /** Sets a property as the service would, which sends PropertiesChanged with the new value. */
    template <typename... Value>
    QString setProperty(const char* destination, const QString& path, const char* interface, const char* name,
                        const char* type, Value... value)
    {
        return call(destination, path, propertiesInterface, "Set", "ssv", interface, name, type, value...);
    }

private:
    sd_bus* m_bus = nullptr;
};

/** A python3-dbusmock stand-in on the private buses; stopped at the end. */
class Mock {
public:
    ~Mock() { stop(); }

    /** Starts one and waits until it owns @p name on @p bus; false, with the reason in whyNot, if it does not. */
    bool start(const QString& python, const QStringList& arguments, BusClient& bus, const char* name, QString& whyNot)
    {
        m_process.start(python, QStringList{QStringLiteral("-m"), QStringLiteral("dbusmock")} + arguments);
        QElapsedTimer timer;
        timer.start();
        while (!bus.hasOwner(name)) {
            if (m_process.state() == QProcess::NotRunning || timer.elapsed() > 15'000) {
                whyNot = QStringLiteral("dbusmock %1 did not come up: %2")
                             .arg(arguments.join(QLatin1Char(' ')),
                                  QString::fromLocal8Bit(m_process.readAllStandardError()));
                return false;
            }
            m_process.waitForFinished(50);
        }
        return true;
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

/** What the watch shows at one moment. */
struct Shown {
    bool locked = false;
    bool onBattery = false;
    std::optional<int> percent;
    bool operator==(const Shown&) const = default;
};

Shown shownBy(const LinuxSessionWatch& watch)
{
    return {watch.screenLocked(), watch.onBattery(), watch.batteryPercent()};
}

QString describe(const Shown& shown)
{
    return QStringLiteral("locked %1, on battery %2, charge %3")
        .arg(shown.locked)
        .arg(shown.onBattery)
        .arg(shown.percent ? QString::number(*shown.percent) : QStringLiteral("none"));
}

/** Hands the watch's connections what arrives, as the event loop does, until @p done holds or the time is up. */
bool pumpUntil(LinuxSessionWatch& watch, const std::function<bool()>& done, int timeoutMs = settleMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        for (const auto& source : watch.eventSources()) {
            source->dispatch();
        }
        if (done()) {
            return true;
        }
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0) {
            return false;
        }
        std::vector<pollfd> descriptors;
        for (const auto& source : watch.eventSources()) {
            descriptors.push_back({source->descriptor(), POLLIN, 0});
        }
        poll(descriptors.data(), descriptors.size(), static_cast<int>(std::min<qint64>(left, 50)));
    }
}

/** Hands the watch what arrives for a while, for changes it must not react to. */
void pumpFor(LinuxSessionWatch& watch, int milliseconds)
{
    pumpUntil(
        watch, [] { return false; }, milliseconds);
}

} // namespace

class TestSessionWatch : public QObject {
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
        QVERIFY(QDir(m_directory->path()).mkpath(QStringLiteral("system")));
        QVERIFY(QDir(m_directory->path()).mkpath(QStringLiteral("session")));
        QString whyNot;
        m_systemBus = std::make_unique<PrivateBus>();
        m_systemAddress = m_systemBus->start(m_directory->path() + QStringLiteral("/system"), whyNot);
        QVERIFY2(!m_systemAddress.isEmpty(), qPrintable(whyNot));
        m_sessionBus = std::make_unique<PrivateBus>();
        m_sessionAddress = m_sessionBus->start(m_directory->path() + QStringLiteral("/session"), whyNot);
        QVERIFY2(!m_sessionAddress.isEmpty(), qPrintable(whyNot));
        // The watch, and the stand-ins started after this, reach the private buses only.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", m_systemAddress.toUtf8());
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_sessionAddress.toUtf8());
        qunsetenv("XDG_SESSION_ID");
        m_system = std::make_unique<BusClient>(m_systemAddress);
        m_session = std::make_unique<BusClient>(m_sessionAddress);
        QVERIFY(m_system->connected());
        QVERIFY(m_session->connected());
    }

    void cleanup()
    {
        m_mocks.clear();
        m_system.reset();
        m_session.reset();
        m_systemBus.reset();
        m_sessionBus.reset();
        m_directory.reset();
    }

    void lockStateFromLogind_data()
    {
        QTest::addColumn<QString>("pidSession");     // what GetSessionByPID answers for the test's process
        QTest::addColumn<QString>("xdgSessionId");   // "" for unset
        QTest::addColumn<QString>("displaySession"); // the user's display session
        QTest::addColumn<bool>("lockedAtStart");

        // The session is c1 in every row; c2, where it is named, is the one the watch must not follow.
        QTest::newRow("the program's own session first") << "c1" << "c2" << "c2" << false;
        QTest::newRow("outside any session: the one XDG_SESSION_ID names") << "" << "c1" << "c2" << true;
        QTest::newRow("outside any session: the user's display session") << "" << "" << "c1" << false;
        QTest::newRow("XDG_SESSION_ID naming no session") << "" << "c9" << "c1" << true;
    }

    void lockStateFromLogind()
    {
        QFETCH(QString, pidSession);
        QFETCH(QString, xdgSessionId);
        QFETCH(QString, displaySession);
        QFETCH(bool, lockedAtStart);

        startLogind(pidSession);
        const auto uid = static_cast<std::uint32_t>(getuid());
        for (const char* id : {"c1", "c2"}) {
            QCOMPARE(m_system->call(login1Name, QString::fromLatin1(login1Path), mockInterface, "AddSession", "ssusb",
                                    id, "seat0", uid, "quivvo", 1),
                     QString());
            // Where logind leaves the value out of PropertiesChanged and only names the property.
            QCOMPARE(m_system->addMethod(login1Name, sessionPath(QString::fromLatin1(id)), sessionInterface,
                                         "ChangeLockedHintQuietly", "b", "",
                                         QStringLiteral("self.props['org.freedesktop.login1.Session']['LockedHint'] = "
                                                        "dbus.Boolean(args[0])\n"
                                                        "self.EmitSignal('org.freedesktop.DBus.Properties', "
                                                        "'PropertiesChanged', 'sa{sv}as', "
                                                        "['org.freedesktop.login1.Session', "
                                                        "dbus.Dictionary({}, signature='sv'), ['LockedHint']])")),
                     QString());
            // Where a locker sets the value without a word, as no real logind lets it.
            QCOMPARE(m_system->addMethod(login1Name, sessionPath(QString::fromLatin1(id)), sessionInterface,
                                         "ChangeLockedHintSilently", "b", "",
                                         QStringLiteral("self.props['org.freedesktop.login1.Session']['LockedHint'] = "
                                                        "dbus.Boolean(args[0])")),
                     QString());
        }
        if (!displaySession.isEmpty()) {
            QCOMPARE(m_system->setProperty(login1Name, QStringLiteral("/org/freedesktop/login1/user/%1").arg(uid),
                                           "org.freedesktop.login1.User", "Display", "(so)",
                                           displaySession.toUtf8().constData(),
                                           sessionPath(displaySession).toUtf8().constData()),
                     QString());
        }
        if (!xdgSessionId.isEmpty()) {
            qputenv("XDG_SESSION_ID", xdgSessionId.toUtf8());
        }
        QCOMPARE(setLockedHint("c1", lockedAtStart), QString());

        const auto watch = LinuxSessionWatch::create();
        QCOMPARE(QString::fromStdString(watch->lockSource()),
                 QStringLiteral("logind (org.freedesktop.login1, session c1)"));
        QCOMPARE(watch->screenLocked(), lockedAtStart);
        std::vector<bool> callbacks;
        watch->setChangeCallback([&] { callbacks.push_back(watch->screenLocked()); });

        // The other session locks and unlocks, then ours changes: logind's signals come in the order it sent
        // them, so once ours shows, the other's have been seen, and they must have left no trace (followed
        // wrongly, each pair would show as two changes before ours).
        QCOMPARE(setLockedHint("c2", !lockedAtStart), QString());
        QCOMPARE(setLockedHint("c2", lockedAtStart), QString());
        QCOMPARE(callSession("c2", lockedAtStart ? "Unlock" : "Lock"), QString());
        QCOMPARE(callSession("c2", lockedAtStart ? "Lock" : "Unlock"), QString());
        QCOMPARE(setLockedHint("c1", !lockedAtStart), QString());
        QVERIFY(pumpUntil(*watch, [&] { return watch->screenLocked() != lockedAtStart; }));
        pumpFor(*watch, quietMs);
        QCOMPARE(callbacks, std::vector<bool>{!lockedAtStart});

        struct Step {
            const char* what;
            std::function<QString()> act;
            bool locked;
        };
        const std::vector<Step> steps{
            {"LockedHint false, sent along", [&] { return setLockedHint("c1", false); }, false},
            {"LockedHint true, sent along", [&] { return setLockedHint("c1", true); }, true},
            {"LockedHint false again", [&] { return setLockedHint("c1", false); }, false},
            // The Lock signal alone, LockedHint staying false: a request to a locker that may never report back,
            // so no lock; and the lock it may report stays until LockedHint says otherwise, whatever Unlock says.
            {"Lock signal, nothing locked", [&] { return callSession("c1", "Lock"); }, false},
            {"LockedHint true", [&] { return setLockedHint("c1", true); }, true},
            {"Unlock signal, still locked", [&] { return callSession("c1", "Unlock"); }, true},
            {"LockedHint false", [&] { return setLockedHint("c1", false); }, false},
            // The signals have LockedHint read again, for a locker that set it without a word.
            {"set silently, then Lock", [&] {
                 const QString silent = changeLockedHintSilently("c1", true);
                 return silent.isEmpty() ? callSession("c1", "Lock") : silent;
             }, true},
            {"cleared silently, then Unlock", [&] {
                 const QString silent = changeLockedHintSilently("c1", false);
                 return silent.isEmpty() ? callSession("c1", "Unlock") : silent;
             }, false},
            {"LockedHint true, only invalidated", [&] { return changeLockedHintQuietly("c1", true); }, true},
            {"LockedHint false, only invalidated", [&] { return changeLockedHintQuietly("c1", false); }, false},
        };
        for (const Step& step : steps) {
            const bool changes = watch->screenLocked() != step.locked;
            const std::size_t before = callbacks.size();
            QCOMPARE(step.act(), QString());
            QVERIFY2(pumpUntil(*watch,
                               [&] {
                                   return watch->screenLocked() == step.locked &&
                                          (!changes || callbacks.size() > before);
                               }),
                     qPrintable(QStringLiteral("%1: locked %2, %3 calls of the change callback")
                                    .arg(QLatin1String(step.what))
                                    .arg(watch->screenLocked())
                                    .arg(callbacks.size() - before)));
            if (changes) {
                QCOMPARE(callbacks.back(), step.locked);
            } else {
                // Nothing to wait for: whatever the step would wrongly change must have its time to show.
                pumpUntil(*watch, [] { return false; }, 300);
                QVERIFY2(watch->screenLocked() == step.locked && callbacks.size() == before, step.what);
            }
        }
    }

    void lockStateFromTheScreenSaver_data()
    {
        QTest::addColumn<QString>("logind");      // "without our session", "absent" or "no system bus"
        QTest::addColumn<QString>("freedesktop"); // org.freedesktop.ScreenSaver: "absent", "only inhibits", "answers"
        QTest::addColumn<bool>("gnome");          // org.gnome.ScreenSaver runs
        QTest::addColumn<bool>("impostor");       // another program sends the freedesktop interface's signal, same path
        QTest::addColumn<bool>("activeAtStart");
        QTest::addColumn<QString>("expected");

        QTest::newRow("freedesktop's, logind without our session, an impostor beside it")
            << "without our session" << "answers" << false << true << false << freedesktopSaver;
        QTest::newRow("GNOME's, no logind") << "absent" << "absent" << true << false << true << gnomeSaver;
        QTest::newRow("GNOME's where the freedesktop one only inhibits, no system bus")
            << "no system bus" << "only inhibits" << true << false << false << gnomeSaver;
        QTest::newRow("both answer: the freedesktop one")
            << "without our session" << "answers" << true << false << true << freedesktopSaver;
    }

    void lockStateFromTheScreenSaver()
    {
        QFETCH(QString, logind);
        QFETCH(QString, freedesktop);
        QFETCH(bool, gnome);
        QFETCH(bool, impostor);
        QFETCH(bool, activeAtStart);
        QFETCH(QString, expected);

        if (logind == QLatin1String("without our session")) {
            startLogindWithoutOurSession();
        } else if (logind == QLatin1String("no system bus")) {
            qputenv("DBUS_SYSTEM_BUS_ADDRESS",
                    QStringLiteral("unix:path=%1/no-such-bus").arg(m_directory->path()).toUtf8());
        }
        if (freedesktop != QLatin1String("absent")) {
            startFreedesktopStyleSaver(freedesktopSaver, freedesktop == QLatin1String("answers"));
        }
        if (impostor) {
            startFreedesktopStyleSaver(impostorName, true);
        }
        if (gnome) {
            QVERIFY(startMock(
                {QStringLiteral("--session"), QStringLiteral("--template"), QStringLiteral("gnome_screensaver")},
                *m_session, gnomeSaver));
        }
        const QByteArray name = expected.toLatin1();
        const auto setActive = [&](const char* saver, bool active) {
            const bool ofGnome = qstrcmp(saver, gnomeSaver) == 0;
            return m_session->call(saver, QLatin1String(ofGnome ? "/org/gnome/ScreenSaver" : freedesktopSaverPath),
                                   ofGnome ? gnomeSaver : freedesktopSaver, "SetActive", "b", int(active));
        };
        QCOMPARE(setActive(name.constData(), activeAtStart), QString());

        const auto watch = LinuxSessionWatch::create();
        QCOMPARE(QString::fromStdString(watch->lockSource()),
                 QStringLiteral("the screen saver (%1)").arg(QString::fromLatin1(name)));
        QCOMPARE(watch->screenLocked(), activeAtStart);
        std::vector<bool> callbacks;
        watch->setChangeCallback([&] { callbacks.push_back(watch->screenLocked()); });

        // The screen saver that was not chosen, and a program that only borrows the interface, say nothing that
        // counts. They are other senders than the chosen one, so no order tells when their signals have come.
        std::vector<const char*> others;
        if (gnome && name != gnomeSaver) {
            others.push_back(gnomeSaver);
        }
        if (impostor) {
            others.push_back(impostorName);
        }
        for (const char* other : others) {
            QCOMPARE(setActive(other, !activeAtStart), QString());
        }
        if (!others.empty()) {
            pumpFor(*watch, quietMs);
            QCOMPARE(watch->screenLocked(), activeAtStart);
            QVERIFY(callbacks.empty());
        }
        for (const bool active : {!activeAtStart, activeAtStart}) {
            const std::size_t before = callbacks.size();
            QCOMPARE(setActive(name.constData(), active), QString());
            QVERIFY2(pumpUntil(*watch, [&] { return watch->screenLocked() == active && callbacks.size() > before; }),
                     qPrintable(QStringLiteral("ActiveChanged(%1) not followed").arg(active)));
            QCOMPARE(callbacks.back(), active);
        }
    }

    void aLostBusLetsGoOfWhatItTold_data()
    {
        QTest::addColumn<bool>("systemBus"); // the system bus (logind's lock, UPower's battery), else the session bus

        QTest::newRow("the system bus, with logind's lock and UPower's battery") << true;
        QTest::newRow("the session bus, with the screen saver's lock") << false;
    }

    void aLostBusLetsGoOfWhatItTold()
    {
        // Nothing tells of a change once the connection has ended: a lock or a battery known from before would
        // otherwise hold the movements back for good.
        QFETCH(bool, systemBus);
        if (systemBus) {
            startLogind(QStringLiteral("c1"));
            QCOMPARE(m_system->call(login1Name, QString::fromLatin1(login1Path), mockInterface, "AddSession", "ssusb",
                                    "c1", "seat0", static_cast<std::uint32_t>(getuid()), "quivvo", 1),
                     QString());
            QCOMPARE(setLockedHint("c1", true), QString());
            QVERIFY(startMock({QStringLiteral("--system"), QStringLiteral("--template"), QStringLiteral("upower"),
                               QStringLiteral("--parameters"), QStringLiteral("{\"OnBattery\": true}")},
                              *m_system, upowerName));
        } else {
            startFreedesktopStyleSaver(freedesktopSaver, true);
            QCOMPARE(m_session->call(freedesktopSaver, QLatin1String(freedesktopSaverPath), freedesktopSaver,
                                     "SetActive", "b", 1),
                     QString());
        }
        const auto watch = LinuxSessionWatch::create();
        QCOMPARE(describe(shownBy(*watch)), describe(Shown{true, systemBus, std::nullopt}));
        std::vector<Shown> callbacks;
        watch->setChangeCallback([&] { callbacks.push_back(shownBy(*watch)); });

        // The bus daemon ends. On its way out it may still tell of the stand-ins' names going (UPower's, say),
        // before the connection itself ends.
        (systemBus ? m_systemBus : m_sessionBus).reset();
        QVERIFY2(pumpUntil(*watch, [&] { return !callbacks.empty() && callbacks.back() == Shown{}; }),
                 qPrintable(QStringLiteral("the end of the connection went unheard: %1")
                                .arg(describe(shownBy(*watch)))));
        const std::size_t told = callbacks.size();
        pumpFor(*watch, quietMs);
        QCOMPARE(callbacks.size(), told);
        QCOMPARE(describe(shownBy(*watch)), describe(Shown{}));
    }

    void aHungLogindHoldsTheStartUpOnlyBriefly()
    {
        // logind's stand-in takes the call and never answers in time; the screen saver is asked instead.
        startLogind(QString());
        QCOMPARE(m_system->addMethod(login1Name, QString::fromLatin1(login1Path), "org.freedesktop.login1.Manager",
                                     "GetSessionByPID", "u", "o", QStringLiteral("time.sleep(60)")),
                 QString());
        QVERIFY(
            startMock({QStringLiteral("--session"), QStringLiteral("--template"), QStringLiteral("gnome_screensaver")},
                      *m_session, gnomeSaver));

        QElapsedTimer timer;
        timer.start();
        const auto watch = LinuxSessionWatch::create();
        const qint64 took = timer.elapsed();
        // A second for each call the stand-in leaves waiting (its own session, then the user's), and some slack.
        QVERIFY2(took < 6'000, qPrintable(QStringLiteral("set-up took %1 ms").arg(took)));
        QCOMPARE(QString::fromStdString(watch->lockSource()),
                 QStringLiteral("the screen saver (%1)").arg(QString::fromLatin1(gnomeSaver)));
    }

    void nothingTellsTheLockState_data()
    {
        QTest::addColumn<bool>("buses");
        QTest::addColumn<int>("connectionsKept");

        // The session bus, with no screen saver on it, is let go; the system bus stays for UPower's coming.
        QTest::newRow("logind without our session, no screen saver") << true << 1;
        QTest::newRow("no buses at all") << false << 0;
    }

    void nothingTellsTheLockState()
    {
        QFETCH(bool, buses);
        QFETCH(int, connectionsKept);

        if (buses) {
            startLogindWithoutOurSession();
        } else {
            qputenv("DBUS_SYSTEM_BUS_ADDRESS",
                    QStringLiteral("unix:path=%1/no-such-bus").arg(m_directory->path()).toUtf8());
            qputenv("DBUS_SESSION_BUS_ADDRESS",
                    QStringLiteral("unix:path=%1/no-such-bus").arg(m_directory->path()).toUtf8());
        }
        const auto watch = LinuxSessionWatch::create();
        QCOMPARE(QString::fromStdString(watch->lockSource()), QString::fromLatin1(nowhereLocked));
        QCOMPARE(QString::fromStdString(watch->powerSource()), QString::fromLatin1(nowherePowered));
        QCOMPARE(describe(shownBy(*watch)), describe(Shown{}));
        QCOMPARE(int(watch->eventSources().size()), connectionsKept);
    }

    void powerFromUPower_data()
    {
        QTest::addColumn<bool>("onBatteryAtStart");
        QTest::addColumn<double>("chargeAtStart"); // negative: no battery

        QTest::newRow("on mains, no battery") << false << -1.0;
        QTest::newRow("on battery at 80.4 %") << true << 80.4;
    }

    void powerFromUPower()
    {
        QFETCH(bool, onBatteryAtStart);
        QFETCH(double, chargeAtStart);

        QVERIFY(startMock(
            {QStringLiteral("--system"), QStringLiteral("--template"), QStringLiteral("upower"),
             QStringLiteral("--parameters"),
             onBatteryAtStart ? QStringLiteral("{\"OnBattery\": true}") : QStringLiteral("{\"OnBattery\": false}")},
            *m_system, upowerName));
        if (chargeAtStart >= 0) {
            // A discharging battery (type 2, state 2), as UPower sums up all of them.
            QCOMPARE(m_system->call(upowerName, QString::fromLatin1(upowerPath), mockInterface, "SetupDisplayDevice",
                                    "uuddddxxbsu", std::uint32_t{2}, std::uint32_t{2}, chargeAtStart, 40.2, 50.0, 10.0,
                                    std::int64_t{3600}, std::int64_t{0}, 1, "battery-good-symbolic", std::uint32_t{1}),
                     QString());
        }

        const auto watch = LinuxSessionWatch::create();
        QCOMPARE(QString::fromStdString(watch->powerSource()), QString::fromLatin1(fromUPower));
        const Shown atStart{false, onBatteryAtStart, chargeAtStart >= 0 ? std::optional<int>(80) : std::nullopt};
        QCOMPARE(describe(shownBy(*watch)), describe(atStart));
        std::vector<Shown> callbacks;
        watch->setChangeCallback([&] { callbacks.push_back(shownBy(*watch)); });

        const auto setOnBattery = [&](bool on) {
            return m_system->setProperty(upowerName, QString::fromLatin1(upowerPath), "org.freedesktop.UPower",
                                         "OnBattery", "b", int(on));
        };
        const auto setCharge = [&](double percent) {
            return m_system->setProperty(upowerName, QString::fromLatin1(displayDevicePath), deviceInterface,
                                         "Percentage", "d", percent);
        };
        const auto setPresent = [&](bool present) {
            return m_system->setProperty(upowerName, QString::fromLatin1(displayDevicePath), deviceInterface,
                                         "IsPresent", "b", int(present));
        };
        struct Step {
            const char* what;
            std::function<QString()> act;
            Shown shown;
        };
        const std::vector<Step> steps{
            {"on mains", [&] { return setOnBattery(false); }, {false, false, atStart.percent}},
            {"a battery at 57.4 %", [&] { return setCharge(57.4).append(setPresent(true)); }, {false, false, 57}},
            {"on battery", [&] { return setOnBattery(true); }, {false, true, 57}},
            {"down to 12.6 %", [&] { return setCharge(12.6); }, {false, true, 13}},
            {"back on mains", [&] { return setOnBattery(false); }, {false, false, 13}},
            {"a reading past full", [&] { return setCharge(100.6); }, {false, false, 100}},
            {"the battery taken out", [&] { return setPresent(false); }, {false, false, std::nullopt}},
        };
        for (const Step& step : steps) {
            const bool changes = shownBy(*watch) != step.shown;
            const std::size_t before = callbacks.size();
            QCOMPARE(step.act(), QString());
            QVERIFY2(
                pumpUntil(*watch,
                          [&] { return shownBy(*watch) == step.shown && (!changes || callbacks.size() > before); }),
                qPrintable(QStringLiteral("%1: %2, %3 calls of the change callback")
                               .arg(QLatin1String(step.what), describe(shownBy(*watch)))
                               .arg(callbacks.size() - before)));
            if (changes) {
                QCOMPARE(describe(callbacks.back()), describe(step.shown));
            }
        }
        QCOMPARE(QString::fromStdString(watch->powerSource()), QString::fromLatin1(fromUPower));
    }

    void upowerComingAndGoing()
    {
        const auto watch = LinuxSessionWatch::create();
        QCOMPARE(QString::fromStdString(watch->powerSource()), QString::fromLatin1(nowherePowered));
        std::vector<Shown> callbacks;
        watch->setChangeCallback([&] { callbacks.push_back(shownBy(*watch)); });

        QVERIFY(startMock({QStringLiteral("--system"), QStringLiteral("--template"), QStringLiteral("upower"),
                           QStringLiteral("--parameters"), QStringLiteral("{\"OnBattery\": true}")},
                          *m_system, upowerName));
        QVERIFY2(pumpUntil(*watch, [&] { return watch->onBattery() && !callbacks.empty(); }),
                 qPrintable(describe(shownBy(*watch))));
        QCOMPARE(QString::fromStdString(watch->powerSource()), QString::fromLatin1(fromUPower));
        QCOMPARE(watch->batteryPercent(), std::nullopt);

        QCOMPARE(m_system->setProperty(upowerName, QString::fromLatin1(displayDevicePath), deviceInterface,
                                       "Percentage", "d", 33.0),
                 QString());
        QCOMPARE(m_system->setProperty(upowerName, QString::fromLatin1(displayDevicePath), deviceInterface, "IsPresent",
                                       "b", 1),
                 QString());
        QVERIFY2(pumpUntil(*watch, [&] { return watch->batteryPercent() == 33; }),
                 qPrintable(describe(shownBy(*watch))));

        const std::size_t before = callbacks.size();
        m_mocks.back()->stop();
        QVERIFY2(pumpUntil(*watch, [&] { return !watch->onBattery() && callbacks.size() > before; }),
                 qPrintable(describe(shownBy(*watch))));
        QCOMPARE(describe(shownBy(*watch)), describe(Shown{}));
        QCOMPARE(QString::fromStdString(watch->powerSource()), QString::fromLatin1(nowherePowered));
    }

private:
    /** Starts a stand-in; false, with the test failed, where it does not come up. */
    bool startMock(const QStringList& arguments, BusClient& bus, const char* name)
    {
        auto mock = std::make_unique<Mock>();
        QString whyNot;
        if (!mock->start(m_python, arguments, bus, name, whyNot)) {
            QTest::qFail(qPrintable(whyNot), __FILE__, __LINE__);
            return false;
        }
        m_mocks.push_back(std::move(mock));
        return true;
    }

    /**
     * logind's stand-in. Its template has no GetSessionByPID: the one added here answers for the test's process
     * with @p pidSession, and for every other process (all of them where it is "") that there is no session.
     */
    void startLogind(const QString& pidSession)
    {
        QVERIFY(startMock({QStringLiteral("--system"), QStringLiteral("--template"), QStringLiteral("logind")},
                          *m_system, login1Name));
        const QString noSession = QStringLiteral(
            "raise dbus.exceptions.DBusException('PID %d does not belong to any known session' % args[0], "
            "name='org.freedesktop.login1.NoSessionForPID')");
        const QString code = pidSession.isEmpty()
                                 ? noSession
                                 : QStringLiteral("if args[0] == %1:\n    ret = '%2'\nelse:\n    %3")
                                       .arg(QString::number(getpid()), sessionPath(pidSession), noSession);
        QCOMPARE(m_system->addMethod(login1Name, QString::fromLatin1(login1Path), "org.freedesktop.login1.Manager",
                                     "GetSessionByPID", "u", "o", code),
                 QString());
        // The template's own GetUser fails for every user: it adds the number to a string.
        QCOMPARE(m_system->addMethod(login1Name, QString::fromLatin1(login1Path), "org.freedesktop.login1.Manager",
                                     "GetUser", "u", "o",
                                     QStringLiteral("ret = '/org/freedesktop/login1/user/%d' % args[0]")),
                 QString());
    }

    /**
     * A service with the freedesktop screen saver's object, under the name @p name: one that only takes
     * inhibitions, or one that also answers GetActive and has SetActive send ActiveChanged, as GNOME's template does.
     */
    void startFreedesktopStyleSaver(const char* name, bool answers)
    {
        const QString path = QString::fromLatin1(freedesktopSaverPath);
        QVERIFY(startMock(
            {QStringLiteral("--session"), QString::fromLatin1(name), path, QString::fromLatin1(freedesktopSaver)},
            *m_session, name));
        QCOMPARE(m_session->addMethod(name, path, "", "Inhibit", "ss", "u", QStringLiteral("ret = 1")), QString());
        if (!answers) {
            return;
        }
        QCOMPARE(m_session->addMethod(name, path, "", "GetActive", "", "b",
                                      QStringLiteral("ret = getattr(self, 'is_active', False)")),
                 QString());
        QCOMPARE(m_session->addMethod(name, path, "", "SetActive", "b", "",
                                      QStringLiteral("self.is_active = args[0]\n"
                                                     "self.EmitSignal('', 'ActiveChanged', 'b', [args[0]])")),
                 QString());
    }

    /** logind running with a session of another user only, and XDG_SESSION_ID unset. */
    void startLogindWithoutOurSession()
    {
        startLogind(QString());
        QCOMPARE(m_system->call(login1Name, QString::fromLatin1(login1Path), mockInterface, "AddSession", "ssusb", "c1",
                                "seat0", static_cast<std::uint32_t>(getuid() + 1000), "someone", 1),
                 QString());
    }

    QString setLockedHint(const char* session, bool locked)
    {
        return m_system->call(login1Name, sessionPath(QString::fromLatin1(session)), sessionInterface, "SetLockedHint",
                              "b", int(locked));
    }

    QString changeLockedHintQuietly(const char* session, bool locked)
    {
        return m_system->call(login1Name, sessionPath(QString::fromLatin1(session)), sessionInterface,
                              "ChangeLockedHintQuietly", "b", int(locked));
    }

    QString changeLockedHintSilently(const char* session, bool locked)
    {
        return m_system->call(login1Name, sessionPath(QString::fromLatin1(session)), sessionInterface,
                              "ChangeLockedHintSilently", "b", int(locked));
    }

    /** Calls one of the session's methods; Lock and Unlock send the signals of the same names. */
    QString callSession(const char* session, const char* method)
    {
        return m_system->call(login1Name, sessionPath(QString::fromLatin1(session)), sessionInterface, method, "");
    }

    QString m_python;
    std::unique_ptr<QTemporaryDir> m_directory;
    std::unique_ptr<PrivateBus> m_systemBus;
    std::unique_ptr<PrivateBus> m_sessionBus;
    QString m_systemAddress;
    QString m_sessionAddress;
    std::unique_ptr<BusClient> m_system;
    std::unique_ptr<BusClient> m_session;
    // Stopped before the buses they are on.
    std::vector<std::unique_ptr<Mock>> m_mocks;
};

QTEST_GUILESS_MAIN(TestSessionWatch)
#include "tst_sessionwatch.moc"
