#pragma once

// An Xvfb of the test's own, with openbox on it where a test needs a window manager; both stopped at the end.

#include <cstdlib>
#include <cstring>
#include <memory>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QStringList>
#include <xcb/xcb.h>

class PrivateXDisplay {
public:
    ~PrivateXDisplay()
    {
        for (QProcess* process : {&m_windowManager, &m_server}) {
            if (process->state() != QProcess::NotRunning) {
                process->terminate();
                process->waitForFinished(10'000);
            }
        }
    }

    /** Starts the server and returns its display name, or "" with the reason in whyNot. */
    QString start(QString& whyNot)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) {
            whyNot = QStringLiteral("Xvfb is not installed (package xvfb)");
            return {};
        }
        // The server writes its display number to standard output once it accepts connections.
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("640x480x24")});
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(10'000)) {
            number += m_server.readAllStandardOutput();
        }
        if (!number.contains('\n')) {
            whyNot = QStringLiteral("Xvfb did not start: ") + QString::fromLocal8Bit(m_server.readAllStandardError());
            return {};
        }
        m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
        return m_display;
    }

    /** Starts openbox on the server and waits until it manages the screen; false, with why, if it does not. */
    bool startWindowManager(QString& whyNot)
    {
        if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) {
            whyNot = QStringLiteral("openbox is not installed (package openbox)");
            return false;
        }
        m_windowManager.setProcessEnvironment(environment());
        m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        xcb_connection_t* connection = xcb_connect(m_display.toLatin1().constData(), nullptr);
        QElapsedTimer timer;
        timer.start();
        bool managed = false;
        while (!managed && timer.elapsed() < 20'000 && m_windowManager.state() != QProcess::NotRunning) {
            managed = hasRootProperty(connection, "_NET_SUPPORTING_WM_CHECK");
            if (!managed) {
                m_windowManager.waitForFinished(50);
            }
        }
        xcb_disconnect(connection);
        if (!managed) {
            whyNot = QStringLiteral("openbox did not come up: ") +
                     QString::fromLocal8Bit(m_windowManager.readAllStandardError());
        }
        return managed;
    }

    /** The environment of a program that runs on this display. */
    QProcessEnvironment environment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return environment;
    }

    /** Runs a program on this display to its end; its exit code, -1 when it did not run. */
    int run(const QString& program, const QStringList& arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(environment());
        process.start(program, arguments);
        if (!process.waitForFinished(20'000) || process.exitStatus() != QProcess::NormalExit) {
            return -1;
        }
        return process.exitCode();
    }

    static bool hasRootProperty(xcb_connection_t* connection, const char* name)
    {
        if (xcb_connection_has_error(connection) != 0) {
            return false;
        }
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr);
        if (atom == nullptr || atom->atom == XCB_ATOM_NONE) {
            std::free(atom);
            return false;
        }
        xcb_get_property_reply_t* property = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, root, atom->atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr);
        const bool present = property != nullptr && property->type != XCB_ATOM_NONE;
        std::free(property);
        std::free(atom);
        return present;
    }

private:
    QProcess m_server;
    QProcess m_windowManager;
    QString m_display;
};
