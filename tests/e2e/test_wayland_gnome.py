"""quivvoPad on GNOME's compositor: Mutter's remote desktop moves the pointer, Mutter's idle monitor is its clock.

One headless Mutter, started by the test with a private session bus and runtime folder, serves every case; each
case runs its own quivvoPad with its own profile, a one-minute interval and no splash screen. The test talks to
Mutter over that bus itself: it reads and resets Mutter's idle time (MUTTER_DEBUG_RESET_IDLETIME gives the idle
monitor a ResetIdletime method) and types through a remote-desktop session of its own.
"""

import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ElementTree

from quivvo_e2e import wait_until
from wayland_e2e import BINARY, RuntimeDir, SessionBus, WaylandApp, WaylandProfile, stop_process


def import_dbus():
    """python3-dbus, from this interpreter or, when it is another build of the same Python version (pyenv),
    from the system's packages; None when neither has it."""
    try:
        import dbus
        return dbus
    except ImportError:
        pass
    system_packages = "/usr/lib/python3/dist-packages"
    tag = f"cpython-{sys.version_info.major}{sys.version_info.minor}-"
    if not glob.glob(os.path.join(system_packages, f"_dbus_bindings.{tag}*.so")):
        return None
    sys.path.append(system_packages)
    try:
        import dbus
        return dbus
    except ImportError:
        return None


dbus = import_dbus()

SETTINGS = "[Settings]\nMinutes=1\nStealthMode=1\n\n"
IDLE_MONITOR = "org.gnome.Mutter.IdleMonitor"
IDLE_MONITOR_PATH = "/org/gnome/Mutter/IdleMonitor/Core"
REMOTE_DESKTOP = "org.gnome.Mutter.RemoteDesktop"
REMOTE_DESKTOP_PATH = "/org/gnome/Mutter/RemoteDesktop"
REMOTE_SESSION = "org.gnome.Mutter.RemoteDesktop.Session"
SESSIONS_PATH = "/org/gnome/Mutter/RemoteDesktop/Session"
SCREEN_CAST = "org.gnome.Mutter.ScreenCast"
SCREEN_CAST_PATH = "/org/gnome/Mutter/ScreenCast"
KEYSYM_ALT_L = 0xFFE9
KEYSYM_F4 = 0xFFC1
# The program moves the pointer a minute after its main window is made (the first sample comes 500 ms after
# that); a busy machine may delay it, never bring it forward by much.
MOVE_EARLIEST_S = 55
MOVE_LATEST_S = 75


class Mutter:
    """A headless Mutter (Wayland only unless asked for Xwayland, one virtual monitor) on a private session bus
    and runtime folder."""

    def __init__(self, xwayland=False):
        self.runtime = RuntimeDir()
        self.home = tempfile.mkdtemp(prefix="quivvo-mutter-")
        self.display = "quivvo-mutter"
        self.bus = None
        self.process = None
        self.connection = None
        self.log = open(os.path.join(self.home, "mutter.log"), "w+")
        try:
            self.bus = SessionBus(self.runtime.path)
            env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime.path, DBUS_SESSION_BUS_ADDRESS=self.bus.address,
                       HOME=self.home, XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                       GSETTINGS_BACKEND="memory", MUTTER_DEBUG_RESET_IDLETIME="1")
            for name in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET"):
                env.pop(name, None)
            started = time.monotonic()
            self.process = subprocess.Popen(
                ["mutter", "--headless", "--wayland"] + ([] if xwayland else ["--no-x11"]) +
                ["--virtual-monitor", "1280x800", "--wayland-display", self.display],
                env=env, stdout=self.log, stderr=subprocess.STDOUT)
            self.connection = dbus.bus.BusConnection(self.bus.address)
            wait_until(self._ready, 30, interval=0.1, what="Mutter's Wayland socket and D-Bus services")
            self.start_seconds = time.monotonic() - started
        except BaseException:
            self.stop()
            raise

    def _ready(self):
        if self.process.poll() is not None:
            raise AssertionError(f"mutter ended with {self.process.returncode}:\n{self.log_text()}")
        if not os.path.exists(os.path.join(self.runtime.path, self.display)):
            return False
        return all(self.connection.name_has_owner(name) for name in (IDLE_MONITOR, REMOTE_DESKTOP, SCREEN_CAST))

    def log_text(self):
        self.log.flush()
        self.log.seek(0)
        return self.log.read()[-4000:]

    def app_environment(self):
        return {"XDG_RUNTIME_DIR": self.runtime.path, "WAYLAND_DISPLAY": self.display,
                "DBUS_SESSION_BUS_ADDRESS": self.bus.address}

    def _idle_monitor(self):
        return dbus.Interface(self.connection.get_object(IDLE_MONITOR, IDLE_MONITOR_PATH, introspect=False),
                              IDLE_MONITOR)

    def idle_ms(self):
        """Mutter's own idle time, as every GNOME program reads it."""
        return int(self._idle_monitor().GetIdletime())

    def reset_idle(self):
        self._idle_monitor().ResetIdletime()

    def remote_sessions(self):
        """The object paths of the remote-desktop sessions Mutter holds now, whoever made them."""
        node = self.connection.get_object(REMOTE_DESKTOP, SESSIONS_PATH, introspect=False)
        xml = node.Introspect(dbus_interface="org.freedesktop.DBus.Introspectable")
        return {f"{SESSIONS_PATH}/{child.get('name')}" for child in ElementTree.fromstring(xml).findall("node")}

    @staticmethod
    def version():
        result = subprocess.run(["mutter", "--version"], capture_output=True, text=True, timeout=20)
        return result.stdout.split("\n", 1)[0].replace("mutter ", "").strip() or "(unknown)"

    def session_id(self, path):
        session = self.connection.get_object(REMOTE_DESKTOP, path, introspect=False)
        return str(session.Get(REMOTE_SESSION, "SessionId", dbus_interface="org.freedesktop.DBus.Properties"))

    def stop(self):
        if self.connection is not None:
            self.connection.close()
        if self.process is not None:
            stop_process(self.process)
        if self.bus is not None:
            self.bus.stop()
        self.log.close()
        self.runtime.remove()
        shutil.rmtree(self.home, ignore_errors=True)


class RemoteDesktop:
    """A remote-desktop session of the test's own. Mutter ends it with the connection that made it, so it has a
    connection to itself."""

    def __init__(self, mutter):
        self.connection = dbus.bus.BusConnection(mutter.bus.address)
        try:
            manager = dbus.Interface(self.connection.get_object(REMOTE_DESKTOP, REMOTE_DESKTOP_PATH,
                                                                introspect=False), REMOTE_DESKTOP)
            self.path = str(manager.CreateSession())
            self.session = dbus.Interface(self.connection.get_object(REMOTE_DESKTOP, self.path, introspect=False),
                                          REMOTE_SESSION)
            self.session.Start()
        except BaseException:
            self.connection.close()
            raise

    def move(self, dx, dy):
        self.session.NotifyPointerMotionRelative(dbus.Double(dx), dbus.Double(dy))

    def press(self, *keysyms):
        """Presses the keys in order and lets go of them in reverse, as fingers do for a shortcut."""
        for keysym in keysyms:
            self.session.NotifyKeyboardKeysym(dbus.UInt32(keysym), dbus.Boolean(True))
        for keysym in reversed(keysyms):
            self.session.NotifyKeyboardKeysym(dbus.UInt32(keysym), dbus.Boolean(False))

    def close(self):
        self.connection.close()


class GnomeDesktop(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if shutil.which("mutter") is None or shutil.which("dbus-daemon") is None:
            raise unittest.SkipTest("needs mutter and dbus-daemon (scripts/install-deps.sh installs them)")
        if dbus is None:
            raise unittest.SkipTest("needs python3-dbus for this Python (scripts/install-deps.sh installs it)")
        cls.mutter = Mutter()
        cls.addClassCleanup(cls.mutter.stop)

    def setUp(self):
        self.assertTrue(BINARY and os.path.exists(BINARY), "QUIVVO_TRACE_BIN must name the test build")
        self.profile = WaylandProfile()
        self.addCleanup(self.profile.remove)
        self.profile.write_ini(SETTINGS)

    def start(self):
        app = WaylandApp(self.profile, self.mutter.app_environment())
        self.addCleanup(app.stop)
        return app

    def start_with_session(self):
        """A running program and the path of the remote-desktop session it made."""
        before = self.mutter.remote_sessions()
        app = self.start()
        self.assertEqual(app.backend(), "gnome")
        app.wait_for_line(r"^quivvoPad: idle time read from: Mutter's idle monitor \(org\.gnome\.Mutter\.IdleMonitor\)$")
        made = self.mutter.remote_sessions() - before
        self.assertEqual(len(made), 1, f"sessions before {before}, after {self.mutter.remote_sessions()}")
        return app, made.pop()

    def remote_desktop(self):
        remote = RemoteDesktop(self.mutter)
        self.addCleanup(remote.close)
        return remote

    def wait_for_program_movement(self, window_made):
        """Watches Mutter's idle time from now: it must grow past a few seconds, then fall under one second
        from the program's movement. Returns the seconds from the main window's making to the fall."""
        grown = []

        def fell():
            idle = self.mutter.idle_ms()
            if idle > 5000:
                grown.append(idle)
            return grown and idle < 1000
        wait_until(fell, MOVE_LATEST_S + 5 - (time.monotonic() - window_made), interval=0.2,
                   what="Mutter's idle time to grow and then fall under a second")
        return time.monotonic() - window_made

    def test_the_program_chooses_the_gnome_backend(self):
        app = self.start()
        self.assertEqual(app.backend(), "gnome")
        # Named once, among the lines that say where each of the rules' facts comes from.
        self.assertEqual(app.output().count("quivvoPad: desktop backend: gnome"), 1, app.output())
        self.assertIn("quivvoPad: full-screen window in front told by: nobody: the desktop keeps its windows to itself",
                      app.output())

    def test_the_program_moves_the_pointer_about_once_a_minute_and_mutter_counts_it_as_input(self):
        app = self.start()
        self.assertEqual(app.backend(), "gnome")
        app.wait_for_line(r"^quivvoPad: sample: ")
        window_made = time.monotonic() - 0.5
        # Mutter's idle time runs from before the program started.
        self.mutter.reset_idle()
        seconds = self.wait_for_program_movement(window_made)
        self.assertGreaterEqual(seconds, MOVE_EARLIEST_S)
        self.assertLessEqual(seconds, MOVE_LATEST_S)

        # The program saw its own movement in Mutter's idle time and did not take it for the user's: the light
        # stays red and the stopwatch runs on.
        def around_the_fall():
            samples = app.samples()
            for i in range(1, len(samples) - 1):
                if samples[i - 1][1] > 5000 and samples[i][1] < 1500:
                    return samples[i - 1:i + 2]
            return None
        around = wait_until(around_the_fall, 5, what="samples before and after the fall")
        self.assertEqual([light for _, _, light, _ in around], ["red"] * 3, around)
        stopwatches = [stopwatch for _, _, _, stopwatch in around]
        self.assertEqual(stopwatches, sorted(stopwatches), around)
        self.assertGreater(stopwatches[0], MOVE_EARLIEST_S * 1000 - 10_000, around)

    def test_the_programs_idle_reading_is_mutters(self):
        app = self.start()
        self.assertEqual(app.backend(), "gnome")
        remote = self.remote_desktop()
        triggers = {"Mutter's idle time reset": self.mutter.reset_idle,
                    "the pointer moved by another client": lambda: remote.move(3, 2)}
        for name, trigger in triggers.items():
            with self.subTest(name):
                # A quiet stretch: red samples, the idle time and the stopwatch both growing.
                start = len(app.output())
                wait_until(lambda: len(app.samples(start)) >= 4, 10, what="four samples")
                quiet = app.samples(start)
                self.assertEqual([light for _, _, light, _ in quiet], ["red"] * len(quiet), quiet)
                idles = [idle for _, idle, _, _ in quiet]
                stopwatches = [stopwatch for _, _, _, stopwatch in quiet]
                self.assertEqual(idles, sorted(idles), quiet)
                self.assertEqual(stopwatches, sorted(stopwatches), quiet)
                self.assertGreater(stopwatches[-1], stopwatches[0], quiet)

                # Read on the heels of a sample, Mutter's idle time is a little more than the program's: the
                # program read the same clock (in the same unit) a few moments earlier.
                seen = len(app.output())
                sample = app.wait_for_line(r"^quivvoPad: sample: ", 5, start=seen)
                mutter_idle = self.mutter.idle_ms()
                program_idle = int(sample.string.split("idle=")[1].split()[0])
                self.assertLessEqual(program_idle, mutter_idle + 50)
                self.assertGreaterEqual(program_idle, mutter_idle - 1500)

                trigger()
                after = len(app.output())
                wait_until(lambda: app.samples(after), 5, interval=0.02, what="the next sample")
                _, idle, light, stopwatch = app.samples(after)[0]
                self.assertEqual(light, "green", app.samples(after))
                self.assertLess(stopwatch, 300, app.samples(after))
                self.assertLess(idle, 1000, app.samples(after))
                self.assertLess(idle, program_idle)
                self.assertGreaterEqual(self.mutter.idle_ms() + 50, idle)

    def test_a_session_that_mutter_closed_is_replaced_and_the_next_movement_still_counts(self):
        app, path = self.start_with_session()
        app.wait_for_line(r"^quivvoPad: sample: ")
        window_made = time.monotonic() - 0.5

        # Mutter lets only a session's owner call its Stop. What it does allow is pairing a screen cast of any
        # client with a remote-desktop session (as remote-desktop servers do), and when that screen cast ends,
        # here with the connection that made it, Mutter closes the paired session too.
        closer = dbus.bus.BusConnection(self.mutter.bus.address)
        try:
            screen_cast = dbus.Interface(closer.get_object(SCREEN_CAST, SCREEN_CAST_PATH, introspect=False),
                                         SCREEN_CAST)
            try:
                screen_cast.CreateSession(dbus.Dictionary({"remote-desktop-session-id": self.mutter.session_id(path)},
                                                          signature="sv"))
            except dbus.exceptions.DBusException as refusal:
                # Mutter 48 and later pair a screen cast only with a session that has not started yet, and then
                # nothing outside the program and the shell can end its session: the shell's "stop sharing" is
                # in-process, Stop is the owner's alone.
                if "already started" in str(refusal):
                    self.skipTest(f"Mutter {self.mutter.version()} lets no other client close the program's "
                                  f"remote-desktop session ({refusal.get_dbus_message()})")
                raise
        finally:
            closer.close()
        wait_until(lambda: path not in self.mutter.remote_sessions(), 10, what="Mutter to close the session")
        self.assertIsNone(app.process.poll())

        self.mutter.reset_idle()
        seconds = self.wait_for_program_movement(window_made)
        self.assertGreaterEqual(seconds, MOVE_EARLIEST_S)
        self.assertLessEqual(seconds, MOVE_LATEST_S)
        # The movement came through a new session, which the program holds from then on.
        replacements = self.mutter.remote_sessions() - {path}
        self.assertEqual(len(replacements), 1, replacements)

    def test_alt_f4_closes_the_program_and_it_exits_zero(self):
        app = self.start()
        self.assertEqual(app.backend(), "gnome")
        app.wait_for_line(r"^quivvoPad: sample: ")
        remote = self.remote_desktop()
        # The window takes the focus once Mutter has mapped it, which the program does not report; a user whose
        # first press came too early presses again.
        for _ in range(3):
            time.sleep(1)
            remote.press(KEYSYM_ALT_L, KEYSYM_F4)
            try:
                app.process.wait(5)
                break
            except subprocess.TimeoutExpired:
                pass
        self.assertEqual(app.wait(5), 0)


if __name__ == "__main__":
    unittest.main()
