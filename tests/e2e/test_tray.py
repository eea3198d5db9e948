"""Minimizing into the notification area, restoring from it, the menu, and the saved placement."""

import os
import subprocess
import tempfile
import time
import unittest

from quivvo_e2e import IMAGE2, QuivvoTestCase, prime_keyboard, run, wait_until

TRAY_HOST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "tray-host.sh")



class NotificationArea(QuivvoTestCase):
    def test_minimize_adds_the_icon_and_double_click_restores(self):
        app = self.start()
        window = app.main_window()
        self.assertIsNone(app.tray_icon())
        run("xdotool", "windowminimize", "--sync", str(window))
        wait_until(app.tray_icon, 10, what="the tray icon")
        self.assertFalse(app.is_viewable(window))
        self.assertIn("FormLocation", self.profile.read_ini())  # saved on minimize

        app.click_tray_icon("--repeat", "2", "--delay", "80", "1")
        wait_until(lambda: app.is_viewable(window), 10, what="the window restored")
        wait_until(lambda: app.tray_icon() is None, 10, what="the icon removed")
        app.close_window(window)
        self.assertEqual(app.wait(), 0)

    def test_minimize_at_start_up_hides_into_the_tray_and_quit_ends(self):
        self.profile.write_ini("[Settings]\nStartUpMinimized=1\n\n")
        app = self.start()
        icon = wait_until(app.tray_icon, 15, what="the tray icon")
        # Only the icon is left: the main window is withdrawn, not merely minimized.
        wait_until(lambda: app.windows() == [icon], 10, what="the main window hidden")

        menu = app.open_tray_menu()
        self.assertTrue(app.is_viewable(menu))
        run("xdotool", "key", "q")  # the access key of "&Quit"
        self.assertEqual(app.wait(), 0)

    def test_a_single_left_click_on_the_icon_does_nothing(self):
        app = self.start()
        window = app.main_window()
        run("xdotool", "windowminimize", "--sync", str(window))
        icon = wait_until(app.tray_icon, 10, what="the tray icon")
        self.assertEqual(app.click_tray_icon("1"), icon)
        time.sleep(1.0)
        self.assertFalse(app.is_viewable(window))
        self.assertEqual(app.tray_icon(), icon)
        self.assertIsNone(app.popup_menu())


class Menu(QuivvoTestCase):
    def test_the_picture_opens_the_menu_at_its_lower_left_corner(self):
        app = self.start()
        window = app.main_window()
        x, y, _, _ = app.geometry(window)
        run("xdotool", "mousemove", "--window", str(window), str(IMAGE2[0] + 16), str(IMAGE2[1] + 16))
        time.sleep(0.2)
        run("xdotool", "click", "1")
        menu = wait_until(app.popup_menu, 10, what="the menu")
        mx, my, _, _ = app.geometry(menu)
        self.assertEqual((mx, my), (x + IMAGE2[0], y + IMAGE2[1] + IMAGE2[3]))
        run("xdotool", "key", "Escape")
        wait_until(lambda: app.popup_menu() is None, 5, what="the menu closed")

        # The key combinations beside the captions do nothing in the window itself.
        run("xdotool", "windowactivate", "--sync", str(window))
        run("xdotool", "key", "ctrl+q")
        time.sleep(0.8)
        self.assertIsNone(app.process.poll())
        app.close_window(window)
        self.assertEqual(app.wait(), 0)

    def test_open_moves_the_window_back_to_the_saved_placement(self):
        app = self.start()
        window = app.main_window()
        run("xdotool", "windowminimize", "--sync", str(window))
        app.click_tray_icon("--repeat", "2", "--delay", "80", "1")
        wait_until(lambda: app.is_viewable(window), 10, what="the window restored")
        time.sleep(0.3)
        saved = app.geometry(window)[:2]
        run("xdotool", "windowmove", "--sync", str(window), "40", "60")
        time.sleep(0.3)
        self.assertNotEqual(app.geometry(window)[:2], saved)

        run("xdotool", "mousemove", "--window", str(window), str(IMAGE2[0] + 16), str(IMAGE2[1] + 16))
        time.sleep(0.2)
        run("xdotool", "click", "1")
        wait_until(app.popup_menu, 10, what="the menu")
        run("xdotool", "key", "Down", "Return")  # the first item, "Open"
        wait_until(lambda: app.geometry(window)[:2] == saved, 10, what="the window back at its saved place")
        app.close_window(window)
        self.assertEqual(app.wait(), 0)


class Placement(QuivvoTestCase):
    def test_a_position_on_no_monitor_opens_at_the_origin(self):
        self.profile.write_ini("[FormLocation]\nMaximized=0\nLeft=5000\nTop=4000\nSaved=1\n\n")
        app = self.start()
        window = app.main_window()
        time.sleep(0.3)
        x, y, _, _ = app.geometry(window)
        # The frame's top-left corner is at (0, 0); the client area sits inside the decorations.
        self.assertLess(x, 20)
        self.assertLess(y, 40)
        app.close_window(window)
        self.assertEqual(app.wait(), 0)
        placement = self.profile.read_ini()["FormLocation"]
        self.assertEqual((placement["Left"], placement["Top"]), ("0", "0"))


class PrivateDesktop(QuivvoTestCase):
    """A desktop of its own with a window manager, for tests that change what the desktop offers."""

    def setUp(self):
        super().setUp()
        # The server picks a display number that is free (-displayfd), so no other test's server can be taken for
        # this one, and says it when it is ready.
        read_end, write_end = os.pipe()
        try:
            # -noreset: a server left without clients starts over, and a client connecting then is refused.
            self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                                            "-nolisten", "tcp", "-noreset"],
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                           pass_fds=(write_end,))
        finally:
            os.close(write_end)
        self.addCleanup(self.stop, self.server)
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        self.assertTrue(number, "the second X server did not start")
        self.display = ":" + number
        self.wm_log = tempfile.TemporaryFile(mode="w+")
        self.addCleanup(self.wm_log.close)
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=dict(os.environ, DISPLAY=self.display),
                                   stdout=self.wm_log, stderr=subprocess.STDOUT)
        self.addCleanup(self.stop, self.wm)

        # Only a window manager that is up minimizes: a window mapped before it is adopted as a normal one.
        def managing():
            if self.wm.poll() is not None:
                self.wm_log.seek(0)
                raise AssertionError(f"openbox ended with {self.wm.returncode}: {self.wm_log.read()}")
            return "window id" in run("xprop", "-display", self.display, "-root", "_NET_SUPPORTING_WM_CHECK",
                                      check=False)
        wait_until(managing, 20, interval=0.05, what="openbox managing the second X server")
        prime_keyboard(self.display)
        self.outer_display = os.environ["DISPLAY"]
        os.environ["DISPLAY"] = self.display

    @staticmethod
    def stop(process):
        process.terminate()
        process.wait()

    def tearDown(self):
        os.environ["DISPLAY"] = self.outer_display
        super().tearDown()


class WithoutATrayHost(PrivateDesktop):
    def test_minimize_at_start_up_leaves_the_window_minimized(self):
        self.profile.write_ini("[Settings]\nStartUpMinimized=1\n\n")
        app = self.start()
        time.sleep(1.5)
        window = app.main_window(visible=False)
        wait_until(lambda: not app.is_viewable(window), 10, what="the window minimized")
        time.sleep(0.5)
        self.assertIsNone(app.tray_icon())
        state = run("xprop", "-id", str(window), "WM_STATE")
        self.assertIn("Iconic", state)  # minimized, so still reachable, not withdrawn
        run("xdotool", "windowactivate", "--sync", str(window))
        wait_until(lambda: app.is_viewable(window), 10, what="the window back")
        app.close_window(window)
        self.assertEqual(app.wait(), 0)


class TrayHostRestarted(PrivateDesktop):
    def start_tray_host(self):
        host = subprocess.Popen([TRAY_HOST],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_until(lambda: run("xdotool", "search", "--classname", "trayer|stalonetray", check=False), 10,
                   what="the tray host")
        time.sleep(0.5)
        return host

    def test_the_icon_comes_back_when_the_notification_area_is_recreated(self):
        host = self.start_tray_host()
        try:
            app = self.start()
            window = app.main_window()
            run("xdotool", "windowminimize", "--sync", str(window))
            icon = wait_until(app.tray_icon, 10, what="the tray icon")
            host.terminate()
            host.wait()
            wait_until(lambda: not app.is_viewable(icon), 10, what="the icon gone with its tray")
            host = self.start_tray_host()
            wait_until(app.tray_icon, 10, what="the icon back in the new tray")
        finally:
            host.terminate()
            host.wait()


if __name__ == "__main__":
    unittest.main()
