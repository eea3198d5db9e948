"""The command line: a later start with a command talks to the running instance over its socket and exits."""

import datetime
import json
import os
import re
import socket
import subprocess
import time
import unittest

from quivvo_e2e import BINARY, IMAGE2, QuivvoTestCase, idle_ms, pointer, region, run, wait_until

NO_INSTANCE = "quivvoPad: no quivvoPad runs in this session\n"
COMMANDS = [["--status"], ["--status", "--json"], ["--pause"], ["--pause", "30m"], ["--pause-until", "12:00"],
            ["--resume"], ["--toggle"], ["--quit"], ["--show"]]


class CommandLineTestCase(QuivvoTestCase):
    def cli(self, *args, timeout=20):
        return subprocess.run([BINARY, *args], env=self.profile.environment(), capture_output=True, text=True,
                              timeout=timeout)

    def status(self):
        result = self.cli("--status", "--json")
        self.assertIn(result.returncode, (0, 1), result.stderr)
        state = json.loads(result.stdout)
        self.assertEqual(result.returncode, 0 if state["state"] == "active" else 1)
        return state

    def socket_path(self):
        display = re.sub(r"[^A-Za-z0-9._-]", "_", os.environ["DISPLAY"])
        return os.path.join(self.profile.runtime, f"quivvoPad-{display}.socket")

    def start_running(self, ini):
        self.profile.write_ini(ini)
        app = self.start()
        wait_until(lambda: os.path.exists(self.socket_path()), 15, what="the instance's socket")
        wait_until(lambda: self.cli("--status").returncode in (0, 1), 15, what="an answer to --status")
        return app


class WithoutAnInstance(CommandLineTestCase):
    def test_every_command_exits_2_and_touches_nothing(self):
        for command in COMMANDS:
            with self.subTest(command=command):
                result = self.cli(*command)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(result.stderr, NO_INSTANCE)
                self.assertEqual(result.stdout, "")
        self.assertFalse(os.path.exists(os.path.dirname(self.profile.ini)), "a command wrote settings")
        self.assertEqual(run("xdotool", "search", "--name", "^quivvoPad$", check=False), "",
                         "a command started a program")

    def test_usage_errors_exit_64_with_the_usage(self):
        for command in [["--pause", "5x"], ["--pause", "0m"], ["--pause", "8d"], ["--pause", "-30m"],
                        ["--pause-until", "-7:00"], ["--pause-until", "24:00"],
                        ["--pause-until"], ["--bogus"], ["--json"], ["--status", "--resume"], ["--quit=now"],
                        ["stray"]]:
            with self.subTest(command=command):
                result = self.cli(*command)
                self.assertEqual(result.returncode, 64, result.stderr)
                self.assertRegex(result.stderr, r"^quivvoPad: .+\nUsage: quivvoPad ")
                self.assertEqual(result.stdout, "")

    def test_a_time_in_an_unknown_zone_is_an_error_that_names_the_zone(self):
        # Nothing to compute the moment with: said as such, before anyone is asked, never as "no instance".
        result = subprocess.run([BINARY, "--pause-until", "23:58"], capture_output=True, text=True, timeout=20,
                                env=self.profile.environment(TZ="Nowhere/Land"))
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("Nowhere/Land", result.stderr)
        self.assertNotIn("no quivvoPad runs", result.stderr)
        self.assertNotIn("did not answer", result.stderr)
        self.assertEqual(result.stdout, "")

    def test_help_and_version_need_no_instance(self):
        result = self.cli("--help")
        self.assertEqual(result.returncode, 0)
        self.assertTrue(result.stdout.startswith("Usage: quivvoPad [OPTION]\n"), result.stdout)
        for option in ("--status", "--json", "--pause", "--pause-until", "--resume", "--toggle", "--show", "--quit"):
            self.assertIn(option, result.stdout)
        result = self.cli("--version")
        self.assertEqual(result.returncode, 0)
        self.assertRegex(result.stdout, r"^quivvoPad \d+\.\d+\.\d+\.\d+\n$")


class WithAnInstance(CommandLineTestCase):
    def tray_picture(self, app):
        icon = wait_until(app.tray_icon, 15, what="the tray icon")
        return region(icon, 0, 0, 16, 16)

    @staticmethod
    def coloured(picture):
        """Whether any pixel has a clear colour: the tray host's own background is a grey with a faint tint."""
        return any(max(picture[i:i + 3]) - min(picture[i:i + 3]) > 30 for i in range(0, len(picture), 3))

    def test_status_agrees_with_the_window_and_the_tray(self):
        app = self.start_running("[Settings]\nMinutes=3\nPixels=7\nStartUpMinimized=1\nStealthMode=1\n")
        wait_until(app.tray_icon, 15, what="the tray icon")
        state = self.status()
        self.assertEqual({k: state[k] for k in ("state", "rule", "until", "pausedUntil", "reason", "minutes",
                                                "storedMinutes", "pixels", "backend")},
                         {"state": "active", "rule": "", "until": None, "pausedUntil": None, "reason": "",
                          "minutes": 3, "storedMinutes": 3, "pixels": 7, "backend": "x11"})
        self.assertTrue(0 < state["nextNudgeInMs"] <= 180000, state)
        self.assertGreaterEqual(state["ownIdleMs"], 0)
        self.assertRegex(state["version"], r"^\d+\.\d+\.\d+\.\d+$")
        self.assertTrue(self.coloured(self.tray_picture(app)), "the usual icon is in colour")

        # Paused from the tray's menu: "Pause" is the last item, "Until resumed" the last of its own.
        app.open_tray_menu()
        run("xdotool", "key", "--delay", "150", "Up", "Right", "Up", "Return")
        wait_until(lambda: self.status()["state"] == "paused", 10, what="the pause from the menu")
        state = self.status()
        self.assertEqual((state["rule"], state["until"], state["pausedUntil"], state["reason"], state["nextNudgeInMs"]),
                         ("pause", None, None, "paused until resumed", -1))
        wait_until(lambda: not self.coloured(self.tray_picture(app)), 10, what="the greyed icon")
        self.assertIn(self.cli("--status").stdout, ["paused until resumed: nudging every 3 minutes by 7 pixels "
                                                    "(backend x11)\n"])

        result = self.cli("--resume")
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, "", ""))
        self.assertEqual(self.status()["state"], "active")
        wait_until(lambda: self.coloured(self.tray_picture(app)), 10, what="the icon in colour again")

    def test_a_pause_holds_the_nudges_back_and_resume_brings_the_next_within_a_period(self):
        app = self.start_running("[Settings]\nMinutes=1\nStealthMode=1\n")
        app.main_window()
        self.assertEqual(self.cli("--pause", "3m").returncode, 0)
        start = pointer()
        run("xdotool", "mousemove_relative", "--", "1", "0")
        run("xdotool", "mousemove_relative", "--", "-1", "0")
        # Past a whole period with nothing moving: the idle time only grows.
        last = 0
        while True:
            idle = idle_ms()
            self.assertGreaterEqual(idle, last, "something moved the pointer during the pause")
            last = idle
            if idle > 65000:
                break
            time.sleep(0.5)
        self.assertEqual(pointer(), start)
        state = self.status()
        self.assertEqual(state["state"], "paused")
        self.assertEqual(self.cli("--resume").returncode, 0)
        resumed = time.monotonic()
        wait_until(lambda: idle_ms() < 5000, 63, interval=0.2, what="a nudge within a period of the resume")
        self.assertGreater(time.monotonic() - resumed, 55, "the nudge came before a whole period")
        self.assertIsNone(app.process.poll())

    def test_toggle_twice_and_pause_until_a_minute_ahead(self):
        self.start_running("[Settings]\nMinutes=1\nStealthMode=1\n")
        self.assertEqual(self.cli("--toggle").returncode, 0)
        self.assertEqual((self.status()["state"], self.status()["until"]), ("paused", None))
        self.assertEqual(self.cli("--toggle").returncode, 0)
        self.assertEqual(self.status()["state"], "active")

        now = datetime.datetime.now().astimezone()
        end = (now + datetime.timedelta(minutes=1)).replace(second=0, microsecond=0)
        if (end - now).total_seconds() < 5:
            time.sleep(6)  # too close to the turn of the minute to tell the two apart
            now = datetime.datetime.now().astimezone()
            end = (now + datetime.timedelta(minutes=1)).replace(second=0, microsecond=0)
        self.assertEqual(self.cli("--pause-until", end.strftime("%H:%M")).returncode, 0)
        state = self.status()
        self.assertEqual(state["state"], "paused")
        self.assertEqual(datetime.datetime.fromisoformat(state["until"].replace("Z", "+00:00")), end)
        self.assertEqual(state["pausedUntil"], state["until"])
        self.assertEqual(state["rule"], "pause")
        # It ends by itself when that minute comes.
        wait_until(lambda: self.status()["state"] == "active", (end - now).total_seconds() + 10, interval=1,
                   what="the pause over at its end")
        self.assertTrue(datetime.datetime.now().astimezone() >= end)

    def test_an_interval_changed_in_the_settings_applies_from_the_next_start(self):
        app = self.start_running("[Settings]\nMinutes=1\nStealthMode=1\n")
        window = app.main_window()
        # The settings dialog from the window's menu; one step up in the interval box, written through at once.
        run("xdotool", "mousemove", "--window", str(window), str(IMAGE2[0] + 16), str(IMAGE2[1] + 16))
        time.sleep(0.2)
        run("xdotool", "click", "1")
        wait_until(app.popup_menu, 10, what="the menu")
        run("xdotool", "key", "Down", "Down", "Return")
        dialog = app.window_named("quivvoPad Settings")
        time.sleep(0.5)
        run("xdotool", "mousemove", "--window", str(dialog), "180", "170")
        time.sleep(0.2)
        run("xdotool", "click", "1")
        run("xdotool", "key", "Up")
        wait_until(lambda: self.profile.read_ini()["Settings"].get("Minutes") == "2", 10, what="2 minutes stored")
        run("xdotool", "key", "Escape")
        wait_until(lambda: not app.is_viewable(dialog), 10, what="the dialog closed")

        state = self.status()
        self.assertEqual((state["state"], state["minutes"], state.get("storedMinutes")), ("active", 1, 2))
        self.assertRegex(self.cli("--status").stdout,
                         r"^active: nudging every 1 minute by 10 pixels \(every 2 minutes from the next start\), "
                         r"next in \S+ \(backend x11\)\n$")
        # A pause and its end start the period afresh: with the interval in use, not the stored one.
        self.assertEqual(self.cli("--pause", "2s").returncode, 0)
        self.assertEqual(self.status()["state"], "paused")
        wait_until(lambda: self.status()["state"] == "active", 15, what="the pause over")
        state = self.status()
        self.assertEqual((state["minutes"], state["storedMinutes"]), (1, 2))
        self.assertTrue(50000 < state["nextNudgeInMs"] <= 60000, state)
        self.assertIsNone(app.process.poll())

    def test_raw_clients_change_nothing_and_the_nudges_go_on(self):
        app = self.start_running("[Settings]\nMinutes=1\nStealthMode=1\n")
        started = time.monotonic()
        path = self.socket_path()

        def exchange(data, hold=0.0):
            client = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            client.settimeout(10)
            client.connect(path)
            client.sendall(data)
            time.sleep(hold)
            reply = b""
            began = time.monotonic()
            while True:
                chunk = client.recv(4096)
                if not chunk:
                    break
                reply += chunk
            client.close()
            return reply, time.monotonic() - began

        reply, _ = exchange(b"garbage\n")
        self.assertTrue(reply.startswith(b"error "), reply)
        reply, _ = exchange(b"pause 0\n")
        self.assertTrue(reply.startswith(b"error "), reply)
        reply, _ = exchange(b"resume\x00\n")
        self.assertTrue(reply.startswith(b"error "), reply)
        reply, _ = exchange(b"p" * 300)
        self.assertTrue(reply.startswith(b"error ") or reply == b"", reply)
        # Half a request and then silence: let go after the instance's time-out, not kept forever.
        reply, waited = exchange(b"pau")
        self.assertEqual(reply, b"")
        self.assertLess(waited, 8)
        # Only a whole request counts, and nothing may follow it: a client that sends on is cut off unanswered,
        # and neither its first request nor what came after is carried out.
        reply, _ = exchange(b"pause\nquit\n")
        self.assertEqual(reply, b"")
        self.assertEqual(self.status()["state"], "active")

        self.assertIsNone(app.process.poll(), "the instance ended")
        self.assertEqual(self.status()["state"], "active")
        wait_until(lambda: idle_ms() < 5000 and time.monotonic() - started > 20, 70, interval=0.2,
                   what="the next nudge")
        self.assertIsNone(app.process.poll())

    def test_quit_ends_the_instance_as_quit_does(self):
        app = self.start_running("[Settings]\nStealthMode=1\n")
        app.main_window()
        self.assertEqual(self.cli("--quit").returncode, 0)
        self.assertEqual(app.wait(10), 0)
        self.assertEqual(self.profile.read_ini().get("FormLocation", "Saved"), "1")
        self.assertEqual(self.cli("--status").returncode, 2)

    def test_quit_during_the_splash_screen_ends_the_instance(self):
        # The splash runs a loop of its own before the program's main one: a quit heard there must not be lost.
        self.profile.write_ini("[Settings]\nStealthMode=0\n")
        app = self.start()
        splash = app.window_named("Splash Screen")
        wait_until(lambda: os.path.exists(self.socket_path()), 15, what="the instance's socket")
        self.assertTrue(app.is_viewable(splash), "the splash screen went before the test could ask")
        self.assertEqual(self.cli("--quit").returncode, 0)
        self.assertEqual(app.wait(10), 0)
        self.assertEqual(self.profile.read_ini()["FormLocation"]["Saved"], "1")


if __name__ == "__main__":
    unittest.main()
