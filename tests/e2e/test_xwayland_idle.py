"""X11 programs on a Wayland desktop read Xwayland's idle time, and the compositor hands Xwayland pointer motion
only while the pointer is over an X11 window. Here no X11 window exists at all, as when the pointer rests on a
Wayland window: every movement the program makes must still reset Xwayland's IDLETIME counter.

Each desktop (GNOME's Mutter, sway, KWin) runs headless with Xwayland, the way their sessions run it (rootless).
The same run pins down what rootless Xwayland offers Chromium and Electron: no MIT-SCREEN-SAVER extension.
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from quivvo_e2e import wait_until
from wayland_e2e import BINARY, LineReader, WaylandApp, WaylandProfile, stop_process, unprivileged_user

HERE = os.path.dirname(os.path.abspath(__file__))
SETTINGS = "[Settings]\nMinutes=1\nStealthMode=1\n\n"
WATCH_SECONDS = 135        # two movements, one interval apart, after the program's start
RESET_BELOW_MS = 1500      # IDLETIME right after a reset: the counter's own reading and our polling


def x11_display_of(compositor_pid, runtime_dir, timeout=30):
    """(display, auth file or None) of the X display a compositor serves through Xwayland.

    The compositor itself listens on the display's socket, whether it started Xwayland already or starts it at
    the first X11 client (KWin 6 does); the authority file, where it makes one, lies in its runtime folder."""
    def listening_display():
        inodes = set()
        try:
            for fd in os.listdir(f"/proc/{compositor_pid}/fd"):
                target = os.readlink(f"/proc/{compositor_pid}/fd/{fd}")
                if target.startswith("socket:["):
                    inodes.add(target[8:-1])
        except OSError:
            return None
        with open("/proc/net/unix") as f:
            for line in f.readlines()[1:]:
                fields = line.split()
                if len(fields) >= 8 and fields[6] in inodes:
                    match = re.fullmatch(r"@?/tmp/\.X11-unix/X(\d+)", fields[7])
                    if match:
                        return ":" + match.group(1)
        return None
    try:
        display = wait_until(listening_display, timeout, interval=0.2, what="the compositor's X display")
    except AssertionError:
        raise AssertionError(f"the compositor (pid {compositor_pid}) listens on no X display after {timeout} s")
    auth = sorted(glob.glob(os.path.join(runtime_dir, "xauth_*")) +
                  glob.glob(os.path.join(runtime_dir, ".mutter-Xwaylandauth.*")))
    return display, (auth[0] if auth else None)


class XwaylandIdleCases:
    """The cases, for a desktop that provides start_desktop() and program_environment()."""

    @classmethod
    def setUpClass(cls):
        if not (BINARY and os.path.exists(BINARY)):
            raise AssertionError("QUIVVO_TRACE_BIN must name the test build of the program")
        if shutil.which("Xwayland") is None:
            raise unittest.SkipTest("Xwayland is not installed")
        cls.start_desktop()
        cls.display, cls.auth = x11_display_of(cls.compositor_pid(), cls.runtime_dir())
        # Read from a process of the desktop's own user: Xwayland admits only that user.
        uid, gid = cls.desktop_user()
        env = dict(os.environ, PYTHONDONTWRITEBYTECODE="1")
        if cls.auth:
            env["XAUTHORITY"] = cls.auth
        # A copy that user can read, run by the system's Python (the checkout may be someone's own).
        cls.share = tempfile.mkdtemp(prefix="quivvo-xidle-")
        cls.addClassCleanup(shutil.rmtree, cls.share, ignore_errors=True)
        os.chmod(cls.share, 0o755)
        script = shutil.copy(os.path.join(HERE, "xserver_idle.py"), cls.share)
        os.chmod(script, 0o644)
        python = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
        cls.watcher = subprocess.Popen(
            [python, script, cls.display, "0.2"], env=env,
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, user=uid, group=gid,
            **({} if uid is None else {"extra_groups": []}))
        cls.addClassCleanup(cls._stop_watcher)
        cls.watch = LineReader(cls.watcher.stdout)
        first = wait_until(lambda: cls._first_line(), 30, interval=0.1, what="a reading of Xwayland's idle time")
        cls.screen_saver = first == "screen-saver yes"

    @classmethod
    def _first_line(cls):
        if cls.watcher.poll() is not None:
            raise AssertionError(f"reading Xwayland's idle time failed: {cls.watcher.stderr.read()}")
        lines = cls.watch.lines()
        return lines[0][1] if lines else None

    @classmethod
    def _stop_watcher(cls):
        stop_process(cls.watcher)
        cls.watch.join(5)
        cls.watcher.stdout.close()
        cls.watcher.stderr.close()

    @classmethod
    def desktop_user(cls):
        return None, None

    def readings(self, since):
        """(monotonic time, IDLETIME ms) read since then."""
        found = []
        for _, line in self.watch.lines()[1:]:
            when, ms = line.split()
            if float(when) >= since:
                found.append((float(when), int(ms)))
        return found

    def test_rootless_xwayland_offers_no_screen_saver_extension(self):
        # Chromium and Electron read the idle time through MIT-SCREEN-SAVER only; rootless Xwayland leaves it out
        # on purpose, so their query fails, counts as no idle time, and they never call anyone away through
        # XWayland. Should Xwayland ever offer it, such apps can go idle there and need the same proof as native
        # ones: this case then fails to say so.
        self.assertFalse(self.screen_saver,
                         f"Xwayland on {self.display} now offers MIT-SCREEN-SAVER: apps through XWayland can see "
                         "the user idle, so prove the program keeps them active there too")

    def test_every_movement_resets_xwaylands_idletime_with_no_x11_window_under_the_pointer(self):
        profile = WaylandProfile(*self.desktop_user())
        self.addCleanup(profile.remove)
        profile.write_ini(SETTINGS)
        environment = dict(self.program_environment(), DISPLAY=self.display)
        if self.auth:
            environment["XAUTHORITY"] = self.auth
        started = time.monotonic()
        app = self.start_program(profile, environment)
        self.addCleanup(app.stop)
        app.wait_for_line(r"^quivvoPad: idle times kept fresh: the compositor's, "
                          rf"Xwayland's on {self.display} \(while it runs\)$", 20)
        time.sleep(max(0.0, started + WATCH_SECONDS - time.monotonic()))
        readings = self.readings(started)
        self.assertIsNone(app.process.poll(), "\n".join(app.output()))

        # The movements as the compositor saw them: each one makes the program's idle reading fall.
        samples = [(app.arrivals[index], idle) for index, idle, _, _ in app.samples()]
        moved = [samples[i][0] for i in range(1, len(samples))
                 if samples[i][1] < samples[i - 1][1] and samples[i][1] < 1000]
        self.assertEqual(len(moved), 2, f"the compositor saw {len(moved)} movements: {samples[::20]}")
        # Xwayland's counter falls at each of them, and nowhere else, since nothing else gives input.
        # Both movements of a nudge reset it, 50 ms apart: a reading between them makes two falls of one nudge.
        falls = [readings[i][0] for i in range(1, len(readings)) if readings[i][1] < readings[i - 1][1]]
        resets = [when for i, when in enumerate(falls) if i == 0 or when - falls[i - 1] > 2]
        summary = [(round(when - started, 1), ms) for when, ms in readings[::10]]
        self.assertEqual(len(resets), len(moved), f"IDLETIME fell at {[round(r - started, 1) for r in resets]} s, "
                         f"the movements came at {[round(m - started, 1) for m in moved]} s; readings: {summary}")
        for reset, movement in zip(resets, moved):
            self.assertLess(abs(reset - movement), 1.5, f"reset at {reset - started:.1f} s, "
                            f"movement at {movement - started:.1f} s")
            after = next(ms for when, ms in readings if when >= reset)
            self.assertLess(after, RESET_BELOW_MS)
        # So X11 programs never see more idle time than one interval.
        after_first = [ms for when, ms in readings if when > moved[0]]
        self.assertLess(max(after_first), 60_000 + 2_000, summary)
        print(f"\nxwayland-idle: {type(self).__name__[2:]}: IDLETIME reset within "
              f"{max(abs(r - m) for r, m in zip(resets, moved)):.2f} s of each of {len(moved)} movements, at most "
              f"{max(after_first) / 1000:.1f} s after the first", file=sys.stderr)

    def start_program(self, profile, environment):
        return WaylandApp(profile, environment)


class OnGnome(XwaylandIdleCases, unittest.TestCase):
    @classmethod
    def start_desktop(cls):
        if shutil.which("mutter") is None:
            raise unittest.SkipTest("mutter is not installed")
        from test_wayland_gnome import Mutter
        cls.mutter = Mutter(xwayland=True)
        cls.addClassCleanup(cls.mutter.stop)

    @classmethod
    def compositor_pid(cls):
        return cls.mutter.process.pid

    @classmethod
    def runtime_dir(cls):
        return cls.mutter.runtime.path

    def program_environment(self):
        return self.mutter.app_environment()


class OnKWin(XwaylandIdleCases, unittest.TestCase):
    @classmethod
    def start_desktop(cls):
        if shutil.which("kwin_wayland") is None:
            raise unittest.SkipTest("kwin_wayland is not installed")
        from test_wayland_kwin import KWin
        cls.kwin = KWin(permission_checks=False, xwayland=True)
        cls.addClassCleanup(cls.kwin.stop)

    @classmethod
    def compositor_pid(cls):
        return cls.kwin.process.pid

    @classmethod
    def runtime_dir(cls):
        return cls.kwin.runtime.path

    def program_environment(self):
        return self.kwin.environment()


class OnSway(XwaylandIdleCases, unittest.TestCase):
    @classmethod
    def start_desktop(cls):
        if shutil.which("sway") is None:
            raise unittest.SkipTest("sway is not installed")
        from test_wayland_sway import Sway
        cls.sway = Sway(*unprivileged_user(), xwayland=True)
        cls.addClassCleanup(cls.sway.stop)

    @classmethod
    def compositor_pid(cls):
        return cls.sway.process.pid

    @classmethod
    def runtime_dir(cls):
        return cls.sway.runtime.path

    @classmethod
    def desktop_user(cls):
        return cls.sway.uid, cls.sway.gid

    def program_environment(self):
        return self.sway.environment()

    def start_program(self, profile, environment):
        return WaylandApp(profile, environment, user=self.sway.uid, group=self.sway.gid, binary=self.sway.binary)


if __name__ == "__main__":
    unittest.main()
