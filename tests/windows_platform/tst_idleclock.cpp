// The idle time from GetLastInputInfo and GetTickCount, across the tick counter's wrap and after input.

#include "TestHarness.h"
#include "WineDesktop.h"
#include "win/WinIdleClock.h"
#include "win/WinPointerInjector.h"

#include <cstdint>
#include <windows.h>

using namespace quivvo::platform;

QV_TEST(wrapArithmetic)
{
    struct Row {
        const char* name;
        std::uint32_t lastInput;
        std::uint32_t now;
        std::uint32_t idle;
    };
    const Row rows[] = {
        {"no wrap", 1000, 1600, 600},
        {"input at this very tick", 123456, 123456, 0},
        {"counter wrapped since the input", 0xFFFFFFFBu, 5, 10},
        {"input on the last tick before the wrap", 0xFFFFFFFFu, 0, 1},
        {"input on the first tick after the wrap", 0, 0xFFFFFFFFu, 0xFFFFFFFFu},
        {"a tick read before the input's is nearly 49.7 days on", 2000, 1000, 0xFFFFFC18u},
    };
    for (const Row& row : rows) {
        QV_COMPARE_IN(row.name, idleMillisecondsBetween(row.lastInput, row.now), row.idle);
    }
}

QV_TEST(tickCountIsTheSystems)
{
    WinIdleClock clock;
    const DWORD before = GetTickCount();
    const std::uint32_t ticks = clock.tickCount();
    const DWORD after = GetTickCount();
    QV_CHECK(ticks - before <= after - before);
}

QV_TEST(idleTimeGrowsWithoutInputAndDropsAfterAMovement)
{
    quivvo::wintest::useTheDesktop();
    WinIdleClock clock;
    WinPointerInjector pointer;
    // Start from fresh input so that earlier input of other programs does not matter.
    pointer.moveBy(1, 1);
    Sleep(700);
    const std::uint32_t idleBefore = clock.idleMilliseconds();
    QV_CHECK(idleBefore >= 650);
    QV_CHECK(idleBefore < 60000);

    const DWORD sentAt = GetTickCount();
    pointer.moveBy(-1, -1);
    const std::uint32_t idleAfter = clock.idleMilliseconds();
    QV_CHECK(idleAfter < idleBefore);
    QV_CHECK(idleAfter < 500);

    LASTINPUTINFO info{};
    info.cbSize = sizeof info;
    QV_CHECK(GetLastInputInfo(&info));
    // The input's tick is the one the movement was sent at, or a later one.
    QV_CHECK(info.dwTime - sentAt < 500);
}

QV_MAIN
