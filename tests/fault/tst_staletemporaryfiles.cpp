/*
 * Checks which files removeStaleTemporaryFiles deletes beside a settings file, and the count it
 * returns. Qt Test takes each row of the data slot through one test, in a new temporary folder, so
 * no row sees another's files. A second test puts a link and a folder with matching names next to
 * one real leftover. Both pass a limit of 10 seconds and set file ages through makeFile.
 */
#include "settings/StaleTemporaryFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using quivvo::removeStaleTemporaryFiles;

class TestStaleTemporaryFiles final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void removesOnlyItsOwnOldFiles_data();
    void removesOnlyItsOwnOldFiles();
    void leavesLinksAndFolders();
};

namespace {

void makeFile(const QString& path, const QDateTime& modified)
{
    // A failed check in here returns from this helper only; the calling test still runs on.
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    file.write("[Settings]\r\n");
    // Written out first: the close would otherwise flush the buffer and make the file new again.
    QVERIFY(file.flush());
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

} // namespace

void TestStaleTemporaryFiles::removesOnlyItsOwnOldFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("ageSeconds");
    QTest::addColumn<bool>("removed");

    QTest::newRow("a killed save's file") << "quivvoPad.ini.aB3xYz" << 60 << true;
    // Its name matches the row above, so only its age, 0 against the limit of 10 seconds, keeps
    // it.
    QTest::newRow("one being written now") << "quivvoPad.ini.aB3xYz" << 0 << false;
    QTest::newRow("five characters") << "quivvoPad.ini.aB3xY" << 60 << false;
    QTest::newRow("seven characters") << "quivvoPad.ini.aB3xYz7" << 60 << false;
    QTest::newRow("punctuation in the suffix") << "quivvoPad.ini.ab-cde" << 60 << false;
    QTest::newRow("another file's save") << "other.ini.aB3xYz" << 60 << false;
    // "backup" has the right six characters, as has "BACKUP"; letters of a single case are not
    // enough, while the digit in "abcde1" makes that one count.
    QTest::newRow("a backup the user made") << "quivvoPad.ini.backup" << 60 << false;
    QTest::newRow("an upper-case word") << "quivvoPad.ini.BACKUP" << 60 << false;
    QTest::newRow("lower case with a digit") << "quivvoPad.ini.abcde1" << 60 << true;
    QTest::newRow("the settings file itself") << "quivvoPad.ini" << 60 << false;
    QTest::newRow("letter case of the name") << "QUIVVOPAD.INI.aB3xYz" << 60 << false;
}

void TestStaleTemporaryFiles::removesOnlyItsOwnOldFiles()
{
    QFETCH(QString, name);
    QFETCH(int, ageSeconds);
    QFETCH(bool, removed);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString settings = dir.filePath(QStringLiteral("quivvoPad.ini"));
    // An hour old, so its age cannot be what saves it from removal.
    makeFile(settings, QDateTime::currentDateTime().addSecs(-3600));
    // The settings file's own row needs no second file; making it again would replace the hour
    // with the row's 60 seconds.
    if (name != QLatin1String("quivvoPad.ini")) {
        makeFile(dir.filePath(name), QDateTime::currentDateTime().addSecs(-ageSeconds));
    }

    QCOMPARE(removeStaleTemporaryFiles(settings, std::chrono::seconds(10)), removed ? 1 : 0);
    QCOMPARE(QFile::exists(dir.filePath(name)), !removed);
    QVERIFY(QFile::exists(settings));
}

void TestStaleTemporaryFiles::leavesLinksAndFolders()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString settings = dir.filePath(QStringLiteral("quivvoPad.ini"));
    const QString target = dir.filePath(QStringLiteral("precious.txt"));
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    makeFile(target, old);
    QVERIFY(QFile::link(target, dir.filePath(QStringLiteral("quivvoPad.ini.Link01"))));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("quivvoPad.ini.Fold01")));
    // The one file that must go: the count of 1 shows that the clean-up ran and passed over the
    // other two.
    makeFile(dir.filePath(QStringLiteral("quivvoPad.ini.Stale1")), old);

    QCOMPARE(removeStaleTemporaryFiles(settings, std::chrono::seconds(10)), 1);
    // Asks about the link itself, since QFile::exists would follow it to the target.
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("quivvoPad.ini.Link01"))).isSymLink());
    QVERIFY(QFile::exists(target));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("quivvoPad.ini.Fold01"))).isDir());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("quivvoPad.ini.Stale1"))));
}

QTEST_GUILESS_MAIN(TestStaleTemporaryFiles)
#include "tst_staletemporaryfiles.moc"
