// Where the user's configuration lives, by the XDG base-directory rules.

#include "linux/XdgAppDataFolder.h"

#include <cstdlib>
#include <QTest>

// Sets XDG_CONFIG_HOME and HOME from a table row, asks a new XdgAppDataFolder for its path and
// compares the two. A row sets only the variables it gives a value for, so cleanup() must unset
// both after each row, or a row with "-" would see the values of the row before.
class TestXdgAppDataFolder : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void folder_data();
    void folder();
};

void TestXdgAppDataFolder::cleanup()
{
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("HOME");
}

void TestXdgAppDataFolder::folder_data()
{
    QTest::addColumn<QByteArray>("configHome"); // "-" leaves the variable unset
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QString>("expected");
    QTest::newRow("XDG_CONFIG_HOME wins") << QByteArray("/srv/cfg") << QByteArray("/home/u") << "/srv/cfg";
    QTest::newRow("trailing slashes dropped") << QByteArray("/srv/cfg//") << QByteArray("/home/u") << "/srv/cfg";
    QTest::newRow("unset: HOME/.config") << QByteArray("-") << QByteArray("/home/u") << "/home/u/.config";
    // A set but empty XDG_CONFIG_HOME counts as unset, and the slash that ends HOME must not be
    // doubled.
    QTest::newRow("empty: HOME/.config") << QByteArray("") << QByteArray("/home/u/") << "/home/u/.config";
    QTest::newRow("relative is invalid and ignored") << QByteArray("cfg") << QByteArray("/home/u") << "/home/u/.config";
    QTest::newRow("HOME is the root") << QByteArray("-") << QByteArray("/") << "/.config";
    QTest::newRow("neither: none at all") << QByteArray("-") << QByteArray("-") << "";
    QTest::newRow("relative HOME: none") << QByteArray("-") << QByteArray("home/u") << "";
}

void TestXdgAppDataFolder::folder()
{
    QFETCH(QByteArray, configHome);
    QFETCH(QByteArray, home);
    QFETCH(QString, expected);
    if (configHome != "-") {
        qputenv("XDG_CONFIG_HOME", configHome);
    }
    if (home != "-") {
        qputenv("HOME", home);
    }
    // Made only after the variables are set, so the row holds whether they are read at
    // construction or in roamingPath().
    quivvo::platform::XdgAppDataFolder folder;
    QCOMPARE(QString::fromStdString(folder.roamingPath()), expected);
}

QTEST_APPLESS_MAIN(TestXdgAppDataFolder)
#include "tst_xdgappdatafolder.moc"
