// Minimize and restore notifications, the tray icon's fallback without a notification area, and the menu.

#include "activity/ApplicationMinimizer.h"
#include "activity/TrayIcon.h"
#include "activity/uQuivvoForm.h"
#include "MainWindowServices.h"
#include "settings/uQuivvoDM.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace quivvo;
using namespace quivvo::test;

namespace {

using Services = MainWindowServices;

} // namespace

class TestTrayAndMenu : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void minimizeAndRestoreNotifyOnce();
    void windowManagerMinimizeCountsAsTheApplications();
    void withoutANotificationAreaTheIconStaysDisabled();
    void minimizeAtStartUpWithoutTrayLeavesTheWindowMinimized();
    void menuCaptionsAndShortcutTextsAreShownOnly();
    void keyCombinationsDoNothingInTheWindow_data();
    void keyCombinationsDoNothingInTheWindow();
    void restoreIsIgnoredWhileTheMenuIsOpen();
    void pictureOpensTheMenuFromTheKeyboard_data();
    void pictureOpensTheMenuFromTheKeyboard();
    void aRightClickOnThePictureStillOpensNothing();
    void keyboardActivationOfTheIcon_data();
    void keyboardActivationOfTheIcon();
};

void TestTrayAndMenu::minimizeAndRestoreNotifyOnce()
{
    QWidget window;
    window.show();
    ApplicationMinimizer application(&window);
    QSignalSpy minimized(&application, &ApplicationMinimizer::minimized);
    QSignalSpy restored(&application, &ApplicationMinimizer::restored);

    application.restore(); // not minimized: nothing
    QCOMPARE(restored.size(), 0);
    application.minimize();
    application.minimize(); // already minimized: nothing more
    QCOMPARE(minimized.size(), 1);
    QVERIFY(application.isMinimized());
    QVERIFY(window.isMinimized());
    application.restore();
    QCOMPARE(restored.size(), 1);
    QVERIFY(!window.isMinimized());
    QVERIFY(!application.isMinimized());
}

void TestTrayAndMenu::windowManagerMinimizeCountsAsTheApplications()
{
    QWidget window;
    window.show();
    ApplicationMinimizer application(&window);
    QSignalSpy minimized(&application, &ApplicationMinimizer::minimized);
    QSignalSpy restored(&application, &ApplicationMinimizer::restored);
    // The state is set on the window directly, past application, so that object has to notice the
    // change itself. No event loop runs before the comparison, which means the signal must arrive
    // within this call.
    window.setWindowState(Qt::WindowMinimized); // the title bar's button
    QCOMPARE(minimized.size(), 1);
    QVERIFY(application.isMinimized());
    window.setWindowState(Qt::WindowNoState); // the taskbar button
    QCOMPARE(restored.size(), 1);
    QVERIFY(!application.isMinimized());
}

void TestTrayAndMenu::withoutANotificationAreaTheIconStaysDisabled()
{
    QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable()); // the offscreen platform has none
    QWidget owner;
    owner.show();
    QMenu menu;
    ApplicationMinimizer application(&owner);
    TrayIcon icon(&owner, application, &menu);
    QSignalSpy minimizeEvents(&icon, &TrayIcon::OnMinimizeApp);
    // The request is dropped without a notification area: enabled() still reports false and the
    // system icon is not shown.
    icon.setEnabled(true);
    QVERIFY(!icon.enabled());
    QVERIFY(!icon.systemIcon().isVisible());
    icon.MinimizeApp();
    // The application's minimize notification runs MinimizeApp once more, nested, as a real minimize does.
    QCOMPARE(minimizeEvents.size(), 2);
    QVERIFY(owner.isMinimized());
    QVERIFY(owner.isVisible()); // never hidden without an icon to come back from
}

void TestTrayAndMenu::minimizeAtStartUpWithoutTrayLeavesTheWindowMinimized()
{
    Services s;
    // Set before the form is built, so that the form finds the setting when it starts. Services is
    // declared ahead of the form because the form is given its members and must be destroyed
    // first.
    s.dm.setMinimizeOnStartUp(true);
    TquivvoForm form(s.dm, s.idle, s.pointer);
    form.show();
    QVERIFY(form.tmrMinimize()->isActive());
    // The timer does the minimizing, so the event loop has to run; QTRY_VERIFY spins it until the
    // window is minimized or the time allowed runs out. The check after it makes sure the timer
    // does not stay armed.
    QTRY_VERIFY(form.isMinimized());
    QVERIFY(!form.tmrMinimize()->isActive());
    QVERIFY(form.isVisible());
    QVERIFY(!form.RzTrayIcon1().enabled());
    // The placement was saved on the way down.
    QCOMPARE(s.dm.ini().readBool(QStringLiteral("FormLocation"), QStringLiteral("Saved"), false), true);
}

void TestTrayAndMenu::menuCaptionsAndShortcutTextsAreShownOnly()
{
    Services s;
    TquivvoForm form(s.dm, s.idle, s.pointer);
    QStringList captions;
    for (QAction* action : form.PopupMenu1()->actions()) {
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
        // A tab in the text puts what follows into the menu's shortcut column as mere display. An
        // empty shortcut() shows that no key is bound to the action.
        QVERIFY(action->shortcut().isEmpty());
    }
    const QStringList expected{QStringLiteral("Open"), QStringLiteral("Settings\tCtrl+S"),
                               QStringLiteral("-"),    QStringLiteral("About\tCtrl+A"),
                               QStringLiteral("-"),    QStringLiteral("Check For Updates"),
                               QStringLiteral("-"),    QStringLiteral("&Quit\tCtrl+Q")};
    // The specified items keep their places; pausing comes after them, "Resume" only while paused.
    QCOMPARE(captions.mid(0, expected.size()), expected);
    QCOMPARE(captions.mid(expected.size()), (QStringList{QStringLiteral("-"), QStringLiteral("Pause"),
                                                         QStringLiteral("Resume")}));
    QAction* resume = form.PopupMenu1()->actions().last();
    QVERIFY(!resume->isVisible());
    QStringList pauses;
    // expected has 8 entries, so index 8 is the separator and index 9 is Pause, whose submenu is
    // read here.
    for (QAction* action : form.PopupMenu1()->actions()[expected.size() + 1]->menu()->actions()) {
        pauses << action->text();
    }
    QCOMPARE(pauses, (QStringList{QStringLiteral("15 minutes"), QStringLiteral("30 minutes"), QStringLiteral("1 hour"),
                                  QStringLiteral("2 hours"), QStringLiteral("Until resumed")}));
}

void TestTrayAndMenu::keyCombinationsDoNothingInTheWindow_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q);
    QTest::newRow("Ctrl+S") << int(Qt::Key_S);
    QTest::newRow("Ctrl+A") << int(Qt::Key_A);
}

void TestTrayAndMenu::keyCombinationsDoNothingInTheWindow()
{
    QFETCH(int, key);
    Services s;
    TquivvoForm form(s.dm, s.idle, s.pointer);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    bool modalSeen = false;
    // A dialog opened with exec() would block keyClick below. This timer still fires inside the
    // dialog's own event loop, closes the dialog and records it, so the test fails instead of
    // hanging.
    QTimer::singleShot(100, &form, [&modalSeen] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modalSeen = true;
            modal->close();
        }
    });
    QTest::keyClick(&form, static_cast<Qt::Key>(key), Qt::ControlModifier);
    // Longer than the timer's 100 ms, so the lambda has run before modalSeen is read and before it
    // goes out of scope.
    QTest::qWait(200);
    QVERIFY(form.isVisible());
    QVERIFY(!modalSeen);
    QVERIFY(!form.PopupMenu1()->isVisible());
}

void TestTrayAndMenu::restoreIsIgnoredWhileTheMenuIsOpen()
{
    QWidget owner;
    owner.show();
    QMenu menu;
    menu.addAction(QStringLiteral("Open"));
    ApplicationMinimizer application(&owner);
    TrayIcon icon(&owner, application, &menu);
    application.minimize();
    QSignalSpy restoreEvents(&icon, &TrayIcon::OnRestoreApp);
    // popup() returns at once, unlike exec(), so the test can go on while the menu is open.
    menu.popup(QPoint(10, 10));
    QVERIFY(menu.isVisible());
    icon.RestoreApp();
    QCOMPARE(restoreEvents.size(), 0);
    QVERIFY(application.isMinimized());
    menu.close();
    // The same call now goes through, which shows that the open menu was what held it back.
    icon.RestoreApp();
    QCOMPARE(restoreEvents.size(), 1);
    QVERIFY(!application.isMinimized());
}

void TestTrayAndMenu::pictureOpensTheMenuFromTheKeyboard_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("opens");
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << true;
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << true;
    QTest::newRow("F10") << int(Qt::Key_F10) << int(Qt::NoModifier) << false;
    QTest::newRow("a letter") << int(Qt::Key_X) << int(Qt::NoModifier) << false;
}

void TestTrayAndMenu::pictureOpensTheMenuFromTheKeyboard()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, opens);
    Services s;
    TquivvoForm form(s.dm, s.idle, s.pointer);
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The picture is the window's only control: it holds the focus from the start, and Tab keeps it there.
    QWidget* picture = form.findChild<QWidget*>(QStringLiteral("Image2"));
    QCOMPARE(QApplication::focusWidget(), picture);
    QTest::keyClick(picture, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), picture);
    QTest::keyClick(picture, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(form.PopupMenu1()->isVisible(), opens);
    if (opens) {
        // Below the picture's lower-left corner, as a click opens it, with its first item current.
        QCOMPARE(form.PopupMenu1()->pos(), picture->mapToGlobal(QPoint(0, picture->height())));
        QCOMPARE(form.PopupMenu1()->activeAction(), form.PopupMenu1()->actions().constFirst());
        form.PopupMenu1()->close();
    }
}

void TestTrayAndMenu::aRightClickOnThePictureStillOpensNothing()
{
    Services s;
    TquivvoForm form(s.dm, s.idle, s.pointer);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget* picture = form.findChild<QWidget*>(QStringLiteral("Image2"));
    QContextMenuEvent byMouse(QContextMenuEvent::Mouse, QPoint(4, 4), picture->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(picture, &byMouse);
    QVERIFY(!form.PopupMenu1()->isVisible());
    // The menu key's request, by contrast, opens it.
    QContextMenuEvent byKey(QContextMenuEvent::Keyboard, QPoint(4, 4), picture->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(picture, &byKey);
    QVERIFY(form.PopupMenu1()->isVisible());
    form.PopupMenu1()->close();
}

void TestTrayAndMenu::keyboardActivationOfTheIcon_data()
{
    QTest::addColumn<QRect>("icon");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<bool>("keyboard");
    const QRect icon(1200, 770, 24, 24);
    QTest::newRow("pointer on the icon: a click") << icon << QPoint(1210, 780) << false;
    QTest::newRow("pointer on the icon's edge: a click") << icon << QPoint(1200, 770) << false;
    QTest::newRow("pointer elsewhere: the keyboard") << icon << QPoint(300, 200) << true;
    QTest::newRow("pointer just past the icon: the keyboard") << icon << QPoint(1224, 780) << true;
    QTest::newRow("icon's place unknown: a click") << QRect() << QPoint(300, 200) << false;
    QTest::newRow("icon of no size: a click") << QRect(1200, 770, 0, 0) << QPoint(300, 200) << false;
}

void TestTrayAndMenu::keyboardActivationOfTheIcon()
{
    QFETCH(QRect, icon);
    QFETCH(QPoint, pointer);
    QFETCH(bool, keyboard);
    QCOMPARE(isKeyboardActivation(icon, pointer), keyboard);
}

QTEST_MAIN(TestTrayAndMenu)
#include "tst_trayandmenu.moc"
