#include "UpdateFetcher.h"

#include "common/QuivvoError.h"

#include <memory>
#include <optional>
#include <QCoreApplication>
#include <QEventLoop>
#include <QList>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QStringDecoder>
#include <QStringList>
#include <QTimer>

namespace quivvo {

namespace {

/** What one GET ended with, when it ended without an error. */
struct Hop {
    int statusCode = 0;
    QString statusText;
    QByteArray body;
    QByteArray contentType;
    std::optional<QUrl> location; ///< set when the answer is a redirection, as the server wrote it
};

bool isRedirection(int statusCode)
{
    return statusCode == 301 || statusCode == 302 || statusCode == 303 || statusCode == 307 || statusCode == 308;
}

bool isWebScheme(const QUrl& url)
{
    return url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
}

// The fetcher's failures end up in the update dialog, so they are worded in the user's language.
QString shown(const char* text)
{
    return QCoreApplication::translate("UpdateFetcher", text);
}

// In the user's digits, but whole: "1500 ms" as before, not "1,500 ms".
QString number(qint64 value)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return locale.toString(value);
}

QString timeoutText(std::chrono::milliseconds timeout)
{
    const qint64 ms = timeout.count();
    if (ms >= 1000 && ms % 1000 == 0) {
        const qint64 seconds = ms / 1000;
        return seconds == 1 ? shown(QT_TRANSLATE_NOOP("UpdateFetcher", "1 second"))
                            : shown(QT_TRANSLATE_NOOP("UpdateFetcher", "%1 seconds")).arg(number(seconds));
    }
    return shown(QT_TRANSLATE_NOOP("UpdateFetcher", "%1 ms")).arg(number(ms));
}

QString sizeText(qint64 bytes)
{
    return bytes % 1024 == 0 ? shown(QT_TRANSLATE_NOOP("UpdateFetcher", "%1 KiB")).arg(number(bytes / 1024))
                             : shown(QT_TRANSLATE_NOOP("UpdateFetcher", "%1 bytes")).arg(number(bytes));
}

QString tooLargeMessage(qint64 maxBodyBytes)
{
    return shown(QT_TRANSLATE_NOOP("UpdateFetcher", "The update document is larger than %1"))
        .arg(sizeText(maxBodyBytes));
}

QString transferFailureMessage(const QNetworkReply& reply, const QList<QSslError>& sslErrors)
{
    const QString qtText = reply.errorString();
    // Qt's text for a failed handshake usually names the certificate's fault; the sslErrors signal adds any it
    // left out.
    if (!sslErrors.isEmpty() || reply.error() == QNetworkReply::SslHandshakeFailedError) {
        QStringList details{qtText};
        for (const QSslError& error : sslErrors) {
            const QString detail = error.errorString();
            if (!qtText.contains(detail) && !details.contains(detail)) {
                details.append(detail);
            }
        }
        return shown(QT_TRANSLATE_NOOP("UpdateFetcher", "The secure connection to the update server %1 failed: its "
                                                        "certificate or TLS handshake was not accepted (%2)"))
            .arg(reply.url().host(), details.join(QStringLiteral("; ")));
    }
    return shown(QT_TRANSLATE_NOOP("UpdateFetcher", "Could not fetch the update document from %1: %2"))
        .arg(reply.url().host(), qtText);
}

/**
 * One GET of @p url, every answer taken as final. Waits in a local loop that lets timers and repaints through
 * but holds user input back, so the window that asked cannot be used (or closed) under the fetch.
 */
Hop getOnce(QNetworkAccessManager& manager, const QUrl& url, const FetchLimits& limits)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    const std::unique_ptr<QNetworkReply> reply(manager.get(request));

    QEventLoop loop;
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(limits.timeout);

    Hop hop;
    bool statusSeen = false;
    bool answered = false; // the status decided the outcome; the rest of the body is not wanted
    bool finished = false;
    std::optional<QuivvoError> failure;
    QList<QSslError> sslErrors;

    // Ends the wait; the reply's deletion right after the loop cancels whatever is left of the transfer. abort()
    // would not do: for a status Qt counts as an error (404, 500) it may already have queued that error, and a
    // second one makes it warn.
    const auto stop = [&] {
        finished = true;
        idle.stop();
        loop.quit();
    };
    const auto fail = [&](const QString& message) {
        if (!failure) {
            failure.emplace(message);
        }
        stop();
    };
    const auto takeBody = [&] {
        hop.body += reply->readAll();
        if (hop.body.size() > limits.maxBodyBytes) {
            fail(tooLargeMessage(limits.maxBodyBytes));
        }
    };
    // Reads the status line and headers once they are in; false while there is no status yet.
    const auto readStatus = [&] {
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid()) {
            return false;
        }
        if (statusSeen) {
            return true;
        }
        statusSeen = true;
        hop.statusCode = status.toInt();
        hop.statusText = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        hop.contentType = reply->rawHeader("Content-Type");
        if (isRedirection(hop.statusCode) && reply->hasRawHeader("Location")) {
            hop.location = QUrl(QString::fromUtf8(reply->rawHeader("Location")));
            answered = true;
        } else if (hop.statusCode != 200) {
            answered = true;
        } else {
            bool known = false;
            const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
            if (known && announced > limits.maxBodyBytes) {
                fail(tooLargeMessage(limits.maxBodyBytes));
            }
        }
        if (answered) {
            stop();
        }
        return true;
    };

    const auto progress = [&] {
        if (!finished) {
            idle.start();
        }
    };
    QObject::connect(&idle, &QTimer::timeout, &loop, [&] {
        fail(shown(QT_TRANSLATE_NOOP("UpdateFetcher",
                                     "The update server did not answer within %1: the request timed out"))
                 .arg(timeoutText(limits.timeout)));
    });
    QObject::connect(reply.get(), &QNetworkReply::socketStartedConnecting, &loop, progress);
    QObject::connect(reply.get(), &QNetworkReply::encrypted, &loop, progress);
    QObject::connect(reply.get(), &QNetworkReply::requestSent, &loop, progress);
    QObject::connect(reply.get(), &QNetworkReply::uploadProgress, &loop, progress);
    QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &loop, progress);
    QObject::connect(reply.get(), &QNetworkReply::sslErrors, &loop,
                     [&](const QList<QSslError>& errors) { sslErrors += errors; });
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &loop, [&] {
        progress();
        if (!finished) {
            readStatus();
        }
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, &loop, [&] {
        progress();
        if (!finished && readStatus() && !finished && !answered) {
            takeBody();
        }
    });
    const auto onFinished = [&] {
        if (!finished) {
            // A status without metaDataChanged, or an error code such as ContentNotFoundError for a 404: the
            // status that arrived is the answer. No status at all means the transfer itself failed.
            if (!readStatus()) {
                fail(transferFailureMessage(*reply, sslErrors));
            } else if (!finished && reply->error() != QNetworkReply::NoError) {
                fail(transferFailureMessage(*reply, sslErrors)); // e.g. the body was cut short
            } else if (!finished) {
                takeBody();
            }
        }
        finished = true;
        loop.quit();
    };
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, onFinished);

    idle.start();
    if (reply->isFinished()) {
        onFinished(); // finished before we listened: nothing to wait for
    } else {
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    if (!finished) {
        // Something asked every event loop to end (the program is quitting); the fetch cannot go on without one.
        fail(shown(QT_TRANSLATE_NOOP("UpdateFetcher", "The update check was interrupted before the server answered")));
    }
    if (failure) {
        throw *failure;
    }
    return hop;
}

/** The charset parameter of a Content-Type value, unquoted; empty when there is none. */
QByteArray charsetParameter(const QByteArray& contentType)
{
    // Split on semicolons outside double quotes, so a quoted value of another parameter cannot pose as one.
    QList<QByteArray> parameters;
    QByteArray current;
    bool quoted = false;
    for (const char c : contentType) {
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ';' && !quoted) {
            parameters.append(current);
            current.clear();
            continue;
        }
        current.append(c);
    }
    parameters.append(current);

    for (qsizetype i = 1; i < parameters.size(); ++i) { // the first part is the media type
        const qsizetype equals = parameters[i].indexOf('=');
        if (equals < 0 || parameters[i].left(equals).trimmed().toLower() != "charset") {
            continue;
        }
        QByteArray value = parameters[i].mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')) {
            value = value.mid(1, value.size() - 2).trimmed();
        }
        return value;
    }
    return {};
}

} // namespace

UpdateResponse fetchUpdateDocument(const QUrl& url, const FetchLimits& limits)
{
    if (!url.isValid() || !isWebScheme(url)) {
        throw QuivvoError(
            shown(QT_TRANSLATE_NOOP("UpdateFetcher", "The update address \"%1\" is not an http or https address"))
                .arg(url.toDisplayString()));
    }
    // Lives for this fetch only: no connection, cookie or cached answer outlasts it.
    QNetworkAccessManager manager;
    QUrl current = url;
    for (int redirections = 0;; ++redirections) {
        Hop hop = getOnce(manager, current, limits);
        if (!hop.location) {
            UpdateResponse response{hop.statusCode, hop.statusText, {}};
            if (hop.statusCode == 200) {
                response.body = decodeUpdateBody(hop.body, hop.contentType);
            }
            return response;
        }
        if (redirections == limits.maxRedirections) {
            throw QuivvoError(
                shown(QT_TRANSLATE_NOOP("UpdateFetcher",
                                        "Too many redirections (more than %1) while fetching the update document"))
                    .arg(number(limits.maxRedirections)));
        }
        const QUrl next = current.resolved(*hop.location);
        if (!hop.location->isValid() || !next.isValid() || !isWebScheme(next)) {
            throw QuivvoError(
                shown(QT_TRANSLATE_NOOP("UpdateFetcher", "The update server redirected to \"%1\", which is not "
                                                         "an http or https address"))
                    .arg(hop.location->toDisplayString()));
        }
        if (current.scheme() == QLatin1String("https") && next.scheme() != QLatin1String("https")) {
            throw QuivvoError(
                shown(QT_TRANSLATE_NOOP("UpdateFetcher",
                                        "The update server redirected from a secure address to the insecure "
                                        "\"%1\"; the update document would not be authenticated there"))
                    .arg(next.toDisplayString()));
        }
        current = next;
    }
}

QString decodeUpdateBody(const QByteArray& body, const QByteArray& contentType)
{
    const QByteArray charset = charsetParameter(contentType);
    // The body is whole: a stateless decoder turns a sequence cut off at its end into a replacement character
    // instead of keeping it back for bytes that will never come. An empty charset says no more than none.
    constexpr auto flags = QStringConverter::Flag::Stateless;
    QStringDecoder decoder = charset.isEmpty() || charset.compare("utf-8", Qt::CaseInsensitive) == 0
                                 ? QStringDecoder(QStringConverter::Utf8, flags)
                                 : QStringDecoder(charset.constData(), flags);
    if (!decoder.isValid()) {
        throw QuivvoError(
            shown(QT_TRANSLATE_NOOP("UpdateFetcher", "Unknown character set \"%1\" in the update server's answer"))
                .arg(QString::fromLatin1(charset)));
    }
    // Invalid bytes become replacement characters: the document reader judges what is left.
    return decoder.decode(body);
}

} // namespace quivvo
