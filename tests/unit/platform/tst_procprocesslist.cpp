// The user's running programs as ProcProcessList reads them: from the real /proc, with programs of the test's own
// started, renamed, deleted while running and run as another user, and from made-up /proc trees for what a real
// one rarely shows (an unreadable exe link, an entry that is a link, files larger than the bound).

#include "platform/linux/ProcProcessList.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <pwd.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using quivvo::platform::executableNameFromLink;
using quivvo::platform::ProcProcessList;

namespace {

// At 16 characters this is one longer than the 15 the kernel keeps in comm, so a name taken from
// there would not match.
constexpr const char* testProgram = "Quivvo-Test-Prog";

// Compares the whole name, case included, so a cut or lengthened name counts as not listed.
bool listed(const std::vector<std::string>& names, const QString& name)
{
    return std::find(names.begin(), names.end(), name.toStdString()) != names.end();
}

/** Waits until the list holds @p name or not, as @p wanted says; the list is read afresh each time. */
bool listedSoon(const QString& name, bool wanted)
{
    // Gives up after 200 reads with 10 ms between them, about two seconds plus the reading. With
    // wanted false the first read without the name is enough; it does not show that the name stays
    // away.
    const ProcProcessList list;
    for (int tries = 0; tries < 200; ++tries) {
        if (listed(list.runningExecutables(), name) == wanted) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

/** A copy of sleep under another name in @p folder; "" when there is no sleep to copy. */
QString copyOfSleep(const QString& folder, const QString& name)
{
    // A copy and not a link, because the kernel's exe link tells the resolved file: a link would
    // be listed as sleep. QFile::copy does not overwrite, so a file already there also gives "",
    // which the callers take as a reason to skip.
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    const QString copy = folder + QLatin1Char('/') + name;
    if (sleep.isEmpty() || !QFile::copy(sleep, copy)) {
        return {};
    }
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    return copy;
}

/** Writes a file of a made-up /proc; false when it cannot. */
bool writeFile(const QString& path, const QByteArray& content)
{
    // Empty content succeeds too: write returns 0 for a size of 0, and an empty file is left
    // behind. The file is closed on return, so the list reads the full content.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

// Qt Test runs each private slot as a test of its own. A slot ending in _data fills the table
// first, and its namesake then runs once per row. A failed QVERIFY or QCOMPARE returns from the
// slot at once, so cleaning up is left to destructors.
class TestProcProcessList : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void namesFromTheKernelsLink_data()
    {
        // QFETCH finds columns by name and type, so both must stay the same here and in the test.
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("name");

        QTest::newRow("a program in a folder") << "/usr/bin/teams"
                                               << "teams";
        QTest::newRow("a name with spaces and a dot") << "/opt/My Apps/blender.exe"
                                                      << "blender.exe";
        QTest::newRow("deleted while it runs") << "/tmp/build/zoom (deleted)"
                                               << "zoom";
        // Only the kernel's " (deleted)", with its one leading space, may go. Of the two spaces
        // after "a b" one belongs to the name, so trimming the result would fail here.
        QTest::newRow("deleted, its name ending in spaces") << "/tmp/a b  (deleted)"
                                                            << "a b ";
    }

    void namesFromTheKernelsLink()
    {
        QFETCH(QString, link);
        QFETCH(QString, name);
        QCOMPARE(QString::fromStdString(executableNameFromLink(link.toStdString())), name);
    }

    void aProgramStartedAndEnded()
    {
        // Declared before the process, so it is destroyed after it: on an early return QProcess
        // first kills the program, then the folder goes.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString program = copyOfSleep(folder.path(), QString::fromLatin1(testProgram));
        if (program.isEmpty()) {
            QSKIP("no sleep to copy");
        }
        // The name must be absent beforehand, or a program left from elsewhere would satisfy the
        // check after the start.
        QVERIFY(listedSoon(QString::fromLatin1(testProgram), false));
        QProcess process;
        process.start(program, {QStringLiteral("60")});
        QVERIFY(process.waitForStarted());
        QVERIFY(listedSoon(QString::fromLatin1(testProgram), true));
        process.kill();
        // Ending the wait also reaps the child. Until then a killed process stays in /proc as a
        // zombie.
        QVERIFY(process.waitForFinished());
        QVERIFY(listedSoon(QString::fromLatin1(testProgram), false));
    }

    void aProgramWhoseFileWasDeleted()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString name = QStringLiteral("Quivvo-Deleted-Prog");
        const QString program = copyOfSleep(folder.path(), name);
        if (program.isEmpty()) {
            QSKIP("no sleep to copy");
        }
        QProcess process;
        process.start(program, {QStringLiteral("60")});
        QVERIFY(process.waitForStarted());
        // Only after waitForStarted: removed any earlier, the file could be gone before it is
        // executed.
        QVERIFY(QFile::remove(program));
        // The kernel now tells the old path with " (deleted)" after it.
        const QString link = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(process.processId()));
        // Makes sure the case is really there; without the suffix the next check would only repeat
        // the plain one.
        QVERIFY2(link.endsWith(QStringLiteral(" (deleted)")), qPrintable(link));
        QVERIFY(listedSoon(name, true));
        process.kill();
        QVERIFY(process.waitForFinished());
    }

    void anotherUsersProgram()
    {
        const passwd* nobody = getpwnam("nobody");
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (getuid() != 0 || nobody == nullptr || setpriv.isEmpty()) {
            QSKIP("needs root, a user 'nobody' and setpriv to run a program as another user");
        }
        // QTemporaryDir opens its folder to the owner alone, so without the wider permissions
        // nobody could not reach the copy.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // Another user may run the copy.
        QVERIFY(QFile::setPermissions(folder.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                         QFile::ReadOther | QFile::ExeOther | QFile::ReadGroup |
                                                         QFile::ExeGroup));
        const QString name = QStringLiteral("Quivvo-Nobodys-Prog");
        const QString program = copyOfSleep(folder.path(), name);
        if (program.isEmpty()) {
            QSKIP("no sleep to copy");
        }
        QProcess process;
        // setpriv changes user and group, drops root's supplementary groups and then executes the
        // copy under the same process id, which is why processId() serves for the checks below.
        process.start(setpriv, {QStringLiteral("--reuid=%1").arg(nobody->pw_uid),
                                QStringLiteral("--regid=%1").arg(nobody->pw_gid), QStringLiteral("--clear-groups"),
                                program, QStringLiteral("60")});
        QVERIFY(process.waitForStarted());
        // setpriv becomes the program: once its exe is the copy, the other user's program runs.
        const QString exe = QStringLiteral("/proc/%1/exe").arg(process.processId());
        // waitForStarted only tells that setpriv runs. Checking the list now could pass merely
        // because the copy has not begun, so this waits up to about five seconds for the exe link
        // to change.
        bool running = false;
        for (int tries = 0; tries < 500 && !running; ++tries) {
            running = QFile::symLinkTarget(exe) == program;
            if (!running) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        QVERIFY2(running, "the program did not start as nobody");
        struct stat status {};
        QCOMPARE(::stat(QStringLiteral("/proc/%1").arg(process.processId()).toLocal8Bit().constData(), &status), 0);
        QCOMPARE(status.st_uid, nobody->pw_uid);
        // One read is enough: the program is known to run and its entry to belong to nobody, so
        // only the owner can explain its absence.
        QVERIFY(!listed(ProcProcessList().runningExecutables(), name));
        process.kill();
        QVERIFY(process.waitForFinished());
    }

    void madeUpProcTrees_data()
    {
        QTest::addColumn<QString>("exeLink");        // "" for none
        QTest::addColumn<QByteArray>("commandLine"); // what cmdline holds; absent when null
        QTest::addColumn<QByteArray>("comm");
        QTest::addColumn<QString>("name"); // what the list shows; "" for nothing

        // The three sources hold three different names, so the result shows which was used. The
        // byte count, here 17, is needed because a plain literal would end at its first NUL.
        QTest::newRow("the exe link first")
            << "/opt/zoom/zoom" << QByteArray("ZoomLauncher\0--x\0", 17) << QByteArray("zoom-main\n") << "zoom";
        QTest::newRow("no exe link: argv[0]'s file name")
            << "" << QByteArray("/usr/bin/python3\0/home/me/render.py\0", 36) << QByteArray("python3\n") << "python3";
        // With no slash in it, the text up to the NUL is kept whole, spaces included, and goes
        // before comm.
        QTest::newRow("a title set by the program")
            << "" << QByteArray("teams: renderer\0", 16) << QByteArray("teams\n") << "teams: renderer";
        // The slash stays: comm is no path, and cutting it like one would give "0:1". Only the
        // newline goes.
        QTest::newRow("no exe link, no command line: comm")
            << "" << QByteArray() << QByteArray("kworker/0:1\n") << "kworker/0:1";
        // Expects the name cut to exactly maxBytesPerFile characters. The row shows a cut only
        // while that bound is below 8192; with a larger one it would fail.
        QTest::newRow("a command line past the bound")
            << "" << QByteArray(8'192, 'x') << QByteArray("long\n")
            << QString(int(ProcProcessList::maxBytesPerFile), QLatin1Char('x'));
        QTest::newRow("nothing tells") << "" << QByteArray() << QByteArray() << "";
    }

    void madeUpProcTrees()
    {
        QFETCH(QString, exeLink);
        QFETCH(QByteArray, commandLine);
        QFETCH(QByteArray, comm);
        QFETCH(QString, name);

        QTemporaryDir proc;
        QVERIFY(proc.isValid());
        const QString process = proc.path() + QStringLiteral("/4242");
        QVERIFY(QDir().mkpath(process));
        // The link may dangle: its target is only text to read, so /opt/zoom/zoom need not exist.
        if (!exeLink.isEmpty()) {
            QVERIFY(QFile::link(exeLink, process + QStringLiteral("/exe")));
        }
        QVERIFY(writeFile(process + QStringLiteral("/cmdline"), commandLine));
        QVERIFY(writeFile(process + QStringLiteral("/comm"), comm));
        // Not processes: what else /proc holds.
        QVERIFY(QDir().mkpath(proc.path() + QStringLiteral("/sys")));
        QVERIFY(writeFile(proc.path() + QStringLiteral("/uptime"), "1.0 2.0\n"));

        const auto names = ProcProcessList(proc.path().toStdString()).runningExecutables();
        if (name.isEmpty()) {
            QVERIFY(names.empty());
        } else {
            // Exactly one name also shows that sys and uptime added nothing.
            QCOMPARE(names.size(), std::size_t{1});
            QCOMPARE(QString::fromStdString(names.front()), name);
        }
    }

    void madeUpEntriesThatAreNotTheUsers()
    {
        QTemporaryDir proc;
        QVERIFY(proc.isValid());
        QTemporaryDir elsewhere;
        QVERIFY(elsewhere.isValid());
        // An entry that is a link to a folder the user owns, which a real /proc never holds: not followed.
        QVERIFY(writeFile(elsewhere.path() + QStringLiteral("/comm"), "planted\n"));
        // If the link were followed, "planted" would appear in the list.
        QVERIFY(QFile::link(elsewhere.path(), proc.path() + QStringLiteral("/100")));
        // The user's own, beside them.
        QVERIFY(QDir().mkpath(proc.path() + QStringLiteral("/101")));
        QVERIFY(writeFile(proc.path() + QStringLiteral("/101/comm"), "mine\n"));
        const passwd* nobody = getpwnam("nobody");
        const bool asRoot = getuid() == 0 && nobody != nullptr;
        if (asRoot) {
            // Another user's process.
            QVERIFY(QDir().mkpath(proc.path() + QStringLiteral("/102")));
            QVERIFY(writeFile(proc.path() + QStringLiteral("/102/comm"), "theirs\n"));
            // Only the folder changes owner; comm inside still belongs to root and can be read. So
            // the entry's own owner has to keep "theirs" out.
            QCOMPARE(::chown(QString(proc.path() + QStringLiteral("/102")).toLocal8Bit().constData(), nobody->pw_uid,
                             nobody->pw_gid),
                     0);
        }
        const auto names = ProcProcessList(proc.path().toStdString()).runningExecutables();
        // Comparing the whole list checks all entries at once: "mine" is there once, and nothing
        // else.
        QCOMPARE(names, std::vector<std::string>{"mine"});
        // Skips only after the comparison, so without root the link and the user's own entry are
        // still checked.
        if (!asRoot) {
            QSKIP("needs root and a user 'nobody' for an entry of another user");
        }
    }

    void noProcAtAll()
    {
        QTemporaryDir proc;
        QVERIFY(proc.isValid());
        // A folder that cannot be opened has to give an empty list; an exception would fail the
        // test.
        QVERIFY(ProcProcessList((proc.path() + QStringLiteral("/missing")).toStdString()).runningExecutables().empty());
    }
};

// Supplies a main with a QCoreApplication and no GUI, so the tests run without a display.
QTEST_GUILESS_MAIN(TestProcProcessList)
#include "tst_procprocesslist.moc"
