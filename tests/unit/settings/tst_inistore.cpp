/*
 * Checks an INI-file store through its public calls and through the exact bytes it leaves on disk.
 * A typical test takes a fresh Profile, seeds a file or leaves it absent, builds an IniStore over
 * it, then compares values read, files written or error messages. The table-driven tests get their
 * rows from the slot of the same name ending in _data. Together they pin down a life cycle: the
 * folder is asked for at first use, the file is loaded into an in-memory image, reads answer from
 * that image, and a write changes it and then puts the whole file out again. Failures are compared
 * word for word, so the message texts are part of what is tested.
 */
#include "common/QuivvoError.h"
#include "settings/IniStore.h"
#include "SettingsTestSupport.h"

#include <cerrno>
#include <climits>
#include <optional>
#include <QFileInfo>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using quivvo::IniStore;
using quivvo::QuivvoError;
using quivvo::test::NoFileGrowth;
using quivvo::test::Profile;
using quivvo::test::relativeIniPath;

namespace {

// Calling this twice for one profile gives two stores with separate images over the same file,
// which is how writtenValuesReadBack imitates a second run of the program.
IniStore storeFor(const Profile& profile)
{
    return IniStore(profile.roamingFolder(), relativeIniPath);
}

// The two-argument form of arg() fills both places in one pass, so a "%2" that happened to be part
// of the path would stay as it is.
QString cannotCreate(const QString& path, const QString& why)
{
    return QStringLiteral("Cannot create file \"%1\". %2").arg(path, why);
}

// This differs from cannotCreate in one word, and the difference matters: a write that fails
// because the existing file could not be loaded must report "open", while one that fails while
// putting out the new file must report "create".
QString cannotOpen(const QString& path, const QString& why)
{
    return QStringLiteral("Cannot open file \"%1\". %2").arg(path, why);
}

/** Runs the call, which must fail, and gives its message. */
template <typename Call> QString errorOf(Call&& call)
{
    try {
        // If the call returns normally, control falls through to the marker text below, and the
        // caller's QCOMPARE then shows a plain mismatch. An exception of another type is not
        // caught here and leaves the helper.
        call();
    } catch (const QuivvoError& error) {
        return error.message();
    }
    return QStringLiteral("<no error>");
}

// Tells valueForms which of the typed write calls a row is meant for, since the value itself
// travels in a QVariant.
enum class WriteAs { String, Integer, Bool };

} // namespace

// QFETCH and addColumn need the type known to Qt's meta-type system. The macro specialises a Qt
// template, so it has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(WriteAs)

class IniStoreTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds the private slots through the meta-object and does not run a slot ending in
    // _data as a test; it calls it to fill the table for the slot without that ending. The pair
    // must therefore keep matching names. There is no shared fixture: tests that need a folder
    // create their own Profile, so they do not depend on running order.
    void parseInteger_data();
    void parseInteger();
    void readInteger_data();
    void readInteger();
    void readBool_data();
    void readBool();
    void readString_data();
    void readString();
    void namesIgnoreCase_data();
    void namesIgnoreCase();
    void firstOfRepeatedEntriesWins();
    void writeLayout_data();
    void writeLayout();
    void valueForms_data();
    void valueForms();
    void writtenValuesReadBack();
    void freshProfile();
    void resolvesOnceAndLazily();
    void filePathResolves();
    void noRoamingFolder();
    void fileNameGetsIniExtension_data();
    void fileNameGetsIniExtension();
    void byteOrderMarks_data();
    void byteOrderMarks();
    void undecodableFileRefused_data();
    void undecodableFileRefused();
    void unreadableFileRefusedUntilReadable();
    void otherProgramsEditOverwritten();
    void unchangedValueStillRewrites();
    void writeReplacesFileInsteadOfTruncating();
    void linkedFileWrittenThroughTheLink();
    void failedWriteKeepsOldFileAndValue();
    void failedWriteReported_data();
    void failedWriteReported();
    void permissionsKept_data();
    void permissionsKept();
    void unstorableTextRefused_data();
    void unstorableTextRefused();
};

// The accepted form is leading spaces, one optional sign, an optional hex prefix ($, x or 0x in
// either case) and then digits up to the end of the text. The value column of the invalid rows is
// a filler that parseInteger() does not compare.
void IniStoreTest::parseInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");

    QTest::newRow("zero") << "0" << true << 0;
    QTest::newRow("decimal") << "12" << true << 12;
    QTest::newRow("leading spaces") << "  12" << true << 12;
    QTest::newRow("spaces before sign") << "  -3" << true << -3;
    QTest::newRow("plus sign") << "+7" << true << 7;
    QTest::newRow("negative") << "-3" << true << -3;
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("dollar hex") << "$0A" << true << 10;
    QTest::newRow("dollar hex lower case") << "$ff" << true << 255;
    QTest::newRow("x hex") << "x1F" << true << 31;
    QTest::newRow("X hex") << "X1f" << true << 31;
    QTest::newRow("0x hex") << "0x0A" << true << 10;
    QTest::newRow("0X hex") << "0X0a" << true << 10;
    // The sign comes before the prefix: "-$A" is -10, while "0x-1" further down is refused.
    QTest::newRow("negative hex") << "-$A" << true << -10;
    QTest::newRow("negative 0x hex") << "-0x10" << true << -16;
    QTest::newRow("largest") << "2147483647" << true << INT_MAX;
    QTest::newRow("smallest") << "-2147483648" << true << INT_MIN;
    QTest::newRow("hex largest positive") << "$7FFFFFFF" << true << INT_MAX;
    // Hex text is taken as a 32-bit pattern. $80000000 is 2147483648 unsigned, which read as a
    // signed int is INT_MIN, and $FFFFFFFF becomes -1. The same number in decimal, 2147483648, is
    // refused below because decimal text must fit the signed range.
    QTest::newRow("hex high bit") << "$80000000" << true << INT_MIN;
    QTest::newRow("hex all bits") << "$FFFFFFFF" << true << -1;
    // The limit is on the value and not on the number of digits: nine digits with leading zeros
    // give 1, but $100000000 needs a 33rd bit and is refused.
    QTest::newRow("hex leading zeros past eight digits") << "$000000001" << true << 1;

    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("only spaces") << "   " << false << 0;
    QTest::newRow("only sign") << "-" << false << 0;
    QTest::newRow("only dollar") << "$" << false << 0;
    QTest::newRow("only 0x") << "0x" << false << 0;
    QTest::newRow("only x") << "x" << false << 0;
    QTest::newRow("trailing letters") << "12abc" << false << 0;
    // Blanks are skipped in front only. A value read from a file still parses with blanks behind
    // it, because the line has been trimmed before it gets here; see the row "blanks around the
    // whole line" in readInteger_data.
    QTest::newRow("trailing space") << "12 " << false << 0;
    QTest::newRow("inner space") << "1 2" << false << 0;
    QTest::newRow("space after sign") << "- 3" << false << 0;
    QTest::newRow("two signs") << "--3" << false << 0;
    // Only the space character counts as a leading blank for the parser; a tab makes the text
    // invalid.
    QTest::newRow("leading tab") << "\t12" << false << 0;
    QTest::newRow("decimal point") << "1.5" << false << 0;
    QTest::newRow("word") << "true" << false << 0;
    QTest::newRow("bad hex digit") << "$G" << false << 0;
    QTest::newRow("sign after hex prefix") << "0x-1" << false << 0;
    QTest::newRow("above largest") << "2147483648" << false << 0;
    QTest::newRow("below smallest") << "-2147483649" << false << 0;
    QTest::newRow("far too long") << "99999999999999999999" << false << 0;
    QTest::newRow("hex nine digits") << "$100000000" << false << 0;
    // Unicode classes these characters as decimal digits too, so a parser built on
    // QChar::isDigit() would let them in. Only ASCII digits may count.
    QTest::newRow("full-width digits") << QStringLiteral("\uFF11\uFF12") << false << 0;
    QTest::newRow("Arabic-Indic digits") << QStringLiteral("\u0661\u0662") << false << 0;
}

void IniStoreTest::parseInteger()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);

    const std::optional<int> parsed = IniStore::parseInteger(text);
    // This check has to come first. QCOMPARE leaves the function on a mismatch, so the dereference
    // below is reached only when parsed holds a value.
    QCOMPARE(parsed.has_value(), valid);
    if (valid) {
        QCOMPARE(*parsed, value);
    }
}

// The test reads with a default of 5, and no row stores 5 in its file, so an expected 5 means that
// the default was used.
void IniStoreTest::readInteger_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("expected");

    QTest::newRow("0x prefix") << QByteArray("[Settings]\r\nMinutes=0x0A\r\n") << 10;
    QTest::newRow("dollar prefix") << QByteArray("[Settings]\r\nMinutes=$0A\r\n") << 10;
    QTest::newRow("blanks before value") << QByteArray("[Settings]\r\nMinutes=   12\r\n") << 12;
    // The line is trimmed as a whole and again on both sides of '=', tabs included: "  \tMinutes =
    // 12 \t" gives the name "Minutes" and the value "12".
    QTest::newRow("blanks around the whole line") << QByteArray("[Settings]\r\n  \tMinutes = 12 \t\r\n") << 12;
    QTest::newRow("letters after digits") << QByteArray("[Settings]\r\nMinutes=12abc\r\n") << 5;
    QTest::newRow("negative") << QByteArray("[Settings]\r\nMinutes=-3\r\n") << -3;
    QTest::newRow("zero") << QByteArray("[Settings]\r\nMinutes=0\r\n") << 0;
    // A prefix without digits is no number, so the default comes back and not 0.
    QTest::newRow("bare 0x") << QByteArray("[Settings]\r\nMinutes=0x\r\n") << 5;
    QTest::newRow("0x and no hex digit") << QByteArray("[Settings]\r\nMinutes=0xZ\r\n") << 5;
    QTest::newRow("empty value") << QByteArray("[Settings]\r\nMinutes=\r\n") << 5;
    // 4294967296 is 2 to the power of 32. Cut down to 32 bits it would be 0, so the expected 5
    // shows that an overflowing value falls back to the default instead of wrapping.
    QTest::newRow("out of range") << QByteArray("[Settings]\r\nMinutes=4294967296\r\n") << 5;
    QTest::newRow("bare line of the key's name") << QByteArray("[Settings]\r\nMinutes\r\n") << 5;
    QTest::newRow("key missing") << QByteArray("[Settings]\r\nPixels=3\r\n") << 5;
    QTest::newRow("section missing") << QByteArray("[Other]\r\nMinutes=3\r\n") << 5;
    // An entry above the first header belongs to no section, so it is not found even though its
    // name matches.
    QTest::newRow("key only before the first header") << QByteArray("Minutes=3\r\n[Settings]\r\n") << 5;
    QTest::newRow("empty file") << QByteArray() << 5;
}

void IniStoreTest::readInteger()
{
    QFETCH(QByteArray, file);
    QFETCH(int, expected);

    Profile profile;
    profile.seed(file);
    IniStore store = storeFor(profile);
    QCOMPARE(store.readInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 5), expected);
}

// A bool is stored as an integer: zero is false and other numbers, negative ones included, are
// true. Text that is not an integer gives the default.
void IniStoreTest::readBool_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("defaultValue");
    QTest::addColumn<bool>("expected");

    QTest::newRow("1") << QByteArray("StealthMode=1") << false << true;
    QTest::newRow("0") << QByteArray("StealthMode=0") << true << false;
    QTest::newRow("2") << QByteArray("StealthMode=2") << false << true;
    QTest::newRow("-1") << QByteArray("StealthMode=-1") << false << true;
    QTest::newRow("hex zero") << QByteArray("StealthMode=0x0") << true << false;
    // The word is tried with both defaults. The result follows the default each time, which shows
    // that "true" is not understood as a value; likewise "false" with a default of true still
    // reads as true.
    QTest::newRow("word true, default false") << QByteArray("StealthMode=true") << false << false;
    QTest::newRow("word true, default true") << QByteArray("StealthMode=true") << true << true;
    QTest::newRow("word false, default true") << QByteArray("StealthMode=false") << true << true;
    QTest::newRow("empty, default false") << QByteArray("StealthMode=") << false << false;
    QTest::newRow("empty, default true") << QByteArray("StealthMode=") << true << true;
    QTest::newRow("missing, default true") << QByteArray("Other=0") << true << true;
    QTest::newRow("missing, default false") << QByteArray("Other=1") << false << false;
}

void IniStoreTest::readBool()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, defaultValue);
    QFETCH(bool, expected);

    Profile profile;
    profile.seed("[Settings]\r\n" + line + "\r\n");
    IniStore store = storeFor(profile);
    QCOMPARE(store.readBool(QStringLiteral("Settings"), QStringLiteral("StealthMode"), defaultValue), expected);
}

// The default passed by the test is "Windows", so that word in the expected column means that the
// entry was not found.
void IniStoreTest::readString_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << QByteArray("[Settings]\r\nStyle=Aqua Light Slate\r\n") << "Aqua Light Slate";
    // An entry that is there but empty counts as found and gives an empty string. This differs
    // from readInteger and readBool, where an empty value falls back to the default.
    QTest::newRow("empty value is no default") << QByteArray("[Settings]\r\nStyle=\r\n") << "";
    QTest::newRow("blanks only value") << QByteArray("[Settings]\r\nStyle=   \r\n") << "";
    QTest::newRow("blanks around '=' dropped") << QByteArray("[Settings]\r\nStyle  =  Carbon  \r\n") << "Carbon";
    // Everything after the first '=' belongs to the value, so the name is "Style" and the value
    // "a=b".
    QTest::newRow("split at the first '='") << QByteArray("[Settings]\r\nStyle=a=b\r\n") << "a=b";
    QTest::newRow("quotes kept") << QByteArray("[Settings]\r\nStyle=\"Carbon\"\r\n") << "\"Carbon\"";
    // A semicolon starts a comment only at the beginning of a line; within a value it is ordinary
    // text. The row "commented out" below has the other case.
    QTest::newRow("semicolon inside a value") << QByteArray("[Settings]\r\nStyle=a;b\r\n") << "a;b";
    QTest::newRow("missing key") << QByteArray("[Settings]\r\nOther=x\r\n") << "Windows";
    QTest::newRow("commented out") << QByteArray("[Settings]\r\n;Style=Carbon\r\n") << "Windows";
    QTest::newRow("missing section") << QByteArray("[Other]\r\nStyle=Carbon\r\n") << "Windows";
}

void IniStoreTest::readString()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, expected);

    Profile profile;
    profile.seed(file);
    IniStore store = storeFor(profile);
    const QString read =
        store.readString(QStringLiteral("Settings"), QStringLiteral("Style"), QStringLiteral("Windows"));
    QCOMPARE(read, expected);
}

void IniStoreTest::namesIgnoreCase_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");

    QTest::newRow("lower case in the file") << QByteArray("[settings]\r\nminutes=7\r\n") << "Settings"
                                            << "Minutes";
    QTest::newRow("upper case in the file") << QByteArray("[SETTINGS]\r\nMINUTES=7\r\n") << "Settings"
                                            << "Minutes";
    QTest::newRow("lower case asked") << QByteArray("[Settings]\r\nMinutes=7\r\n") << "settings"
                                      << "minutes";
    QTest::newRow("accented letters") << QByteArray("[\xC3\x84rger]\r\n\xC3\xA9t\xC3\xA9=7\r\n") << "\u00E4RGER"
                                      << "\u00C9T\u00C9";
    QTest::newRow("blanks inside the brackets") << QByteArray("[  Settings  ]\r\nMinutes=7\r\n") << "settings"
                                                << "MINUTES";
}

void IniStoreTest::namesIgnoreCase()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);

    Profile profile;
    profile.seed(file);
    IniStore store = storeFor(profile);
    // The default of 5 differs from the stored 7, so a name that failed to match would show.
    QCOMPARE(store.readInteger(section, key, 5), 7);
}

void IniStoreTest::firstOfRepeatedEntriesWins()
{
    Profile profile;
    profile.seed("[Settings]\r\nMinutes=1\r\nminutes=2\r\n");
    IniStore store = storeFor(profile);
    QCOMPARE(store.readInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 5), 1);

    // The write finds its entry by the same rule as the read: the first match, ignoring case. It
    // replaces only the value, so the line keeps its spelling "Minutes" although "MINUTES" was
    // asked for, and the second entry "minutes=2" stays in the file unchanged.
    store.writeInteger(QStringLiteral("Settings"), QStringLiteral("MINUTES"), 3);
    QCOMPARE(store.readInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 5), 3);
    QCOMPARE(Profile::readBytes(profile.iniPath()), QByteArray("[Settings]\r\nMinutes=3\r\nminutes=2\r\n\r\n"));
}

// The layout written out is a header line, the section's lines and one blank line, with CR LF
// throughout. Since a write puts out the whole image, one changed value also brings the rest of
// the file into this form, and most rows check what happens to the lines that were not addressed.
void IniStoreTest::writeLayout_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("fresh file") << false << QByteArray() << "Settings"
                                << "Minutes"
                                << "7" << QByteArray("[Settings]\r\nMinutes=7\r\n\r\n");
    // This has the same result as the row above it, but the store takes another way there: a file
    // exists and loads as having no sections.
    QTest::newRow("empty file") << true << QByteArray() << "Settings"
                                << "Minutes"
                                << "7" << QByteArray("[Settings]\r\nMinutes=7\r\n\r\n");
    QTest::newRow("replaced in place") << true << QByteArray("[Settings]\r\nMinutes=1\r\nPixels=2\r\n") << "Settings"
                                       << "Minutes"
                                       << "9" << QByteArray("[Settings]\r\nMinutes=9\r\nPixels=2\r\n\r\n");
    QTest::newRow("lower-case names kept") << true << QByteArray("[settings]\r\nminutes=3\r\n") << "Settings"
                                           << "Minutes"
                                           << "7" << QByteArray("[settings]\r\nminutes=7\r\n\r\n");
    // The blank line is not part of the section's content, so the new entry goes directly after
    // "Minutes=7" and before the blank line that ends the section.
    QTest::newRow("new entry at the end of its section")
        << true << QByteArray("[Settings]\r\nMinutes=7\r\n\r\n[Other]\r\nA=1\r\n\r\n") << "Settings"
        << "Pixels"
        << "10" << QByteArray("[Settings]\r\nMinutes=7\r\nPixels=10\r\n\r\n[Other]\r\nA=1\r\n\r\n");
    QTest::newRow("new section at the end of the file")
        << true << QByteArray("[Settings]\r\nMinutes=7\r\n\r\n") << "FormLocation"
        << "Left"
        << "4" << QByteArray("[Settings]\r\nMinutes=7\r\n\r\n[FormLocation]\r\nLeft=4\r\n\r\n");
    // Comments, blank lines and text above the first header are not kept in the image, so they
    // vanish at the first successful write.
    QTest::newRow("comments, blank lines and lines above the first header dropped")
        << true
        << QByteArray("stray=1\r\n; note\r\n[Settings]\r\n; comment\r\n\r\nMinutes=1\r\n\r\n   \r\n\t\r\nPixels=2\r\n")
        << "Settings"
        << "Minutes"
        << "3" << QByteArray("[Settings]\r\nMinutes=3\r\nPixels=2\r\n\r\n");
    // "[SETTINGS]" repeats "[Settings]", as section names ignore case. Its lines are dropped and
    // not merged, so "Pixels=4" is lost even though the first section had no such entry. "[Third]"
    // starts a new section and is kept.
    QTest::newRow("repeated section dropped with its lines")
        << true
        << QByteArray(
               "[Settings]\r\nMinutes=1\r\n[Other]\r\nX=1\r\n[SETTINGS]\r\nMinutes=9\r\nPixels=4\r\n[Third]\r\nY=2\r\n")
        << "Settings"
        << "Minutes"
        << "2" << QByteArray("[Settings]\r\nMinutes=2\r\n\r\n[Other]\r\nX=1\r\n\r\n[Third]\r\nY=2\r\n\r\n");
    QTest::newRow("bare lines kept") << true << QByteArray("[Settings]\r\njust words\r\nMinutes=1\r\n") << "Settings"
                                     << "Minutes"
                                     << "2" << QByteArray("[Settings]\r\njust words\r\nMinutes=2\r\n\r\n");
    QTest::newRow("blanks around '=' removed")
        << true << QByteArray("[Settings]\r\n  Style  =  Carbon  \r\n") << "Settings"
        << "Minutes"
        << "1" << QByteArray("[Settings]\r\nStyle=Carbon\r\nMinutes=1\r\n\r\n");
    // A line that starts with '=' is an entry with an empty name, not a broken line, and it is
    // written back as it was.
    QTest::newRow("entry without a name kept") << true << QByteArray("[Settings]\r\n=x\r\n") << "Settings"
                                               << "Minutes"
                                               << "1" << QByteArray("[Settings]\r\n=x\r\nMinutes=1\r\n\r\n");
    // Each of the three line ends is recognised, also mixed within one file. The last line "A=1"
    // has no line end and still counts as an entry.
    QTest::newRow("LF and CR line ends become CR LF")
        << true << QByteArray("[Settings]\nMinutes=1\rPixels=2\n\n[Other]\rA=1") << "Other"
        << "B"
        << "2" << QByteArray("[Settings]\r\nMinutes=1\r\nPixels=2\r\n\r\n[Other]\r\nA=1\r\nB=2\r\n\r\n");
    QTest::newRow("empty value ends at '='") << true << QByteArray("[Settings]\r\nStyle=Carbon\r\n") << "Settings"
                                             << "Style"
                                             << "" << QByteArray("[Settings]\r\nStyle=\r\n\r\n");
    // Writing does not trim or quote the value. Reading from a file does trim, as the rows of
    // readString_data show, so the outer blanks would not reach a store that loads this file
    // afterwards.
    QTest::newRow("value verbatim") << false << QByteArray() << "Settings"
                                    << "Style"
                                    << " a=b; \"c\" " << QByteArray("[Settings]\r\nStyle= a=b; \"c\" \r\n\r\n");
    // A section without entries still gets its header and its blank line.
    QTest::newRow("empty section kept") << true << QByteArray("[Empty]\r\n[Settings]\r\n") << "Settings"
                                        << "K"
                                        << "v" << QByteArray("[Empty]\r\n\r\n[Settings]\r\nK=v\r\n\r\n");
}

void IniStoreTest::writeLayout()
{
    QFETCH(bool, fileExists);
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    Profile profile;
    // The before column is empty both for a missing file and for an empty one, so a flag of its
    // own has to tell the two apart.
    if (fileExists) {
        profile.seed(before);
    }
    IniStore store = storeFor(profile);
    store.writeString(section, key, value);
    QCOMPARE(Profile::readBytes(profile.iniPath()), after);
}

void IniStoreTest::valueForms_data()
{
    QTest::addColumn<WriteAs>("kind");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("integer") << WriteAs::Integer << QVariant(42) << QByteArray("K=42");
    QTest::newRow("negative integer") << WriteAs::Integer << QVariant(-3) << QByteArray("K=-3");
    QTest::newRow("zero") << WriteAs::Integer << QVariant(0) << QByteArray("K=0");
    QTest::newRow("smallest integer") << WriteAs::Integer << QVariant(INT_MIN) << QByteArray("K=-2147483648");
    QTest::newRow("true") << WriteAs::Bool << QVariant(true) << QByteArray("K=1");
    QTest::newRow("false") << WriteAs::Bool << QVariant(false) << QByteArray("K=0");
    QTest::newRow("string") << WriteAs::String << QVariant(QStringLiteral("Cobalt XEMedia"))
                            << QByteArray("K=Cobalt XEMedia");
    QTest::newRow("non-ASCII string in the locale's encoding")
        << WriteAs::String << QVariant(QStringLiteral("Z\u00FCrich \u2713"))
        << QByteArray("K=Z\xC3\xBCrich \xE2\x9C\x93");
}

void IniStoreTest::valueForms()
{
    QFETCH(WriteAs, kind);
    QFETCH(QVariant, value);
    QFETCH(QByteArray, line);

    Profile profile;
    IniStore store = storeFor(profile);
    const QString section = QStringLiteral("S");
    const QString key = QStringLiteral("K");
    // A QVariant lets one column hold an int, a bool or a string; the kind picks the matching
    // conversion and the matching write call.
    switch (kind) {
    case WriteAs::Integer:
        store.writeInteger(section, key, value.toInt());
        break;
    case WriteAs::Bool:
        store.writeBool(section, key, value.toBool());
        break;
    case WriteAs::String:
        store.writeString(section, key, value.toString());
        break;
    }
    // The profile is new and nothing was seeded, so the one entry with its header and closing
    // blank line must be the entire file.
    QCOMPARE(Profile::readBytes(profile.iniPath()), "[S]\r\n" + line + "\r\n\r\n");
}

void IniStoreTest::writtenValuesReadBack()
{
    Profile profile;
    IniStore store = storeFor(profile);
    store.writeInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), -7);
    store.writeBool(QStringLiteral("Settings"), QStringLiteral("StealthMode"), true);
    // A null QString is stored as an entry with nothing after '='. It must read back as empty and
    // not as the default "Windows"; QString's comparison treats null and empty as equal.
    store.writeString(QStringLiteral("Settings"), QStringLiteral("Style"), QString());

    QCOMPARE(store.readInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 5), -7);
    QCOMPARE(store.readBool(QStringLiteral("Settings"), QStringLiteral("StealthMode"), false), true);
    QCOMPARE(store.readString(QStringLiteral("Settings"), QStringLiteral("Style"), QStringLiteral("Windows")),
             QString(""));

    // A second store, as the next run, reads the same from the file.
    IniStore nextRun = storeFor(profile);
    QCOMPARE(nextRun.readInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 5), -7);
    QCOMPARE(nextRun.readBool(QStringLiteral("Settings"), QStringLiteral("StealthMode"), false), true);
    QCOMPARE(nextRun.readString(QStringLiteral("Settings"), QStringLiteral("Style"), QStringLiteral("Windows")),
             QString(""));
}

void IniStoreTest::freshProfile()
{
    Profile profile;
    IniStore store = storeFor(profile);
    // Building the store must not touch the disk yet, so this has to be checked before the first
    // read below.
    QVERIFY(!QFileInfo::exists(profile.roaming() + QStringLiteral("/Brambleworth")));

    // The first read creates the folder but no file; the file appears only with the first write.
    QCOMPARE(store.readInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 5), 5);
    QVERIFY(QFileInfo(profile.storeFolder()).isDir());
    QVERIFY(!QFileInfo::exists(profile.iniPath()));

    store.writeInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 7);
    QCOMPARE(Profile::readBytes(profile.iniPath()), QByteArray("[Settings]\r\nMinutes=7\r\n\r\n"));
}

void IniStoreTest::resolvesOnceAndLazily()
{
    Profile profile;
    int asked = 0;
    // The lambda holds references to asked and profile, so both are declared before the store and
    // outlive it.
    IniStore store(
        [&asked, &profile] {
            ++asked;
            return profile.roaming();
        },
        relativeIniPath);
    QCOMPARE(asked, 0);
    QVERIFY(!QFileInfo::exists(profile.storeFolder()));

    // The order mixes reads and a write on purpose: whichever call comes first asks for the
    // folder, and the later ones must reuse the answer, so the counter ends at 1.
    store.readString(QStringLiteral("Settings"), QStringLiteral("Style"), QString());
    store.writeInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 1);
    store.readBool(QStringLiteral("Settings"), QStringLiteral("StealthMode"), false);
    QCOMPARE(asked, 1);
}

void IniStoreTest::filePathResolves()
{
    Profile profile;
    IniStore store = storeFor(profile);
    // Asking for the path is enough to resolve it, and that creates the folder, but it leaves the
    // file uncreated.
    QCOMPARE(store.filePath(), profile.iniPath());
    QVERIFY(QFileInfo(profile.storeFolder()).isDir());
    QVERIFY(!QFileInfo::exists(profile.iniPath()));
}

void IniStoreTest::noRoamingFolder()
{
    const QString rooted = QStringLiteral("/Brambleworth");
    // The last check needs the folder to be absent, so one that was there beforehand would make
    // the test fail for a reason outside the store.
    if (QFileInfo::exists(rooted)) {
        QSKIP("/Brambleworth exists on this machine; the test needs it absent");
    }
    // With an empty base folder the relative path is joined to nothing but the separator, which
    // gives a path at the root of the file system. Reading must still give the default instead of
    // an error.
    IniStore store([] { return QString(); }, relativeIniPath);
    QCOMPARE(store.filePath(), QStringLiteral("/Brambleworth/quivvoPad/quivvoPad.ini"));
    QCOMPARE(store.readInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 5), 5);
    QVERIFY(!QFileInfo::exists(rooted));
}

void IniStoreTest::fileNameGetsIniExtension_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("expected");

    QTest::newRow("already .ini") << "A/B/name.ini"
                                  << "A/B/name.ini";
    QTest::newRow("other extension") << "A/B/name.cfg"
                                     << "A/B/name.ini";
    QTest::newRow("no extension") << "A/name"
                                  << "A/name.ini";
    // Only the last extension is replaced: "name.tar.gz" loses "gz" and becomes "name.tar.ini".
    QTest::newRow("two extensions") << "A/name.tar.gz"
                                    << "A/name.tar.ini";
    // The separator at the front is dropped, so the joined path has a single '/' between the base
    // folder and "A".
    QTest::newRow("leading separator") << "/A/name.ini"
                                       << "A/name.ini";
}

void IniStoreTest::fileNameGetsIniExtension()
{
    QFETCH(QString, relative);
    QFETCH(QString, expected);

    Profile profile;
    IniStore store(profile.roamingFolder(), relative);
    const QString full = profile.roaming() + QLatin1Char('/') + expected;
    QCOMPARE(store.filePath(), full);
    // path() gives the folder that holds the file. For "A/B/name.ini" this means that both levels,
    // A and B, had to be created.
    QVERIFY(QFileInfo(QFileInfo(full).path()).isDir());
}

void IniStoreTest::byteOrderMarks_data()
{
    QTest::addColumn<QByteArray>("file");

    const QString text = QStringLiteral("[Settings]\r\nStyle=Z\u00FCrich \u2713\r\nMinutes=9\r\n");
    QByteArray utf16le;
    QByteArray utf16be;
    for (const QChar c : text) {
        const char low = static_cast<char>(c.unicode() & 0xFF);
        const char high = static_cast<char>(c.unicode() >> 8);
        utf16le.append(low).append(high);
        utf16be.append(high).append(low);
    }
    QTest::newRow("no mark, locale encoding") << text.toUtf8();
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QTest::newRow("UTF-16 little-endian mark") << QByteArray("\xFF\xFE") + utf16le;
    QTest::newRow("UTF-16 big-endian mark") << QByteArray("\xFE\xFF") + utf16be;
}

void IniStoreTest::byteOrderMarks()
{
    QFETCH(QByteArray, file);

    Profile profile;
    profile.seed(file);
    IniStore store = storeFor(profile);
    QCOMPARE(store.readString(QStringLiteral("Settings"), QStringLiteral("Style"), QString()),
             QStringLiteral("Z\u00FCrich \u2713"));
    QCOMPARE(store.readInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 5), 9);

    // The mark decides only how the file is read. After a write the result is the same for every
    // row: UTF-8 without a mark, with the untouched Style entry converted along with the rest.
    store.writeInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 10);
    QCOMPARE(Profile::readBytes(profile.iniPath()),
             QByteArray("[Settings]\r\nStyle=Z\xC3\xBCrich \xE2\x9C\x93\r\nMinutes=10\r\n\r\n"));
}

void IniStoreTest::undecodableFileRefused_data()
{
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("invalid UTF-8 byte") << QByteArray("[Settings]\r\nStyle=caf\xE9\r\n");
    // C3 announces a sequence of two bytes, but the file ends there.
    QTest::newRow("cut-off UTF-8 sequence") << QByteArray("[Settings]\r\nStyle=\xC3");
    // The length is given because the literal holds zero bytes, at the first of which QByteArray
    // would otherwise stop. The 9 bytes are the mark and 7 more, so the final "\r" lacks its
    // second byte.
    QTest::newRow("UTF-16 with an odd byte") << QByteArray("\xFF\xFE[\0S\0]\0\r", 9);
    // After the mark come eight complete code units, 18 bytes in all. The last, 00 D8, is the high
    // surrogate 0xD800 with no low surrogate after it.
    QTest::newRow("UTF-16 with a lone surrogate") << QByteArray("\xFF\xFE[\0S\0]\0\r\0\n\0K\0=\0\x00\xD8", 18);
}

void IniStoreTest::undecodableFileRefused()
{
    QFETCH(QByteArray, file);

    Profile profile;
    profile.seed(file);
    IniStore store = storeFor(profile);
    // EILSEQ is the system's error for an invalid byte sequence, so undecodable text is reported
    // in the same form as a failure to open the file.
    const QString expected = cannotOpen(profile.iniPath(), qt_error_string(EILSEQ));
    // Reading has to fail here and not give the default, which would make a damaged file look like
    // a missing entry.
    QCOMPARE(errorOf([&] { store.readString(QStringLiteral("Settings"), QStringLiteral("Style"), QString()); }),
             expected);
    // Writing over text the store could not read would lose it.
    QCOMPARE(errorOf([&] { store.writeInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 1); }), expected);
    QCOMPARE(Profile::readBytes(profile.iniPath()), file);
}

void IniStoreTest::unreadableFileRefusedUntilReadable()
{
    // Permissions do not stop root, so the file is one the kernel refuses to read for anybody.
    if (!QFileInfo::exists(QStringLiteral("/proc/self/mem"))) {
        QSKIP("needs /proc/self/mem");
    }
    Profile profile;
    // Creating a link does not create the folders above it, and the store has not made them yet.
    QVERIFY(QDir().mkpath(profile.storeFolder()));
    QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), profile.iniPath()));

    IniStore store = storeFor(profile);
    // Opening this file succeeds, but reading from its start gives EIO, as nothing is mapped at
    // address 0. The error therefore comes from the read step.
    const QString expected = cannotOpen(profile.iniPath(), qt_error_string(EIO));
    QCOMPARE(errorOf([&] { store.readInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 5); }), expected);
    // The message is again "Cannot open": a write loads the existing file first and gives up when
    // that fails, before it makes a new one.
    QCOMPARE(errorOf([&] { store.writeInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 1); }), expected);
    // The link must still be there with its old target, which shows that the refused write did not
    // put a file in its place.
    QCOMPARE(QFileInfo(profile.iniPath()).symLinkTarget(), QStringLiteral("/proc/self/mem"));

    // Once the file reads, the store takes it up: it did not settle on an empty image.
    QVERIFY(QFile::remove(profile.iniPath()));
    // Pixels is there to show that the same store object now loads the real content: the write
    // below has to carry it over.
    profile.seed("[Settings]\r\nMinutes=8\r\nPixels=3\r\n");
    QCOMPARE(store.readInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 5), 8);
    store.writeInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 1);
    QCOMPARE(Profile::readBytes(profile.iniPath()), QByteArray("[Settings]\r\nMinutes=1\r\nPixels=3\r\n\r\n"));
}

void IniStoreTest::otherProgramsEditOverwritten()
{
    Profile profile;
    profile.seed("[Settings]\r\nMinutes=3\r\n");
    IniStore store = storeFor(profile);
    // This first read loads the file, and from here on the store answers from its image.
    QCOMPARE(store.readInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 5), 3);

    Profile::writeBytes(profile.iniPath(), "[Settings]\r\nMinutes=30\r\nPixels=40\r\n[Theirs]\r\nX=1\r\n");
    QCOMPARE(store.readInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 5), 3);
    // Pixels is 40 on disk by now, but the image was taken before that edit, so the default of 10
    // comes back.
    QCOMPARE(store.readInteger(QStringLiteral("Settings"), QStringLiteral("Pixels"), 10), 10);

    // The write puts out the image as a whole and does not merge, so the other program's
    // Minutes=30, Pixels and [Theirs] are gone afterwards.
    store.writeBool(QStringLiteral("Settings"), QStringLiteral("StealthMode"), true);
    QCOMPARE(Profile::readBytes(profile.iniPath()), QByteArray("[Settings]\r\nMinutes=3\r\nStealthMode=1\r\n\r\n"));
}

void IniStoreTest::unchangedValueStillRewrites()
{
    Profile profile;
    IniStore store = storeFor(profile);
    store.writeString(QStringLiteral("Settings"), QStringLiteral("Style"), QStringLiteral("Windows"));
    // With the file removed, a rewrite becomes visible. If the store skipped values equal to those
    // in its image, the second write would leave no file.
    QVERIFY(QFile::remove(profile.iniPath()));

    store.writeString(QStringLiteral("Settings"), QStringLiteral("Style"), QStringLiteral("Windows"));
    QCOMPARE(Profile::readBytes(profile.iniPath()), QByteArray("[Settings]\r\nStyle=Windows\r\n\r\n"));
}

void IniStoreTest::writeReplacesFileInsteadOfTruncating()
{
    // A second name for the old file keeps the old bytes: the new file was made beside it and renamed over it,
    // so at no moment did the file hold half of either.
    Profile profile;
    profile.seed("[Settings]\r\nMinutes=3\r\n");
    const QString otherName = profile.storeFolder() + QStringLiteral("/old-link.ini");
    QVERIFY(QFile::exists(profile.iniPath()));
    // A hard link makes both names stand for the same file content. Writing into the file in place
    // would therefore show under both names, while a rename moves only the first name to the new
    // content.
    QCOMPARE(::link(QFile::encodeName(profile.iniPath()).constData(), QFile::encodeName(otherName).constData()), 0);

    IniStore store = storeFor(profile);
    store.writeInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 4);
    QCOMPARE(Profile::readBytes(profile.iniPath()), QByteArray("[Settings]\r\nMinutes=4\r\n\r\n"));
    QCOMPARE(Profile::readBytes(otherName), QByteArray("[Settings]\r\nMinutes=3\r\n"));
    // The listing also shows that the file made for the replacement has not been left behind under
    // a name of its own.
    QCOMPARE(profile.storeFolderEntries(),
             QStringList({QStringLiteral("old-link.ini"), QStringLiteral("quivvoPad.ini")}));
}

void IniStoreTest::linkedFileWrittenThroughTheLink()
{
    // A file kept elsewhere and linked into place, as dot-file managers do, stays where it is.
    Profile profile;
    QVERIFY(QDir().mkpath(profile.storeFolder()));
    const QString elsewhere = profile.roaming() + QStringLiteral("/kept-elsewhere.ini");
    Profile::writeBytes(elsewhere, "[Settings]\r\nMinutes=3\r\n");
    QVERIFY(QFile::link(elsewhere, profile.iniPath()));

    IniStore store = storeFor(profile);
    QCOMPARE(store.readInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 5), 3);
    store.writeInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 4);
    // Renaming a new file onto the link's own path would turn it into an ordinary file and leave
    // the linked one at Minutes=3. The replacement therefore has to happen at the link's target.
    QVERIFY(QFileInfo(profile.iniPath()).isSymLink());
    QCOMPARE(Profile::readBytes(elsewhere), QByteArray("[Settings]\r\nMinutes=4\r\n\r\n"));
}

void IniStoreTest::failedWriteKeepsOldFileAndValue()
{
    Profile profile;
    // The comment line serves as a marker: a rewrite by the store would drop it, so finding it
    // afterwards shows that the old bytes were not touched.
    const QByteArray old("[Settings]\r\nMinutes=3\r\n; kept as it was\r\n");
    profile.seed(old);
    IniStore store = storeFor(profile);
    QCOMPARE(store.readInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 5), 3);

    // Declared outside the block so that the message outlives the limit. The checks, and the later
    // write of Pixels that must succeed, come after limit has gone out of scope.
    QString error;
    {
        NoFileGrowth limit;
        if (!limit.active()) {
            QSKIP("cannot limit the file size");
        }
        error = errorOf([&] { store.writeInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 7); });
    }
    // EFBIG is the system's error for a write beyond the permitted file size.
    QCOMPARE(error, cannotCreate(profile.iniPath(), qt_error_string(EFBIG)));
    QCOMPARE(Profile::readBytes(profile.iniPath()), old);
    QCOMPARE(profile.storeFolderEntries(), QStringList{QStringLiteral("quivvoPad.ini")});
    // The image is changed before the file is written, and a failed write does not undo it: the
    // store now says 7 while the file still says 3.
    QCOMPARE(store.readInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 5), 7);

    // The next write that succeeds carries the earlier value along.
    store.writeInteger(QStringLiteral("Settings"), QStringLiteral("Pixels"), 20);
    QCOMPARE(Profile::readBytes(profile.iniPath()), QByteArray("[Settings]\r\nMinutes=7\r\nPixels=20\r\n\r\n"));
}

void IniStoreTest::failedWriteReported_data()
{
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("reason");

    // With an ordinary file named Brambleworth, the folders below it cannot be made, and the
    // system reports that a part of the path is not a folder.
    QTest::newRow("folder path taken by a file") << "Brambleworth" << qt_error_string(ENOTDIR);
    // Here the reason is a fixed sentence and not the text of a system error number, so it is not
    // built with qt_error_string.
    QTest::newRow("folder in the file's place") << "Brambleworth/quivvoPad/quivvoPad.ini"
                                                << "Filename refers to a directory";
}

void IniStoreTest::failedWriteReported()
{
    QFETCH(QString, obstacle);
    QFETCH(QString, reason);

    Profile profile;
    const QString obstaclePath = profile.roaming() + QLatin1Char('/') + obstacle;
    // The ending of the path decides the kind of obstacle: a folder where the INI file should be,
    // or a plain file where the topmost folder should be.
    if (obstacle.endsWith(QStringLiteral(".ini"))) {
        QVERIFY(QDir().mkpath(obstaclePath));
    } else {
        Profile::writeBytes(obstaclePath, "not a folder");
    }

    IniStore store = storeFor(profile);
    // Neither obstacle makes reading fail; the store behaves as if there were no file. Compare
    // undecodableFileRefused, where a file that is there but cannot be decoded makes the read
    // throw.
    QCOMPARE(store.readInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 5), 5);
    QCOMPARE(errorOf([&] { store.writeInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 7); }),
             cannotCreate(profile.iniPath(), reason));
    QVERIFY(!QFileInfo(profile.iniPath()).isFile());
    // As in failedWriteKeepsOldFileAndValue, the new value stays in the image although it never
    // reached the disk.
    QCOMPARE(store.readInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 5), 7);
}

// A write replaces the file by a new one, which would start out with permissions of its own, so
// the store has to carry the old mode over.
void IniStoreTest::permissionsKept_data()
{
    QTest::addColumn<int>("mode");

    QTest::newRow("0600") << 0600;
    QTest::newRow("0640") << 0640;
    QTest::newRow("0644") << 0644;
    QTest::newRow("0660") << 0660;
}

void IniStoreTest::permissionsKept()
{
    QFETCH(int, mode);

    Profile profile;
    profile.seed("[Settings]\r\nMinutes=3\r\n");
    const QByteArray path = QFile::encodeName(profile.iniPath());
    // chmod sets the mode exactly, whereas the mode given when a file is created is first reduced
    // by the process's umask.
    QCOMPARE(::chmod(path.constData(), static_cast<mode_t>(mode)), 0);

    IniStore store = storeFor(profile);
    store.writeInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 4);
    QCOMPARE(Profile::readBytes(profile.iniPath()), QByteArray("[Settings]\r\nMinutes=4\r\n\r\n"));
    // The word struct is needed because stat is also the name of the function called below.
    struct stat status {};
    QCOMPARE(::stat(path.constData(), &status), 0);
    // st_mode also holds the file type. The mask keeps the permission and special bits: 0100640
    // for a regular file becomes 0640.
    QCOMPARE(static_cast<int>(status.st_mode & 07777), mode);
}

// These texts could not be read back as they were given. Written out, "a\nb" would become the
// entry "Style=a" and a separate bare line "b".
void IniStoreTest::unstorableTextRefused_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("reason");

    QTest::newRow("line feed in a value") << "Settings"
                                          << "Style"
                                          << "a\nb"
                                          << "it contains a line break";
    QTest::newRow("carriage return in a value") << "Settings"
                                                << "Style"
                                                << "a\r"
                                                << "it contains a line break";
    QTest::newRow("line break in a key") << "Settings"
                                         << "St\nyle"
                                         << "x"
                                         << "it contains a line break";
    QTest::newRow("line break in a section") << "Sett\r\nings"
                                             << "Style"
                                             << "x"
                                             << "it contains a line break";
    // Lines are split at the first '=', so "a=b=x" would come back as the name "a" with the value
    // "b=x". In a value the sign is allowed, as the row "value verbatim" in writeLayout_data
    // shows.
    QTest::newRow("'=' in a key") << "Settings"
                                  << "a=b"
                                  << "x"
                                  << "the name contains \"=\"";
    QTest::newRow("lone surrogate in a value") << "Settings"
                                               << "Style" << QString(QChar(0xD800)) << "the text is not valid Unicode";
}

void IniStoreTest::unstorableTextRefused()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, reason);

    Profile profile;
    const QByteArray old("[Settings]\r\nStyle=Carbon\r\n\r\n");
    profile.seed(old);
    IniStore store = storeFor(profile);
    // The message names the key first and then the section, the reverse of the argument order of
    // writeString.
    QCOMPARE(errorOf([&] { store.writeString(section, key, value); }),
             QStringLiteral("Cannot store \"%1\" in section \"%2\" of the configuration file: %3")
                 .arg(key, section, reason));
    QCOMPARE(Profile::readBytes(profile.iniPath()), old);
    // Reading takes the refused names without an error. Where the row has the stored names, the
    // old "Carbon" must still be there; for the others nothing matches and the default comes back.
    // So the refusal happens before the image is changed, unlike a failure while writing the file.
    QCOMPARE(store.readString(section, key, QStringLiteral("<none>")),
             section == QStringLiteral("Settings") && key == QStringLiteral("Style") ? QStringLiteral("Carbon")
                                                                                     : QStringLiteral("<none>"));

    // A refused value does not stay behind to spoil later writes.
    store.writeString(QStringLiteral("Settings"), QStringLiteral("Pixels"), QStringLiteral("4"));
    QCOMPARE(Profile::readBytes(profile.iniPath()), QByteArray("[Settings]\r\nStyle=Carbon\r\nPixels=4\r\n\r\n"));
}

// Guiless means a QCoreApplication, so the test runs without a display. The class with its
// Q_OBJECT macro is defined in a source file and not in a header, which is why the generated moc
// code has to be included at the end, after the class.
QTEST_GUILESS_MAIN(IniStoreTest)
#include "tst_inistore.moc"
