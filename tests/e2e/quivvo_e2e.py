"""Drives the real quivvoPad binary on the X display that scripts/desktop-session.sh provides."""

import configparser
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from program_files import PROGRAM_FOLDER, settings_file  # noqa: E402,F401  (the tests import them from here)

BINARY = os.environ.get("QUIVVO_BIN", "")
IMAGE2 = (293, 76, 32, 32)  # the main window's picture that opens the menu, client coordinates
# The main window's size in device pixels: at scale 1 (scripts/screenshots.py also runs the program at 2).
MAIN_WINDOW_SIZE = (335, 119)


def run(*args, check=True):
    return subprocess.run(args, check=check, capture_output=True, text=True).stdout.strip()


def prime_keyboard(display):
    """Types one lone Shift on a new X server whose window manager is up. The first key through XTEST makes the
    server switch the core keyboard over to its XTEST device and tell every client of a new keymap; openbox then
    drops and takes again all its key bindings, and a shortcut typed in that moment (the Alt+F4 of close_window)
    goes to the focused window instead. Nothing tells when openbox is done: it is given half a second."""
    subprocess.run(["xdotool", "key", "shift"], check=True, env=dict(os.environ, DISPLAY=display))
    time.sleep(0.5)


def wait_until(predicate, timeout, interval=0.05, what="condition"):
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"timed out after {timeout} s waiting for {what}")
        time.sleep(interval)


def idle_ms():
    return int(run("xprintidle"))


def pointer():
    out = run("xdotool", "getmouselocation", "--shell")
    values = dict(line.split("=", 1) for line in out.splitlines())
    return int(values["X"]), int(values["Y"])


def pixel(window, x, y):
    """The colour (r, g, b) at (x, y) of a window's client area, from a real screenshot."""
    out = subprocess.run(["import", "-silent", "-window", str(window), "-crop", f"1x1+{x}+{y}", "-depth", "8", "txt:-"],
                         check=True, capture_output=True, text=True).stdout
    # "0,0: (0,128,0)  #008000  srgb(0,128,0)"
    colour = out.strip().splitlines()[-1].split("#", 1)[1][:6]
    return tuple(int(colour[i:i + 2], 16) for i in (0, 2, 4))


def region(window, x, y, width, height):
    """Raw RGB bytes of a rectangle of a window's client area."""
    return subprocess.run(["import", "-silent", "-window", str(window), "-crop", f"{width}x{height}+{x}+{y}",
                           "rgb:-"], check=True, capture_output=True).stdout


def screenshot(window, path):
    subprocess.run(["import", "-silent", "-window", str(window), path], check=True)


class Profile:
    """A throw-away HOME and XDG_CONFIG_HOME, so no test touches real settings."""

    def __init__(self):
        self.home = tempfile.mkdtemp(prefix="quivvo-e2e-")
        self.config = os.path.join(self.home, ".config")
        os.makedirs(self.config)
        # A runtime folder of the test's own: a running instance listens there for later starts, and one test's
        # program must not answer another's.
        self.runtime = os.path.join(self.home, "runtime")
        os.makedirs(self.runtime, mode=0o700)
        self.ini = settings_file(self.config)

    def write_ini(self, text):
        os.makedirs(os.path.dirname(self.ini), exist_ok=True)
        with open(self.ini, "wb") as f:
            f.write(text.replace("\n", "\r\n").encode())

    def read_ini(self):
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str
        with open(self.ini, "rb") as f:
            parser.read_string(f.read().decode())
        return parser

    def remove(self):
        shutil.rmtree(self.home, ignore_errors=True)

    def environment(self, **extra):
        env = dict(os.environ)
        env.update(HOME=self.home, XDG_CONFIG_HOME=self.config, XDG_RUNTIME_DIR=self.runtime, LC_ALL="C.UTF-8",
                   LANG="C.UTF-8")
        env.pop("QT_QPA_PLATFORM", None)
        env.update(extra)
        return env


class App:
    """One running quivvoPad process."""

    def __init__(self, profile, **env):
        self.profile = profile
        self.process = subprocess.Popen([BINARY], env=profile.environment(**env), stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE, text=True)

    def windows(self, visible=True):
        args = ["xdotool", "search"] + (["--onlyvisible"] if visible else []) + ["--pid", str(self.process.pid)]
        out = subprocess.run(args, capture_output=True, text=True).stdout.split()
        return [int(w) for w in out]

    def window_named(self, title, timeout=15, visible=True):
        def find():
            for w in self.windows(visible):
                geometry = self.geometry(w)
                if geometry is None or (not visible and geometry[2] <= 64):
                    continue
                if run("xdotool", "getwindowname", str(w), check=False) == title:
                    return w
            return None
        return wait_until(find, timeout, what=f"a visible window titled {title!r}")

    def main_window(self, timeout=15, visible=True):
        """The main window: titled "quivvoPad" like every window Qt makes for us, and 335 x 119 (MAIN_WINDOW_SIZE)."""
        def find():
            for w in self.windows(visible):
                geometry = self.geometry(w)
                if geometry is not None and geometry[2:] == MAIN_WINDOW_SIZE and \
                        run("xdotool", "getwindowname", str(w), check=False) == "quivvoPad":
                    return w
            return None
        return wait_until(find, timeout, what="the main window")

    def tray_icon(self):
        """The notification-area icon's window (a small one embedded in the tray), or None."""
        for w in self.windows():
            geometry = self.geometry(w)
            if geometry is not None and geometry[2] <= 64 and geometry[3] <= 64:
                return w
        return None

    def click_tray_icon(self, *click):
        """Clicks the notification-area icon as a user does, on the icon where it is now, and returns the icon.
        The tray host lays its icons out anew whenever one comes or goes and moves its bar to fit them: the pointer
        is put on the icon until the server reports it there, on an icon that stayed where it was meanwhile, and
        only then is the button pressed. click: xdotool click's arguments."""
        icon = wait_until(self.tray_icon, 15, what="the tray icon")

        def pointer_on_icon():
            before = self.geometry(icon)
            run("xdotool", "mousemove", "--window", str(icon), "8", "8")
            time.sleep(0.2)
            x, y = pointer()
            after = self.geometry(icon)
            return before is not None and after == before and \
                after[0] <= x < after[0] + after[2] and after[1] <= y < after[1] + after[3]
        try:
            wait_until(pointer_on_icon, 10, interval=0.2, what="the pointer on the tray icon")
        except AssertionError as error:
            raise AssertionError(f"{error}\n{self.describe(icon)}") from None
        run("xdotool", "click", *click)
        return icon

    def open_tray_menu(self):
        """Right-clicks the tray icon and returns the menu it opens."""
        icon = self.click_tray_icon("3")
        try:
            return wait_until(self.popup_menu, 10, what="the tray menu")
        except AssertionError as error:
            raise AssertionError(f"{error}\n{self.describe(icon)}") from None

    def describe(self, icon):
        """Where the pointer is and over what, and our visible windows: for a failure's message."""
        lines = ["pointer: " + " ".join(run("xdotool", "getmouselocation", "--shell", check=False).split())]
        under = run("xdotool", "getmouselocation", check=False).rpartition("window:")[2].strip()
        if under:
            lines.append(f"window under the pointer: {under} "
                         f"{run('xdotool', 'getwindowname', under, check=False)!r}")
        lines.append(f"tray icon {icon}: {self.geometry(icon)}, viewable {self.is_viewable(icon)}")
        for window in self.windows():
            lines.append(f"our visible window {window}: {self.geometry(window)} "
                         f"{run('xdotool', 'getwindowname', str(window), check=False)!r}")
        return "\n".join(lines)

    def is_viewable(self, window):
        out = run("xwininfo", "-id", str(window), check=False)
        return "IsViewable" in out

    def popup_menu(self):
        """A visible window of ours that is neither the main window nor the tray icon (the open menu)."""
        for w in self.windows():
            geometry = self.geometry(w)
            if geometry is not None and geometry[2:] != MAIN_WINDOW_SIZE and geometry[2] > 64 and \
                    run("xdotool", "getwindowname", str(w), check=False) != "Splash Screen":
                return w
        return None

    def geometry(self, window):
        """(x, y, width, height) of a window's client area on the screen (xdotool's position is off by the
        frame under a reparenting window manager; xwininfo's absolute position is right), or None for a window
        that has gone meanwhile (the splash screen closes by itself)."""
        out = run("xwininfo", "-id", str(window), check=False)
        values = {}
        for line in out.splitlines():
            if ":" in line:
                key, _, value = line.strip().partition(":")
                values[key.strip()] = value.strip()
        try:
            return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
                    int(values["Width"]), int(values["Height"]))
        except KeyError:
            return None

    def close_window(self, window):
        """Closes a window the way the user does: the window manager's close (Alt+F4)."""
        # Real key events (XTEST) to the active window: openbox's Alt+F4 binding does not see sent events.
        run("xdotool", "windowactivate", "--sync", str(window))
        run("xdotool", "key", "alt+F4")

    def wait(self, timeout=15):
        """The exit code; a process still running after the timeout is killed and fails the test."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            raise AssertionError(f"quivvoPad still running {timeout} s after it was told to end")
        finally:
            self.stdout, self.stderr = self.process.communicate()

    def stop(self):
        if self.process.poll() is None:
            self.process.kill()
        if self.process.stdout and not self.process.stdout.closed:
            self.stdout, self.stderr = self.process.communicate()  # reaps it and closes both pipes


def refuse_a_shared_display():
    """The tests move the pointer, click and close windows: on someone's own desktop they would do it to that
    person's session. They run only on the display scripts/desktop-session.sh made for them."""
    private = os.environ.get("QUIVVO_PRIVATE_DISPLAY")
    if not private or private != os.environ.get("DISPLAY"):
        raise AssertionError(f"refusing to run on the display {os.environ.get('DISPLAY')!r}: it is not the private "
                             "one of scripts/desktop-session.sh (run the tests through it)")


class QuivvoTestCase(unittest.TestCase):
    def setUp(self):
        self.assertTrue(BINARY and os.path.exists(BINARY), "QUIVVO_BIN must name the built binary")
        self.assertTrue(os.environ.get("DISPLAY"), "end-to-end tests need the private X display")
        refuse_a_shared_display()
        self.profile = Profile()
        self.apps = []

    def tearDown(self):
        for app in self.apps:
            app.stop()
        self.profile.remove()

    def run(self, result=None):
        """Runs the test; when it fails, what the programs it started wrote to standard error follows the failure
        in the log."""
        if result is None:
            return super().run(result)
        failed_before = len(result.failures) + len(result.errors)
        outcome = super().run(result)
        if len(result.failures) + len(result.errors) > failed_before:
            for app in getattr(self, "apps", []):
                stderr = getattr(app, "stderr", None)
                if stderr:
                    sys.stderr.write(f"--- standard error of quivvoPad (pid {app.process.pid}) in {self.id()}:\n"
                                     f"{stderr.rstrip()}\n---\n")
        return outcome

    def start(self, **env):
        app = App(self.profile, **env)
        self.apps.append(app)
        return app
