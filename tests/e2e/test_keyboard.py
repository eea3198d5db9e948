"""The program used with the keyboard alone, on a private X desktop of the test's own: every key goes in through
XTEST (xdotool key) and the pointer is never moved or clicked. From the main window the menu picture is reached
with Tab and opens the menu with Space, the Menu key and Shift+F10; Settings, the rules page, About, the update
dialog (whose check runs against a local HTTPS server) and Pause and Resume are each reached and used from there.
What happened is read from the settings file written, the windows shown (looked up by the program's process
and their visibility) and --status --json."""

import json
import os
import shutil
import subprocess
import sys
import time
import unittest

from presence import PrivateXDesktop, stop_process
from quivvo_e2e import BINARY, Profile, prime_keyboard, wait_until
from wayland_e2e import SessionBus

UPDATE_BINARY = os.environ.get("QUIVVO_UPDATE_BIN", "")

MISSING = [tool for tool in ("Xvfb", "openbox", "xdotool", "xwininfo", "openssl", "unshare") if not shutil.which(tool)]
# What a screen reader reads: Debian's pyatspi, for Debian's own Python, and the accessibility bus.
SYSTEM_PYTHON = "/usr/bin/python3"
AT_SPI_BUS = "/usr/libexec/at-spi-bus-launcher"
PRESS_LINK = r"""
import sys, pyatspi
wanted = sys.argv[1]
def find(node, depth=0):
    if node is None or depth > 40:
        return None
    if node.name == wanted:
        return node
    for i in range(node.childCount):
        found = find(node.getChildAtIndex(i), depth + 1)
        if found is not None:
            return found
    return None
desktop = pyatspi.Registry.getDesktop(0)
apps = [desktop.getChildAtIndex(i) for i in range(desktop.childCount)]
link = None
for app in apps:
    if app is not None and app.name == "quivvoPad":
        link = find(app)
        if link is not None:
            break
if link is None:
    print("none")
    sys.exit(2)
action = link.queryAction()
names = [action.getName(i) for i in range(action.nActions)]
print(link.getRoleName() + "|" + ",".join(names) + "|" + str(link.getState().contains(pyatspi.STATE_FOCUSABLE)))
sys.stdout.flush()
if len(sys.argv) > 2:
    action.doAction([n.lower() for n in names].index("press"))
"""

SETTINGS_TITLE = "quivvoPad Settings"
RULES_TITLE = "quivvoPad - When To Pause"
ABOUT_TITLE = "About"
UPDATE_TITLE = "quivvoPad - Check For Update"


@unittest.skipIf(MISSING, "needs " + ", ".join(MISSING) + " installed")
class KeyboardOnly(unittest.TestCase):
    def setUp(self):
        if not (UPDATE_BINARY and os.path.exists(UPDATE_BINARY)):
            self.skipTest("the update-check build (QUIVVO_UPDATE_BIN) is missing")
        probe = subprocess.run(["unshare", "--mount", "true"], capture_output=True)
        if probe.returncode != 0:
            self.skipTest("no private mount namespace here (unshare --mount needs root): " + probe.stderr.decode())
        self.assertTrue(BINARY and os.path.exists(BINARY), "QUIVVO_BIN must name the built binary")
        self.desktop = PrivateXDesktop()
        self.addCleanup(self.desktop.stop)
        prime_keyboard(self.desktop.display)
        self.profile = Profile()
        self.addCleanup(self.profile.remove)
        # The update dialog's server: its module lives beside the update test's; a free port, handed to the program.
        sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
        from test_update import UpdateServer
        self.server = UpdateServer(document=b"1.6.0.0\nhttps://example.invalid/quivvoPad.zip\nThe same.\n")
        self.addCleanup(self.server.stop)
        self.app = None

    def tearDown(self):
        if self.app is not None and self.app.poll() is None:
            stop_process(self.app)

    # The desktop and the program.

    def x(self, *args, check=True):
        return self.desktop.run(*args, check=check)

    def keys(self, *names):
        """Real key presses through XTEST to whatever window has the keyboard focus: what a user types."""
        self.x("xdotool", "key", "--delay", "120", *names)

    def environment(self):
        env = self.profile.environment(DISPLAY=self.desktop.display, QUIVVO_TEST_UPDATE_URL=self.server.url,
                                       **getattr(self, "bus_environment", {}))
        for name in ("WAYLAND_DISPLAY", "XDG_SESSION_ID", "QT_QPA_PLATFORM"):
            env.pop(name, None)
        return env

    def start_accessibility_bus(self):
        """A session bus of the test's own with the accessibility bus on it, and Qt told to serve it."""
        bus = SessionBus()
        self.addCleanup(bus.stop)
        self.bus_environment = {"DBUS_SESSION_BUS_ADDRESS": bus.address,
                                "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1", "NO_AT_BRIDGE": "0"}
        launcher = subprocess.Popen([AT_SPI_BUS, "--launch-immediately"], env=self.environment(),
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(stop_process, launcher)
        wait_until(lambda: "org.a11y.Bus" in subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
             "org.freedesktop.DBus.ListNames"], env=self.environment(), capture_output=True, text=True).stdout,
            10, interval=0.1, what="the accessibility bus")

    def read_link(self, name, press=False):
        """The link as a screen reader finds it: its role, its actions and whether it takes the focus; with
        @p press, its press action done as the screen reader's user asks for it."""
        args = [SYSTEM_PYTHON, "-c", PRESS_LINK, name] + (["press"] if press else [])
        result = subprocess.run(args, env=self.environment(), capture_output=True, text=True, timeout=60)
        return result.stdout.strip()

    def start(self):
        self.profile.write_ini("[Settings]\nMinutes=5\nPixels=10\n")
        # The update build trusts the server's throwaway authority only: /etc/ssl/certs is replaced by a folder
        # holding just that one, in a mount namespace of the program's own.
        script = 'mount --bind "$1" /etc/ssl/certs && exec "$2"'
        self.app = subprocess.Popen(["unshare", "--mount", "--propagation", "private", "sh", "-c", script, "sh",
                                     self.server.certs, UPDATE_BINARY], env=self.environment(),
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # The process that makes the windows is the one unshare and sh become by exec: the same process id.
        wait_until(lambda: self.status(check=False), 20, interval=0.2, what="an answer to --status")

    def status(self, check=True):
        result = subprocess.run([BINARY, "--status", "--json"], env=self.environment(), capture_output=True,
                                text=True, timeout=20)
        if result.returncode not in (0, 1):
            if check:
                raise AssertionError(f"--status failed: {result.stderr}")
            return None
        return json.loads(result.stdout)

    def shown_windows(self):
        """The program's windows that are mapped and can be seen, with their titles and sizes. Qt keeps a hidden
        helper window under the program's title, so visibility is asked of the X server, not the title alone."""
        out = self.x("xdotool", "search", "--onlyvisible", "--pid", str(self.app.pid), check=False)
        shown = []
        for window in out.split():
            info = self.x("xwininfo", "-id", window, check=False)
            if "IsViewable" not in info:
                continue
            values = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
            size = (int(values.get("Width", "0")), int(values.get("Height", "0")))
            title = self.x("xdotool", "getwindowname", window, check=False)
            shown.append((int(window), title, size))
        return shown

    def window_titled(self, title, timeout=15):
        def find():
            for window, name, size in self.shown_windows():
                if name == title and size[0] > 64:
                    return window
            return None
        return wait_until(find, timeout, interval=0.1, what=f"a shown window titled {title!r}")

    def gone(self, window, timeout=15):
        wait_until(lambda: window not in [w for w, _, _ in self.shown_windows()], timeout, interval=0.1,
                   what=f"window {window} to close")

    def main_window(self):
        def find():
            for window, name, size in self.shown_windows():
                if name == "quivvoPad" and size == (335, 119):
                    return window
            return None
        return wait_until(find, 20, interval=0.1, what="the main window")

    def menu(self):
        """The open pop-up menu: a shown window of ours that is no dialog and not the main window."""
        for window, name, size in self.shown_windows():
            if size != (335, 119) and size[0] > 64 and name not in (SETTINGS_TITLE, RULES_TITLE, ABOUT_TITLE,
                                                                     UPDATE_TITLE, "Splash Screen"):
                return window
        return None

    def focused(self):
        return int(self.x("xdotool", "getwindowfocus", "-f"))

    def settings(self):
        return self.profile.read_ini()["Settings"]

    def open_menu(self, *keys):
        """From the main window: Tab to the picture, then the keys that open its menu."""
        wait_until(lambda: self.focused() == self.main, 10, interval=0.1, what="the main window to have the focus")
        self.keys("Tab", *keys)
        return wait_until(self.menu, 5, interval=0.1, what="the menu opened with " + " ".join(keys))

    def close_menu(self, menu):
        self.keys("Escape")
        self.gone(menu, 5)

    # The walk.

    def test_every_window_and_the_pause_by_keyboard_alone(self):
        self.start()
        self.main = self.main_window()
        self.x("xdotool", "windowactivate", "--sync", str(self.main))

        # Each of the three keys opens the menu on the picture; Escape closes it again.
        for keys in (["space"], ["Menu"], ["shift+F10"]):
            self.close_menu(self.open_menu(*keys))

        # Settings (the second item: the menu opens on the first): each control changed from the keyboard.
        self.open_menu("Return")
        self.keys("Down", "Return")
        settings = self.window_titled(SETTINGS_TITLE)
        wait_until(lambda: self.focused() == settings, 10, interval=0.1, what="the settings dialog's focus")
        self.keys("space")                                   # run at log-on
        wait_until(lambda: self.settings().get("AutoStart") == "1", 5, what="AutoStart stored")
        self.keys("Tab", "space")                            # minimize at start-up
        wait_until(lambda: self.settings().get("StartUpMinimized") == "1", 5, what="StartUpMinimized stored")
        self.keys("Tab", "Up", "Up", "Tab")                  # every 5 minutes becomes 7
        wait_until(lambda: self.settings().get("Minutes") == "7", 5, what="Minutes=7 stored")
        self.keys("Down", "Tab")                             # 10 pixels become 9
        wait_until(lambda: self.settings().get("Pixels") == "9", 5, what="Pixels=9 stored")
        style = self.settings().get("Style")
        self.keys("Down")                                    # the next theme in the list
        wait_until(lambda: self.settings().get("Style") not in (None, style), 5, what="another theme stored")
        self.keys("Tab", "Tab", "space")                     # past Close to stealth mode
        wait_until(lambda: self.settings().get("StealthMode") == "1", 5, what="StealthMode stored")

        # "When to pause…" with Enter: the rules page, changed and closed from the keyboard.
        self.keys("Tab", "Return")
        rules = self.window_titled(RULES_TITLE)
        wait_until(lambda: self.focused() == rules, 10, interval=0.1, what="the rules page's focus")
        self.keys("space")
        wait_until(lambda: self.settings().get("PauseWhenLocked") == "0", 5, what="PauseWhenLocked=0 stored (on by default)")
        # Past the battery and working-hours switches (their details are disabled while they are off) to the rules
        # that keep awake only while it matters, each changed from the keyboard.
        self.keys("Tab", "Tab", "Tab", "space")              # only while one of these programs runs
        wait_until(lambda: self.settings().get("OnlyWhileProgramsRun") == "1", 5, what="OnlyWhileProgramsRun stored")
        self.keys("Tab")                                     # the programs' names, enabled by the switch
        self.x("xdotool", "type", "--delay", "60", " teams, zoom ")
        self.keys("Tab")
        wait_until(lambda: self.settings().get("Programs") == "teams, zoom", 5, what="Programs stored trimmed")
        # Neither program runs here, and this desktop has one screen: those two rules go off again, so that the
        # pause from the menu below starts from an active program.
        self.keys("shift+Tab", "shift+Tab", "space")
        wait_until(lambda: self.settings().get("OnlyWhileProgramsRun") == "0", 5, what="OnlyWhileProgramsRun off")
        self.assertEqual(self.settings().get("Programs"), "teams, zoom")
        self.keys("Tab", "space")                            # pause while a full-screen window is in front
        wait_until(lambda: self.settings().get("PauseWhenFullScreen") == "1", 5, what="PauseWhenFullScreen stored")
        self.keys("Tab", "space")                            # only while an external display is connected
        wait_until(lambda: self.settings().get("OnlyWhenDocked") == "1", 5, what="OnlyWhenDocked stored")
        self.keys("space")
        wait_until(lambda: self.settings().get("OnlyWhenDocked") == "0", 5, what="OnlyWhenDocked off again")
        self.keys("Tab", "space")                            # stop after I have been away for
        wait_until(lambda: self.settings().get("StopWhenAway") == "1", 5, what="StopWhenAway stored")
        self.keys("Tab", "Up")                               # 4 hours become 5
        wait_until(lambda: self.settings().get("StopWhenAwayHours") == "5", 5, what="StopWhenAwayHours=5 stored")
        self.keys("Tab", "space")                            # pause or resume with a shortcut
        wait_until(lambda: self.settings().get("ToggleShortcut") == "1", 5, what="ToggleShortcut stored")
        self.keys("Tab", "ctrl+shift+k")                     # the keys, taken once the box has waited its second
        wait_until(lambda: self.settings().get("ToggleShortcutKeys") == "Ctrl+Shift+K", 5,
                   what="ToggleShortcutKeys=Ctrl+Shift+K stored")
        self.keys("Tab", "space")                            # Tab leaves the key box: the notifications switch
        wait_until(lambda: self.settings().get("ToggleNotifications") == "0", 5, what="ToggleNotifications=0 stored")
        self.assertEqual(self.settings().get("ToggleShortcutKeys"), "Ctrl+Shift+K")
        self.keys("Escape")
        self.gone(rules)
        self.assertIn(settings, [w for w, _, _ in self.shown_windows()], "closing the rules closed the settings")
        wait_until(lambda: self.focused() == settings, 10, interval=0.1, what="the settings dialog's focus again")
        self.keys("Escape")
        self.gone(settings)

        # About, closed with its Close button (Space on the focused button).
        self.open_menu("space")
        self.keys("Down", "Down", "Return")
        about = self.window_titled(ABOUT_TITLE)
        wait_until(lambda: self.focused() == about, 10, interval=0.1, what="the About box's focus")
        self.keys("Escape")
        time.sleep(0.5)
        self.assertIn(about, [w for w, _, _ in self.shown_windows()], "Escape closed the About box")
        self.keys("space")
        self.gone(about)

        # The update dialog: the notes first, Tab to "CHECK FOR UPDATES", Enter starts a check.
        self.open_menu("space")
        self.keys("Down", "Down", "Down", "Return")
        update = self.window_titled(UPDATE_TITLE)
        wait_until(lambda: self.focused() == update, 10, interval=0.1, what="the update dialog's focus")
        self.assertEqual(self.server.requests(), [])
        self.keys("Tab", "Return")
        wait_until(lambda: self.server.requests(), 15, interval=0.1, what="the check's request after Tab, Enter")
        self.assertEqual(self.server.requests(), ["GET /quivvoUpdate.txt"])
        # Tab and Shift+Tab go round the notes and the link, never held in the notes: after two more Tabs the
        # link has the focus again and Enter checks once more.
        time.sleep(1.5)
        self.keys("Tab", "Tab", "Return")
        wait_until(lambda: len(self.server.requests()) == 2, 15, interval=0.1, what="a second check after Tab, Tab")
        time.sleep(1.5)
        self.keys("shift+Tab", "shift+Tab", "Return")
        wait_until(lambda: len(self.server.requests()) == 3, 15, interval=0.1,
                   what="a third check after Shift+Tab, Shift+Tab")
        time.sleep(1.5)
        # Closed by the window manager's keyboard command.
        self.keys("alt+F4")
        self.gone(update)

        # Pause from the menu ("Pause" is its last item, reached upwards from the first), then Resume.
        self.assertEqual(self.status()["state"], "active")
        self.open_menu("shift+F10")
        self.keys("Up", "Right", "Return")                   # Pause, then its first entry: 15 minutes
        wait_until(lambda: self.status()["state"] == "paused", 10, interval=0.2, what="the pause from the menu")
        self.assertEqual(self.status()["rule"], "pause")
        self.open_menu("space")
        self.keys("Up", "Return")                            # "Resume", below "Pause" while paused
        wait_until(lambda: self.status()["state"] == "active", 10, interval=0.2, what="the resume from the menu")

        # Quit, the last item before the pause entries, ends the program with success.
        self.open_menu("space")
        self.keys("Up", "Up", "Return")
        self.assertEqual(self.app.wait(15), 0)


    def test_the_links_are_links_a_screen_reader_can_press(self):
        missing = [path for path in (SYSTEM_PYTHON, AT_SPI_BUS) if not os.path.exists(path)]
        probe = subprocess.run([SYSTEM_PYTHON, "-c", "import pyatspi"], capture_output=True) if not missing else None
        if missing or probe.returncode != 0:
            self.skipTest("needs at-spi2-core and python3-pyatspi installed")
        self.start_accessibility_bus()
        self.start()
        self.main = self.main_window()
        self.x("xdotool", "windowactivate", "--sync", str(self.main))

        self.open_menu("space")
        self.keys("Down", "Return")
        settings = self.window_titled(SETTINGS_TITLE)
        reading = wait_until(lambda: (lambda r: r if r.startswith("link") else None)(
            self.read_link("When to pause…")), 20, interval=0.5, what="the rules link read as a link")
        role, actions, focusable = reading.split("|")
        self.assertIn("press", actions.lower().split(","))
        self.assertEqual(focusable, "True")
        self.read_link("When to pause…", press=True)
        rules = self.window_titled(RULES_TITLE)
        wait_until(lambda: self.focused() == rules, 10, interval=0.1, what="the rules page's focus")
        self.keys("Escape")
        self.gone(rules)
        wait_until(lambda: self.focused() == settings, 10, interval=0.1, what="the settings dialog's focus again")
        self.keys("Escape")
        self.gone(settings)

        self.open_menu("space")
        self.keys("Down", "Down", "Down", "Return")
        update = self.window_titled(UPDATE_TITLE)
        wait_until(lambda: self.focused() == update, 10, interval=0.1, what="the update dialog's focus")
        reading = wait_until(lambda: (lambda r: r if r.startswith("link") else None)(
            self.read_link("CHECK FOR UPDATES")), 20, interval=0.5, what="the check link read as a link")
        self.assertIn("press", reading.split("|")[1].lower().split(","))
        self.assertEqual(self.server.requests(), [])
        self.read_link("CHECK FOR UPDATES", press=True)
        wait_until(lambda: self.server.requests(), 15, interval=0.1, what="the check the screen reader pressed")
        time.sleep(1.5)
        self.keys("alt+F4")
        self.gone(update)


if __name__ == "__main__":
    unittest.main()
