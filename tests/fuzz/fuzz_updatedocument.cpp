// The update document as the server may send it. Its entries are checked three ways: against a second reading
// of the rules, written as a character-by-character state machine; by writing them back with every entry
// quoted, which must read as the same entries; and, where no entry starts with a quote, by joining them with
// line feeds, which must give the text back. ReadUpdateInfo must take entries 1 and 2 or name the missing one.

#include "common/QuivvoError.h"
#include "update/uUpdate.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <QString>
#include <QStringList>

namespace {

[[noreturn]] void fail(const char* what, const QString& text)
{
    std::fprintf(stderr, "fuzz_updatedocument: %s\ntext: %s\n", what, text.toUtf8().toPercentEncoding().constData());
    std::abort();
}

/** The cutting rules again, one character at a time. */
QStringList referenceEntries(const QString& text)
{
    enum class State { EntryStart, Plain, Quoted, QuoteInQuoted, AfterClosingQuote };
    QStringList entries;
    if (text.isEmpty()) {
        return entries;
    }
    State state = State::EntryStart;
    QString current;
    for (const QChar c : text) {
        switch (state) {
        case State::EntryStart:
            if (c == u'"') {
                state = State::Quoted;
            } else if (c == u'\n') {
                entries.append(QString());
            } else {
                current.append(c);
                state = State::Plain;
            }
            break;
        case State::Plain:
            if (c == u'\n') {
                entries.append(current);
                current.clear();
                state = State::EntryStart;
            } else {
                current.append(c);
            }
            break;
        case State::Quoted:
            if (c == u'"') {
                state = State::QuoteInQuoted;
            } else {
                current.append(c);
            }
            break;
        case State::QuoteInQuoted:
            if (c == u'"') {
                current.append(c); // a doubled quote stands for one
                state = State::Quoted;
                break;
            }
            entries.append(current); // the quote closed the entry
            current.clear();
            if (c == u'\n') {
                state = State::EntryStart;
            } else {
                current.append(c); // the rest of the line is an entry of its own
                state = State::AfterClosingQuote;
            }
            break;
        case State::AfterClosingQuote:
            if (c == u'\n') {
                entries.append(current);
                current.clear();
                state = State::EntryStart;
            } else {
                current.append(c);
            }
            break;
        }
    }
    // The text has ended: an open entry is complete, an unclosed quote included; a final line feed leaves one
    // empty entry.
    entries.append(current);
    return entries;
}

QString quotedDocument(const QStringList& entries)
{
    QStringList quoted;
    for (QString entry : entries) {
        quoted.append(QLatin1Char('"') + entry.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"'));
    }
    return quoted.join(QLatin1Char('\n'));
}

bool anyEntryStartsWithQuote(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'"' && (i == 0 || text.at(i - 1) == u'\n')) {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // UTF-8, as the fetcher hands most documents over; broken bytes become replacement characters there too.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList entries = quivvo::SplitUpdateEntries(text);

    if (entries != referenceEntries(text)) {
        fail("the entries differ from the reference reading", text);
    }
    if (quivvo::SplitUpdateEntries(quotedDocument(entries)) != entries) {
        fail("the entries, written back quoted, read differently", text);
    }
    if (!anyEntryStartsWithQuote(text)) {
        if (!text.isEmpty() && entries.join(QLatin1Char('\n')) != text) {
            fail("entries without quotes do not join back to the text", text);
        }
        if (entries.size() != (text.isEmpty() ? 0 : text.count(QLatin1Char('\n')) + 1)) {
            fail("entries without quotes are not one more than the line feeds", text);
        }
    }

    try {
        const quivvo::UpdateInfo info = quivvo::ReadUpdateInfo(text);
        if (entries.size() < 2 || info.curVer != entries.at(0) || info.updateURL != entries.at(1) ||
            info.changes != entries) {
            fail("ReadUpdateInfo does not take the entries as they are", text);
        }
    } catch (const quivvo::QuivvoError& error) {
        const QString expected = QStringLiteral("List index out of bounds (%1)").arg(entries.size());
        if (entries.size() >= 2 || error.message() != expected) {
            fail("ReadUpdateInfo refused a usable document or named the wrong entry", text);
        }
    }
    return 0;
}
