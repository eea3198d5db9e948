"""quivvoPad in each language it ships, and in English, on a private X desktop with a screen reader's bus of its
own: started with LANGUAGE and LANG of the language, it shows that language's captions in the main window, the
settings dialog, the rules dialog, the About box and the update dialog, as AT-SPI reads them; the program
measures every caption on the real screen (its quivvo.app debug report) and none is cut off, the accented,
longer pseudo-language's neither; and in Arabic the idle time still counts up at its right end, reading left to
right."""

import glob
import importlib.util
import os
import shutil
import subprocess
import tempfile
import time
import unittest
import xml.etree.ElementTree as ET

from presence import PrivateXDesktop, stop_process
from quivvo_e2e import BINARY, IMAGE2, Profile, wait_until
from wayland_e2e import SessionBus

HERE = os.path.dirname(os.path.abspath(__file__))
TRANSLATIONS = os.path.join(HERE, "..", "..", "resources", "translations")
AT_SPI_BUS = "/usr/libexec/at-spi-bus-launcher"
# The region each language is most used in, for LANG.
REGIONS = {"de": "DE", "fr": "FR", "es": "ES", "it": "IT", "nl": "NL", "pl": "PL", "ja": "JP", "ar": "EG"}

# Imported once the private buses exist: it connects to the accessibility bus as it is imported.
pyatspi = None
MISSING = [] if importlib.util.find_spec("pyatspi") else ["python3-pyatspi"]
MISSING += [tool for tool in ("Xvfb", "openbox", "xdotool", "dbus-daemon", "import") if not shutil.which(tool)]
if not os.path.exists(AT_SPI_BUS):
    MISSING.append("at-spi2-core")


def shipped():
    """Every language with a .ts file, and its messages: {(context, source): translation}."""
    languages = {}
    for path in sorted(glob.glob(os.path.join(TRANSLATIONS, "quivvoPad_*.ts"))):
        root = ET.parse(path).getroot()
        messages = {}
        for context in root.iter("context"):
            for message in context.iter("message"):
                messages[(context.findtext("name"), message.findtext("source"))] = message.findtext("translation")
        languages[root.get("language")] = messages
    return languages


LANGUAGES = shipped()
# The English texts themselves, which must fit as well: the program's own words where no translation is asked for.
LANGUAGES["en"] = {key: key[1] for key in next(iter(LANGUAGES.values()))}

# What each language must show, by (context, English text).
MAIN_WINDOW = [("TquivvoForm", "Idle Time :")]
SETTINGS_TITLE = ("TfSettings", "quivvoPad Settings")
SETTINGS = [("TfSettings", text) for text in ("Run At Start Up :", "Minimize At Start Up :", "Stealth Mode :",
                                               "Run Every :", "Minutes", "Mouse Move :", "Pixels", "Theme :",
                                               "Close", "When to pause…")]

RULES = [("TfRules", text) for text in ("quivvoPad - When To Pause", "Pause While Locked :", "Pause On Battery :",
                                         "Only Below :", "% charge", "0: at any charge", "Working Hours Only :",
                                         "From :", "To :", "Close")]
ABOUT = [("TfAbout", "About"), ("TfAbout", "Close")]
UPDATE = [("TfUpdate", text) for text in ("quivvoPad - Check For Update", "     quivvoPad Updates",
                                           "CHECK FOR UPDATES", "This Version :", "Available Version :")]


def environment_for(language):
    if language in ("en", "en_XA"):
        locale = "en_US.UTF-8"
    elif "_" in language:
        locale = language + ".UTF-8"
    else:
        locale = f"{language}_{REGIONS[language]}.UTF-8"
    return {"LANGUAGE": language, "LANG": locale, "LC_ALL": "", "LC_MESSAGES": ""}


def names(accessible, depth=0):
    """Every (role, name, extents) below an accessible, itself first."""
    found = []
    try:
        extents = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        box = (extents.x, extents.y, extents.width, extents.height)
    except NotImplementedError:
        box = None
    found.append((accessible.getRoleName(), accessible.name, box))
    if depth < 8:
        for child in accessible:
            if child is not None:
                found += names(child, depth + 1)
    return found


@unittest.skipIf(MISSING, "needs " + ", ".join(MISSING) + " installed")
class Languages(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        global pyatspi
        assert BINARY and os.path.exists(BINARY), "QUIVVO_BIN must name the built binary"
        cls.desktop = PrivateXDesktop()
        cls.processes = []
        cls.bus = None
        try:
            cls.bus = SessionBus()
            cls.bus_address = cls.bus.address
            env = dict(cls.desktop.environment(), DBUS_SESSION_BUS_ADDRESS=cls.bus_address)
            cls.processes.append(subprocess.Popen([AT_SPI_BUS, "--launch-immediately"], env=env,
                                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
            # pyatspi finds the accessibility bus through the session bus it is started on: this test's own.
            os.environ["DISPLAY"] = cls.desktop.display
            os.environ["DBUS_SESSION_BUS_ADDRESS"] = cls.bus_address
            pyatspi = importlib.import_module("pyatspi")
            # What the bus answers for an object that went while the tree was read (a window being made or shut).
            cls.gone = importlib.import_module("gi.repository.GLib").GError
            subprocess.run(["xdotool", "key", "shift"], env=cls.desktop.environment(), check=True)
            time.sleep(0.5)
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        for process in reversed(cls.processes):
            stop_process(process)
            if process.stdout is not None:
                process.stdout.close()
        if cls.bus is not None:
            cls.bus.stop()
        cls.desktop.stop()

    def setUp(self):
        self.profile = Profile()
        self.addCleanup(self.profile.remove)
        self.folder = tempfile.mkdtemp(prefix="quivvo-languages-")
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)

    def start(self, language):
        env = self.profile.environment(DISPLAY=self.desktop.display, DBUS_SESSION_BUS_ADDRESS=self.bus_address,
                                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_ACCESSIBILITY="1",
                                       QT_LOGGING_RULES="quivvo.app.debug=true", **environment_for(language))
        for name in ("WAYLAND_DISPLAY", "XDG_SESSION_ID"):
            env.pop(name, None)
        self.stderr = open(os.path.join(self.folder, "quivvoPad.log"), "w+")
        self.addCleanup(self.stderr.close)
        app = subprocess.Popen([BINARY], env=env, stdout=subprocess.DEVNULL, stderr=self.stderr)
        self.addCleanup(stop_process, app)
        return app

    def log(self):
        self.stderr.seek(0)
        return self.stderr.read()

    def application(self, app):
        def find():
            desktop = pyatspi.Registry.getDesktop(0)
            for child in desktop:
                if child is not None and child.get_process_id() == app.pid:
                    return child
            return None
        return wait_until(find, 20, interval=0.1, what="quivvoPad on the accessibility bus")

    def window_showing(self, accessible, wanted, what):
        """The top-level accessible whose tree holds every text of @p wanted; fails listing what it shows."""
        seen = []

        def find():
            seen.clear()
            for window in accessible:
                if window is None:
                    continue
                try:
                    shown = names(window)
                except self.gone:
                    return None  # read again: the tree changed under the walk
                seen.append([name for _, name, _ in shown if name])
                if all(any(name == text for _, name, _ in shown) for text in wanted):
                    return window, shown
            return None
        try:
            return wait_until(find, 15, interval=0.2, what=what)
        except AssertionError:
            self.fail(f"{what}: wanted {wanted}, the windows show {seen}")

    def x_window(self, app, size):
        def find():
            out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(app.pid)],
                                 env=self.desktop.environment(), capture_output=True, text=True).stdout.split()
            for window in out:
                geometry = self.desktop.run("xdotool", "getwindowgeometry", "--shell", window, check=False)
                fields = dict(line.split("=", 1) for line in geometry.splitlines() if "=" in line)
                if (int(fields.get("WIDTH", 0)), int(fields.get("HEIGHT", 0))) == size:
                    return window
            return None
        return wait_until(find, 15, interval=0.1, what=f"a {size[0]} x {size[1]} window")

    def other_windows(self, app):
        """The visible windows of the program other than its main window: an open menu or dialog."""
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(app.pid)],
                             env=self.desktop.environment(), capture_output=True, text=True).stdout.split()
        others = []
        for window in out:
            geometry = self.desktop.run("xdotool", "getwindowgeometry", "--shell", window, check=False)
            fields = dict(line.split("=", 1) for line in geometry.splitlines() if "=" in line)
            size = (int(fields.get("WIDTH", 0)), int(fields.get("HEIGHT", 0)))
            if size != (335, 119) and size[0] > 64:
                others.append(window)
        return others

    def open_menu_item(self, app, place):
        """Chooses the @p place-th item (1 is "Open") of the menu that the main window's picture opens, once the
        dialogs before it have gone and the menu is there: keys typed before would go elsewhere on a busy machine."""
        window = self.x_window(app, (335, 119))
        wait_until(lambda: not self.other_windows(app), 15, interval=0.1, what="the dialogs closed")
        self.desktop.run("xdotool", "mousemove", "--window", window, str(IMAGE2[0] + 16), str(IMAGE2[1] + 16))
        time.sleep(0.2)
        self.desktop.run("xdotool", "click", "1")
        wait_until(lambda: self.other_windows(app), 15, interval=0.1, what="the menu")
        time.sleep(0.2)
        # Nothing is highlighted when the menu opens: the first Down reaches "Open".
        self.desktop.run("xdotool", "key", *(["Down"] * place), "Return")

    def open_settings(self, app):
        self.open_menu_item(app, 2)

    def click_on(self, shown, name):
        """Clicks the middle of the control whose accessible name is @p name, among the (role, name, extents)."""
        box = next(box for _, text, box in shown if text == name)
        self.desktop.run("xdotool", "mousemove", str(box[0] + box[2] // 2), str(box[1] + box[3] // 2))
        time.sleep(0.2)
        self.desktop.run("xdotool", "click", "1")

    def cut_off_captions(self, windows):
        """The captions the program reported cut off, once it has measured each of @p windows."""
        for window in windows:
            try:
                wait_until(lambda: f"captions measured: {window}" in self.log(), 10, interval=0.1,
                           what=f"the captions of {window} measured")
            except AssertionError:
                measured = [line for line in self.log().splitlines() if "captions measured" in line]
                self.fail(f"the captions of {window} were not measured; measured were {measured}")
        return [line for line in self.log().splitlines() if "caption cut off" in line]

    def idle_time_counts_at_its_right_end(self, app):
        """Two pictures of the idle time two seconds apart: the seconds, which changed, are drawn at the right end
        of the figures, as "00:00:07" reads left to right."""
        window = self.x_window(app, (335, 119))
        # lblIdleTime's place in the main window.
        crop = ["-crop", "77x14+158+88"]

        def picture():
            return subprocess.run(["import", "-silent", "-window", window, *crop, "-depth", "8", "gray:-"],
                                  env=self.desktop.environment(), check=True, capture_output=True).stdout
        before = picture()
        time.sleep(2.2)
        after = picture()
        width = 77
        rows = len(before) // width
        inked = [x for x in range(width) if any(before[y * width + x] < 128 for y in range(rows))]
        changed = [x for x in range(width) if any(before[y * width + x] != after[y * width + x] for y in range(rows))]
        self.assertTrue(inked and changed, f"the idle time shows nothing or does not count: {len(before)} bytes, "
                        f"darkest {min(before, default=None)}, changed {changed}")
        middle = (inked[0] + inked[-1]) / 2
        self.assertGreater(min(changed), middle,
                           f"the idle time changed at columns {changed} of figures from {inked[0]} to {inked[-1]}: "
                           "it reads right to left")

    def check_language(self, language):
        messages = LANGUAGES[language]
        app = self.start(language)
        application = self.application(app)
        main = [messages[key] for key in MAIN_WINDOW]
        self.window_showing(application, main, f"the main window in {language}")
        if language == "ar":
            self.idle_time_counts_at_its_right_end(app)
        self.open_settings(app)
        settings = [messages[SETTINGS_TITLE]] + [messages[key] for key in SETTINGS]
        _, shown = self.window_showing(application, settings, f"the settings dialog in {language}")
        self.click_on(shown, messages[("TfSettings", "When to pause…")])
        self.window_showing(application, [messages[key] for key in RULES], f"the rules dialog in {language}")
        self.assertEqual(self.cut_off_captions(["TquivvoForm", "TfSettings", "TfRules"]), [],
                         f"captions cut off in {language}")
        # Both dialogs close as Escape closes them; the menu then opens the About box and the update dialog, which
        # checks nothing until asked to.
        self.desktop.run("xdotool", "key", "Escape")
        time.sleep(0.3)
        self.desktop.run("xdotool", "key", "Escape")
        time.sleep(0.3)
        self.open_menu_item(app, 3)
        self.window_showing(application, [messages[key] for key in ABOUT], f"the About box in {language}")
        self.assertEqual(self.cut_off_captions(["fAbout"]), [], f"captions cut off in {language}")
        # The About box keeps Escape for itself; the window manager closes it.
        self.desktop.run("xdotool", "key", "alt+F4")
        time.sleep(0.3)
        self.open_menu_item(app, 4)
        self.window_showing(application, [messages[key] for key in UPDATE], f"the update dialog in {language}")
        self.assertEqual(self.cut_off_captions(["fUpdate"]), [], f"captions cut off in {language}")
        app.terminate()
        self.assertEqual(app.wait(timeout=20), 0, self.log())


def add_language_tests():
    for language in LANGUAGES:
        def test(self, language=language):
            self.check_language(language)
        test.__name__ = f"test_{language}"
        test.__doc__ = f"quivvoPad started in {language} shows its captions whole"
        setattr(Languages, test.__name__, test)


add_language_tests()

if __name__ == "__main__":
    unittest.main()
