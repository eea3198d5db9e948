/*
 * Checks that a window's position and maximized state are written to an ini file when it closes
 * and brought back when it is shown. A test first makes a temporary Profile, puts a file in it
 * where the case needs one, and only then builds the window with its store and FormState, because
 * centring is already settled before the first show. It then drives the window through ordinary Qt
 * calls and compares either its position or the exact bytes of the file. Tests share only
 * constants and helpers, so none depends on what another one saved.
 */
#include "settings/FormState.h"
#include "settings/IniStore.h"
#include "SettingsTestSupport.h"

#include <memory>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>

using quivvo::FormState;
using quivvo::IniStore;
using quivvo::test::Profile;
using quivvo::test::relativeIniPath;

namespace {

const QSize windowSize(200, 100);
// The expected file contents spell this name out, so changing it here means changing them too.
const QString section = QStringLiteral("FormLocation");

/** A fixed-size top-level window with its placement store, as the program's windows have them. */
template <typename Window = QWidget> struct Placed {
    // Declared before the window, so it is destroyed after it and is still there while the window
    // goes.
    IniStore store;
    Window window;
    FormState* state = nullptr;

    // The profile must outlive this object: the store gets a copy of the path, but the folder
    // itself vanishes with the profile. The position in before is what a window keeps when the
    // file has no usable coordinate.
    explicit Placed(const Profile& profile, QPoint before = QPoint(30, 40))
        : store(profile.roamingFolder(), relativeIniPath)
    {
        window.setFixedSize(windowSize);
        // Size and position come before FormState is attached; a later move would overwrite a
        // centring done on construction.
        window.move(before);
        state = new FormState(&window, store, section);
    }
};

QRect screenGeometry()
{
    return QGuiApplication::primaryScreen()->geometry();
}

/** Where the window's frame goes when it is centred on the screen's free area. */
QPoint centred(const QWidget& window)
{
    // Uses the frame's size because pos() also counts from the frame's corner. With a free area of
    // 800x600 at 0,0 and a borderless 200x100 window, the centre is 399,299 and the result
    // 300,250.
    QRect frame(QPoint(0, 0), window.frameGeometry().size());
    frame.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
    return frame.topLeft();
}

// Leaves out Maximized, and takes Saved as text so that a case can write 0 beside valid
// coordinates.
QByteArray placementFile(int left, int top, const QByteArray& saved = "1")
{
    return "[FormLocation]\r\nLeft=" + QByteArray::number(left) + "\r\nTop=" + QByteArray::number(top) +
           "\r\nSaved=" + saved + "\r\n";
}

} // namespace

// Qt Test runs the private slots in the order declared here, and a slot ending in _data supplies
// the rows for the slot it is named after.
class FormStateTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void closeSavesPlacement();
    void saveKeepsOtherLines();
    void restoredOnShow_data();
    void restoredOnShow();
    void missingCoordinateKeepsCurrent_data();
    void missingCoordinateKeepsCurrent();
    void centredUnlessSaved_data();
    void centredUnlessSaved();
    void centredOnlyAtFirstShow();
    void everyShowRestores();
    void comingBackFromMinimizedIsNoShowing();
    void maximizedRestoredAndSaved();
    void failedSaveShownAndWindowStillCloses();
    void dialogSavedWhenFinished_data();
    void dialogSavedWhenFinished();
};

void FormStateTest::initTestCase()
{
    // A failure in this slot keeps Qt Test from running the other ones.
    QVERIFY(QGuiApplication::primaryScreen() != nullptr);
    // The cases below need room for the window and for points beside it.
    QVERIFY(screenGeometry().width() > 400 && screenGeometry().height() > 300);
}

void FormStateTest::closeSavesPlacement()
{
    Profile profile;
    Placed<> p(profile);
    p.window.show();
    p.window.move(123, 45);
    QVERIFY(p.window.close());
    QCOMPARE(Profile::readBytes(profile.iniPath()),
             QByteArray("[FormLocation]\r\nMaximized=0\r\nLeft=123\r\nTop=45\r\nSaved=1\r\n\r\n"));
}

// Keys already in the section get new values where they stand, unknown keys stay, and missing ones
// are appended, here Maximized and Saved. The window is never shown, so saving has to work on a
// hidden one too.
void FormStateTest::saveKeepsOtherLines()
{
    Profile profile;
    profile.seed("[Settings]\r\nMinutes=4\r\n[FormLocation]\r\nTop=1\r\nExtra=x\r\nLeft=2\r\n");
    Placed<> p(profile);
    p.window.move(31, 41);
    p.state->saveState();
    QCOMPARE(Profile::readBytes(profile.iniPath()),
             QByteArray("[Settings]\r\nMinutes=4\r\n\r\n"
                        "[FormLocation]\r\nTop=41\r\nExtra=x\r\nLeft=31\r\nMaximized=0\r\nSaved=1\r\n\r\n"));
}

void FormStateTest::restoredOnShow_data()
{
    QTest::addColumn<QPoint>("saved");
    QTest::addColumn<QPoint>("expected");

    const QRect screen = screenGeometry();
    QTest::newRow("on the screen") << QPoint(100, 50) << QPoint(100, 50);
    QTest::newRow("screen's top-left corner") << screen.topLeft() << screen.topLeft();
    QTest::newRow("screen's last pixel") << screen.bottomRight() << screen.bottomRight();
    // QRect::right() is the last column inside: on a screen 1024 wide starting at 0 it is 1023, so
    // this point at 1024 is the first one outside. Only the saved corner decides; a point off the
    // screen becomes 0,0, not the centre.
    QTest::newRow("just right of the screen") << QPoint(screen.right() + 1, 10) << QPoint(0, 0);
    QTest::newRow("just below the screen") << QPoint(10, screen.bottom() + 1) << QPoint(0, 0);
    // The window is 200 wide, so it would end 100 pixels short of the screen.
    QTest::newRow("left of the screen") << QPoint(screen.left() - 300, 20) << QPoint(0, 0);
    QTest::newRow("monitor gone") << QPoint(5000, 5000) << QPoint(0, 0);
}

void FormStateTest::restoredOnShow()
{
    QFETCH(QPoint, saved);
    QFETCH(QPoint, expected);

    Profile profile;
    profile.seed(placementFile(saved.x(), saved.y()));
    Placed<> p(profile);
    p.window.show();
    QCOMPARE(p.window.pos(), expected);
    QCOMPARE(p.window.size(), windowSize);
}

void FormStateTest::missingCoordinateKeepsCurrent_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QPoint>("expected");

    QTest::newRow("only Left") << QByteArray("[FormLocation]\r\nLeft=70\r\nSaved=1\r\n") << QPoint(70, 40);
    QTest::newRow("only Top") << QByteArray("[FormLocation]\r\nTop=90\r\nSaved=1\r\n") << QPoint(30, 90);
    QTest::newRow("neither") << QByteArray("[FormLocation]\r\nSaved=1\r\n") << QPoint(30, 40);
    // Text that is not a number counts as a missing key: x stays 30 while Top is still applied.
    QTest::newRow("unreadable Left") << QByteArray("[FormLocation]\r\nLeft=far\r\nTop=90\r\nSaved=1\r\n")
                                     << QPoint(30, 90);
}

void FormStateTest::missingCoordinateKeepsCurrent()
{
    QFETCH(QByteArray, file);
    QFETCH(QPoint, expected);

    Profile profile;
    profile.seed(file);
    Placed<> p(profile, QPoint(30, 40));
    p.window.show();
    QCOMPARE(p.window.pos(), expected);
}

void FormStateTest::centredUnlessSaved_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("centre");
    // Read only where centre is false, since a centred position depends on the screen and the
    // frame.
    QTest::addColumn<QPoint>("expected");

    QTest::newRow("no file") << QByteArray() << true << QPoint();
    QTest::newRow("section without Saved") << QByteArray("[FormLocation]\r\nMaximized=0\r\n") << true << QPoint();
    QTest::newRow("Saved=0") << QByteArray("[FormLocation]\r\nSaved=0\r\n") << true << QPoint();
    QTest::newRow("Saved=true is not a number") << QByteArray("[FormLocation]\r\nSaved=true\r\n") << true << QPoint();
    QTest::newRow("Saved in another section") << QByteArray("[SettingsForm]\r\nSaved=1\r\n") << true << QPoint();
    QTest::newRow("Saved=1 keeps the designed position")
        << QByteArray("[FormLocation]\r\nSaved=1\r\n") << false << QPoint(30, 40);
    // Saved decides only about centring; coordinates in the file are applied on show even when it
    // is 0.
    QTest::newRow("not saved but placed: centred, then restored")
        << placementFile(100, 50, "0") << false << QPoint(100, 50);
}

void FormStateTest::centredUnlessSaved()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, centre);
    QFETCH(QPoint, expected);

    Profile profile;
    if (!file.isEmpty()) {
        profile.seed(file);
    }
    Placed<> p(profile, QPoint(30, 40));
    // Placed while it is not yet on the screen, so that a window manager puts its frame there when it first
    // maps it; the frame's size is not known then, so a centred window may still move by a border.
    const QPoint beforeShow = p.window.pos();
    p.window.show();
    // Computed after the show, when the frame's size is known. Borders of 4 pixels at the sides
    // and 32 in height altogether shift the corner by 4 and 16, a sum of 20 and within the 40
    // allowed below.
    QCOMPARE(p.window.pos(), centre ? centred(p.window) : expected);
    QVERIFY2(
        !centre || (beforeShow - p.window.pos()).manhattanLength() <= 40,
        qPrintable(QStringLiteral("placed at %1,%2 before the first show").arg(beforeShow.x()).arg(beforeShow.y())));
}

void FormStateTest::centredOnlyAtFirstShow()
{
    Profile profile;
    Placed<> p(profile, QPoint(30, 40));
    p.window.show();
    QCOMPARE(p.window.pos(), centred(p.window));

    p.window.move(10, 20);
    p.window.hide();
    p.window.show();
    QCOMPARE(p.window.pos(), QPoint(10, 20));
}

void FormStateTest::everyShowRestores()
{
    Profile profile;
    Placed<> p(profile);
    p.window.show();
    p.window.move(111, 222);
    QVERIFY(p.window.close());

    // Moved while hidden, so that 111,222 can only come from the store and not from the window's
    // own memory.
    p.window.move(5, 5);
    p.window.show();
    QCOMPARE(p.window.pos(), QPoint(111, 222));

    // Saved by the owner while shown, restored at the next showing.
    p.window.move(60, 70);
    p.state->saveState();
    p.window.hide();
    p.window.move(1, 1);
    p.window.show();
    QCOMPARE(p.window.pos(), QPoint(60, 70));
}

void FormStateTest::comingBackFromMinimizedIsNoShowing()
{
    Profile profile;
    profile.seed(placementFile(100, 50));
    Placed<> p(profile);
    p.window.show();
    QCOMPARE(p.window.pos(), QPoint(100, 50));

    // Moved by the user and not saved since: a trip to the taskbar must not put it back.
    p.window.move(200, 150);
    p.window.showMinimized();
    QTRY_VERIFY(p.window.isMinimized());
    p.window.showNormal();
    QTRY_VERIFY(!p.window.isMinimized());
    // Delivers events still waiting, so that a late restore would show up in the comparison.
    QCoreApplication::processEvents();
    QCOMPARE(p.window.pos(), QPoint(200, 150));
}

void FormStateTest::maximizedRestoredAndSaved()
{
    Profile profile;
    profile.seed("[FormLocation]\r\nMaximized=1\r\nLeft=40\r\nTop=50\r\nSaved=1\r\n");
    IniStore store(profile.roamingFolder(), relativeIniPath);
    QWidget window; // maximizing needs a window that may change its size
    window.resize(windowSize);
    new FormState(&window, store, section);
    window.show();
    QVERIFY(window.isMaximized());

    QVERIFY(window.close());
    // Left and Top keep the values for the normal state, although the window was maximized when it
    // closed.
    QCOMPARE(Profile::readBytes(profile.iniPath()),
             QByteArray("[FormLocation]\r\nMaximized=1\r\nLeft=40\r\nTop=50\r\nSaved=1\r\n\r\n"));

    // Shown again, it is maximized once more, and un-maximizing brings it back to the saved position.
    window.show();
    QVERIFY(window.isMaximized());
    window.setWindowState(Qt::WindowNoState);
    QCOMPARE(window.pos(), QPoint(40, 50));
}

void FormStateTest::failedSaveShownAndWindowStillCloses()
{
    Profile profile;
    // A plain file takes the name of the store's folder, so the folder cannot be created, whatever
    // rights the user has.
    Profile::writeBytes(profile.roaming() + QStringLiteral("/Brambleworth"), "in the folder's way");
    Placed<> p(profile);
    p.window.show();

    QString shown;
    QTimer poll;
    poll.setInterval(10);
    // The timer ticks only while an event loop runs, so the box has to be found and accepted from
    // inside close(). If none appears, close() returns, shown stays empty and the comparison fails
    // instead of hanging.
    connect(&poll, &QTimer::timeout, this, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->accept();
            poll.stop();
        }
    });
    poll.start();
    p.window.close();
    poll.stop();

    QCOMPARE(shown, QStringLiteral("Cannot create file \"%1\". Not a directory.").arg(profile.iniPath()));
    QVERIFY(!p.window.isVisible());
}

void FormStateTest::dialogSavedWhenFinished_data()
{
    QTest::addColumn<QString>("how");

    QTest::newRow("accept") << "accept";
    QTest::newRow("reject") << "reject";
    QTest::newRow("done") << "done";
    QTest::newRow("close button") << "close";
}

void FormStateTest::dialogSavedWhenFinished()
{
    QFETCH(QString, how);

    Profile profile;
    Placed<QDialog> p(profile);
    p.window.show();
    p.window.move(77, 88);
    if (how == QLatin1String("accept")) {
        p.window.accept();
    } else if (how == QLatin1String("reject")) {
        p.window.reject();
    } else if (how == QLatin1String("done")) {
        // accept() and reject() pass their own codes to done(); 5 is neither of them, so saving
        // must not depend on the result.
        p.window.done(5);
    } else {
        // Any other value of how ends up here, so a new row needs its own branch above.
        QVERIFY(p.window.close());
    }
    QVERIFY(!p.window.isVisible());
    QCOMPARE(Profile::readBytes(profile.iniPath()),
             QByteArray("[FormLocation]\r\nMaximized=0\r\nLeft=77\r\nTop=88\r\nSaved=1\r\n\r\n"));
}

// Provides main() with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source and not in a header.
QTEST_MAIN(FormStateTest)
#include "tst_formstate.moc"
