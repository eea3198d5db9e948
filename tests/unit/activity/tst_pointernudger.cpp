// The movement that keeps the session awake, without a window: out, a pause, back, and the pointer where it was.

#include "activity/PointerNudger.h"
#include "FakePlatform.h"

#include <QTest>
#include <vector>

using namespace quivvo;
using namespace quivvo::test;

// Runs PointerNudger against a fake pointer that records relative moves and warps, and passes a
// callback in place of the real wait. A nudge goes out, calls the wait and comes back by the same
// distance, and the recorded moves prove that order. Where the position can be read, a pointer
// that ends up elsewhere is warped to its starting point; where it can't, the two moves stand
// alone.
class TestPointerNudger : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void outPauseAndBack_data();
    void outPauseAndBack();
    void pointerEndsWhereItBegan_data();
    void pointerEndsWhereItBegan();
    void pixelsChangedDuringThePauseApplyNextTime();
};

void TestPointerNudger::outPauseAndBack_data()
{
    QTest::addColumn<int>("pixels");
    QTest::newRow("1") << 1;
    QTest::newRow("10") << 10;
    QTest::newRow("99") << 99;
}

void TestPointerNudger::outPauseAndBack()
{
    QFETCH(int, pixels);
    FakePointer pointer;
    std::vector<std::uint32_t> waits;
    // Starts at -1 so that a wait that never happens can't be mistaken for one before the first
    // move.
    qsizetype movesBeforeWait = -1;
    PointerNudger nudger(pointer, [&](std::uint32_t ms) {
        waits.push_back(ms);
        movesBeforeWait = pointer.moves.size();
    });
    nudger.setPixels(pixels);
    nudger.nudge();
    QCOMPARE(pointer.moves.size(), 2);
    QCOMPARE(pointer.moves[0].dx, -pixels); // up-left first
    QCOMPARE(pointer.moves[0].dy, -pixels);
    QCOMPARE(pointer.moves[1].dx, pixels);
    QCOMPARE(pointer.moves[1].dy, pixels);
    // Comparing the whole list requires exactly one wait, of 50 ms.
    QCOMPARE(waits, (std::vector<std::uint32_t>{50}));
    QCOMPARE(movesBeforeWait, 1); // the pause lies between the two halves
    QCOMPARE(nudger.pixels(), pixels);
}

void TestPointerNudger::pointerEndsWhereItBegan_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("acceleration");
    QTest::addColumn<bool>("putBack");
    QTest::addColumn<bool>("positionKnown");
    QTest::newRow("mid-screen, no acceleration") << 400 << 300 << 1 << false << true;
    // From 0 the way out can't go further, so the 10 pixels back would leave the pointer at 10, 10
    // without a warp.
    QTest::newRow("top-left corner: way out clamped") << 0 << 0 << 1 << true << true;
    QTest::newRow("near the top edge") << 500 << 4 << 1 << true << true;
    // Doubled, the 10 pixels become 20: 15 is clamped to 0 on the way out and would come back as
    // 20.
    QTest::newRow("accelerated near the left edge") << 15 << 300 << 2 << true << true;
    // Where the system keeps the position to itself the movements are all there is; nothing is put back.
    QTest::newRow("position unknown, mid-screen") << 400 << 300 << 1 << false << false;
    QTest::newRow("position unknown, at an edge") << 0 << 0 << 1 << false << false;
}

void TestPointerNudger::pointerEndsWhereItBegan()
{
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, acceleration);
    QFETCH(bool, putBack);
    QFETCH(bool, positionKnown);
    FakePointer pointer;
    pointer.at = {x, y};
    pointer.acceleration = acceleration;
    pointer.positionKnown = positionKnown;
    // No wait callback is given, and nudge() must still make both moves.
    PointerNudger nudger(pointer, {});
    nudger.setPixels(10);
    nudger.nudge();
    QCOMPARE(pointer.moves.size(), 2); // both relative movements are still made: they are the input
    // With the position unknown nothing corrects a clamped move, so no final place is promised.
    if (positionKnown) {
        QCOMPARE(pointer.at, (platform::PointerPosition{x, y}));
    }
    QCOMPARE(pointer.warps.isEmpty(), !putBack);
}

void TestPointerNudger::pixelsChangedDuringThePauseApplyNextTime()
{
    FakePointer pointer;
    // The callback needs the nudger before it exists, so it goes through a pointer that is set
    // before the first nudge().
    PointerNudger* self = nullptr;
    PointerNudger nudger(pointer, [&](std::uint32_t) { self->setPixels(30); });
    self = &nudger;
    nudger.setPixels(10);
    nudger.nudge();
    QCOMPARE(pointer.moves[0].dx, -10);
    // The way back keeps the 10 read at the start. Using the new 30 would leave the pointer 20
    // pixels off.
    QCOMPARE(pointer.moves[1].dx, 10);
    nudger.nudge();
    QCOMPARE(pointer.moves[2].dx, -30);
    QCOMPARE(pointer.moves[3].dx, 30);
}

QTEST_GUILESS_MAIN(TestPointerNudger)
#include "tst_pointernudger.moc"
