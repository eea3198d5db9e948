"""quivvoPad on a desktop that lets no program move the pointer: a headless Weston, with a private session bus.

Weston offers neither the wlroots virtual pointer nor KWin's fake input, so the program falls back to the
desktop portal's remote desktop where a portal is on the bus, and else to keeping the session awake through
an idle inhibitor. The portal and the screen saver are stand-ins (fake_desktop_services.py) that record every
call, as a real desktop's would receive it.
"""

import ctypes
import json
import os
import shutil
import stat
import subprocess
import sys
import time
import unittest

from quivvo_e2e import PROGRAM_FOLDER
from wayland_e2e import (BINARY, RuntimeDir, SessionBus, WaylandApp, WaylandProfile, Weston, run_promptly,
                         stop_process, wait_until)

HERE = os.path.dirname(os.path.abspath(__file__))
FAKE_SERVICES = os.path.join(HERE, "fake_desktop_services.py")
# Weston offers no idle protocol either (neither ext-idle-notify nor KDE's idle), so the program cannot read the
# user's idle time there, and says so: its stopwatch counts from its own start.
NO_IDLE_TIME = ("This desktop does not tell programs how long you have been idle, so quivvoPad's stopwatch counts the "
                "time since it started instead.")
NOTICE_KEPT_AWAKE = ("quivvoPad: This desktop lets no program move the pointer, so quivvoPad keeps the session "
                     "awake by inhibiting idleness instead; other programs' presence indicators may still go "
                     "\"away\". " + NO_IDLE_TIME)
NOTICE_NOT_KEPT_AWAKE = ("quivvoPad: This desktop lets no program move the pointer, hold off idleness or read how "
                         "long you have been idle, so quivvoPad can do nothing for the session here; it shows the "
                         "date and the time, and its stopwatch counts the time since it started.")
DECLINED = ("quivvoPad: the user declined the desktop portal's request to move the pointer; quivvoPad will not "
            "move it")
TOKEN_PATH = os.path.join(*PROGRAM_FOLDER, "portal-restore-token")
MAIN_WINDOW_SIZE = (335, 119)


def services_interpreter():
    """A Python with python3-dbus and python3-gi for the stand-ins: this one, else the system's."""
    for candidate in (sys.executable, "/usr/bin/python3"):
        if candidate and os.path.exists(candidate) and subprocess.run(
                [candidate, "-c", "import dbus, dbus.mainloop.glib, gi.repository.GLib"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0:
            return candidate
    return None


SERVICES_PYTHON = services_interpreter()


class FakeServices:
    """fake_desktop_services.py on the given bus, its calls read back from its log."""

    def __init__(self, bus, folder, *args):
        name = f"services-{time.monotonic_ns()}"
        self.log = os.path.join(folder, name + ".jsonl")
        self.errors = os.path.join(folder, name + ".stderr")
        with open(self.errors, "w") as errors:
            self.process = subprocess.Popen([SERVICES_PYTHON, FAKE_SERVICES, "--address", bus.address, "--log",
                                             self.log, *args], stdout=subprocess.DEVNULL, stderr=errors)
        try:
            wait_until(lambda: self.events("ready") or self.process.poll() is not None, 15,
                       what="the fake services")
        except AssertionError:
            self.stop()
            raise
        if self.process.poll() is not None:
            with open(self.errors) as errors:
                raise AssertionError("the fake services ended at start-up:\n" + errors.read())

    def records(self):
        try:
            with open(self.log) as f:
                return [json.loads(line) for line in f if line.strip()]
        except FileNotFoundError:
            return []

    def calls(self, name):
        return [record for record in self.records() if record.get("call") == name]

    def events(self, name):
        return [record for record in self.records() if record.get("event") == name]

    def wait_for_calls(self, name, count=1, timeout=20):
        return wait_until(lambda: len(self.calls(name)) >= count and self.calls(name), timeout,
                          what=f"{count} call(s) of {name}")

    def stop(self):
        stop_process(self.process)


class XWaylandApp(WaylandApp):
    """The program as an X client of the compositor's XWayland, which a test can ask to close its window."""

    def __init__(self, profile, environment):
        super().__init__(profile, environment, binary=BINARY, qt_platform="xcb")
        self.display = environment["DISPLAY"]

    def main_window(self, timeout=20):
        """The main window's X id and size: our visible window that is 335 wide."""
        def find():
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                                 env=dict(os.environ, DISPLAY=self.display), capture_output=True, text=True).stdout
            for window in (int(w) for w in out.split()):
                size = window_size(self.display, window)
                if size and size[0] == MAIN_WINDOW_SIZE[0]:
                    return window, size
            return None
        return wait_until(find, timeout, what="the main window on XWayland")


def window_size(display, window):
    out = subprocess.run(["xwininfo", "-id", str(window)], env=dict(os.environ, DISPLAY=display),
                         capture_output=True, text=True).stdout
    values = dict(line.strip().split(":", 1) for line in out.splitlines() if ":" in line)
    try:
        return int(values["Width"]), int(values["Height"])
    except KeyError:
        return None


class XClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5), ("pad", ctypes.c_long * 12)]


def ask_window_to_close(display_name, window):
    """What a window manager's close button sends: WM_DELETE_WINDOW, which the program handles as the user's
    own close. Weston draws no title bar for X windows here and has no input to press one with."""
    xlib = ctypes.CDLL("libX11.so.6")
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = xlib.XOpenDisplay(display_name.encode())
    if not display:
        raise AssertionError(f"cannot open the X display {display_name}")
    try:
        event = XClientMessage()
        event.type = 33  # ClientMessage
        event.window = window
        event.message_type = xlib.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.format = 32
        event.data[0] = xlib.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        event.data[1] = 0  # CurrentTime
        if not xlib.XSendEvent(display, window, 0, 0, ctypes.byref(event)):
            raise AssertionError("XSendEvent failed")
        xlib.XFlush(display)
    finally:
        xlib.XCloseDisplay(display)


class WestonTestCase(unittest.TestCase):
    """Each test gets its own Weston, session bus, runtime folder and settings, all gone when it ends."""

    xwayland = False

    def setUp(self):
        self.assertTrue(BINARY and os.path.exists(BINARY), "QUIVVO_TRACE_BIN must name the test build")
        self.desktop = start_desktop(self, self.xwayland)

    def start_services(self, *args):
        return start_services(self, self.desktop, *args)

    def start_app(self, **settings):
        return start_app(self, self.desktop, **settings)


class Desktop:
    def __init__(self, runtime, bus, weston, profile):
        self.runtime, self.bus, self.weston, self.profile = runtime, bus, weston, profile

    def environment(self):
        return dict(self.weston.environment(), DBUS_SESSION_BUS_ADDRESS=self.bus.address)


def start_desktop(case, xwayland=False):
    """A runtime folder, a session bus and a Weston on them, and a profile; each torn down by case's cleanups
    (a test case, or a test class for the class-wide ones)."""
    for program in ("weston", "dbus-daemon") + (("Xwayland", "xdotool", "xwininfo") if xwayland else ()):
        if not shutil.which(program):
            raise unittest.SkipTest(f"{program} is not installed")
    if not SERVICES_PYTHON:
        raise unittest.SkipTest("no Python with python3-dbus and python3-gi for the fake desktop services")
    cleanup = case.addCleanup if isinstance(case, unittest.TestCase) else case.addClassCleanup
    runtime = RuntimeDir()
    cleanup(runtime.remove)
    bus = SessionBus(runtime.path)
    cleanup(bus.stop)
    weston = Weston(runtime.path, xwayland=xwayland)
    cleanup(weston.stop)
    profile = WaylandProfile()
    cleanup(profile.remove)
    return Desktop(runtime, bus, weston, profile)


def start_services(case, desktop, *args):
    cleanup = case.addCleanup if isinstance(case, unittest.TestCase) else case.addClassCleanup
    services = FakeServices(desktop.bus, desktop.runtime.path, *args)
    cleanup(services.stop)
    return services


def start_app(case, desktop, xwayland=False, **settings):
    cleanup = case.addCleanup if isinstance(case, unittest.TestCase) else case.addClassCleanup
    ini = "[Settings]\nStealthMode=1\n" + "".join(f"{key}={value}\n" for key, value in settings.items())
    desktop.profile.write_ini(ini)
    env = desktop.environment()
    app = XWaylandApp(desktop.profile, env) if xwayland else WaylandApp(desktop.profile, env)
    cleanup(app.stop)
    return app


def wait_for_samples(app, count, start=0, timeout=20):
    return wait_until(lambda: len(app.samples(start)) >= count and app.samples(start), timeout,
                      what=f"{count} activity samples")


class InhibitOnly(WestonTestCase):
    def test_without_any_service_it_says_the_session_cannot_be_kept_awake_and_still_runs(self):
        app = self.start_app()
        self.assertEqual(app.backend(), "inhibit-only")
        notice = app.wait_for_line(r"^quivvoPad: This desktop")
        self.assertEqual(notice.string, NOTICE_NOT_KEPT_AWAKE)
        # Each part chosen is said once: where the idle time comes from, and no inhibitor.
        app.wait_for_line(r"^quivvoPad: idle time read from: nowhere: the stopwatch counts from the program's start$")
        self.assertFalse([line for line in app.output() if "held off" in line])
        # The activity monitor goes on sampling, every half second: three more samples after the notice. What they
        # read is what the notice says, the time since the start, growing with every sample by the time between them
        # (a timer's half second, give or take), never a user's idle time that input would set back.
        index = app.output().index(NOTICE_NOT_KEPT_AWAKE)
        samples = wait_for_samples(app, 3, start=index)
        idle = [sample[1] for sample in samples]
        self.assertTrue(all(250 <= later - earlier <= 3000 for earlier, later in zip(idle, idle[1:])), idle)
        self.assertIsNone(app.process.poll())

    def test_the_screen_saver_is_asked_once_at_start(self):
        services = self.start_services("--screensaver")
        app = self.start_app()
        self.assertEqual(app.backend(), "inhibit-only")
        self.assertEqual(app.wait_for_line(r"^quivvoPad: This desktop").string, NOTICE_KEPT_AWAKE)
        app.wait_for_line(r"^quivvoPad: idleness held off through: the screen saver's \(org\.freedesktop\.ScreenSaver\)$")
        inhibit = services.wait_for_calls("Inhibit")[0]
        self.assertEqual(inhibit["application"], "quivvoPad")
        self.assertTrue(inhibit["reason"])
        # Samples keep coming, and no second inhibition is asked for meanwhile.
        wait_for_samples(app, 4, start=len(app.output()))
        self.assertEqual(len(services.calls("Inhibit")), 1)
        self.assertEqual(services.calls("UnInhibit"), [])


    def test_a_pause_lets_the_inhibition_go_and_its_end_asks_again(self):
        services = self.start_services("--screensaver")
        app = self.start_app()
        self.assertEqual(app.backend(), "inhibit-only")
        services.wait_for_calls("Inhibit")
        env = self.desktop.profile.environment(**self.desktop.environment())
        env.pop("DISPLAY", None)

        def cli(*args):
            return subprocess.run([BINARY, *args], env=env, capture_output=True, text=True, timeout=20)

        self.assertEqual(cli("--pause", "1h").returncode, 0)
        released = services.wait_for_calls("UnInhibit")[0]
        self.assertEqual(released["cookie"], services.calls("Inhibit")[0]["cookie"])
        self.assertEqual(len(services.calls("Inhibit")), 1)
        self.assertEqual(cli("--resume").returncode, 0)
        wait_until(lambda: len(services.calls("Inhibit")) == 2, 10, what="the inhibition asked for again")
        self.assertEqual(len(services.calls("UnInhibit")), 1)
        self.assertIsNone(app.process.poll())


class InhibitOnlyOnXWayland(WestonTestCase):
    """On XWayland the program's window can be asked to close as a window manager does, which ends the program
    the way the user's own "Quit" does: the inhibition must then be released."""

    xwayland = True

    def test_the_inhibition_lasts_until_the_program_ends(self):
        cases = [
            # (services' arguments, inhibit call, release call, what identifies the inhibition)
            (["--screensaver"], "Inhibit", "UnInhibit", "cookie"),
            (["--screensaver", "--screensaver-path", "/ScreenSaver"], "Inhibit", "UnInhibit", "cookie"),
            (["--portal", "inhibit-only"], "Inhibit", "Request.Close", "path"),
        ]
        for args, inhibit_call, release_call, key in cases:
            with self.subTest(services=" ".join(args)):
                services = FakeServices(self.desktop.bus, self.desktop.runtime.path, *args)
                try:
                    app = start_app(self, self.desktop, xwayland=True)
                    self.assertEqual(app.backend(), "inhibit-only")
                    self.assertEqual(app.wait_for_line(r"^quivvoPad: This desktop").string, NOTICE_KEPT_AWAKE)
                    inhibit = services.wait_for_calls(inhibit_call)[0]
                    if release_call == "UnInhibit":
                        self.assertEqual(inhibit["application"], "quivvoPad")
                    else:
                        self.assertEqual(inhibit["flags"], 8)  # idle
                        self.assertTrue(inhibit["options"].get("reason"))
                    # The main window shows the notice: it grows below its usual 119 pixels to hold it.
                    window, size = app.main_window()
                    self.assertGreater(size[1], MAIN_WINDOW_SIZE[1])
                    self.assertEqual(services.calls(release_call), [])

                    ask_window_to_close(app.display, window)
                    self.assertEqual(app.wait(), 0)
                    released = services.wait_for_calls(release_call, timeout=5)
                    self.assertEqual(len(released), 1)
                    self.assertEqual(released[0][key], inhibit[key])
                    self.assertEqual(len(services.calls(inhibit_call)), 1)
                finally:
                    services.stop()


def token_file(profile):
    return os.path.join(profile.config, TOKEN_PATH)


class PortalConsent(WestonTestCase):
    def test_the_restore_token_is_saved_and_passed_at_the_next_start(self):
        services = self.start_services("--portal", "grant", "--restore-token", "granted-7f3a")
        first = self.start_app()
        self.assertEqual(first.backend(), "portal")
        create, select, start = (services.wait_for_calls(name)[0] for name in ("CreateSession", "SelectDevices",
                                                                                "Start"))
        self.assertEqual(select["options"]["types"], 2)  # the pointer
        self.assertEqual(select["options"]["persist_mode"], 2)  # until revoked
        self.assertNotIn("restore_token", select["options"])
        self.assertEqual(start["parent_window"], "")
        self.assertEqual(select["session"], start["session"])
        # The session is the one the portal named after the program's own token.
        self.assertTrue(select["session"].endswith("/" + create["options"]["session_handle_token"]))

        path = token_file(self.desktop.profile)
        wait_until(lambda: os.path.exists(path), 10, what="the saved restore token")
        with open(path) as f:
            self.assertEqual(f.read().strip(), "granted-7f3a")
        self.assertEqual(stat.S_IMODE(os.stat(path).st_mode), 0o600)
        first.stop()

        second = self.start_app()
        self.assertEqual(second.backend(), "portal")
        selects = services.wait_for_calls("SelectDevices", 2)
        self.assertEqual(selects[1]["options"].get("restore_token"), "granted-7f3a")
        self.assertNotEqual(selects[1]["sender"], selects[0]["sender"])

    def test_a_missing_or_damaged_token_file_means_asking_afresh(self):
        cases = [("missing", None, None), ("not a token", b"\xff\xfe\x00garbage\n", None),
                 ("a token", b"kept-consent-42\n", "kept-consent-42")]
        services = self.start_services("--portal", "grant")
        path = token_file(self.desktop.profile)
        for count, (name, content, expected) in enumerate(cases, start=1):
            with self.subTest(name):
                os.makedirs(os.path.dirname(path), exist_ok=True)
                if content is None:
                    if os.path.exists(path):
                        os.remove(path)
                else:
                    with open(path, "wb") as f:
                        f.write(content)
                app = self.start_app()
                self.assertEqual(app.backend(), "portal")
                select = services.wait_for_calls("SelectDevices", count)[count - 1]
                self.assertEqual(select["options"].get("restore_token"), expected)
                app.stop()

    def test_without_remote_desktop_on_the_portal_the_program_keeps_the_session_awake_instead(self):
        services = self.start_services("--portal", "inhibit-only")
        app = self.start_app()
        self.assertEqual(app.backend(), "inhibit-only")
        self.assertEqual(app.wait_for_line(r"^quivvoPad: This desktop").string, NOTICE_KEPT_AWAKE)
        app.wait_for_line(r"^quivvoPad: idleness held off through: the desktop portal's "
                          r"\(org\.freedesktop\.portal\.Inhibit\)$")
        self.assertEqual(services.wait_for_calls("Inhibit")[0]["flags"], 8)
        self.assertEqual(services.calls("CreateSession"), [])


class GlobalShortcuts(WestonTestCase):
    def test_a_wayland_session_asks_the_portal_for_global_shortcuts_and_opens_none_while_the_option_is_off(self):
        services = self.start_services("--shortcuts", "accept")
        app = self.start_app()
        asked = services.wait_for_calls("Get")
        self.assertEqual([(call["interface"], call["name"]) for call in asked],
                         [("org.freedesktop.portal.GlobalShortcuts", "version")])
        # The shortcut is off by default: no dialog of the desktop's may ask the user about it.
        wait_for_samples(app, 3, start=len(app.output()))
        self.assertEqual(services.calls("GlobalShortcuts.CreateSession"), [])
        self.assertEqual(services.calls("GlobalShortcuts.BindShortcuts"), [])


class PortalNudges(unittest.TestCase):
    """Two desktops at once, one whose user consents and one whose user declines, each program nudging every
    minute: the minute is waited for once for both. The consenting desktop ends the session after the first
    nudge's two moves, as when the user revokes it."""

    @classmethod
    def setUpClass(cls):
        if not (BINARY and os.path.exists(BINARY)):
            raise AssertionError("QUIVVO_TRACE_BIN must name the test build")
        cls.granting = start_desktop(cls)
        cls.granted = start_services(cls, cls.granting, "--portal", "grant", "--close-after-motions", "2")
        # The stand-in notes when each move reaches it. On a busy machine it, or the bus before it, may wait so long
        # for a core that both moves of a nudge are waiting when it runs again, and they look sent at once.
        cls.granted_promptly = run_promptly(cls.granting.bus.process) and run_promptly(cls.granted.process)
        cls.declining = start_desktop(cls)
        cls.declined = start_services(cls, cls.declining, "--portal", "refuse")
        cls.started = time.monotonic()
        cls.granted_app = start_app(cls, cls.granting, Minutes=1)
        cls.declined_app = start_app(cls, cls.declining, Minutes=1)

    def test_with_consent_each_minute_moves_the_pointer_up_left_and_back(self):
        app, services = self.granted_app, self.granted
        self.assertEqual(app.backend(), "portal")
        motions = services.wait_for_calls("NotifyPointerMotion", 2, timeout=90)
        self.assertEqual([(m["dx"], m["dy"]) for m in motions[:2]], [(-10.0, -10.0), (10.0, 10.0)])
        self.assertEqual(motions[0]["session"], services.calls("Start")[0]["session"])
        apart = motions[1]["time"] - motions[0]["time"]
        self.assertLess(apart, 1.0)
        with self.subTest("the way back 50 ms after the way out"):
            if not self.granted_promptly:
                self.skipTest("the time between the moves is not judged: the bus and the portal stand-in cannot "
                              "have a real-time priority here, and without it a busy machine may pass both at once")
            self.assertGreaterEqual(apart, 0.03)
        first = motions[0]["time"] - services.calls("CreateSession")[0]["time"]
        self.assertGreater(first, 50)
        self.assertLess(first, 75)

        # The portal ended that session; the next nudge opens a new one, offering the consent kept from the
        # first (that nudge itself is spent asking).
        creates = services.wait_for_calls("CreateSession", 2, timeout=90)
        self.assertGreater(creates[1]["time"] - motions[1]["time"], 50)
        selects = services.wait_for_calls("SelectDevices", 2)
        self.assertEqual(selects[1]["options"].get("restore_token"), "restore-0001")
        self.assertEqual(len(services.calls("NotifyPointerMotion")), 2)
        self.assertIsNone(app.process.poll())

    def test_without_consent_nothing_moves_and_the_refusal_is_said_once(self):
        app, services = self.declined_app, self.declined
        self.assertEqual(app.backend(), "portal")
        services.wait_for_calls("Start")
        app.wait_for_line(r"declined")
        # Past the first nudge and most of the way to the second: still running, still sampling, still still.
        wait_until(lambda: time.monotonic() - self.started > 80, 90, interval=1, what="the first nudges")
        wait_for_samples(app, 3, start=len(app.output()))
        self.assertIsNone(app.process.poll())
        self.assertEqual(services.calls("NotifyPointerMotion"), [])
        self.assertEqual(len(services.calls("Start")), 1)
        self.assertEqual([line for line in app.output() if "declined" in line], [DECLINED])


if __name__ == "__main__":
    unittest.main()
