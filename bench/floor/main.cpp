// The least this stack can cost: the same window with three labels refreshed every 500 ms, a tray icon and
// a 60 s timer, and nothing else. The benchmark compares quivvoPad against it.

#include <QApplication>
#include <QDateTime>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("floor"));
    window.setFixedSize(335, 119);
    QLabel date(&window);
    date.setGeometry(68, 8, 229, 31);
    QLabel time(&window);
    time.setGeometry(68, 36, 229, 37);
    QFont big = time.font();
    big.setPixelSize(33);
    time.setFont(big);
    QLabel idle(&window);
    idle.setGeometry(158, 88, 77, 14);

    QTimer refresh;
    QObject::connect(&refresh, &QTimer::timeout, &window, [&] {
        const QDateTime now = QDateTime::currentDateTime();
        date.setText(now.toString(QStringLiteral("MM/dd/yyyy")));
        time.setText(QLocale().toString(now.time(), QLocale::ShortFormat));
        idle.setText(now.toString(QStringLiteral("HH:mm:ss")));
    });
    refresh.start(500);
    QTimer minute;
    QObject::connect(&minute, &QTimer::timeout, &window, [] {});
    minute.start(60000);

    QPixmap dot(16, 16);
    dot.fill(Qt::blue);
    QSystemTrayIcon tray{QIcon(dot)};
    tray.show();
    window.show();
    return QApplication::exec();
}
