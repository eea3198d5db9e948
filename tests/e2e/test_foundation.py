"""The program starts, watches the user's idle time, and ends cleanly, on a real X desktop."""

import os
import subprocess
import time
import unittest

from quivvo_e2e import BINARY, QuivvoTestCase, idle_ms, pixel, region, run, wait_until

GREEN = (0x00, 0x80, 0x00)
RED = (0xFF, 0x00, 0x00)
LIGHT = (34, 92)                  # centre of the status light, client coordinates
IDLE_LABEL = (158, 88, 77, 14)    # the idle stopwatch's label


class StartAndStop(QuivvoTestCase):
    def test_window_maps_and_closing_exits_zero_with_the_placement_saved(self):
        app = self.start()
        window = app.main_window()
        x, y, width, height = app.geometry(window)
        self.assertEqual((width, height), (335, 119))

        app.close_window(window)
        self.assertEqual(app.wait(), 0)
        # On an X server the program moves the pointer through XTest, and says so once.
        self.assertEqual(app.stderr.splitlines().count("quivvoPad: desktop backend: x11"), 1, app.stderr)
        self.assertEqual(app.stderr.splitlines().count("quivvoPad: idle time read from: the X server (MIT-SCREEN-SAVER)"),
                         1, app.stderr)
        placement = self.profile.read_ini()["FormLocation"]
        self.assertEqual(list(placement.keys()), ["Maximized", "Left", "Top", "Saved"])
        self.assertEqual(placement["Maximized"], "0")
        self.assertEqual(placement["Saved"], "1")

    def test_second_start_restores_the_saved_position(self):
        app = self.start()
        window = app.main_window()
        run("xdotool", "windowmove", "--sync", str(window), "130", "170")
        time.sleep(0.3)
        moved = app.geometry(window)[:2]
        app.close_window(window)
        self.assertEqual(app.wait(), 0)
        saved = self.profile.read_ini()["FormLocation"]

        again = self.start()
        window = again.main_window()
        time.sleep(0.3)
        self.assertEqual(again.geometry(window)[:2], moved)
        again.close_window(window)
        self.assertEqual(again.wait(), 0)
        self.assertEqual(self.profile.read_ini()["FormLocation"]["Left"], saved["Left"])
        self.assertEqual(self.profile.read_ini()["FormLocation"]["Top"], saved["Top"])

    def test_without_a_display_it_says_so_in_one_line(self):
        env = self.profile.environment()
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        result = subprocess.run([BINARY], env=env, capture_output=True, text=True, timeout=30)
        self.assertNotEqual(result.returncode, 0)
        lines = result.stderr.strip().splitlines()
        self.assertEqual(len(lines), 1, result.stderr)
        self.assertIn("display", lines[0])
        self.assertNotIn("plugin", lines[0])

    def test_an_unreachable_display_is_reported_too(self):
        result = subprocess.run([BINARY], env=self.profile.environment(DISPLAY=":731"), capture_output=True,
                                text=True, timeout=30)
        self.assertNotEqual(result.returncode, 0)
        self.assertEqual(len(result.stderr.strip().splitlines()), 1, result.stderr)
        self.assertIn(":731", result.stderr)


class UnreadableSettings(QuivvoTestCase):
    def test_an_undecodable_file_is_reported_and_left_as_it_was(self):
        os.makedirs(os.path.dirname(self.profile.ini), exist_ok=True)
        original = b"[Settings]\r\nStyle=Caf\xe9\r\n\r\n"  # Latin-1, not the locale's UTF-8
        with open(self.profile.ini, "wb") as f:
            f.write(original)
        app = self.start()
        box = app.window_named("quivvoPad", 15)
        self.assertNotEqual(app.geometry(box)[2:], (335, 119))  # the error box, not the main window
        run("xdotool", "windowactivate", "--sync", str(box))
        run("xdotool", "key", "Return")
        self.assertEqual(app.wait(), 1)
        with open(self.profile.ini, "rb") as f:
            self.assertEqual(f.read(), original)


class ActivityLight(QuivvoTestCase):
    def test_user_input_turns_the_light_green_and_restarts_the_stopwatch(self):
        # No splash screen, so that the stopwatch still shows 00:00:00 when the window appears.
        self.profile.write_ini("[Settings]\nStealthMode=1\n\n")
        app = self.start()
        window = app.main_window()
        zero = region(window, *IDLE_LABEL)  # shows 00:00:00 just after start

        # Left alone, the light is red and the stopwatch counts.
        time.sleep(2.2)
        wait_until(lambda: idle_ms() > 1000, 10, what="a second of idle time")
        self.assertEqual(pixel(window, *LIGHT), RED)
        self.assertNotEqual(region(window, *IDLE_LABEL), zero)

        run("xdotool", "mousemove_relative", "--", "7", "5")
        # The next sample, within 500 ms, sees input that was not the program's own.
        wait_until(lambda: pixel(window, *LIGHT) == GREEN, 3, interval=0.02, what="a green light")
        self.assertEqual(region(window, *IDLE_LABEL), zero)
        # Without further input the next sample is red again.
        wait_until(lambda: pixel(window, *LIGHT) == RED, 3, what="the light back to red")
        app.close_window(window)
        self.assertEqual(app.wait(), 0)


if __name__ == "__main__":
    unittest.main()
