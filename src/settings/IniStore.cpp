#include "IniStore.h"

#include "common/QuivvoError.h"
#include "platform/TextEncoding.h"
#include "StaleTemporaryFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStringDecoder>

namespace quivvo {

namespace {

const QString crlf = QStringLiteral("\r\n");

// Blanks here are spaces and every control character, as the file's other readers and writers see them.
bool isBlank(QChar c)
{
    return c.unicode() <= u' ';
}

QString trimmedLeft(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size() && isBlank(text[start])) {
        ++start;
    }
    return text.sliced(start);
}

QString trimmedRight(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && isBlank(text[end - 1])) {
        --end;
    }
    return text.first(end);
}

QString trimmed(const QString& text)
{
    return trimmedLeft(trimmedRight(text));
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    return -1;
}

bool sameName(const QString& a, const QString& b)
{
    const QLocale locale = QLocale::system();
    return locale.toUpper(a) == locale.toUpper(b);
}

QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

QuivvoError cannotOpen(const QString& path, const QString& why)
{
    return QuivvoError(QStringLiteral("Cannot open file \"%1\". %2").arg(nativePath(path), why));
}

QuivvoError cannotCreate(const QString& path, const QString& why)
{
    return QuivvoError(QStringLiteral("Cannot create file \"%1\". %2").arg(nativePath(path), why));
}

QString invalidTextReason()
{
    return qt_error_string(EILSEQ);
}

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// Text the file could not give back as it was given is refused before it reaches the image: a line break would
// split the entry, an "=" in a name would move the split, and broken UTF-16 has no encoding at all.
void checkStorable(const QString& section, const QString& key, const QString& value)
{
    const auto refuse = [&](const QString& why) {
        throw QuivvoError(QStringLiteral("Cannot store \"%1\" in section \"%2\" of the configuration file: %3")
                              .arg(key, section, why));
    };
    if (!section.isValidUtf16() || !key.isValidUtf16() || !value.isValidUtf16()) {
        refuse(QStringLiteral("the text is not valid Unicode"));
    }
    if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value)) {
        refuse(QStringLiteral("it contains a line break"));
    }
    if (key.contains(QLatin1Char('='))) {
        refuse(QStringLiteral("the name contains \"=\""));
    }
}

// A byte-order mark chooses the encoding; without one the file is in the system's ANSI code page.
std::optional<QString> decodeFileText(const QByteArray& bytes)
{
    std::optional<QStringConverter::Encoding> marked;
    qsizetype bomSize = 0;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        marked = QStringConverter::Utf8;
        bomSize = 3;
    } else if (bytes.startsWith("\xFF\xFE")) {
        marked = QStringConverter::Utf16LE;
        bomSize = 2;
    } else if (bytes.startsWith("\xFE\xFF")) {
        marked = QStringConverter::Utf16BE;
        bomSize = 2;
    }
    if (!marked) {
        const std::optional<std::u16string> text =
            platform::decodeAnsi(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
        if (!text) {
            return std::nullopt;
        }
        // Not QString::fromUtf16, which would take a leading U+FEFF or U+FFFE for a byte-order mark.
        return QString(reinterpret_cast<const QChar*>(text->data()), static_cast<qsizetype>(text->size()));
    }
    const QStringConverter::Encoding encoding = *marked;
    const QByteArrayView body = QByteArrayView(bytes).sliced(bomSize);
    const bool utf16 = encoding == QStringConverter::Utf16LE || encoding == QStringConverter::Utf16BE;
    if (utf16 && body.size() % 2 != 0) {
        return std::nullopt;
    }
    // The mark is gone already; a second one would be the text's own character.
    QStringDecoder decoder(encoding, QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder.decode(body);
    // Text that does not decode cleanly would come back altered at the next write, so it is refused instead.
    if (decoder.hasError() || !text.isValidUtf16()) {
        return std::nullopt;
    }
    return text;
}

QStringList splitLines(QString text)
{
    text.replace(crlf, QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'));
}

// The folder's path with the store's relative path below it; the last part's extension becomes ".ini".
QString storePath(const QString& folder, const QString& relativePath)
{
    QString relative = relativePath;
    while (relative.startsWith(QLatin1Char('/'))) {
        relative.remove(0, 1);
    }
    const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
    const QString folderPart = relative.first(slash + 1);
    QString fileName = relative.sliced(slash + 1);
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        fileName.truncate(dot);
    }
    fileName += QStringLiteral(".ini");
    return QDir::cleanPath(folder + QLatin1Char('/') + folderPart + fileName);
}

} // namespace

IniStore::IniStore(std::function<QString()> roamingFolder, QString relativePath)
    : m_roamingFolder(std::move(roamingFolder)), m_relativePath(std::move(relativePath))
{
}

QString IniStore::filePath()
{
    resolve();
    return m_filePath;
}

int IniStore::readInteger(const QString& section, const QString& key, int defaultValue)
{
    resolve();
    Section* found = findSection(section);
    const Line* entry = found == nullptr ? nullptr : findEntry(*found, key);
    if (entry == nullptr) {
        return defaultValue;
    }
    QString text = entry->value;
    if (text.size() > 2 && text.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) {
        text.replace(0, 2, QLatin1Char('$'));
    }
    return parseInteger(text).value_or(defaultValue);
}

bool IniStore::readBool(const QString& section, const QString& key, bool defaultValue)
{
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

QString IniStore::readString(const QString& section, const QString& key, const QString& defaultValue)
{
    resolve();
    Section* found = findSection(section);
    const Line* entry = found == nullptr ? nullptr : findEntry(*found, key);
    return entry == nullptr ? defaultValue : entry->value;
}

void IniStore::writeInteger(const QString& section, const QString& key, int value)
{
    write(section, key, QString::number(value));
}

void IniStore::writeBool(const QString& section, const QString& key, bool value)
{
    write(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniStore::writeString(const QString& section, const QString& key, const QString& value)
{
    write(section, key, value);
}

std::optional<int> IniStore::parseInteger(const QString& text)
{
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size && text[i] == u' ') {
        ++i;
    }
    bool negative = false;
    if (i < size && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    bool hex = false;
    if (i < size && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < size && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        hex = true;
        i += 2;
    }
    if (i == size) {
        return std::nullopt;
    }

    if (hex) {
        // Hexadecimal text is a 32-bit pattern: "$FFFFFFFF" is -1, and a ninth digit is too many.
        std::uint32_t bits = 0;
        for (; i < size; ++i) {
            const int digit = hexDigit(text[i]);
            if (digit < 0 || bits > 0x0FFF'FFFFu) {
                return std::nullopt;
            }
            bits = (bits << 4) | static_cast<std::uint32_t>(digit);
        }
        return static_cast<std::int32_t>(negative ? 0u - bits : bits);
    }

    const std::int64_t limit = negative ? 2'147'483'648LL : 2'147'483'647LL;
    std::int64_t magnitude = 0;
    for (; i < size; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - u'0');
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    return static_cast<int>(negative ? -magnitude : magnitude);
}

void IniStore::resolve()
{
    if (m_resolved) {
        return;
    }
    if (m_filePath.isEmpty()) {
        const QString folder = m_roamingFolder ? m_roamingFolder() : QString();
        if (folder.isEmpty()) {
            // Without a roaming folder the path stands on its own, from the root, and no folder is made for it.
            m_filePath = storePath(QStringLiteral("/"), m_relativePath);
        } else {
            m_filePath = storePath(folder, m_relativePath);
            // A folder that cannot be made is reported by the first write, which cannot create the file.
            QDir().mkpath(QFileInfo(m_filePath).path());
        }
    }
    // A folder in the file's place is no file: the store starts empty and the first write reports it.
    const QFileInfo file(m_filePath);
    if (file.exists() && !file.isDir()) {
        // Should this throw, the store stays unresolved: an image that missed the file's contents must never
        // be written over it.
        load(m_filePath);
    } else {
        m_sections.clear();
    }
    m_resolved = true;
}

void IniStore::load(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw cannotOpen(path, file.errorString());
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw cannotOpen(path, file.errorString());
    }
    const std::optional<QString> text = decodeFileText(bytes);
    if (!text) {
        throw cannotOpen(path, invalidTextReason());
    }

    QList<Section> sections;
    // Lines before the first header, and under a repeated header, belong to no section and are dropped.
    Section* current = nullptr;
    for (const QString& raw : splitLines(*text)) {
        const QString line = trimmed(raw);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';'))) {
            continue;
        }
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString name = trimmed(line.sliced(1, line.size() - 2));
            const bool duplicate = std::any_of(sections.cbegin(), sections.cend(),
                                               [&name](const Section& s) { return sameName(s.name, name); });
            current = nullptr;
            if (!duplicate) {
                sections.append(Section{name, {}});
                current = &sections.last();
            }
            continue;
        }
        if (current == nullptr) {
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) {
            current->lines.append(Line{QString(), line, false});
        } else {
            current->lines.append(Line{trimmedRight(line.first(equals)), trimmedLeft(line.sliced(equals + 1)), true});
        }
    }
    m_sections = std::move(sections);
}

void IniStore::write(const QString& section, const QString& key, const QString& value)
{
    checkStorable(section, key, value);
    resolve();
    Section* target = findSection(section);
    if (target == nullptr) {
        m_sections.append(Section{section, {}});
        target = &m_sections.last();
    }
    if (Line* entry = findEntry(*target, key)) {
        entry->value = value;
    } else {
        target->lines.append(Line{key, value, true});
    }
    // The image already holds the value, so a failed save leaves it readable and the next save carries it.
    save();
}

void IniStore::save()
{
    const QByteArray bytes = serialize();

    // A write cut short by a kill leaves its temporary file behind; they must not pile up beside the settings.
    removeStaleTemporaryFiles(m_filePath);
    // Written beside the old file and renamed over it, so a failure at any point leaves the old file whole.
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        throw cannotCreate(m_filePath, file.errorString());
    }
    // QSaveFile misses an error in the final flush and would rename a short file into place (QTBUG-75077),
    // so the data is flushed, and checked, before the commit.
    // Left uncommitted, the temporary file is removed when `file` goes.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        throw cannotCreate(m_filePath, file.errorString());
    }
    if (!file.commit()) {
        throw cannotCreate(m_filePath, file.errorString());
    }
}

QByteArray IniStore::serialize() const
{
    QString text;
    for (const Section& section : m_sections) {
        text += QLatin1Char('[') + section.name + QLatin1Char(']') + crlf;
        for (const Line& line : section.lines) {
            text += line.isEntry ? line.name + QLatin1Char('=') + line.value : line.value;
            text += crlf;
        }
        text += crlf;
    }
    const std::optional<std::string> bytes = platform::encodeAnsi(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
    // A character the code page cannot hold is refused, and the file keeps what it had.
    if (!bytes) {
        throw cannotCreate(m_filePath, invalidTextReason());
    }
    return QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
}

IniStore::Section* IniStore::findSection(const QString& name)
{
    for (Section& section : m_sections) {
        if (sameName(section.name, name)) {
            return &section;
        }
    }
    return nullptr;
}

IniStore::Line* IniStore::findEntry(Section& section, const QString& key)
{
    for (Line& line : section.lines) {
        if (line.isEntry && sameName(line.name, key)) {
            return &line;
        }
    }
    return nullptr;
}

} // namespace quivvo
