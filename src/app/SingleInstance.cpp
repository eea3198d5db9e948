#include "SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>

namespace quivvo {

namespace {

const QByteArray showRequest = "show\n";
const QByteArray shownReply = "shown\n";
// Long enough for a busy instance in the middle of a nudge or a dialog; short enough not to keep a user waiting
// when the other side is a socket nobody serves any more.
constexpr int answerTimeoutMs = 3000;

} // namespace

QString SingleInstance::socketNameForThisSession()
{
    // The display the windows go to: the same user on another display (a second seat, a nested session) runs an
    // instance of its own there.
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty()) {
        display = qEnvironmentVariable("DISPLAY");
    }
    display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    // The runtime folder belongs to the user alone, so the socket is out of other users' reach.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
    }
    const QString name = display.isEmpty() ? QStringLiteral("quivvoPad.socket")
                                           : QStringLiteral("quivvoPad-%1.socket").arg(display);
    return QDir::fromNativeSeparators(folder) + QLatin1Char('/') + name;
}

SingleInstance::SingleInstance(QString socketName, QObject* parent) : QObject(parent), m_socketName(std::move(socketName))
{
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::handOver()
{
    QLocalSocket socket;
    socket.connectToServer(m_socketName);
    if (!socket.waitForConnected(answerTimeoutMs)) {
        return false; // nobody serves the socket: this start is the first
    }
    socket.write(showRequest);
    if (!socket.waitForBytesWritten(answerTimeoutMs)) {
        return false;
    }
    QByteArray reply;
    while (!reply.contains('\n') && socket.waitForReadyRead(answerTimeoutMs)) {
        reply += socket.readAll();
    }
    // An instance that does not answer is hung or not ours: this start takes the socket over.
    return reply == shownReply;
}

bool SingleInstance::listen(QString& whyNot)
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_socketName)) {
        // A socket file left by an instance that crashed: handOver() found nobody behind it.
        QLocalServer::removeServer(m_socketName);
        if (!m_server->listen(m_socketName)) {
            whyNot = m_server->errorString();
            return false;
        }
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = m_server->nextPendingConnection()) {
            connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QLocalSocket::readyRead, client, [this, client] {
                if (client->peek(showRequest.size()) != showRequest) {
                    if (client->bytesAvailable() >= showRequest.size() || client->peek(64).contains('\n')) {
                        client->disconnectFromServer(); // not a request of ours
                    }
                    return;
                }
                client->read(showRequest.size());
                Q_EMIT showRequested();
                client->write(shownReply);
                client->flush();
            });
        }
    });
    return true;
}

} // namespace quivvo
