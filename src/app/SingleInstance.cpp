#include "SingleInstance.h"

#include "common/Logging.h"
#include "platform/ControlChannel.h"

#include <algorithm>
#include <optional>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

namespace quivvo {

namespace {

const QByteArray showRequest = "show\n";
const QByteArray shownReply = "shown\n";
// Long enough for a busy instance in the middle of a nudge or a dialog; short enough not to keep a user of the
// command line waiting for an instance that hangs.
constexpr int answerTimeoutMs = 3000;
// A start whose instance lock is held but whose holder does not listen yet (it is starting) tries this often.
constexpr int retryMs = 100;
// Connections taken in one turn of the event loop: a flood of them never starves the windows.
constexpr int acceptsPerTurn = 32;
// After a failed accept (too many open files) the waiting connection stays in the backlog; try it again then.
constexpr int acceptRetryMs = 250;

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

/** Whether the process at the other end of @p socket runs as this user; @p peer describes it for the log. */
platform::PeerCheck peerOf(const QLocalSocket& socket, bool weAreServer, std::string& peer)
{
    return platform::checkPeer(std::intptr_t(socket.socketDescriptor()), weAreServer, peer);
}

/** Whether an instance holds the lock at @p lockName: taking it for a moment tells. */
bool lockHeld(const QString& lockName)
{
    std::unique_ptr<platform::InstanceLock> probe;
    std::string whyNot;
    return platform::tryLockInstance(lockName.toStdString(), probe, whyNot) == platform::LockAttempt::HeldElsewhere;
}

} // namespace

std::optional<SingleInstance::Place> SingleInstance::placeForThisSession(QString& whyNot)
{
    std::string problem;
    const std::string folder = platform::privateChannelFolder(problem);
    if (folder.empty()) {
        whyNot = fromStd(problem);
        return std::nullopt;
    }
    // The display the windows go to: the same user on another display (a second seat, a nested session) runs an
    // instance of its own there.
    QString display = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (display.isEmpty()) {
        display = qEnvironmentVariable("DISPLAY");
    }
    display.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    const QString stem =
        QString::fromStdString(folder) + QLatin1Char('/') +
        (display.isEmpty() ? QStringLiteral("quivvoPad") : QStringLiteral("quivvoPad-%1").arg(display));
    return Place{stem + QStringLiteral(".socket"), stem + QStringLiteral(".lock")};
}

SingleInstance::SingleInstance(std::optional<Place> place, QObject* parent) : QObject(parent), m_place(std::move(place))
{
}

SingleInstance::~SingleInstance()
{
    // Conversations first: they belong to the listener that is about to go.
    for (const auto& client : m_conversations) {
        if (client) {
            client->abort();
        }
    }
    delete m_notifier;
    m_listener.reset();
    m_lock.reset(); // last: the socket file is gone before another start may take the lock and make its own
}

SingleInstance::Claim SingleInstance::claimOrHandOver(const std::function<bool()>& giveUp)
{
    if (!m_place) {
        return Claim::Instance;
    }
    bool toldWaiting = false;
    for (;;) {
        std::string whyNot;
        switch (platform::tryLockInstance(m_place->lockName.toStdString(), m_lock, whyNot)) {
        case platform::LockAttempt::Acquired:
            return Claim::Instance;
        case platform::LockAttempt::Failed:
            // Keeping the session awake matters more than being the only one: this start runs, but without the
            // lock it must not listen, lest it take the socket from an instance that has it.
            qCWarning(lcApp).noquote() << "cannot tell whether quivvoPad runs already (" + fromStd(whyNot) +
                                              "); running without the command channel";
            return Claim::Instance;
        case platform::LockAttempt::HeldElsewhere:
            break;
        }
        QByteArray reply;
        switch (ask(showRequest, reply)) {
        case Delivery::Answered:
            if (reply + '\n' == shownReply) {
                return Claim::HandedOver;
            }
            qCWarning(lcApp).noquote() << "the running quivvoPad answered" << QString::fromLatin1(reply.left(80))
                                       << "to \"show\"; running without the command channel";
            return Claim::Instance;
        case Delivery::OtherUsers:
            // Cannot happen in a folder of the user's own, short of another user with the rights to put it there;
            // handing over to it would leave the session unkept.
            qCWarning(lcApp).noquote() << "the socket" << m_place->socketName
                                       << "is served by another user; running without the command channel";
            return Claim::Instance;
        case Delivery::NoInstance:
            // The holder ended between the lock and the question: the lock is free now.
            continue;
        case Delivery::NoAnswer:
            break;
        }
        if (!toldWaiting) {
            toldWaiting = true;
            qCInfo(lcApp).noquote() << QStringLiteral("quivvoPad runs already (it holds %1) but has not answered "
                                                      "yet; waiting for it")
                                           .arg(m_place->lockName);
        }
        if (giveUp && giveUp()) {
            return Claim::HandedOver;
        }
    }
}

SingleInstance::Delivery SingleInstance::ask(const QByteArray& request, QByteArray& reply)
{
    reply.clear();
    if (!m_place) {
        return Delivery::NoInstance;
    }
    const QDeadlineTimer deadline(answerTimeoutMs);
    QLocalSocket socket;
    // An instance that holds the lock may still be on its way to listening: the socket comes soon.
    for (;;) {
        socket.connectToServer(m_place->socketName);
        if (socket.waitForConnected(int(std::max<qint64>(deadline.remainingTime(), 1)))) {
            break;
        }
        socket.abort();
        if (!lockHeld(m_place->lockName)) {
            return Delivery::NoInstance;
        }
        if (deadline.hasExpired()) {
            return Delivery::NoAnswer;
        }
        QThread::msleep(std::min<qint64>(retryMs, deadline.remainingTime()));
    }
    std::string peer;
    if (peerOf(socket, false, peer) != platform::PeerCheck::SameUser) {
        qCWarning(lcApp).noquote() << "refused to talk to" << m_place->socketName << "served by" << fromStd(peer);
        socket.abort();
        return Delivery::OtherUsers;
    }
    socket.write(request);
    if (!socket.waitForBytesWritten(int(std::max<qint64>(deadline.remainingTime(), 1)))) {
        return Delivery::NoAnswer;
    }
    QByteArray received;
    for (;;) {
        received += socket.read(maxReplyBytes + 1 - received.size());
        if (received.contains('\n') || received.size() > maxReplyBytes) {
            break;
        }
        if (deadline.hasExpired() || !socket.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)))) {
            // An instance may hang up right after its answer (an older one does, and any does at its deadline), and
            // a wait that sees the end of the connection says no even where the answer came with it (as on
            // Windows' named pipes): what arrived still counts.
            received += socket.read(maxReplyBytes + 1 - received.size());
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
    if (!m_place) {
        whyNot = QStringLiteral("no channel");
        return false;
    }
    if (!m_lock) {
        whyNot = QStringLiteral("this start does not hold the instance lock");
        return false;
    }
    if (platform::channelHasOwnListener()) {
        std::string problem;
        m_listener = platform::listenOnChannel(m_place->socketName.toStdString(), problem);
        if (!m_listener) {
            whyNot = fromStd(problem);
            return false;
        }
        m_notifier = new QSocketNotifier(m_listener->descriptor(), QSocketNotifier::Read);
        connect(m_notifier, &QSocketNotifier::activated, this, &SingleInstance::acceptWaiting);
        return true;
    }
    // Windows: the toolkit's named pipe, made for this user alone; every client is checked all the same.
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(maxConversations);
    if (!m_server->listen(m_place->socketName)) {
        whyNot = m_server->errorString();
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* client = m_server->nextPendingConnection()) {
            admit(client);
        }
    });
    return true;
}

void SingleInstance::acceptWaiting()
{
    for (int taken = 0; taken < acceptsPerTurn; ++taken) {
        std::string error;
        const int descriptor = m_listener->acceptOne(error);
        if (descriptor < 0) {
            if (!error.empty()) {
                // The connection waits in the backlog; the socket listens on.
                logOnce(QStringLiteral("accept"),
                        QStringLiteral("could not take a connection on the command channel (") + fromStd(error) +
                            QStringLiteral("); still listening"));
                // Short of descriptors, the oldest conversation makes room, as a new one beyond the limit would.
                if (letOldestGo()) {
                    continue;
                }
                // Nothing of ours to give up: until the next try the notifier rests, or it would wake the loop
                // again at once for the same connection.
                m_notifier->setEnabled(false);
                QTimer::singleShot(acceptRetryMs, this, [this] {
                    if (m_notifier) {
                        m_notifier->setEnabled(true);
                    }
                });
            }
            return;
        }
        auto* client = new QLocalSocket(this);
        if (!client->setSocketDescriptor(descriptor)) {
            m_listener->discard(descriptor);
            delete client;
            continue;
        }
        admit(client);
    }
}

void SingleInstance::admit(QLocalSocket* client)
{
    std::string peer;
    const platform::PeerCheck check = peerOf(*client, true, peer);
    if (check != platform::PeerCheck::SameUser) {
        logOnce(QStringLiteral("peer ") + fromStd(peer),
                QStringLiteral("refused a connection on the command channel from ") + fromStd(peer));
        client->abort();
        client->deleteLater();
        return;
    }
    // Too many at once: the oldest goes, so that a flood of silent connections cannot keep a real request out.
    m_conversations.erase(std::remove(m_conversations.begin(), m_conversations.end(), nullptr), m_conversations.end());
    while (int(m_conversations.size()) >= maxConversations) {
        logOnce(QStringLiteral("busy"),
                QStringLiteral("more than %1 connections at once on the command channel; letting the oldest go")
                    .arg(maxConversations));
        letOldestGo();
    }
    m_conversations.emplace_back(client);
    serve(client);
}

bool SingleInstance::letOldestGo()
{
    while (!m_conversations.empty()) {
        const QPointer<QLocalSocket> oldest = m_conversations.front();
        m_conversations.pop_front();
        if (oldest) {
            oldest->abort(); // closes its descriptor now; the conversation ends through its disconnected signal
            return true;
        }
    }
    return false;
}

void SingleInstance::logOnce(const QString& key, const QString& message)
{
    if (m_logged.contains(key)) {
        return;
    }
    m_logged.insert(key);
    qCWarning(lcApp).noquote() << message;
}

void SingleInstance::serve(QLocalSocket* client)
{
    struct Conversation {
        bool replied = false;
        std::optional<ControlRequest::Kind> answered; // the request carried out, once its answer has been sent
        bool ended = false;
    };
    auto conversation = std::make_shared<Conversation>();
    // Qt reads no more than this ahead of us: a client that sends on and on fills its own socket, not our memory.
    client->setReadBufferSize(maxRequestBytes);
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
    // One request a connection, and nothing after it: a client that sends more is not one of ours.
    auto sentTooMuch = [client, hangUp] {
        client->abort();
        hangUp();
    };
    connect(client, &QLocalSocket::readyRead, this, [this, client, answer, conversation, sentTooMuch] {
        if (conversation->ended) {
            return;
        }
        if (conversation->replied) {
            if (client->bytesAvailable() > 0) {
                sentTooMuch();
            }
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
        if (client->bytesAvailable() > 0) {
            sentTooMuch();
            return;
        }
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
        answer(encodeReply(reply),
               reply.kind == ControlReply::Kind::Error ? std::nullopt : std::optional(request->kind));
    });
    // What arrived with the connection was read off before the readyRead connection existed.
    if (client->bytesAvailable() > 0) {
        QMetaObject::invokeMethod(client, &QLocalSocket::readyRead, Qt::QueuedConnection);
    }
}

} // namespace quivvo
