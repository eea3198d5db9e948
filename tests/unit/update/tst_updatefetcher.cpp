// The update-document fetch against a local server: statuses, redirections, TLS, time-outs, size limits,
// character sets, and what the caller's thread keeps doing while it waits.

#include "common/QuivvoError.h"
#include "LocalHttpsServer.h"
#include "update/UpdateFetcher.h"

#include <functional>
#include <memory>
#include <optional>
#include <QFile>
#include <QHostAddress>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

using namespace quivvo;
using quivvo::test::LocalHttpsServer;
using Port = LocalHttpsServer::Port;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(LocalHttpsServer::Port)

namespace {

// What the tests expect back from /ok and from the redirection chains that end there. It is
// compared as decoded text, so a byte-order mark or a wrong character set would show as a
// difference.
const QString okDocument = QStringLiteral("1.7.0.0\nhttps://example.invalid/quivvoPad.zip\nFaster.\nSmaller.\n");
// The accented letter is there to tell character sets apart: it is the single byte E9 in
// windows-1252 and ISO-8859-2, but E9 00 in UTF-16LE. Decoded properly, each of them gives this
// same text.
const QString cafeDocument = QStringLiteral("1.7.0.0\ncaf\u00e9\n");

/** What one fetch gave: a response, or the message it threw. */
struct Outcome {
    // Holds a value exactly when the fetch returned. After a caught error it is empty and the
    // message is in the other member.
    std::optional<UpdateResponse> response;
    QString error;
};

// An exception escaping a test function ends the whole run, so every fetch goes through here.
Outcome fetch(const QUrl& url, const FetchLimits& limits)
{
    // Only QuivvoError is turned into an Outcome. An exception of another type would still leave
    // this function.
    try {
        return {fetchUpdateDocument(url, limits), {}};
    } catch (const QuivvoError& error) {
        return {std::nullopt, error.message()};
    }
}

/** The message the fetch threw, or a text that says it threw none (and so matches no expected message). */
QString failureOf(const QUrl& url, const FetchLimits& limits)
{
    const Outcome outcome = fetch(url, limits);
    // The status is put into the text so that a failing test prints what came instead of an error.
    // redirectionsAreFetchedOneByOne compares the beginning of this text, so its wording must
    // change in both places together.
    return outcome.response ? QStringLiteral("<no error; status %1>").arg(outcome.response->statusCode) : outcome.error;
}

// Sets the time-out alone and leaves the other limits at their defaults. The failure rows depend
// on that: the 1024 KiB and the 5 redirections they expect are default limits.
FetchLimits withTimeout(std::chrono::milliseconds timeout)
{
    FetchLimits limits;
    limits.timeout = timeout;
    return limits;
}

/** A window that counts what reaches it. */
class Probe final : public QWidget {
public:
    std::function<void()> onPaint;

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The window is painted before a test sets a handler, and calling an empty std::function
        // throws.
        if (onPaint) {
            onPaint();
        }
    }
};

} // namespace

// Qt Test runs initTestCase first, then the other slots in the order declared, each _data slot
// before the test it feeds. The tests share one server and one request log that keeps growing, so
// a test that looks at requests must first note how many there already are.
class TestUpdateFetcher : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void finalAnswers_data();
    void finalAnswers();
    void failures_data();
    void failures();
    void timeouts_data();
    void timeouts();
    void theTimeOutBoundsEachWaitNotTheWholeFetch();
    void aBodyJustAtTheLimitIsAccepted();
    void redirectionsAreFetchedOneByOne_data();
    void redirectionsAreFetchedOneByOne();
    void timersAndRepaintsGoOnWhileWaiting();
    void decodes_data();
    void decodes();
    void refusesAnUnknownCharacterSet_data();
    void refusesAnUnknownCharacterSet();

private:
    QStringList requestsSince(qsizetype first) const;

    // Declared before m_server, because members are destroyed in reverse order: the server goes
    // first, and only then is the directory holding its log removed.
    QTemporaryDir m_logDir;
    QString m_logPath;
    // Created in initTestCase, once the log path is known. If that function fails, Qt Test runs
    // none of the tests, so they use the pointer without checking it.
    std::unique_ptr<LocalHttpsServer> m_server;
};

void TestUpdateFetcher::initTestCase()
{
    QVERIFY(m_logDir.isValid());
    m_logPath = m_logDir.filePath(QStringLiteral("requests.log"));
    m_server = std::make_unique<LocalHttpsServer>(LocalHttpsServer::Options{{}, false, m_logPath});
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->errorString()));
}

// Gives the log lines from index first onwards. Zero gives the whole log, and the size of that
// list is the index at which the next request will appear: with 7 lines logged, requestsSince(7)
// gives the eighth and later ones, or an empty list if nothing came.
QStringList TestUpdateFetcher::requestsSince(qsizetype first) const
{
    QFile log(m_logPath);
    // A log that cannot be opened counts as one without requests, so the caller sees an empty list
    // and no separate error.
    if (!log.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    // Without SkipEmptyParts the newline ending the last line would yield one more, empty entry.
    // The count taken before a fetch would then be one too high, and the first new request would
    // be skipped.
    const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.mid(first);
}

// The rows are answers the fetch returns instead of throwing, and that includes 4xx and 5xx
// statuses. Each row with a status other than 200 expects an empty body.
void TestUpdateFetcher::finalAnswers_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("body");
    const LocalHttpsServer& server = *m_server;
    // The port is known only from the running server, and an absolute redirection target has to
    // name it.
    const QString trusted = QString::number(server.port(Port::Trusted));

    // Qt Test stores a plain string literal streamed into a row as a QString, so "OK" fits a
    // QString column without a conversion.
    QTest::newRow("200") << server.url(QStringLiteral("/ok")) << 200 << "OK" << okDocument;
    QTest::newRow("200 over plain http") << server.url(QStringLiteral("/ok"), Port::Http) << 200 << "OK" << okDocument;
    QTest::newRow("200 with an empty reason") << server.url(QStringLiteral("/status/200/-")) << 200 << ""
                                              << "a body that is not the document\n";
    QTest::newRow("windows-1252") << server.url(QStringLiteral("/charset/windows-1252")) << 200 << "OK" << cafeDocument;
    QTest::newRow("ISO-8859-2") << server.url(QStringLiteral("/charset/ISO-8859-2")) << 200 << "OK" << cafeDocument;
    QTest::newRow("UTF-16LE") << server.url(QStringLiteral("/charset/utf-16le")) << 200 << "OK" << cafeDocument;
    QTest::newRow("UTF-8 byte-order mark dropped") << server.url(QStringLiteral("/bom")) << 200 << "OK" << okDocument;

    QTest::newRow("404 with its reason") << server.url(QStringLiteral("/status/404/Not%20Here")) << 404 << "Not Here"
                                         << "";
    QTest::newRow("404 for an unknown path") << server.url(QStringLiteral("/nowhere")) << 404 << "Not Found"
                                             << "";
    QTest::newRow("404 with an empty reason") << server.url(QStringLiteral("/status/404/-")) << 404 << ""
                                              << "";
    QTest::newRow("204") << server.url(QStringLiteral("/status/204/No%20Content")) << 204 << "No Content"
                         << "";
    QTest::newRow("304") << server.url(QStringLiteral("/status/304/Not%20Modified")) << 304 << "Not Modified"
                         << "";
    QTest::newRow("401") << server.url(QStringLiteral("/status/401/Unauthorized")) << 401 << "Unauthorized"
                         << "";
    QTest::newRow("500") << server.url(QStringLiteral("/status/500/Internal%20Server%20Error")) << 500
                         << "Internal Server Error"
                         << "";
    QTest::newRow("302 without a Location is an answer")
        << server.url(QStringLiteral("/status/302/Found")) << 302 << "Found"
        << "";

    QTest::newRow("3 redirections") << server.url(QStringLiteral("/redirect/3")) << 200 << "OK" << okDocument;
    // Five is the longest chain that still succeeds. The row with six is in failures_data, and the
    // two together fix the limit.
    QTest::newRow("5 redirections") << server.url(QStringLiteral("/redirect/5")) << 200 << "OK" << okDocument;
    // The status and reason expected are those of the last address in the chain, not those of the
    // redirections before it.
    QTest::newRow("redirected to a 404") << server.url(QStringLiteral("/redirect/2/status/404/Gone")) << 404 << "Gone"
                                         << "";
    QTest::newRow("absolute redirection, https to https")
        << server.url(QStringLiteral("/location/https%3A%2F%2F127.0.0.1%3A") + trusted + QStringLiteral("%2Fok")) << 200
        << "OK" << okDocument;
    // Going from http up to https is allowed. The opposite direction is a failure row.
    QTest::newRow("http to https") << server.url(QStringLiteral("/location/https%3A%2F%2F127.0.0.1%3A") + trusted +
                                                     QStringLiteral("%2Fok"),
                                                 Port::Http)
                                   << 200 << "OK" << okDocument;
}

void TestUpdateFetcher::finalAnswers()
{
    QFETCH(QUrl, url);
    QFETCH(int, status);
    QFETCH(QString, reason);
    QFETCH(QString, body);
    // Ten seconds is far more than a local answer needs, so the time-out plays no part in these
    // rows.
    const Outcome outcome = fetch(url, withTimeout(10s));
    // QVERIFY2 leaves the function when it fails, so the dereference on the next line is reached
    // only with a response present.
    QVERIFY2(outcome.response, qPrintable(outcome.error));
    const UpdateResponse& response = *outcome.response;
    QCOMPARE(response.statusCode, status);
    QCOMPARE(response.statusText, reason);
    QCOMPARE(response.body, body);
}

// The expected text is a fragment that must occur somewhere in the message, so a row can leave out
// parts that vary, such as the port.
void TestUpdateFetcher::failures_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QString>("expected");
    const LocalHttpsServer& server = *m_server;
    const QString tooLarge = QStringLiteral("The update document is larger than 1024 KiB");

    QTest::newRow("6 redirections") << server.url(QStringLiteral("/redirect/6"))
                                    << "Too many redirections (more than 5)";
    QTest::newRow("https to http") << server.url(QStringLiteral("/to-http"))
                                   << "redirected from a secure address to the insecure";
    QTest::newRow("redirection to a file")
        << server.url(QStringLiteral("/location/file%3A%2F%2F%2Fetc%2Fhostname"), Port::Http)
        << "redirected to \"file:///etc/hostname\", which is not an http or https";
    QTest::newRow("untrusted certificate")
        << server.url(QStringLiteral("/ok"), Port::Untrusted) << "certificate or TLS handshake was not accepted";
    QTest::newRow("unknown character set")
        << server.url(QStringLiteral("/charset/x-foo")) << "Unknown character set \"x-foo\"";
    QTest::newRow("2 MiB announced") << server.url(QStringLiteral("/big/announced")) << tooLarge;
    // A chunked answer carries no total length in advance, so the excess can only be noticed while
    // the body is being read. The row above covers a size that is announced beforehand.
    QTest::newRow("2 MiB chunked") << server.url(QStringLiteral("/big/chunked")) << tooLarge;
    // 1024 KiB is 1024 × 1024 = 1048576 bytes, so this is the smallest body that must be refused.
    // aBodyJustAtTheLimitIsAccepted covers the size one below.
    QTest::newRow("one byte over the limit") << server.url(QStringLiteral("/sized/1048577")) << tooLarge;
    QTest::newRow("body cut short") << server.url(QStringLiteral("/truncated"))
                                    << "Could not fetch the update document from 127.0.0.1";
    QTest::newRow("not a web address") << QUrl(QStringLiteral("file:///etc/hostname"))
                                       << "is not an http or https address";

    // A port that was just free and is closed again refuses the connection.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    // Has to be read before close(), since a server that is not listening reports port 0.
    const quint16 port = closed.serverPort();
    closed.close();
    QTest::newRow("connection refused") << QUrl(QStringLiteral("https://127.0.0.1:%1/ok").arg(port))
                                        << "Connection refused";
}

void TestUpdateFetcher::failures()
{
    QFETCH(QUrl, url);
    QFETCH(QString, expected);
    const QString message = failureOf(url, withTimeout(10s));
    // If the fetch succeeded, the message is the "<no error; ...>" text from failureOf. It
    // contains none of the expected fragments, so the test fails and prints the status.
    QVERIFY2(message.contains(expected), qPrintable(message));
}

void TestUpdateFetcher::timeouts_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<int>("milliseconds");
    QTest::addColumn<QString>("expected");
    const LocalHttpsServer& server = *m_server;
    // Half a second is reported in milliseconds, while the next row's 1000 ms must read "1
    // second", so the two rows also cover both ways of wording the limit.
    QTest::newRow("no answer after the request")
        << server.url(QStringLiteral("/stall")) << 500
        << "The update server did not answer within 500 ms: the request timed out";
    QTest::newRow("no TLS handshake") << server.url(QStringLiteral("/ok"), Port::Silent) << 1000
                                      << "The update server did not answer within 1 second: the request timed out";
    QUrl plain = server.url(QStringLiteral("/ok"), Port::Silent);
    // Only the scheme changes and the port stays the silent one. No TLS handshake is involved any
    // more, so the time-out has to cover the wait for the HTTP answer itself.
    plain.setScheme(QStringLiteral("http"));
    QTest::newRow("no answer to a plain http request") << plain << 500 << "timed out";
}

void TestUpdateFetcher::timeouts()
{
    QFETCH(QUrl, url);
    QFETCH(int, milliseconds);
    QFETCH(QString, expected);
    const QString message = failureOf(url, withTimeout(std::chrono::milliseconds(milliseconds)));
    QVERIFY2(message.contains(expected), qPrintable(message));
}

void TestUpdateFetcher::theTimeOutBoundsEachWaitNotTheWholeFetch()
{
    // Six pieces 300 ms apart take longer than the 1 s limit in all, but no single wait does.
    const Outcome outcome = fetch(m_server->url(QStringLiteral("/slow/6/300")), withTimeout(1s));
    QVERIFY2(outcome.response, qPrintable(outcome.error));
    const UpdateResponse& response = *outcome.response;
    QCOMPARE(response.statusCode, 200);
    // The pieces must join to the exact document, so none may be lost or repeated between the
    // waits.
    QCOMPARE(response.body, okDocument);
}

void TestUpdateFetcher::aBodyJustAtTheLimitIsAccepted()
{
    // Default limits are used on purpose, because the default size limit is what is being tested.
    // With 1048577 bytes refused in failures_data, this shows that the limit itself is still
    // allowed.
    const Outcome outcome = fetch(m_server->url(QStringLiteral("/sized/1048576")), FetchLimits{});
    QVERIFY2(outcome.response, qPrintable(outcome.error));
    const UpdateResponse& response = *outcome.response;
    QCOMPARE(response.statusCode, 200);
    // QString::size() counts UTF-16 units, which equals the number of bytes only as long as the
    // body is plain ASCII.
    QCOMPARE(response.body.size(), 1048576);
    QVERIFY(response.body.startsWith(QStringLiteral("1.7.0.0\nyyy")));
}

void TestUpdateFetcher::redirectionsAreFetchedOneByOne_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<bool>("refused");
    // The number in the path is the count of redirections left. Five of them make six requests:
    // /redirect/5 itself, four shorter chains from 4 down to 1, and then /ok.
    QTest::newRow("5: each hop, then the document")
        << "/redirect/5" << QStringList{"GET /redirect/5",    "GET /redirect/4/ok", "GET /redirect/3/ok",
                                        "GET /redirect/2/ok", "GET /redirect/1/ok", "GET /ok"}
        << false;
    // Also six requests, but the last of them, /redirect/1/ok, answers with the sixth redirection.
    // GET /ok is missing from the list because that one must not be followed.
    QTest::newRow("6: the sixth is not followed")
        << "/redirect/6" << QStringList{"GET /redirect/6",    "GET /redirect/5/ok", "GET /redirect/4/ok",
                                        "GET /redirect/3/ok", "GET /redirect/2/ok", "GET /redirect/1/ok"}
        << true;
    QTest::newRow("https to http: the http address is never asked")
        << "/to-http" << QStringList{"GET /to-http"} << true;
}

void TestUpdateFetcher::redirectionsAreFetchedOneByOne()
{
    QFETCH(QString, path);
    QFETCH(QStringList, requests);
    QFETCH(bool, refused);
    // Earlier tests and rows have written to the same log, so the number of lines so far marks
    // where this fetch begins.
    const qsizetype before = requestsSince(0).size();
    const QString message = failureOf(m_server->url(path), withTimeout(10s));
    QCOMPARE(message.startsWith(QLatin1String("<no error; status 200>")), !refused);
    // Compares the whole list in order, so a request too many, one missing or one out of turn all
    // fail.
    QCOMPARE(requestsSince(before), requests);
}

// That user input waits is left to the end-to-end test: here input can only be sent synchronously (QTest) or
// posted as a plain event, and the loop holds back neither; only the window system's queue of input is held.
void TestUpdateFetcher::timersAndRepaintsGoOnWhileWaiting()
{
    Probe window;
    window.resize(120, 80);
    window.show();
    // The handler is set only after the window is exposed, so its first painting is not taken for
    // a repaint during the fetch.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Confines both counters to the duration of the fetch. Ticks or paints that arrive before or
    // after it prove nothing about the wait.
    bool fetching = true;
    int ticks = 0;
    int paintsWhileFetching = 0;
    window.onPaint = [&] {
        if (fetching) {
            ++paintsWhileFetching;
        }
    };
    // Another window's timer, asking for a repaint as a clock would.
    QTimer other;
    other.setInterval(100);
    connect(&other, &QTimer::timeout, &window, [&] {
        if (fetching) {
            ++ticks;
        }
        // update() only asks for a repaint, which is delivered later by the event loop. A paint
        // counted during the fetch therefore shows that events were processed while it waited.
        window.update();
    });
    other.start();
    // /stall gives no answer, so the fetch waits for the full 1.5 s and the timer has a known
    // stretch of time to fire in.
    const QString message = failureOf(m_server->url(QStringLiteral("/stall")), withTimeout(1500ms));
    fetching = false;
    other.stop();

    QVERIFY2(message.contains(QLatin1String("timed out")), qPrintable(message));
    // A 100 ms timer could fire about 15 times in 1500 ms. Asking for 5 leaves room for a slow or
    // busy machine.
    QVERIFY2(ticks >= 5, qPrintable(QStringLiteral("the timer fired %1 times in 1.5 s").arg(ticks)));
    // One paint is enough to ask for, since Qt may merge several pending update() requests into a
    // single paint event.
    QVERIFY2(paintsWhileFetching >= 1, "the window was not repainted while the fetch waited");
}

void TestUpdateFetcher::decodes_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    // The same word in two encodings: the last letter is the two bytes C3 A9 in UTF-8 and the one
    // byte E9 in windows-1252. Decoding either with the other's character set gives a different
    // text.
    const QByteArray cafeUtf8("caf\xc3\xa9");
    const QByteArray cafeLatin("caf\xe9");
    const QString cafe = QStringLiteral("caf\u00e9");

    QTest::newRow("no header: UTF-8") << QByteArray() << cafeUtf8 << cafe;
    QTest::newRow("no charset: UTF-8") << QByteArray("text/plain") << cafeUtf8 << cafe;
    QTest::newRow("UTF-8 in capitals") << QByteArray("text/plain; charset=UTF-8") << cafeUtf8 << cafe;
    QTest::newRow("empty charset: UTF-8") << QByteArray("text/plain; charset=") << cafeUtf8 << cafe;
    QTest::newRow("windows-1252") << QByteArray("text/plain; charset=windows-1252") << cafeLatin << cafe;
    QTest::newRow("quoted") << QByteArray("text/plain; charset=\"windows-1252\"") << cafeLatin << cafe;
    // Neither the parameter name nor the character set name depends on case, and blanks around the
    // equals sign and at the end are ignored.
    QTest::newRow("name case and blanks")
        << QByteArray("text/plain ; CharSet = \"Windows-1252\" ") << cafeLatin << cafe;
    // The byte B1 is U+0105 in ISO-8859-2 but a plus-minus sign in windows-1252, so the row fails
    // if some other Latin set is used.
    QTest::newRow("no blank after the semicolon")
        << QByteArray("text/plain;charset=iso-8859-2") << QByteArray("\xb1") << QStringLiteral("\u0105");
    QTest::newRow("among other parameters")
        << QByteArray("text/plain; format=flowed; charset=windows-1252; delsp=yes") << cafeLatin << cafe;
    // Splitting the header at every semicolon would find charset=koi8-r inside the quoted title,
    // and E9 would then decode to a Cyrillic letter.
    QTest::newRow("a quoted semicolon separates nothing")
        << QByteArray("text/plain; title=\"x;charset=koi8-r\"; charset=windows-1252") << cafeLatin << cafe;
    QTest::newRow("empty body") << QByteArray("text/plain; charset=windows-1252") << QByteArray() << QString();

    // The literal is split because a hex escape takes in every hex digit that follows: written in
    // one piece, \xbf1 would be read as a single escape.
    QTest::newRow("UTF-8 mark dropped") << QByteArray("text/plain; charset=utf-8")
                                        << QByteArray("\xef\xbb\xbf"
                                                      "1.7")
                                        << QStringLiteral("1.7");
    QTest::newRow("UTF-8 mark dropped without a charset") << QByteArray("text/plain")
                                                          << QByteArray("\xef\xbb\xbf"
                                                                        "1.7")
                                                          << QStringLiteral("1.7");
    // Only a mark at the very start is dropped. Further on, the same three bytes are ordinary text
    // and decode to U+FEFF.
    QTest::newRow("UTF-8 mark kept past the start") << QByteArray("text/plain")
                                                    << QByteArray("1\xef\xbb\xbf"
                                                                  "7")
                                                    << QStringLiteral("1\ufeff7");
    // The length is passed because the zero bytes would otherwise end the array early: 2 bytes of
    // mark and 3 characters of 2 bytes make 8. The literal is split before the 7 because \07 would
    // be read as one octal escape.
    QTest::newRow("UTF-16LE mark dropped") << QByteArray("text/plain; charset=utf-16le")
                                           << QByteArray("\xff\xfe"
                                                         "1\0.\0"
                                                         "7\0",
                                                         8)
                                           << QStringLiteral("1.7");
    // These three bytes are ordinary letters and signs in windows-1252, so a mark may only be
    // dropped when it belongs to the character set in use.
    QTest::newRow("a UTF-8 mark is text in windows-1252") << QByteArray("text/plain; charset=windows-1252")
                                                          << QByteArray("\xef\xbb\xbf"
                                                                        "1")
                                                          << QStringLiteral("\u00ef\u00bb\u00bf"
                                                                            "1");
    // E9 opens a three-byte sequence in UTF-8, but "!" cannot continue one. The broken byte
    // becomes one replacement character and the "!" is kept.
    QTest::newRow("invalid UTF-8 inside")
        << QByteArray("text/plain; charset=utf-8") << QByteArray("caf\xe9!") << QStringLiteral("caf\ufffd!");
    // Here the sequence is still open when the body ends. The unfinished byte must show as a
    // replacement character and not vanish silently.
    QTest::newRow("UTF-8 cut off at the end")
        << QByteArray("text/plain; charset=utf-8") << cafeLatin << QStringLiteral("caf\ufffd");
    // Five bytes are two whole UTF-16 units and half of a third. The odd byte left over becomes a
    // replacement character.
    QTest::newRow("UTF-16LE cut off at the end") << QByteArray("text/plain; charset=utf-16le")
                                                 << QByteArray("1\0.\0"
                                                               "7",
                                                               5)
                                                 << QStringLiteral("1.\ufffd");
}

void TestUpdateFetcher::decodes()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    try {
        // The body comes first and the content type second, the reverse of the column order. Both
        // are QByteArray, so swapping them would still compile.
        QCOMPARE(decodeUpdateBody(body, contentType), text);
    } catch (const QuivvoError& error) {
        QFAIL(qPrintable(QStringLiteral("threw: ") + error.message()));
    }
}

void TestUpdateFetcher::refusesAnUnknownCharacterSet_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("name");
    QTest::newRow("plain") << QByteArray("text/plain; charset=x-foo") << "x-foo";
    QTest::newRow("quoted") << QByteArray("text/plain; charset=\"x-foo\"") << "x-foo";
    // Guards against accepting a name merely because it resembles a known one.
    QTest::newRow("close to a known one") << QByteArray("text/plain; charset=utf-9") << "utf-9";
}

void TestUpdateFetcher::refusesAnUnknownCharacterSet()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QString, name);
    try {
        // The body is plain ASCII and would decode well as UTF-8, so a silent fallback to UTF-8
        // would return text here and reach the QFAIL below.
        const QString text = decodeUpdateBody(QByteArray("1.7.0.0\n"), contentType);
        QFAIL(qPrintable(QStringLiteral("decoded as: ") + text));
    } catch (const QuivvoError& error) {
        // The whole message is compared. The quoted row expects the same bare name as the plain
        // one, so the header's quotes must be gone before the name is reported.
        QCOMPARE(error.message(),
                 QStringLiteral("Unknown character set \"%1\" in the update server's answer").arg(name));
    }
}

// With Qt Widgets in use this macro creates a QApplication, which the Probe window needs. The moc
// file is included at the end because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_MAIN(TestUpdateFetcher)
#include "tst_updatefetcher.moc"
