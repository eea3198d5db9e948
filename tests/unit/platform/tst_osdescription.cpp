// The operating-system line: os-release reading with its quoting rules, the kernel's numbers, the edition, and
// which of the three shapes a system gets.

#include "linux/XdgOsDescription.h"

#include <map>
#include <optional>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <string>
#include <sys/utsname.h>

using quivvo::platform::KernelIdentity;

// Checks, layer by layer, how the operating-system line is made. parseOsRelease turns file text
// into a map, kernelNumbers and editionOf read the kernel's release and machine names, and
// composeOsDescription joins these into the line. readFirstOsRelease picks the file, and
// describeOperatingSystem is compared with the same steps done by hand. An optional string runs
// through the tests because a missing file or key and an empty one are different cases; this
// declaration lets it serve as a test data column.
Q_DECLARE_METATYPE(std::optional<std::string>)

namespace {

// Has both quoted values and a bare one, VERSION_CODENAME, so the first two parser rows can share
// it.
const QByteArray debianOsRelease = "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n"
                                   "NAME=\"Debian GNU/Linux\"\n"
                                   "VERSION_ID=\"12\"\n"
                                   "VERSION=\"12 (bookworm)\"\n"
                                   "VERSION_CODENAME=bookworm\n"
                                   "ID=debian\n"
                                   "HOME_URL=\"https://www.debian.org/\"\n";

const KernelIdentity debianKernel{"Linux", "6.1.0-28-amd64", "x86_64"};

// Marks the text as coming from a file that exists. Even empty bytes give an optional with a
// value, which is not the same as nullopt for no file.
std::optional<std::string> contents(const QByteArray& bytes)
{
    return bytes.toStdString();
}

// WriteOnly empties an existing file first. The file is closed when this function returns, so the
// bytes are on hand for the read that follows. A failed check leaves only this helper, but the
// test still counts as failed.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestOsDescription : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void osReleaseValues_data();
    void osReleaseValues();
    void kernelNumbers_data();
    void kernelNumbers();
    void edition_data();
    void edition();
    void description_data();
    void description();
    void firstReadableOsReleaseWins();
    void runningSystemGivesALine();
};

void TestOsDescription::osReleaseValues_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<std::optional<std::string>>("expected"); // nullopt: the key is not set

    using Value = std::optional<std::string>;
    QTest::newRow("double quotes") << debianOsRelease << "PRETTY_NAME" << Value("Debian GNU/Linux 12 (bookworm)");
    QTest::newRow("bare word") << debianOsRelease << "VERSION_CODENAME" << Value("bookworm");
    // Without the C++ escaping the file holds two backslashes after the A, and both are kept:
    // inside single quotes nothing is an escape.
    QTest::newRow("single quotes keep backslashes")
        << QByteArray("NAME='A\\\\B \"x\"'\n") << "NAME" << Value("A\\\\B \"x\"");
    // The four characters a backslash can escape inside double quotes: the quote, the backslash,
    // the dollar sign and the backtick. $HOME stays as text and is not expanded.
    QTest::newRow("escapes inside double quotes")
        << QByteArray("NAME=\"say \\\"hi\\\" \\\\ \\$HOME \\`x\\`\"\n") << "NAME" << Value("say \"hi\" \\ $HOME `x`");
    // The value is four characters, a, backslash, n and b; the pair does not become a line feed.
    QTest::newRow("other backslashes in double quotes stay")
        << QByteArray("NAME=\"a\\nb\"\n") << "NAME" << Value("a\\nb");
    // Outside quotes a backslash makes the next character literal, here a blank and then a quote
    // that opens nothing.
    QTest::newRow("backslash outside quotes") << QByteArray("NAME=Foo\\ Bar\\\"\n") << "NAME" << Value("Foo Bar\"");
    // As in a shell, neighbouring parts form one word: "Foo", a quoted blank and Bar.
    QTest::newRow("quoted parts joined") << QByteArray("NAME=\"Foo\"' 'Bar\n") << "NAME" << Value("Foo Bar");
    QTest::newRow("UTF-8 kept") << QByteArray("NAME=\"Gnu\xC3\xA9 \xE2\x9C\x93\"\n") << "NAME"
                                << Value("Gnu\xC3\xA9 \xE2\x9C\x93");
    // Set to nothing is still set: the expected value is an empty string, where Value() would mean
    // that the key is absent.
    QTest::newRow("empty quotes") << QByteArray("VERSION_ID=\"\"\n") << "VERSION_ID" << Value("");
    QTest::newRow("nothing after the equals sign") << QByteArray("VERSION_ID=\n") << "VERSION_ID" << Value("");
    // The carriage return is dropped; if it were kept, it would follow the closing quote and end
    // up in the value.
    QTest::newRow("CR LF line ends") << QByteArray("NAME=\"Foo\"\r\nID=foo\r\n") << "NAME" << Value("Foo");
    QTest::newRow("blanks around the assignment") << QByteArray("  NAME = \"Foo\"  \n") << "NAME" << Value("Foo");
    QTest::newRow("last line without a line feed") << QByteArray("ID=x\nNAME=Last") << "NAME" << Value("Last");
    QTest::newRow("the last of two assignments")
        << QByteArray("NAME=First\nNAME=Second\n") << "NAME" << Value("Second");
    QTest::newRow("comment is no assignment") << QByteArray("# NAME=Commented\nID=x\n") << "NAME" << Value();
    // The broken line is ignored as a whole, so it neither replaces the earlier value nor clears
    // it.
    QTest::newRow("open double quote skips the line")
        << QByteArray("NAME=Kept\nNAME=\"never closed\nID=x\n") << "NAME" << Value("Kept");
    QTest::newRow("open single quote skips the line") << QByteArray("NAME='never closed\n") << "NAME" << Value();
    // The backslash has no character left on its line to escape.
    QTest::newRow("lone backslash at the end skips the line") << QByteArray("NAME=Foo\\\n") << "NAME" << Value();
    QTest::newRow("line without an equals sign") << QByteArray("NAME\nID=x\n") << "NAME" << Value();
    // The lookup uses the same text with the blank, so the row shows that such a key is not stored
    // at all.
    QTest::newRow("key with a blank inside") << QByteArray("PRETTY NAME=x\n") << "PRETTY NAME" << Value();
    QTest::newRow("empty file") << QByteArray() << "NAME" << Value();
}

void TestOsDescription::osReleaseValues()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    QFETCH(std::optional<std::string>, expected);
    const std::map<std::string, std::string> values = quivvo::platform::parseOsRelease(file.toStdString());
    const auto found = values.find(key.toStdString());
    // Turns the lookup into an optional, so that an absent key and an empty value stay apart in
    // the checks below.
    const std::optional<std::string> actual =
        found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
    // Has to come first: QCOMPARE returns on a mismatch, so both optionals are known to hold a
    // value when they are dereferenced below.
    QCOMPARE(actual.has_value(), expected.has_value());
    if (expected) {
        QCOMPARE(QString::fromStdString(*actual), QString::fromStdString(*expected));
    }
}

// The rows describe one scan from the left: numbers joined by dots, then at most one more number
// directly after a dash. The scan ends at the first thing that does not fit, and what was found
// before it is kept.
void TestOsDescription::kernelNumbers_data()
{
    QTest::addColumn<QString>("release");
    QTest::addColumn<QStringList>("numbers");
    QTest::newRow("Debian") << "6.1.0-28-amd64" << QStringList{"6", "1", "0", "28"};
    QTest::newRow("Ubuntu OEM") << "6.5.0-1014-oem" << QStringList{"6", "5", "0", "1014"};
    QTest::newRow("release candidate") << "5.15.0-rc1+" << QStringList{"5", "15", "0"};
    QTest::newRow("numbers only") << "6.1.0" << QStringList{"6", "1", "0"};
    // The number after the dash may be followed by a dot; 200 counts and fc40 ends the scan.
    QTest::newRow("Fedora") << "6.10.6-200.fc40.x86_64" << QStringList{"6", "10", "6", "200"};
    // A letter follows the first dash, so the scan stops there and the 2 after the second dash is
    // never reached.
    QTest::newRow("Arch") << "6.10.9-arch1-2" << QStringList{"6", "10", "9"};
    QTest::newRow("local build with a plus") << "6.6.0+" << QStringList{"6", "6", "0"};
    QTest::newRow("two numbers") << "4.19" << QStringList{"4", "19"};
    // A part made only of zeros keeps one: 00 becomes 0, not an empty text.
    QTest::newRow("leading zeros dropped") << "06.01.00-007" << QStringList{"6", "1", "0", "7"};
    // The numbers are handled as text, so a value beyond 64 bits neither overflows nor fails.
    QTest::newRow("longer than any integer")
        << "99999999999999999999999.1" << QStringList{"99999999999999999999999", "1"};
    // 686 belongs to the flavour, and only one number is taken after the dash.
    QTest::newRow("flavour with a number") << "6.1.0-28-686-pae" << QStringList{"6", "1", "0", "28"};
    QTest::newRow("backport: one number after the dash") << "4.19.0-0.bpo.27-amd64" << QStringList{"4", "19", "0", "0"};
    // A number that runs straight into letters is dropped whole, not cut down to 28.
    QTest::newRow("revision glued to letters") << "6.1.0-28abc" << QStringList{"6", "1", "0"};
    // Nothing stands between the dots, so the 1 after them is not picked up.
    QTest::newRow("empty part stops") << "6..1" << QStringList{"6"};
    QTest::newRow("no number at the start") << "v6.1" << QStringList{};
    QTest::newRow("empty") << "" << QStringList{};
}

void TestOsDescription::kernelNumbers()
{
    QFETCH(QString, release);
    QFETCH(QStringList, numbers);
    QStringList actual;
    for (const std::string& number : quivvo::platform::kernelNumbers(release.toStdString())) {
        actual.append(QString::fromStdString(number));
    }
    QCOMPARE(actual, numbers);
}

void TestOsDescription::edition_data()
{
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QString>("edition");
    const QString wide = QStringLiteral("64-bit Edition");
    const QString narrow = QStringLiteral("32-bit Edition");
    // Most of these names contain "64", but s390x and alpha do not, so a search for those digits
    // alone would get them wrong.
    for (const char* machine : {"x86_64", "aarch64", "arm64", "ppc64le", "ppc64", "riscv64", "loongarch64", "mips64",
                                "sparc64", "ia64", "s390x", "alpha"}) {
        QTest::newRow(machine) << machine << wide;
    }
    // s390 differs from the 64-bit s390x by one letter, and armv8l is 32-bit in spite of the 8. An
    // empty machine name also counts as 32-bit.
    for (const char* machine : {"i686", "i386", "armv7l", "armv8l", "riscv32", "s390", "mips", ""}) {
        // The empty machine name gets a readable row name, so that a failure can be identified.
        QTest::newRow(*machine == '\0' ? "unknown" : machine) << machine << narrow;
    }
}

void TestOsDescription::edition()
{
    QFETCH(QString, machine);
    QFETCH(QString, edition);
    QCOMPARE(QString::fromStdString(quivvo::platform::editionOf(machine.toStdString())), edition);
}

// A system with a name and a version shows both with the full kernel numbers as OS Build; without
// a version that part is left out. Without a usable name the kernel supplies everything: its first
// two numbers are the version and the third is the build.
void TestOsDescription::description_data()
{
    QTest::addColumn<std::optional<std::string>>("osRelease"); // nullopt: the system has no os-release file
    QTest::addColumn<QString>("sysname");
    QTest::addColumn<QString>("release");
    QTest::addColumn<QString>("machine");
    QTest::addColumn<QString>("expected");

    const std::optional<std::string> none;
    // The release gives 6, 1, 0 and 28, which are joined with dots; the amd64 suffix is dropped.
    QTest::newRow("Debian 12") << contents(debianOsRelease) << "Linux"
                               << "6.1.0-28-amd64"
                               << "x86_64"
                               << "Debian GNU/Linux 12 (bookworm) (Version 12, OS Build 6.1.0.28, 64-bit Edition)";
    // The edition comes from the machine name i686, not from the 686 in the release.
    QTest::newRow("32-bit machine") << contents(debianOsRelease) << "Linux"
                                    << "6.1.0-28-686-pae"
                                    << "i686"
                                    << "Debian GNU/Linux 12 (bookworm) (Version 12, OS Build 6.1.0.28, 32-bit Edition)";
    QTest::newRow("Ubuntu OEM kernel")
        << contents("PRETTY_NAME=\"Ubuntu 22.04.4 LTS\"\nNAME=\"Ubuntu\"\nVERSION_ID=\"22.04\"\n") << "Linux"
        << "6.5.0-1014-oem"
        << "x86_64"
        << "Ubuntu 22.04.4 LTS (Version 22.04, OS Build 6.5.0.1014, 64-bit Edition)";
    QTest::newRow("release candidate on ARM") << contents("PRETTY_NAME='Foo OS 3'\nVERSION_ID=3\n") << "Linux"
                                              << "5.15.0-rc1+"
                                              << "aarch64"
                                              << "Foo OS 3 (Version 3, OS Build 5.15.0, 64-bit Edition)";
    QTest::newRow("plain kernel numbers")
        << contents(debianOsRelease) << "Linux"
        << "6.1.0"
        << "x86_64"
        << "Debian GNU/Linux 12 (bookworm) (Version 12, OS Build 6.1.0, 64-bit Edition)";
    // The name is shown with its quotes and dollar sign already unescaped.
    QTest::newRow("escaped name") << contents("PRETTY_NAME=\"The \\\"Best\\\" \\$OS\"\nVERSION_ID=1.0\n") << "Linux"
                                  << "6.1.0-28-amd64"
                                  << "x86_64"
                                  << "The \"Best\" $OS (Version 1.0, OS Build 6.1.0.28, 64-bit Edition)";
    QTest::newRow("NAME stands in for a missing PRETTY_NAME")
        << contents("NAME=\"Fedora Linux\"\nVERSION_ID=40\n") << "Linux"
        << "6.10.6-200.fc40.x86_64"
        << "x86_64"
        << "Fedora Linux (Version 40, OS Build 6.10.6.200, 64-bit Edition)";
    // An empty name would leave the line without a start, so NAME is used just as if PRETTY_NAME
    // were absent.
    QTest::newRow("empty PRETTY_NAME counts as missing")
        << contents("PRETTY_NAME=\"\"\nNAME=Gentoo\nVERSION_ID=2.15\n") << "Linux"
        << "6.6.47-gentoo"
        << "x86_64"
        << "Gentoo (Version 2.15, OS Build 6.6.47, 64-bit Edition)";
    // BUILD_ID is not used: the OS Build still comes from the kernel release, whose arch1-2 ending
    // adds no number.
    QTest::newRow("rolling release: no VERSION_ID")
        << contents("PRETTY_NAME=\"Arch Linux\"\nNAME=\"Arch Linux\"\nBUILD_ID=rolling\n") << "Linux"
        << "6.10.9-arch1-2"
        << "x86_64"
        << "Arch Linux (OS Build 6.10.9, 64-bit Edition)";
    // An empty VERSION_ID is treated like a missing one, which avoids a "Version" with nothing
    // after it.
    QTest::newRow("testing release: empty VERSION_ID")
        << contents("PRETTY_NAME=\"Debian GNU/Linux trixie/sid\"\nVERSION_ID=\"\"\n") << "Linux"
        << "6.10.6-amd64"
        << "x86_64"
        << "Debian GNU/Linux trixie/sid (OS Build 6.10.6, 64-bit Edition)";
    // With no numbers to join, the whole release text takes their place.
    QTest::newRow("kernel release without numbers shows as it is")
        << contents(debianOsRelease) << "Linux"
        << "custom-kernel"
        << "x86_64"
        << "Debian GNU/Linux 12 (bookworm) (Version 12, OS Build custom-kernel, 64-bit Edition)";
    // With neither numbers nor text, the build falls back to 0.
    QTest::newRow("no kernel release at all")
        << contents(debianOsRelease) << ""
        << ""
        << "x86_64"
        << "Debian GNU/Linux 12 (bookworm) (Version 12, OS Build 0, 64-bit Edition)";
    // The build is the third number, 0; the 28 after the dash has no place in this shape.
    QTest::newRow("no os-release") << none << "Linux"
                                   << "6.1.0-28-amd64"
                                   << "x86_64"
                                   << "Linux (Version 6.1, Build 0, 64-bit Edition)";
    QTest::newRow("no os-release, release candidate") << none << "Linux"
                                                      << "5.15.3-rc1+"
                                                      << "armv7l"
                                                      << "Linux (Version 5.15, Build 3, 32-bit Edition)";
    // There is no third number, so the build is 0.
    QTest::newRow("no os-release, short kernel version") << none << "Linux"
                                                         << "4.19"
                                                         << "x86_64"
                                                         << "Linux (Version 4.19, Build 0, 64-bit Edition)";
    QTest::newRow("no os-release, no numbers") << none << "Linux"
                                               << "custom"
                                               << "x86_64"
                                               << "Linux (Version 0.0, Build 0, 64-bit Edition)";
    // The name comes from the kernel, and amd64 counts as 64-bit although uname on Linux says
    // x86_64.
    QTest::newRow("no os-release, another kernel") << none << "FreeBSD"
                                                   << "14.1-RELEASE"
                                                   << "amd64"
                                                   << "FreeBSD (Version 14.1, Build 0, 64-bit Edition)";
    // Each part has its own fallback: Linux for the name, 0.0 and 0 for the numbers, and 32-bit
    // for the machine.
    QTest::newRow("nothing known at all") << none << ""
                                          << ""
                                          << ""
                                          << "Linux (Version 0.0, Build 0, 32-bit Edition)";
    // The file exists but names no system, so the result is the same as without a file.
    QTest::newRow("empty os-release") << contents("") << "Linux"
                                      << "6.1.0-28-amd64"
                                      << "x86_64"
                                      << "Linux (Version 6.1, Build 0, 64-bit Edition)";
    // A version without a name is not used: the 6.1 shown is the kernel's, and the 12 is dropped.
    QTest::newRow("os-release with a version but no name") << contents("ID=debian\nVERSION_ID=12\n") << "Linux"
                                                           << "6.1.0-28-amd64"
                                                           << "x86_64"
                                                           << "Linux (Version 6.1, Build 0, 64-bit Edition)";
    // The line with the open quote is ignored, which leaves a version but no name, as in the row
    // above.
    QTest::newRow("os-release whose name never closes its quote")
        << contents("PRETTY_NAME=\"Broken\nVERSION_ID=1\n") << "Linux"
        << "6.1.0-28-amd64"
        << "x86_64"
        << "Linux (Version 6.1, Build 0, 64-bit Edition)";
}

void TestOsDescription::description()
{
    QFETCH(std::optional<std::string>, osRelease);
    QFETCH(QString, sysname);
    QFETCH(QString, release);
    QFETCH(QString, machine);
    QFETCH(QString, expected);
    // Filled by position, so the order has to match the struct: system name, release, machine.
    const KernelIdentity kernel{sysname.toStdString(), release.toStdString(), machine.toStdString()};
    QCOMPARE(QString::fromStdString(quivvo::platform::composeOsDescription(osRelease, kernel)), expected);
}

void TestOsDescription::firstReadableOsReleaseWins()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString etc = dir.filePath("etc-os-release");
    const QString lib = dir.filePath("lib-os-release");
    // What was read, or "<none>", so that a failure shows both sides.
    const auto readFirst = [&] {
        // Reads the disk anew on each call, so one lambda serves all the file states set up below.
        const std::optional<std::string> read =
            quivvo::platform::readFirstOsRelease({etc.toStdString(), lib.toStdString()});
        return read ? QString::fromStdString(*read) : QStringLiteral("<none>");
    };

    // Neither path exists yet.
    QCOMPARE(readFirst(), "<none>");

    writeFile(lib, "NAME=Lib\n");
    QCOMPARE(readFirst(), "NAME=Lib\n");

    // The first one, once it exists, is used alone, even when empty.
    writeFile(etc, "");
    QCOMPARE(readFirst(), "");
    writeFile(etc, debianOsRelease);
    QCOMPARE(readFirst(), QString::fromUtf8(debianOsRelease));

    // /etc/os-release is usually a symbolic link to the other one.
    QVERIFY(QFile::remove(etc));
    // The link is created at etc and points to lib. The old file has to be removed first, since
    // link() does not overwrite.
    QVERIFY(QFile::link(lib, etc));
    QCOMPARE(readFirst(), "NAME=Lib\n");

    // What cannot be read as a file is passed over: a dangling link, a folder.
    QVERIFY(QFile::remove(etc));
    // The link itself exists but its target does not, so opening it fails and the second path is
    // used.
    QVERIFY(QFile::link(dir.filePath("nowhere"), etc));
    QCOMPARE(readFirst(), "NAME=Lib\n");
    QVERIFY(QFile::remove(etc));
    // Unlike the dangling link, a folder can be opened for reading on Linux and fails only when it
    // is read, so checking the open alone would not be enough.
    QVERIFY(QDir(dir.path()).mkdir("etc-os-release"));
    QCOMPARE(readFirst(), "NAME=Lib\n");
}

void TestOsDescription::runningSystemGivesALine()
{
    // The same composition as the tables above, fed from this machine's own files and kernel.
    utsname names{};
    QCOMPARE(uname(&names), 0);
    // uname fills fixed character arrays, which are copied into strings here.
    const KernelIdentity kernel{names.sysname, names.release, names.machine};
    const std::optional<std::string> osRelease =
        quivvo::platform::readFirstOsRelease({"/etc/os-release", "/usr/lib/os-release"});
    const QString line = QString::fromStdString(quivvo::platform::describeOperatingSystem());
    // Both sides use composeOsDescription, so this checks what it is fed: the two paths in this
    // order and the values of uname.
    QCOMPARE(line, QString::fromStdString(quivvo::platform::composeOsDescription(osRelease, kernel)));
    // Holds in each of the shapes and does not depend on the composed text above.
    QVERIFY(line.endsWith(QStringLiteral(" Edition)")));
    qInfo("This system: %s", qPrintable(line));
}

// No application object is needed, since these tests use only plain functions and file access.
QTEST_APPLESS_MAIN(TestOsDescription)
#include "tst_osdescription.moc"
