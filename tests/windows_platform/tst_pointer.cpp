// Relative movement through SendInput and the exact return through the absolute position.

#include "TestHarness.h"
#include "WineDesktop.h"
#include "win/WinPointerInjector.h"

#include <windows.h>

using namespace quivvo::platform;

QV_TEST(positionIsTheSystemsCursor)
{
    quivvo::wintest::useTheDesktop();
    WinPointerInjector pointer;
    pointer.moveTo({200, 150});
    const auto where = pointer.position();
    QV_CHECK(where.has_value());
    QV_COMPARE(where->x, 200);
    QV_COMPARE(where->y, 150);
    POINT cursor{};
    QV_CHECK(GetCursorPos(&cursor));
    QV_COMPARE(cursor.x, 200L);
    QV_COMPARE(cursor.y, 150L);
}

QV_TEST(relativeMovementGoesUpLeftThenTheStartIsRestoredExactly)
{
    quivvo::wintest::useTheDesktop();
    WinPointerInjector pointer;
    const PointerPosition start{300, 240};
    pointer.moveTo(start);
    QV_CHECK(pointer.position() == start);

    // The system's pointer acceleration may stretch the distance, never turn it around.
    pointer.moveBy(-10, -10);
    const auto out = pointer.position();
    QV_CHECK(out.has_value());
    QV_CHECK(out->x < start.x && out->x >= start.x - 40);
    QV_CHECK(out->y < start.y && out->y >= start.y - 40);

    pointer.moveBy(10, 10);
    const auto back = pointer.position();
    QV_CHECK(back.has_value());
    QV_CHECK(back->x > out->x && back->y > out->y);
    if (!(*back == start)) {
        pointer.moveTo(start);
    }
    QV_CHECK(pointer.position() == start);
}

QV_MAIN
