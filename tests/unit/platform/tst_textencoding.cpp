// The settings file's encoding without a byte-order mark on Linux: UTF-8, decoded and encoded exactly as Qt's
// strict UTF-8 converter does, so a file reads and writes as it did before the codec moved below Qt.

#include "TextEncoding.h"

#include <optional>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>
#include <string>

namespace {

/** What Qt's converter makes of the bytes: the text, or nothing when it reports an error. */
std::optional<QString> qtDecode(const QByteArray& bytes)
{
    // Stateless makes a sequence cut off at the end an error instead of state kept for a next
    // call, and ConvertInitialBom keeps a leading U+FEFF as text instead of dropping it.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom);
    // The converter runs when its result is turned into a QString, so this assignment has to come
    // before hasError() is asked.
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || !text.isValidUtf16()) {
        return std::nullopt;
    }
    return text;
}

// Puts the platform decoder's result into Qt types so that it compares directly with qtDecode().
// The length is passed along, so a NUL byte does not end the input.
std::optional<QString> ourDecode(const QByteArray& bytes)
{
    const auto text =
        quivvo::platform::decodeAnsi(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
    if (!text) {
        return std::nullopt;
    }
    // QChar and char16_t have the same layout, and this constructor copies the units, so the
    // result outlives the local text.
    return QString(reinterpret_cast<const QChar*>(text->data()), static_cast<qsizetype>(text->size()));
}

std::optional<QByteArray> ourEncode(const QString& text)
{
    // The view counts UTF-16 units, not characters, so unpaired surrogates and NULs reach the
    // encoder unchanged.
    const auto bytes = quivvo::platform::encodeAnsi(
        std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())));
    if (!bytes) {
        return std::nullopt;
    }
    return QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size()));
}

} // namespace

// Qt's converter serves as the reference throughout: fixed tables cover the known edge cases, and
// random bytes look for disagreements the tables do not list.
class TestTextEncoding : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodesAsQtDoes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The expected verdict is held against both decoders, so a wrong row shows up as a
        // mismatch with Qt first.
        QTest::addColumn<bool>("valid");
        QTest::newRow("ascii settings") << QByteArray("[Settings]\r\nMinutes=5\r\n\r\n") << true;
        QTest::newRow("theme with e acute") << QByteArray("Style=Caf\xC3\xA9 Noir") << true;
        QTest::newRow("three-byte euro") << QByteArray("\xE2\x82\xAC") << true;
        QTest::newRow("four-byte emoji") << QByteArray("\xF0\x9F\x98\x80") << true;
        // F4 8F BF BF is U+10FFFF; one step further, F4 90 80 80 would be 0x110000, which a later
        // row expects to be refused.
        QTest::newRow("highest code point") << QByteArray("\xF4\x8F\xBF\xBF") << true;
        QTest::newRow("noncharacter U+FFFE") << QByteArray("\xEF\xBF\xBE") << true;
        QTest::newRow("text starting with U+FEFF") << QByteArray("\xEF\xBB\xBFStyle=x") << true;
        QTest::newRow("mark inside the text") << QByteArray("a\xEF\xBB\xBF") << true;
        // The explicit length 3 is needed because the constructor would otherwise stop at the NUL
        // and store only "a".
        QTest::newRow("NUL byte") << QByteArray("a\0b", 3) << true;
        QTest::newRow("Latin-1 byte") << QByteArray("Caf\xE9") << false;
        // C0 AF carries the bits of 0x2F, a slash, in two bytes; UTF-8 allows only the shortest
        // form.
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << false;
        QTest::newRow("overlong three-byte") << QByteArray("\xE0\x80\xAF") << false;
        QTest::newRow("overlong four-byte") << QByteArray("\xF0\x80\x80\xAF") << false;
        // ED A0 80 would be U+D800, half of a surrogate pair and no character by itself.
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << false;
        QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
        QTest::newRow("F5 lead") << QByteArray("\xF5\x80\x80\x80") << false;
        QTest::newRow("stray continuation") << QByteArray("a\x80") << false;
        // E2 announces three bytes but only two are there.
        QTest::newRow("cut short at the end") << QByteArray("ab\xE2\x82") << false;
        QTest::newRow("cut short before ASCII") << QByteArray("\xE2\x82z") << false;
    }
    void decodesAsQtDoes()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        const std::optional<QString> qt = qtDecode(bytes);
        QCOMPARE(qt.has_value(), valid);
        const std::optional<QString> ours = ourDecode(bytes);
        QCOMPARE(ours.has_value(), valid);
        if (valid) {
            QCOMPARE(*ours, *qt);
            // Encoding the decoded text must give back the very same bytes, including a leading EF
            // BB BF.
            QCOMPARE(ourEncode(*ours), std::optional<QByteArray>(bytes));
        }
    }

    // Short random byte strings, weighted towards the bytes where UTF-8 has its edges.
    void decodesRandomBytesAsQtDoes()
    {
        // The values sit on both sides of the limits UTF-8 sets, such as 9F and A0, which divide
        // the second bytes allowed after E0 and ED, and 8F and 90, which do so after F0 and F4.
        static const unsigned char edges[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF,
                                              0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE,
                                              0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xFE, 0xFF};
        // The fixed seed gives the same strings on each run, so a failure can be repeated.
        QRandomGenerator random(20240601);
        for (int round = 0; round < 20000; ++round) {
            QByteArray bytes;
            // The upper bound is exclusive: lengths run from 1 to 6, enough for a four-byte
            // sequence with neighbours.
            const int length = random.bounded(1, 7);
            for (int i = 0; i < length; ++i) {
                bytes += static_cast<char>(random.bounded(2) == 0 ? edges[random.bounded(int(sizeof edges))]
                                                                  : random.bounded(256));
            }
            const std::optional<QString> qt = qtDecode(bytes);
            const std::optional<QString> ours = ourDecode(bytes);
            // Two empty optionals are equal, so this catches a differing verdict as well as
            // differing text.
            if (qt != ours) {
                QFAIL(qPrintable(QStringLiteral("differs from Qt for %1").arg(QString::fromLatin1(bytes.toHex(' ')))));
            }
        }
    }

    void encodesAsQtDoes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("ascii") << QStringLiteral("[Settings]\r\nStyle=Windows\r\n");
        QTest::newRow("accents") << QStringLiteral("Style=Caf\u00E9 Noir");
        QTest::newRow("greek and CJK") << QStringLiteral("\u03A9 \u6F22");
        QTest::newRow("surrogate pair") << QString::fromUtf16(u"\U0001F600");
        // A surrogate without its partner has no UTF-8 form; this row and the next two expect both
        // encoders to agree on that.
        QTest::newRow("lone high surrogate") << QString(QChar(0xD800));
        QTest::newRow("lone low surrogate") << (QStringLiteral("a") + QChar(0xDC00));
        QTest::newRow("swapped pair") << (QString(QChar(0xDC00)) + QChar(0xD800));
        QTest::newRow("empty") << QString();
    }
    void encodesAsQtDoes()
    {
        QFETCH(QString, text);
        QStringEncoder encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        // As with decoding, the conversion to QByteArray does the work, so hasError() is
        // meaningful only afterwards.
        const QByteArray qt = encoder.encode(text);
        const std::optional<QByteArray> ours = ourEncode(text);
        QCOMPARE(ours.has_value(), !encoder.hasError());
        // After an error there are no bytes of ours to compare, so only the verdict counts.
        if (ours) {
            QCOMPARE(*ours, qt);
        }
    }
};

QTEST_GUILESS_MAIN(TestTextEncoding)
#include "tst_textencoding.moc"
