// PortalGlobalShortcut against a stand-in desktop portal (tests/e2e/fake_desktop_services.py) on a session bus of
// the test's own. The stand-in answers through Request objects and their Response signals as the real portal does;
// the test has it send Activated or end the session through its test interface, and hands the shortcut's
// connection what arrives, as the program's event loop does.

#include "platform/linux/SdBusConnection.h"
#include "platform/wayland/PortalGlobalShortcut.h"
#include "PrivateBus.h"
#include "SystemPython.h"
#include "TestBusConnection.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <poll.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <systemd/sd-bus.h>
#include <vector>

using quivvo::platform::EventSource;
using quivvo::platform::GlobalShortcut;
using quivvo::platform::KeyCombination;
using quivvo::platform::PortalGlobalShortcut;
using quivvo::platform::SdBusConnection;
using quivvo::platform::ShortcutBinding;

// Lets trigger_data() keep a KeyCombination in a column of its table and trigger() fetch it back.
// The macro specialises a Qt template, so it stands outside the unnamed namespace.
Q_DECLARE_METATYPE(KeyCombination)

namespace {

constexpr const char* portalName = "org.freedesktop.portal.Desktop";
constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
constexpr const char* shortcutsInterface = "org.freedesktop.portal.GlobalShortcuts";
// The interface through which a test plays the user and the desktop. BusClient::control() and
// sessions() call it at controlPath, under the bus name held in m_desktop.
constexpr const char* controlInterface = "org.quivvo.test.Shortcuts";
constexpr const char* controlPath = "/org/quivvo/test";
// The stand-in backend's name, and the desktop that the real portal serves with it.
constexpr const char* backendName = "org.freedesktop.impl.portal.desktop.quivvotest";
constexpr const char* frontend = "/usr/libexec/xdg-desktop-portal";
// The name the program's connection gives itself; the real portal takes it only with a desktop entry of that name.
constexpr const char* testAppId = "org.quivvo.test.PortalShortcut";
// How long an answer may take; the stand-in answers within tens of milliseconds.
constexpr int settleMs = 5'000;
// How long the shortcut is given to (wrongly) react to a signal that is not its business.
constexpr int quietMs = 300;

// The key is given in the text the shortcut expects, which for letters is the capital: keys(true,
// true, false, false, "P") is Ctrl+Alt+P. A small "p" makes a combination that trigger_data()
// expects to have no trigger at all.
KeyCombination keys(bool control, bool alt, bool shift, bool meta, const char* key)
{
    KeyCombination combination;
    combination.control = control;
    combination.alt = alt;
    combination.shift = shift;
    combination.meta = meta;
    combination.key = key;
    return combination;
}

// The combination most cases bind. It reaches the portal as the preferred trigger "CTRL+ALT+p",
// which is also the detail reported back when the user assigns no other keys.
const KeyCombination ctrlAltP = keys(true, true, false, false, "P");

/** The test's own connection to the private bus, standing for the desktop and for an impostor. */
class BusClient {
public:
    // The constructor reports no failure itself: a null m_bus is the only sign, and init() checks
    // it through connected() before a test runs.
    explicit BusClient(const QString& address) : m_bus(openTestBusConnection(address)) {}
    ~BusClient() { sd_bus_flush_close_unref(m_bus); }
    // The object owns its one reference to the connection and gives it up in the destructor; a
    // copy would release the same connection a second time.
    BusClient(const BusClient&) = delete;
    BusClient& operator=(const BusClient&) = delete;

    bool connected() const { return m_bus != nullptr; }
    // Lends the connection without giving it away. A signal emitted on it carries this
    // connection's own unique name as sender, which is what the case with a foreign sender needs.
    sd_bus* get() const { return m_bus; }
    /** Who plays the desktop: the stand-in portal, or the stand-in backend behind the real portal. */
    void setDesktop(const char* name) { m_desktop = name; }

    /** Whether the portal offers the registry of app ids (xdg-desktop-portal 1.19.3 and later). */
    bool portalHasRegistry()
    {
        sd_bus_message* reply = nullptr;
        // Only the success of the call counts; the version in the reply is not read. Every failure
        // gives false, also when no portal is on the bus, so the answer means something only once
        // the portal is up.
        const int r = sd_bus_call_method(m_bus, portalName, portalPath, "org.freedesktop.DBus.Properties", "Get",
                                         nullptr, &reply, "ss", "org.freedesktop.host.portal.Registry", "version");
        sd_bus_message_unref(reply);
        return r >= 0;
    }

    // Puts the question to the bus itself and not to the service, so asking never makes D-Bus
    // start a service that could be activated. A call that fails counts as no owner, which suits
    // the loops that ask again until the name appears or goes.
    bool hasOwner(const char* name)
    {
        sd_bus_message* reply = nullptr;
        // An int and not a bool, because sd-bus writes a whole int for the type "b"; a bool would
        // be too small for it.
        int owned = 0;
        if (sd_bus_call_method(m_bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                               "NameHasOwner", nullptr, &reply, "s", name) >= 0) {
            sd_bus_message_read(reply, "b", &owned);
        }
        sd_bus_message_unref(reply);
        return owned != 0;
    }

    /** Has the stand-in send Activated for @p session ("": the last one opened) and @p id; "" or what failed. */
    QString activate(const QString& session, const char* id)
    {
        // The QByteArray made by toUtf8() lives until the end of the full expression, so the
        // pointer stays valid throughout the blocking call. Stored in a variable beforehand, the
        // pointer would dangle.
        return control("Activate", "ss", session.toUtf8().constData(), id);
    }

    /** Has the user give shortcut @p id of @p session ("": the last one opened) the keys @p trigger. */
    QString changeTrigger(const QString& session, const char* id, const char* trigger)
    {
        return control("ChangeTrigger", "sss", session.toUtf8().constData(), id, trigger);
    }

    /** Has the desktop end @p session ("": the last one opened). */
    QString closeSession(const QString& session) { return control("CloseSession", "s", session.toUtf8().constData()); }

    /** The shortcut sessions the stand-in holds open. */
    QStringList sessions()
    {
        sd_bus_message* reply = nullptr;
        QStringList open;
        // A failed call and a desktop without sessions both give an empty list. Tests that are
        // about a session going away mostly check first that there was exactly one.
        if (sd_bus_call_method(m_bus, m_desktop, controlPath, controlInterface, "Sessions", nullptr, &reply, "") >= 0) {
            char** paths = nullptr;
            // sd-bus hands over a null-terminated array that belongs to the caller: each string is
            // freed once it is copied, then the array. For an empty list the pointer may stay
            // null, hence the check before the loop.
            if (sd_bus_message_read_strv(reply, &paths) >= 0 && paths != nullptr) {
                for (char** path = paths; *path != nullptr; ++path) {
                    open << QString::fromUtf8(*path);
                    free(*path);
                }
                free(paths);
            }
        }
        sd_bus_message_unref(reply);
        return open;
    }

private:
    // The arguments go through C varargs, so they must match the letters in types exactly: each
    // "s" takes a const char*, never a QString. Success gives an empty string, so tests compare
    // with QString() and a failure shows its reason in the test's output.
    template <typename... Args> QString control(const char* member, const char* types, Args... args)
    {
        sd_bus_error error = SD_BUS_ERROR_NULL;
        const int r = sd_bus_call_method(m_bus, m_desktop, controlPath, controlInterface, member, &error, nullptr,
                                         types, args...);
        QString result;
        if (r < 0) {
            // Prefers the text that came with the D-Bus error. Without one, the negative return
            // value is an errno turned round, so -r gives strerror() its number.
            result = QStringLiteral("%1: %2").arg(
                QString::fromLatin1(member),
                QString::fromUtf8(error.message != nullptr ? error.message : strerror(-r)));
        }
        // Frees the strings the error holds, so it must come after the message has been copied
        // into result.
        sd_bus_error_free(&error);
        return result;
    }

    sd_bus* m_bus = nullptr;
    const char* m_desktop = portalName;
};

/** Hands the connection what arrives until @p done holds or the time is up. */
bool pumpUntil(SdBusConnection& bus, const std::function<bool()>& done, int timeoutMs = settleMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        // Dispatching comes before the first look at the clock, so what has already arrived is
        // handled, and done() is asked at least once, even with a time-out of 0.
        bus.dispatch();
        if (done()) {
            return true;
        }
        const qint64 left = timeoutMs - timer.elapsed();
        if (left <= 0) {
            return false;
        }
        pollfd descriptor{bus.descriptor(), POLLIN, 0};
        poll(&descriptor, 1, static_cast<int>(std::min<qint64>(left, 50)));
    }
}

// The condition never holds, so this always takes the full time, and the false that comes back is
// expected. It is for showing that something does not happen; to wait for an event, pumpUntil()
// returns sooner.
void pumpFor(SdBusConnection& bus, int milliseconds)
{
    pumpUntil(
        bus, [] { return false; }, milliseconds);
}

/** What a shortcut told the program. */
struct Heard {
    int presses = 0;
    // In order of arrival, so tests address the answers by index. What bind() returns directly is
    // not in here: after a first bind that works, the list holds one entry, Bound, and not the
    // Pending before it.
    std::vector<ShortcutBinding> bindings;
};

// Both callbacks keep a reference to heard, so it has to stay at its place while the shortcut can
// still call them. Call this before bind(), so that no answer finds the callbacks unset.
void listen(GlobalShortcut& shortcut, Heard& heard)
{
    shortcut.setPressedCallback([&heard] { ++heard.presses; });
    shortcut.setBindingCallback([&heard](const ShortcutBinding& binding) { heard.bindings.push_back(binding); });
}

/** Our shortcut, the connection it answers on, and what it told the program. */
struct Subject {
    // The tests unpack this struct as [bus, shortcut, heard], which goes by position: a member
    // added or moved here changes what those names mean. The bus, declared first, is released
    // last, after the shortcut that uses it.
    std::shared_ptr<SdBusConnection> bus;
    std::unique_ptr<PortalGlobalShortcut> shortcut;
    Heard heard;
};

// Turns the state into a word so that a failing QCOMPARE prints "Refused" and not a bare failure.
// The switch has no default, which lets a compiler point out a state added later; a value outside
// the enumeration gives "?".
QString stateName(ShortcutBinding::State state)
{
    switch (state) {
    case ShortcutBinding::State::Bound:
        return QStringLiteral("Bound");
    case ShortcutBinding::State::Pending:
        return QStringLiteral("Pending");
    case ShortcutBinding::State::Taken:
        return QStringLiteral("Taken");
    case ShortcutBinding::State::UnknownKey:
        return QStringLiteral("UnknownKey");
    case ShortcutBinding::State::Refused:
        return QStringLiteral("Refused");
    }
    return QStringLiteral("?");
}

} // namespace

// Each test gets a bus, a directory and a client of its own from init(), and cleanup() takes them
// down again; only m_python lasts for the whole run. A test starts its portal, binds, and then
// alternates between making the desktop act through m_client and pumping the shortcut's
// connection, since the shortcut's callbacks run only while that connection is dispatched.
class TestPortalShortcut : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A skip in initTestCase() skips every test of the class, so the tests themselves can
        // count on both the bus daemon and a working Python.
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty()) {
            QSKIP("dbus-daemon is not installed (package dbus-daemon)");
        }
        // The stand-in needs Debian's python3-dbus and python3-gi, installed for the system's Python.
        m_python = pythonThatRuns(QStringLiteral("import dbus; from gi.repository import GLib"), true);
        if (m_python.isEmpty()) {
            QSKIP("python3-dbus and python3-gi are not installed (packages python3-dbus, python3-gi)");
        }
    }

    void init()
    {
        // The order matters: the bus is started with the directory's path, the environment needs
        // the bus's address, and the client connects to that address. A failed check ends init()
        // at once, and QtTest then does not run the test function.
        m_directory = std::make_unique<QTemporaryDir>();
        QVERIFY(m_directory->isValid());
        QString whyNot;
        m_privateBus = std::make_unique<PrivateBus>();
        m_address = m_privateBus->start(m_directory->path(), whyNot);
        QVERIFY2(!m_address.isEmpty(), qPrintable(whyNot));
        // The shortcut's own connection, opened as the program opens it, reaches the private bus only.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
        // A second connection beside the one the shortcut opens. Blocking calls on it do not
        // dispatch the shortcut's connection, so the program's side sees its messages only when a
        // test pumps it.
        m_client = std::make_unique<BusClient>(m_address);
        QVERIFY(m_client->connected());
    }

    void cleanup()
    {
        // Runs after failed tests too, so a portal left running is ended here whatever happened.
        // The processes go before the bus they are connected to, and the directory with their logs
        // goes last. Both QProcess members are used again by the next test, which can start them
        // only when they are not running.
        if (m_frontend.state() != QProcess::NotRunning) {
            m_frontend.terminate();
            m_frontend.waitForFinished(10'000);
        }
        if (m_portal.state() != QProcess::NotRunning) {
            m_portal.terminate();
            m_portal.waitForFinished(10'000);
        }
        m_client.reset();
        m_privateBus.reset();
        m_directory.reset();
    }

    // Modifiers are expected in the fixed order CTRL, ALT, SHIFT, LOGO, then the key, all joined
    // by "+": all four with "K" give "CTRL+ALT+SHIFT+LOGO+k". An empty trigger means the key
    // cannot be expressed, whatever the modifiers are.
    void trigger_data()
    {
        QTest::addColumn<KeyCombination>("keys");
        QTest::addColumn<QString>("trigger");
        QTest::newRow("letter, lower case") << ctrlAltP << "CTRL+ALT+p";
        QTest::newRow("every modifier") << keys(true, true, true, true, "K") << "CTRL+ALT+SHIFT+LOGO+k";
        QTest::newRow("digit") << keys(false, false, false, true, "7") << "LOGO+7";
        QTest::newRow("function key") << keys(false, false, true, false, "F12") << "SHIFT+F12";
        QTest::newRow("highest function key") << keys(true, false, false, false, "F35") << "CTRL+F35";
        QTest::newRow("page up") << keys(true, false, false, false, "PgUp") << "CTRL+Page_Up";
        QTest::newRow("backspace") << keys(false, true, false, false, "Backspace") << "ALT+BackSpace";
        QTest::newRow("escape") << keys(true, false, false, false, "Esc") << "CTRL+Escape";
        QTest::newRow("space") << keys(true, true, false, false, "Space") << "CTRL+ALT+space";
        QTest::newRow("scroll lock") << keys(false, false, false, false, "ScrollLock") << "Scroll_Lock";
        QTest::newRow("comma") << keys(true, false, false, false, ",") << "CTRL+comma";
        QTest::newRow("plus") << keys(true, false, false, false, "+") << "CTRL+plus";
        QTest::newRow("backslash") << keys(false, true, false, false, "\\") << "ALT+backslash";
        // F35 above is the highest function key that has a trigger and F0 below is no key, so
        // these rows hold both ends of the range.
        QTest::newRow("no such function key") << keys(true, false, false, false, "F36") << "";
        QTest::newRow("F0") << keys(true, false, false, false, "F0") << "";
        QTest::newRow("letter beyond ASCII") << keys(true, false, false, false, "\xc3\x84") << "";
        QTest::newRow("lower-case letter is not Qt's text") << keys(true, false, false, false, "p") << "";
        QTest::newRow("no key") << keys(true, true, false, false, "") << "";
    }

    void trigger()
    {
        QFETCH(KeyCombination, keys);
        QFETCH(QString, trigger);
        QCOMPARE(QString::fromStdString(quivvo::platform::portalTrigger(keys)), trigger);
    }

    void boundThenPressed_data()
    {
        QTest::addColumn<QString>("assigned");
        QTest::addColumn<QString>("detail");
        QTest::newRow("the keys asked for") << ""
                                            << "CTRL+ALT+p";
        QTest::newRow("keys the user chose instead") << "Meta+Shift+K"
                                                     << "Meta+Shift+K";
    }

    void boundThenPressed()
    {
        QFETCH(QString, assigned);
        QFETCH(QString, detail);
        QStringList arguments{QStringLiteral("--shortcuts"), QStringLiteral("accept")};
        if (!assigned.isEmpty()) {
            arguments << QStringLiteral("--assign-trigger") << assigned;
        }
        startPortal(arguments);
        auto bus = SdBusConnection::openUser();
        QVERIFY(bus);
        auto shortcut = PortalGlobalShortcut::create(bus, testAppId);
        QVERIFY(shortcut);
        QCOMPARE(shortcut->version(), 1U);
        Heard heard;
        listen(*shortcut, heard);

        // The call returns before the desktop has decided, so it can only say Pending. The outcome
        // arrives through the binding callback while pumpUntil() dispatches the connection.
        const ShortcutBinding asked = shortcut->bind(ctrlAltP);
        QCOMPARE(stateName(asked.state), QStringLiteral("Pending"));
        QVERIFY(pumpUntil(*bus, [&] { return !heard.bindings.empty(); }));
        QCOMPARE(heard.bindings.size(), 1U);
        QCOMPARE(stateName(heard.bindings[0].state), QStringLiteral("Bound"));
        QCOMPARE(QString::fromStdString(heard.bindings[0].detail), detail);

        // What the desktop was asked for, as its dialog shows it.
        const QJsonObject bindCall = loggedCall(QStringLiteral("GlobalShortcuts.BindShortcuts"));
        // Compared as variants, with JSON arrays as lists and objects as maps, so the whole
        // request is checked at once: exactly one shortcut, with its id and exactly these two
        // options. An extra shortcut or option fails the test as well.
        QCOMPARE(bindCall.value(QStringLiteral("shortcuts")).toVariant(),
                 QVariant(QVariantList{
                     QVariantList{QStringLiteral("toggle-pause"),
                                  QVariantMap{{QStringLiteral("description"),
                                               QStringLiteral("Pause or resume keeping the session awake")},
                                              {QStringLiteral("preferred_trigger"), QStringLiteral("CTRL+ALT+p")}}}}));
        const QStringList open = m_client->sessions();
        QCOMPARE(open.size(), 1);
        QCOMPARE(bindCall.value(QStringLiteral("session")).toString(), open[0]);
        QCOMPARE(bindCall.value(QStringLiteral("parent_window")).toString(), QString());

        QCOMPARE(m_client->activate(QString(), "toggle-pause"), QString());
        QVERIFY(pumpUntil(*bus, [&] { return heard.presses == 1; }));
        QCOMPARE(m_client->activate(QString(), "toggle-pause"), QString());
        QVERIFY(pumpUntil(*bus, [&] { return heard.presses == 2; }));
        // The waits above end as soon as the count is reached, so they would not see a press
        // counted twice. The extra time lets a surplus press or a second binding answer arrive
        // before the exact counts are compared.
        pumpFor(*bus, quietMs);
        QCOMPARE(heard.presses, 2);
        QCOMPARE(heard.bindings.size(), 1U);
    }

    void refused()
    {
        // Even with a user who will refuse, create() succeeds and bind() says Pending: the refusal
        // is known only once the dialog has been answered.
        startPortal({QStringLiteral("--shortcuts"), QStringLiteral("refuse")});
        auto bus = SdBusConnection::openUser();
        auto shortcut = PortalGlobalShortcut::create(bus, testAppId);
        QVERIFY(shortcut);
        Heard heard;
        listen(*shortcut, heard);
        QCOMPARE(stateName(shortcut->bind(ctrlAltP).state), QStringLiteral("Pending"));
        QVERIFY(pumpUntil(*bus, [&] { return !heard.bindings.empty(); }));
        QCOMPARE(stateName(heard.bindings[0].state), QStringLiteral("Refused"));
        QCOMPARE(QString::fromStdString(heard.bindings[0].detail),
                 QStringLiteral("the shortcut was cancelled in the desktop's dialog"));
        // Nothing is left open with the desktop, and a later activation of the dead session means nothing.
        QVERIFY(pumpUntil(*bus, [&] { return m_client->sessions().isEmpty(); }));
        QVERIFY(!loggedCall(QStringLiteral("Session.Close")).isEmpty());
        QCOMPARE(m_client->activate(QString(), "toggle-pause"), QString());
        pumpFor(*bus, quietMs);
        QCOMPARE(heard.presses, 0);
        QCOMPARE(heard.bindings.size(), 1U);
    }

    void othersActivationsIgnored_data()
    {
        QTest::addColumn<QString>("whose");
        QTest::newRow("another session") << "session";
        QTest::newRow("another shortcut id") << "id";
        QTest::newRow("another sender than the portal") << "sender";
    }

    void othersActivationsIgnored()
    {
        QFETCH(QString, whose);
        Subject subject;
        bindOnAcceptingPortal(subject);
        // A QVERIFY that fails inside the helper leaves only the helper, not this test. Without
        // this check the test would go on and read heard.bindings[0] from an empty list. Every
        // test that uses bindOnAcceptingPortal() needs it.
        if (QTest::currentTestFailed()) {
            return;
        }
        auto& [bus, shortcut, heard] = subject;
        QCOMPARE(stateName(heard.bindings[0].state), QStringLiteral("Bound"));
        const QStringList open = m_client->sessions();
        QCOMPARE(open.size(), 1);

        if (whose == QLatin1String("session")) {
            // A well-formed path of a session that was never opened here. The sender and the
            // shortcut id are the right ones, so only the session can make the shortcut ignore the
            // signal.
            QCOMPARE(m_client->activate(QStringLiteral("/org/freedesktop/portal/desktop/session/1_99/other"),
                                        "toggle-pause"),
                     QString());
        } else if (whose == QLatin1String("id")) {
            QCOMPARE(m_client->activate(QString(), "open-settings"), QString());
        } else {
            const QByteArray session = open[0].toUtf8();
            // Path, interface, session and id are all as the portal would send them; only the
            // sender differs. The signature stands for session, shortcut id, time stamp and
            // options. The time stamp must be passed as a 64-bit value, because "t" reads 64 bits
            // from the varargs, and the last 0 is the number of options.
            QVERIFY(sd_bus_emit_signal(m_client->get(), portalPath, shortcutsInterface, "Activated", "osta{sv}",
                                       session.constData(), "toggle-pause", std::uint64_t{1}, 0) >= 0);
            // Emitting may only queue the signal. The flush puts it on the bus before the quiet
            // time starts, which would otherwise prove nothing.
            sd_bus_flush(m_client->get());
        }
        pumpFor(*bus, quietMs);
        QCOMPARE(heard.presses, 0);
        // Our own activation after it still counts, so the quiet above was not a deaf shortcut.
        QCOMPARE(m_client->activate(QString(), "toggle-pause"), QString());
        QVERIFY(pumpUntil(*bus, [&] { return heard.presses == 1; }));
    }

    void closedByTheDesktop()
    {
        Subject subject;
        bindOnAcceptingPortal(subject);
        if (QTest::currentTestFailed()) {
            return;
        }
        auto& [bus, shortcut, heard] = subject;
        // The path is noted while the session is open, because the activation further down has to
        // name this session after it has gone.
        const QStringList open = m_client->sessions();
        QCOMPARE(open.size(), 1);

        QCOMPARE(m_client->closeSession(QString()), QString());
        QVERIFY(pumpUntil(*bus, [&] { return heard.bindings.size() == 2; }));
        QCOMPARE(stateName(heard.bindings[1].state), QStringLiteral("Refused"));
        QCOMPARE(QString::fromStdString(heard.bindings[1].detail),
                 QStringLiteral("the desktop closed the shortcut session"));
        QCOMPARE(m_client->activate(open[0], "toggle-pause"), QString());
        pumpFor(*bus, quietMs);
        QCOMPARE(heard.presses, 0);
        QCOMPARE(heard.bindings.size(), 2U);
        // The desktop ended it: no Close goes back for it.
        QVERIFY(loggedCall(QStringLiteral("Session.Close")).isEmpty());
    }

    void otherKeysGivenInTheDesktopsSettings()
    {
        Subject subject;
        bindOnAcceptingPortal(subject);
        if (QTest::currentTestFailed()) {
            return;
        }
        auto& [bus, shortcut, heard] = subject;

        QCOMPARE(m_client->changeTrigger(QString(), "toggle-pause", "Meta+F8"), QString());
        // The first entry is the answer to the bind, the second the news of the changed keys. The
        // state stays Bound and only the detail moves, from "CTRL+ALT+p" to "Meta+F8".
        QVERIFY(pumpUntil(*bus, [&] { return heard.bindings.size() == 2; }));
        QCOMPARE(stateName(heard.bindings[1].state), QStringLiteral("Bound"));
        QCOMPARE(QString::fromStdString(heard.bindings[1].detail), QStringLiteral("Meta+F8"));
        // Another shortcut's change, or one that leaves our keys as they are, is no news.
        QCOMPARE(m_client->changeTrigger(QString(), "open-settings", "Meta+F9"), QString());
        QCOMPARE(m_client->changeTrigger(QString(), "toggle-pause", "Meta+F8"), QString());
        pumpFor(*bus, quietMs);
        QCOMPARE(heard.bindings.size(), 2U);
        // The keys still work.
        QCOMPARE(m_client->activate(QString(), "toggle-pause"), QString());
        QVERIFY(pumpUntil(*bus, [&] { return heard.presses == 1; }));
    }

    void releaseClosesTheSession_data()
    {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("release()") << false;
        QTest::newRow("the object goes") << true;
    }

    void releaseClosesTheSession()
    {
        QFETCH(bool, destroy);
        Subject subject;
        bindOnAcceptingPortal(subject);
        if (QTest::currentTestFailed()) {
            return;
        }
        auto& [bus, shortcut, heard] = subject;
        const QStringList open = m_client->sessions();
        QCOMPARE(open.size(), 1);

        if (destroy) {
            // Destroys only the shortcut. The connection is shared with the Subject and lives on,
            // so it can still be pumped while the closing of the session is awaited.
            shortcut.reset();
        } else {
            shortcut->release();
        }
        QVERIFY(pumpUntil(*bus, [&] { return m_client->sessions().isEmpty(); }));
        // The log gives the object path that Close was called on, so this checks that our own
        // session was closed, and by a request rather than by the connection going away.
        QCOMPARE(loggedCall(QStringLiteral("Session.Close")).value(QStringLiteral("path")).toString(), open[0]);
        if (!destroy) {
            QCOMPARE(m_client->activate(open[0], "toggle-pause"), QString());
            pumpFor(*bus, quietMs);
            QCOMPARE(heard.presses, 0);
        }
    }

    void bindingAgainReplacesTheSession()
    {
        Subject subject;
        bindOnAcceptingPortal(subject);
        if (QTest::currentTestFailed()) {
            return;
        }
        auto& [bus, shortcut, heard] = subject;
        const QStringList first = m_client->sessions();
        QCOMPARE(first.size(), 1);

        // Bound again without a release() in between: the shortcut itself has to give up the old
        // session. The same callbacks stay in use, so the new answer becomes the second entry.
        QCOMPARE(stateName(shortcut->bind(keys(false, false, true, true, "F9")).state), QStringLiteral("Pending"));
        QVERIFY(pumpUntil(*bus, [&] { return heard.bindings.size() == 2; }));
        QCOMPARE(stateName(heard.bindings[1].state), QStringLiteral("Bound"));
        QCOMPARE(QString::fromStdString(heard.bindings[1].detail), QStringLiteral("SHIFT+LOGO+F9"));
        const QStringList second = m_client->sessions();
        QCOMPARE(second.size(), 1);
        QVERIFY(second[0] != first[0]);
        // The old session's activations are over; the new one's count.
        QCOMPARE(m_client->activate(first[0], "toggle-pause"), QString());
        QCOMPARE(m_client->activate(second[0], "toggle-pause"), QString());
        // The old session's activation is sent first, and messages from one sender arrive in
        // order. The wait accepts one press or more, so that a wrongly counted old one ends it
        // too; the exact comparison after the quiet time then tells one from two.
        QVERIFY(pumpUntil(*bus, [&] { return heard.presses >= 1; }));
        pumpFor(*bus, quietMs);
        QCOMPARE(heard.presses, 1);
    }

    void aRestartedPortalIsFollowed()
    {
        Subject subject;
        bindOnAcceptingPortal(subject);
        if (QTest::currentTestFailed()) {
            return;
        }
        auto& [bus, shortcut, heard] = subject;

        // The desktop's portal ends (an update, a crash), taking the session along without a word: the shortcut
        // is lost. It comes back under a new unique name, and the same keys are asked of it without a word from
        // the program; the new portal's activations count.
        stopPortal();
        QVERIFY(pumpUntil(*bus, [&] { return heard.bindings.size() == 2; }));
        QCOMPARE(stateName(heard.bindings[1].state), QStringLiteral("Refused"));
        QCOMPARE(QString::fromStdString(heard.bindings[1].detail),
                 QStringLiteral("the desktop portal stopped, and the shortcut with it"));
        startPortal({QStringLiteral("--shortcuts"), QStringLiteral("accept")});
        // Four entries tell the whole story: Bound from the first bind, Refused when the portal
        // went, then Pending and Bound from the new one. This Pending comes through the callback
        // because no call to bind() is there to return it.
        QVERIFY(pumpUntil(*bus, [&] { return heard.bindings.size() == 4; }));
        QCOMPARE(stateName(heard.bindings[2].state), QStringLiteral("Pending"));
        QCOMPARE(stateName(heard.bindings[3].state), QStringLiteral("Bound"));
        QCOMPARE(QString::fromStdString(heard.bindings[3].detail), QStringLiteral("CTRL+ALT+p"));
        QCOMPARE(m_client->sessions().size(), 1);
        QCOMPARE(m_client->activate(QString(), "toggle-pause"), QString());
        QVERIFY(pumpUntil(*bus, [&] { return heard.presses == 1; }));
    }

    void aShortcutLetGoIsNotAskedForWhenThePortalIsBack_data()
    {
        QTest::addColumn<bool>("letGoBefore");
        QTest::newRow("let go while the portal ran") << true;
        QTest::newRow("let go while it was gone") << false;
    }

    void aShortcutLetGoIsNotAskedForWhenThePortalIsBack()
    {
        // The two rows let go on either side of the portal's end. In the second, the loss must
        // have been told before release() is called, or the row would not test a shortcut that is
        // waiting for the portal's return.
        QFETCH(bool, letGoBefore);
        Subject subject;
        bindOnAcceptingPortal(subject);
        if (QTest::currentTestFailed()) {
            return;
        }
        auto& [bus, shortcut, heard] = subject;
        if (letGoBefore) {
            shortcut->release();
            QVERIFY(pumpUntil(*bus, [&] { return m_client->sessions().isEmpty(); }));
        }
        stopPortal();
        if (!letGoBefore) {
            QVERIFY(pumpUntil(*bus, [&] { return heard.bindings.size() == 2; }));
            shortcut->release();
        }
        // The number told so far is noted and not written as a constant, since the two rows come
        // here with different histories. What counts is that the portal's return adds nothing to
        // it.
        const auto told = heard.bindings.size();
        startPortal({QStringLiteral("--shortcuts"), QStringLiteral("accept")});
        pumpFor(*bus, quietMs);
        QCOMPARE(heard.bindings.size(), told);
        QVERIFY(m_client->sessions().isEmpty());
    }

    void aPortalNotRunningIsNotStarted()
    {
        // As on a desktop where nothing has needed the portal yet, and D-Bus would start it at the first call: a
        // shortcut is no reason to start one (on a desktop without global shortcuts it would stay for nothing).
        m_log = m_directory->path() + QStringLiteral("/portal.jsonl");
        const QString services = m_directory->path() + QStringLiteral("/services");
        QVERIFY(QDir().mkpath(services));
        QFile file(services + QStringLiteral("/portal.service"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(
            QStringLiteral("[D-BUS Service]\nName=%1\nExec=%2 %3 --log %4 --shortcuts accept\n")
                .arg(QString::fromLatin1(portalName), m_python, QStringLiteral(QUIVVO_FAKE_DESKTOP_SERVICES), m_log)
                .toUtf8());
        // Closing writes out what is still buffered, so the file is complete before the bus that
        // reads the folder is started.
        file.close();
        // The bus from init() was started without the services folder, so a second one replaces
        // it. The client goes first, because it is connected to the bus being replaced, and both
        // the address in the environment and the client are then renewed for the new one.
        m_client.reset();
        m_privateBus = std::make_unique<PrivateBus>();
        const QString folder = m_directory->path() + QStringLiteral("/activating");
        QVERIFY(QDir().mkpath(folder));
        QString whyNot;
        m_address = m_privateBus->start(folder, whyNot, services);
        QVERIFY2(!m_address.isEmpty(), qPrintable(whyNot));
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
        m_client = std::make_unique<BusClient>(m_address);
        // Checked before and after the call, so that a portal already running cannot pass for one
        // the call left alone. The question goes to the bus and does not itself start the service.
        QVERIFY(!m_client->hasOwner(portalName));

        std::vector<std::shared_ptr<EventSource>> sources;
        QVERIFY(!quivvo::platform::portalGlobalShortcut(sources, testAppId));
        QVERIFY(sources.empty());
        QVERIFY(!m_client->hasOwner(portalName));
        QVERIFY(!QFile::exists(m_log));
    }

    void unknownKeyAsksNothing()
    {
        startPortal({QStringLiteral("--shortcuts"), QStringLiteral("accept")});
        auto bus = SdBusConnection::openUser();
        auto shortcut = PortalGlobalShortcut::create(bus, testAppId);
        QVERIFY(shortcut);
        Heard heard;
        listen(*shortcut, heard);
        // F40 lies beyond F35, the highest key with a trigger, so bind() can answer at once. The
        // callback stays silent and no session is requested, which the log confirms below.
        const ShortcutBinding binding = shortcut->bind(keys(true, false, false, false, "F40"));
        QCOMPARE(stateName(binding.state), QStringLiteral("UnknownKey"));
        QVERIFY(QString::fromStdString(binding.detail).contains(QStringLiteral("F40")));
        pumpFor(*bus, quietMs);
        QVERIFY(heard.bindings.empty());
        QVERIFY(loggedCall(QStringLiteral("GlobalShortcuts.CreateSession")).isEmpty());
    }

    void noGlobalShortcuts_data()
    {
        QTest::addColumn<QStringList>("portal");
        QTest::newRow("no portal on the bus") << QStringList();
        QTest::newRow("a portal without global shortcuts")
            << QStringList{QStringLiteral("--portal"), QStringLiteral("grant")};
    }

    void noGlobalShortcuts()
    {
        QFETCH(QStringList, portal);
        if (!portal.isEmpty()) {
            startPortal(portal);
        }
        QVERIFY(!PortalGlobalShortcut::create(SdBusConnection::openUser(), testAppId));
        std::vector<std::shared_ptr<EventSource>> sources;
        QVERIFY(!quivvo::platform::portalGlobalShortcut(sources, testAppId));
        // A failed attempt must not leave its connection in the list, or the event loop would go
        // on listening to a bus nobody uses.
        QVERIFY(sources.empty());
    }

    void platformGetsTheShortcutAndItsConnection()
    {
        startPortal({QStringLiteral("--shortcuts"), QStringLiteral("accept")});
        std::vector<std::shared_ptr<EventSource>> sources;
        auto shortcut = quivvo::platform::portalGlobalShortcut(sources, testAppId);
        QVERIFY(shortcut);
        QCOMPARE(sources.size(), 1U);
        Heard heard;
        listen(*shortcut, heard);
        shortcut->bind(ctrlAltP);
        // The connection handed to the event loop is the one that carries the answer.
        auto* connection = dynamic_cast<SdBusConnection*>(sources[0].get());
        QVERIFY(connection);
        QVERIFY(pumpUntil(*connection, [&] { return !heard.bindings.empty(); }));
        QCOMPARE(stateName(heard.bindings[0].state), QStringLiteral("Bound"));
    }

    // The same flows through Debian's own xdg-desktop-portal, which stands between the program and a desktop's
    // backend as it does on a real desktop: a stand-in backend plays KDE's or GNOME's part.
    void realPortal_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("the user accepts") << "accept";
        QTest::newRow("the user cancels") << "refuse";
    }

    void realPortal()
    {
        QFETCH(QString, answer);
        startBackendBehindRealPortal(answer, true);
        auto bus = SdBusConnection::openUser();
        auto shortcut = PortalGlobalShortcut::create(bus, testAppId);
        QVERIFY(shortcut);
        Heard heard;
        listen(*shortcut, heard);
        QCOMPARE(stateName(shortcut->bind(ctrlAltP).state), QStringLiteral("Pending"));
        QVERIFY(pumpUntil(*bus, [&] { return !heard.bindings.empty(); }));
        // Portals with a registry pass on the name the program gave; older ones name a program outside a sandbox
        // by its systemd scope, which a test has not.
        QCOMPARE(loggedCall(QStringLiteral("GlobalShortcuts.CreateSession")).value(QStringLiteral("app_id")).toString(),
                 m_client->portalHasRegistry() ? QString::fromLatin1(testAppId) : QString());
        const QJsonObject bindCall = loggedCall(QStringLiteral("GlobalShortcuts.BindShortcuts"));
        QCOMPARE(bindCall.value(QStringLiteral("shortcuts")).toVariant(),
                 QVariant(QVariantList{
                     QVariantList{QStringLiteral("toggle-pause"),
                                  QVariantMap{{QStringLiteral("description"),
                                               QStringLiteral("Pause or resume keeping the session awake")},
                                              {QStringLiteral("preferred_trigger"), QStringLiteral("CTRL+ALT+p")}}}}));
        // A refused shortcut has no session, so the presses and the release below apply only to
        // the row that accepts.
        if (answer == QLatin1String("refuse")) {
            QCOMPARE(stateName(heard.bindings[0].state), QStringLiteral("Refused"));
            QCOMPARE(QString::fromStdString(heard.bindings[0].detail),
                     QStringLiteral("the shortcut was cancelled in the desktop's dialog"));
            return;
        }
        QCOMPARE(stateName(heard.bindings[0].state), QStringLiteral("Bound"));
        QCOMPARE(QString::fromStdString(heard.bindings[0].detail), QStringLiteral("CTRL+ALT+p"));
        // The activation is asked of the backend here, so the press has to travel through the real
        // portal before it reaches the shortcut.
        QCOMPARE(m_client->activate(QString(), "toggle-pause"), QString());
        QVERIFY(pumpUntil(*bus, [&] { return heard.presses == 1; }));
        QCOMPARE(m_client->activate(QString(), "toggle-pause"), QString());
        QVERIFY(pumpUntil(*bus, [&] { return heard.presses == 2; }));

        const QStringList open = m_client->sessions();
        QCOMPARE(open.size(), 1);
        shortcut->release();
        QVERIFY(pumpUntil(*bus, [&] { return m_client->sessions().isEmpty(); }));
        // Both paths come from the backend, one from its list of sessions and one from its log, so
        // they can be compared although the program speaks only to the portal.
        QCOMPARE(loggedCall(QStringLiteral("Session.Close")).value(QStringLiteral("path")).toString(), open[0]);
    }

    void realPortalClosedByTheDesktop()
    {
        startBackendBehindRealPortal(QStringLiteral("accept"), true);
        auto bus = SdBusConnection::openUser();
        auto shortcut = PortalGlobalShortcut::create(bus, testAppId);
        QVERIFY(shortcut);
        Heard heard;
        listen(*shortcut, heard);
        shortcut->bind(ctrlAltP);
        QVERIFY(pumpUntil(*bus, [&] { return !heard.bindings.empty(); }));
        // Prints the reason given by the portal if the bind failed; the rest of the test needs a
        // bound shortcut to lose.
        QVERIFY2(heard.bindings[0].state == ShortcutBinding::State::Bound, heard.bindings[0].detail.c_str());
        QCOMPARE(m_client->closeSession(QString()), QString());
        QVERIFY(pumpUntil(*bus, [&] { return heard.bindings.size() == 2; }));
        QCOMPARE(stateName(heard.bindings[1].state), QStringLiteral("Refused"));
        QCOMPARE(QString::fromStdString(heard.bindings[1].detail),
                 QStringLiteral("the desktop closed the shortcut session"));
    }

    void realPortalWithoutTheProgramsDesktopEntry()
    {
        // An installation without its desktop entry: the portal cannot name the program and opens no session.
        startBackendBehindRealPortal(QStringLiteral("accept"), true, false);
        if (!m_client->portalHasRegistry()) {
            QSKIP("this xdg-desktop-portal (before 1.19.3) names programs by their systemd scope, not by a registry");
        }
        auto bus = SdBusConnection::openUser();
        auto shortcut = PortalGlobalShortcut::create(bus, testAppId);
        QVERIFY(shortcut);
        Heard heard;
        listen(*shortcut, heard);
        shortcut->bind(ctrlAltP);
        QVERIFY(pumpUntil(*bus, [&] { return !heard.bindings.empty(); }));
        QCOMPARE(stateName(heard.bindings[0].state), QStringLiteral("Refused"));
        const QString detail = QString::fromStdString(heard.bindings[0].detail);
        // Only the program's own words and the name it gave are compared. What the portal adds
        // after each colon is its own text and may differ between versions.
        QVERIFY2(detail.startsWith(QStringLiteral("opening a shortcut session was refused by the desktop portal: ")) &&
                     detail.contains(
                         QStringLiteral("(it did not take the program's name %1: ").arg(QLatin1StringView(testAppId))),
                 qPrintable(detail));
        // The backend's log has no session request, so the refusal came from the portal itself and
        // the user would have seen no dialog.
        QVERIFY(loggedCall(QStringLiteral("GlobalShortcuts.CreateSession")).isEmpty());
    }

    void realPortalWithoutABackendForShortcuts()
    {
        // Debian 12's GNOME: the portal runs, but no backend of the desktop's offers global shortcuts.
        startBackendBehindRealPortal(QStringLiteral("accept"), false);
        // The helper has waited for the portal's name, so null here cannot mean that the portal is
        // absent: it is there but has no backend for this interface.
        QVERIFY(!PortalGlobalShortcut::create(SdBusConnection::openUser(), testAppId));
    }

private:
    /**
     * The stand-in backend, then Debian's xdg-desktop-portal on the private bus, told of the backend (or of none)
     * through a portal file of the test's own; with @p desktopEntry, the program's desktop entry is where the portal
     * looks for it.
     */
    void startBackendBehindRealPortal(const QString& answer, bool announced, bool desktopEntry = true)
    {
        if (!QFile::exists(QString::fromLatin1(frontend))) {
            QSKIP("xdg-desktop-portal is not installed (package xdg-desktop-portal)");
        }
        // The backend owns its name before the portal starts, because startDesktop() waits for
        // that. From then on portalName belongs to the real portal, which knows nothing of the
        // control interface, so the client is pointed at the backend.
        startDesktop({QStringLiteral("--shortcuts-backend"), answer}, backendName);
        m_client->setDesktop(backendName);
        const QString portals = m_directory->path() + QStringLiteral("/portals");
        QVERIFY(QDir().mkpath(portals));
        if (announced) {
            // UseIn must match XDG_CURRENT_DESKTOP below for the portal to choose this backend.
            // The file closes at the end of the block, before the portal is started. Without it
            // the folder stays empty and the portal finds no backend for shortcuts.
            QFile file(portals + QStringLiteral("/quivvotest.portal"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray("[portal]\nDBusName=") + backendName +
                       "\nInterfaces=org.freedesktop.impl.portal.GlobalShortcuts;\nUseIn=quivvotest\n");
        }
        const QString data = m_directory->path() + QStringLiteral("/data");
        QVERIFY(QDir().mkpath(data + QStringLiteral("/applications")));
        if (desktopEntry) {
            QFile entry(data + QStringLiteral("/applications/%1.desktop").arg(QLatin1StringView(testAppId)));
            QVERIFY(entry.open(QIODevice::WriteOnly));
            // GLib passes over an entry whose program is not to be found.
            entry.write("[Desktop Entry]\nType=Application\nName=quivvoPad\nExec=true\n");
        }
        // Starts from the test's current environment, which already holds the private bus's
        // address from init(). The three additions go to the portal process alone and do not leak
        // into later tests.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_DESKTOP_PORTAL_DIR"), portals);
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data);
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("quivvotest"));
        m_frontend.setProcessEnvironment(environment);
        // Debian 12's portal warns of services a test bus lacks and complains at each CreateSession, whoever calls.
        const QString errors = m_directory->path() + QStringLiteral("/xdg-desktop-portal.stderr");
        m_frontend.setStandardOutputFile(QProcess::nullDevice());
        m_frontend.setStandardErrorFile(errors);
        m_frontend.start(QString::fromLatin1(frontend), {});
        QElapsedTimer timer;
        timer.start();
        // Owning the name is the sign of readiness. The loop gives up when the process has ended
        // or after 15 s, and then shows its error output, or why that could not be read.
        while (!m_client->hasOwner(portalName)) {
            if (m_frontend.state() == QProcess::NotRunning || timer.elapsed() > 15'000) {
                QFile said(errors);
                const QString output = said.open(QIODevice::ReadOnly)
                                           ? QString::fromLocal8Bit(said.readAll())
                                           : QStringLiteral("(its error output cannot be read: %1)").arg(said.errorString());
                QFAIL(qPrintable(QStringLiteral("xdg-desktop-portal did not come up: ") + output));
            }
            // Serves as the pause between two questions, and ends early if the process dies, so a
            // portal that fails at once is noticed at once.
            m_frontend.waitForFinished(50);
        }
    }

    void startPortal(const QStringList& arguments) { startDesktop(arguments, portalName); }

    /** What most cases start from: a stand-in portal that accepts, and our shortcut bound on it to Ctrl+Alt+P. */
    void bindOnAcceptingPortal(Subject& subject)
    {
        startPortal({QStringLiteral("--shortcuts"), QStringLiteral("accept")});
        subject.bus = SdBusConnection::openUser();
        QVERIFY(subject.bus);
        subject.shortcut = PortalGlobalShortcut::create(subject.bus, testAppId);
        QVERIFY(subject.shortcut);
        listen(*subject.shortcut, subject.heard);
        subject.shortcut->bind(ctrlAltP);
        // Checks only that an answer came, not that it was Bound; a test that depends on the state
        // compares heard.bindings[0] itself. On return there is therefore one entry, and the next
        // event becomes the second.
        QVERIFY(pumpUntil(*subject.bus, [&] { return !subject.heard.bindings.empty(); }));
    }

    void startDesktop(const QStringList& arguments, const char* name)
    {
        // Set here so that loggedCall() reads the log of the process started last. A portal
        // started again within a test is given the same path.
        m_log = m_directory->path() + QStringLiteral("/portal.jsonl");
        m_portal.start(m_python, QStringList{QStringLiteral(QUIVVO_FAKE_DESKTOP_SERVICES), QStringLiteral("--address"),
                                             m_address, QStringLiteral("--log"), m_log} +
                                     arguments);
        QElapsedTimer timer;
        timer.start();
        while (!m_client->hasOwner(name)) {
            QVERIFY2(m_portal.state() != QProcess::NotRunning && timer.elapsed() < 15'000,
                     qPrintable(QStringLiteral("the stand-in portal did not come up: ") +
                                QString::fromLocal8Bit(m_portal.readAllStandardError())));
            m_portal.waitForFinished(50);
        }
    }

    void stopPortal()
    {
        m_portal.terminate();
        QVERIFY(m_portal.waitForFinished(10'000));
        QElapsedTimer timer;
        timer.start();
        // The bus may drop the name a moment after the process has ended. Without this wait, a
        // startPortal() that follows could take the old owner for the new portal and return before
        // the new one is up.
        while (m_client->hasOwner(portalName)) {
            QVERIFY2(timer.elapsed() < 10'000, "the stand-in portal's name outlived it");
            QTest::qWait(20);
        }
    }

    /** The stand-in's last record of @p call; empty when it was not made. */
    QJsonObject loggedCall(const QString& call) const
    {
        QFile file(m_log);
        QJsonObject found;
        if (!file.open(QIODevice::ReadOnly)) {
            return found;
        }
        while (!file.atEnd()) {
            // One JSON object per line. A line that does not parse gives an empty object, whose
            // call is the empty string and so matches nothing asked for. Each match replaces the
            // one before, which leaves the last. A missing log gives the same empty result as a
            // call never made.
            const QJsonObject record = QJsonDocument::fromJson(file.readLine()).object();
            if (record.value(QStringLiteral("call")).toString() == call) {
                found = record;
            }
        }
        return found;
    }

    // Found once in initTestCase() and kept for all tests; the members below are renewed or
    // restarted for each test.
    QString m_python;
    std::unique_ptr<QTemporaryDir> m_directory;
    std::unique_ptr<PrivateBus> m_privateBus;
    QString m_address;
    std::unique_ptr<BusClient> m_client;
    QProcess m_portal;
    QProcess m_frontend;
    QString m_log;
};

// Runs the class under a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestPortalShortcut)
#include "tst_portalshortcut.moc"
