"""When to keep awake, on a private X desktop of the test's own: a locked screen and the battery hold the movements
back, and a held mouse button delays one without letting the idle time pass a period and a second. logind and
UPower are Debian's python3-dbusmock templates on private system and session buses, driven as a screen locker
and a power supply would drive the real ones.

Each case waits more than a minute of the X server's idle time; the desktop is its own, so the case runs beside
the other tests rather than after them."""

import json
import os
import shutil
import subprocess
import tempfile
import time
import unittest

from presence import PrivateXDesktop, stop_process
from quivvo_e2e import BINARY, Profile, wait_until
from system_services import SystemServices, missing
from wayland_e2e import SessionBus

MISSING = missing() + [tool for tool in ("Xvfb", "openbox", "xdotool", "xprintidle") if not shutil.which(tool)]


class RulesTestCase(unittest.TestCase):
    def setUp(self):
        if MISSING:
            self.skipTest("needs " + ", ".join(MISSING) + " installed")
        self.assertTrue(BINARY and os.path.exists(BINARY), "QUIVVO_BIN must name the built binary")
        self.folder = tempfile.mkdtemp(prefix="quivvo-rules-")
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        self.desktop = PrivateXDesktop()
        self.addCleanup(self.desktop.stop)
        self.services = SystemServices()
        self.addCleanup(self.services.stop)
        self.session_bus = SessionBus()
        self.addCleanup(self.session_bus.stop)
        self.session_bus_address = self.session_bus.address
        self.profile = Profile()
        self.addCleanup(self.profile.remove)
        self.app = None

    def tearDown(self):
        if self.app is not None and self.app.poll() is None:
            stop_process(self.app)

    def environment(self):
        env = self.profile.environment(DISPLAY=self.desktop.display,
                                       DBUS_SYSTEM_BUS_ADDRESS=self.services.address,
                                       DBUS_SESSION_BUS_ADDRESS=self.session_bus_address)
        for name in ("WAYLAND_DISPLAY", "XDG_SESSION_ID"):
            env.pop(name, None)
        return env

    def start(self, ini):
        self.profile.write_ini("[Settings]\nMinutes=1\n" + ini)
        self.stderr = open(os.path.join(self.folder, "quivvoPad.log"), "w+")
        self.addCleanup(self.stderr.close)
        self.app = subprocess.Popen([BINARY], env=self.environment(), stdout=subprocess.DEVNULL, stderr=self.stderr)
        wait_until(lambda: self.status(check=False), 20, interval=0.2, what="an answer to --status")

    def log(self):
        self.stderr.seek(0)
        return self.stderr.read()

    def status(self, check=True):
        result = subprocess.run([BINARY, "--status", "--json"], env=self.environment(), capture_output=True,
                                text=True, timeout=20)
        if result.returncode not in (0, 1):
            if check:
                raise AssertionError(f"--status failed: {result.stderr}")
            return None
        return json.loads(result.stdout)

    def wait_for_rule(self, rule, timeout=10):
        return wait_until(lambda: (lambda s: s if s["rule"] == rule else None)(self.status()), timeout,
                          interval=0.2, what=f"--status to name the rule {rule!r}")

    def idle(self):
        return self.desktop.idle_ms()

    def watch_idle(self, seconds, stop_at_nudge=False):
        """The idle times read every tenth of a second for up to @p seconds, and when the first nudge (a drop of
        the idle time by more than a second) came, if one did."""
        readings = []
        nudged_at = None
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            value = self.idle()
            if readings and value + 1000 < readings[-1][1] and nudged_at is None:
                nudged_at = time.monotonic()
                if stop_at_nudge:
                    readings.append((nudged_at, value))
                    break
            readings.append((time.monotonic(), value))
            time.sleep(0.1)
        return readings, nudged_at

    def assert_held_back(self):
        """No nudge for more than a period from now, while the X server's idle time grows past a period and a
        second: nobody moved the pointer for over a minute."""
        started = time.monotonic()
        last = self.idle()
        while True:
            value = self.idle()
            self.assertGreater(value + 1000, last, "a nudge came while the movements were held back")
            last = value
            if value > 61_000 and time.monotonic() - started > 65:
                return
            if time.monotonic() - started > 140:
                self.fail(f"the idle time did not pass 61 s (it is {value} ms)")
            time.sleep(0.1)


@unittest.skipIf(MISSING, "needs " + ", ".join(MISSING) + " installed")
class Rules(RulesTestCase):
    def test_a_lock_stops_the_nudges_and_an_unlock_brings_the_next_within_a_period(self):
        self.start("")
        self.assertIn("screen lock read from: logind (org.freedesktop.login1", self.log())
        self.services.lock(True)
        status = self.wait_for_rule("screen-locked")
        self.assertEqual(status["state"], "paused")
        self.assertTrue(status["reason"].startswith("paused: screen locked since "), status["reason"])
        self.assertIsNone(status["pausedUntil"])
        self.assertEqual(status["nextNudgeInMs"], -1)
        self.assert_held_back()

        self.services.lock(False)
        unlocked = time.monotonic()
        self.wait_for_rule("")
        _, nudged_at = self.watch_idle(65, stop_at_nudge=True)
        self.assertIsNotNone(nudged_at, "no nudge within a period of the unlock")
        self.assertLess(nudged_at - unlocked, 62)
        self.assertIn("movements held back: paused: screen locked since", self.log())
        self.assertIn("movements resumed", self.log())

    def test_going_on_battery_stops_the_nudges_with_the_option_on(self):
        self.start("PauseOnBattery=1\n")
        self.assertIn("power supply read from: UPower", self.log())
        self.services.set_on_battery(True)
        status = self.wait_for_rule("on-battery")
        self.assertEqual(status["reason"], "paused: on battery")
        self.assertEqual(status["nextNudgeInMs"], -1)
        self.assert_held_back()
        self.services.set_on_battery(False)
        self.wait_for_rule("")

    def test_a_held_button_delays_a_nudge_and_the_idle_time_stays_under_61_s(self):
        self.start("")
        wait_until(lambda: 0 <= self.status()["nextNudgeInMs"] <= 8000, 70, interval=0.5,
                   what="the first nudge to be a few seconds away")
        due = time.monotonic() + self.status()["nextNudgeInMs"] / 1000
        # The user presses a button and holds it still, as at the start of a drag.
        self.desktop.run("xdotool", "mousedown", "1")
        self.addCleanup(self.desktop.run, "xdotool", "mouseup", "1", check=False)
        readings, nudged_at = self.watch_idle(75, stop_at_nudge=True)
        self.assertIsNotNone(nudged_at, "no nudge at all while the button was held")
        highest = max(value for _, value in readings)
        self.assertGreater(nudged_at - due, 40, "the nudge came when due, into the held button")
        self.assertLess(highest, 61_000, "the idle time passed a period and a second")
        self.assertGreater(highest, 59_000, "the nudge came long before the idle time needed it")

    def test_a_lost_system_bus_lets_go_of_the_lock_and_the_battery(self):
        # A lock and a battery known from before would otherwise hold the movements back for the rest of the
        # session, with nothing left to tell of their end.
        self.start("PauseOnBattery=1\n")
        self.services.set_on_battery(True)
        self.services.lock(True)
        self.wait_for_rule("screen-locked")
        self.services.bus.stop()
        self.wait_for_rule("")
        self.assertIn("the connection to the system bus was lost: the screen is taken as never locked, and the power "
                      "supply as mains from now on", self.log())
        # The connection's end is not news the event loop keeps waking for.
        before = cpu_seconds(self.app.pid)
        time.sleep(3)
        self.assertLess(cpu_seconds(self.app.pid) - before, 0.3)
        self.assertIsNone(self.app.poll())


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


if __name__ == "__main__":
    unittest.main()
