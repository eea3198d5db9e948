#pragma once

// Runs https_server.py for the length of a test and trusts its throwaway certificate authority in this process.

#include <array>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSslConfiguration>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#ifndef QUIVVO_TEST_SUPPORT_DIR
#error "QUIVVO_TEST_SUPPORT_DIR must name tests/unit/support (target_compile_definitions on the test)"
#endif

namespace quivvo::test {

/** What the server does beyond its fixed paths. */
struct LocalHttpsServerOptions {
    QString document;           ///< a file served as /quivvoUpdate.txt instead of the built-in document
    bool stallDocument = false; ///< /quivvoUpdate.txt never answers
    QString log;                ///< a file to which every request line is appended
};

/**
 * The local update server of the tests. The constructor waits until it listens; check isRunning() (and show
 * errorString() when it is not) before using it. Its CA stays trusted by this process afterwards, which does no
 * harm: the key dies with the temporary folder.
 */
class LocalHttpsServer final {
public:
    enum class Port {
        Trusted,   ///< https with a certificate signed by the trusted test CA
        Untrusted, ///< the same paths behind a self-signed certificate
        Http,      ///< the same paths in plain http
        Silent,    ///< accepts connections and never says a word, not even the TLS handshake
    };

    using Options = LocalHttpsServerOptions;

    explicit LocalHttpsServer(const Options& options = {})
    {
        if (!m_dir.isValid()) {
            m_error = QStringLiteral("no temporary folder: %1").arg(m_dir.errorString());
            return;
        }
        // The server ends with our end of its standard input, so a test that crashes leaves no server behind
        // (and no process holding the test's output open).
        QStringList arguments{QStringLiteral(QUIVVO_TEST_SUPPORT_DIR "/https_server.py"), QStringLiteral("--dir"),
                              m_dir.path(), QStringLiteral("--exit-with-stdin")};
        if (!options.document.isEmpty()) {
            arguments << QStringLiteral("--document") << options.document;
        }
        if (options.stallDocument) {
            arguments << QStringLiteral("--stall-document");
        }
        if (!options.log.isEmpty()) {
            arguments << QStringLiteral("--log") << options.log;
        }
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel); // a Python trace shows in the test log
        m_process.start(QStringLiteral("python3"), arguments);
        if (!m_process.waitForStarted(10'000)) {
            m_error = QStringLiteral("python3 did not start: %1").arg(m_process.errorString());
            return;
        }
        // Making three RSA keys takes a moment, longer under a sanitizer.
        const QDeadlineTimer deadline(60'000);
        while (!m_process.canReadLine() && m_process.state() == QProcess::Running && !deadline.hasExpired()) {
            m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
        }
        if (!m_process.canReadLine()) {
            m_error = QStringLiteral("the server printed no ports (state %1, exit code %2)")
                          .arg(int(m_process.state()))
                          .arg(m_process.exitCode());
            return;
        }
        const QByteArray line = m_process.readLine();
        QJsonParseError parseError;
        const QJsonObject ports = QJsonDocument::fromJson(line, &parseError).object();
        if (parseError.error != QJsonParseError::NoError) {
            m_error = QStringLiteral("unreadable first line %1: %2")
                          .arg(QString::fromUtf8(line).trimmed(), parseError.errorString());
            return;
        }
        const std::pair<Port, const char*> names[] = {
            {Port::Trusted, "https"}, {Port::Untrusted, "untrusted"}, {Port::Http, "http"}, {Port::Silent, "silent"}};
        for (const auto& [which, name] : names) {
            const int number = ports.value(QLatin1String(name)).toInt();
            if (number <= 0 || number > 65535) {
                m_error = QStringLiteral("no port \"%1\" in %2").arg(QLatin1String(name), QString::fromUtf8(line));
                return;
            }
            m_ports[std::size_t(which)] = quint16(number);
        }
        m_caPath = ports.value(QLatin1String("ca")).toString();
        QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
        if (!configuration.addCaCertificates(m_caPath)) {
            m_error = QStringLiteral("cannot read the test CA %1").arg(m_caPath);
            return;
        }
        QSslConfiguration::setDefaultConfiguration(configuration);
        m_running = true;
    }

    ~LocalHttpsServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10'000);
        }
    }

    LocalHttpsServer(const LocalHttpsServer&) = delete;
    LocalHttpsServer& operator=(const LocalHttpsServer&) = delete;

    bool isRunning() const { return m_running && m_process.state() == QProcess::Running; }
    QString errorString() const { return m_error; }

    quint16 port(Port which = Port::Trusted) const { return m_ports[std::size_t(which)]; }
    QString caPath() const { return m_caPath; }

    /** @p path (with its leading slash, percent-encoded where needed) on 127.0.0.1 at the port @p which. */
    QUrl url(const QString& path, Port which = Port::Trusted) const
    {
        const bool plain = which == Port::Http;
        return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                        .arg(plain ? QStringLiteral("http") : QStringLiteral("https"))
                        .arg(port(which))
                        .arg(path));
    }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    std::array<quint16, 4> m_ports{};
    QString m_caPath;
    QString m_error;
    bool m_running = false;
};

} // namespace quivvo::test
