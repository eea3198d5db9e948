#pragma once

#include "ControlRequest.h"

#include <functional>
#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace quivvo {

/**
 * One quivvoPad per user and display. The first start listens on a local socket in the user's runtime folder; a
 * later start asks it to show its window and ends without touching the settings, so two instances never
 * overwrite each other's settings or nudge twice. A socket left behind by an instance that crashed is taken over.
 *
 * The same socket carries the command line's requests (pause, resume, status, quit; see ControlRequest.h). Only
 * the user reaches it. A connection may send one line of at most maxRequestBytes within requestTimeoutMs; a
 * line that is too long, malformed or late gets an error or a closed connection, and changes nothing. The answer
 * is one line; the client hangs up once it has read it, and a client that does not is let go requestTimeoutMs
 * later.
 */
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    /** The socket for this user and this display: its full path on Unix, a pipe name of the same text on Windows. */
    static QString socketNameForThisSession();

    explicit SingleInstance(QString socketName, QObject* parent = nullptr);
    ~SingleInstance() override;

    /** How long a connection may take to send its request. */
    static constexpr int requestTimeoutMs = 2000;

    /** Asks a running instance to show its window; true when it did, and this start should end. */
    bool handOver();

    /** What became of a request sent to the running instance. */
    enum class Delivery { Answered, NoInstance, NoAnswer };
    /** Sends one request line and waits for the reply line, which lands in @p reply without its '\n'. */
    Delivery ask(const QByteArray& request, QByteArray& reply);

    /** Answers the requests other than "show", which raises showRequested; without it they get an error. */
    using RequestHandler = std::function<ControlReply(const ControlRequest& request)>;
    void setRequestHandler(RequestHandler handler) { m_handler = std::move(handler); }

    /** Becomes the running instance; false (with why) when the socket cannot be made, which is no reason to stop. */
    bool listen(QString& whyNot);

Q_SIGNALS:
    /** A later start asked for the window. */
    void showRequested();
    /** A connection answered for @p kind has ended: its client hung up, or was let go after requestTimeoutMs. */
    void conversationEnded(ControlRequest::Kind kind);

private:
    void serve(QLocalSocket* client);

    QString m_socketName;
    QLocalServer* m_server = nullptr;
    RequestHandler m_handler;
};

} // namespace quivvo
