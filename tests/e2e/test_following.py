"""Keeping awake only while it matters, on a private X desktop of the test's own: a named program that runs, a
full-screen window in front, an external display, the user gone for longer than the away limit, and the shortcut
that pauses and resumes with a word each time.

The other programs are real X clients and processes of the test's (a renamed copy of sleep, a window the window
manager makes full screen, a program holding the shortcut's keys, x_clients.py); the second display is a RandR
monitor added to and taken from the running Xvfb; the notifications go to Debian's python3-dbusmock
notification_daemon on the test's private session bus, which records every call.

A due time comes each minute (Minutes=1, the shortest interval there is): each case watches one due time pass
without a movement where a rule holds, and the next one move where it lets go. The cases wait their minutes side
by side, each on its own desktop and buses, beside the other tests."""

import datetime
import json
import os
import re
import shutil
import subprocess
import sys
import time
import unittest

import test_accessibility as accessibility
from presence import stop_process
from quivvo_e2e import BINARY, IMAGE2, MAIN_WINDOW_SIZE, prime_keyboard, wait_until
from system_services import SYSTEM_PYTHON, missing
from test_rules import RulesTestCase

X_CLIENTS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "x_clients.py")


def lacking():
    found = missing() + [tool for tool in ("Xvfb", "openbox", "xdotool", "xprintidle", "xrandr")
                         if not shutil.which(tool)]
    if subprocess.run([SYSTEM_PYTHON, "-c", "import Xlib, dbus"], capture_output=True).returncode != 0:
        found.append("python3-xlib and python3-dbus")
    return found


MISSING = lacking()

# The built-in panel of a laptop, as RandR names it, and the external display plugged in beside it. Xvfb has one
# output, "screen", whose monitor takes the output's name; a monitor set on that output under another name stands
# in for it.
PANEL = ("eDP-1", "1280/339x800/212+0+0", "screen")
EXTERNAL = ("HDMI-1", "1024/270x768/200+1280+0", "none")

# Reads the calls the stand-in notification daemon recorded, as JSON, with Debian's dbus module (the interpreter
# that runs the tests may lack it).
READ_CALLS = """
import dbus, json, sys
bus = dbus.bus.BusConnection(sys.argv[1])
daemon = bus.get_object("org.freedesktop.Notifications", "/org/freedesktop/Notifications")
calls = daemon.GetCalls(dbus_interface="org.freedesktop.DBus.Mock")
print(json.dumps([[str(name), [str(a) if not isinstance(a, (list, dict)) else [str(x) for x in a]
                               for a in args]] for _, name, args in calls]))
"""


class NotificationDaemon:
    """python3-dbusmock's stand-in for the desktop's notification bubbles on a session bus."""

    NAME = "org.freedesktop.Notifications"

    def __init__(self, address, log_path):
        self.address = address
        self.log = open(log_path, "w")
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "DBUS_SESSION_BUS_ADDRESS": address}
        self.process = subprocess.Popen([SYSTEM_PYTHON, "-m", "dbusmock", "--template", "notification_daemon"],
                                        env=env, stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT)
        wait_until(self.has_owner, 20, interval=0.1, what=f"{self.NAME} on the private session bus")

    def has_owner(self):
        result = subprocess.run(["gdbus", "call", "--address", self.address, "--dest", "org.freedesktop.DBus",
                                 "--object-path", "/org/freedesktop/DBus", "--method",
                                 "org.freedesktop.DBus.NameHasOwner", self.NAME],
                                capture_output=True, text=True, timeout=20)
        return result.stdout.strip() == "(true,)"

    def notifications(self):
        """(app_name, summary, body) of each Notify received, in order."""
        result = subprocess.run([SYSTEM_PYTHON, "-c", READ_CALLS, self.address], capture_output=True, text=True,
                                timeout=20)
        if result.returncode != 0:
            raise AssertionError(f"the notification daemon's calls could not be read: {result.stderr}")
        return [(args[0], args[3], args[4]) for name, args in json.loads(result.stdout) if name == "Notify"]

    def summaries(self):
        return [summary for _, summary, _ in self.notifications()]

    def stop(self):
        stop_process(self.process)
        self.log.close()


class XClient:
    """One of x_clients.py's programs on the desktop, talked to a line at a time."""

    def __init__(self, desktop, *args):
        self.process = subprocess.Popen([SYSTEM_PYTHON, X_CLIENTS, *args], env=desktop.environment(),
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                        text=True, bufsize=1)

    def answer(self):
        line = self.process.stdout.readline().strip()
        if not line or line.startswith("error:"):
            raise AssertionError(f"{X_CLIENTS} failed: {line or 'it ended'} {self.process.stdout.read()}")
        return line

    def tell(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        return self.answer()

    def stop(self):
        if self.process.stdin and not self.process.stdin.closed:
            self.process.stdin.close()
        stop_process(self.process)
        self.process.stdout.close()


class FollowingTestCase(RulesTestCase):
    notifications_wanted = False

    def setUp(self):
        if MISSING:
            self.skipTest("needs " + ", ".join(MISSING) + " installed")
        super().setUp()
        if self.notifications_wanted:
            self.notifier = NotificationDaemon(self.session_bus_address, os.path.join(self.folder, "notify.log"))
            self.addCleanup(self.notifier.stop)

    def run(self, result=None):
        """Runs the test; when it fails, what quivvoPad wrote to standard error follows the failure in the log."""
        if result is None:
            return super().run(result)
        failed_before = len(result.failures) + len(result.errors)
        outcome = super().run(result)
        if len(result.failures) + len(result.errors) > failed_before and getattr(self, "log_text", None):
            sys.stderr.write(f"--- standard error of quivvoPad in {self.id()}:\n{self.log_text.rstrip()}\n---\n")
        return outcome

    def tearDown(self):
        if self.app is not None:
            self.log_text = self.log()
        super().tearDown()

    def our_windows(self):
        """The program's visible windows with their places on the screen: {window: (x, y, width, height)}."""
        found = {}
        for window in self.desktop.run("xdotool", "search", "--onlyvisible", "--pid", str(self.app.pid),
                                       check=False).split():
            info = self.desktop.run("xwininfo", "-id", window, check=False)
            place = re.search(r"Absolute upper-left X: +(-?\d+)\n.*Absolute upper-left Y: +(-?\d+)\n.*"
                              r"Width: (\d+)\n.*Height: (\d+)\n", info, re.S)
            if place and "IsViewable" in info:
                found[window] = tuple(int(value) for value in place.groups())
        return found

    def main_window(self):
        return wait_until(lambda: next((w for w, place in self.our_windows().items()
                                        if place[2:] == MAIN_WINDOW_SIZE), None),
                          15, interval=0.2, what="the main window")

    def pointer(self):
        # xdotool also asks for the window under the pointer; one that goes in that instant (a tooltip, the tray's
        # icon being redrawn) makes the whole reading fail with BadWindow, and the next reading is good.
        for attempt in range(5):
            try:
                output = self.desktop.run("xdotool", "getmouselocation", "--shell")
                break
            except AssertionError as error:
                if "BadWindow" not in str(error) or attempt == 4:
                    raise
                time.sleep(0.05)
        values = dict(line.split("=", 1) for line in output.splitlines())
        return int(values["X"]), int(values["Y"])

    def assert_held_back(self):
        """No movement for more than a period from now, so at least one due time passed without one: the pointer
        stays where it is (read between the idle readings) and the X server's idle time grows past a period and a
        second."""
        started = time.monotonic()
        where = self.pointer()
        last = self.idle()
        while True:
            value = self.idle()
            self.assertGreater(value + 1000, last, "a movement came while the movements were held back")
            self.assertEqual(self.pointer(), where, "the pointer moved while the movements were held back")
            last = value
            if value > 61_000 and time.monotonic() - started > 65:
                return
            if time.monotonic() - started > 140:
                self.fail(f"the idle time did not pass 61 s (it is {value} ms)")
            time.sleep(0.05)

    def assert_moves_within(self, seconds, since):
        """The first movement comes within @p seconds of @p since (monotonic seconds); returns when it came."""
        _, nudged_at = self.watch_idle(seconds - (time.monotonic() - since) + 3, stop_at_nudge=True)
        self.assertIsNotNone(nudged_at, f"no movement within {seconds} s")
        self.assertLess(nudged_at - since, seconds)
        # The way back comes 50 ms after the way out: what follows starts with the pointer home.
        time.sleep(0.3)
        return nudged_at

    def assert_status(self, status, rule, reason):
        self.assertEqual((status["state"], status["rule"], status["reason"]),
                         ("paused", rule, reason) if rule else ("active", "", ""))


@unittest.skipIf(MISSING, "needs " + ", ".join(MISSING) + " installed")
class Programs(FollowingTestCase):
    REASON = "paused: none of quivvo-fake-meeting, zoom runs"

    def start_program(self, name):
        # A name longer than the kernel's 15-character command name: what the user sees is the file's own.
        copy = os.path.join(self.folder, name)
        shutil.copy("/bin/sleep", copy)
        program = subprocess.Popen([copy, "600"])
        self.addCleanup(stop_process, program)
        return program

    def test_a_named_program_started_and_stopped_turns_the_nudges_on_and_off(self):
        self.start("OnlyWhileProgramsRun=1\nPrograms=quivvo-fake-meeting, zoom\n")
        self.assert_status(self.status(), "no-program-running", self.REASON)
        self.assert_held_back()
        self.assertIn("movements held back: " + self.REASON, self.log())

        meeting = self.start_program("quivvo-fake-meeting")
        started = time.monotonic()
        # Asked while it runs, the status agrees at once, with no due time in between.
        self.assert_status(self.status(), "", "")
        self.assert_moves_within(62, started)

        meeting.kill()
        meeting.wait()
        self.assert_status(self.status(), "no-program-running", self.REASON)
        self.assert_held_back()

    def test_a_program_named_once_is_named_alone_and_any_case_matches(self):
        self.start("OnlyWhileProgramsRun=1\nPrograms=Quivvo-Fake-Meeting\n")
        self.assert_status(self.status(), "no-program-running", "paused: Quivvo-Fake-Meeting does not run")
        self.start_program("quivvo-fake-meeting")
        self.assert_status(self.status(), "", "")

    def test_with_the_option_off_the_list_holds_nothing_back(self):
        self.start("OnlyWhileProgramsRun=0\nPrograms=quivvo-fake-meeting\n")
        self.assert_status(self.status(), "", "")


@unittest.skipIf(MISSING, "needs " + ", ".join(MISSING) + " installed")
class FullScreen(FollowingTestCase):
    REASON = "paused: a full-screen window is in front"

    def active_window(self):
        return self.desktop.run("xprop", "-root", "_NET_ACTIVE_WINDOW").rpartition("#")[2].strip()

    def open_player(self, ini):
        """Starts quivvoPad and, once its main window is in front (after the splash screen, which goes first), the
        player over it."""
        self.start(ini)

        def main_window_in_front():
            active = self.desktop.run("xdotool", "getactivewindow", check=False)
            if not active or self.desktop.run("xdotool", "getwindowpid", active, check=False) != str(self.app.pid):
                return False
            info = self.desktop.run("xwininfo", "-id", active, check=False)
            return f"Width: {MAIN_WINDOW_SIZE[0]}\n" in info and f"Height: {MAIN_WINDOW_SIZE[1]}\n" in info
        wait_until(main_window_in_front, 20, interval=0.2, what="quivvoPad's main window in front")
        player = XClient(self.desktop, "window")
        self.addCleanup(player.stop)
        return player, int(player.answer().split()[1])

    def test_a_full_screen_window_in_front_holds_the_nudge_back_until_it_leaves_full_screen(self):
        player, window = self.open_player("PauseWhenFullScreen=1\n")
        # Shown and in front, not yet full screen: nothing holds.
        self.assert_status(self.status(), "", "")

        self.assertEqual(player.tell("fullscreen on"), "fullscreen on")
        self.assertEqual(self.active_window(), f"{window:#x}")
        self.assert_status(self.status(), "full-screen", self.REASON)
        self.assert_held_back()
        self.assertEqual(self.active_window(), f"{window:#x}", "the player did not stay in front")
        self.assertIn("movements held back: " + self.REASON, self.log())

        self.assertEqual(player.tell("fullscreen off"), "fullscreen off")
        left = time.monotonic()
        self.assert_status(self.status(), "", "")
        self.assert_moves_within(62, left)

    def test_with_the_option_off_a_full_screen_window_holds_nothing_back(self):
        player, window = self.open_player("PauseWhenFullScreen=0\n")
        self.assertEqual(player.tell("fullscreen on"), "fullscreen on")
        self.assertEqual(self.active_window(), f"{window:#x}")
        self.assert_status(self.status(), "", "")


@unittest.skipIf(MISSING, "needs " + ", ".join(MISSING) + " installed")
class Docked(FollowingTestCase):
    """Qt 6.4's xcb plugin builds its screens from RandR 1.5 monitors and reads them anew at each RandR screen
    change, so a monitor set with `xrandr --setmonitor` on the running Xvfb is a screen added (screenAdded) and
    `xrandr --delmonitor` a screen removed, at once. Xvfb's +xinerama with two -screen options cannot change while
    it runs, and Xvfb's one output cannot gain a second: monitors are the way."""

    REASON = "paused: no external display"

    def monitors(self):
        return self.desktop.run("xrandr", "--listmonitors")

    def test_an_external_display_added_and_removed_turns_the_nudges_on_and_off(self):
        self.desktop.run("xrandr", "--setmonitor", *PANEL)
        self.assertRegex(self.monitors(), r"Monitors: 1\n\s*0: \S*eDP-1 ")
        self.start("OnlyWhenDocked=1\n")
        status = self.status()
        self.assert_status(status, "not-docked", self.REASON)
        self.assertEqual(status["nextNudgeInMs"], -1)
        self.assert_held_back()
        self.assertIn("movements held back: " + self.REASON, self.log())

        self.desktop.run("xrandr", "--setmonitor", *EXTERNAL)
        plugged = time.monotonic()
        self.assertIn("HDMI-1", self.monitors())
        # The screen list's news, not a due time: the status says so at once.
        self.assert_status(self.wait_for_rule("", timeout=5), "", "")
        self.assert_moves_within(62, plugged)

        self.desktop.run("xrandr", "--delmonitor", EXTERNAL[0])
        self.assert_status(self.wait_for_rule("not-docked", timeout=5), "not-docked", self.REASON)
        self.assert_held_back()

    def test_two_displays_at_the_start_are_docked_and_the_panel_alone_is_not(self):
        self.desktop.run("xrandr", "--setmonitor", *PANEL)
        self.desktop.run("xrandr", "--setmonitor", *EXTERNAL)
        self.start("OnlyWhenDocked=1\n")
        self.assert_status(self.status(), "", "")
        self.desktop.run("xrandr", "--delmonitor", EXTERNAL[0])
        self.assert_status(self.wait_for_rule("not-docked", timeout=5), "not-docked", self.REASON)


@unittest.skipIf(MISSING, "needs " + ", ".join(MISSING) + " installed")
class Away(FollowingTestCase):
    notifications_wanted = True
    NOTICE = ("quivvoPad", "quivvoPad stopped keeping the session awake: you have been away for 2 minutes", "")

    def wait_until_away(self, since, last_input):
        """The status once the user-away rule holds, which cannot be before the limit has passed since @p since
        (monotonic seconds); its reason names @p last_input (a wall-clock datetime), the user's last own input."""
        status = wait_until(lambda: (lambda s: s if s["rule"] == "user-away" else None)(self.status()), 200,
                            interval=1, what="--status to name the rule 'user-away'")
        self.assertGreater(time.monotonic() - since, 119, "the away limit held before 2 minutes had passed")
        self.assertEqual(status["state"], "paused")
        # The time of day as the locale writes it short, as "screen locked since" does: with seconds in C.
        match = re.fullmatch(r"paused: away since (\d\d):(\d\d)(?::(\d\d))?", status["reason"])
        self.assertIsNotNone(match, status["reason"])
        hours, minutes, seconds = (int(part or 0) for part in match.groups())
        named = hours * 3600 + minutes * 60 + seconds
        expected = last_input.hour * 3600 + last_input.minute * 60 + (last_input.second if match.group(3) else 0)
        off = min((named - expected) % 86400, (expected - named) % 86400)
        self.assertLessEqual(off, 5 if match.group(3) else 60,
                             f"{status['reason']!r} does not name the last input at {last_input:%H:%M:%S}")
        return status

    def test_two_minutes_away_stop_the_nudges_with_one_notification_until_the_user_is_back(self):
        started, started_at = time.monotonic(), datetime.datetime.now()
        self.start("StopWhenAway=1\nStopWhenAwayMinutes=2\n")
        # The program's own movements go on meanwhile; they are not the user's.
        self.assert_moves_within(63, started)
        self.wait_until_away(started, started_at)
        wait_until(lambda: self.notifier.notifications(), 65, interval=0.5, what="a notification")
        self.assertEqual(self.notifier.notifications(), [self.NOTICE])
        self.assert_held_back()
        self.assertIn("movements held back: paused: away since ", self.log())
        self.assertEqual(self.notifier.notifications(), [self.NOTICE], "the absence was told more than once")

        # The user comes back: their own input lets go of the rule, and the next due time moves.
        self.desktop.run("xdotool", "mousemove", "600", "400")
        back, back_at = time.monotonic(), datetime.datetime.now()
        self.assert_status(self.wait_for_rule("", timeout=10), "", "")
        self.assert_moves_within(63, back)
        self.assertEqual(self.notifier.notifications(), [self.NOTICE], "the return was told as an absence")

        # Gone again: one more notification, for this absence.
        self.wait_until_away(back, back_at)
        wait_until(lambda: len(self.notifier.notifications()) == 2, 65, interval=0.5, what="a second notification")
        self.assertEqual(self.notifier.notifications(), [self.NOTICE, self.NOTICE])


@unittest.skipIf(MISSING, "needs " + ", ".join(MISSING) + " installed")
class Shortcut(FollowingTestCase):
    notifications_wanted = True
    KEYS = "ToggleShortcut=1\nToggleShortcutKeys=Ctrl+Alt+P\n"
    PAUSED = ("quivvoPad", "quivvoPad paused until resumed", "")
    RESUMED = ("quivvoPad", "quivvoPad keeps the session awake", "")

    def setUp(self):
        super().setUp()
        if not MISSING:
            prime_keyboard(self.desktop.display)

    def keys_taken(self):
        """Whether another program holds Ctrl+Alt+P on the root window: a grab of our own is refused."""
        probe = subprocess.run([SYSTEM_PYTHON, X_CLIENTS, "grab", "ctrl+alt+p"], env=self.desktop.environment(),
                               stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=20)
        if probe.stdout.startswith("grabbed"):
            return False
        self.assertIn("BadAccess", probe.stdout)
        return True

    def start_holding_the_keys(self, ini):
        self.start(ini)
        # quivvoPad holds the keys on the root window before they are typed; the probe lets go at once when it gets
        # them.
        wait_until(self.keys_taken, 10, interval=0.5, what="quivvoPad to hold Ctrl+Alt+P")

    def toggle(self, how):
        if how == "keys":
            self.desktop.run("xdotool", "key", "ctrl+alt+p")
        else:
            result = subprocess.run([BINARY, "--toggle"], env=self.environment(), capture_output=True, text=True,
                                    timeout=20)
            self.assertIn(result.returncode, (0, 1), result.stderr)

    def test_the_keys_and_toggle_pause_and_resume_with_a_notification_each(self):
        self.start_holding_the_keys(self.KEYS)
        expected = []
        for how in ("keys", "keys", "toggle", "toggle"):
            with self.subTest(how=how, press=len(expected) + 1):
                pausing = len(expected) % 2 == 0
                self.toggle(how)
                status = self.wait_for_rule("pause" if pausing else "", timeout=5)
                self.assert_status(status, "pause" if pausing else "", "paused until resumed" if pausing else "")
                expected.append(self.PAUSED if pausing else self.RESUMED)
                wait_until(lambda: len(self.notifier.notifications()) >= len(expected), 5, interval=0.2,
                           what=f"notification {len(expected)}")
                self.assertEqual(self.notifier.notifications(), expected)
        self.assertNotIn("cannot be had", self.log())

        # Let go at the end, for the next program that wants them.
        subprocess.run([BINARY, "--quit"], env=self.environment(), capture_output=True, timeout=20)
        self.app.wait(15)
        self.assertFalse(self.keys_taken(), "the keys stayed held after quivvoPad ended")

    def test_with_the_notifications_off_the_keys_toggle_in_silence(self):
        self.start_holding_the_keys(self.KEYS + "ToggleNotifications=0\n")
        for how, rule in (("keys", "pause"), ("keys", ""), ("toggle", "pause")):
            with self.subTest(how=how, rule=rule):
                self.toggle(how)
                self.wait_for_rule(rule, timeout=5)
        # As long as the notifications took above, and more.
        time.sleep(3)
        self.assertEqual(self.notifier.notifications(), [])

    def test_keys_another_program_holds_are_reported_and_nothing_else_changes(self):
        holder = XClient(self.desktop, "grab", "ctrl+alt+p")
        self.addCleanup(holder.stop)
        self.assertEqual(holder.answer(), "grabbed")
        self.start(self.KEYS)
        wait_until(lambda: re.search(r"the shortcut Ctrl\+Alt\+P cannot be had: \S.*", self.log()), 10,
                   interval=0.2, what="the warning of keys already taken")
        # The keys still reach the program that had them first, and quivvoPad goes on as before.
        self.desktop.run("xdotool", "key", "ctrl+alt+p")
        time.sleep(1)
        self.assert_status(self.status(), "", "")
        self.assertIsNone(self.app.poll())


class TrayBalloon(FollowingTestCase):
    """No notification service on the session bus: the tray icon's balloon says it instead, as on Windows."""

    def icon_and_balloon(self, places=None):
        """The tray icon (a small window embedded in the tray) and the balloon (any other window of ours that is
        not the main window), each None while not shown; their places go into @p places."""
        windows = self.our_windows()
        icon = next((w for w, (_, _, width, height) in windows.items() if width <= 64 and height <= 64), None)
        balloon = next((w for w, (_, _, width, height) in windows.items()
                        if (width, height) != MAIN_WINDOW_SIZE and (width > 64 or height > 64)), None)
        if places is not None:
            places.update(windows)
        return icon, balloon

    def assert_points_at(self, balloon, icon, places):
        """The balloon stands beside the icon (its arrow's tip is on the icon), not in a corner of the screen."""
        bx, by, bw, bh = places[balloon]
        ix, iy, iw, ih = places[icon]
        centre_x, centre_y = ix + iw // 2, iy + ih // 2
        gap_x = max(bx - centre_x, 0, centre_x - (bx + bw))
        gap_y = max(by - centre_y, 0, centre_y - (by + bh))
        self.assertLess(max(gap_x, gap_y), 40, f"the balloon at {places[balloon]}, the icon at {places[icon]}")

    def toggle(self):
        result = subprocess.run([BINARY, "--toggle"], env=self.environment(), capture_output=True, text=True,
                                timeout=20)
        self.assertIn(result.returncode, (0, 1), result.stderr)

    def test_with_the_window_open_the_icon_comes_for_the_message_and_goes_with_it(self):
        self.start("")
        window = self.main_window()
        # The splash screen goes by itself; the icon must not come while the window is open.
        wait_until(lambda: self.icon_and_balloon() == (None, None), 10, interval=0.2,
                   what="no other window of ours than the main one (the icon out of the tray)")
        self.toggle()
        self.wait_for_rule("pause", timeout=5)
        places = {}
        icon, balloon = wait_until(lambda: (lambda found: found if all(found) else None)(self.icon_and_balloon(places)),
                                   5, interval=0.1, what="the tray icon with its balloon")
        self.assert_points_at(balloon, icon, places)
        self.assertIn("notification: quivvoPad paused until resumed", self.log())
        # A confirmation stays four seconds; the icon goes with it, the window stays.
        wait_until(lambda: self.icon_and_balloon() == (None, None), 10, interval=0.2,
                   what="the icon and the balloon gone")
        self.assertIn(window, self.our_windows())

    def test_hidden_in_the_tray_the_icon_stays_after_the_message(self):
        self.start("")
        self.desktop.run("xdotool", "windowminimize", "--sync", self.main_window())
        icon = wait_until(lambda: self.icon_and_balloon()[0], 10, interval=0.2, what="the tray icon")
        self.toggle()
        places = {}
        balloon = wait_until(lambda: self.icon_and_balloon(places)[1], 5, interval=0.1, what="the balloon")
        self.assert_points_at(balloon, icon, places)
        wait_until(lambda: self.icon_and_balloon()[1] is None, 10, interval=0.2, what="the balloon gone")
        self.assertEqual(self.icon_and_balloon(), (icon, None))


@unittest.skipIf(MISSING or accessibility.MISSING, "needs " + ", ".join(MISSING + accessibility.MISSING) + " installed")
class ShortcutOnTheRulesPage(FollowingTestCase):
    """Keys another program holds, as the rules page tells them: read as a screen reader reads the page (AT-SPI on
    the test's accessibility bus), so what the user is shown is what is checked."""

    def setUp(self):
        if accessibility.MISSING:
            self.skipTest("needs " + ", ".join(accessibility.MISSING) + " installed")
        super().setUp()
        self.saved_environment = dict(os.environ)
        self.addCleanup(lambda: (os.environ.clear(), os.environ.update(self.saved_environment)))
        # This process is the screen reader: pyatspi finds the desktop and the buses through its environment.
        os.environ.update(DISPLAY=self.desktop.display, DBUS_SESSION_BUS_ADDRESS=self.session_bus_address)
        for name in ("WAYLAND_DISPLAY", "AT_SPI_BUS_ADDRESS", "QT_QPA_PLATFORM"):
            os.environ.pop(name, None)
        launcher = subprocess.Popen([accessibility.AT_SPI_BUS_LAUNCHER, "--launch-immediately"],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(stop_process, launcher)
        wait_until(lambda: "org.a11y.Bus" in self.desktop.run(
            "dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
            "org.freedesktop.DBus.ListNames", check=False), 10, interval=0.1, what="the accessibility bus")
        accessibility.pyatspi.Registry.getDesktop(0).set_cache_mask(accessibility.Atspi.Cache.NONE)

    def environment(self):
        return dict(super().environment(), QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")

    def application(self):
        desktop = accessibility.pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            application = desktop.getChildAtIndex(index)
            if application is not None and application.name == "quivvoPad" and application.childCount:
                return application
        return None

    def top_level(self, application, title):
        return accessibility.eventually(
            lambda: next((w for w in application if w is not None and w.name == title
                          and "showing" in accessibility.states(w)), None), 15, f"the window {title!r}")

    def test_keys_another_program_holds_are_shown_on_the_rules_page(self):
        holder = XClient(self.desktop, "grab", "ctrl+alt+p")
        self.addCleanup(holder.stop)
        self.assertEqual(holder.answer(), "grabbed")
        self.start("StealthMode=1\nToggleShortcut=1\nToggleShortcutKeys=Ctrl+Alt+P\n")
        application = accessibility.eventually(self.application, 20, "quivvoPad on the accessibility bus")
        self.top_level(application, "quivvoPad")
        # The picture's menu, then Settings, then the link to the rules page, as the user goes there.
        self.desktop.run("xdotool", "mousemove", "--window", str(self.main_window()), str(IMAGE2[0] + 16),
                         str(IMAGE2[1] + 16))
        time.sleep(0.2)
        self.desktop.run("xdotool", "click", "1")
        time.sleep(0.5)
        self.desktop.run("xdotool", "key", "Down", "Down", "Return")
        dialog = self.top_level(application, accessibility.SETTINGS_TITLE)
        link = next((node for node in accessibility.descendants(dialog)
                     if accessibility.role_name(node) == "link" and node.name == "When to pause…"), None)
        self.assertIsNotNone(link, "no link to the rules page")
        x, y, width, height = link.queryComponent().getExtents(accessibility.pyatspi.DESKTOP_COORDS)
        self.desktop.run("xdotool", "mousemove", str(x + width // 2), str(y + height // 2))
        time.sleep(0.2)
        self.desktop.run("xdotool", "click", "1")
        rules = self.top_level(application, accessibility.RULES_TITLE)

        def shown():
            for node in accessibility.descendants(rules):
                text = " ".join(filter(None, (node.name, accessibility.text_of(node))))
                if "Ctrl+Alt+P is in use by another program" in text and "showing" in accessibility.states(node):
                    return text
            return None
        try:
            accessibility.eventually(shown, 10, "the rules page to say the keys are in use")
        except AssertionError:
            tree = "\n".join(f"  {accessibility.role_name(n)} {n.name!r}" for n in accessibility.descendants(rules))
            raise AssertionError(f"the rules page does not say Ctrl+Alt+P is in use; it reads:\n{tree}") from None


if __name__ == "__main__":
    unittest.main()
