#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace quivvo {

/**
 * One quivvoPad per user and display. The first start listens on a local socket in the user's runtime folder; a
 * later start asks it to show its window and ends without touching the settings, so two instances never
 * overwrite each other's settings or nudge twice. A socket left behind by an instance that crashed is taken over.
 */
class SingleInstance final : public QObject {
    Q_OBJECT
public:
    /** The socket for this user and this display: its full path on Unix, a pipe name of the same text on Windows. */
    static QString socketNameForThisSession();

    explicit SingleInstance(QString socketName, QObject* parent = nullptr);
    ~SingleInstance() override;

    /** Asks a running instance to show its window; true when it did, and this start should end. */
    bool handOver();

    /** Becomes the running instance; false (with why) when the socket cannot be made, which is no reason to stop. */
    bool listen(QString& whyNot);

Q_SIGNALS:
    /** A later start asked for the window. */
    void showRequested();

private:
    QString m_socketName;
    QLocalServer* m_server = nullptr;
};

} // namespace quivvo
