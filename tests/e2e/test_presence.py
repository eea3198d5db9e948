"""A chat app's presence, as Chromium's Idle Detection API reports it, on each desktop quivvoPad supports.

Each desktop is private to its case: an Xvfb with openbox and a tray host of its own, or a headless Mutter, sway
or KWin. A real Chromium with a window there shows a page whose IdleDetector (one minute) logs every change of
the user's state. Two phases share the browser:

1. Without quivvoPad, one input of the test's own, then nothing: the page must call the user idle a minute after
   it, give or take Chromium's 15 s poll. This is what proves that the page can fail the second phase.
2. quivvoPad with a one-minute interval, one input, then nothing for four minutes: the page must stay active
   throughout, the program's own idle readings must agree (never a minute, back near zero once a minute), and a
   last input of the user's own turns its light green and restarts its stopwatch while the page is still active.
   On X11 the program runs hidden in the tray, as started at log-on: it then reads the idle time only before each
   movement, and X's own idle time (what Chromium reads there) shows the movements.
"""

import os
import shutil
import time
import unittest

from presence import (CHROMIUM, KEEP_ACTIVE_S, POLL_S, SAMPLE_INTERVAL_S, THRESHOLD_S, Chromium, IdleWatcher,
                      PageServer, PrivateXDesktop, TracedApp, drops, report)
from quivvo_e2e import wait_until
from test_wayland_gnome import Mutter, RemoteDesktop, dbus
from test_wayland_kwin import FakeInputClient, KWin
from test_wayland_sway import Sway
from wayland_e2e import BINARY, WaylandProfile, unprivileged_user

SETTINGS = "[Settings]\nMinutes=1\nStealthMode=1\n\n"
SLACK_S = 10             # a busy machine delays Chromium's poll and the program's timer, never brings them forward
NUDGE_GAP_S = (55, 66)   # between two of the program's movements at a one-minute interval
SAMPLE_SLACK_S = 1.5     # from the user's input to the sample that shows it, beyond the sample interval
USER_GREEN_S = 3         # the light is green for the user's input itself for a moment


class Presence:
    """The two phases on one desktop; a subclass starts the desktop and says how to give input there."""

    desktop = None          # the name in the figures
    platform = None         # Chromium's ozone platform
    qt_platform = None
    user = None             # (uid, gid) that the desktop's clients run as, or None for the test's own

    @classmethod
    def start_desktop(cls):
        """Starts the private desktop; registers its own cleanup."""
        raise NotImplementedError

    @classmethod
    def desktop_environment(cls):
        """The whole environment of a client of the private desktop."""
        raise NotImplementedError

    def user_input(self):
        """One real input of the user's own, through the desktop's input path."""
        raise NotImplementedError

    def idle_watcher(self):
        """An IdleWatcher on the desktop's own idle time where the test can read it, else None."""
        return None

    @classmethod
    def setUpClass(cls):
        if CHROMIUM is None:
            raise unittest.SkipTest("chromium is not installed")
        if not (BINARY and os.path.exists(BINARY)):
            raise AssertionError("QUIVVO_TRACE_BIN must name the test build of the program")
        cls.start_desktop()
        cls.server = PageServer()
        cls.addClassCleanup(cls.server.stop)
        uid, gid = cls.user or (None, None)
        cls.browser = Chromium(cls.desktop_environment(), cls.platform, user=uid, group=gid)
        cls.addClassCleanup(cls.browser.stop)
        cls.page = cls.browser.open_page(cls.server.origin)
        cls.baseline_s = None

    def input_now(self):
        """Gives one input; the wall-clock and monotonic times right after it."""
        self.user_input()
        return time.time(), time.monotonic()

    def test_1_without_the_program_the_page_goes_idle_a_minute_after_the_last_input(self):
        given, _ = self.input_now()
        idle_at = self.page.wait_for("idle", since=given, timeout=THRESHOLD_S + POLL_S + SLACK_S + 5)
        elapsed = idle_at - given
        self.assertGreaterEqual(elapsed, THRESHOLD_S - 0.5, self.page.changes())
        self.assertLessEqual(elapsed, THRESHOLD_S + POLL_S + SLACK_S, self.page.changes())
        type(self).baseline_s = elapsed
        print(f"\n{self.browser.version} on {self.desktop}: idle {elapsed:.1f} s after the input", flush=True)

    def start_program(self, settings):
        profile = WaylandProfile()
        self.addCleanup(profile.remove)
        profile.write_ini(settings)
        uid, gid = self.user or (None, None)
        binary = BINARY
        if uid is not None:
            for folder, _, files in os.walk(profile.home):
                os.chown(folder, uid, gid)
                for name in files:
                    os.chown(os.path.join(folder, name), uid, gid)
            binary = self.program_copy()
        app = TracedApp(profile, self.desktop_environment(), binary, self.qt_platform, user=uid, group=gid)
        app.profile = profile
        self.addCleanup(app.stop)
        return app

    def program_copy(self):
        """The program where the desktop's user can run it."""
        return BINARY

    def wait_until_shown(self, app):
        """Waits for the program to be up and sampling; hook for a program started into the tray."""
        wait_until(lambda: app.timed_samples(), 20, what="the program's first sample")

    def bring_back(self, app):
        """Shows a program started into the tray again without any input; nothing to do for a shown one."""

    def test_2_with_the_program_the_page_stays_active_and_the_program_agrees(self):
        app = self.start_program(self.settings())
        self.assertIsNone(app.process.poll())
        self.wait_until_shown(app)
        watcher = self.idle_watcher()
        if watcher is not None:
            self.addCleanup(watcher.stop)
        # The program's movements run from its start; the user's last input comes after it, as when the program
        # was started by hand or at log-on.
        given, given_mono = self.input_now()
        wait_until(lambda: self.page.user_state() == "active", POLL_S + SLACK_S,
                   what=f"the page active after the input ({self.page.changes()})")

        def went_idle():
            return [change for change in self.page.changes() if change[0] >= given and change[1] == "idle"]

        deadline = given_mono + KEEP_ACTIVE_S
        while time.monotonic() < deadline:
            self.assertEqual(went_idle(), [], self.describe(app, given_mono))
            self.assertIsNone(app.process.poll(), "quivvoPad ended:\n" + "\n".join(app.output()[-20:]))
            time.sleep(1)
        self.assertEqual(went_idle(), [], self.describe(app, given_mono))
        self.assertEqual(self.page.user_state(), "active")
        active_s = time.time() - given

        # The program's own readings agree: never as long as the page's minute, back near zero once a minute, and
        # its movements are not taken for the user's (the light turns green for the input itself, then red).
        samples = app.timed_samples(given_mono + USER_GREEN_S)
        self.assertTrue(samples, "no samples from the program while it kept the page active")
        longest = max(idle for _, idle, _, _ in samples)
        self.assertLess(longest, (THRESHOLD_S + 1) * 1000, self.describe(app, given_mono))
        self.assertTrue(all(light == "red" for _, _, light, _ in samples),
                        "the program took its own movements for the user's: " + self.describe(app, given_mono))
        nudges = self.nudges(app, watcher, given_mono)
        self.assertGreaterEqual(len(nudges), KEEP_ACTIVE_S // 60 - 1, self.describe(app, given_mono))
        # The first came before the page's minute was up (seen here up to a sample late).
        self.assertLess(nudges[0] - given_mono, THRESHOLD_S + 1, self.describe(app, given_mono))
        for earlier, later in zip(nudges, nudges[1:]):
            self.assertGreaterEqual(later - earlier, NUDGE_GAP_S[0], nudges)
            self.assertLessEqual(later - earlier, NUDGE_GAP_S[1], nudges)

        # The user comes back: the program sees it within a sample, and the page is still active.
        self.bring_back(app)
        before = time.monotonic()
        wait_until(lambda: app.timed_samples(before), 5, what="a sample after the window came back")
        self.assertEqual(app.timed_samples(before)[-1][2], "red", "green before the user's input")
        _, given_mono = self.input_now()
        green = wait_until(lambda: [s for s in app.timed_samples(given_mono) if s[2] == "green"],
                           SAMPLE_INTERVAL_S + SAMPLE_SLACK_S, interval=0.02,
                           what="a green sample after the user's input")[0]
        self.assertLess(green[0] - given_mono, SAMPLE_INTERVAL_S + SAMPLE_SLACK_S)
        self.assertLess(green[3], SAMPLE_INTERVAL_S * 1000, green)  # restarted at that sample
        self.assertEqual(went_idle(), [])
        self.assertEqual(self.page.user_state(), "active")
        report(self.desktop, self.baseline_s, active_s, len(nudges))

    def settings(self):
        return SETTINGS

    def nudges(self, app, watcher, since):
        """When the program's movements came, from its own readings (or the desktop's where the program slept)."""
        readings = [(at, idle) for at, idle, _, _ in app.timed_samples(since)]
        return drops(readings)

    def describe(self, app, since):
        samples = app.timed_samples(since)
        peaks = [(round(at - since, 1), idle) for (at, idle, _, _), after in zip(samples, samples[1:] + [None])
                 if after is None or after[1] < idle]
        return f"page {self.page.changes()}; program's idle peaks (s after the input, ms) {peaks}"


@unittest.skipUnless(all(shutil.which(tool) for tool in ("Xvfb", "openbox", "xdotool", "xprintidle")),
                     "needs Xvfb, openbox, xdotool and xprintidle installed")
class X11Presence(Presence, unittest.TestCase):
    """Chromium and the program on a private X display; the program runs hidden in the tray, as at log-on."""

    desktop = "x11"
    platform = "x11"
    qt_platform = "xcb"

    @classmethod
    def start_desktop(cls):
        cls.x = PrivateXDesktop()
        cls.addClassCleanup(cls.x.stop)

    @classmethod
    def desktop_environment(cls):
        return cls.x.environment()

    def user_input(self):
        self.x.run("xdotool", "mousemove_relative", "--", "7", "5")

    def idle_watcher(self):
        return IdleWatcher(self.x.idle_ms)

    def settings(self):
        return SETTINGS.replace("\n\n", "\nStartUpMinimized=1\n\n")

    def visible_windows(self, app):
        found = []
        for window in self.x.run("xdotool", "search", "--onlyvisible", "--pid", str(app.process.pid),
                                 check=False).split():
            shell = self.x.run("xdotool", "getwindowgeometry", "--shell", window, check=False)
            values = dict(line.split("=", 1) for line in shell.splitlines() if "=" in line)
            if "WIDTH" in values:
                found.append((int(values["WIDTH"]), int(values["HEIGHT"])))
        return found

    def wait_until_shown(self, app):
        # Only the tray icon is shown; a hidden window takes no samples.
        wait_until(lambda: (lambda shown: shown and all(w <= 64 and h <= 64 for w, h in shown))(
            self.visible_windows(app)), 20, what="the program hidden in the tray")

    def bring_back(self, app):
        # A second start shows the running program's window, as the desktop's menu entry does.
        second = TracedApp(app.profile, self.desktop_environment(), BINARY, self.qt_platform)
        self.assertEqual(second.wait(15), 0, second.output())
        wait_until(lambda: (335, 119) in self.visible_windows(app), 10, what="the main window shown again")

    def nudges(self, app, watcher, since):
        # Hidden, the program reads the idle time only just before each movement: each such reading must come
        # just before X's idle time fell.
        watcher.stop()
        last_watched = watcher.readings[-1][0]
        watched = [reading for reading in watcher.readings if reading[0] >= since]
        self.assertLess(max(idle for _, idle in watched), (THRESHOLD_S + 1) * 1000, "X's own idle time")
        seen = drops(watched)
        readings = app.timed_samples(since)
        for at, idle, _, _ in readings:
            self.assertGreater(idle, (THRESHOLD_S - 10) * 1000, readings)
            if at < last_watched - 1.5:
                self.assertTrue(any(at - 0.2 <= fell <= at + 1.0 for fell in seen),
                                f"no fall of X's idle time after the program's reading {at}: {seen}")
        # The program writes its reading before it moves, so every fall the watcher saw has its reading by now.
        for fell in seen:
            self.assertTrue(any(fell - 1.0 <= at <= fell + 0.2 for at, _, _, _ in readings),
                            f"X's idle time fell at {fell} without a reading of the program's: {readings}")
        return seen


class WaylandPresence(Presence):
    platform = "wayland"
    qt_platform = "wayland"


class MutterPresence(WaylandPresence, unittest.TestCase):
    desktop = "gnome"

    @classmethod
    def start_desktop(cls):
        if shutil.which("mutter") is None or shutil.which("dbus-daemon") is None:
            raise unittest.SkipTest("needs mutter and dbus-daemon")
        if dbus is None:
            raise unittest.SkipTest("needs python3-dbus")
        cls.mutter = Mutter()
        cls.addClassCleanup(cls.mutter.stop)
        cls.remote = RemoteDesktop(cls.mutter)
        cls.addClassCleanup(cls.remote.close)

    @classmethod
    def desktop_environment(cls):
        env = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "QT_QPA_PLATFORM")}
        env.update(cls.mutter.app_environment())
        return env

    def user_input(self):
        self.remote.move(7, 5)


class SwayPresence(WaylandPresence, unittest.TestCase):
    desktop = "sway"

    @classmethod
    def start_desktop(cls):
        if not all(shutil.which(tool) for tool in ("sway", "swaymsg", "wtype")):
            raise unittest.SkipTest("needs sway, swaymsg and wtype")
        cls.user = unprivileged_user()
        cls.sway = Sway(*cls.user)
        cls.addClassCleanup(cls.sway.stop)

    @classmethod
    def desktop_environment(cls):
        return cls.sway.environment()

    def program_copy(self):
        return self.sway.binary

    def user_input(self):
        self.sway.run("wtype", "-k", "F13")


class KWinPresence(WaylandPresence, unittest.TestCase):
    desktop = "kwin"

    @classmethod
    def start_desktop(cls):
        if not all(shutil.which(tool) for tool in ("kwin_wayland", "gdbus", "dbus-daemon")):
            raise unittest.SkipTest("needs kwin_wayland, gdbus and dbus-daemon")
        cls.kwin = KWin(permission_checks=False)
        cls.addClassCleanup(cls.kwin.stop)
        cls.fake_input = FakeInputClient(cls.kwin)
        cls.addClassCleanup(cls.fake_input.close)
        cls.fake_input.bind_fake_input()

    @classmethod
    def desktop_environment(cls):
        env = {key: value for key, value in os.environ.items() if key not in ("DISPLAY", "QT_QPA_PLATFORM")}
        env.update(cls.kwin.environment())
        return env

    def user_input(self):
        self.fake_input.move(7, 5)


if __name__ == "__main__":
    unittest.main()
