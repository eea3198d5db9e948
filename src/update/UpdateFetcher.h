#pragma once

#include <chrono>
#include <QByteArray>
#include <QString>
#include <QUrl>

namespace quivvo {

/** The final response of one GET of the update document. */
struct UpdateResponse {
    int statusCode = 0; ///< the final status code, after any redirections
    QString statusText; ///< the final status line's reason phrase as the server sent it (may be empty)
    QString body;       ///< the decoded body; only read, and only filled, when statusCode is 200
};

/** How long and how much one fetch may take; tests shorten the time-out. */
struct FetchLimits {
    std::chrono::milliseconds timeout{60'000}; ///< for connecting, for sending, and for each wait for the server
    qint64 maxBodyBytes = 1024 * 1024;         ///< a larger body, announced or streamed, is an error
    int maxRedirections = 5;                   ///< one more than this is an error
};

/**
 * Performs one GET of @p url with a client that lives for this fetch only, following at most
 * limits.maxRedirections redirections (never from https to plain http) and validating certificates against
 * the system's trust store. Returns the final status, its reason phrase and, for status 200 only, the body
 * decoded by decodeUpdateBody(). Any other status is returned as it is, not thrown.
 *
 * Throws QuivvoError, with a message fit for the user, when the transfer itself fails: the host cannot be
 * resolved or reached, TLS or the certificate check fails, a time-out passes (the message says it timed out),
 * there are too many redirections or one to plain http, the body is larger than the limit, or its character
 * set is unknown.
 *
 * While the GET runs, the caller's thread keeps repainting windows and firing timers, but user input waits
 * until the GET has returned.
 */
UpdateResponse fetchUpdateDocument(const QUrl& url, const FetchLimits& limits = {});

/**
 * Decodes a response body by the "charset" parameter of @p contentType (the header's value; trimmed and
 * unquoted), UTF-8 when there is none; a byte-order mark of that encoding at the very start is dropped.
 * Throws QuivvoError naming the character set when no encoding is known by that name.
 */
QString decodeUpdateBody(const QByteArray& body, const QByteArray& contentType);

} // namespace quivvo
