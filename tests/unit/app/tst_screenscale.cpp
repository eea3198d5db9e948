// Every window at a screen scale of 2 (QT_SCALE_FACTOR): twice the device pixels it has at scale 1, nothing held
// in device pixels, and its pictures drawn from their renderings at twice the size (name@2x).

#include "about/uAbout.h"
#include "activity/uQuivvoForm.h"
#include "app/uSplashScreen.h"
#include "FakePlatform.h"
#include "settings/uQuivvoDM.h"
#include "settings_dialog/uQuivvoRules.h"
#include "settings_dialog/uQuivvoSettings.h"
#include "ui_uAbout.h"
#include "ui_uQuivvoForm.h"
#include "ui_uSplashScreen.h"
#include "ui_uUpdate.h"
#include "update/uUpdate.h"

#include <cstdio>
#include <map>
#include <memory>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace quivvo;
using namespace quivvo::test;

namespace {

// Shows the program's windows at screen scales 1 and 2 and checks their sizes, fonts and pictures.
// Qt takes the scale when the application object is made, so measurements under other settings
// come from child runs of this same executable: the two arguments here choose the child's part,
// and the lines it prints are its result. main handles these arguments ahead of the tests; without
// them it sets the scale to 2 and runs the test class. The six windows are built by one struct, in
// the children as well as in the tests. The last test needs no window and compares picture files
// in pairs.
const char* const grabSizesArgument = "--grab-sizes";
const char* const changeScreensArgument = "--change-screens";

/** Every window of the program, made as the program makes it, over a settings file of its own. */
struct Windows {
    Windows()
    {
        // Made first, because the main, settings and rules windows are given a reference to it.
        dataModule = std::make_unique<Tdm>(profile, autostart);
        TfUpdate::Options options;
        // A loopback address, so that a request from the update window would stay on this machine.
        options.documentUrl = QUrl(QStringLiteral("https://127.0.0.1:9/quivvoUpdate.txt"));
        update = std::make_unique<TfUpdate>(nullptr, options);
        main = std::make_unique<TquivvoForm>(*dataModule, idleClock, pointer);
        settings = std::make_unique<TfSettings>(*dataModule);
        rules = std::make_unique<TfRules>(*dataModule);
        about = std::make_unique<TfAbout>(nullptr);
        splash = std::make_unique<TfSplashScreen>(nullptr);
    }

    // The pointers are borrowed and last as long as this object. A name must not contain a space,
    // because grabSizesAt splits the printed lines at spaces.
    std::map<QString, QWidget*> byName() const
    {
        return {{QStringLiteral("main"), main.get()},     {QStringLiteral("settings"), settings.get()},
                {QStringLiteral("rules"), rules.get()},   {QStringLiteral("about"), about.get()},
                {QStringLiteral("update"), update.get()}, {QStringLiteral("splash"), splash.get()}};
    }

    // The order of the members matters: they are destroyed in reverse, so the windows go before
    // the data module, and that goes before the profile and the fakes.
    TempProfile profile;
    FakeAutostart autostart;
    FakeIdleClock idleClock;
    FakePointer pointer;
    std::unique_ptr<Tdm> dataModule;
    std::unique_ptr<TquivvoForm> main;
    std::unique_ptr<TfSettings> settings;
    std::unique_ptr<TfRules> rules;
    std::unique_ptr<TfAbout> about;
    std::unique_ptr<TfUpdate> update;
    std::unique_ptr<TfSplashScreen> splash;
};

/** The child's part: each window shown and grabbed, written as "name width height" in device pixels. */
int printGrabSizes()
{
    Windows windows;
    for (const auto& [name, window] : windows.byName()) {
        window->show();
        // A window that does not appear ends the run with 1, which the parent takes as a failed
        // run. The message goes to standard error to keep it out of the result lines.
        if (!QTest::qWaitForWindowExposed(window)) {
            std::fprintf(stderr, "%s was not shown\n", qPrintable(name));
            return 1;
        }
        // A pixmap's size is in device pixels, so the main window of 335 by 119 gives 670 by 238
        // at scale 2.
        const QPixmap grabbed = window->grab();
        std::printf("%s %d %d\n", qPrintable(name), grabbed.width(), grabbed.height());
    }
    return 0;
}

/**
 * The child's part on two screens, the second at twice the first's ratio: the main window shown on the first, moved
 * to the second and back, and each time the device pixel ratio of its pictures written as a line.
 */
int printPictureRatiosAcrossScreens()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Two screens are set up by the test that starts this run. Another number means the setup did
    // not take hold, and screens[1] below might not exist.
    if (screens.size() != 2) {
        std::fprintf(stderr, "%d screens, not 2\n", int(screens.size()));
        return 1;
    }
    Windows windows;
    TquivvoForm& main = *windows.main;
    main.show();
    if (!QTest::qWaitForWindowExposed(&main)) {
        return 1;
    }
    // The way back is part of the check: the pictures must return to ratio 1, not just become
    // sharper.
    for (QScreen* screen : {screens[0], screens[1], screens[0]}) {
        // The window handle is there because the window has been shown. Processing events lets the
        // change of screen be handled before the ratios are read.
        main.windowHandle()->setScreen(screen);
        QCoreApplication::processEvents();
        // %g prints a whole ratio without decimals, which gives lines such as "right 2 2 2" that
        // the test compares as text.
        std::printf("%s %g %g %g\n", qPrintable(main.screen()->name()), main.devicePixelRatioF(),
                    main.ui().Image1->pixmap().devicePixelRatio(), main.ui().Image2->pixmap().devicePixelRatio());
    }
    return 0;
}

/** What every window grabs to at @p scale, by a run of this test at that scale. */
std::map<QString, QSize> grabSizesAt(const QString& scale)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Replaces the 2 that main put into this process's environment, which the child would
    // otherwise inherit.
    environment.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(grabSizesArgument)});
    std::map<QString, QSize> sizes;
    // A timeout, a crash and a non-zero exit all give an empty map, which the caller notices when
    // it counts the windows.
    if (!child.waitForFinished(60'000) || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        qWarning("the run at scale %s failed", qPrintable(scale));
        return sizes;
    }
    const QStringList lines =
        QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char(' '));
        // Lines of another shape are passed over, so stray output does not become a window size.
        if (parts.size() == 3) {
            sizes[parts[0]] = QSize(parts[1].toInt(), parts[2].toInt());
        }
    }
    return sizes;
}

} // namespace

class TestScreenScale : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void everyWindowHasTwiceTheDevicePixels();
    void fontsScaleWithTheWindows();
    void picturesFollowTheirWindowToAScreenOfAnotherRatio();
    void picturesComeFromTheirSharpRenderings();
    void everyPictureHasARenderingOfTwiceItsSize_data();
    void everyPictureHasARenderingOfTwiceItsSize();
};

void TestScreenScale::initTestCase()
{
    // Confirms that the scale set in main took hold. When initTestCase fails, Qt Test skips the
    // other tests, whose expected numbers rest on this ratio.
    QCOMPARE(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
}

void TestScreenScale::everyWindowHasTwiceTheDevicePixels()
{
    const std::map<QString, QSize> one = grabSizesAt(QStringLiteral("1"));
    const std::map<QString, QSize> two = grabSizesAt(QStringLiteral("2"));
    // The counts come first because at() throws for a missing name, as it would after a failed
    // child run.
    QCOMPARE(one.size(), std::size_t{6});
    QCOMPARE(two.size(), one.size());
    // Two sizes are spelled out, so that windows wrong at both scales in the same way are noticed
    // too.
    QCOMPARE(one.at(QStringLiteral("main")), QSize(335, 119));
    QCOMPARE(one.at(QStringLiteral("splash")), QSize(600, 265));
    for (const auto& [name, size] : one) {
        QVERIFY2(two.count(name) == 1, qPrintable(name));
        // Exactly twice, with no tolerance for rounding: the splash screen's 600 by 265 must
        // become 1200 by 530.
        QVERIFY2(two.at(name) == size * 2, qPrintable(QStringLiteral("%1: %2x%3 at scale 1, %4x%5 at scale 2")
                                                          .arg(name)
                                                          .arg(size.width())
                                                          .arg(size.height())
                                                          .arg(two.at(name).width())
                                                          .arg(two.at(name).height())));
    }
}

void TestScreenScale::fontsScaleWithTheWindows()
{
    // Character heights are pixels at 96 dpi, scaled like the rest: none is shrunk to keep its device pixels.
    Windows windows;
    // This process runs at scale 2, but font sizes and geometry are in device-independent pixels,
    // so the numbers are those of scale 1: a height of 16 covers 32 device pixels.
    QCOMPARE(windows.splash->ui().lblAppName->font().pixelSize(), 16);
    QCOMPARE(windows.splash->ui().lblLoading->font().pixelSize(), 12);
    QCOMPARE(windows.splash->ui().Image1->geometry(), QRect(50, 16, 500, 83));
    QCOMPARE(windows.main->ui().lblTime->font().pixelSize(), 33);
}

void TestScreenScale::picturesFollowTheirWindowToAScreenOfAnotherRatio()
{
    // Two offscreen screens side by side, the second at 200 % (QT_SCREEN_SCALE_FACTORS names them).
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QFile screens(folder.filePath(QStringLiteral("screens.json")));
    QVERIFY(screens.open(QIODevice::WriteOnly));
    screens.write(R"({"screens": [
        {"name": "left", "x": 0, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96},
        {"name": "right", "x": 1280, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96}]})");
    // The child reads this file, so it has to be written out before the start. It goes away with
    // its folder when the function ends.
    screens.close();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // main has set this to 2, and Qt multiplies it with the factors of the screens: left in, the
    // ratios would be 2 and 4.
    environment.remove(QStringLiteral("QT_SCALE_FACTOR"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + screens.fileName());
    // The names must match those in the file above, or the factors would not reach their screens.
    environment.insert(QStringLiteral("QT_SCREEN_SCALE_FACTORS"), QStringLiteral("left=1;right=2"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(changeScreensArgument)});
    QVERIFY(child.waitForFinished(60'000));
    QCOMPARE(child.exitCode(), 0);
    const QStringList lines =
        QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines,
             QStringList({QStringLiteral("left 1 1 1"), QStringLiteral("right 2 2 2"), QStringLiteral("left 1 1 1")}));
}

void TestScreenScale::picturesComeFromTheirSharpRenderings()
{
    Windows windows;
    const struct {
        const char* where;
        const QLabel* label;
        QSizeF size;
    } pictures[] = {
        {"splash", windows.splash->ui().Image1, {500, 83}},
        {"main window, mouse", windows.main->ui().Image1, {48, 48}},
        {"main window, menu", windows.main->ui().Image2, {32, 32}},
        {"update, mouse", windows.update->ui().Image1, {48, 48}},
        {"update, check mark", windows.update->ui().imgOk, {32, 32}},
        {"About, banner", windows.about->ui().Image1, {640, 130}},
        {"About, mouse (fitted to its box)", windows.about->ui().Image2, {40, 40}},
    };
    for (const auto& picture : pictures) {
        const QPixmap pixmap = picture.label->pixmap();
        QVERIFY2(!pixmap.isNull(), picture.where);
        QVERIFY2(pixmap.devicePixelRatio() == 2.0, picture.where);
        // For the splash picture, 1000 by 166 device pixels at ratio 2 make 500 by 83. The sizes
        // in the table are the ones on screen, independent of the scale.
        QVERIFY2(pixmap.deviceIndependentSize() == picture.size, picture.where);
        QVERIFY2(pixmap.size() == (picture.size * 2).toSize(), picture.where);
    }
}

void TestScreenScale::everyPictureHasARenderingOfTwiceItsSize_data()
{
    QTest::addColumn<QString>("path");
    for (const char* path : {":/images/mouse-waves.png", ":/images/two-squares.png", ":/images/check-mark.png",
                             ":/images/about-banner.jpg", ":/images/splash.png", ":/icons/quivvoPad-16.png",
                             ":/icons/quivvoPad-32.png", ":/icons/quivvoPad-48.png", ":/icons/quivvoPad-64.png"}) {
        QTest::newRow(path) << QString::fromLatin1(path);
    }
}

void TestScreenScale::everyPictureHasARenderingOfTwiceItsSize()
{
    QFETCH(QString, path);
    // QImage opens the path as given and does not pick an @2x file by itself, so the plain
    // rendering is read even at scale 2.
    const QImage plain(path);
    QString sharpPath = path;
    sharpPath.insert(sharpPath.lastIndexOf(QLatin1Char('.')), QStringLiteral("@2x"));
    const QImage sharp(sharpPath);
    QVERIFY2(!plain.isNull(), qPrintable(path));
    QVERIFY2(!sharp.isNull(), qPrintable(sharpPath));
    QCOMPARE(sharp.size(), plain.size() * 2);
    QCOMPARE(sharp.devicePixelRatio(), 2.0); // from its name, as Qt reads it
    QCOMPARE(sharp.hasAlphaChannel(), plain.hasAlphaChannel());
    // The same picture: brought down to the plain size, it differs from it only by the rendering's rounding.
    const QImage down = sharp.scaled(plain.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                            .convertToFormat(QImage::Format_ARGB32);
    // Both images get the same four channels. For a picture without transparency, alpha is full on
    // both sides and adds no difference.
    const QImage reference = plain.convertToFormat(QImage::Format_ARGB32);
    qint64 difference = 0;
    for (int y = 0; y < reference.height(); ++y) {
        for (int x = 0; x < reference.width(); ++x) {
            const QColor a = reference.pixelColor(x, y);
            const QColor b = down.pixelColor(x, y);
            difference += qAbs(a.alpha() - b.alpha()) + qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) +
                          qAbs(a.blue() - b.blue());
        }
    }
    // The mean difference per channel, on a scale of 0 to 255. A picture of 16 by 16 has 1024
    // channel values, so a sum of 12288 gives 12 and just fails.
    const double perChannel = double(difference) / (4.0 * reference.width() * reference.height());
    QVERIFY2(perChannel < 12, qPrintable(QString::number(perChannel)));
}

int main(int argc, char** argv)
{
    // Matches a lone argument exactly, so the usual Qt Test arguments still reach qExec.
    const bool grabSizes = argc == 2 && qstrcmp(argv[1], grabSizesArgument) == 0;
    const bool changeScreens = argc == 2 && qstrcmp(argv[1], changeScreensArgument) == 0;
    if (!grabSizes && !changeScreens) {
        // Must happen before QApplication is made, since Qt reads the variable then. A child keeps
        // the environment its parent prepared.
        qputenv("QT_SCALE_FACTOR", "2");
    }
    QApplication app(argc, argv);
    // The children return before qExec, so they run no tests and start no further children.
    if (grabSizes) {
        return printGrabSizes();
    }
    if (changeScreens) {
        return printPictureRatiosAcrossScreens();
    }
    TestScreenScale test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screenscale.moc"
