// The program as the end-to-end tests run it: the shipped start-up, handed the tests' local update server as
// its update address, and with a line per activity sample on standard error so that a test can follow the
// window where the desktop takes no screenshots. QUIVVO_TEST_UPDATE_URL names the server of a test that picked
// a free port of its own, so that tests running side by side never share one.

#include "app/Startup.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QString>
#include <QUrl>

int main(int argc, char** argv)
{
    QLoggingCategory::setFilterRules(QStringLiteral("quivvo.activity.debug=true"));
    quivvo::StartupOptions options;
    const QByteArray address = qgetenv("QUIVVO_TEST_UPDATE_URL");
    options.updateDocumentUrl =
        address.isEmpty() ? QUrl(QStringLiteral(QUIVVO_TEST_UPDATE_URL)) : QUrl(QString::fromUtf8(address));
    return quivvo::runQuivvoPad(argc, argv, options);
}
