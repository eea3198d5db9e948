#pragma once

#include "common/TimeText.h"
#include "ControlStatus.h"

#include <optional>
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

namespace quivvo {

/*
 * What a later start says to the running instance over the single-instance socket, and what it hears back.
 *
 * One request per connection: one line of printable ASCII ended by '\n', at most maxRequestBytes with the
 * newline. Words are lower case and separated by single spaces:
 *
 *     show                      shows the window                    reply "shown"
 *     status                    reports the state                   reply one line of JSON (statusJson)
 *     pause                     pauses until resumed                reply "ok" or "error <text>"
 *     pause <milliseconds>      pauses that long (1 .. maxPauseMs)  reply "ok" or "error <text>"
 *     pause-until <date-time>   pauses until then                   reply "ok" or "error <text>"
 *     resume                    lifts a pause                       reply "ok" or "error <text>"
 *     toggle                    pauses until resumed, or resumes    reply "ok" or "error <text>"
 *     quit                      ends the instance                   reply "ok" or "error <text>"
 *
 * The milliseconds are written without sign or leading zeros. The date-time is ISO 8601 to the second with an
 * explicit offset, "2026-12-16T18:00:00+01:00" or "2026-12-16T17:00:00Z". "show\n" is byte for byte the
 * request every earlier version sent and served, so old and new instances still hand over to each other.
 * Every reply is one line ended by '\n' as well, at most maxReplyBytes long.
 */

/** The longest line a request may take, its '\n' included. */
inline constexpr qsizetype maxRequestBytes = 256;
/** The longest reply line, its '\n' included. */
inline constexpr qsizetype maxReplyBytes = 4096;

/**
 * Whether @p line is one line of the channel: at most @p limit bytes, ended by its '\n' and holding no other.
 * @p why says otherwise.
 */
bool isOneLine(QByteArrayView line, qsizetype limit, QString* why);

/**
 * Why a pause cannot end at @p until when it is @p now: the moment is not valid, has come already or lies
 * more than maxPauseMs ahead. Empty when it can.
 */
QString pauseEndProblem(const QDateTime& until, const QDateTime& now);

struct ControlRequest {
    enum class Kind { Show, Status, Pause, PauseUntil, Resume, Toggle, Quit };

    Kind kind = Kind::Show;
    /** Pause only: how long, 1 .. maxPauseMs; empty pauses until resumed. */
    std::optional<qint64> durationMs;
    /** PauseUntil only, and there required: when the pause ends. */
    std::optional<QDateTime> until;

    /** Same kind and duration, and the same instant written at the same offset. */
    friend bool operator==(const ControlRequest& a, const ControlRequest& b);
};

/**
 * The request's line, its '\n' included. Empty when the line could not carry it: a duration out of range, an
 * end that isoWithOffset() cannot write, a field its kind does not take, or PauseUntil without its end.
 */
QByteArray encodeRequest(const ControlRequest& request);

/**
 * Reads one request line exactly as it arrives, with its terminating '\n' (a line without it was cut short
 * and is refused). Anything but the forms above is refused with the reason in @p why, among them upper case,
 * double or trailing spaces, control characters, NUL and bytes beyond ASCII, a line longer than
 * maxRequestBytes, a duration of 0 or over maxPauseMs and an end without an offset. Whether the end is in the
 * future is the server's to check (pauseEndProblem()): the line alone cannot tell.
 */
std::optional<ControlRequest> parseRequest(QByteArrayView line, QString* why = nullptr);

/** Any reply of the running instance. */
struct ControlReply {
    enum class Kind { Ok, Shown, Error, Status };

    Kind kind = Kind::Ok;
    /** Error only: what went wrong, for the user; may be empty. */
    QString error;
    /** Status only, and there required. */
    std::optional<ControlStatus> status;

    friend bool operator==(const ControlReply& a, const ControlReply& b);
};

/**
 * "ok\n", "shown\n", "error <text>\n" ("error\n" for no text) or the status line. Line breaks and other
 * control characters in an error's text become spaces, and a text too long for maxReplyBytes is cut at a
 * character boundary. Empty for Status without its status.
 */
QByteArray encodeReply(const ControlReply& reply);

/** Reads a reply line, '\n' included; refuses anything encodeReply() would not write. */
std::optional<ControlReply> parseReply(QByteArrayView line, QString* why = nullptr);

} // namespace quivvo
