#include <QNetworkAccessManager> // the network, from the settings
