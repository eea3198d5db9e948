"""With a one-minute interval the real program keeps the X session awake and puts the pointer back."""

import time
import unittest

from quivvo_e2e import QuivvoTestCase, idle_ms, pixel, pointer, run

RED = (0xFF, 0x00, 0x00)
LIGHT = (34, 92)


class Nudge(QuivvoTestCase):
    def watch_for_nudge(self, app, window, timeout):
        """Polls the pointer and X's idle time until the idle time drops; returns what was seen."""
        positions = []
        last_idle = idle_ms()
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            positions.append(pointer())
            idle = idle_ms()
            if idle < last_idle:
                # The movement is out and back within 50 ms: keep watching a little past the drop.
                for _ in range(20):
                    positions.append(pointer())
                return idle, positions, time.monotonic()
            last_idle = idle
        self.fail(f"X's idle time never dropped within {timeout} s (last {last_idle} ms)")

    def test_pointer_moves_out_and_back_and_the_session_stays_awake(self):
        self.profile.write_ini("[Settings]\nMinutes=1\nPixels=10\n\n")
        start = (700, 500)
        run("xdotool", "mousemove", str(start[0]), str(start[1]))
        # The first interval counts from the main window's creation, splash screen or not.
        started = time.monotonic()
        app = self.start()
        window = app.main_window()

        # Nobody touches anything: the program's own movement comes one interval after start.
        idle, positions, when = self.watch_for_nudge(app, window, 75)
        self.assertGreater(when - started, 59.5)
        self.assertLess(when - started, 63)
        self.assertLess(idle, 1000)
        time.sleep(0.2)
        self.assertEqual(pointer(), start)  # back exactly where it was
        away = [p for p in positions if p != start]
        self.assertTrue(all(x < start[0] and y < start[1] for x, y in away), away)

        # Our own movement is not the user's: the light stays red through the next samples.
        for _ in range(6):
            self.assertEqual(pixel(window, *LIGHT), RED)
            time.sleep(0.2)

        # From the top-left corner the way out is cut short; the pointer still ends at (0, 0).
        run("xdotool", "mousemove", "0", "0")
        idle, positions, when = self.watch_for_nudge(app, window, 75)
        self.assertLess(idle, 1000)
        time.sleep(0.2)
        self.assertEqual(pointer(), (0, 0))
        app.close_window(window)
        self.assertEqual(app.wait(), 0)


if __name__ == "__main__":
    unittest.main()
