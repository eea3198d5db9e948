// The settings file as it may come from disk, any bytes at all: the store either loads it or refuses it with
// "Cannot open file", and a refused file is never overwritten. A loaded one is written, and the file written
// must read back, in the same store and in a fresh one, to exactly the values the store reports; written again
// from the fresh store it must come out byte for byte the same.

#include "common/QuivvoError.h"
#include "settings/IniStore.h"
#include "settings/SettingsTable.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace {

using quivvo::IniStore;
using quivvo::QuivvoError;

const QString relativePath = QLatin1String(quivvo::platform::programFolder) + QLatin1Char('/') + quivvo::settings::fileName;
const QString missing = QStringLiteral("\x01(missing)");

[[noreturn]] void fail(const char* what, const QString& detail = {})
{
    std::fprintf(stderr, "fuzz_inistore: %s %s\n", what, detail.toUtf8().constData());
    std::abort();
}

void check(bool condition, const char* what, const QString& detail = {})
{
    if (!condition) {
        fail(what, detail);
    }
}

const QTemporaryDir& folder()
{
    static QTemporaryDir dir;
    check(dir.isValid(), "no temporary folder", dir.errorString());
    return dir;
}

QString filePath()
{
    return folder().path() + QLatin1Char('/') + relativePath;
}

QByteArray readFile()
{
    QFile file(filePath());
    check(file.open(QIODevice::ReadOnly), "cannot read the written file", file.errorString());
    return file.readAll();
}

void writeFile(const QByteArray& bytes)
{
    QDir().mkpath(QDir::cleanPath(filePath() + QStringLiteral("/..")));
    QFile file(filePath());
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "cannot prepare the file", file.errorString());
    check(file.write(bytes) == bytes.size(), "cannot prepare the file", file.errorString());
}

IniStore makeStore()
{
    return IniStore([] { return folder().path(); }, relativePath);
}

bool isBlank(QChar c)
{
    return c.unicode() <= u' ';
}

bool sameName(const QString& a, const QString& b)
{
    const QLocale locale = QLocale::system();
    return locale.toUpper(a) == locale.toUpper(b);
}

struct Entry {
    QString name;
    QString value;
};
struct Section {
    QString name;
    QList<Entry> entries; // the first entry of each name only: the one lookups find
};

/**
 * Reads a file as the store writes it, strictly: UTF-8, every line ended by CR LF, each section a header, its
 * lines and one empty line. Anything else in a written file is a fault of the writer.
 */
QList<Section> parseWritten(const QByteArray& bytes)
{
    const QString text = QString::fromUtf8(bytes);
    check(text.toUtf8() == bytes, "the written file is not UTF-8");
    if (text.isEmpty()) {
        return {};
    }
    check(text.endsWith(QStringLiteral("\r\n")), "the written file does not end with CR LF");
    QStringList lines = text.chopped(2).split(QStringLiteral("\r\n"));
    for (const QString& line : lines) {
        check(!line.contains(QLatin1Char('\r')) && !line.contains(QLatin1Char('\n')), "a lone line break written",
              line);
    }
    QList<Section> sections;
    qsizetype at = 0;
    while (at < lines.size()) {
        const QString header = lines[at++];
        check(header.startsWith(QLatin1Char('[')) && header.endsWith(QLatin1Char(']')) && header.size() >= 2,
              "a section does not start with its header", header);
        Section section{header.sliced(1, header.size() - 2), {}};
        for (const Section& earlier : sections) {
            check(!sameName(earlier.name, section.name), "a section written twice", section.name);
        }
        while (true) {
            check(at < lines.size(), "a section not ended by an empty line", section.name);
            const QString line = lines[at++];
            if (line.isEmpty()) {
                break;
            }
            const qsizetype equals = line.indexOf(QLatin1Char('='));
            if (equals < 0) {
                continue; // a bare line: written back, never read
            }
            Entry entry{line.first(equals), line.sliced(equals + 1)};
            bool repeated = false;
            for (const Entry& earlier : section.entries) {
                repeated = repeated || sameName(earlier.name, entry.name);
            }
            if (!repeated) {
                section.entries.append(entry);
            }
        }
        sections.append(section);
    }
    return sections;
}

/** Every entry of the written file reads, through the store, as the file has it. */
void checkReports(IniStore& store, const QList<Section>& sections, const char* which)
{
    for (const Section& section : sections) {
        for (const Entry& entry : section.entries) {
            const QString read = store.readString(section.name, entry.name, missing);
            if (read != entry.value) {
                fail(which, QStringLiteral("[%1] %2: file has \"%3\", store reports \"%4\"")
                                .arg(section.name, entry.name, entry.value, read));
            }
        }
    }
}

/**
 * Whether a line the store writes for this entry reads back as the same entry. The reader trims lines, skips
 * ";" comments and takes "[...]" for a header; the store does not refuse such names and values, so they are
 * only written when QUIVVO_FUZZ_ALL_WRITES is set.
 */
bool representable(const QString& section, const QString& key, const QString& value)
{
    const QString line = key + QLatin1Char('=') + value;
    const auto blankAtEnds = [](const QString& text) {
        return !text.isEmpty() && (isBlank(text.front()) || isBlank(text.back()));
    };
    return !blankAtEnds(section) && !(key.size() > 0 && isBlank(key.front())) &&
           !(key.size() > 0 && isBlank(key.back())) && !(value.size() > 0 && isBlank(value.front())) &&
           !(value.size() > 0 && isBlank(value.back())) && !key.startsWith(QLatin1Char(';')) &&
           !(line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')));
}

/** A write the input chooses: its first header, the name of its first entry and its last line as the value. */
struct ChosenWrite {
    QString section = QStringLiteral("Settings");
    QString key = QStringLiteral("Style");
    QString value;
};

ChosenWrite chooseWrite(const QByteArray& bytes)
{
    ChosenWrite chosen;
    const QStringList lines = QString::fromUtf8(bytes).split(QLatin1Char('\n'));
    bool haveSection = false;
    bool haveKey = false;
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        if (!haveSection && line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']')) && line.size() >= 2) {
            chosen.section = line.sliced(1, line.size() - 2);
            haveSection = true;
        } else if (!haveKey && line.contains(QLatin1Char('='))) {
            chosen.key = line.first(line.indexOf(QLatin1Char('=')));
            haveKey = true;
        }
    }
    chosen.value = lines.last();
    return chosen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool allWrites = std::getenv("QUIVVO_FUZZ_ALL_WRITES") != nullptr;
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    writeFile(input);
    const QString expectedError = QStringLiteral("Cannot open file \"%1\". ").arg(QDir::toNativeSeparators(filePath()));

    IniStore store = makeStore();
    try {
        store.readInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 5);
    } catch (const QuivvoError& error) {
        check(error.message().startsWith(expectedError), "an unexpected load error", error.message());
        // A file that could not be read is never written over: the next write fails the same way.
        bool refused = false;
        try {
            store.writeInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 7);
        } catch (const QuivvoError& again) {
            refused = again.message().startsWith(expectedError);
        }
        check(refused, "a write after a failed load did not fail the same way");
        check(readFile() == input, "a file that failed to load was changed");
        return 0;
    }

    const int minutes = static_cast<int>(qHash(input));
    const ChosenWrite chosen = chooseWrite(input);
    const bool writeChosen = allWrites || representable(chosen.section, chosen.key, chosen.value);
    if (writeChosen) {
        try {
            store.writeString(chosen.section, chosen.key, chosen.value);
            check(store.readString(chosen.section, chosen.key, missing) == chosen.value,
                  "the store does not report what was just written", chosen.value);
        } catch (const QuivvoError& error) {
            // Only text the file cannot carry is refused, and then before anything is written.
            check(error.message().startsWith(QStringLiteral("Cannot store ")), "an unexpected write error",
                  error.message());
            check(readFile() == input, "a refused write changed the file");
        }
    }
    store.writeInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), minutes);
    check(store.readInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 5) == minutes,
          "Minutes does not read back in the writing store");

    const QByteArray written = readFile();
    const QList<Section> sections = parseWritten(written);
    checkReports(store, sections, "the writing store disagrees with its file:");

    IniStore reread = makeStore();
    checkReports(reread, sections, "a fresh store reads the file differently:");
    check(reread.readInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), 5) == minutes,
          "Minutes does not read back in a fresh store");
    if (writeChosen) {
        const QString value = store.readString(chosen.section, chosen.key, missing);
        check(reread.readString(chosen.section, chosen.key, missing) == value,
              "the chosen write does not read back in a fresh store", value);
    }
    reread.writeInteger(QStringLiteral("Settings"), QStringLiteral("Minutes"), minutes);
    check(readFile() == written, "writing the same image again changed the file");
    return 0;
}
