// The program as the end-to-end tests run it: the shipped start-up, handed the tests' local update server as
// its update address, with a line per activity sample on standard error so that a test can follow the
// window where the desktop takes no screenshots, and a line each time the clock's label is painted, with what
// it showed and when (a screenshot of the desktop cannot be read as text). QUIVVO_TEST_UPDATE_URL names the
// server of a test that picked a free port of its own, so that tests running side by side never share one.

#include "app/Startup.h"

#include <cstdio>
#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QString>
#include <QUrl>

namespace {

/** Writes "painted: lblTime=<text> at=<local time with milliseconds>" whenever the clock's label is painted. */
class ClockPaintTrace final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == QLatin1String("lblTime")) {
            if (const auto* label = qobject_cast<const QLabel*>(watched)) {
                const QString at = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
                std::fprintf(stderr, "painted: lblTime=%s at=%s\n", qUtf8Printable(label->text()),
                             qUtf8Printable(at));
                std::fflush(stderr);
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

void traceClockPaints()
{
    QCoreApplication::instance()->installEventFilter(new ClockPaintTrace(QCoreApplication::instance()));
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(traceClockPaints)

int main(int argc, char** argv)
{
    QLoggingCategory::setFilterRules(QStringLiteral("quivvo.activity.debug=true"));
    quivvo::StartupOptions options;
    const QByteArray address = qgetenv("QUIVVO_TEST_UPDATE_URL");
    options.updateDocumentUrl =
        address.isEmpty() ? QUrl(QStringLiteral(QUIVVO_TEST_UPDATE_URL)) : QUrl(QString::fromUtf8(address));
    return quivvo::runQuivvoPad(argc, argv, options);
}
