"""The clock tells the real time: in the C locale, whose time format shows seconds, the time label painted on a
private X desktop of the test's own reads the wall clock's hours, minutes and seconds, second after second.

The tests' build of the program (quivvoPad-e2e) writes a line each time the label is painted, with its text and
the local time of the painting; the test also holds each line against its own clock as it arrives."""

import datetime
import os
import re
import shutil
import subprocess
import threading
import time
import unittest

from presence import PrivateXDesktop, stop_process
from quivvo_e2e import Profile, wait_until

BINARY = os.environ.get("QUIVVO_TRACE_BIN", "")
MISSING = [tool for tool in ("Xvfb", "openbox", "xdotool", "xprop") if not shutil.which(tool)]
PAINTED = re.compile(r"^painted: lblTime=(.*) at=(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3})$")
WATCH_S = 4.5
# How long after a second begins its painting may still show the second before: the label is set by a timer due
# on the boundary, and painted when the event loop gets to it on a busy machine.
LATE_S = 0.25


@unittest.skipIf(MISSING, "needs " + ", ".join(MISSING) + " installed")
class Clock(unittest.TestCase):
    def setUp(self):
        self.assertTrue(BINARY and os.path.exists(BINARY), "QUIVVO_TRACE_BIN must name the tests' build")
        self.desktop = PrivateXDesktop()
        self.addCleanup(self.desktop.stop)
        self.profile = Profile()
        self.addCleanup(self.profile.remove)
        self.profile.write_ini("[Settings]\nStealthMode=1\n\n")
        env = self.profile.environment(DISPLAY=self.desktop.display, LANG="C", LC_ALL="C")
        env.pop("LANGUAGE", None)
        env.pop("WAYLAND_DISPLAY", None)
        self.lines = []  # (line, the test's own time when it arrived)
        self.app = subprocess.Popen([BINARY], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                    stderr=subprocess.PIPE, text=True)
        self.addCleanup(self.app.stderr.close)
        self.addCleanup(stop_process, self.app)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.app.stderr:
            self.lines.append((line.rstrip("\n"), datetime.datetime.now()))

    def paintings(self):
        found = []
        for line, arrived in list(self.lines):
            match = PAINTED.match(line)
            if match:
                found.append((match.group(1), datetime.datetime.fromisoformat(match.group(2)), arrived))
        return found

    def log(self):
        return "\n".join(line for line, _ in self.lines[-60:])

    def test_the_time_label_shows_the_wall_clock_to_the_second(self):
        wait_until(self.paintings, 20, interval=0.1, what="the clock's first painting")
        started = datetime.datetime.now()
        time.sleep(WATCH_S)
        watched = [p for p in self.paintings() if p[2] >= started]
        self.assertTrue(watched, "the clock was not painted again in %.1f s:\n%s" % (WATCH_S, self.log()))
        for text, at, arrived in watched:
            # The program's clock is the test's: the line came the moment it was painted.
            self.assertLess(abs((arrived - at).total_seconds()), 1.0, f"{text} painted at {at}, read at {arrived}")
            shown_at = at.strftime("%H:%M:%S")
            just_before = (at - datetime.timedelta(seconds=LATE_S)).strftime("%H:%M:%S")
            self.assertIn(text, (shown_at, just_before),
                          f"the clock read {text!r} at {at.time()}:\n{self.log()}")
        # Every second of the watch was shown: none skipped, none left standing.
        seconds = sorted({datetime.datetime.strptime(text, "%H:%M:%S").time() for text, _, _ in watched})
        expected = int(WATCH_S) - 1
        self.assertGreaterEqual(len(seconds), expected, f"only {[str(s) for s in seconds]} were shown:\n{self.log()}")
        for earlier, later in zip(seconds, seconds[1:]):
            gap = (datetime.datetime.combine(datetime.date.min, later) -
                   datetime.datetime.combine(datetime.date.min, earlier)).total_seconds() % 86400
            self.assertEqual(gap, 1, f"the clock went from {earlier} to {later}:\n{self.log()}")
        self.assertIsNone(self.app.poll(), "quivvoPad ended during the watch")


if __name__ == "__main__":
    unittest.main()
