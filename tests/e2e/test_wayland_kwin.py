"""quivvoPad on KDE Plasma's compositor: KWin's fake input moves the pointer, its idle notifications are the
program's idle clock.

The test starts headless KWins of its own, each on a private runtime folder and session bus. KWin offers fake
input only to programs whose installed desktop file asks for it; KWIN_WAYLAND_NO_PERMISSION_CHECKS stands in for
that file, and KWIN_SCREENSHOT_NO_PERMISSION_CHECKS lets the test take screenshots the way Spectacle's desktop
file would. One compositor with the checks off serves the program's whole run, in order: its backend, the
user's input as the program sees it, its movement as the compositor sees it, and closing it. A second one with
the checks on shows what a program without the desktop file gets.
"""

import os
import re
import shutil
import socket
import struct
import subprocess
import tempfile
import threading
import time
import unittest

from quivvo_e2e import wait_until
from wayland_e2e import BINARY, LineReader, RuntimeDir, SessionBus, WaylandApp, WaylandProfile, stop_process

TOOLS = ("kwin_wayland", "gdbus", "swayidle", "dbus-daemon")
GREEN = (0x00, 0x80, 0x00)
RED = (0xFF, 0x00, 0x00)
LIGHT = (34, 92)           # centre of the status light, client coordinates
MAIN_SIZE = (335, 119)
SETTINGS = "[Settings]\nMinutes=1\nStealthMode=1\n\n"
SWAYIDLE_TIMEOUT = 5       # seconds without input before swayidle calls the session idle
MINUTE_MARK = (50, 80)     # seconds after the program's start within which its first movement must fall
QUIET_MS = 3000            # idle time that counts as "left alone" before the test's own input


HERE = os.path.dirname(os.path.abspath(__file__))
PLASMA_MENU = """<!DOCTYPE Menu PUBLIC "-//freedesktop//DTD Menu 1.0//EN"
 "http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd">
<Menu>
  <Name>Applications</Name>
  <DefaultAppDirs/>
  <DefaultDirectoryDirs/>
  <Include><All/></Include>
</Menu>
"""


class KWin:
    """A headless KWin with its own runtime folder, session bus, home and socket.

    It runs from a copy of the installed binary: that one carries a file capability (CAP_SYS_RESOURCE) which
    this container refuses to execute, and a plain copy has none."""

    SOCKET = "wayland-kwin-quivvo"

    def __init__(self, permission_checks, desktop_entry=None, xwayland=False):
        self.xwayland = xwayland
        self.folder = tempfile.mkdtemp(prefix="quivvo-kwin-")
        self.process = None
        self.bus = None
        self.runtime = RuntimeDir()
        try:
            self._start(permission_checks, desktop_entry)
        except BaseException:
            self.stop()
            raise

    def _start(self, permission_checks, desktop_entry):
        binary = os.path.join(self.folder, "kwin_wayland")
        # copyfile, not copy2: copying the extended attributes would bring the capability along.
        shutil.copyfile(shutil.which("kwin_wayland"), binary)
        os.chmod(binary, 0o755)
        home = os.path.join(self.folder, "home")
        os.makedirs(home)
        # A Plasma session names its applications menu (XDG_MENU_PREFIX=plasma-, the menu from plasma-workspace).
        # KWin 6 finds a program's desktop file only through the service cache built from that menu; KWin 5's
        # frameworks brought a menu of their own.
        menus = os.path.join(home, ".config", "menus")
        os.makedirs(menus)
        with open(os.path.join(menus, "plasma-applications.menu"), "w") as f:
            f.write(PLASMA_MENU)
        if desktop_entry is not None:
            # Installed for this session's user, where KWin looks up the programs that connect to it.
            applications = os.path.join(home, ".local", "share", "applications")
            os.makedirs(applications)
            with open(os.path.join(applications, "com.brambleworth.quivvoPad.desktop"), "w") as f:
                f.write(desktop_entry)
        self.bus = SessionBus(self.runtime.path)
        env = {key: value for key, value in os.environ.items()
               if key not in ("DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM")}
        env.update(XDG_RUNTIME_DIR=self.runtime.path, DBUS_SESSION_BUS_ADDRESS=self.bus.address, HOME=home,
                   XDG_MENU_PREFIX="plasma-",
                   XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_CACHE_HOME=os.path.join(home, ".cache"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"))
        if not permission_checks:
            env.update(KWIN_WAYLAND_NO_PERMISSION_CHECKS="1", KWIN_SCREENSHOT_NO_PERMISSION_CHECKS="1")
        self.log = os.path.join(self.folder, "kwin.log")
        started = time.monotonic()
        with open(self.log, "wb") as log:
            self.process = subprocess.Popen(
                [binary, "--virtual", "--no-lockscreen", "--no-global-shortcuts", "--no-kactivities",
                 "--socket", self.SOCKET, "--width", "1024", "--height", "768"] +
                (["--xwayland"] if self.xwayland else []),
                env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)

        def ready():
            if self.process.poll() is not None:
                raise AssertionError(f"KWin ended at start-up with {self.process.returncode}:\n{self.log_text()}")
            return os.path.exists(os.path.join(self.runtime.path, self.SOCKET)) and self.has_name("org.kde.KWin")
        wait_until(ready, 30, interval=0.1, what="KWin's socket and its name on the session bus")
        # KWin 6 draws with OpenGL only where it finds a render node, and its screenshot effect needs OpenGL; on a
        # machine without a GPU it composites with QPainter and offers no screenshots. KWin 5.27 takes them with
        # either.
        # The effects' object comes a little after the name.
        self.screenshots = wait_until(self.screenshot_support, 30, interval=0.1,
                                      what="KWin's effects on the session bus") == "(true,)"
        if self.screenshots:
            wait_until(lambda: self.has_name("org.kde.KWin.ScreenShot2"), 30, interval=0.1,
                       what="KWin's screenshot interface on the session bus")
        self.start_seconds = time.monotonic() - started

    def screenshot_support(self):
        """KWin's answer whether its screenshot effect runs here, or None while its effects are not up yet."""
        result = subprocess.run(["gdbus", "call", "--address", self.bus.address, "--dest", "org.kde.KWin",
                                 "--object-path", "/Effects", "--method", "org.kde.kwin.Effects.isEffectSupported",
                                 "screenshot"], capture_output=True, text=True, timeout=10)
        return result.stdout.strip() if result.returncode == 0 else None

    def has_name(self, name):
        result = subprocess.run(["gdbus", "call", "--address", self.bus.address, "--dest", "org.freedesktop.DBus",
                                 "--object-path", "/org/freedesktop/DBus",
                                 "--method", "org.freedesktop.DBus.NameHasOwner", name],
                                capture_output=True, text=True, timeout=10)
        return result.stdout.strip() == "(true,)"

    def call(self, destination, path, method, *args, pass_fds=()):
        """A D-Bus call on the compositor's session bus; gdbus's text answer."""
        result = subprocess.run(["gdbus", "call", "--address", self.bus.address, "--dest", destination,
                                 "--object-path", path, "--method", method, *args],
                                capture_output=True, text=True, timeout=20, pass_fds=pass_fds)
        if result.returncode != 0:
            raise AssertionError(f"{method} failed: {result.stderr.strip()}")
        return result.stdout.strip()

    def window_matches(self, query):
        """The window runner's matches for a query: (match id, window handle, action number, caption)."""
        answer = self.call("org.kde.KWin", "/WindowsRunner", "org.kde.krunner1.Match", query)
        return [(f"{action}_{handle}{tail}", handle, int(action), caption)
                for action, handle, tail, caption in re.findall(r"\('(\d+)_(\{[0-9a-f-]+\})(_?[^']*)', '([^']*)'",
                                                                  answer)]

    def capture_window(self, handle):
        """A screenshot of the window's client area, through KWin's screenshot interface: (width, height, pixel)."""
        read_end, write_end = os.pipe()
        chunks = []

        def drain():
            with os.fdopen(read_end, "rb") as pipe:
                chunks.append(pipe.read())
        reader = threading.Thread(target=drain, daemon=True)
        reader.start()
        try:
            # gdbus passes a handle argument as the descriptor of that number in its own process.
            answer = self.call("org.kde.KWin.ScreenShot2", "/org/kde/KWin/ScreenShot2",
                               "org.kde.KWin.ScreenShot2.CaptureWindow", handle, "{}", str(write_end),
                               pass_fds=(write_end,))
        finally:
            os.close(write_end)
        reader.join(20)
        fields = {name: int(value) for name, value in re.findall(r"'(\w+)': <uint32 (\d+)>", answer)}
        if "raw" not in answer or fields.get("format") not in (4, 5, 6):
            raise AssertionError(f"unexpected screenshot format: {answer}")
        width, height, stride = fields["width"], fields["height"], fields["stride"]
        data = chunks[0]
        if len(data) < stride * height:
            raise AssertionError(f"the screenshot has {len(data)} bytes, expected {stride * height}")

        def pixel(x, y):
            # QImage's 32-bit formats hold 0xAARRGGBB words, little-endian here: B, G, R, A.
            blue, green, red = data[y * stride + 4 * x:y * stride + 4 * x + 3]
            return red, green, blue
        return width, height, pixel

    def log_text(self):
        try:
            with open(self.log, errors="replace") as f:
                return f.read()
        except (AttributeError, FileNotFoundError):
            return ""

    def environment(self):
        """What a client of this compositor needs in its environment."""
        return {"XDG_RUNTIME_DIR": self.runtime.path, "WAYLAND_DISPLAY": self.SOCKET,
                "DBUS_SESSION_BUS_ADDRESS": self.bus.address}

    def stop(self):
        if self.process is not None:
            stop_process(self.process)
        if self.bus is not None:
            self.bus.stop()
        self.runtime.remove()
        shutil.rmtree(self.folder, ignore_errors=True)


class FakeInputClient:
    """The test's own fake-input client: just enough of the Wayland wire protocol to bind KWin's
    org_kde_kwin_fake_input and move the pointer, as KDE Connect's mouse pad does."""

    def __init__(self, kwin):
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.settimeout(10)
        self.sock.connect(os.path.join(kwin.runtime.path, kwin.SOCKET))
        self.buffer = b""
        self.last_id = 1                       # wl_display is object 1
        self.globals = {}
        self.registry = self._new_id()
        self._send(1, 1, struct.pack("<I", self.registry))          # wl_display.get_registry
        self.roundtrip()
        self.fake_input = None

    def bind_fake_input(self):
        name, _ = self.globals["org_kde_kwin_fake_input"]
        self.fake_input = self._new_id()
        self._send(self.registry, 0, struct.pack("<I", name) + self._string("org_kde_kwin_fake_input")
                   + struct.pack("<II", 1, self.fake_input))       # wl_registry.bind at version 1
        self._send(self.fake_input, 0, self._string("quivvoPad e2e") + self._string("plays the user"))
        self.roundtrip()

    def move(self, dx, dy):
        self._send(self.fake_input, 1, struct.pack("<ii", dx * 256, dy * 256))  # pointer_motion, wl_fixed
        self.roundtrip()

    def close(self):
        self.sock.close()

    def _new_id(self):
        self.last_id += 1
        return self.last_id

    @staticmethod
    def _string(text):
        data = text.encode() + b"\0"
        return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)

    def _send(self, target, opcode, payload):
        self.sock.sendall(struct.pack("<II", target, (8 + len(payload)) << 16 | opcode) + payload)

    def _receive(self, size):
        while len(self.buffer) < size:
            chunk = self.sock.recv(65536)
            if not chunk:
                raise ConnectionError("KWin closed the connection")
            self.buffer += chunk

    def roundtrip(self):
        callback = self._new_id()
        self._send(1, 0, struct.pack("<I", callback))                # wl_display.sync
        while True:
            self._receive(8)
            target, word = struct.unpack_from("<II", self.buffer)
            size, opcode = word >> 16, word & 0xFFFF
            self._receive(size)
            body, self.buffer = self.buffer[8:size], self.buffer[size:]
            if target == 1 and opcode == 0:                          # wl_display.error
                _, code, length = struct.unpack_from("<III", body)
                raise AssertionError(f"KWin reported protocol error {code}: {body[12:11 + length].decode()}")
            if target == self.registry and opcode == 0:             # wl_registry.global
                name, length = struct.unpack_from("<II", body)
                interface = body[8:7 + length].decode()
                version, = struct.unpack_from("<I", body, 8 + length + (-length % 4))
                self.globals.setdefault(interface, (name, version))
            if target == callback and opcode == 0:                   # wl_callback.done
                return


def missing_tools():
    return [tool for tool in TOOLS if shutil.which(tool) is None]


class KWinSession(unittest.TestCase):
    """One program on one KWin, in the order a user would meet it; the cases share the run and its timeline."""

    @classmethod
    def setUpClass(cls):
        if not BINARY:
            raise unittest.SkipTest("QUIVVO_TRACE_BIN is not set: no test build of quivvoPad to run")
        if missing_tools():
            raise unittest.SkipTest(f"not installed: {', '.join(missing_tools())}")
        cls.kwin = KWin(permission_checks=False)
        cls.addClassCleanup(cls.kwin.stop)
        # The compositor's own idle tracking, as a screen locker would use it.
        cls.swayidle = subprocess.Popen(
            ["swayidle", "-w", "timeout", str(SWAYIDLE_TIMEOUT), "echo idle", "resume", "echo resumed"],
            env={**os.environ, **cls.kwin.environment()}, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
            stderr=subprocess.DEVNULL, text=True)
        cls.swayidle_lines = LineReader(cls.swayidle.stdout)
        cls.addClassCleanup(cls.stop_swayidle)
        cls.profile = WaylandProfile()
        cls.addClassCleanup(cls.profile.remove)
        cls.profile.write_ini(SETTINGS)
        cls.started = time.monotonic()
        cls.app = WaylandApp(cls.profile, cls.kwin.environment())
        cls.addClassCleanup(cls.app.stop)
        cls.input_periods = []    # (from, to) monotonic times of the test's own input

    @classmethod
    def stop_swayidle(cls):
        # Killed while idle, swayidle runs its resume command: what it says from here on is not looked at.
        stop_process(cls.swayidle)
        cls.swayidle_lines.join(5)
        cls.swayidle.stdout.close()

    def window(self):
        """The handle KWin knows the program's main window by."""
        matches = wait_until(lambda: [m for m in self.kwin.window_matches("quivvoPad") if m[3] == "quivvoPad"], 20,
                             interval=0.2, what="the program's window in KWin's window runner")
        self.assertEqual(len(matches), 1, matches)
        return matches[0][1]

    def light(self):
        width, height, pixel = self.kwin.capture_window(self.window())
        self.assertEqual((width, height), MAIN_SIZE)
        return pixel(*LIGHT)

    def assert_light_on_screen(self, colour, wait=0):
        """The light as a user sees it, where this KWin takes screenshots; the samples are checked either way."""
        if not self.kwin.screenshots:
            return
        if wait:
            wait_until(lambda: self.light() == colour, wait, what=f"the light {colour} on the screen")
        else:
            self.assertEqual(self.light(), colour)

    def test_1_the_program_moves_the_pointer_through_kwin_fake_input(self):
        self.assertEqual(self.app.backend(), "kwin", "\n".join(self.app.output()))
        self.app.wait_for_line(r"^quivvoPad: idle time read from: the compositor's idle notifications "
                               r"\(ext_idle_notifier_v1\)$")
        print(f"\nKWin ready {self.kwin.start_seconds:.2f} s after its start", flush=True)
        if not self.kwin.screenshots:
            print("KWin offers no screenshots here (QPainter compositing without a render node): the light is "
                  "checked through the program's samples only", flush=True)

    def test_2_the_users_input_turns_the_light_green_and_restarts_the_stopwatch(self):
        # Left alone, the compositor's idle time grows and the light is red.
        quiet = wait_until(lambda: [s for s in self.app.samples() if s[1] >= QUIET_MS], 20,
                           what=f"a sample {QUIET_MS} ms idle")[0]
        self.assertEqual(quiet[2], "red")
        self.assertGreater(quiet[3], QUIET_MS - 1000, "the stopwatch should have run while nobody moved")
        self.assert_light_on_screen(RED)

        # The user wiggles the mouse (through the test's own fake-input client) for a few seconds.
        user = FakeInputClient(self.kwin)
        self.addCleanup(user.close)
        self.assertIn("org_kde_kwin_fake_input", user.globals)
        user.bind_fake_input()
        before = len(self.app.output())
        stop = threading.Event()
        begun = time.monotonic()

        def wiggle():
            step = 3
            while not stop.is_set():
                user.move(step, 0)
                step = -step
                time.sleep(0.1)
        mover = threading.Thread(target=wiggle, daemon=True)
        mover.start()
        try:
            green = wait_until(lambda: [s for s in self.app.samples(before) if s[2] == "green"], 5,
                               what="a green sample after the user's input")[0]
            # The compositor reported the input: idle 0, and the stopwatch restarted at that very sample.
            self.assertEqual(green[1], 0)
            self.assertLess(green[3], 100)
            previous = self.app.samples(before - 2)
            reds = [s for s in previous if s[0] < green[0]]
            self.assertTrue(reds and reds[-1][2] == "red" and reds[-1][3] > QUIET_MS - 1000, previous[:5])
            # While the user keeps moving, a user looking at the window sees green.
            self.assert_light_on_screen(GREEN, wait=5)
        finally:
            stop.set()
            mover.join(5)
            self.input_periods.append((begun, time.monotonic()))

        # Quiet again: a few seconds on, the light is red and the stopwatch counts from the last input.
        after = len(self.app.output())
        wait_until(lambda: [s for s in self.app.samples(after) if s[1] >= 2000], 10, what="2 s idle again")
        self.assert_light_on_screen(RED)
        last = self.app.samples(after)[-1]
        self.assertEqual(last[2], "red")
        self.assertAlmostEqual(last[3], last[1], delta=1000,
                               msg="the stopwatch should count from the user's last input")

    def test_3_kwin_sees_the_programs_movement_once_a_minute(self):
        # Wait past the minute mark, then read what the compositor's idle tracking reported meanwhile.
        deadline = self.started + MINUTE_MARK[1]
        wait_until(lambda: time.monotonic() > deadline, MINUTE_MARK[1] + 5, interval=0.5, what="the minute mark")
        lines = [(at - self.started, text) for at, text in self.swayidle_lines.lines()]
        self.assertIn("idle", [text for _, text in lines], lines)
        ours = [(begun - self.started - 0.5, end - self.started + 1.5) for begun, end in self.input_periods]
        resumed = [at for at, text in lines if text == "resumed" and not any(a <= at <= b for a, b in ours)]
        print(f"\nswayidle, seconds after the program's start: {[(round(at, 1), text) for at, text in lines]}",
              flush=True)
        self.assertTrue(resumed, f"KWin never saw the program's movement: {lines}")
        self.assertEqual(len(resumed), 1, f"resumed other than once near the minute mark: {lines}")
        self.assertTrue(MINUTE_MARK[0] <= resumed[0] <= MINUTE_MARK[1], f"resumed at {resumed[0]:.1f} s")

        # The program took that movement for its own: the idle reading dropped, the light stayed red.
        samples = self.app.samples()
        drops = [(previous, sample) for previous, sample in zip(samples, samples[1:]) if sample[1] < previous[1]]
        own = [sample for previous, sample in drops if previous[1] > 20000]
        self.assertTrue(own, "the program's idle reading never dropped after a long quiet")
        self.assertTrue(all(sample[2] == "red" for sample in own), own)

    def test_4_closing_the_window_through_kwin_ends_the_program(self):
        closers = [m for m in self.kwin.window_matches("quivvoPad close") if m[3] == "quivvoPad"]
        self.assertEqual(len(closers), 1, closers)
        match_id, handle, action, _ = closers[0]
        self.assertEqual(handle, self.window())
        self.kwin.call("org.kde.KWin", "/WindowsRunner", "org.kde.krunner1.Run", match_id, "")
        self.assertEqual(self.app.wait(15), 0, "\n".join(self.app.output()[-20:]))


class KWinPermission(unittest.TestCase):
    """A KWin that checks permissions, as a real Plasma session does: fake input only for a program whose
    installed desktop file asks for it, by the file the package installs."""

    def setUp(self):
        if not BINARY:
            self.skipTest("QUIVVO_TRACE_BIN is not set: no test build of quivvoPad to run")
        if missing_tools():
            self.skipTest(f"not installed: {', '.join(missing_tools())}")
        self.profile = WaylandProfile()
        self.addCleanup(self.profile.remove)
        self.profile.write_ini(SETTINGS)

    def start_kwin(self, desktop_entry=None):
        self.kwin = KWin(permission_checks=True, desktop_entry=desktop_entry)
        self.addCleanup(self.kwin.stop)

    def test_the_installed_desktop_file_grants_fake_input(self):
        # The package's own entry, with Exec naming this executable as the installation names /usr/bin/quivvoPad.
        with open(os.path.join(HERE, "..", "..", "packaging", "quivvoPad.desktop.in")) as f:
            entry = f.read().replace("@QUIVVO_EXEC@", os.path.realpath(BINARY))
        self.assertIn("X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input", entry)
        self.start_kwin(entry)
        app = WaylandApp(self.profile, self.kwin.environment())
        self.addCleanup(app.stop)
        self.assertEqual(app.backend(timeout=30), "kwin", "\n".join(app.output()[-20:]))

    def test_without_the_desktop_files_permission_the_program_picks_another_backend_and_runs(self):
        self.start_kwin()
        # KWin hides the global from every client that lacks the permission, the test's own as well.
        probe = FakeInputClient(self.kwin)
        self.addCleanup(probe.close)
        self.assertNotIn("org_kde_kwin_fake_input", probe.globals)
        self.assertIn("wl_seat", probe.globals)

        app = WaylandApp(self.profile, self.kwin.environment())
        self.addCleanup(app.stop)
        backend = app.backend()
        print(f"\nwithout the permission the program chose: {backend}", flush=True)
        self.assertNotEqual(backend, "kwin")
        # Still running, and still reading the compositor's idle time.
        wait_until(lambda: len(app.samples()) >= 4, 10, what="samples after the backend choice")
        self.assertIsNone(app.process.poll())
        idle = [sample[1] for sample in app.samples()]
        self.assertGreater(idle[-1], idle[0], idle)


if __name__ == "__main__":
    unittest.main()
