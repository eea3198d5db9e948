#include <QLocalSocket> // the single-instance socket: allowed here
