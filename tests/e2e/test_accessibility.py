"""What a screen reader reads of the real program: its accessible tree over AT-SPI, read with pyatspi as Orca
reads it, on a private X desktop with a session bus and an accessibility bus of the test's own.

The main window, its menu, the settings dialog, the rules page, the About box and the update dialog are opened
the way a user opens them (the picture's menu, the keyboard, a click on the link) and each control is checked
for its role, name, states and actions; a switch is flipped with Space, a number box read with its range, and
the status light followed from idle to active."""

import os
import re
import shutil
import subprocess
import time
import unittest
import warnings

from presence import PrivateXDesktop, stop_process
from quivvo_e2e import IMAGE2, App, Profile, run, wait_until
from wayland_e2e import SessionBus

AT_SPI_BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
try:
    import pyatspi
    from gi.repository import Atspi, GLib
except ImportError:
    pyatspi = None

MISSING = ([] if pyatspi else ["python3-pyatspi"]) + \
    ([] if os.access(AT_SPI_BUS_LAUNCHER, os.X_OK) else ["at-spi2-core"]) + \
    [tool for tool in ("Xvfb", "openbox", "xdotool", "dbus-daemon") if not shutil.which(tool)]

SETTINGS_TITLE = "quivvoPad Settings"
RULES_TITLE = "quivvoPad - When To Pause"
ABOUT_TITLE = "About"
UPDATE_TITLE = "quivvoPad - Check For Update"


def role_name(node):
    """The role's name as the screen reader says it: Debian 13's at-spi2-core says "button" for a push button."""
    name = node.getRoleName()
    return "push button" if name == "button" else name


def pump(seconds=0.0):
    """Lets pyatspi's main loop deliver the events that came in, for at least @p seconds."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= deadline:
            return
        time.sleep(0.02)


def eventually(predicate, timeout, what):
    """wait_until, with the events delivered meanwhile."""
    def pumped():
        pump()
        return predicate()
    return wait_until(pumped, timeout, interval=0.05, what=what)


def states(node):
    return {pyatspi.stateToString(state) for state in node.getState().getStates()}


def actions(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def value(node):
    try:
        v = node.queryValue()
    except NotImplementedError:
        return None
    return (v.currentValue, v.minimumValue, v.maximumValue, v.minimumIncrement)


def labelled_by(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def walk(node):
    found = []
    for child in node:
        if child is not None:
            found.append(child)
            found += walk(child)
    return found


def descendants(node):
    """Everything below @p node; read again when an object goes while the tree is read (a window being made)."""
    for _ in range(10):
        try:
            return walk(node)
        except GLib.GError:
            time.sleep(0.2)
    return walk(node)


def text_of(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, -1)


class Accessibility(unittest.TestCase):
    extra_env = {}
    """One desktop and one set of buses for the class; each test starts its own program."""

    @classmethod
    def setUpClass(cls):
        if MISSING:
            raise unittest.SkipTest("needs " + ", ".join(MISSING) + " installed")
        cls.saved_environment = dict(os.environ)
        # pyatspi calls libatspi's older names for its interfaces; that is its business, not this test's.
        warnings.filterwarnings("ignore", category=DeprecationWarning, module="pyatspi")
        cls.desktop = PrivateXDesktop()
        try:
            cls.session_bus = SessionBus()
            address = cls.session_bus.address
            # This process is the screen reader: pyatspi and the helpers below find the private desktop and
            # buses through the environment, and the program inherits them.
            os.environ.update(DISPLAY=cls.desktop.display, DBUS_SESSION_BUS_ADDRESS=address)
            for name in ("WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS", "QT_QPA_PLATFORM"):
                os.environ.pop(name, None)
            cls.launcher = subprocess.Popen([AT_SPI_BUS_LAUNCHER, "--launch-immediately"],
                                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            wait_until(lambda: "org.a11y.Bus" in run("dbus-send", "--session", "--print-reply",
                                                     "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                     "org.freedesktop.DBus.ListNames", check=False),
                       10, interval=0.1, what="the accessibility bus")
            # Every read goes to the program: a cached name or state would hide what the test is after.
            pyatspi.Registry.getDesktop(0).set_cache_mask(Atspi.Cache.NONE)
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        if getattr(cls, "launcher", None) is not None:
            stop_process(cls.launcher)
        if getattr(cls, "session_bus", None) is not None:
            cls.session_bus.stop()
        cls.desktop.stop()
        os.environ.clear()
        os.environ.update(cls.saved_environment)

    def setUp(self):
        self.assertTrue(os.environ.get("QUIVVO_BIN") and os.path.exists(os.environ["QUIVVO_BIN"]),
                        "QUIVVO_BIN must name the built binary")
        self.profile = Profile()
        self.addCleanup(self.profile.remove)
        # No splash: the main window comes first, and the menu opens at once.
        self.profile.write_ini("[Settings]\nStealthMode=1\nStartUpMinimized=0\n")
        self.events = []
        self.focus_events = []
        self.listened = []
        # Listening from the start: the program learns of a new listener through the registry, a while later.
        self.listen("object:state-changed:checked", "object:state-changed:showing", "object:state-changed:focused",
                    "object:property-change:accessible-value", "object:property-change:accessible-description")
        self.app = App(self.profile, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", **self.extra_env)
        self.addCleanup(self.app.stop)
        self.window = self.app.main_window()
        self.accessible_app = eventually(self.find_application, 20, "quivvoPad on the accessibility bus")

    def tearDown(self):
        for kind in self.listened:
            pyatspi.Registry.deregisterEventListener(self.record, kind)

    def listen(self, *kinds):
        for kind in kinds:
            pyatspi.Registry.registerEventListener(self.record, kind)
            self.listened.append(kind)

    def record(self, event):
        if event.type.startswith("object:state-changed:focused") and event.detail1:
            self.focus_events.append((event.type, event.source))
        try:
            self.events.append((event.type, event.source.name, role_name(event.source), event.detail1,
                                event.any_data))
        except Exception as error:  # an object gone meanwhile
            self.events.append((event.type, None, None, None, repr(error)))

    def find_application(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            application = desktop.getChildAtIndex(index)
            if application is not None and application.name == "quivvoPad" and application.childCount:
                return application
        return None

    def top_level(self, title, timeout=15):
        def find():
            for window in self.accessible_app:
                if window is not None and window.name == title and "showing" in states(window):
                    return window
            return None
        return eventually(find, timeout, f"the window {title!r} in the accessible tree")

    def control(self, window, role, name):
        for node in descendants(window):
            if role_name(node) == role and node.name == name:
                return node
        tree = "\n".join(f"  {role_name(n)} {n.name!r}" for n in descendants(window))
        self.fail(f"no {role} named {name!r} in {window.name!r}; the tree holds:\n{tree}")

    def check_controls(self, window, table):
        """table rows: (role, name, states it has, states it has not, actions it offers, labelled by)."""
        for role, name, has, has_not, offers, label in table:
            with self.subTest(window=window.name, control=name):
                node = self.control(window, role, name)
                self.assertLessEqual(set(has), states(node))
                self.assertFalse(set(has_not) & states(node), f"{name!r} is {set(has_not) & states(node)}")
                self.assertLessEqual(set(offers), set(actions(node)))
                if label is not None:
                    self.assertIn(label, labelled_by(node))

    def open_menu(self):
        """Opens the picture's menu with a click, as test_settings does."""
        run("xdotool", "mousemove", "--window", str(self.window), str(IMAGE2[0] + 16), str(IMAGE2[1] + 16))
        time.sleep(0.2)
        run("xdotool", "click", "1")
        wait_until(self.app.popup_menu, 10, what="the menu")

    def choose(self, downs):
        """Opens the picture's menu and chooses the item @p downs steps down (Open is 1)."""
        self.open_menu()
        run("xdotool", "key", *(["Down"] * downs), "Return")

    # -- the main window ------------------------------------------------------------------------------------------

    def test_main_window_is_a_frame_whose_light_says_its_state_in_words(self):
        frame = self.top_level("quivvoPad")
        self.assertEqual(role_name(frame), "frame")
        # Qt has no AT-SPI role of its own for an indicator: it reads as "unknown", named and with its words.
        self.check_controls(frame, [
            ("unknown", "Status", {"showing", "visible"}, {"focusable"}, set(), None),
            ("label", "Idle Time :", {"showing", "read only"}, set(), set(), None),
        ])
        light = self.control(frame, "unknown", "Status")
        # Nobody has touched the fresh desktop: idle.
        eventually(lambda: light.description == "idle", 10, "the light read as idle")

        # The light is green for the sample that saw the user's input: the pointer keeps moving, as a hand does.
        steps = iter(range(1000))

        def moved_and_active():
            run("xdotool", "mousemove_relative", "--", "3" if next(steps) % 2 else "-3", "0")
            return light.description == "active"
        eventually(moved_and_active, 10, "the light read as active")
        self.assertIn(("object:property-change:accessible-description", "Status", "unknown"),
                      [event[:3] for event in self.events])

        # A pause shows in words too, as the tray icon's tooltip words it.
        until = time.strftime("%H:%M", time.localtime(time.time() + 2 * 3600))
        subprocess.run([os.environ["QUIVVO_BIN"], "--pause-until", until], env=self.profile.environment(),
                       check=True, capture_output=True, timeout=20)
        eventually(lambda: re.fullmatch(r"(active|idle), paused until \S.*", light.description), 10,
                   "the light's words naming the pause")
        self.assertIn(until, light.description)

    def test_menu_items_are_named_by_their_captions(self):
        self.open_menu()
        # A popup is no child of the application: a screen reader meets the menu where the focus goes.
        run("xdotool", "key", "Down")
        item = eventually(lambda: next((source for kind, source in self.focus_events
                                        if role_name(source) == "menu item"), None), 10,
                          "the focus on a menu item")
        self.assertEqual(item.name, "Open")
        menu = item.parent
        self.assertIn(role_name(menu), ("popup menu", "menu"))
        names = [item.name for item in menu if item is not None and role_name(item) == "menu item"]
        for caption in ("Open", "Settings", "About", "Check For Updates", "Quit"):
            with self.subTest(item=caption):
                self.assertIn(caption, names)
        self.assertFalse([name for name in names if "\t" in name or "Ctrl+" in name], names)
        settings = next(item for item in menu if item is not None and item.name == "Settings")
        self.assertIn("press", [name.lower() for name in actions(settings)])
        run("xdotool", "key", "Escape")

    # -- the settings dialog and the rules page -------------------------------------------------------------------

    def test_settings_dialog_reads_as_the_controls_it_shows(self):
        self.choose(2)
        dialog = self.top_level(SETTINGS_TITLE)
        self.assertEqual(role_name(dialog), "dialog")
        self.check_controls(dialog, [
            ("check box", "Run At Start Up :", {"focusable"}, {"checked"}, {"Toggle"},
             "Run At Start Up :"),
            ("check box", "Minimize At Start Up :", {"focusable"}, {"checked"}, {"Toggle"},
             "Minimize At Start Up :"),
            # Stealth mode needs minimize at start-up, which the profile leaves off.
            ("check box", "Stealth Mode :", {"focusable"}, {"checked", "sensitive"}, {"Toggle"}, "Stealth Mode :"),
            ("spin button", "Run Every :", {"focusable"}, set(), set(), "Run Every :"),
            ("spin button", "Mouse Move :", {"focusable"}, set(), set(), "Mouse Move :"),
            # Qt names a combo box on this desktop by the entry it shows; its caption is its label.
            ("combo box", "Windows", {"focusable"}, set(), set(), "Theme :"),
            ("separator", "", set(), set(), set(), None),
            ("push button", "Close", {"focusable"}, set(), set(), None),
        ])
        # Number boxes: value, least, greatest and step.
        self.assertEqual(value(self.control(dialog, "spin button", "Run Every :")), (5, 1, 60, 1))
        self.assertEqual(value(self.control(dialog, "spin button", "Mouse Move :")), (10, 1, 99, 1))
        # Their text, where the focus goes, carries the same name.
        minutes_text = self.control(dialog, "text", "Run Every :")
        self.assertEqual(text_of(minutes_text), "5")

        # Space on the switch that has the focus flips it, and a screen reader hears of it.
        minimize = self.control(dialog, "check box", "Minimize At Start Up :")
        stealth = self.control(dialog, "check box", "Stealth Mode :")
        run("xdotool", "key", "Tab")
        eventually(lambda: "focused" in states(minimize), 10, "the focus on minimize at start-up")
        run("xdotool", "key", "space")
        eventually(lambda: "checked" in states(minimize), 10, "minimize at start-up read as checked")
        eventually(lambda: ("object:state-changed:checked", "Minimize At Start Up :", "check box", 1)
                   in [event[:4] for event in self.events], 10, "the checked event")
        self.assertIn("sensitive", states(stealth))
        # The same through the switch's own action, as a screen reader's command does it.
        minimize.queryAction().doAction(actions(minimize).index("Toggle"))
        eventually(lambda: "checked" not in states(minimize), 10, "minimize at start-up unchecked by its action")

        # Up in the number box: the value a screen reader reads moves, and it is told.
        run("xdotool", "key", "Tab", "Up")
        minutes = self.control(dialog, "spin button", "Run Every :")
        eventually(lambda: value(minutes)[0] == 6, 10, "the interval read as 6")
        eventually(lambda: ("object:property-change:accessible-value", "Run Every :")
                   in [event[:2] for event in self.events], 10, "the value event")

        run("xdotool", "key", "Escape")

    def test_rules_page_reads_as_the_controls_it_shows(self):
        self.choose(2)
        dialog = self.top_level(SETTINGS_TITLE)
        # The rules page, opened by its link.
        link = self.control(dialog, "link", "When to pause…")
        x, y, width, height = link.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        run("xdotool", "mousemove", str(x + width // 2), str(y + height // 2))
        time.sleep(0.2)
        run("xdotool", "click", "1")
        rules = self.top_level(RULES_TITLE)
        self.check_controls(rules, [
            # On in a fresh profile.
            ("check box", "Pause While Locked :", {"focusable", "checked"}, set(), {"Toggle"},
             "Pause While Locked :"),
            ("check box", "Pause On Battery :", {"focusable"}, {"checked"}, {"Toggle"},
             "Pause On Battery :"),
            ("check box", "Working Hours Only :", {"focusable"}, {"checked"}, {"Toggle"},
             "Working Hours Only :"),
            ("spin button", "Only Below :", set(), set(), set(), "Only Below :"),
            ("spin button", "From :", set(), set(), set(), "From :"),
            ("spin button", "To :", set(), set(), set(), "To :"),
            ("check box", "Monday", {"focusable"}, set(), set(), None),
            ("separator", "", set(), set(), set(), None),
            # The rules that keep awake only while it matters: all off in a fresh profile, their details disabled.
            ("check box", "While Programs Run :", {"focusable", "sensitive"}, {"checked"},
             {"Toggle"}, "While Programs Run :"),
            ("text", "Programs", set(), {"sensitive", "enabled"}, set(), None),
            # An X11 desktop tells which window is in front: the switch works, and no note says otherwise.
            ("check box", "Pause In Full Screen :", {"focusable", "sensitive"}, {"checked"},
             {"Toggle"}, "Pause In Full Screen :"),
            ("check box", "Only When Docked :", {"focusable", "sensitive"}, {"checked"},
             {"Toggle"}, "Only When Docked :"),
            ("check box", "Stop When Away For :", {"focusable", "sensitive"}, {"checked"}, {"Toggle"},
             "Stop When Away For :"),
            ("spin button", "Hours away", set(), {"sensitive", "enabled"}, set(), None),
            ("check box", "Pause Shortcut :", {"focusable", "sensitive"}, {"checked"}, {"Toggle"},
             "Pause Shortcut :"),
            ("text", "Shortcut keys", set(), {"sensitive", "enabled"}, set(), None),
            # Notifications of the pause are on by default.
            ("check box", "Notify On Toggle :", {"focusable", "sensitive", "checked"}, set(),
             {"Toggle"}, "Notify On Toggle :"),
        ])
        self.assertEqual(value(self.control(rules, "spin button", "Hours away"))[1:], (1, 24, 1))
        self.assertFalse([node for node in descendants(rules) if node.name and "which window is in front" in node.name
                          and "showing" in states(node)], "the Wayland note shows on X11")
        self.assertEqual(value(self.control(rules, "spin button", "Only Below :"))[1:], (0, 99, 1))
        # The time boxes read their times: the minute of the day as the value, the time as the text.
        start = self.control(rules, "spin button", "From :")
        end = self.control(rules, "spin button", "To :")
        start_value, least, greatest, step = value(start)
        self.assertEqual((least, greatest, step), (0, 23 * 60 + 59, 1))
        self.assertRegex(text_of(start), r"^\d\d:\d\d$")
        hours, minutes_of_hour = map(int, text_of(start).split(":"))
        self.assertEqual(start_value, hours * 60 + minutes_of_hour)

        # A working day that begins when it ends is refused, and the refusal is an alert that appears.
        end.queryValue().currentValue = start_value
        alert = eventually(lambda: next((node for node in descendants(rules) if role_name(node) == "alert"
                                         and "showing" in states(node)), None), 10, "the alert")
        self.assertIn("cannot begin and end at the same time", alert.name)
        eventually(lambda: ("object:state-changed:showing", alert.name, "alert", 1)
                   in [event[:4] for event in self.events], 10, "the alert's showing event")

        # The programs' switch, by its action: the box of names becomes usable, and a screen reader is told.
        programs = self.control(rules, "check box", "While Programs Run :")
        programs.queryAction().doAction(actions(programs).index("Toggle"))
        eventually(lambda: "checked" in states(programs), 10, "the programs switch read as checked")
        names = self.control(rules, "text", "Programs")
        eventually(lambda: "sensitive" in states(names), 10, "the programs' box enabled")
        away = self.control(rules, "check box", "Stop When Away For :")
        away.queryAction().doAction(actions(away).index("Toggle"))
        hours = self.control(rules, "spin button", "Hours away")
        eventually(lambda: "sensitive" in states(hours), 10, "the hours box enabled")
        self.assertEqual(value(hours)[0], 4)

        run("xdotool", "key", "Escape")
        eventually(lambda: not [w for w in self.accessible_app if w is not None and w.name == RULES_TITLE
                                and "showing" in states(w)], 10, "the rules page closed")
        run("xdotool", "key", "Escape")

    # -- the About box and the update dialog ----------------------------------------------------------------------

    def test_about_box(self):
        self.choose(3)
        about = self.top_level(ABOUT_TITLE)
        self.assertEqual(role_name(about), "dialog")
        self.check_controls(about, [("push button", "Close", {"focusable"}, set(), {"Press"}, None)])
        run("xdotool", "key", "Escape")

    def test_update_dialog_names_its_status_bar_and_busy_indicator(self):
        self.choose(4)
        dialog = self.top_level(UPDATE_TITLE)
        self.assertEqual(role_name(dialog), "dialog")
        self.check_controls(dialog, [
            ("push button", "INSTALL", set(), set(), set(), None),
            ("progress bar", "Progress", set(), set(), set(), None),
            ("progress bar", "Busy", set(), {"showing", "busy"}, set(), None),
        ])
        bar = next(node for node in descendants(dialog) if node.getRole() == pyatspi.ROLE_STATUS_BAR)
        panes = [child for child in bar if child is not None]
        self.assertEqual([role_name(pane) for pane in panes], ["label", "progress bar"])
        self.assertEqual(value(panes[1]), (0, 0, 100, 1))
        run("xdotool", "key", "Escape")


if __name__ == "__main__":
    unittest.main()
