// The link label: what a click, the keyboard and a screen reader's press each do, and what a mouse user keeps.

#include "widgets/LinkLabel.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QSignalSpy>
#include <QTest>

using namespace quivvo;

// Clicks a link label by key, by mouse and through its accessible press action, and counts the
// clicked signals with a spy. Each test builds its own label, on the stack or in a window on the
// stack, so the tests share no state and can run in any order. A spy is attached just before the
// input it is to count.
class TestLinkLabel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void keysThatClick_data();
    void keysThatClick();
    void takesTheFocusByTabOnly();
    void isALinkWithAPressAction();
};

// Keypad Enter arrives with KeypadModifier and must still click, while Ctrl+Return must not, so a
// label that ignored modifiers or refused them all would fail one of these rows.
void TestLinkLabel::keysThatClick_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("clicks");
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << 1;
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << 1;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 1;
    QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << 0;
    QTest::newRow("a letter") << int(Qt::Key_A) << int(Qt::NoModifier) << 0;
}

void TestLinkLabel::keysThatClick()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, clicks);
    LinkLabel link;
    link.setText(QStringLiteral("CHECK FOR UPDATES"));
    link.show();
    // Waits for the window to be active before a key is sent, and fails the row if that does not
    // happen in time.
    QVERIFY(QTest::qWaitForWindowActive(&link));
    QSignalSpy clicked(&link, &LinkLabel::clicked);
    QTest::keyClick(&link, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(clicked.size(), clicks);
}

void TestLinkLabel::takesTheFocusByTabOnly()
{
    QWidget window;
    auto* link = new LinkLabel(&window);
    link->setText(QStringLiteral("When to pause…"));
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // Focus policies are sets of bits: Qt::StrongFocus would pass this check but fail the next, as
    // it contains ClickFocus too.
    QVERIFY(link->focusPolicy() & Qt::TabFocus);
    // A click leaves the focus where it was, as it did before the link took the keyboard's focus.
    QVERIFY(!(link->focusPolicy() & Qt::ClickFocus));
    QSignalSpy clicked(link, &LinkLabel::clicked);
    QTest::mouseClick(link, Qt::LeftButton);
    QCOMPARE(clicked.size(), 1);
}

void TestLinkLabel::isALinkWithAPressAction()
{
    LinkLabel link;
    link.setText(QStringLiteral("CHECK FOR UPDATES"));
    link.show();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&link);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), QAccessible::Link);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("CHECK FOR UPDATES"));
    QVERIFY(accessible->state().focusable);
    QAccessibleActionInterface* actions = accessible->actionInterface();
    QVERIFY(actions != nullptr);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QSignalSpy clicked(&link, &LinkLabel::clicked);
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicked.size(), 1);
    // The press is repeated through the interface fetched while the link was enabled; the count
    // must stay at 1, not reach 2.
    link.setEnabled(false);
    actions->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicked.size(), 1);
}

QTEST_MAIN(TestLinkLabel)
#include "tst_linklabel.moc"
