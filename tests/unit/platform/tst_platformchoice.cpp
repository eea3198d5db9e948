// Which backend the program gets for a GUI platform and the session it runs in, where no desktop answers.

#include "platform/Log.h"
#include "platform/Platform.h"
#include "PrivateXDisplay.h"

#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <vector>

class TestPlatformChoice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void withoutDesktop_data()
    {
        QTest::addColumn<QString>("guiPlatform");
        QTest::addColumn<QString>("waylandDisplay");
        QTest::addColumn<QString>("display");
        QTest::addColumn<bool>("onWayland"); // what the windows may do follows the toolkit's platform

        // Unit tests run offscreen inside whatever session the developer has: never a real backend there.
        QTest::newRow("offscreen in a Wayland session") << "offscreen"
                                                        << "wayland-0"
                                                        << "" << false;
        QTest::newRow("offscreen in an X session") << "offscreen"
                                                   << ""
                                                   << ":0" << false;
        // A compositor or X server that does not answer leaves the dummy, not a crash and not a hang.
        QTest::newRow("wayland, compositor gone") << "wayland"
                                                  << "quivvo-no-such-compositor"
                                                  << "" << true;
        QTest::newRow("xcb, compositor and X server gone") << "xcb"
                                                           << "quivvo-no-such-compositor"
                                                           << ":97" << false;
        QTest::newRow("xcb without any display") << "xcb"
                                                 << ""
                                                 << "" << false;
    }

    void withoutDesktop()
    {
        QFETCH(QString, guiPlatform);
        QFETCH(QString, waylandDisplay);
        QFETCH(QString, display);
        QFETCH(bool, onWayland);
        QTemporaryDir runtime; // no sockets in it
        QVERIFY(runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        qputenv("WAYLAND_DISPLAY", waylandDisplay.toUtf8());
        qputenv("DISPLAY", display.toUtf8());

        const auto platform = quivvo::platform::createPlatform(guiPlatform.toStdString());
        QCOMPARE(QString::fromStdString(platform->backendName), QStringLiteral("dummy"));
        QVERIFY(platform->idleClock);
        QVERIFY(platform->pointer);
        QVERIFY(platform->appDataFolder);
        QVERIFY(platform->autostart);
        QVERIFY(platform->eventSources.empty());
        // Nor does it reach the user's buses for the lock and power state.
        QVERIFY(dynamic_cast<const quivvo::platform::SilentSessionWatch*>(platform->sessionWatch.get()) != nullptr);
        QVERIFY(platform->notice.empty());
        // A Wayland compositor keeps window positions and knows no double-click on a tray icon.
        QCOMPARE(platform->session.windowPositionsAreOurs, !onWayland);
        QCOMPARE(platform->session.trayClickRestores, onWayland);
        // Only an X11 window needs help to come back from the iconic state; nothing brings windows forward.
        QCOMPARE(bool(platform->session.prepareToShowNormal), guiPlatform == QLatin1String("xcb"));
        QVERIFY(!platform->session.bringToFront);
        // The rules' facts and the shortcut come with real backends only; what the session would allow is told.
        QVERIFY(!platform->processes);
        QVERIFY(!platform->fullScreen);
        QVERIFY(!platform->shortcut);
        QVERIFY(!platform->notifier);
        QCOMPARE(platform->session.frontWindowKnowable, !onWayland);
        QCOMPARE(platform->session.globalShortcuts, !onWayland);
    }

    void x11Session()
    {
        PrivateXDisplay x;
        QString whyNot;
        const QString display = x.start(whyNot);
        if (display.isEmpty()) {
            QSKIP(qPrintable(whyNot));
        }
        QTemporaryDir runtime; // no sockets in it: no buses either
        QVERIFY(runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", runtime.path().toUtf8());
        qputenv("WAYLAND_DISPLAY", "");
        qputenv("DISPLAY", display.toUtf8());
        qputenv("DBUS_SESSION_BUS_ADDRESS", QStringLiteral("unix:path=%1/bus").arg(runtime.path()).toUtf8());
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", QStringLiteral("unix:path=%1/system_bus").arg(runtime.path()).toUtf8());
        std::vector<std::string> lines;
        quivvo::platform::setLogSink(
            [&lines](quivvo::platform::LogLevel, std::string_view line) { lines.emplace_back(line); });

        const auto platform = quivvo::platform::createPlatform("xcb");
        quivvo::platform::setLogSink({});
        QCOMPARE(QString::fromStdString(platform->backendName), QStringLiteral("x11"));
        QVERIFY(platform->processes);
        QVERIFY(platform->fullScreen);
        QVERIFY(platform->shortcut);
        // Without a session bus there are no bubbles: the tray icon's stand in.
        QVERIFY(!platform->notifier);
        QVERIFY(platform->session.frontWindowKnowable);
        QVERIFY(platform->session.globalShortcuts);
        // The grab's own connection is heard by the event loop.
        QCOMPARE(platform->eventSources.size(), std::size_t{1});
        for (const char* expected : {"running programs read from: /proc",
                                     "full-screen window in front told by: _NET_ACTIVE_WINDOW and _NET_WM_STATE",
                                     "global shortcut through: a key grab on the X11 root window",
                                     "notifications go to: nowhere: no session bus"}) {
            QVERIFY2(std::find(lines.begin(), lines.end(), expected) != lines.end(), expected);
        }
    }
};

QTEST_GUILESS_MAIN(TestPlatformChoice)
#include "tst_platformchoice.moc"
