// The log-on entry as a Desktop Entry file: written paths read back exactly, whatever they hold.

#include "platform/Platform.h"
#include "platform/linux/XdgAppDataFolder.h"
#include "platform/linux/XdgAutostartEntry.h"

#include <optional>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <string>

using quivvo::platform::AppDataFolder;
using quivvo::platform::AutostartError;
using quivvo::platform::XdgAppDataFolder;
using quivvo::platform::XdgAutostartEntry;

// Writes, queries and removes log-on entries through XdgAutostartEntry in temporary folders and
// checks what is left on disk. Written files go through a strict reader that takes the file apart
// in the order a desktop would, so a mistake in the writer's escaping shows as a refused file or a
// different argument. Paths or names that cannot be stored, and operations that fail, must throw
// AutostartError and leave what was there untouched. The environment decides where entries go, so
// it is redirected before each test and put back after it.
Q_DECLARE_METATYPE(std::string)

namespace {

const std::string entryName = "quivvoPad";

// A reader of our own, written from the Desktop Entry rules and sharing nothing with the writer: string escapes
// come off first, then Exec is split by its quoting, then %% becomes %. Anything outside the rules fails.
namespace reader {

/** The keys of the [Desktop Entry] group, raw; nullopt for a malformed file or a key given twice. */
std::optional<QMap<QString, QString>> parseGroup(const QByteArray& bytes, QString& why)
{
    // Decoding replaces invalid bytes with U+FFFD, so encoding the text again gives other bytes
    // exactly when something was lost. This check has to come first, as all later ones look at the
    // decoded text.
    const QString text = QString::fromUtf8(bytes);
    if (text.toUtf8() != bytes) {
        why = "not UTF-8";
        return std::nullopt;
    }
    // An empty file also fails here, and so does a missing one, because readAll() returns no bytes
    // for it.
    if (!text.endsWith('\n')) {
        why = "no line end after the last line";
        return std::nullopt;
    }
    QMap<QString, QString> keys;
    bool inGroup = false;
    bool sawGroup = false;
    const QStringList lines = text.left(text.size() - 1).split('\n');
    for (const QString& line : lines) {
        if (line.isEmpty() || line.startsWith('#')) {
            continue;
        }
        if (line.startsWith('[')) {
            // Only one group is allowed, and a second [Desktop Entry] line is refused as well. A
            // path that broke out of its value and opened a group of its own is therefore caught.
            if (sawGroup || line != "[Desktop Entry]") {
                why = "unexpected group line " + line;
                return std::nullopt;
            }
            inGroup = sawGroup = true;
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        // Zero means an empty key and -1 a line without "="; both are refused, as is a key before
        // the group line.
        if (!inGroup || equals <= 0) {
            why = "not a key line: " + line;
            return std::nullopt;
        }
        const QString key = line.left(equals).trimmed();
        for (const QChar c : key) {
            // Only ASCII letters, digits and "-" pass, so a localised key such as Name[de] would
            // be refused too.
            if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != '-') {
                why = "bad key " + key;
                return std::nullopt;
            }
        }
        // QMap::insert would silently replace the first value. With the "a second Exec smuggled
        // in" row, a raw line break in the path would end the first Exec line and bring a second
        // one, which is refused here.
        if (keys.contains(key)) {
            why = "key given twice: " + key;
            return std::nullopt;
        }
        // Spaces after "=" are not part of the value.
        QString value = line.mid(equals + 1);
        while (value.startsWith(' ')) {
            value.remove(0, 1);
        }
        // Tabs and carriage returns must arrive as \t and \r. A raw one is refused even though
        // splitExec() would accept it between quotes.
        for (const QChar c : value) {
            if (c.unicode() < 0x20 || c.unicode() == 0x7F) {
                why = "raw control character in " + key;
                return std::nullopt;
            }
        }
        keys.insert(key, value);
    }
    return keys;
}

// Undoes the string escapes in one pass from left to right, so each backslash is used once:
// backslash, backslash, n gives a backslash and an n, not a line break. An unknown escape or a
// lone backslash at the end gives nullopt.
std::optional<QString> unescapeString(const QString& raw)
{
    QString value;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\') {
            value += raw[i];
            continue;
        }
        if (++i == raw.size()) {
            return std::nullopt;
        }
        switch (raw[i].unicode()) {
        case 's':
            value += ' ';
            break;
        case 'n':
            value += '\n';
            break;
        case 't':
            value += '\t';
            break;
        case 'r':
            value += '\r';
            break;
        case '\\':
            value += '\\';
            break;
        default:
            return std::nullopt;
        }
    }
    return value;
}

// Splits a command whose string escapes are already gone into arguments, or gives nullopt when the
// quoting breaks the rules. Blanks separate arguments only outside quotes; inside them spaces,
// tabs and line breaks are kept. For example, "/a b" in quotes followed by c gives the two
// arguments /a b and c.
std::optional<QStringList> splitExec(const QString& command)
{
    const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QStringList arguments;
    QString current;
    bool inArgument = false;
    for (qsizetype i = 0; i < command.size(); ++i) {
        const QChar c = command[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (inArgument) {
                arguments << current;
                current.clear();
                inArgument = false;
            }
            continue;
        }
        if (c != '"') {
            // Unquoted, the reserved characters have no defined meaning.
            if (reserved.contains(c)) {
                return std::nullopt;
            }
            current += c;
            inArgument = true;
            continue;
        }
        if (inArgument) {
            return std::nullopt; // a quote must open an argument
        }
        // Starts behind the opening quote and leaves i on the closing one, which the outer loop
        // then steps over.
        for (++i;; ++i) {
            if (i == command.size()) {
                return std::nullopt; // quote not closed
            }
            if (command[i] == '"') {
                break;
            }
            if (command[i] == '\\') {
                // Between quotes a backslash may stand only before a double quote, a backtick, a
                // dollar sign or another backslash. Together with unescapeString() this means one
                // backslash in a path takes four in the file: two for the quoting, each doubled
                // again as a string escape.
                if (++i == command.size() || !QStringLiteral("\"`$\\").contains(command[i])) {
                    return std::nullopt;
                }
            } else if (command[i] == '`' || command[i] == '$') {
                return std::nullopt; // a shell would substitute here
            }
            current += command[i];
        }
        if (i + 1 < command.size() && command[i + 1] != ' ' && command[i + 1] != '\t' && command[i + 1] != '\n') {
            return std::nullopt; // a quote must close an argument
        }
        // Set even when nothing stood between the quotes, so that "" counts as an empty argument
        // instead of vanishing.
        inArgument = true;
    }
    if (inArgument) {
        arguments << current;
    }
    return arguments;
}

// Turns each %% into one percent sign, taking them in pairs: the path /tmp/%%u has to be stored
// with four percent signs to come back with two. A single percent sign at the end is refused as
// well.
std::optional<QString> expandFieldCodes(const QString& argument)
{
    QString expanded;
    for (qsizetype i = 0; i < argument.size(); ++i) {
        if (argument[i] != '%') {
            expanded += argument[i];
            continue;
        }
        // Only a literal percent sign may appear: any real field code would start the program with other files.
        if (++i == argument.size() || argument[i] != '%') {
            return std::nullopt;
        }
        expanded += '%';
    }
    return expanded;
}

/** The arguments that a desktop would start from the file, or nullopt with the reason. */
std::optional<QStringList> execArguments(const QByteArray& bytes, QString& why)
{
    const auto keys = parseGroup(bytes, why);
    if (!keys) {
        return std::nullopt;
    }
    if (!keys->contains("Exec")) {
        why = "no Exec";
        return std::nullopt;
    }
    // The order of the three steps matters. The quoting can only be read once the string escapes
    // are off, and percent signs are handled per argument after the split, so that they have no
    // influence on where an argument ends.
    const auto value = unescapeString(keys->value("Exec"));
    if (!value) {
        why = "bad string escape";
        return std::nullopt;
    }
    const auto split = splitExec(*value);
    if (!split) {
        why = "bad Exec quoting in " + *value;
        return std::nullopt;
    }
    QStringList arguments;
    for (const QString& argument : *split) {
        const auto expanded = expandFieldCodes(argument);
        if (!expanded) {
            why = "field code in " + argument;
            return std::nullopt;
        }
        arguments << *expanded;
    }
    return arguments;
}

} // namespace reader

// Stands for a system where no configuration folder can be found: an empty path is also what
// XdgAppDataFolder gives when neither variable is usable.
class NoFolder final : public AppDataFolder {
public:
    std::string roamingPath() override { return {}; }
};

// Returns no bytes for a file that cannot be opened, the same as for an empty one. Callers that
// need to tell the two apart have to check that the file exists.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

// True only when the file could be opened and every byte was taken, so writing empty contents
// succeeds with 0 equal to 0. An existing file is emptied first; missing folders are not created.
bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// Rows shared by the read-back test and the validator test, so a path added here is checked both
// by our own reader and by the outside tool. All of them are absolute, valid UTF-8 and free of the
// characters that unrepresentablePathIsRefused() expects to be refused.
void addHostilePaths()
{
    QTest::addColumn<std::string>("path");
    QTest::newRow("ordinary") << std::string("/usr/bin/quivvoPad");
    // Two spaces in a row and one at the end: without quotes the path would fall into several
    // arguments, and any trimming would lose the last space.
    QTest::newRow("spaces") << std::string("/opt/quivvo Pad/bin/quivvo  Pad ");
    QTest::newRow("leading space in a folder") << std::string("/ leading/quivvoPad");
    QTest::newRow("double quote") << std::string("/tmp/say \"hi\"/quivvoPad");
    QTest::newRow("single quote") << std::string("/home/o'brien/quivvoPad");
    QTest::newRow("$HOME") << std::string("/tmp/$HOME/quivvoPad");
    QTest::newRow("command substitution") << std::string("/tmp/$(touch pwned)/quivvoPad");
    QTest::newRow("backslash") << std::string("/tmp/back\\slash/quivvoPad");
    // The path holds a backslash and the letter n, not a line break. It comes back wrong if the
    // backslash is not doubled for the string escapes.
    QTest::newRow("backslash then n") << std::string("/tmp/a\\nb/quivvoPad");
    QTest::newRow("backslash then quote") << std::string("/tmp/a\\\"b");
    // If this backslash were written without an escape, it would stand directly before the closing
    // quote and the quote would be taken as part of the path.
    QTest::newRow("trailing backslash") << std::string("/tmp/quivvoPad\\");
    QTest::newRow("four backslashes") << std::string("/tmp/\\\\\\\\");
    QTest::newRow("backtick") << std::string("/tmp/`reboot`/quivvoPad");
    QTest::newRow("percent") << std::string("/tmp/100%/quivvoPad");
    QTest::newRow("%f") << std::string("/tmp/%f/quivvoPad");
    QTest::newRow("%%u") << std::string("/tmp/%%u");
    QTest::newRow("trailing percent") << std::string("/tmp/quivvoPad%");
    QTest::newRow("semicolon") << std::string("/tmp/a;rm -rf ~/quivvoPad");
    QTest::newRow("ampersand and pipe") << std::string("/tmp/a&b|c>d<e/quivvoPad");
    QTest::newRow("equals") << std::string("/tmp/key=value/quivvoPad");
    QTest::newRow("hash, glob and tilde") << std::string("/tmp/#no comment/*?[x]/~user");
    QTest::newRow("unicode") << std::string(
        "/home/zo\u00eb/\u041f\u0440\u043e\u0433/\u5feb\u901f/quivvoPad \U0001F680");
    QTest::newRow("tab and carriage return") << std::string("/tmp/a\tb\rc");
    QTest::newRow("newline") << std::string("/tmp/line\nbreak/quivvoPad");
    QTest::newRow("a second Exec smuggled in") << std::string("/tmp/x\nExec=/bin/evil\n[Desktop Entry]\nHidden=true");
    QTest::newRow("everything at once") << std::string("/t m\"p/'$`\\%%f;&|=\n\t\u00e9/\\");
}

} // namespace

// Each row of each test runs between init() and cleanup(), with new empty folders for
// XDG_CONFIG_HOME and HOME. Tests may therefore change the variables or block paths with files
// without affecting the next one.
class TestXdgAutostartEntry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void writtenPathReadsBackExactly_data();
    void writtenPathReadsBackExactly();
    void validatorAcceptsTheEntry_data();
    void validatorAcceptsTheEntry();
    void entryHasTheKeysDesktopsNeed();
    void unrepresentablePathIsRefused_data();
    void unrepresentablePathIsRefused();
    void missingFoldersAreCreatedPrivate();
    void homeConfigIsUsedWithoutXdgConfigHome();
    void rewriteReplacesTheEntryAndLeavesNoTemporaryFile();
    void existsForAnythingOfThatName_data();
    void existsForAnythingOfThatName();
    void removeDeletesTheEntry();
    void removeWhenAbsentIsNoError_data();
    void removeWhenAbsentIsNoError();
    void removeThatFailsIsReported();
    void writeThatFailsIsReported_data();
    void writeThatFailsIsReported();
    void noConfigFolder();
    void badEntryNameIsRefused_data();
    void badEntryNameIsRefused();
    void platformProvidesTheEntry_data();
    void platformProvidesTheEntry();

private:
    // Follows m_configHome and not the variable, so a test that points XDG_CONFIG_HOME elsewhere
    // has to build its own paths.
    QString autostartFolder() const { return m_configHome->path() + "/autostart"; }
    QString entryFile() const { return autostartFolder() + "/quivvoPad.desktop"; }

    // Optional so that init() can make a new folder for each run and cleanup() can delete it with
    // its contents by resetting.
    std::optional<QTemporaryDir> m_configHome;
    std::optional<QTemporaryDir> m_home;
    // Made once with the test object, before init() has set the variables. The tests depend on it
    // not fixing its path at construction but following the environment as it is later.
    XdgAppDataFolder m_folder;
    QByteArray m_savedConfigHome;
    QByteArray m_savedHome;
};

void TestXdgAutostartEntry::init()
{
    // Both variables point into throw-away folders, so nothing here can reach the user's own log-on entries.
    m_savedConfigHome = qgetenv("XDG_CONFIG_HOME");
    m_savedHome = qgetenv("HOME");
    m_configHome.emplace();
    m_home.emplace();
    QVERIFY(m_configHome->isValid() && m_home->isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_configHome->path()));
    qputenv("HOME", QFile::encodeName(m_home->path()));
}

// Qt Test calls this after a failed test as well, so the variables never keep pointing at the
// folders deleted here.
void TestXdgAutostartEntry::cleanup()
{
    qputenv("XDG_CONFIG_HOME", m_savedConfigHome);
    qputenv("HOME", m_savedHome);
    m_configHome.reset();
    m_home.reset();
}

void TestXdgAutostartEntry::writtenPathReadsBackExactly_data()
{
    addHostilePaths();
}

// Sends the path through the writer and back through the reader. The comparison is with a list of
// exactly one argument, so a path that was split fails even if its parts are all there.
void TestXdgAutostartEntry::writtenPathReadsBackExactly()
{
    QFETCH(std::string, path);
    XdgAutostartEntry entry(m_folder);
    entry.write(entryName, path);

    QString why;
    const auto arguments = reader::execArguments(readAll(entryFile()), why);
    QVERIFY2(arguments.has_value(), qPrintable(why));
    QCOMPARE(*arguments, QStringList{QString::fromStdString(path)});
    QVERIFY(entry.exists(entryName));
}

void TestXdgAutostartEntry::validatorAcceptsTheEntry_data()
{
    addHostilePaths();
}

// A second opinion from a tool that shares no code with the reader above; it is skipped where the
// tool is not installed.
void TestXdgAutostartEntry::validatorAcceptsTheEntry()
{
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    if (validator.isEmpty()) {
        QSKIP("desktop-file-validate is not installed (package desktop-file-utils)");
    }
    QFETCH(std::string, path);
    XdgAutostartEntry(m_folder).write(entryName, path);

    QProcess process;
    // Puts error output into the same stream, so that a failure shows the validator's own words.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(validator, {entryFile()});
    QVERIFY(process.waitForFinished(30000));
    const QByteArray output = process.readAll();
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0, output.constData());
    // Exit code 0 alone is not enough: the word "error" anywhere in the output fails the row too.
    QVERIFY2(!output.contains("error"), output.constData());
}

void TestXdgAutostartEntry::entryHasTheKeysDesktopsNeed()
{
    XdgAutostartEntry(m_folder).write(entryName, "/usr/bin/quivvoPad");
    QString why;
    const auto keys = reader::parseGroup(readAll(entryFile()), why);
    QVERIFY2(keys.has_value(), qPrintable(why));
    QCOMPARE(keys->value("Type"), "Application");
    QCOMPARE(keys->value("Name"), "quivvoPad");
    // This is the raw value, so the quotes belong to it. The path is expected in quotes even when
    // nothing in it needs them.
    QCOMPARE(keys->value("Exec"), "\"/usr/bin/quivvoPad\"");
    QCOMPARE(keys->value("Icon"), "quivvoPad");
    QCOMPARE(keys->value("Terminal"), "false");
    QCOMPARE(keys->value("X-GNOME-Autostart-enabled"), "true");
    // Any of these would stop a desktop from starting the entry.
    for (const char* key : {"Hidden", "NoDisplay", "OnlyShowIn", "NotShowIn", "TryExec"}) {
        QVERIFY2(!keys->contains(key), key);
    }
}

// Each reason is a piece of text that the exception's message must contain, so a path refused for
// the wrong reason fails the row.
void TestXdgAutostartEntry::unrepresentablePathIsRefused_data()
{
    QTest::addColumn<std::string>("path");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << std::string() << "empty";
    QTest::newRow("relative") << std::string("quivvoPad") << "not absolute";
    QTest::newRow("dot relative") << std::string("./bin/quivvoPad") << "not absolute";
    // The length is given because a string made from the literal alone would end at the NUL and
    // become the acceptable path /tmp/a. The 16 characters are 6 before the NUL, the NUL itself
    // and 9 after it.
    QTest::newRow("NUL") << std::string("/tmp/a\0/bin/evil", 16) << "NUL";
    // The literal is cut in two because a hex escape takes every hex digit that follows: \x01b
    // would be the single character U+001B.
    QTest::newRow("U+0001") << std::string("/tmp/a\x01"
                                           "b")
                            << "control character U+0001";
    QTest::newRow("escape sequence") << std::string("/tmp/\x1b[31m") << "control character U+001B";
    QTest::newRow("form feed") << std::string("/tmp/a\fb") << "control character U+000C";
    QTest::newRow("DEL") << std::string("/tmp/a\x7f") << "control character U+007F";
    // Two bytes that encode one character: 2 * 64 + 5 = 133, or U+0085. Both lie above the ASCII
    // control range, so it is only recognised after decoding.
    QTest::newRow("C1 next line") << std::string("/tmp/a\xc2\x85"
                                                 "b")
                                  << "control character U+0085";
    QTest::newRow("line separator") << std::string("/tmp/a\xe2\x80\xa8"
                                                   "b")
                                    << "control character U+2028";
    QTest::newRow("paragraph separator") << std::string("/tmp/a\xe2\x80\xa9"
                                                        "b")
                                         << "control character U+2029";
    QTest::newRow("invalid byte") << std::string("/tmp/\xff") << "not valid UTF-8";
    QTest::newRow("Latin-1 name") << std::string("/tmp/caf\xe9") << "not valid UTF-8";
    // The two bytes would decode to "/" (0x2F), but UTF-8 allows only the shortest form, which is
    // one byte.
    QTest::newRow("overlong slash") << std::string("/tmp/\xc0\xaf") << "not valid UTF-8";
    QTest::newRow("surrogate") << std::string("/tmp/\xed\xa0\x80") << "not valid UTF-8";
    QTest::newRow("cut short") << std::string("/tmp/\xe5\xbf") << "not valid UTF-8";
}

// Tries each path twice, first with no entry present and then over a good one, because a refusal
// must neither create anything nor damage what exists.
void TestXdgAutostartEntry::unrepresentablePathIsRefused()
{
    QFETCH(std::string, path);
    QFETCH(QString, reason);
    XdgAutostartEntry entry(m_folder);

    // Refused with nothing written: no folder, no file, no temporary file.
    try {
        entry.write(entryName, path);
        QFAIL("the path was accepted");
    } catch (const AutostartError& error) {
        QVERIFY2(QString::fromUtf8(error.what()).contains(reason), error.what());
    }
    QVERIFY(!entry.exists(entryName));
    // Holds only if the path is checked before the folder is created.
    QVERIFY(!QFileInfo::exists(autostartFolder()));

    // Refused over an entry that is there already: that entry is kept as it was.
    entry.write(entryName, "/usr/bin/quivvoPad");
    const QByteArray before = readAll(entryFile());
    QVERIFY_THROWS_EXCEPTION(AutostartError, entry.write(entryName, path));
    QCOMPARE(readAll(entryFile()), before);
    // QDir::Hidden matters here: a temporary file whose name starts with a dot would otherwise go
    // unnoticed.
    QCOMPARE(QDir(autostartFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"quivvoPad.desktop"});
}

// Points the variable at a path whose parents are missing as well, so write() has to create
// several levels. Asking exists() beforehand must answer false and not throw.
void TestXdgAutostartEntry::missingFoldersAreCreatedPrivate()
{
    const QString configHome = m_configHome->path() + "/not/yet/there";
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome));
    XdgAutostartEntry entry(m_folder);
    QVERIFY(!entry.exists(entryName));

    entry.write(entryName, "/usr/bin/quivvoPad");

    const QString file = configHome + "/autostart/quivvoPad.desktop";
    QVERIFY(QFileInfo(file).isFile());
    QVERIFY(entry.exists(entryName));
    for (const QString& folder : {m_configHome->path() + "/not", configHome, configHome + "/autostart"}) {
        // Keeps only the group and other bits, and none of them may be left. The owner's bits are
        // not looked at.
        QCOMPARE(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                                    QFile::WriteOther | QFile::ExeGroup | QFile::ExeOther),
                 QFile::Permissions());
    }
    // Only the folders are private; the entry itself is expected to have the read bit for others.
    QVERIFY(QFileInfo(file).permissions().testFlag(QFile::ReadOther));
}

void TestXdgAutostartEntry::homeConfigIsUsedWithoutXdgConfigHome()
{
    qunsetenv("XDG_CONFIG_HOME");
    XdgAutostartEntry entry(m_folder);
    entry.write(entryName, "/usr/bin/quivvoPad");
    QVERIFY(QFileInfo(m_home->path() + "/.config/autostart/quivvoPad.desktop").isFile());
    // The entry must go to the fallback folder alone, not to the one the variable named before.
    QVERIFY(!QFileInfo::exists(autostartFolder()));
    QVERIFY(entry.exists(entryName));
}

// Had the second write appended to the first, the reader would refuse the file for its second
// group line. The folder listing then shows that no other file stayed behind.
void TestXdgAutostartEntry::rewriteReplacesTheEntryAndLeavesNoTemporaryFile()
{
    XdgAutostartEntry entry(m_folder);
    entry.write(entryName, "/opt/old copy/quivvoPad");
    entry.write(entryName, "/opt/new copy/quivvoPad");

    QString why;
    const auto arguments = reader::execArguments(readAll(entryFile()), why);
    QVERIFY2(arguments.has_value(), qPrintable(why));
    QCOMPARE(*arguments, QStringList{"/opt/new copy/quivvoPad"});
    QCOMPARE(QDir(autostartFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"quivvoPad.desktop"});
}

// The question is whether something has the entry's name, not whether it is valid or starts this
// program, so garbage, an empty file and even a folder count as present.
void TestXdgAutostartEntry::existsForAnythingOfThatName_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("present");
    QTest::newRow("nothing") << "nothing" << false;
    QTest::newRow("folder but no file") << "folder" << false;
    QTest::newRow("another program's entry") << "other" << false;
    QTest::newRow("garbage file") << "garbage" << true;
    QTest::newRow("empty file") << "empty" << true;
    QTest::newRow("entry for another copy") << "another copy" << true;
    QTest::newRow("a folder of that name") << "directory" << true;
    QTest::newRow("dangling link") << "dangling link" << true;
}

void TestXdgAutostartEntry::existsForAnythingOfThatName()
{
    QFETCH(QString, kind);
    QFETCH(bool, present);
    // The kind "folder" matches none of the branches below and so leaves an empty autostart
    // folder.
    if (kind != "nothing") {
        QVERIFY(QDir().mkpath(autostartFolder()));
    }
    if (kind == "other") {
        QVERIFY(writeFile(autostartFolder() + "/otherPad.desktop", "[Desktop Entry]\n"));
    } else if (kind == "garbage") {
        // The length is needed because the first byte is a NUL, at which a plain literal would
        // end.
        QVERIFY(writeFile(entryFile(), QByteArray("\x00\xff not an entry", 15)));
    } else if (kind == "empty") {
        QVERIFY(writeFile(entryFile(), {}));
    } else if (kind == "another copy") {
        QVERIFY(writeFile(entryFile(), "[Desktop Entry]\nType=Application\nExec=/elsewhere/quivvoPad\n"));
    } else if (kind == "directory") {
        QVERIFY(QDir().mkpath(entryFile()));
    } else if (kind == "dangling link") {
        // The target is never created. A check that follows links, as QFileInfo::exists() does,
        // would answer false, so exists() has to look at the link itself.
        QVERIFY(QFile::link(m_configHome->path() + "/missing", entryFile()));
    }
    QCOMPARE(XdgAutostartEntry(m_folder).exists(entryName), present);
}

void TestXdgAutostartEntry::removeDeletesTheEntry()
{
    XdgAutostartEntry entry(m_folder);
    entry.write(entryName, "/usr/bin/quivvoPad");
    QVERIFY(writeFile(autostartFolder() + "/otherPad.desktop", "[Desktop Entry]\n"));

    entry.remove(entryName);

    QVERIFY(!entry.exists(entryName));
    QVERIFY(!QFileInfo::exists(entryFile()));
    QVERIFY2(QFileInfo::exists(autostartFolder() + "/otherPad.desktop"), "another program's entry went too");
}

void TestXdgAutostartEntry::removeWhenAbsentIsNoError_data()
{
    QTest::addColumn<QString>("situation");
    QTest::newRow("no config folder") << "no config folder";
    QTest::newRow("no autostart folder") << "no autostart folder";
    QTest::newRow("empty autostart folder") << "empty autostart folder";
    QTest::newRow("a file where the autostart folder goes") << "file as folder";
    QTest::newRow("removed twice") << "removed twice";
}

// What matters is the state afterwards: if no entry is there, remove() has done its job, even when
// a file blocks the autostart folder. The situation "no autostart folder" needs no preparation, as
// init() leaves the config folder empty.
void TestXdgAutostartEntry::removeWhenAbsentIsNoError()
{
    QFETCH(QString, situation);
    if (situation == "no config folder") {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_configHome->path() + "/missing"));
    } else if (situation == "empty autostart folder") {
        QVERIFY(QDir().mkpath(autostartFolder()));
    } else if (situation == "file as folder") {
        QVERIFY(writeFile(autostartFolder(), "in the way"));
    }
    XdgAutostartEntry entry(m_folder);
    // The first of the two removals; the call below, shared by all rows, is the second.
    if (situation == "removed twice") {
        entry.write(entryName, "/usr/bin/quivvoPad");
        entry.remove(entryName);
    }

    entry.remove(entryName);

    QVERIFY(!entry.exists(entryName));
    // Removing must not create the config folder as a side effect.
    QVERIFY(!QFileInfo::exists(m_configHome->path() + "/missing"));
    if (situation == "file as folder") {
        QCOMPARE(readAll(autostartFolder()), "in the way");
    }
}

void TestXdgAutostartEntry::removeThatFailsIsReported()
{
    // A folder of that name is not ours to delete with whatever is in it; saying so beats claiming success.
    QVERIFY(QDir().mkpath(entryFile()));
    // With a file inside, the folder shows whether remove() deletes contents: the file must still
    // hold its data after the exception.
    QVERIFY(writeFile(entryFile() + "/keep", "data"));
    XdgAutostartEntry entry(m_folder);
    try {
        entry.remove(entryName);
        QFAIL("removing a folder was reported as done");
    } catch (const AutostartError& error) {
        // The message has to name the full path, so that the user can find what is in the way.
        QVERIFY2(QString::fromUtf8(error.what()).contains(entryFile()), error.what());
    }
    QCOMPARE(readAll(entryFile() + "/keep"), "data");
    QVERIFY(entry.exists(entryName));
}

// The second column is the part of the blocked path that the error message must mention.
void TestXdgAutostartEntry::writeThatFailsIsReported_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("named");
    QTest::newRow("a file where the autostart folder goes") << "file as folder"
                                                            << "autostart";
    QTest::newRow("a file where the config home goes") << "file as config home"
                                                       << "config";
    QTest::newRow("a folder where the entry goes") << "folder as entry"
                                                   << "quivvoPad.desktop";
}

void TestXdgAutostartEntry::writeThatFailsIsReported()
{
    QFETCH(QString, obstacle);
    QFETCH(QString, named);
    if (obstacle == "file as folder") {
        QVERIFY(writeFile(autostartFolder(), "in the way"));
    } else if (obstacle == "file as config home") {
        // Placed under the HOME folder because m_configHome is already a real folder and cannot be
        // a file at the same time.
        QVERIFY(writeFile(m_home->path() + "/config", "in the way"));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home->path() + "/config"));
    } else {
        QVERIFY(QDir().mkpath(entryFile()));
    }
    XdgAutostartEntry entry(m_folder);
    try {
        entry.write(entryName, "/usr/bin/quivvoPad");
        QFAIL("the write was reported as done");
    } catch (const AutostartError& error) {
        QVERIFY2(QString::fromUtf8(error.what()).contains(named), error.what());
    }
    // In this case the autostart folder is usable and only the last step is blocked, so a
    // temporary file could be left over. The listing must show nothing but the folder that was in
    // the way.
    if (obstacle == "folder as entry") {
        QCOMPARE(QDir(autostartFolder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"quivvoPad.desktop"});
        QVERIFY(QFileInfo(entryFile()).isDir());
    } else {
        QCOMPARE(readAll(obstacle == "file as folder" ? autostartFolder() : m_home->path() + "/config"), "in the way");
    }
}

// Without a configuration folder there can be no entry, so exists() answers false and remove() has
// nothing to do. Only write() must fail, and its message has to mention HOME.
void TestXdgAutostartEntry::noConfigFolder()
{
    NoFolder none;
    XdgAutostartEntry entry(none);
    QVERIFY(!entry.exists(entryName));
    entry.remove(entryName);
    try {
        entry.write(entryName, "/usr/bin/quivvoPad");
        QFAIL("a write with nowhere to go was reported as done");
    } catch (const AutostartError& error) {
        QVERIFY2(QString::fromUtf8(error.what()).contains("HOME"), error.what());
    }
}

void TestXdgAutostartEntry::badEntryNameIsRefused_data()
{
    QTest::addColumn<std::string>("name");
    QTest::newRow("empty") << std::string();
    QTest::newRow("climbs out") << std::string("../../evil");
    QTest::newRow("sub-folder") << std::string("a/b");
    QTest::newRow("NUL") << std::string("quivvo\0Pad", 10);
}

// All three operations must refuse the name, exists() included: answering false would hide that
// the question itself was wrong.
void TestXdgAutostartEntry::badEntryNameIsRefused()
{
    QFETCH(std::string, name);
    XdgAutostartEntry entry(m_folder);
    QVERIFY_THROWS_EXCEPTION(AutostartError, entry.write(name, "/usr/bin/quivvoPad"));
    QVERIFY_THROWS_EXCEPTION(AutostartError, entry.remove(name));
    QVERIFY_THROWS_EXCEPTION(AutostartError, entry.exists(name));
    QVERIFY(!QFileInfo::exists(autostartFolder()));
    QVERIFY(!QFileInfo::exists(m_configHome->path() + "/evil.desktop"));
}

void TestXdgAutostartEntry::platformProvidesTheEntry_data()
{
    QTest::addColumn<QString>("guiPlatform");
    QTest::newRow("offscreen (dummy backend)") << "offscreen";
    QTest::newRow("xcb (X11, or dummy without a display)") << "xcb";
}

// Runs the whole cycle on the object that createPlatform() hands out, for both platform names. The
// entry must appear in the folder set by init(), so the platform's own entry has to follow the
// same variables.
void TestXdgAutostartEntry::platformProvidesTheEntry()
{
    QFETCH(QString, guiPlatform);
    const auto platform = quivvo::platform::createPlatform(guiPlatform.toStdString());
    QVERIFY(platform->autostart != nullptr);
    platform->autostart->write(entryName, "/usr/bin/quivvoPad");
    QVERIFY(QFileInfo(entryFile()).isFile());
    QVERIFY(platform->autostart->exists(entryName));
    platform->autostart->remove(entryName);
    QVERIFY(!QFileInfo::exists(entryFile()));
}

// Gives the tests a QCoreApplication and no GUI, so they run without a display.
QTEST_GUILESS_MAIN(TestXdgAutostartEntry)
#include "tst_xdgautostartentry.moc"
