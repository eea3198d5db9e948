"""The session's log-out (SIGTERM), a terminal's Ctrl+C (SIGINT) and hang-up (SIGHUP) end quivvoPad as "Quit" does."""

import select
import signal
import time
import unittest

from quivvo_e2e import QuivvoTestCase, run


class EndingOnASignal(QuivvoTestCase):
    def test_each_signal_ends_the_program_with_0_and_its_placement_saved(self):
        for number in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
            with self.subTest(signal=number.name):
                self.profile.write_ini("[Settings]\nStealthMode=1\n\n")
                app = self.start()
                window = app.main_window()
                # Somewhere the program did not put it itself, so the saved placement is this one.
                run("xdotool", "windowmove", "--sync", str(window), "211", "157")
                x, y, _, _ = app.geometry(window)
                app.process.send_signal(number)
                self.assertEqual(app.wait(15), 0, app.stderr)
                placement = self.profile.read_ini()["FormLocation"]
                self.assertEqual(placement["Saved"], "1")
                self.assertEqual(placement["Maximized"], "0")
                # The saved position is the frame's; the window's inside sits within a title bar of it.
                left, top = int(placement["Left"]), int(placement["Top"])
                self.assertTrue(0 <= x - left <= 10 and 0 <= y - top <= 40, (x, y, left, top))

    def ended_at_once(self, app):
        """Sends SIGTERM and expects the program to end with 0 well before a splash screen's shortest showing
        (2 s) would be over; a second allows for a busy machine."""
        sent = time.monotonic()
        app.process.send_signal(signal.SIGTERM)
        self.assertEqual(app.wait(15), 0, app.stderr)
        self.assertLess(time.monotonic() - sent, 1.0, "the request to end waited for something")

    def test_a_signal_during_the_splash_screen_ends_the_program_at_once(self):
        self.profile.write_ini("[Settings]\nStealthMode=0\n\n")
        app = self.start()
        app.window_named("Splash Screen")
        self.ended_at_once(app)
        # The main window existed (hidden behind the splash): its placement is kept as "Quit" keeps it.
        self.assertEqual(self.profile.read_ini()["FormLocation"]["Saved"], "1")

    def test_a_signal_while_the_program_starts_ends_it_with_0(self):
        # The first lines the program writes (where the desktop's services come from) come before its windows are
        # made: a request then is heard too.
        app = self.start()
        ready, _, _ = select.select([app.process.stderr], [], [], 15)
        self.assertTrue(ready, "no start-up line on standard error")
        self.assertTrue(app.process.stderr.readline().startswith("quivvoPad: "))
        self.ended_at_once(app)


if __name__ == "__main__":
    unittest.main()
