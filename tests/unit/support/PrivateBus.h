#pragma once

#include <QFile>
#include <QProcess>
#include <QString>

/**
 * A dbus-daemon of the test's own, listening in @p directory; it starts the services described in
 * @p serviceDirectory when one is given, and none otherwise. Stopped at the end.
 */
class PrivateBus {
public:
    ~PrivateBus() { stop(); }

    /** Starts it and returns its address, or "" with the reason in whyNot. */
    QString start(const QString& directory, QString& whyNot, const QString& serviceDirectory = {})
    {
        const QString config = directory + QStringLiteral("/bus.conf");
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly)) {
            whyNot = QStringLiteral("cannot write ") + config;
            return {};
        }
        file.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                                  " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                                  "<busconfig>\n"
                                  "  <type>session</type>\n"
                                  "  <listen>unix:dir=%1</listen>\n"
                                  "  <auth>EXTERNAL</auth>\n"
                                  "%2"
                                  "  <policy context=\"default\">\n"
                                  "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                                  "    <allow eavesdrop=\"true\"/>\n"
                                  "    <allow own=\"*\"/>\n"
                                  "  </policy>\n"
                                  "</busconfig>\n")
                       .arg(directory, serviceDirectory.isEmpty()
                                           ? QString()
                                           : QStringLiteral("  <servicedir>%1</servicedir>\n").arg(serviceDirectory))
                       .toUtf8());
        file.close();
        m_process.start(QStringLiteral("dbus-daemon"),
                        {QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                         QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
        QByteArray address;
        while (!address.contains('\n') && m_process.waitForReadyRead(10'000)) {
            address += m_process.readAllStandardOutput();
        }
        if (!address.contains('\n')) {
            whyNot = QStringLiteral("dbus-daemon did not start: ") +
                     QString::fromLocal8Bit(m_process.readAllStandardError());
            return {};
        }
        return QString::fromUtf8(address.trimmed());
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
