"""quivvoPad on sway: wlroots' virtual pointer moves the pointer, sway's idle notifications are its idle clock.

One headless sway, started by the test as an unprivileged user (sway refuses root), serves every case; each
case runs its own quivvoPad as that user, with a one-minute interval and no splash screen.
"""

import glob
import json
import os
import re
import shutil
import subprocess
import tempfile
import time
import unittest

import system_services
from quivvo_e2e import wait_until
from wayland_e2e import (BINARY, LineReader, RuntimeDir, SessionBus, WaylandApp, WaylandProfile, stop_process,
                         unprivileged_user)

TOOLS = ("sway", "swaymsg", "swayidle", "grim", "wtype")
GREEN = (0x00, 0x80, 0x00)
RED = (0xFF, 0x00, 0x00)
LIGHT = (34, 92)           # centre of the status light, client coordinates
MAIN_SIZE = (335, 119)
SETTINGS = "[Settings]\nMinutes=1\nStealthMode=1\n\n"
SWAY_CONFIG = """\
output HEADLESS-1 resolution 1024x768 position 0 0
default_border none
default_floating_border none
focus_follows_mouse no
xwayland disable
"""


class Sway:
    """A headless sway run by the unprivileged user, with its own runtime folder, session bus and config."""

    def __init__(self, uid, gid, xwayland=False):
        self.uid, self.gid = uid, gid
        # Readable by that user: the config and the copy of the program (the build tree may be root's alone).
        self.share = tempfile.mkdtemp(prefix="quivvo-sway-")
        os.chmod(self.share, 0o755)
        self.config = os.path.join(self.share, "config")
        with open(self.config, "w") as f:
            # "force" starts Xwayland with sway rather than at the first X11 client.
            f.write(SWAY_CONFIG.replace("xwayland disable", "xwayland force") if xwayland else SWAY_CONFIG)
        os.chmod(self.config, 0o644)
        self.binary = os.path.join(self.share, "quivvoPad")
        shutil.copy(BINARY, self.binary)
        os.chmod(self.binary, 0o755)
        self.runtime = RuntimeDir(uid, gid)
        self.bus = None
        self.process = None
        self.display = None
        self.ipc = None
        self.log = open(os.path.join(self.share, "sway.log"), "w+")
        try:
            self.bus = SessionBus(self.runtime.path, uid, gid)
            started = time.monotonic()
            self.process = subprocess.Popen(
                ["sway", "-c", self.config], env=self.environment(WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1"),
                stdout=self.log, stderr=subprocess.STDOUT, user=uid, group=gid, extra_groups=[])
            self.display = wait_until(self._socket, 20, interval=0.02, what="sway's Wayland socket")
            self.ipc = wait_until(self._ipc_socket, 20, interval=0.02, what="sway's IPC socket")
            wait_until(lambda: self.swaymsg("-t", "get_outputs", check=False) is not None, 20, interval=0.05,
                       what="sway answering on its IPC socket")
            self.startup_seconds = time.monotonic() - started
        except BaseException:
            self.stop()
            raise

    def _alive(self):
        if self.process.poll() is not None:
            raise AssertionError(f"sway ended with {self.process.returncode}:\n{self.sway_log()}")

    def _socket(self):
        self._alive()
        for path in glob.glob(os.path.join(self.runtime.path, "wayland-*")):
            name = os.path.basename(path)
            if re.fullmatch(r"wayland-\d+", name) and os.path.exists(path + ".lock"):
                return name
        return None

    def _ipc_socket(self):
        self._alive()
        found = glob.glob(os.path.join(self.runtime.path, f"sway-ipc.{self.uid}.{self.process.pid}.sock"))
        return found[0] if found else None

    def environment(self, **extra):
        """A clean environment for the user's processes: nothing of root's own session leaks in."""
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "HOME": self.runtime.path,
               "XDG_RUNTIME_DIR": self.runtime.path, "LC_ALL": "C.UTF-8", "LANG": "C.UTF-8"}
        if self.bus is not None:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus.address
        if self.display is not None:
            env["WAYLAND_DISPLAY"] = self.display
        if self.ipc is not None:
            env["SWAYSOCK"] = self.ipc
        env.update(extra)
        return env

    def run(self, *args, check=True, text=True, timeout=20):
        """Runs a client as the user; its standard output, or None when it failed and check is off."""
        result = subprocess.run(args, env=self.environment(), capture_output=True, text=text, timeout=timeout,
                                user=self.uid, group=self.gid, extra_groups=[])
        if result.returncode != 0:
            if check:
                raise AssertionError(f"{args[0]} failed with {result.returncode}: {result.stderr}")
            return None
        return result.stdout

    def swaymsg(self, *args, check=True):
        out = self.run("swaymsg", "-r", *args, check=check)
        return None if out is None else json.loads(out)

    def window(self, pid):
        """(x, y, width, height) of the visible main window of the process, on the output, or None."""
        def walk(node):
            yield node
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                yield from walk(child)
        for node in walk(self.swaymsg("-t", "get_tree")):
            if node.get("pid") != pid or not node.get("visible"):
                continue
            rect, inner = node["rect"], node["window_rect"]
            if (inner["width"], inner["height"]) == MAIN_SIZE:
                return rect["x"] + inner["x"], rect["y"] + inner["y"], inner["width"], inner["height"]
        return None

    def pixel(self, window, x, y):
        """The colour (r, g, b) at (x, y) of a window's client area, from a real screenshot."""
        left, top = window[0] + x, window[1] + y
        out = self.run("grim", "-t", "ppm", "-g", f"{left},{top} 1x1", "-", text=False)
        header = out.split(b"\n", 3)  # P6, width height, maximum value, the pixels
        if header[0] != b"P6" or header[1] != b"1 1" or header[2] != b"255":
            raise AssertionError(f"grim gave an unexpected picture: {out[:40]!r}")
        return tuple(header[3][:3])

    def sway_log(self):
        self.log.seek(0)
        return self.log.read()[-4000:]

    def stop(self):
        if self.process is not None:
            stop_process(self.process)
        if self.bus is not None:
            self.bus.stop()
        self.log.close()
        self.runtime.remove()
        shutil.rmtree(self.share, ignore_errors=True)


@unittest.skipUnless(all(shutil.which(tool) for tool in TOOLS), f"needs {', '.join(TOOLS)} installed")
class OnSway(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not (BINARY and os.path.exists(BINARY)):
            raise AssertionError("QUIVVO_TRACE_BIN must name the test build of the program")
        cls.sway = Sway(*unprivileged_user())
        cls.addClassCleanup(cls.sway.stop)

    def start_program(self, settings=SETTINGS, **environment):
        profile = WaylandProfile()
        self.addCleanup(profile.remove)
        profile.write_ini(settings)
        for folder, _, files in os.walk(profile.home):
            os.chown(folder, self.sway.uid, self.sway.gid)
            for name in files:
                os.chown(os.path.join(folder, name), self.sway.uid, self.sway.gid)
        app = WaylandApp(profile, self.sway.environment(HOME=profile.home, **environment), user=self.sway.uid,
                         group=self.sway.gid, binary=self.sway.binary)
        app.profile = profile
        self.addCleanup(app.stop)
        return app

    def main_window(self, app):
        def find():
            if app.process.poll() is not None:
                raise AssertionError(f"quivvoPad ended with {app.process.returncode}:\n" + "\n".join(app.output()))
            return self.sway.window(app.process.pid)
        return wait_until(find, 20, interval=0.1, what="the main window in sway's tree")

    def test_the_program_chooses_the_wlroots_backend(self):
        app = self.start_program()
        self.assertEqual(app.backend(), "wlroots")
        app.wait_for_line(r"^quivvoPad: idle time read from: the compositor's idle notifications "
                          r"\((ext_idle_notifier_v1|org_kde_kwin_idle)\)$")
        self.main_window(app)
        self.assertEqual(sum(1 for line in app.output() if line.startswith("quivvoPad: desktop backend:")), 1)

    def test_the_command_line_reaches_the_program_on_sway(self):
        app = self.start_program()
        self.main_window(app)
        env = app.profile.environment(**self.sway.environment(HOME=app.profile.home))
        env.pop("DISPLAY", None)

        def cli(*args):
            return subprocess.run([self.sway.binary, *args], env=env, capture_output=True, text=True, timeout=20,
                                  user=self.sway.uid, group=self.sway.gid, extra_groups=[])

        def status():
            result = cli("--status", "--json")
            self.assertIn(result.returncode, (0, 1), result.stderr)
            return json.loads(result.stdout)

        state = status()
        self.assertEqual((state["state"], state["backend"], state["minutes"]), ("active", "wlroots", 1))
        self.assertEqual(cli("--pause", "10m").returncode, 0)
        state = status()
        self.assertEqual((state["state"], state["nextNudgeInMs"]), ("paused", -1))
        self.assertEqual(cli("--toggle").returncode, 0)
        self.assertEqual(status()["state"], "active")
        self.assertEqual(cli("--quit").returncode, 0)
        self.assertEqual(app.wait(), 0)
        self.assertEqual(cli("--status").returncode, 2)

    def test_a_locked_screen_holds_the_nudges_back_on_sway(self):
        # logind's lock state, the same on Wayland as on X11: its stand-in on a private system bus of sway's user.
        lacking = system_services.missing()
        if lacking:
            self.skipTest("needs " + ", ".join(lacking) + " installed")
        services = system_services.SystemServices(self.sway.uid, self.sway.gid, session_uid=self.sway.uid)
        self.addCleanup(services.stop)
        app = self.start_program(DBUS_SYSTEM_BUS_ADDRESS=services.address)
        self.main_window(app)
        app.wait_for_line(r"^quivvoPad: screen lock read from: logind \(org\.freedesktop\.login1")
        env = app.profile.environment(**self.sway.environment(HOME=app.profile.home,
                                                              DBUS_SYSTEM_BUS_ADDRESS=services.address))
        env.pop("DISPLAY", None)

        def status():
            result = subprocess.run([self.sway.binary, "--status", "--json"], env=env, capture_output=True,
                                    text=True, timeout=20, user=self.sway.uid, group=self.sway.gid, extra_groups=[])
            self.assertIn(result.returncode, (0, 1), result.stderr)
            return json.loads(result.stdout)

        services.lock(True)
        state = wait_until(lambda: (lambda s: s if s["rule"] == "screen-locked" else None)(status()), 10,
                           interval=0.2, what="--status to name the lock")
        self.assertTrue(state["reason"].startswith("paused: screen locked since "), state["reason"])
        self.assertEqual((state["state"], state["nextNudgeInMs"]), ("paused", -1))
        services.lock(False)
        state = wait_until(lambda: (lambda s: s if s["state"] == "active" else None)(status()), 10,
                           interval=0.2, what="--status to say active again")
        # The next movement one whole period after the unlock.
        self.assertGreater(state["nextNudgeInMs"], 50_000)

    def test_closing_the_window_from_the_compositor_exits_zero_and_keeps_the_stored_position(self):
        # A position saved in an X11 session: Wayland lets the program neither read nor choose one, so closing
        # here must leave it for the next X11 session instead of writing the (0, 0) Qt reports.
        app = self.start_program(SETTINGS + "[FormLocation]\nMaximized=0\nLeft=123\nTop=45\nSaved=1\n\n")
        self.main_window(app)
        self.sway.swaymsg(f"[pid={app.process.pid}] kill")
        self.assertEqual(app.wait(), 0)
        placement = app.profile.read_ini()["FormLocation"]
        self.assertEqual((placement["Left"], placement["Top"], placement["Maximized"], placement["Saved"]),
                         ("123", "45", "0", "1"))

    def test_the_compositor_sees_the_nudge_about_once_a_minute(self):
        idle_client = subprocess.Popen(
            ["swayidle", "-w", "timeout", "5", "echo idle", "resume", "echo resumed"], env=self.sway.environment(),
            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, user=self.sway.uid, group=self.sway.gid,
            extra_groups=[])
        self.addCleanup(idle_client.stdout.close)
        self.addCleanup(stop_process, idle_client)
        reports = LineReader(idle_client.stdout)
        started = time.monotonic()
        app = self.start_program()
        self.assertEqual(app.backend(), "wlroots")
        self.main_window(app)

        # Nobody else gives input: the idle client goes idle after its 5 s, is woken only by the program's
        # movement one interval after start, and goes idle again 5 s later.
        time.sleep(max(0.0, started + 78 - time.monotonic()))
        seen = [(round(when - started, 1), line) for when, line in reports.lines()]
        self.assertEqual(app.process.poll(), None, "quivvoPad ended early")
        resumed = [when for when, line in seen if line == "resumed"]
        self.assertEqual(len(resumed), 1, seen)
        self.assertGreater(resumed[0], 59, seen)
        self.assertLess(resumed[0], 70, seen)
        idle = [when for when, line in seen if line == "idle"]
        self.assertEqual(len(idle), 2, seen)
        self.assertLess(idle[0], resumed[0], seen)
        self.assertGreater(idle[1], resumed[0] + 4, seen)

        # The program saw the same: its idle reading dropped once, and its own movement left the light red.
        samples = app.samples()
        drops = [i for i in range(1, len(samples)) if samples[i][1] < samples[i - 1][1]]
        self.assertEqual(len(drops), 1, samples)
        self.assertTrue(all(light == "red" for _, _, light, _ in samples[drops[0]:]), samples[drops[0]:])

    def test_input_through_the_compositor_turns_the_light_green_and_restarts_the_stopwatch(self):
        app = self.start_program()
        self.assertEqual(app.backend(), "wlroots")
        window = self.main_window(app)

        # Left alone, the compositor calls the user idle and the light is red while the stopwatch counts.
        app.wait_for_line(r"quivvoPad: sample: idle=(1[5-9]\d\d|[2-9]\d\d\d|\d{5,}) light=red", 20)
        self.assertEqual(self.sway.pixel(window, *LIGHT), RED)

        before = len(app.output())
        self.sway.run("wtype", "-k", "F13")
        wait_until(lambda: self.sway.pixel(window, *LIGHT) == GREEN, 3, interval=0.02, what="a green light on screen")
        green = app.wait_for_line(r"quivvoPad: sample: idle=\d+ light=green stopwatch=(\d+)", 3, start=before)
        self.assertLess(int(green.group(1)), 100)  # restarted at that very sample

        # Without further input the compositor calls the user idle again and the light goes back to red.
        wait_until(lambda: self.sway.pixel(window, *LIGHT) == RED, 5, what="the light back to red on screen")
        samples = app.samples(start=before)
        first_green = next(i for i, s in enumerate(samples) if s[2] == "green")
        later = samples[first_green + 1:]
        red = next(s for s in later if s[2] == "red")
        self.assertGreaterEqual(red[1], 500, samples)  # the reading is the compositor's: idle after 500 ms
        self.assertLess(red[3], 2000, samples)  # the stopwatch counts from the input, not from the start


if __name__ == "__main__":
    unittest.main()
