// Any bytes as a line on the single-instance socket, read as a request, as a reply and as a status, and as the
// text of a duration, a clock time and a pause's end. A refusal must say why. Whatever is taken must be written
// again within the line's limit, read back to the very same value, and be written the second time byte for byte
// as the first; a duration must lie in 1 .. maxPauseMs and its shown form read back as no shorter.

#include "app/ControlRequest.h"
#include "app/ControlStatus.h"
#include "common/TimeText.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <QByteArray>
#include <QString>
#include <QTimeZone>

namespace {

using namespace quivvo;

[[noreturn]] void fail(const char* what, const QByteArray& input, const QByteArray& detail = {})
{
    std::fprintf(stderr, "fuzz_controlrequest: %s\n  input: %s\n  detail: %s\n", what,
                 input.toPercentEncoding().constData(), detail.toPercentEncoding().constData());
    std::abort();
}

void check(bool condition, const char* what, const QByteArray& input, const QByteArray& detail = {})
{
    if (!condition) {
        fail(what, input, detail);
    }
}

void request(const QByteArray& input)
{
    QString why;
    const std::optional<ControlRequest> parsed = parseRequest(input, &why);
    if (!parsed) {
        check(!why.isEmpty(), "a request refused without a reason", input);
        return;
    }
    check(input.size() <= maxRequestBytes, "a request longer than the limit taken", input);
    const QByteArray line = encodeRequest(*parsed);
    check(!line.isEmpty() && line.size() <= maxRequestBytes, "a request taken cannot be written", input, line);
    const std::optional<ControlRequest> again = parseRequest(line, &why);
    check(again.has_value(), "a written request is refused", input, line + ": " + why.toUtf8());
    check(*again == *parsed, "a written request reads back differently", input, line);
    check(encodeRequest(*again) == line, "a request is written differently the second time", input, line);
}

void reply(const QByteArray& input)
{
    QString why;
    const std::optional<ControlReply> parsed = parseReply(input, &why);
    if (!parsed) {
        check(!why.isEmpty(), "a reply refused without a reason", input);
        return;
    }
    const QByteArray line = encodeReply(*parsed);
    check(!line.isEmpty() && line.size() <= maxReplyBytes, "a reply taken cannot be written", input, line);
    const std::optional<ControlReply> again = parseReply(line, &why);
    check(again.has_value(), "a written reply is refused", input, line + ": " + why.toUtf8());
    check(*again == *parsed, "a written reply reads back differently", input, line);
    check(encodeReply(*again) == line, "a reply is written differently the second time", input, line);
}

void status(const QByteArray& input)
{
    QString why;
    const std::optional<ControlStatus> parsed = parseStatusJson(input, &why);
    if (!parsed) {
        check(!why.isEmpty(), "a status refused without a reason", input);
        return;
    }
    const QByteArray line = statusJson(*parsed);
    const std::optional<ControlStatus> again = parseStatusJson(line, &why);
    check(again.has_value(), "a written status is refused", input, line + ": " + why.toUtf8());
    check(*again == *parsed, "a written status reads back differently", input, line);
    check(statusJson(*again) == line, "a status is written differently the second time", input, line);
    // The line for people copes with whatever the status holds.
    check(!statusLine(*parsed, QDateTime::fromSecsSinceEpoch(1'800'000'000, QTimeZone::utc())).isEmpty(),
          "an empty status line", input);
}

void texts(const QByteArray& input)
{
    const QString text = QString::fromUtf8(input);
    QString why;
    if (const std::optional<qint64> ms = parseDuration(text, &why)) {
        check(*ms >= 1 && *ms <= maxPauseMs, "a duration out of range taken", input, QByteArray::number(*ms));
        const std::optional<qint64> shown = parseDuration(formatDuration(*ms));
        check(shown && *shown >= *ms, "a duration's shown form does not read back", input,
              formatDuration(*ms).toUtf8());
    } else {
        check(!why.isEmpty(), "a duration refused without a reason", input);
    }
    why.clear();
    if (const std::optional<QTime> clock = parseClockTime(text, &why)) {
        check(clock->isValid() && clock->second() == 0, "an odd clock time taken", input);
    } else {
        check(!why.isEmpty(), "a clock time refused without a reason", input);
    }
    why.clear();
    if (const std::optional<QDateTime> until = parseIsoWithOffset(text, &why)) {
        // Written as read, but for a zero offset, which is always written "Z".
        QString expected = text;
        if (expected.endsWith(QLatin1String("+00:00"))) {
            expected = expected.chopped(6) + QLatin1Char('Z');
        }
        check(isoWithOffset(*until) == expected, "a pause's end is not written as it was read", input,
              isoWithOffset(*until).toUtf8());
    } else {
        check(!why.isEmpty(), "a pause's end refused without a reason", input);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    request(input);
    reply(input);
    status(input);
    // Also as a line that has its line break, so that the inputs need not find it to get past the first check.
    if (!input.endsWith('\n')) {
        request(input + '\n');
        reply(input + '\n');
    }
    texts(input);
    return 0;
}
