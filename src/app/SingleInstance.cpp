#include "SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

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
    QByteArray reply;
    // An instance that does not answer is hung or not ours: this start takes the socket over.
    return ask(showRequest, reply) == Delivery::Answered && reply + '\n' == shownReply;
}

SingleInstance::Delivery SingleInstance::ask(const QByteArray& request, QByteArray& reply)
{
    reply.clear();
    QLocalSocket socket;
    socket.connectToServer(m_socketName);
    if (!socket.waitForConnected(answerTimeoutMs)) {
        return Delivery::NoInstance; // nobody serves the socket
    }
    socket.write(request);
    if (!socket.waitForBytesWritten(answerTimeoutMs)) {
        return Delivery::NoAnswer;
    }
    QByteArray received;
    while (!received.contains('\n') && received.size() <= maxReplyBytes && socket.waitForReadyRead(answerTimeoutMs)) {
        received += socket.readAll();
    }
    const qsizetype end = received.indexOf('\n');
    if (end < 0) {
        return Delivery::NoAnswer;
    }
    reply = received.left(end);
    return Delivery::Answered;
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
            serve(client);
        }
    });
    return true;
}

void SingleInstance::serve(QLocalSocket* client)
{
    connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
    // A client that says nothing, or stops half-way, is let go: it holds nothing up and changes nothing.
    auto* deadline = new QTimer(client);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, client, [client] { client->abort(); client->deleteLater(); });
    deadline->start(requestTimeoutMs);

    auto answer = [client, deadline](const QByteArray& line) {
        deadline->stop();
        client->write(line);
        client->flush();
        client->disconnectFromServer();
    };
    connect(client, &QLocalSocket::readyRead, client, [this, client, answer] {
        // Never more than one request's worth is read: what a client sends beyond it stays in the system's
        // buffer and goes with the connection.
        QByteArray line = client->peek(maxRequestBytes);
        const qsizetype end = line.indexOf('\n');
        if (end < 0) {
            if (line.size() >= maxRequestBytes) {
                answer(encodeReply({ControlReply::Kind::Error, QStringLiteral("request too long"), {}}));
            }
            return; // the rest of the line may still come
        }
        line.truncate(end + 1);
        client->read(line.size());
        QString why;
        const auto request = parseRequest(line, &why);
        if (!request) {
            answer(encodeReply({ControlReply::Kind::Error, why, {}}));
            return;
        }
        if (request->kind == ControlRequest::Kind::Show) {
            Q_EMIT showRequested();
            answer(shownReply);
            return;
        }
        if (!m_handler) {
            answer(encodeReply({ControlReply::Kind::Error, QStringLiteral("not served by this instance"), {}}));
            return;
        }
        answer(encodeReply(m_handler(*request)));
    });
}

} // namespace quivvo
