// The program as the end-to-end tests run it: the shipped start-up, handed the tests' local update server as
// its update address, and with a line per activity sample on standard error so that a test can follow the
// window where the desktop takes no screenshots.

#include "app/Startup.h"

#include <QLoggingCategory>
#include <QString>
#include <QUrl>

int main(int argc, char** argv)
{
    QLoggingCategory::setFilterRules(QStringLiteral("quivvo.activity.debug=true"));
    quivvo::StartupOptions options;
    options.updateDocumentUrl = QUrl(QStringLiteral(QUIVVO_TEST_UPDATE_URL));
    return quivvo::runQuivvoPad(argc, argv, options);
}
