"""The Windows installer and program under Wine, on the private X desktop of scripts/desktop-session.sh.

The installer installs silently into a private Wine prefix; the installed program starts, keeps the system from
going idle once a minute (as Wine's GetLastInputInfo tells a probe of ours), writes its settings file and the
run-at-log-on value; the uninstaller removes the program and leaves both of those alone.

    QUIVVO_WINDOWS_SETUP=<quivvoPad-x-setup.exe> python3 test_windows_e2e.py

Exits 77 with one line saying why when the installer, the cross-built Qt, Wine or the desktop is missing.
"""

import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(SOURCE, "tests", "e2e"))
from quivvo_e2e import run, settings_file, wait_until  # noqa: E402  (the desktop helpers the Linux end-to-end tests use)

SETUP = os.environ.get("QUIVVO_WINDOWS_SETUP", "")
SKIP = 77

# The main window's picture that opens the menu, and the settings dialog's run-at-log-on switch, in client
# coordinates from their layouts (Wine runs at 96 DPI, where layout pixels are screen pixels).
IMAGE2_CENTRE = (293 + 16, 76 + 16)
AUTO_START_SWITCH = (191 + 20, 29 + 10)
DIALOG_TITLE = "quivvoPad Settings"
RUN_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Run"
UNINSTALL_KEY = r"HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\quivvoPad"


def session_watch_class():
    """The class of the hidden window that hears the session's lock and unlock, as the program registers it."""
    header = os.path.join(SOURCE, "src", "platform", "win", "WinSessionWatch.h")
    with open(header, encoding="utf-8") as f:
        match = re.search(r'\bsessionWatchWindowClass\[\]\s*=\s*L"([^"]+)"', f.read())
    if match is None:
        raise RuntimeError(f"{header} no longer names the session watch's window class")
    return match.group(1)


EXPECTED_VERSION = {
    "fixed_file_version": "1.6.0.0",
    "fixed_product_version": "1.6.0.0",
    "translation": "040904E4",
    "CompanyName": "Brambleworth",
    "FileDescription": "quivvoPad",
    "FileVersion": "1.6.0.0",
    "InternalName": "quivvoPad 1.6.0.0",
    "LegalCopyright": "Copyright \u00a9 2024 Brambleworth",
    "LegalTrademarks": "quivvoPad is a trademark of Brambleworth",
    "OriginalFilename": "quivvoPad",
    "ProductName": "quivvoPad",
    "ProductVersion": "1.6.0.0",
    "Comments": "Brambleworth - Keeping your desk awake while you step away",
}


def missing_prerequisite():
    """Why this test cannot run here, or None."""
    if not SETUP or not os.path.isfile(SETUP):
        return f"no Windows installer at '{SETUP}' (scripts/package-windows.sh builds it)"
    check = subprocess.run([os.path.join(SOURCE, "scripts", "build-windows-qt.sh"), "--check"],
                           capture_output=True, text=True)
    if check.returncode != 0:
        return "no cross-built Qt for Windows (scripts/build-windows-qt.sh builds it)"
    for tool in ("wine", "wineserver", "winepath", "x86_64-w64-mingw32-gcc-posix", "xdotool"):
        if shutil.which(tool) is None:
            return f"{tool} is not installed"
    if not os.environ.get("DISPLAY"):
        return "no X display (run under scripts/desktop-session.sh)"
    if os.environ.get("QUIVVO_PRIVATE_DISPLAY") != os.environ.get("DISPLAY"):
        raise SystemExit(f"refusing to run on the display {os.environ.get('DISPLAY')!r}: it is not the private one "
                         "of scripts/desktop-session.sh (run the tests through it)")
    return None


class WindowsPackage(unittest.TestCase):
    """One prefix for the whole sequence: each step builds on the one before, as a user's machine does."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="quivvo-wine-")
        cls.env = dict(os.environ, WINEPREFIX=os.path.join(cls.work, "prefix"), WINEDEBUG="-all",
                       WINEDLLOVERRIDES="mscoree,mshtml=", LC_ALL="C.UTF-8")
        cls.app = None
        try:
            cls.prepare()
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def prepare(cls):
        cls.probe_exe = os.path.join(cls.work, "winprobe.exe")
        subprocess.run(["x86_64-w64-mingw32-gcc-posix", "-municode", "-O2", "-static", "-o", cls.probe_exe,
                        os.path.join(HERE, "winprobe.c"), "-lversion"], check=True)
        # The prefix is made first (its server ends by itself a few seconds later); then one server stays for
        # the whole run, so every program sees the same input state and starts quickly.
        cls.wine("wineboot", "-u", timeout=300)
        subprocess.run(["wineserver", "-w"], env=cls.env, check=True, timeout=120)
        subprocess.run(["wineserver", "-p"], env=cls.env, check=True, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        cls.appdata = cls.windows_folder("%APPDATA%")
        cls.local_appdata = cls.windows_folder("%LOCALAPPDATA%")
        cls.install_dir = os.path.join(cls.local_appdata, "Programs", "quivvoPad")
        cls.exe = os.path.join(cls.install_dir, "quivvoPad.exe")
        cls.ini = settings_file(cls.appdata)
        cls.shortcut = os.path.join(cls.appdata, "Microsoft", "Windows", "Start Menu", "Programs", "quivvoPad.lnk")

    @classmethod
    def tearDownClass(cls):
        if cls.app is not None and cls.app.poll() is None:
            cls.app.kill()
            cls.app.wait()
        subprocess.run(["wineserver", "-k"], env=cls.env, check=False)
        shutil.rmtree(cls.work, ignore_errors=True)

    @classmethod
    def wine(cls, *args, check=True, timeout=120):
        """Runs a Windows program to its end. Its output goes through files: Wine's helper processes inherit
        the descriptors and keep a pipe open long after the program has ended."""
        with tempfile.TemporaryFile(dir=cls.work) as out, tempfile.TemporaryFile(dir=cls.work) as err:
            process = subprocess.Popen(["wine", *args], env=cls.env, stdin=subprocess.DEVNULL, stdout=out,
                                       stderr=err)
            try:
                returncode = process.wait(timeout)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
                raise AssertionError(f"wine {' '.join(args)} still running after {timeout} s")
            out.seek(0)
            err.seek(0)
            result = subprocess.CompletedProcess(args, returncode, out.read(), err.read())
        if check and result.returncode != 0:
            raise AssertionError(f"wine {' '.join(args)} exited {result.returncode}: "
                                 f"{result.stderr.decode(errors='replace')}")
        return result

    @classmethod
    def windows_folder(cls, variable):
        windows = cls.wine("cmd", "/c", "echo", variable).stdout.decode().strip()
        return subprocess.run(["winepath", "-u", windows], env=cls.env, check=True, capture_output=True,
                              text=True).stdout.strip()

    def windows_path(self, path):
        return subprocess.run(["winepath", "-w", path], env=self.env, check=True, capture_output=True,
                              text=True).stdout.strip()

    def slow_ask(self, request):
        """One request over the program's named pipe from a client that waits 700 ms before it reads."""
        return dict(line.split("=", 1) for line in self.probe("ask", self.pipe_name(), request, "700").splitlines())

    def pipe_name(self):
        """The program's pipe, named as Qt names a local server: its name, made of the user's local application-data
        folder (the channel's private folder on Windows) and the display, which Wine hands on from the desktop it
        runs on. Wine lists no pipes."""
        folder = self.wine("cmd", "/c", "echo", "%LOCALAPPDATA%").stdout.decode().strip().replace("\\", "/")
        display = re.sub(r"[^A-Za-z0-9._-]", "_", os.environ["DISPLAY"])
        return "\\\\.\\pipe\\" + f"{folder}/quivvoPad-{display}.socket"

    def probe(self, *args):
        return self.wine(self.probe_exe, *args, timeout=150).stdout.decode("utf-8")

    def registry_value(self, key, name):
        """The data of a string value, or None when the value (or its key) is absent."""
        result = self.wine("reg", "query", key, "/v", name, check=False)
        if result.returncode != 0:
            return None
        for line in result.stdout.decode(errors="replace").splitlines():
            parts = line.strip().split(None, 2)
            if len(parts) == 3 and parts[0] == name and parts[1] == "REG_SZ":
                return parts[2]
        return None

    def window_titled(self, title):
        """A visible window of that title larger than a tray icon, or None."""
        for window in run("xdotool", "search", "--onlyvisible", "--name", f"^{title}$", check=False).split():
            shell = run("xdotool", "getwindowgeometry", "--shell", window, check=False)
            values = dict(line.split("=", 1) for line in shell.splitlines() if "=" in line)
            if int(values.get("WIDTH", 0)) > 64 and int(values.get("HEIGHT", 0)) > 64:
                return int(window)
        return None

    def click(self, window, point):
        run("xdotool", "mousemove", "--window", str(window), str(point[0]), str(point[1]))
        time.sleep(0.3)
        run("xdotool", "click", "1")

    def test_1_silent_installation(self):
        self.wine(SETUP, "/S")
        for name in ("quivvoPad.exe", "uninstall.exe", "Qt6Core.dll", "Qt6Gui.dll", "Qt6Widgets.dll",
                     "Qt6Network.dll", os.path.join("platforms", "qwindows.dll"),
                     os.path.join("imageformats", "qjpeg.dll"), os.path.join("tls", "qschannelbackend.dll")):
            self.assertTrue(os.path.isfile(os.path.join(self.install_dir, name)), name)
        # The program shows no SVG: every picture is PNG or JPEG.
        for name in ("Qt6Svg.dll", os.path.join("imageformats", "qsvg.dll")):
            self.assertFalse(os.path.exists(os.path.join(self.install_dir, name)), name)
        self.assertTrue(os.path.isfile(self.shortcut), "Start-menu shortcut")
        self.assertEqual(self.registry_value(UNINSTALL_KEY, "DisplayName"), "quivvoPad")
        self.assertEqual(self.registry_value(UNINSTALL_KEY, "UninstallString"),
                         f'"{self.windows_path(os.path.join(self.install_dir, "uninstall.exe"))}"')
        self.assertFalse(os.path.exists(self.ini), "the installer writes no settings")

    def test_2_resources_of_the_installed_program(self):
        target = self.windows_path(self.exe)
        fields = dict(line.split("=", 1) for line in self.probe("version", target).splitlines())
        self.assertEqual(fields, EXPECTED_VERSION)
        resources = dict(line.split("=", 1) for line in self.probe("resources", target).splitlines())
        self.assertEqual(resources["icon_images"], "16x16@32,32x32@32,48x48@32,64x64@32,128x128@32,256x256@32")
        manifest = resources["manifest"]
        for part in ('<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">'
                     'PerMonitorV2, PerMonitor</dpiAwareness>',
                     'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"',
                     '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>',
                     '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>'):
            self.assertIn(part, manifest)

    def test_3_runs_nudges_and_registers_for_log_on(self):
        os.makedirs(os.path.dirname(self.ini), exist_ok=True)
        with open(self.ini, "wb") as f:
            f.write("[Settings]\r\nMinutes=1\r\nStealthMode=1\r\n".encode("cp1252"))
        cls = type(self)
        cls.app = subprocess.Popen(["wine", self.exe], env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        window = wait_until(lambda: self.window_titled("quivvoPad"), 60, what="the main window titled quivvoPad")
        shown = time.monotonic()

        # Nothing but the program touches input now: the idle time grows until its first nudge, a minute after
        # its window came up, and falls under a second there.
        started = time.monotonic() - shown
        watched = self.probe("watch", "75000", "100")
        samples = []
        for line in watched.splitlines():
            elapsed, idle = map(int, line.split())
            samples.append((started + elapsed / 1000, idle))
        drops = [t for (t, idle), (_, before) in zip(samples[1:], samples) if idle < 1000 and before > 5000]
        self.assertEqual(len(drops), 1, f"one nudge expected in 75 s, idle fell at {drops} s")
        self.assertTrue(50 <= drops[0] <= 70, f"the nudge came {drops[0]:.1f} s after the window")
        self.assertGreater(max(idle for t, idle in samples if t < drops[0]), 45000,
                           "the idle time grew undisturbed before the nudge")
        self.assertIsNone(self.app.poll(), "quivvoPad is still running")

        # The settings dialog through the menu, as a user opens it, then run at log-on switched on.
        self.assertIsNone(self.registry_value(RUN_KEY, "quivvoPad"))
        self.click(window, IMAGE2_CENTRE)
        time.sleep(1)
        run("xdotool", "key", "Down", "Down", "Return")
        dialog = wait_until(lambda: self.window_titled(DIALOG_TITLE), 20, what="the settings dialog")
        time.sleep(0.5)
        self.click(dialog, AUTO_START_SWITCH)
        expected = f'"{self.windows_path(self.exe)}"'
        wait_until(lambda: self.registry_value(RUN_KEY, "quivvoPad") == expected, 15, what="the Run value")

        with open(self.ini, "rb") as f:
            settings = f.read().decode("cp1252")
        for line in ("Minutes=1", "StealthMode=1", "AutoStart=1"):
            self.assertIn(line, settings.splitlines())

        run("xdotool", "key", "Escape")
        wait_until(lambda: self.window_titled(DIALOG_TITLE) is None, 15, what="the dialog closed")
        run("xdotool", "windowactivate", "--sync", str(window))
        run("xdotool", "key", "alt+F4")
        self.assertEqual(self.app.wait(30), 0)

    def test_3a_commands_from_the_command_line(self):
        # A program built for the desktop has no console: its answers go to the streams it was given.
        result = self.wine(self.exe, "--status", check=False)
        self.assertEqual(result.returncode, 2, result.stderr)
        self.assertIn(b"quivvoPad: no quivvoPad runs in this session", result.stderr)
        self.assertEqual(self.wine(self.exe, "--pause", "5x", check=False).returncode, 64)
        self.assertRegex(self.wine(self.exe, "--version").stdout.decode(), r"^quivvoPad \d+\.\d+\.\d+\.\d+\r?\n$")

        cls = type(self)
        cls.app = subprocess.Popen(["wine", self.exe], env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        wait_until(lambda: self.window_titled("quivvoPad"), 60, what="the main window titled quivvoPad")

        def status():
            result = self.wine(self.exe, "--status", "--json", check=False)
            self.assertIn(result.returncode, (0, 1), result.stderr)
            state = json.loads(result.stdout)
            self.assertEqual(result.returncode, 0 if state["state"] == "active" else 1)
            return state

        state = wait_until(lambda: self.wine(self.exe, "--status", "--json", check=False).returncode == 0 and status(),
                           30, what="an answer over the named pipe")
        self.assertEqual((state["state"], state["minutes"], state["backend"]), ("active", 1, "win32"))
        self.wine(self.exe, "--pause", "30m")
        state = status()
        self.assertEqual((state["state"], state["reason"] != "", state["nextNudgeInMs"]), ("paused", True, -1))
        line = self.wine(self.exe, "--status", check=False)
        self.assertEqual(line.returncode, 1)
        self.assertTrue(line.stdout.decode().startswith("paused until "), line.stdout)
        self.wine(self.exe, "--toggle")
        self.assertEqual(status()["state"], "active")
        # A client that reads its answer a while after asking still gets it whole: the program leaves the hanging
        # up to the client, since a named pipe's server that disconnects throws away what is still unread.
        self.assertEqual(json.loads(self.slow_ask("status")["reply"])["state"], "active")
        self.wine(self.exe, "--quit")
        self.assertEqual(self.app.wait(30), 0)
        self.assertEqual(self.wine(self.exe, "--status", check=False).returncode, 2)

    def test_3b_a_locked_session_holds_the_movements_back(self):
        # The messages the system sends when the workstation is locked and unlocked, sent to the running program's
        # own window for them (Wine's WTSRegisterSessionNotification never sends any). A settings file without the
        # option pauses while locked; with it turned off, a lock changes nothing.
        watch_class = session_watch_class()
        cls = type(self)
        for pause_when_locked in (None, "0"):
            with self.subTest(PauseWhenLocked=pause_when_locked):
                settings = "[Settings]\r\nMinutes=1\r\nStealthMode=1\r\n"
                if pause_when_locked is not None:
                    settings += f"PauseWhenLocked={pause_when_locked}\r\n"
                with open(self.ini, "wb") as f:
                    f.write(settings.encode("cp1252"))
                cls.app = subprocess.Popen(["wine", self.exe], env=self.env, stdout=subprocess.DEVNULL,
                                           stderr=subprocess.DEVNULL)
                wait_until(lambda: self.wine(self.exe, "--status", "--json", check=False).returncode == 0, 60,
                           what="an answer over the named pipe")

                self.assertEqual(self.probe("session", watch_class, "lock").strip(), "reached=1")
                result = self.wine(self.exe, "--status", "--json", check=False)
                state = json.loads(result.stdout)
                if pause_when_locked is None:
                    self.assertEqual(result.returncode, 1)
                    self.assertEqual((state["state"], state["rule"], state["nextNudgeInMs"]),
                                     ("paused", "screen-locked", -1))
                    self.assertRegex(state["reason"], r"^paused: screen locked since \d{1,2}:\d{2}")
                    self.assertRegex(self.wine(self.exe, "--status", check=False).stdout.decode(),
                                     r"^paused: screen locked since ")
                    # Resume lifts the user's own pause only; the lock goes on holding.
                    self.wine(self.exe, "--resume", check=False)
                    self.assertEqual(json.loads(self.wine(self.exe, "--status", "--json", check=False).stdout)["rule"],
                                     "screen-locked")
                else:
                    self.assertEqual(result.returncode, 0)
                    self.assertEqual((state["state"], state["rule"]), ("active", ""))

                self.assertEqual(self.probe("session", watch_class, "unlock").strip(), "reached=1")
                result = self.wine(self.exe, "--status", "--json", check=False)
                state = json.loads(result.stdout)
                self.assertEqual(result.returncode, 0)
                self.assertEqual((state["state"], state["rule"]), ("active", ""))
                if pause_when_locked is None:
                    # The next movement a whole period after the unlock.
                    self.assertTrue(50_000 <= state["nextNudgeInMs"] <= 60_000, state["nextNudgeInMs"])
                    self.wine(self.exe, "--quit")
                else:
                    # Quit from a slow client: the program ends only once its answer has been read.
                    self.assertEqual(self.slow_ask("quit")["reply"], "ok")
                self.assertEqual(self.app.wait(30), 0)

    def test_4_silent_uninstallation_keeps_the_users_settings(self):
        self.assertTrue(os.path.isfile(self.ini))
        run_value = self.registry_value(RUN_KEY, "quivvoPad")
        self.wine(os.path.join(self.install_dir, "uninstall.exe"), "/S")
        # The uninstaller works from a copy of itself in the temporary folder and returns at once.
        wait_until(lambda: not os.path.exists(self.install_dir), 60, what="the program folder removed")
        self.assertFalse(os.path.exists(self.shortcut), "Start-menu shortcut")
        self.assertIsNone(self.registry_value(UNINSTALL_KEY, "DisplayName"))
        self.assertTrue(os.path.isfile(self.ini), "the settings file stays")
        self.assertEqual(self.registry_value(RUN_KEY, "quivvoPad"), run_value)


if __name__ == "__main__":
    reason = missing_prerequisite()
    if reason:
        print(f"skipped: {reason}")
        sys.exit(SKIP)
    unittest.main(verbosity=2, failfast=True)
