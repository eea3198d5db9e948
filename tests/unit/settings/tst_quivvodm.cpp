/*
 * Checks the settings data module Tdm against a configuration file on disk and a log-on list held
 * in memory. Each test builds its own Fixture, calls getters or setters on the module, and
 * compares the bytes of the file with the exact text it expects. The fake log-on list copies the
 * file's bytes at each call, so a test can tell whether the file was stored before the list was
 * touched. The table-driven tests name a property by text, which readProperty and assignProperty
 * turn into the matching getter or setter.
 */
#include "common/QuivvoError.h"
#include "platform/AppDataFolder.h"
#include "platform/AutostartEntry.h"
#include "settings/uQuivvoDM.h"
#include "SettingsTestSupport.h"

#include <functional>
#include <map>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTest>

using quivvo::QuivvoError;
using quivvo::Tdm;
using quivvo::test::Profile;

namespace {

// Answers with the one path it was given, so the data module's file lands in the test's own folder
// and not in the user's.
class FakeAppDataFolder final : public quivvo::platform::AppDataFolder {
public:
    explicit FakeAppDataFolder(QString path) : m_path(std::move(path)) {}
    std::string roamingPath() override { return m_path.toStdString(); }

private:
    QString m_path;
};

/** A log-on list in memory that notes each call and what the configuration file held at that moment. */
class FakeAutostart final : public quivvo::platform::AutostartEntry {
public:
    struct Call {
        std::string operation;
        std::string name;
        std::string executablePath;
        // Taken before the call changes the list or throws, which is what lets a test prove that
        // the file was stored first.
        QByteArray fileAtCall;
    };

    explicit FakeAutostart(QString iniPath) : m_iniPath(std::move(iniPath)) {}

    bool exists(const std::string& name) override
    {
        // Reading AutoStart() ends up here as well, so tests that count calls do their counting
        // before they read it again.
        m_calls.push_back({"exists", name, {}, Profile::readBytes(m_iniPath)});
        return m_entries.count(name) != 0;
    }
    void write(const std::string& name, const std::string& executablePath) override
    {
        // Noted before the failure switch is looked at: a refused write still shows in m_calls
        // while m_entries stays as it was.
        m_calls.push_back({"write", name, executablePath, Profile::readBytes(m_iniPath)});
        if (failWrites) {
            throw quivvo::platform::AutostartError("cannot write the autostart file: No space left on device");
        }
        m_entries[name] = executablePath;
    }
    void remove(const std::string& name) override
    {
        m_calls.push_back({"remove", name, {}, Profile::readBytes(m_iniPath)});
        if (failRemovals) {
            // The bytes c3 ab are the UTF-8 form of U+00EB. The escape ends at the slash, which is
            // no hex digit.
            throw quivvo::platform::AutostartError(
                "Cannot remove the log-on entry \"/home/zo\xc3\xab/.config/autostart/quivvoPad.desktop\": "
                "Permission denied");
        }
        // Erasing a name that is not in the map does nothing, so removing a missing entry counts
        // as success.
        m_entries.erase(name);
    }

    bool failWrites = false;
    bool failRemovals = false;
    // Entry name to program path. Tests fill it directly to set up an existing entry, which leaves
    // no trace in m_calls.
    std::map<std::string, std::string> m_entries;
    std::vector<Call> m_calls;

private:
    QString m_iniPath;
};

/** A data module on a roaming folder and log-on list of its own. */
struct Fixture {
    // The order of these members matters: they are built from top to bottom, the two fakes take
    // their paths from the profile, and the data module is given both fakes.
    Profile profile;
    FakeAppDataFolder folder{profile.roaming()};
    FakeAutostart autostart{profile.iniPath()};
    Tdm dm;

    // The default path holds a space; autoStartOnRecordsThenWritesEntry expects it to arrive as it
    // is, without quotes or escapes.
    explicit Fixture(QString executablePath = QStringLiteral("/opt/quivvo pad/bin/quivvoPad"))
        : dm(folder, autostart, std::move(executablePath))
    {
    }
    QByteArray file() const { return Profile::readBytes(profile.iniPath()); }
};

// Returns the message of the QuivvoError that the call throws, or a marker text when it returns
// normally, so an error that fails to come shows as a failed comparison. Exceptions of unrelated
// types pass through.
QString errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const QuivvoError& error) {
        return error.message();
    }
    return QStringLiteral("<no error>");
}

// The names are those of the getters, not of the keys in the file: MinimizeOnStartUp is stored as
// StartUpMinimized. An unknown name gives a text that matches no expected value, so a slip in a
// table row fails the test.
QVariant readProperty(Tdm& dm, const QString& property)
{
    if (property == QLatin1String("Minutes")) {
        return dm.Minutes();
    }
    if (property == QLatin1String("Pixels")) {
        return dm.Pixels();
    }
    if (property == QLatin1String("MinimizeOnStartUp")) {
        return dm.MinimizeOnStartUp();
    }
    if (property == QLatin1String("StealthMode")) {
        return dm.StealthMode();
    }
    if (property == QLatin1String("Style")) {
        return dm.Style();
    }
    return QStringLiteral("<unknown property %1>").arg(property);
}

void assignProperty(Tdm& dm, const QString& property, const QVariant& value)
{
    if (property == QLatin1String("Minutes")) {
        dm.setMinutes(value.toInt());
    } else if (property == QLatin1String("Pixels")) {
        dm.setPixels(value.toInt());
    } else if (property == QLatin1String("MinimizeOnStartUp")) {
        dm.setMinimizeOnStartUp(value.toBool());
    } else if (property == QLatin1String("StealthMode")) {
        dm.setStealthMode(value.toBool());
    } else if (property == QLatin1String("Style")) {
        dm.setStyle(value.toString());
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown property %1").arg(property)));
    }
}

} // namespace

// Qt Test runs the private slots as tests and calls the one ending in _data first, to fill the
// rows of its namesake. The class keeps no state, so each test stands on its own fixture.
class uQuivvoDMTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void freshProfileDefaults();
    void fileLivesInTheRoamingFolder();
    void firstWriteMakesTheFile();
    void propertiesStoredUnderTheirKeys_data();
    void propertiesStoredUnderTheirKeys();
    void storedValuesRead_data();
    void storedValuesRead();
    void keysInOrderOfFirstAssignment();
    void sameStyleStillRewrites();
    void autoStartReadFromEntryNotFile_data();
    void autoStartReadFromEntryNotFile();
    void autoStartOnRecordsThenWritesEntry();
    void autoStartOffRecordsThenRemovesEntry();
    void autoStartUsesRunningProgramByDefault();
    void autoStartEntryFailure();
    void autoStartRemovalFailureIsShownDecoded();
    void autoStartFileFailureLeavesEntryAlone();
};

void uQuivvoDMTest::freshProfileDefaults()
{
    Fixture f;
    QCOMPARE(f.dm.Minutes(), 5);
    QCOMPARE(f.dm.Pixels(), 10);
    QCOMPARE(f.dm.MinimizeOnStartUp(), false);
    QCOMPARE(f.dm.StealthMode(), false);
    QCOMPARE(f.dm.Style(), QStringLiteral("Windows"));
    // Reading the defaults above must leave no file behind; only the folder for it is there.
    QVERIFY(QFileInfo(f.profile.storeFolder()).isDir());
    QVERIFY(!QFileInfo::exists(f.profile.iniPath()));
}

void uQuivvoDMTest::fileLivesInTheRoamingFolder()
{
    Fixture f;
    QCOMPARE(f.dm.ini().filePath(), f.profile.roaming() + QStringLiteral("/Brambleworth/quivvoPad/quivvoPad.ini"));
}

void uQuivvoDMTest::firstWriteMakesTheFile()
{
    Fixture f;
    f.dm.setMinutes(7);
    // The exact layout of a stored file: section header, key, then a blank line that closes the
    // section, all ending in CR LF.
    QCOMPARE(f.file(), QByteArray("[Settings]\r\nMinutes=7\r\n\r\n"));
}

void uQuivvoDMTest::propertiesStoredUnderTheirKeys_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("Minutes") << "Minutes" << QVariant(7) << QByteArray("Minutes=7");
    // The setters store numbers as they are given: this 0 and the -4 further down reach the file
    // without being moved into a range.
    QTest::newRow("Minutes out of the dialog's range") << "Minutes" << QVariant(0) << QByteArray("Minutes=0");
    QTest::newRow("Pixels") << "Pixels" << QVariant(25) << QByteArray("Pixels=25");
    QTest::newRow("negative Pixels") << "Pixels" << QVariant(-4) << QByteArray("Pixels=-4");
    QTest::newRow("MinimizeOnStartUp on") << "MinimizeOnStartUp" << QVariant(true) << QByteArray("StartUpMinimized=1");
    QTest::newRow("MinimizeOnStartUp off")
        << "MinimizeOnStartUp" << QVariant(false) << QByteArray("StartUpMinimized=0");
    QTest::newRow("StealthMode on") << "StealthMode" << QVariant(true) << QByteArray("StealthMode=1");
    QTest::newRow("StealthMode off") << "StealthMode" << QVariant(false) << QByteArray("StealthMode=0");
    QTest::newRow("Style") << "Style" << QVariant(QStringLiteral("Aqua Light Slate"))
                           << QByteArray("Style=Aqua Light Slate");
    // An empty name is a value of its own: it is written with nothing after the equals sign and
    // reads back empty, not as the default "Windows".
    QTest::newRow("empty Style") << "Style" << QVariant(QString()) << QByteArray("Style=");
}

void uQuivvoDMTest::propertiesStoredUnderTheirKeys()
{
    QFETCH(QString, property);
    QFETCH(QVariant, value);
    QFETCH(QByteArray, line);

    Fixture f;
    assignProperty(f.dm, property, value);
    // The whole file is compared, so a setter that also wrote some other key would fail here.
    QCOMPARE(f.file(), "[Settings]\r\n" + line + "\r\n\r\n");
    QCOMPARE(readProperty(f.dm, property), value);
}

void uQuivvoDMTest::storedValuesRead_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("expected");

    // Hexadecimal is read with either prefix, 0x or $: both rows give 10, which differs from the
    // default 5 and so proves that the value was read.
    QTest::newRow("Minutes 0x0A") << QByteArray("[Settings]\r\nMinutes=0x0A\r\n") << "Minutes" << QVariant(10);
    QTest::newRow("Minutes $0A") << QByteArray("[Settings]\r\nMinutes=$0A\r\n") << "Minutes" << QVariant(10);
    QTest::newRow("Minutes after blanks") << QByteArray("[Settings]\r\nMinutes=  12\r\n") << "Minutes" << QVariant(12);
    // A value counts only when all of it is a number: the leading 12 is not used and the default 5
    // comes back.
    QTest::newRow("Minutes 12abc") << QByteArray("[Settings]\r\nMinutes=12abc\r\n") << "Minutes" << QVariant(5);
    QTest::newRow("Minutes -3") << QByteArray("[Settings]\r\nMinutes=-3\r\n") << "Minutes" << QVariant(-3);
    QTest::newRow("Minutes 0") << QByteArray("[Settings]\r\nMinutes=0\r\n") << "Minutes" << QVariant(0);
    QTest::newRow("lower-case section and key")
        << QByteArray("[settings]\r\nminutes=7\r\n") << "Minutes" << QVariant(7);
    QTest::newRow("Pixels unreadable") << QByteArray("[Settings]\r\nPixels=ten\r\n") << "Pixels" << QVariant(10);
    QTest::newRow("Pixels 99") << QByteArray("[Settings]\r\nPixels=99\r\n") << "Pixels" << QVariant(99);
    // Switches are read as numbers. The word "true" is none, so the default false applies, while
    // in the next row 2 is not zero and means on.
    QTest::newRow("StealthMode true") << QByteArray("[Settings]\r\nStealthMode=true\r\n") << "StealthMode"
                                      << QVariant(false);
    QTest::newRow("StealthMode 2") << QByteArray("[Settings]\r\nStealthMode=2\r\n") << "StealthMode" << QVariant(true);
    QTest::newRow("StealthMode empty") << QByteArray("[Settings]\r\nStealthMode=\r\n") << "StealthMode"
                                       << QVariant(false);
    QTest::newRow("StartUpMinimized") << QByteArray("[Settings]\r\nStartUpMinimized=1\r\n") << "MinimizeOnStartUp"
                                      << QVariant(true);
    QTest::newRow("property name is not the key")
        << QByteArray("[Settings]\r\nMinimizeOnStartUp=1\r\n") << "MinimizeOnStartUp" << QVariant(false);
    QTest::newRow("Style empty") << QByteArray("[Settings]\r\nStyle=\r\n") << "Style" << QVariant(QString(""));
    QTest::newRow("Style stored") << QByteArray("[Settings]\r\nStyle=Carbon\r\n") << "Style"
                                  << QVariant(QStringLiteral("Carbon"));
    // The same key under another section header is not this setting, so the default stands.
    QTest::newRow("Style in another section")
        << QByteArray("[FormLocation]\r\nStyle=Carbon\r\n") << "Style" << QVariant(QStringLiteral("Windows"));
}

void uQuivvoDMTest::storedValuesRead()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, property);
    QFETCH(QVariant, expected);

    Fixture f;
    // The file appears only after the data module was built, and its values must still be found.
    f.profile.seed(file);
    QCOMPARE(readProperty(f.dm, property), expected);
}

void uQuivvoDMTest::keysInOrderOfFirstAssignment()
{
    Fixture f;
    f.dm.setStyle(QStringLiteral("Carbon"));
    f.dm.setMinutes(3);
    f.dm.setAutoStart(false);
    f.dm.setStealthMode(true);
    // The second assignment changes the value where the key already stands: Style stays first in
    // the file, now with "Windows".
    f.dm.setStyle(QStringLiteral("Windows"));
    f.dm.setPixels(8);
    f.dm.setMinimizeOnStartUp(true);
    QCOMPARE(f.file(),
             QByteArray("[Settings]\r\nStyle=Windows\r\nMinutes=3\r\nAutoStart=0\r\nStealthMode=1\r\nPixels=8\r\n"
                        "StartUpMinimized=1\r\n\r\n"));
}

void uQuivvoDMTest::sameStyleStillRewrites()
{
    Fixture f;
    f.dm.setStyle(QStringLiteral("Windows"));
    Profile::writeBytes(f.profile.iniPath(), "[Settings]\r\nStyle=Edited elsewhere\r\n");
    // Style() still gives "Windows", the value the module holds, though the file was changed
    // behind its back. Assigning that same value must write all the same, and it replaces the
    // foreign text.
    f.dm.setStyle(f.dm.Style());
    QCOMPARE(f.file(), QByteArray("[Settings]\r\nStyle=Windows\r\n\r\n"));
}

void uQuivvoDMTest::autoStartReadFromEntryNotFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("entryExists");

    QTest::newRow("file says on, no entry") << QByteArray("[Settings]\r\nAutoStart=1\r\n") << false;
    QTest::newRow("file says off, entry") << QByteArray("[Settings]\r\nAutoStart=0\r\n") << true;
    // Empty bytes stand for no file at all, since the test seeds only when there is something to
    // seed.
    QTest::newRow("no file, entry") << QByteArray() << true;
    QTest::newRow("no file, no entry") << QByteArray() << false;
}

void uQuivvoDMTest::autoStartReadFromEntryNotFile()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, entryExists);

    Fixture f;
    if (!file.isEmpty()) {
        f.profile.seed(file);
    }
    if (entryExists) {
        // Whatever the entry starts, another copy of the program included, it counts.
        f.autostart.m_entries["quivvoPad"] = "/somewhere/else/quivvoPad";
    }
    QCOMPARE(f.dm.AutoStart(), entryExists);
    // One question to the log-on list and nothing else: reading the setting neither writes nor
    // removes an entry.
    QCOMPARE(f.autostart.m_calls.size(), size_t(1));
    QCOMPARE(f.autostart.m_calls[0].operation, std::string("exists"));
    QCOMPARE(f.autostart.m_calls[0].name, std::string("quivvoPad"));
}

void uQuivvoDMTest::autoStartOnRecordsThenWritesEntry()
{
    Fixture f;
    f.autostart.m_entries["quivvoPad"] = "/an/older/copy/quivvoPad";
    f.dm.setAutoStart(true);

    QCOMPARE(f.autostart.m_calls.size(), size_t(1));
    // The reference holds only while m_calls does not grow. AutoStart() adds a call, so it is read
    // last.
    const FakeAutostart::Call& call = f.autostart.m_calls[0];
    QCOMPARE(call.operation, std::string("write"));
    QCOMPARE(call.name, std::string("quivvoPad"));
    QCOMPARE(call.executablePath, std::string("/opt/quivvo pad/bin/quivvoPad"));
    // The file already said 1 when the entry was written, which proves the order.
    QCOMPARE(call.fileAtCall, QByteArray("[Settings]\r\nAutoStart=1\r\n\r\n"));
    QCOMPARE(f.autostart.m_entries.at("quivvoPad"), std::string("/opt/quivvo pad/bin/quivvoPad"));
    QCOMPARE(f.dm.AutoStart(), true);
}

void uQuivvoDMTest::autoStartOffRecordsThenRemovesEntry()
{
    Fixture f;
    f.profile.seed("[Settings]\r\nAutoStart=1\r\nMinutes=4\r\n");
    f.autostart.m_entries["quivvoPad"] = "/opt/quivvo pad/bin/quivvoPad";
    f.dm.setAutoStart(false);

    QCOMPARE(f.autostart.m_calls.size(), size_t(1));
    QCOMPARE(f.autostart.m_calls[0].operation, std::string("remove"));
    QCOMPARE(f.autostart.m_calls[0].name, std::string("quivvoPad"));
    // The other key survives the change, and the file is rewritten with its closing blank line,
    // which the seeded text lacked.
    QCOMPARE(f.autostart.m_calls[0].fileAtCall, QByteArray("[Settings]\r\nAutoStart=0\r\nMinutes=4\r\n\r\n"));
    QCOMPARE(f.dm.AutoStart(), false);

    // Switching off what is already off is no error and still records the choice.
    Profile::writeBytes(f.profile.iniPath(), QByteArray());
    f.dm.setAutoStart(false);
    // The file was emptied behind the module, yet Minutes=4 is back: the whole text is written
    // from what the module holds.
    QCOMPARE(f.file(), QByteArray("[Settings]\r\nAutoStart=0\r\nMinutes=4\r\n\r\n"));
    QVERIFY(f.autostart.m_entries.empty());
}

void uQuivvoDMTest::autoStartUsesRunningProgramByDefault()
{
    // An empty path makes the module use the running program's own. The braces are needed, as
    // round brackets here would declare a function.
    Fixture f{QString()};
    f.dm.setAutoStart(true);
    QCOMPARE(f.autostart.m_calls.size(), size_t(1));
    QCOMPARE(QString::fromStdString(f.autostart.m_calls[0].executablePath), QCoreApplication::applicationFilePath());
    QVERIFY(!QCoreApplication::applicationFilePath().isEmpty());
}

void uQuivvoDMTest::autoStartEntryFailure()
{
    Fixture f;
    f.autostart.failWrites = true;
    // The platform's text about the full disk is replaced by a message that names the entry.
    QCOMPARE(errorOf([&] { f.dm.setAutoStart(true); }), QStringLiteral("Failed to set data for 'quivvoPad'"));
    // The stored choice is not taken back when the entry fails, so the file says on while
    // AutoStart(), which asks the list, says off.
    QCOMPARE(f.file(), QByteArray("[Settings]\r\nAutoStart=1\r\n\r\n"));
    QCOMPARE(f.dm.AutoStart(), false);
}

void uQuivvoDMTest::autoStartRemovalFailureIsShownDecoded()
{
    // A removal that fails is this program's error like a failed write, its UTF-8 path intact.
    Fixture f;
    f.autostart.m_entries["quivvoPad"] = "/usr/bin/quivvoPad";
    f.autostart.failRemovals = true;
    // Unlike a failed write, a failed removal keeps the platform's own text, with its UTF-8 bytes
    // turned into the right letter.
    QCOMPARE(errorOf([&] { f.dm.setAutoStart(false); }),
             QStringLiteral("Cannot remove the log-on entry \"/home/zo\u00EB/.config/autostart/quivvoPad.desktop\": "
                            "Permission denied"));
    QCOMPARE(f.file(), QByteArray("[Settings]\r\nAutoStart=0\r\n\r\n"));
    // The entry is still there, so the setting reads as on although the file now records 0.
    QCOMPARE(f.dm.AutoStart(), true);
}

void uQuivvoDMTest::autoStartFileFailureLeavesEntryAlone()
{
    // The choice is recorded before the entry changes, so a file that cannot be written stops both.
    Fixture f;
    // A plain file takes the name of a folder on the way to the configuration file, so that file
    // cannot be created.
    Profile::writeBytes(f.profile.roaming() + QStringLiteral("/Brambleworth"), "in the folder's way");
    const QString error = errorOf([&] { f.dm.setAutoStart(true); });
    // Only the beginning is compared; what follows it is left open.
    QVERIFY2(error.startsWith(QStringLiteral("Cannot create file \"%1\". ").arg(f.profile.iniPath())),
             qPrintable(error));
    QVERIFY(f.autostart.m_calls.empty());
    QVERIFY(f.autostart.m_entries.empty());
}

// Builds a QCoreApplication, which applicationFilePath() needs, and no window system, since
// nothing here draws.
QTEST_GUILESS_MAIN(uQuivvoDMTest)
#include "tst_quivvodm.moc"
