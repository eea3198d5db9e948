#include "ControlRequest.h"

#include "common/Refusal.h"

#include <algorithm>
#include <array>

namespace quivvo {

namespace {

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

// ---- the request line ----

struct Word {
    ControlRequest::Kind kind;
    QByteArrayView text;
};
// Used in both directions, by wordOf for writing and by parseRequest for reading, so the two
// cannot disagree on a spelling. A new kind needs an entry here, and a larger array size, before
// it can be sent.
constexpr std::array<Word, 7> words{{
    {ControlRequest::Kind::Show, "show"},
    {ControlRequest::Kind::Status, "status"},
    {ControlRequest::Kind::Pause, "pause"},
    {ControlRequest::Kind::PauseUntil, "pause-until"},
    {ControlRequest::Kind::Resume, "resume"},
    {ControlRequest::Kind::Toggle, "toggle"},
    {ControlRequest::Kind::Quit, "quit"},
}};

QByteArrayView wordOf(ControlRequest::Kind kind)
{
    for (const Word& word : words) {
        if (word.kind == kind) {
            return word.text;
        }
    }
    // An empty word marks a kind that is not in the table; encodeRequest turns it into an empty
    // result.
    return {};
}

/** Milliseconds as the request writes them: digits, no sign, no leading zero, 1 .. maxPauseMs. */
std::optional<qint64> parseMilliseconds(QByteArrayView text, QString* why)
{
    const auto notANumber = [why] {
        return refuse<qint64>(why, QStringLiteral("'pause' takes a whole number of milliseconds"));
    };
    if (text.isEmpty()) {
        return notANumber();
    }
    qint64 value = 0;
    for (const char c : text) {
        if (!isAsciiDigit(c)) {
            return notANumber();
        }
        // Past the cap the value stops growing, so no number of digits can overflow it.
        value = std::min(value * 10 + (c - '0'), maxPauseMs + 1);
    }
    // A number that hit the cap stands at maxPauseMs + 1 and fails here, however many digits it
    // had. Zero fails here too.
    if (value < 1 || value > maxPauseMs) {
        return refuse<qint64>(why, QStringLiteral("the pause must be 1 to %1 milliseconds").arg(maxPauseMs));
    }
    // Comes after the range test, so "0" is reported as out of range while "007" is refused for
    // its zeros. With this rule each duration has a single spelling.
    if (text.front() == '0') {
        return refuse<qint64>(why, QStringLiteral("a number with a leading zero"));
    }
    return value;
}

/** Valid UTF-8 and no control characters (C0, DEL, C1): text a terminal shows as it is. */
std::optional<QString> printableUtf8(QByteArrayView bytes)
{
    QString text = QString::fromUtf8(bytes);
    // Decoding replaces malformed bytes with U+FFFD, so encoding the text again gives different
    // bytes exactly when something was lost.
    if (text.toUtf8() != bytes) {
        return std::nullopt;
    }
    for (const QChar c : text) {
        if (c.category() == QChar::Other_Control) {
            return std::nullopt;
        }
    }
    return text;
}

} // namespace

/** Whether a line ends with its '\n' and has no other; @p why says otherwise. */
bool isOneLine(QByteArrayView line, qsizetype limit, QString* why)
{
    // The limit includes the line break. Size is tested first, so an overlong input is refused
    // without searching it.
    if (line.size() > limit) {
        // Called only to store the reason; the optional it returns is dropped.
        refuse<bool>(why, QStringLiteral("longer than %1 bytes").arg(limit));
        return false;
    }
    if (line.isEmpty() || line.back() != '\n') {
        refuse<bool>(why, QStringLiteral("not ended by a line break"));
        return false;
    }
    // The search leaves out the final byte, which the test above has shown to be a line break.
    if (line.chopped(1).contains('\n')) {
        refuse<bool>(why, QStringLiteral("more than one line"));
        return false;
    }
    return true;
}

// An empty answer means that the moment is acceptable as the end of a pause; otherwise the text is
// the reason.
QString pauseEndProblem(const QDateTime& until, const QDateTime& now)
{
    if (!until.isValid()) {
        return QStringLiteral("not a valid moment");
    }
    // msecsTo gives 0 when either side is invalid, so an invalid now is refused as a moment that
    // has passed. An end exactly maxPauseMs ahead is still accepted.
    const qint64 ahead = now.msecsTo(until);
    if (ahead <= 0) {
        return QStringLiteral("that moment has passed");
    }
    if (ahead > maxPauseMs) {
        return QStringLiteral("more than 168h (7 days) ahead");
    }
    return {};
}

// ---- requests ----

bool operator==(const ControlRequest& a, const ControlRequest& b)
{
    return a.kind == b.kind && a.durationMs == b.durationMs && sameMoment(a.until, b.until);
}

QByteArray encodeRequest(const ControlRequest& request)
{
    // Writes the word, then at most one argument after a single space, then the line break: a
    // pause of half an hour becomes "pause 1800000". Fields that do not belong to the kind make
    // the result empty instead of being dropped silently, so a contradictory request is not sent.
    QByteArray line = wordOf(request.kind).toByteArray();
    switch (request.kind) {
    case ControlRequest::Kind::Pause:
        if (request.until) {
            return {};
        }
        // Without a duration the line is the bare word, which parseRequest reads back as a pause
        // with durationMs unset.
        if (request.durationMs) {
            if (*request.durationMs < 1 || *request.durationMs > maxPauseMs) {
                return {};
            }
            line += ' ' + QByteArray::number(*request.durationMs);
        }
        break;
    case ControlRequest::Kind::PauseUntil: {
        if (request.durationMs || !request.until) {
            return {};
        }
        const QString until = isoWithOffset(*request.until);
        // isoWithOffset is empty for an invalid moment or a year outside 1 to 9999; without this
        // test the line would end in a space, which parseRequest refuses.
        if (until.isEmpty()) {
            return {};
        }
        line += ' ' + until.toLatin1();
        break;
    }
    case ControlRequest::Kind::Show:
    case ControlRequest::Kind::Status:
    case ControlRequest::Kind::Resume:
    case ControlRequest::Kind::Toggle:
    case ControlRequest::Kind::Quit:
        if (request.durationMs || request.until) {
            return {};
        }
        break;
    }
    if (line.isEmpty()) {
        return {}; // a kind this version does not know
    }
    return line + '\n';
}

std::optional<ControlRequest> parseRequest(QByteArrayView line, QString* why)
{
    if (!isOneLine(line, maxRequestBytes, why)) {
        return std::nullopt;
    }
    const QByteArrayView body = line.chopped(1);
    for (const char c : body) {
        // An unsigned int rather than a character type: arg() takes no character types as numbers (Qt 6.11).
        const auto byte = uint(static_cast<unsigned char>(c));
        if (byte >= 0x80) {
            return refuse<ControlRequest>(why, QStringLiteral("a byte beyond ASCII (0x%1)").arg(byte, 2, 16));
        }
        if (byte < 0x20 || byte == 0x7f) {
            return refuse<ControlRequest>(
                why, QStringLiteral("a control character (0x%1)").arg(byte, 2, 16, QLatin1Char('0')));
        }
    }
    if (body.isEmpty()) {
        return refuse<ControlRequest>(why, QStringLiteral("an empty request"));
    }
    if (body.front() == ' ') {
        return refuse<ControlRequest>(why, QStringLiteral("a space at the start"));
    }
    if (body.back() == ' ') {
        return refuse<ControlRequest>(why, QStringLiteral("a space at the end"));
    }
    if (body.contains("  ")) {
        return refuse<ControlRequest>(why, QStringLiteral("two spaces in a row"));
    }
    const qsizetype space = body.indexOf(' ');
    const QByteArrayView word = space < 0 ? body : body.first(space);
    const std::optional<QByteArrayView> argument =
        space < 0 ? std::nullopt : std::optional<QByteArrayView>(body.sliced(space + 1));

    const auto known = std::find_if(words.begin(), words.end(), [word](const Word& w) { return w.text == word; });
    if (known == words.end()) {
        return refuse<ControlRequest>(why, QStringLiteral("unknown request '%1'").arg(QLatin1String(word)));
    }
    ControlRequest request;
    request.kind = known->kind;
    switch (request.kind) {
    case ControlRequest::Kind::Pause:
        if (argument) {
            request.durationMs = parseMilliseconds(*argument, why);
            if (!request.durationMs) {
                return std::nullopt;
            }
        }
        break;
    case ControlRequest::Kind::PauseUntil: {
        if (!argument) {
            return refuse<ControlRequest>(why, QStringLiteral("'pause-until' needs the date and time it ends"));
        }
        QString problem;
        request.until = parseIsoWithOffset(QString::fromLatin1(*argument), &problem);
        if (!request.until) {
            return refuse<ControlRequest>(
                why, QStringLiteral("'pause-until' %1: %2").arg(QLatin1String(*argument), problem));
        }
        break;
    }
    case ControlRequest::Kind::Show:
    case ControlRequest::Kind::Status:
    case ControlRequest::Kind::Resume:
    case ControlRequest::Kind::Toggle:
    case ControlRequest::Kind::Quit:
        if (argument) {
            return refuse<ControlRequest>(why, QStringLiteral("'%1' takes nothing after it").arg(QLatin1String(word)));
        }
        break;
    }
    return request;
}

// ---- replies ----

bool operator==(const ControlReply& a, const ControlReply& b)
{
    // Includes the error text and the optional status, so two replies of the same kind can still
    // differ.
    return a.kind == b.kind && a.error == b.error && a.status == b.status;
}

QByteArray encodeReply(const ControlReply& reply)
{
    switch (reply.kind) {
    case ControlReply::Kind::Ok:
        return QByteArrayLiteral("ok\n");
    case ControlReply::Kind::Shown:
        return QByteArrayLiteral("shown\n");
    case ControlReply::Kind::Status:
        // A status reply without a status cannot be written and gives an empty array, as an
        // unwritable request does in encodeRequest.
        return reply.status ? statusJson(*reply.status) : QByteArray();
    case ControlReply::Kind::Error:
        break;
    }
    if (reply.error.isEmpty()) {
        return QByteArrayLiteral("error\n");
    }
    QByteArray line = QByteArrayLiteral("error ");
    // What the limit leaves for the text after "error " and the final line break, so that the
    // finished line passes the size test in parseReply.
    const qsizetype room = maxReplyBytes - line.size() - 1;
    QString text = reply.error;
    for (QChar& c : text) {
        // A line break inside the text would split the reply in two, and printableUtf8 on the
        // other side refuses control characters; a space keeps the words apart.
        if (c.category() == QChar::Other_Control) {
            c = QLatin1Char(' ');
        }
    }
    QByteArray bytes = text.toUtf8();
    if (bytes.size() > room) {
        qsizetype cut = room;
        // bytes[cut] is the first byte to be dropped. If it is a UTF-8 continuation byte
        // (10xxxxxx), the cut moves back to the character's first byte. With room for 10 bytes and
        // a two-byte character at 9 and 10, the cut goes to 9 and the character is dropped whole.
        while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80) {
            --cut; // not in the middle of a character
        }
        bytes.truncate(cut);
    }
    return line + bytes + '\n';
}

std::optional<ControlReply> parseReply(QByteArrayView line, QString* why)
{
    if (!isOneLine(line, maxReplyBytes, why)) {
        return std::nullopt;
    }
    ControlReply reply;
    // The fixed replies are compared with their line break included, so "okay" or "ok " does not
    // pass for "ok".
    if (line == "ok\n") {
        reply.kind = ControlReply::Kind::Ok;
    } else if (line == "shown\n") {
        reply.kind = ControlReply::Kind::Shown;
    } else if (line == "error\n") {
        reply.kind = ControlReply::Kind::Error;
    } else if (line.startsWith("error ")) {
        reply.kind = ControlReply::Kind::Error;
        // Removes the six bytes of "error " and the line break. Both are known to be there, so
        // neither step can run past the end.
        const QByteArrayView bytes = line.sliced(6).chopped(1);
        const std::optional<QString> text = printableUtf8(bytes);
        // "error " with nothing after it is refused, because encodeReply writes an error without
        // text as the bare word.
        if (bytes.isEmpty() || !text) {
            return refuse<ControlReply>(why, QStringLiteral("an error without text, or not printable UTF-8"));
        }
        reply.error = *text;
    } else if (line.startsWith("{")) {
        reply.kind = ControlReply::Kind::Status;
        // Passes on the whole line, since parseStatusJson makes its own check of the line break.
        // It also stores the reason if it fails, so why is left alone here.
        reply.status = parseStatusJson(line, why);
        if (!reply.status) {
            return std::nullopt;
        }
    } else {
        return refuse<ControlReply>(why, QStringLiteral("not a reply of quivvoPad"));
    }
    return reply;
}

} // namespace quivvo
