#include "SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <memory>
#include <optional>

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
    for (;;) {
        received += socket.readAll();
        if (received.contains('\n') || received.size() > maxReplyBytes) {
            break;
        }
        if (!socket.waitForReadyRead(answerTimeoutMs)) {
            // An instance may hang up right after its answer (an older one does, and any does at its deadline), and
            // a wait that sees the end of the connection says no even where the answer came with it (as on
            // Windows' named pipes): what arrived still counts.
            received += socket.readAll();
            break;
        }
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
    struct Conversation {
        bool replied = false;
        std::optional<ControlRequest::Kind> answered; // the request carried out, once its answer has been sent
        bool ended = false;
    };
    auto conversation = std::make_shared<Conversation>();
    auto* deadline = new QTimer(client);
    deadline->setSingleShot(true);

    auto hangUp = [this, client, conversation] {
        if (conversation->ended) {
            return;
        }
        conversation->ended = true;
        client->deleteLater();
        if (conversation->answered) {
            Q_EMIT conversationEnded(*conversation->answered);
        }
    };
    connect(client, &QLocalSocket::disconnected, this, hangUp);
    // A client that says nothing, stops half-way or never hangs up is let go: it holds nothing up and changes
    // nothing it has not been answered for.
    connect(deadline, &QTimer::timeout, this, [client, hangUp] {
        client->abort();
        hangUp();
    });
    deadline->start(requestTimeoutMs);

    // The client hangs up once it has read the answer; the instance does not hang up first. A named pipe
    // (Windows) throws away what its client has not read yet when the server end disconnects, and on a busy
    // machine the client often has not.
    auto answer = [client, deadline, conversation](const QByteArray& line, std::optional<ControlRequest::Kind> kind) {
        conversation->replied = true;
        conversation->answered = kind;
        deadline->start(requestTimeoutMs);
        client->write(line);
        client->flush();
    };
    connect(client, &QLocalSocket::readyRead, this, [this, client, answer, conversation] {
        // One request a connection: whatever follows the first is never read, and goes with the connection.
        if (conversation->replied) {
            return;
        }
        QByteArray line = client->peek(maxRequestBytes);
        const qsizetype end = line.indexOf('\n');
        if (end < 0) {
            if (line.size() >= maxRequestBytes) {
                answer(encodeReply({ControlReply::Kind::Error, QStringLiteral("request too long"), {}}), {});
            }
            return; // the rest of the line may still come
        }
        line.truncate(end + 1);
        client->read(line.size());
        QString why;
        const auto request = parseRequest(line, &why);
        if (!request) {
            answer(encodeReply({ControlReply::Kind::Error, why, {}}), {});
            return;
        }
        if (request->kind == ControlRequest::Kind::Show) {
            Q_EMIT showRequested();
            answer(shownReply, request->kind);
            return;
        }
        if (!m_handler) {
            answer(encodeReply({ControlReply::Kind::Error, QStringLiteral("not served by this instance"), {}}), {});
            return;
        }
        const ControlReply reply = m_handler(*request);
        answer(encodeReply(reply), reply.kind == ControlReply::Kind::Error ? std::nullopt
                                                                             : std::optional(request->kind));
    });
}

} // namespace quivvo
