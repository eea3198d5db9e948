// The update server's Content-Type header and body, both chosen by the server. The input's first line is the
// header's value, the rest the body. Decoding either gives text or refuses with a message naming the character
// set; it gives the same answer twice; a UTF-8 body (no charset, or "utf-8" in any case) decodes as Qt's own
// UTF-8 decoder reads it without its byte-order mark; and a single-byte character set gives one character a byte.

#include "common/QuivvoError.h"
#include "update/UpdateFetcher.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <QByteArray>
#include <QString>
#include <QStringDecoder>

namespace {

[[noreturn]] void fail(const char* what, const QByteArray& contentType, const QByteArray& body)
{
    std::fprintf(stderr, "fuzz_updatecharset: %s\nContent-Type: %s\nbody: %s\n", what,
                 contentType.toPercentEncoding().constData(), body.toPercentEncoding().constData());
    std::abort();
}

/** The charset parameter as a plain reading of the header finds it, for the UTF-8 and Latin-1 checks only. */
QByteArray simpleCharset(const QByteArray& contentType)
{
    if (contentType.contains('"')) {
        return QByteArray("?"); // quoting: left to the decoder's own reading
    }
    const QList<QByteArray> parts = contentType.split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const qsizetype equals = parts[i].indexOf('=');
        if (equals >= 0 && parts[i].left(equals).trimmed().toLower() == "charset") {
            return parts[i].mid(equals + 1).trimmed();
        }
    }
    return {};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype lineFeed = input.indexOf('\n');
    const QByteArray contentType = lineFeed < 0 ? input : input.left(lineFeed);
    const QByteArray body = lineFeed < 0 ? QByteArray() : input.mid(lineFeed + 1);

    QString text;
    try {
        text = quivvo::decodeUpdateBody(body, contentType);
    } catch (const quivvo::QuivvoError& error) {
        if (!error.message().startsWith(QStringLiteral("Unknown character set \""))) {
            fail("an unexpected error", contentType, body);
        }
        try {
            quivvo::decodeUpdateBody(QByteArray(), contentType);
        } catch (const quivvo::QuivvoError&) {
            return 0; // the name alone decides, whatever the body
        }
        fail("a character set refused for one body and taken for another", contentType, body);
    }
    if (quivvo::decodeUpdateBody(body, contentType) != text) {
        fail("two decodings of the same body differ", contentType, body);
    }

    const QByteArray charset = simpleCharset(contentType);
    if (charset.isEmpty() || charset.compare("utf-8", Qt::CaseInsensitive) == 0) {
        const QByteArray withoutMark = body.startsWith("\xEF\xBB\xBF") ? body.mid(3) : body;
        QStringDecoder utf8(QStringConverter::Utf8,
                            QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
        if (text != utf8.decode(withoutMark)) {
            fail("a UTF-8 body decodes differently from Qt's UTF-8 decoder", contentType, body);
        }
        if (text.toUtf8() != withoutMark && !text.contains(QChar::ReplacementCharacter)) {
            fail("a UTF-8 body lost bytes without a replacement character", contentType, body);
        }
    }
    if (charset.compare("iso-8859-1", Qt::CaseInsensitive) == 0 ||
        charset.compare("latin1", Qt::CaseInsensitive) == 0) {
        if (text.size() != body.size()) {
            fail("a single-byte body does not give one character a byte", contentType, body);
        }
    }
    return 0;
}
