// The command channel's system pieces on Linux: the private folder, the instance lock, the peer check and a
// listener that outlives a failed accept. Run as root (the test command is), some cases act as user "nobody".

#include "ControlChannel.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace quivvo::platform;

namespace {

/** The uid and gid of "nobody", or none when the system has no such user. */
std::optional<std::pair<uid_t, gid_t>> nobody()
{
    const passwd* entry = getpwnam("nobody");
    if (entry == nullptr) {
        return std::nullopt;
    }
    return std::pair{entry->pw_uid, entry->pw_gid};
}

int connectTo(const std::string& path)
{
    const int descriptor = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
    if (connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(descriptor);
        return -1;
    }
    return descriptor;
}

/** The next connection the listener takes within a few seconds; -1 when none comes. */
int acceptSoon(ChannelListener& listener, std::string& error)
{
    for (int tries = 0; tries < 500; ++tries) {
        const int descriptor = listener.acceptOne(error);
        if (descriptor >= 0 || !error.empty()) {
            return descriptor;
        }
        usleep(10000);
    }
    return -1;
}

} // namespace

class TestControlChannel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void folder_data();
    void folder();
    void lockIsExclusiveUntilReleased();
    void lockRefusesALinkInItsPlace();
    void peerOfAnotherUserIsTold();
    void listenerKeepsListeningWhenAcceptFails();
    void listenerRemovesOnlyItsOwnSocket();

private:
    std::unique_ptr<QTemporaryDir> m_folder; // a fresh one for every case and row
    QByteArray m_savedRuntime;
    QByteArray m_savedTemporary;
};

void TestControlChannel::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    m_savedTemporary = qgetenv("TMPDIR");
}

void TestControlChannel::cleanup()
{
    m_folder.reset();
    qputenv("XDG_RUNTIME_DIR", m_savedRuntime);
    qputenv("TMPDIR", m_savedTemporary);
}

void TestControlChannel::folder_data()
{
    // runtime: how the runtime folder is set up ("-" unset, "0700", "0755", "other-owner", "link");
    // fallback: what is at <TMPDIR>/quivvoPad-<uid> beforehand ("-" nothing, "0700", "0755", "other-owner",
    // "link", "file"); expected: "runtime", "fallback" or "refused".
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("expected");
    QTest::newRow("the runtime folder") << "0700"
                                        << "-"
                                        << "runtime";
    QTest::newRow("no runtime folder: made in the temporary folder") << "-"
                                                                     << "-"
                                                                     << "fallback";
    QTest::newRow("no runtime folder: ours already") << "-"
                                                     << "0700"
                                                     << "fallback";
    QTest::newRow("runtime folder open to others: passed over") << "0755"
                                                                << "-"
                                                                << "fallback";
    QTest::newRow("runtime folder of another user: passed over") << "other-owner"
                                                                 << "-"
                                                                 << "fallback";
    QTest::newRow("runtime folder a link: passed over") << "link"
                                                        << "-"
                                                        << "fallback";
    QTest::newRow("fallback open to others") << "-"
                                             << "0755"
                                             << "refused";
    QTest::newRow("fallback made by another user") << "-"
                                                   << "other-owner"
                                                   << "refused";
    QTest::newRow("fallback a link to a folder of ours") << "-"
                                                         << "link"
                                                         << "refused";
    QTest::newRow("fallback a file") << "-"
                                     << "file"
                                     << "refused";
}

void TestControlChannel::folder()
{
    QFETCH(QString, runtime);
    QFETCH(QString, fallback);
    QFETCH(QString, expected);
    const auto other = nobody();
    if ((runtime == QLatin1String("other-owner") || fallback == QLatin1String("other-owner")) &&
        (!other || geteuid() != 0)) {
        QSKIP("needs root and a user 'nobody' to make a folder of another user");
    }
    const QString base = m_folder->path();
    const QString ours = base + QStringLiteral("/ours");
    QVERIFY(QDir().mkpath(ours));
    QVERIFY(chmod(ours.toLocal8Bit(), 0700) == 0);

    const auto prepare = [&](const QString& path, const QString& how) {
        if (how == QLatin1String("file")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            return;
        }
        if (how == QLatin1String("link")) {
            QVERIFY(QFile::link(ours, path));
            return;
        }
        QVERIFY(mkdir(path.toLocal8Bit(), 0700) == 0);
        QVERIFY(chmod(path.toLocal8Bit(), how == QLatin1String("0755") ? 0755 : 0700) == 0);
        if (how == QLatin1String("other-owner")) {
            QVERIFY(chown(path.toLocal8Bit(), other->first, other->second) == 0);
        }
    };
    const QString runtimePath = base + QStringLiteral("/runtime");
    if (runtime == QLatin1String("-")) {
        qunsetenv("XDG_RUNTIME_DIR");
    } else {
        prepare(runtimePath, runtime);
        qputenv("XDG_RUNTIME_DIR", runtimePath.toLocal8Bit());
    }
    const QString temporary = base + QStringLiteral("/tmp");
    QVERIFY(QDir().mkpath(temporary));
    QVERIFY(chmod(temporary.toLocal8Bit(), 01777) == 0);
    qputenv("TMPDIR", temporary.toLocal8Bit());
    const QString fallbackPath = temporary + QStringLiteral("/quivvoPad-%1").arg(geteuid());
    if (fallback != QLatin1String("-")) {
        prepare(fallbackPath, fallback);
    }

    std::string whyNot;
    const QString folder = QString::fromStdString(privateChannelFolder(whyNot));
    if (expected == QLatin1String("refused")) {
        QCOMPARE(folder, QString());
        QVERIFY2(QString::fromStdString(whyNot).contains(fallbackPath), whyNot.c_str());
        // Left as it was found: whoever made it may be relying on it.
        QVERIFY(QFileInfo::exists(fallbackPath) || QFileInfo(fallbackPath).isSymLink());
        return;
    }
    QCOMPARE(folder, expected == QLatin1String("runtime") ? runtimePath : fallbackPath);
    QVERIFY2(whyNot.empty(), whyNot.c_str());
    struct stat info {};
    QCOMPARE(lstat(folder.toLocal8Bit(), &info), 0);
    QVERIFY(S_ISDIR(info.st_mode));
    QCOMPARE(info.st_uid, geteuid());
    QCOMPARE(info.st_mode & 0777, mode_t(0700));
}

void TestControlChannel::lockIsExclusiveUntilReleased()
{
    const std::string name = (m_folder->path() + QStringLiteral("/quivvoPad.lock")).toStdString();
    std::unique_ptr<InstanceLock> first;
    std::string whyNot;
    QCOMPARE(tryLockInstance(name, first, whyNot), LockAttempt::Acquired);
    QVERIFY(first);
    struct stat info {};
    QCOMPARE(stat(name.c_str(), &info), 0);
    QCOMPARE(info.st_mode & 0777, mode_t(0600));

    // Another process, as a second start is: held.
    const pid_t child = fork();
    if (child == 0) {
        std::unique_ptr<InstanceLock> second;
        std::string why;
        _exit(tryLockInstance(name, second, why) == LockAttempt::HeldElsewhere && !second ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    // And within this one, too: each attempt opens the file anew.
    std::unique_ptr<InstanceLock> again;
    QCOMPARE(tryLockInstance(name, again, whyNot), LockAttempt::HeldElsewhere);
    QVERIFY(!again);

    first.reset();
    QCOMPARE(tryLockInstance(name, again, whyNot), LockAttempt::Acquired);

    // A holder that dies, however it dies, lets the lock go.
    again.reset();
    int ready[2];
    QVERIFY(pipe(ready) == 0);
    const pid_t holder = fork();
    if (holder == 0) {
        close(ready[0]);
        std::unique_ptr<InstanceLock> held;
        std::string why;
        const char taken = tryLockInstance(name, held, why) == LockAttempt::Acquired ? 'y' : 'n';
        [[maybe_unused]] const auto written = write(ready[1], &taken, 1);
        pause();
        _exit(0);
    }
    close(ready[1]);
    auto endHolder = qScopeGuard([holder] {
        kill(holder, SIGKILL);
        waitpid(holder, nullptr, 0);
    });
    char taken = 0;
    QCOMPARE(read(ready[0], &taken, 1), ssize_t(1));
    close(ready[0]);
    QCOMPARE(taken, 'y');
    QCOMPARE(tryLockInstance(name, again, whyNot), LockAttempt::HeldElsewhere);
    endHolder.dismiss();
    kill(holder, SIGKILL);
    waitpid(holder, &status, 0);
    QCOMPARE(tryLockInstance(name, again, whyNot), LockAttempt::Acquired);
}

void TestControlChannel::lockRefusesALinkInItsPlace()
{
    // A link where the lock file goes would have us create and lock whatever it points to.
    const QString target = m_folder->path() + QStringLiteral("/elsewhere");
    const QString name = m_folder->path() + QStringLiteral("/quivvoPad.lock");
    QVERIFY(QFile::link(target, name));
    std::unique_ptr<InstanceLock> lock;
    std::string whyNot;
    QCOMPARE(tryLockInstance(name.toStdString(), lock, whyNot), LockAttempt::Failed);
    QVERIFY2(QString::fromStdString(whyNot).contains(name), whyNot.c_str());
    QVERIFY(!QFileInfo::exists(target));
}

void TestControlChannel::peerOfAnotherUserIsTold()
{
    const std::string path = (m_folder->path() + QStringLiteral("/peer.socket")).toStdString();
    std::string whyNot;
    auto listener = listenOnChannel(path, whyNot);
    QVERIFY2(listener, whyNot.c_str());

    // The same user, both ends.
    const int mine = connectTo(path);
    QVERIFY(mine >= 0);
    std::string error;
    int served = -1;
    served = acceptSoon(*listener, error);
    QVERIFY2(served >= 0, error.c_str());
    std::string peer;
    QCOMPARE(checkPeer(served, true, peer), PeerCheck::SameUser);
    QVERIFY2(QString::fromStdString(peer).contains(QStringLiteral("pid %1").arg(getpid())), peer.c_str());
    QCOMPARE(checkPeer(mine, false, peer), PeerCheck::SameUser);
    close(served);
    close(mine);

    // Not a socket at all: nobody can be told.
    const int file = open("/dev/null", O_RDONLY | O_CLOEXEC);
    QCOMPARE(checkPeer(file, true, peer), PeerCheck::Unknown);
    close(file);

    const auto other = nobody();
    if (!other || geteuid() != 0) {
        QSKIP("needs root and a user 'nobody' for a peer of another user");
    }
    // The folder is ours alone; the other user reaches the socket only because this test opens it up.
    QVERIFY(chmod(m_folder->path().toLocal8Bit(), 0755) == 0);
    QVERIFY(chmod(path.c_str(), 0777) == 0);
    int held[2];
    QVERIFY(pipe(held) == 0);
    const pid_t child = fork();
    if (child == 0) {
        close(held[0]);
        if (setgroups(0, nullptr) != 0 || setgid(other->second) != 0 || setuid(other->first) != 0) {
            _exit(90);
        }
        const int theirs = connectTo(path);
        // The other user's side of the check: our listener is a peer of another user to it.
        std::string p;
        const char verdict = theirs >= 0 && checkPeer(theirs, false, p) == PeerCheck::OtherUser ? 'y' : 'n';
        [[maybe_unused]] const auto written = write(held[1], &verdict, 1);
        pause(); // stays connected until killed
        _exit(0);
    }
    close(held[1]);
    // Ended whatever the outcome: it holds this test's standard output open.
    const auto endChild = qScopeGuard([child] {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    });
    char verdict = 0;
    QCOMPARE(read(held[0], &verdict, 1), ssize_t(1));
    close(held[0]);
    QCOMPARE(verdict, 'y');
    served = acceptSoon(*listener, error);
    QVERIFY2(served >= 0, error.c_str());
    QCOMPARE(checkPeer(served, true, peer), PeerCheck::OtherUser);
    QVERIFY2(QString::fromStdString(peer).contains(QStringLiteral("uid %1").arg(other->first)), peer.c_str());
    close(served);
}

void TestControlChannel::listenerKeepsListeningWhenAcceptFails()
{
    const std::string path = (m_folder->path() + QStringLiteral("/busy.socket")).toStdString();
    std::string whyNot;
    auto listener = listenOnChannel(path, whyNot);
    QVERIFY2(listener, whyNot.c_str());
    struct stat info {};
    QCOMPARE(lstat(path.c_str(), &info), 0);
    QVERIFY(S_ISSOCK(info.st_mode));
    QCOMPARE(info.st_mode & 0777, mode_t(0600));

    std::string error;
    QCOMPARE(listener->acceptOne(error), -1);
    QVERIFY2(error.empty(), error.c_str()); // nothing waits: no error

    const int client = connectTo(path);
    QVERIFY(client >= 0);
    // Every descriptor of the process taken: the accept fails as under a flood.
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &saved), 0);
    std::vector<int> filler;
    rlimit tight = saved;
    tight.rlim_cur = 64;
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &tight), 0);
    for (int descriptor; (descriptor = open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;) {
        filler.push_back(descriptor);
    }
    const int failed = listener->acceptOne(error);
    for (const int descriptor : filler) {
        close(descriptor);
    }
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &saved), 0);
    QCOMPARE(failed, -1);
    QVERIFY2(QString::fromStdString(error).contains(QStringLiteral("open files")), error.c_str());

    // Still listening, the file in place, and the connection that waited is taken now.
    QCOMPARE(lstat(path.c_str(), &info), 0);
    const int served = listener->acceptOne(error);
    QVERIFY2(served >= 0, error.c_str());
    const char byte = 'x';
    QCOMPARE(write(client, &byte, 1), ssize_t(1));
    char received = 0;
    pollfd readable{served, POLLIN, 0};
    QCOMPARE(poll(&readable, 1, 5000), 1);
    QCOMPARE(read(served, &received, 1), ssize_t(1));
    QCOMPARE(received, 'x');
    close(served);
    close(client);
}

void TestControlChannel::listenerRemovesOnlyItsOwnSocket()
{
    const std::string path = (m_folder->path() + QStringLiteral("/own.socket")).toStdString();
    std::string whyNot;
    // A socket file left behind by an instance that crashed is replaced.
    const pid_t crashed = fork();
    if (crashed == 0) {
        std::string why;
        auto listening = listenOnChannel(path, why);
        _exit(listening ? 0 : 1); // gone without the destructor's clean-up: the file stays, nobody listens
    }
    int status = 0;
    waitpid(crashed, &status, 0);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QVERIFY(QFileInfo::exists(QString::fromStdString(path)));
    auto listener = listenOnChannel(path, whyNot);
    QVERIFY2(listener, whyNot.c_str());
    const int client = connectTo(path);
    QVERIFY(client >= 0);
    close(client);
    listener.reset();
    QVERIFY(!QFileInfo::exists(QString::fromStdString(path)));

    // Taken over meanwhile (an older version replaces the file): the new owner's file stays.
    listener = listenOnChannel(path, whyNot);
    QVERIFY(listener);
    QCOMPARE(unlink(path.c_str()), 0);
    auto newcomer = listenOnChannel(path, whyNot);
    QVERIFY(newcomer);
    listener.reset();
    QVERIFY(QFileInfo::exists(QString::fromStdString(path)));
    const int stillServed = connectTo(path);
    QVERIFY(stillServed >= 0);
    close(stillServed);
}

QTEST_GUILESS_MAIN(TestControlChannel)
#include "tst_controlchannel.moc"
