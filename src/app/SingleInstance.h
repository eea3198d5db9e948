#pragma once

#include "ControlRequest.h"

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class QLocalServer;
class QLocalSocket;
class QSocketNotifier;

namespace quivvo {

namespace platform {
class ChannelListener;
class InstanceLock;
} // namespace platform

/**
 * One quivvoPad per user and display. The first start takes a lock beside the channel's socket and listens on
 * the socket; a later start finds the lock held, asks the holder to show its window and ends without touching the
 * settings, so two instances never overwrite each other's settings or nudge twice. The lock, not an answer time,
 * decides: a start that does not get it waits for the holder to answer, or to end and let the lock go.
 *
 * The same socket carries the command line's requests (pause, resume, status, quit; see ControlRequest.h). It
 * lives in a folder only the user can enter, and both ends check that the other runs as the same user; a peer of
 * another user is refused and logged. A connection may send one line of at most maxRequestBytes within
 * requestTimeoutMs, and nothing after it; at most maxConversations are open at once, the oldest let go for a new
 * one beyond that. A failed accept leaves the socket listening. The answer is one line; the client hangs up once
 * it has read it, and a client that does not is let go requestTimeoutMs later.
 */
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    /** Where a session's channel lives: the socket (a pipe name of the same text on Windows) and its lock. */
    struct Place {
        QString socketName;
        QString lockName;
    };
    /** This user's place on this display; empty, with why, when no folder of the user's own can be had. */
    static std::optional<Place> placeForThisSession(QString& whyNot);

    /** Without a place the instance runs alone: it serves nothing and finds nobody. */
    explicit SingleInstance(std::optional<Place> place, QObject* parent = nullptr);
    ~SingleInstance() override;

    /** How long a connection may take to send its request. */
    static constexpr int requestTimeoutMs = 2000;
    /** How many connections are served at once. */
    static constexpr int maxConversations = 16;

    /** What a start came to: this process is the instance now, or the running one showed its window. */
    enum class Claim { Instance, HandedOver };
    /**
     * Takes the lock, or hands over to its holder, waiting as long as the holder neither answers nor ends;
     * @p giveUp is asked between tries (a request to end while waiting) and makes this start end as if handed
     * over. Instance without the lock when no lock can be had at all (then listen() declines).
     */
    Claim claimOrHandOver(const std::function<bool()>& giveUp = {});

    /** What became of a request sent to the running instance. */
    enum class Delivery {
        Answered,
        NoInstance, ///< nobody holds the lock: no instance runs
        NoAnswer,   ///< an instance holds it but did not answer in time
        OtherUsers, ///< the socket is served by a process of another user, which was not asked anything
    };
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
    void acceptWaiting();
    void admit(QLocalSocket* client);
    void serve(QLocalSocket* client);
    /** Ends the oldest open conversation; false when none is open. */
    bool letOldestGo();
    /** Logs @p message once per @p key for the life of the instance, so a flood writes one line. */
    void logOnce(const QString& key, const QString& message);

    std::optional<Place> m_place;
    std::unique_ptr<platform::InstanceLock> m_lock;
    std::unique_ptr<platform::ChannelListener> m_listener;
    QSocketNotifier* m_notifier = nullptr;
    QLocalServer* m_server = nullptr;                   // where the toolkit's named pipe serves instead
    std::deque<QPointer<QLocalSocket>> m_conversations; // oldest first
    QSet<QString> m_logged;
    RequestHandler m_handler;
};

} // namespace quivvo
