// Whether a full-screen window is in front, as X11FullScreen asks the window manager (openbox) on an X server of the
// test's own: windows of the test's own are made full screen and back the way a pager or wmctrl asks for it.

#include "platform/x11/X11FullScreen.h"
#include "PrivateXDisplay.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <QElapsedTimer>
#include <QTest>
#include <thread>
#include <xcb/xcb.h>

using quivvo::platform::X11FullScreen;

namespace {

// How long the window manager may take to act on a request; openbox takes milliseconds.
constexpr int settleMs = 5'000;

QString describe(std::optional<bool> answer)
{
    return answer ? (*answer ? QStringLiteral("full screen") : QStringLiteral("not full screen"))
                  : QStringLiteral("no answer");
}

/** The test's own connection: windows to show, and requests to the window manager about them. */
class Client {
public:
    explicit Client(const QString& display) : m_connection(xcb_connect(display.toLatin1().constData(), nullptr))
    {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~Client() { xcb_disconnect(m_connection); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool connected() const { return xcb_connection_has_error(m_connection) == 0; }

    xcb_window_t showWindow()
    {
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, 10, 10, 200, 150, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_map_window(m_connection, window);
        xcb_flush(m_connection);
        return window;
    }

    void destroy(xcb_window_t window)
    {
        xcb_destroy_window(m_connection, window);
        xcb_flush(m_connection);
    }

    /** Asks the window manager to add or remove the full-screen state, as EWMH has a pager ask. */
    void setFullScreen(xcb_window_t window, bool on)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atom("_NET_WM_STATE");
        message.data.data32[0] = on ? 1 : 0; // _NET_WM_STATE_ADD or _NET_WM_STATE_REMOVE
        message.data.data32[1] = atom("_NET_WM_STATE_FULLSCREEN");
        message.data.data32[3] = 2; // from a pager, which the window manager obeys whatever the focus
        xcb_send_event(m_connection, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(m_connection);
    }

    /**
     * Has the window manager make @p window the active one, as a pager asks, until it says it is: a window mapped
     * while the window manager is still busy starting up may be left without the focus.
     */
    bool activate(xcb_window_t window)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < settleMs) {
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = window;
            message.type = atom("_NET_ACTIVE_WINDOW");
            message.data.data32[0] = 2; // from a pager
            message.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(m_connection, 0, m_root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&message));
            xcb_flush(m_connection);
            for (int tries = 0; tries < 20; ++tries) {
                if (activeWindow() == window) {
                    return true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        return false;
    }

    /** The window the window manager says is active; 0 for none or no word. */
    xcb_window_t activeWindow()
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection, xcb_get_property(m_connection, 0, m_root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 0, 1),
            nullptr);
        xcb_window_t window = 0;
        if (reply != nullptr && xcb_get_property_value_length(reply) >= 4) {
            window = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
        }
        std::free(reply);
        return window;
    }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t value = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return value;
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
};

/** Waits until @p done holds, asking again every few milliseconds. */
bool soon(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > settleMs) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

} // namespace

class TestX11FullScreen : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void noDisplay() { QVERIFY(X11FullScreen::open(":quivvo-no-such-display") == nullptr); }

    void withoutWindowManagerNothingIsTold()
    {
        PrivateXDisplay x;
        QString whyNot;
        const QString display = x.start(whyNot);
        if (display.isEmpty()) {
            QSKIP(qPrintable(whyNot));
        }
        const auto probe = X11FullScreen::open(display.toStdString());
        QVERIFY(probe);
        QCOMPARE(QString::fromStdString(probe->source()), QStringLiteral("_NET_ACTIVE_WINDOW and _NET_WM_STATE"));
        Client client(display);
        QVERIFY(client.connected());
        client.showWindow();
        QCOMPARE(describe(probe->fullScreenInFront()), describe(std::nullopt));
    }

    void theWindowInFront()
    {
        PrivateXDisplay x;
        QString whyNot;
        const QString display = x.start(whyNot);
        if (display.isEmpty()) {
            QSKIP(qPrintable(whyNot));
        }
        if (!x.startWindowManager(whyNot)) {
            QSKIP(qPrintable(whyNot));
        }
        const auto probe = X11FullScreen::open(display.toStdString());
        QVERIFY(probe);
        Client client(display);
        QVERIFY(client.connected());
        // No window yet: none is active.
        QCOMPARE(describe(probe->fullScreenInFront()), describe(std::nullopt));

        const xcb_window_t video = client.showWindow();
        QVERIFY(client.activate(video));
        QCOMPARE(describe(probe->fullScreenInFront()), describe(false));

        client.setFullScreen(video, true);
        QVERIFY2(soon([&] { return probe->fullScreenInFront() == true; }),
                 qPrintable(describe(probe->fullScreenInFront())));

        // Another window in front of the full-screen one.
        const xcb_window_t editor = client.showWindow();
        QVERIFY(client.activate(editor));
        QCOMPARE(describe(probe->fullScreenInFront()), describe(false));

        // Gone again: the full-screen one is in front.
        client.destroy(editor);
        QVERIFY(soon([&] { return client.activeWindow() == video; }));
        QCOMPARE(describe(probe->fullScreenInFront()), describe(true));

        client.setFullScreen(video, false);
        QVERIFY2(soon([&] { return probe->fullScreenInFront() == false; }),
                 qPrintable(describe(probe->fullScreenInFront())));

        // The last window gone: none is active.
        client.destroy(video);
        QVERIFY2(soon([&] { return !probe->fullScreenInFront().has_value(); }),
                 qPrintable(describe(probe->fullScreenInFront())));
    }

    void aServerThatWentAway()
    {
        auto x = std::make_unique<PrivateXDisplay>();
        QString whyNot;
        const QString display = x->start(whyNot);
        if (display.isEmpty()) {
            QSKIP(qPrintable(whyNot));
        }
        const auto probe = X11FullScreen::open(display.toStdString());
        QVERIFY(probe);
        x.reset();
        // Neither an answer nor the end of the program.
        QCOMPARE(describe(probe->fullScreenInFront()), describe(std::nullopt));
        QCOMPARE(describe(probe->fullScreenInFront()), describe(std::nullopt));
    }
};

QTEST_GUILESS_MAIN(TestX11FullScreen)
#include "tst_x11fullscreen.moc"
