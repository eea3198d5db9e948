"""One quivvoPad per user and display: a later start hands over to the running one and leaves the settings alone."""

import os
import signal
import subprocess
import tempfile
import time
import shutil
import unittest

from quivvo_e2e import BINARY, PROGRAM_FOLDER, QuivvoTestCase, run, wait_until
from wayland_e2e import unprivileged_user

class SingleInstance(QuivvoTestCase):
    def test_a_second_start_shows_the_first_ones_window_and_ends_without_touching_the_settings(self):
        # The user has put the first instance away into the tray.
        self.profile.write_ini("[Settings]\nStealthMode=1\nMinutes=7\n\n")
        first = self.start()
        window = first.main_window()
        run("xdotool", "windowminimize", "--sync", str(window))
        wait_until(lambda: first.tray_icon() is not None and not first.is_viewable(window), 15,
                   what="the first instance hidden in the tray")

        # The second start runs under strace, which records every file it opens, reads or renames.
        trace = os.path.join(self.profile.home, "second.strace")
        second = subprocess.run(["strace", "-f", "-qq", "-e", "trace=%file", "-o", trace, BINARY],
                                env=self.profile.environment(), capture_output=True, text=True, timeout=30)
        self.assertEqual(second.returncode, 0, second.stderr)
        # The first one's window comes back as "Open" brings it, and its tray icon goes.
        wait_until(lambda: first.is_viewable(window), 10, what="the first instance's window shown")
        wait_until(lambda: first.tray_icon() is None, 10, what="the tray icon removed")
        with open(trace) as f:
            touched = [line for line in f if PROGRAM_FOLDER[0] in line]
        self.assertEqual(touched, [], "the second start touched the settings")
        self.assertNotIn("desktop backend", second.stderr, "the second start went on to set itself up")
        self.assertIsNone(first.process.poll())

    def test_a_second_start_brings_back_a_window_minimized_at_start_up_and_it_stays(self):
        # Run at log-on put the first instance straight into the tray; the user then starts it from the menu.
        self.profile.write_ini("[Settings]\nStartUpMinimized=1\nStealthMode=1\n\n")
        first = self.start()
        icon = wait_until(first.tray_icon, 15, what="the tray icon")
        wait_until(lambda: first.windows() == [icon], 10, what="the main window hidden")
        window = first.main_window(visible=False)

        second = self.start()
        self.assertEqual(second.wait(15), 0, second.stderr)
        wait_until(lambda: first.is_viewable(window), 10, what="the first instance's window shown")
        # Shown in the normal state, not mapped and then iconified again by the window manager.
        time.sleep(1.0)
        self.assertTrue(first.is_viewable(window), run("xprop", "-id", str(window), "WM_STATE", "WM_HINTS"))
        self.assertIn("Normal", run("xprop", "-id", str(window), "WM_STATE"))
        wait_until(lambda: first.tray_icon() is None, 10, what="the tray icon removed")

    def test_a_socket_left_by_a_killed_instance_does_not_block_a_new_start(self):
        self.profile.write_ini("[Settings]\nStealthMode=1\n\n")
        crashed = self.start()
        crashed.main_window()
        sockets = [name for name in os.listdir(self.profile.runtime) if name.endswith(".socket")]
        self.assertEqual(len(sockets), 1, os.listdir(self.profile.runtime))
        crashed.process.send_signal(signal.SIGKILL)
        crashed.process.wait()
        self.assertTrue(os.path.exists(os.path.join(self.profile.runtime, sockets[0])), "the stale socket is there")

        fresh = self.start()
        fresh.main_window()
        self.assertIsNone(fresh.process.poll())
        # And it serves the socket it took over: a third start hands over to it.
        third = self.start()
        self.assertEqual(third.wait(15), 0, third.stderr)
        self.assertIsNone(fresh.process.poll())

    def test_another_user_on_the_same_display_runs_an_instance_of_its_own(self):
        self.profile.write_ini("[Settings]\nStealthMode=1\n\n")
        mine = self.start()
        mine.main_window()

        uid, gid = unprivileged_user()
        # The other user's program, profile and runtime folder are its own; the binary is copied where it can read it.
        folder = tempfile.mkdtemp(prefix="quivvo-e2e-other-")
        self.addCleanup(shutil.rmtree, folder, True)
        os.chmod(folder, 0o755)
        binary = os.path.join(folder, "quivvoPad")
        shutil.copy(BINARY, binary)
        home = os.path.join(folder, "home")
        runtime = os.path.join(home, "runtime")
        os.makedirs(os.path.join(home, ".config"))
        os.makedirs(runtime, mode=0o700)
        for path in (home, runtime, os.path.join(home, ".config")):
            os.chown(path, uid, gid)
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"), XDG_RUNTIME_DIR=runtime,
                   LC_ALL="C.UTF-8", LANG="C.UTF-8")
        env.pop("QT_QPA_PLATFORM", None)
        other = subprocess.Popen([binary], env=env, user=uid, group=gid, extra_groups=[],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        self.addCleanup(other.stderr.close)
        self.addCleanup(other.wait)
        self.addCleanup(other.kill)
        # It did not hand over to this user's instance: it set itself up and listens in its own runtime folder.
        def listening():
            if other.poll() is not None:
                raise AssertionError(f"the other user's instance ended with {other.returncode}: {other.stderr.read()}")
            return any(name.startswith("quivvoPad") for name in os.listdir(runtime))
        wait_until(listening, 20, what="the other user's instance listening")
        self.assertIsNone(mine.process.poll())


if __name__ == "__main__":
    unittest.main()
