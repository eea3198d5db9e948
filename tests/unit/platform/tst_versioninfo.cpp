// Version information read back from executable files: the program's own record, a program without one, a
// record that lacks a key, hand-built ELF images with damaged notes, and files that are no ELF file at all.

#include "common/VersionFields.h"
#include "elf/ElfVersionNote.h"
#include "platform/VersionInfo.h"

#include <limits>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quivvo;
using namespace quivvo::platform;

namespace {

// Built from pointer and length, since a view need not end in a NUL.
const QString notAvailable = QString::fromUtf8(valueNotAvailable.data(), qsizetype(valueNotAvailable.size()));

/** The ten fields of quivvoPad's record, by index. */
const QStringList programFields{
    QStringLiteral("Brambleworth"),
    QStringLiteral("quivvoPad"),
    QStringLiteral("1.6.0.0"),
    QStringLiteral("quivvoPad 1.6.0.0"),
    QString::fromUtf8("Copyright \u00a9 2024 Brambleworth"),
    QStringLiteral("quivvoPad is a trademark of Brambleworth"),
    QStringLiteral("quivvoPad"),
    QStringLiteral("quivvoPad"),
    QStringLiteral("1.6.0.0"),
    QStringLiteral("Brambleworth - Keeping your desk awake while you step away"),
};

std::string toStd(const QString& text)
{
    return text.toStdString();
}

// A short write counts as failure too. Truncating matters because the tests write row after row to
// the same path, and a longer earlier image must not leave its tail behind. The file is closed on
// return, so a reader opened next sees all the bytes.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// --- Hand-built ELF images: one note area, named by a program header, a section header or both. ---------------

void put(QByteArray& bytes, qsizetype offset, quint64 value, int width, bool bigEndian)
{
    for (int i = 0; i < width; ++i) {
        // The shift picks which byte of the value goes to position i. For 0x0102 in two bytes,
        // big-endian shifts by 8 first and stores 01 02; little-endian shifts by 0 first and
        // stores 02 01. The array must already be long enough to hold offset + width bytes.
        const int shift = 8 * (bigEndian ? width - 1 - i : i);
        bytes[offset + i] = char((value >> shift) & 0xff);
    }
}

QByteArray padded(QByteArray bytes, int alignment)
{
    // A length that is already a multiple, zero included, gets no padding; 7 bytes at alignment 4
    // become 8.
    while (bytes.size() % alignment != 0) {
        bytes.append('\0');
    }
    return bytes;
}

/** One note: @p name as stored (its terminator included), then the descriptor, each padded to @p alignment. */
QByteArray note(const QByteArray& name, quint32 type, const QByteArray& descriptor, bool bigEndian = false,
                int alignment = 4)
{
    QByteArray header(12, '\0');
    // Both sizes are stored without padding. For our name that is 7, although 8 bytes follow the
    // header, so a reader has to round up by itself to find the descriptor.
    put(header, 0, quint64(name.size()), 4, bigEndian);
    put(header, 4, quint64(descriptor.size()), 4, bigEndian);
    put(header, 8, type, 4, bigEndian);
    return header + padded(name, alignment) + padded(descriptor, alignment);
}

// Length 7 takes in the literal's closing NUL, which is part of a note's stored name.
const QByteArray ourName = QByteArray("quivvo", 7);
// Joined from two literals because E is a hexadecimal digit: written as one, the escape would
// swallow it.
const QByteArray elfMagic = QByteArray("\x7f") + "ELF";

/** A record's descriptor: the format number, then the entries as given. */
QByteArray descriptor(const QByteArray& entries, quint32 format = elf::recordFormat, bool bigEndian = false)
{
    // The format number follows the byte order of the file, while the entries after it are plain
    // bytes and look the same in either order.
    QByteArray bytes(4, '\0');
    put(bytes, 0, format, 4, bigEndian);
    return bytes + entries;
}

// The byte order is handed on twice, for the format number and for the note's header; both must
// match the image the record is put into.
QByteArray record(const QByteArray& entries, bool bigEndian = false)
{
    return note(ourName, elf::noteType, descriptor(entries, elf::recordFormat, bigEndian), bigEndian);
}

// The length is given because the text holds NULs: 17 bytes for the first entry and 16 for the
// second, each with its terminator. As a record this makes 60 bytes: 12 of header, 8 of name, and
// 4 + 33 = 37 of descriptor padded to 40.
const QByteArray goodEntries("CompanyName=Acme\0FileVersion=2.0\0", 33);

// What elfImage() is to write. The defaults describe a well-formed 64-bit little-endian file whose
// notes both headers name, so a test case sets just the fields in which it differs. The byte order
// here covers the headers only; the notes arrive already encoded.
struct Image {
    explicit Image(QByteArray area) : notes(std::move(area)) {}

    QByteArray notes;
    bool is64 = true;
    bool bigEndian = false;
    bool segment = true;       // a PT_NOTE program header names the notes
    bool section = true;       // an SHT_NOTE section header names them
    quint64 alignment = 4;     // the area's alignment, as its header states it
    qint64 areaOffset = -1;    // where the headers say the notes are; their true place when negative
    qint64 areaSize = -1;      // how long the headers say they are; their true length when negative
    int programHeaderSize = 0; // e_phentsize; the class's own when 0
};

/** An ELF file: header, one program header, the notes, then a null section header and the notes' one. */
QByteArray elfImage(const Image& image)
{
    const bool is64 = image.is64;
    const bool big = image.bigEndian;
    const int headerSize = is64 ? 64 : 52;
    const int phSize = is64 ? 56 : 32;
    const int shSize = is64 ? 64 : 40;
    const int word = is64 ? 8 : 4;
    const qsizetype phOffset = headerSize;
    // The notes directly follow the single program header: at 64 + 56 = 120 in a 64-bit file, at
    // 52 + 32 = 84 in a 32-bit one.
    const qsizetype notesOffset = phOffset + phSize;
    // Rounding up to eight keeps the section headers aligned relative to the notes. The 60-byte
    // record above takes 64 bytes, which puts them at 184 in a 64-bit file.
    const qsizetype shOffset = notesOffset + padded(image.notes, 8).size();
    // A stated offset or size changes only what the headers claim; the notes themselves stay at
    // notesOffset, so a false claim can be tested against an otherwise intact file.
    const quint64 areaOffset = image.areaOffset < 0 ? quint64(notesOffset) : quint64(image.areaOffset);
    const quint64 areaSize = image.areaSize < 0 ? quint64(image.notes.size()) : quint64(image.areaSize);

    // Fields not set below stay zero. Room for both kinds of header is reserved even when one of
    // them is not to be named.
    QByteArray bytes(shOffset + 2 * shSize, '\0');
    bytes.replace(0, 4, elfMagic);
    // Bytes 4, 5 and 6 of the identification give the class (1 for 32-bit, 2 for 64-bit), the byte
    // order (1 little, 2 big) and the ELF version. The damaged images overwrite them one at a
    // time.
    bytes[4] = char(is64 ? 2 : 1);
    bytes[5] = char(big ? 2 : 1);
    bytes[6] = 1;
    put(bytes, 16, 2, 2, big);             // e_type: an executable
    put(bytes, 18, is64 ? 62 : 3, 2, big); // e_machine
    put(bytes, 20, 1, 4, big);             // e_version
    // A kind of header that is switched off gets offset 0 here and count 0 below. Its bytes are
    // still in the file, but nothing in the ELF header leads to them.
    put(bytes, is64 ? 32 : 28, image.segment ? phOffset : 0, word, big);
    put(bytes, is64 ? 40 : 32, image.section ? shOffset : 0, word, big);
    put(bytes, is64 ? 52 : 40, headerSize, 2, big); // e_ehsize
    // Only the stated entry size can be overridden; the program header is still laid out at its
    // full size.
    put(bytes, is64 ? 54 : 42, image.programHeaderSize != 0 ? image.programHeaderSize : phSize, 2, big);
    put(bytes, is64 ? 56 : 44, image.segment ? 1 : 0, 2, big);
    put(bytes, is64 ? 58 : 46, shSize, 2, big);
    // The count includes the null section that an ELF section table starts with.
    put(bytes, is64 ? 60 : 48, image.section ? 2 : 0, 2, big);

    put(bytes, phOffset, 4, 4, big); // PT_NOTE
    // The two classes differ in more than word size: a 64-bit program header has its flags in
    // bytes 4 to 7, which moves the offset to 8, while in a 32-bit one it follows the type at 4.
    put(bytes, phOffset + (is64 ? 8 : 4), areaOffset, word, big);
    put(bytes, phOffset + (is64 ? 32 : 16), areaSize, word, big);
    put(bytes, phOffset + (is64 ? 48 : 28), image.alignment, word, big);

    // Exactly as many bytes are replaced as are put in, so nothing after the notes moves.
    bytes.replace(notesOffset, image.notes.size(), image.notes);

    const qsizetype sh = shOffset + shSize; // section 0 stays null
    put(bytes, sh + 4, 7, 4, big);          // SHT_NOTE
    put(bytes, sh + (is64 ? 24 : 16), areaOffset, word, big);
    put(bytes, sh + (is64 ? 32 : 20), areaSize, word, big);
    put(bytes, sh + (is64 ? 48 : 32), image.alignment, word, big);
    return bytes;
}

} // namespace

// The tests work from the key names, through real programs with known records, to hand-built
// damage and files that are no executables. A refused input is never a null result here: the
// reader is expected to return an object whose hasRecord() is false and whose fields all read as
// not available.
class TestVersionInfo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keyOfEachField_data();
    void keyOfEachField();
    void fieldsOfAnExecutable_data();
    void fieldsOfAnExecutable();
    void damagedNotes_data();
    void damagedNotes();
    void filesThatAreNoExecutable_data();
    void filesThatAreNoExecutable();

private:
    // Shared by all rows and created with the test object, so the data functions can already build
    // paths in it. It is removed together with its contents when the object goes.
    QTemporaryDir m_dir;
};

void TestVersionInfo::keyOfEachField_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("key");
    QTest::newRow("0") << int(vifCompanyName) << "CompanyName";
    QTest::newRow("1") << int(vifFileDescription) << "FileDescription";
    QTest::newRow("2") << int(vifFileVersion) << "FileVersion";
    QTest::newRow("3") << int(vifInternalName) << "InternalName";
    QTest::newRow("4") << int(vifCopyright) << "LegalCopyright";
    QTest::newRow("5") << int(vifTrademarks) << "LegalTrademarks";
    QTest::newRow("6") << int(vifOriginalFilename) << "OriginalFilename";
    QTest::newRow("7") << int(vifProductName) << "ProductName";
    QTest::newRow("8") << int(vifProductVersion) << "ProductVersion";
    QTest::newRow("9") << int(vifComments) << "Comments";
    // The fields end at 9, so 10 is the first value without a key and must give an empty one.
    QTest::newRow("past the last: no key") << 10 << "";
}

void TestVersionInfo::keyOfEachField()
{
    QFETCH(int, field);
    QFETCH(QString, key);
    QCOMPARE(QString::fromStdString(std::string(versionInfoKey(static_cast<VersionInfoField>(field)))), key);
}

void TestVersionInfo::fieldsOfAnExecutable_data()
{
    QTest::addColumn<QString>("path"); // empty: the running test program, read through /proc/self/exe
    QTest::addColumn<bool>("hasRecord");
    QTest::addColumn<QStringList>("fields");

    // The lists are indexed by field number, so their order has to follow the enumeration; the
    // trademark text can then be blanked by its field's name.
    QStringList partial = programFields;
    partial[vifTrademarks] = QString();
    QStringList none;
    for (int i = 0; i < 10; ++i) {
        none << notAvailable;
    }

    // The file macros must expand to string literals, since QStringLiteral accepts nothing else.
    QTest::newRow("quivvoPad") << QStringLiteral(QUIVVO_PROGRAM_FILE) << true << programFields;
    QTest::newRow("this test program, which links quivvo_app") << QString() << true << programFields;
    QTest::newRow("this test program by its path") << QCoreApplication::applicationFilePath() << true << programFields;
    QTest::newRow("a record without LegalTrademarks: that field empty")
        << QStringLiteral(QUIVVO_PARTIAL_RECORD_FILE) << true << partial;
    QTest::newRow("a program without a record: nothing available")
        << QStringLiteral(QUIVVO_NO_RECORD_FILE) << false << none;
}

void TestVersionInfo::fieldsOfAnExecutable()
{
    QFETCH(QString, path);
    QFETCH(bool, hasRecord);
    QFETCH(QStringList, fields);

    // Reads anew on each call, because the wrapper below is given a result of its own while info
    // is still in use.
    const auto read = [&path] {
        return path.isEmpty() ? readOwnVersionInfo() : readVersionInfo(toStd(path));
    };
    const std::unique_ptr<VersionInfo> info = read();
    QCOMPARE(info->hasRecord(), hasRecord);
    const VersionFields wrapper(read());
    for (int i = 0; i < 10; ++i) {
        const auto field = static_cast<VersionInfoField>(i);
        QCOMPARE(QString::fromStdString(info->field(field)), fields[i]);
        // Looking a field up by number and by key must lead to the same text.
        QCOMPARE(QString::fromStdString(info->value(versionInfoKey(field))), fields[i]);
        // The window side sees the same text, the copyright sign intact.
        QCOMPARE(wrapper.field(field), fields[i]);
    }
    // A key the record does not have is empty; without a record, it is as unavailable as any other.
    QCOMPARE(QString::fromStdString(info->value("NoSuchKey")), hasRecord ? QString() : notAvailable);
}

void TestVersionInfo::damagedNotes_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QString>("company"); // what CompanyName reads

    const QString acme = QStringLiteral("Acme");
    const QByteArray good = record(goodEntries);
    // A complete note that a reader has to step over: 12 bytes of header, 4 of name and 20 of
    // descriptor, so a record placed after it begins at byte 36.
    const QByteArray foreign = note(QByteArray("GNU", 4), 3, QByteArray(20, '\x5a'));

    // Well-formed images first: they show the images themselves are right, so the damaged ones fail for their
    // damage alone.
    QTest::newRow("ELF64, little-endian") << elfImage(Image(good)) << acme;
    {
        // The record and the image each have their own byte order setting, and here both are
        // big-endian.
        Image image(record(goodEntries, true));
        image.is64 = false;
        image.bigEndian = true;
        QTest::newRow("ELF32, big-endian") << elfImage(image) << acme;
    }
    {
        Image image(record(goodEntries, true));
        image.bigEndian = true;
        QTest::newRow("ELF64, big-endian") << elfImage(image) << acme;
    }
    {
        Image image(record(goodEntries));
        image.is64 = false;
        QTest::newRow("ELF32, little-endian") << elfImage(image) << acme;
    }
    {
        Image image(good);
        image.segment = false;
        QTest::newRow("named by a section header only") << elfImage(image) << acme;
    }
    {
        Image image(good);
        image.section = false;
        QTest::newRow("named by a program header only") << elfImage(image) << acme;
    }
    QTest::newRow("after another owner's note") << elfImage(Image(foreign + good)) << acme;
    {
        // Padding and stated alignment have to change together. The first note takes 12 + 8 + 16 =
        // 36 bytes; a reader that rounded to four would expect the next one at 28, inside this
        // one's descriptor.
        Image image(note(QByteArray("GNU", 4), 5, QByteArray(12, '\1'), false, 8) +
                    note(ourName, elf::noteType, descriptor(goodEntries), false, 8));
        image.alignment = 8;
        QTest::newRow("in an area padded to eight bytes") << elfImage(image) << acme;
    }
    // The key ends at the first '='; later ones belong to the value.
    QTest::newRow("a value holding '='") << elfImage(Image(record(QByteArray("CompanyName=A=B\0", 16)))) << "A=B";
    QTest::newRow("empty entries between")
        << elfImage(Image(record(QByteArray("\0\0CompanyName=Acme\0\0", 20)))) << acme;
    QTest::newRow("an empty value") << elfImage(Image(record(QByteArray("CompanyName=\0", 13)))) << "";
    // The descriptor holds just the format number. That is still a record, so its fields read as
    // empty rather than as not available.
    QTest::newRow("a record without entries: every key empty") << elfImage(Image(record(QByteArray()))) << "";

    // Damaged or foreign records: no record at all.
    QTest::newRow("no notes") << elfImage(Image(QByteArray())) << notAvailable;
    QTest::newRow("only another owner's note") << elfImage(Image(foreign)) << notAvailable;
    QTest::newRow("a format this reader does not know")
        << elfImage(Image(note(ourName, elf::noteType, descriptor(goodEntries, elf::recordFormat + 1))))
        << notAvailable;
    QTest::newRow("another type of ours")
        << elfImage(Image(note(ourName, elf::noteType + 1, descriptor(goodEntries)))) << notAvailable;
    QTest::newRow("a name that only begins like ours")
        << elfImage(Image(note(QByteArray("quivvoX", 8), elf::noteType, descriptor(goodEntries)))) << notAvailable;
    // As long as our name, but with '!' where the terminator belongs, so comparing the length or
    // the first six letters would not be enough.
    QTest::newRow("our name without its terminator")
        << elfImage(Image(note(QByteArray("quivvo!", 7), elf::noteType, descriptor(goodEntries)))) << notAvailable;
    QTest::newRow("a descriptor too short for the format number")
        << elfImage(Image(note(ourName, elf::noteType, QByteArray(3, '\0')))) << notAvailable;
    // The first entry is whole, yet the record is refused altogether: one bad entry leaves none of
    // the others readable.
    QTest::newRow("the last entry unterminated")
        << elfImage(Image(record(QByteArray("CompanyName=Acme\0Comm", 21)))) << notAvailable;
    QTest::newRow("an entry without '='")
        << elfImage(Image(record(QByteArray("CompanyName=Acme\0Acme\0", 22)))) << notAvailable;
    QTest::newRow("an empty key") << elfImage(Image(record(QByteArray("=Acme\0", 6)))) << notAvailable;
    // Neither value wins over the other; a repeated key makes the whole record invalid.
    QTest::newRow("a key twice") << elfImage(Image(record(QByteArray("CompanyName=Acme\0CompanyName=Bolt\0", 34))))
                                 << notAvailable;
    {
        QByteArray notes = good;
        // Offset 4 in a note is its descriptor size.
        put(notes, 4, 0x7fffffff, 4, false); // descriptor size far past the area
        QTest::newRow("a descriptor size past the area") << elfImage(Image(notes)) << notAvailable;
    }
    {
        QByteArray notes = good;
        // Offset 0 is the name size. Rounding 0xffffffff up to a multiple of four in 32 bits would
        // wrap to 0 and make the name look empty, so the sum needs a wider type or a check
        // beforehand.
        put(notes, 0, 0xffffffff, 4, false);
        QTest::newRow("a name size past the area") << elfImage(Image(notes)) << notAvailable;
    }
    {
        QByteArray notes = good;
        // Leaves 52 of the 60 bytes, while the descriptor starts at 20 and claims 37, which would
        // end at 57. The headers state the shortened length, so the limit broken is the area's,
        // not the file's.
        notes.chop(8);
        Image image(notes);
        QTest::newRow("the area ends inside the record") << elfImage(image) << notAvailable;
    }
    {
        Image image(good);
        // One mebibyte, far beyond the 312 bytes of this image.
        image.areaOffset = 1 << 20;
        QTest::newRow("the area past the end of the file") << elfImage(image) << notAvailable;
    }
    {
        Image image(good);
        // Added to the offset 120, this passes the largest signed 64-bit number, so a check of
        // offset + size against the file's length could overflow.
        image.areaSize = std::numeric_limits<qint64>::max();
        QTest::newRow("an area size that would wrap around") << elfImage(image) << notAvailable;
    }
    {
        Image image(good);
        image.areaOffset = std::numeric_limits<qint64>::max();
        QTest::newRow("an area offset that would wrap around") << elfImage(image) << notAvailable;
    }
    {
        Image image(good);
        // Without this the section header would still lead to the intact notes, and the bad
        // program header size would go unnoticed.
        image.section = false;
        image.programHeaderSize = 8;
        QTest::newRow("program headers too small to hold their fields") << elfImage(image) << notAvailable;
    }
    {
        QByteArray bytes = elfImage(Image(good));
        bytes[6] = 2;
        QTest::newRow("an ELF version that does not exist") << bytes << notAvailable;
    }
    {
        QByteArray bytes = elfImage(Image(good));
        bytes[4] = 3;
        QTest::newRow("a class that does not exist") << bytes << notAvailable;
    }
    {
        QByteArray bytes = elfImage(Image(good));
        bytes[5] = 0;
        QTest::newRow("a byte order that does not exist") << bytes << notAvailable;
    }
    {
        Image image(good);
        // Read big-endian, the name size 7 becomes 0x07000000, far more than the area holds.
        image.bigEndian = true; // headers big-endian, the note itself little-endian
        QTest::newRow("a note in the other byte order") << elfImage(image) << notAvailable;
    }
}

void TestVersionInfo::damagedNotes()
{
    QFETCH(QByteArray, image);
    QFETCH(QString, company);
    QVERIFY(m_dir.isValid());
    const QString path = m_dir.filePath(QStringLiteral("image"));
    QVERIFY(writeFile(path, image));

    const std::unique_ptr<VersionInfo> info = readVersionInfo(toStd(path));
    // The expected company doubles as the verdict: any text other than the not-available one, an
    // empty one included, means that a record was found.
    QCOMPARE(info->hasRecord(), company != notAvailable);
    QCOMPARE(QString::fromStdString(info->field(vifCompanyName)), company);
    // No record here has Comments: empty with a record, unavailable without one.
    QCOMPARE(QString::fromStdString(info->field(vifComments)), company == notAvailable ? notAvailable : QString());
}

void TestVersionInfo::filesThatAreNoExecutable_data()
{
    QTest::addColumn<bool>("create"); // whether a file of these contents is written and read
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QString>("path"); // what is read otherwise
    QTest::addColumn<bool>("hasRecord");

    // Rows that create nothing give the path to read; the others leave it empty, and the test
    // fills it in.
    QTest::newRow("a missing file") << false << QByteArray() << m_dir.filePath(QStringLiteral("missing")) << false;
    QTest::newRow("an empty path") << false << QByteArray() << QString() << false;
    QTest::newRow("a directory") << false << QByteArray() << m_dir.path() << false;
    QTest::newRow("an empty file") << true << QByteArray("") << QString() << false;
    QTest::newRow("a text file") << true << QByteArray("CompanyName=Acme\nFileVersion=1.6.0.0\n") << QString() << false;
    QTest::newRow("only the magic number") << true << elfMagic << QString() << false;

    // A cut-off copy of the program: while its program headers are cut short nothing can be found, yet once
    // they and the record are whole the record reads even with the section headers at the end gone.
    const QByteArray program = readFile(QStringLiteral(QUIVVO_PROGRAM_FILE));
    // The lengths lie around the places where a reader could run out of bytes: the magic number
    // and the three identification bytes after it, the 16-byte identification, the 52-byte and
    // 64-byte headers, and 120, where a first 64-bit program header would end.
    for (const qsizetype length : {1, 4, 5, 6, 7, 16, 17, 51, 52, 63, 64, 65, 120, 200, 300, 400}) {
        // addRow() formats like printf, so the length is narrowed to the int that %d expects.
        QTest::addRow("quivvoPad cut to %d bytes", int(length)) << true << program.left(length) << QString() << false;
    }
    QTest::newRow("quivvoPad without its last byte") << true << program.chopped(1) << QString() << true;
    QTest::newRow("quivvoPad whole") << true << program << QString() << true;
}

void TestVersionInfo::filesThatAreNoExecutable()
{
    QFETCH(bool, create);
    QFETCH(QByteArray, contents);
    QFETCH(QString, path);
    QFETCH(bool, hasRecord);
    QVERIFY(m_dir.isValid());
    if (create) {
        // Replaces the fetched path, so both kinds of row go through the same reading and checks
        // below.
        path = m_dir.filePath(QStringLiteral("file"));
        QVERIFY(writeFile(path, contents));
    }

    const std::unique_ptr<VersionInfo> info = readVersionInfo(toStd(path));
    QCOMPARE(info->hasRecord(), hasRecord);
    for (int i = 0; i < 10; ++i) {
        const auto field = static_cast<VersionInfoField>(i);
        // The rows that expect a record are all copies of quivvoPad, which is why its field list
        // can serve as the expectation.
        QCOMPARE(QString::fromStdString(info->field(field)), hasRecord ? programFields[i] : notAvailable);
    }
}

// The main function creates a QCoreApplication without a GUI before the tests run;
// applicationFilePath() in the rows above depends on it.
QTEST_GUILESS_MAIN(TestVersionInfo)
#include "tst_versioninfo.moc"
