// Reading the update document into entries, and comparing versions as text.

#include "common/QuivvoError.h"
#include "update/uUpdate.h"

#include <QLocale>
#include <QTest>

using namespace quivvo;

// Three functions are tested without network or window: splitting the text into entries, reading
// an UpdateInfo from them, and comparing versions. A slot with the _data suffix fills the rows for
// the slot it is named after.
class TestUpdateDocument : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void entries_data();
    void entries();
    void readsVersionAddressAndNotes_data();
    void readsVersionAddressAndNotes();
    void tooShortDocumentsNameTheMissingEntry_data();
    void tooShortDocumentsNameTheMissingEntry();
    void newerVersion_data();
    void newerVersion();
    void lowerCasingFollowsTheLocale();
    void addressesAreHttpsWithTheDocumentPath();
};

// A line feed separates entries. A double quote opens a quoted entry only as its first character;
// inside, line feeds are plain text and a doubled quote stands for one, and the closing quote ends
// the entry even if more text follows on the line.
void TestUpdateDocument::entries_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    const QStringList notes{"1.7.0.0", "https://example.invalid/q.zip", "Faster.", "Smaller.", ""};
    QTest::newRow("a document with a final line feed") << "1.7.0.0\nhttps://example.invalid/q.zip\nFaster.\nSmaller.\n"
                                                       << notes;
    QTest::newRow("CR LF keeps the carriage returns")
        << "1.7.0.0\r\nhttps://x\r\nnote\r\n" << QStringList{"1.7.0.0\r", "https://x\r", "note\r", ""};
    QTest::newRow("a lone carriage return separates nothing") << "a\rb\nc" << QStringList{"a\rb", "c"};
    // Zero entries here, while a line feed alone gives two empty entries and a lone quote gives
    // one.
    QTest::newRow("empty text, no entry") << "" << QStringList{};
    QTest::newRow("no line feed, one entry") << "1.7.0.0" << QStringList{"1.7.0.0"};
    QTest::newRow("one line and its line feed") << "1.7.0.0\n" << QStringList{"1.7.0.0", ""};
    QTest::newRow("a line feed alone") << "\n" << QStringList{"", ""};
    QTest::newRow("two line feeds give an empty entry between")
        << "a\n\nb" << QStringList{"a", "", "b"};
    QTest::newRow("blanks are kept") << "  1.7 \n\t\n   " << QStringList{"  1.7 ", "\t", "   "};
    QTest::newRow("a quoted entry") << "\"1.7.0.0\"\nb" << QStringList{"1.7.0.0", "b"};
    // Read in order: the opening quote, say, a doubled quote for one, hi, another doubled quote,
    // and the last quote closes the entry.
    QTest::newRow("doubled quotes stand for one") << "\"say \"\"hi\"\"\"\nb" << QStringList{"say \"hi\"", "b"};
    QTest::newRow("line feeds inside quotes belong to the entry")
        << "v\n\"two\nlines\"\nlast" << QStringList{"v", "two\nlines", "last"};
    // The final line feed is inside the quotes too, so no empty entry follows.
    QTest::newRow("an unclosed quote swallows the rest") << "v\n\"open\nall\nof it\n"
                                                         << QStringList{"v", "open\nall\nof it\n"};
    // The closing quote ends "Quoted"; the rest up to the line feed becomes an entry of its own
    // and keeps its leading blank.
    QTest::newRow("a quoted word then more text is two entries")
        << "v\nu\n\"Quoted\" rest of line\nnext" << QStringList{"v", "u", "Quoted", " rest of line", "next"};
    QTest::newRow("text after the closing quote up to the end") << "\"a\"b" << QStringList{"a", "b"};
    QTest::newRow("a closing quote at the very end") << "v\n\"a\"" << QStringList{"v", "a"};
    QTest::newRow("a closing quote then a final line feed") << "\"a\"\n" << QStringList{"a", ""};
    QTest::newRow("a quote inside an entry is ordinary") << "say \"hi\"\nb\"" << QStringList{"say \"hi\"", "b\""};
    QTest::newRow("an empty quoted entry") << "\"\"\nb" << QStringList{"", "b"};
    QTest::newRow("a lone quote") << "\"" << QStringList{""};
}

void TestUpdateDocument::entries()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    QCOMPARE(SplitUpdateEntries(text), expected);
}

void TestUpdateDocument::readsVersionAddressAndNotes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("address");
    QTest::addColumn<int>("noteCount");

    // Five entries: version, address, A, B and the empty one after the final line feed.
    QTest::newRow("version, address, two notes") << "1.7.0.0\nhttps://x/q.zip\nA\nB\n" << "1.7.0.0"
                                                 << "https://x/q.zip" << 5;
    QTest::newRow("CR LF: the version keeps its carriage return") << "1.7.0.0\r\nhttps://x\r\n" << "1.7.0.0\r"
                                                                  << "https://x\r" << 3;
    // The line feed makes an empty second entry, which is enough; without it the same text is
    // refused for lack of entry 1.
    QTest::newRow("one line and a line feed: empty address") << "1.7.0.0\n" << "1.7.0.0" << "" << 2;
    QTest::newRow("the version is not trimmed") << " 1.7 \nx" << " 1.7 " << "x" << 2;
}

void TestUpdateDocument::readsVersionAddressAndNotes()
{
    QFETCH(QString, text);
    QFETCH(QString, version);
    QFETCH(QString, address);
    QFETCH(int, noteCount);

    const UpdateInfo info = ReadUpdateInfo(text);
    QCOMPARE(info.curVer, version);
    QCOMPARE(info.updateURL, address);
    // The notes are every entry, the version and the address included.
    QCOMPARE(info.changes.size(), noteCount);
    QCOMPARE(info.changes.at(0), version);
    QCOMPARE(info.changes.at(1), address);
}

void TestUpdateDocument::tooShortDocumentsNameTheMissingEntry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // The message names the first index that is missing: 0 when there are no entries, 1 when there
    // is a single one.
    QTest::newRow("empty body") << "" << "List index out of bounds (0)";
    QTest::newRow("only a version, no line feed") << "1.7.0.0" << "List index out of bounds (1)";
    // The quoted entry takes in both line feeds, so the whole text is one entry.
    QTest::newRow("an unclosed quote from the start") << "\"1.7.0.0\nx\n" << "List index out of bounds (1)";
}

void TestUpdateDocument::tooShortDocumentsNameTheMissingEntry()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    try {
        ReadUpdateInfo(text);
        QFAIL("a document with fewer than two entries was read");
    } catch (const QuivvoError& error) {
        QCOMPARE(error.message(), message);
    }
}

void TestUpdateDocument::newerVersion_data()
{
    // Both versions lose characters up to U+0020 at either end, are lower-cased and then compared;
    // the available one is newer only when it sorts strictly above this one.
    QTest::addColumn<QString>("thisVersion");
    QTest::addColumn<QString>("available");
    QTest::addColumn<bool>("newer");

    // Compared as text: the first differing character decides, a prefix is the smaller one.
    QTest::newRow("1.7.0.0") << "1.6.0.0" << "1.7.0.0" << true;
    QTest::newRow("1.6.0.1") << "1.6.0.0" << "1.6.0.1" << true;
    QTest::newRow("2.0") << "1.6.0.0" << "2.0" << true;
    QTest::newRow("equal") << "1.6.0.0" << "1.6.0.0" << false;
    QTest::newRow("1.10.0.0 is older as text") << "1.6.0.0" << "1.10.0.0" << false;
    QTest::newRow("a prefix is older") << "1.6.0.0" << "1.6" << false;
    QTest::newRow("a trailing word makes it longer") << "1.6.0.0" << "1.6.0.0 beta" << true;
    QTest::newRow("blanks around") << "1.6.0.0" << "  1.7.0.0  " << true;
    // Trimmed to the same text, so a version that keeps its carriage return from a CR LF document
    // is not taken for a newer one.
    QTest::newRow("trailing carriage return") << "1.6.0.0" << "1.6.0.0\r" << false;
    // This version becomes 1.6.0.0. On the available one the front is trimmed, but U+007F lies
    // above U+0020 and stays with the blank before it, which leaves a longer text.
    QTest::newRow("tab, line feed and control codes around") << "\x01\t1.6.0.0\n" << "\x1f 1.6.0.0 \x7f" << true;
    QTest::newRow("only codes up to U+0020 are trimmed") << "1.6.0.0" << QString("1.6.0.0") + QChar(0x00A0)
                                                         << true;
    QTest::newRow("letters after every digit") << "1.6.0.0" << "Release 2" << true;
    QTest::newRow("letter case never matters") << "1.6.0.0-BETA" << "1.6.0.0-beta" << false;
    // Lower-cased, "g" sorts above "b"; with the case kept, "G" (U+0047) would sort below "b"
    // (U+0062).
    QTest::newRow("upper case is no smaller") << "1.6.0.0-beta" << "1.6.0.0-Gamma" << true;
    QTest::newRow("empty available") << "1.6.0.0" << "" << false;
    QTest::newRow("blank available") << "1.6.0.0" << " \r\n" << false;
    // The first characters decide: "v" sorts above "9".
    QTest::newRow("without a version block, any number is older") << "Value Not Available" << "9.9" << false;
    QTest::newRow("both empty") << "" << "" << false;
    // Unit by unit: a surrogate (U+D800..) sorts below U+FF21 although its character is above it.
    QTest::newRow("UTF-16 units, not code points")
        << QString(QChar(0xFF41)) << QString::fromUcs4(U"\U00010000") << false;
    // U+D800 is below U+FF41, so the single unit wins although U+10000 is the higher code point.
    QTest::newRow("UTF-16 units, the other way")
        << QString::fromUcs4(U"\U00010000") << QString(QChar(0xFF41)) << true;
}

void TestUpdateDocument::newerVersion()
{
    QFETCH(QString, thisVersion);
    QFETCH(QString, available);
    QFETCH(bool, newer);
    QCOMPARE(IsNewerVersion(thisVersion, available), newer);
}

void TestUpdateDocument::lowerCasingFollowsTheLocale()
{
    // The default locale is shared by the whole process. It is put back before the checks below,
    // since a failing one returns at once and would leave the other locale in place for later
    // tests.
    const QLocale before;
    // In Turkish a capital I lower-cases to a dotless ı (U+0131), which sorts above every ASCII letter.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // The last character decides: ı (U+0131) sorts above "z" (U+007A), while the English "i"
    // (U+0069) sorts below it.
    const bool turkish = IsNewerVersion(QStringLiteral("1.6-z"), QStringLiteral("1.6-I"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const bool english = IsNewerVersion(QStringLiteral("1.6-z"), QStringLiteral("1.6-I"));
    // A mapping that would grow the text (İ outside Turkish) keeps one unit per unit.
    const bool dottedStaysOneUnit = IsNewerVersion(QStringLiteral("1.6-i"), QString("1.6-") + QChar(0x0130));
    QLocale::setDefault(before);

    QVERIFY(turkish);
    QVERIFY(!english);
    // The full mapping would give "i" and a combining dot (U+0307), two units, and the longer text
    // would count as newer.
    QVERIFY(!dottedStaysOneUnit); // "i" against a lower-cased İ of one unit: equal, so not newer
}

void TestUpdateDocument::addressesAreHttpsWithTheDocumentPath()
{
    const QUrl document(UpdateDocumentURL);
    QVERIFY2(document.isValid(), qPrintable(UpdateDocumentURL));
    QCOMPARE(document.scheme(), QStringLiteral("https"));
    QCOMPARE(document.path(), QStringLiteral("/quivvoUpdate.txt"));
    QVERIFY(!document.hasQuery());
    QVERIFY(!document.hasFragment());
    QCOMPARE(QUrl(WebSiteURL).scheme(), QStringLiteral("https"));
}

QTEST_GUILESS_MAIN(TestUpdateDocument)
#include "tst_updatedocument.moc"
