"""The settings dialog on the real desktop: opened from both menus, run at log-on, and a theme that lasts."""

import os
import shlex
import time
import unittest

from quivvo_e2e import IMAGE2, BINARY, QuivvoTestCase, pixel, run, wait_until

DIALOG_TITLE = "quivvoPad Settings"
# Client-area points of the dialog's controls, from its layout.
AUTO_START_SWITCH = (191 + 20, 29 + 10)
THEME_LIST = (89 + 100, 248 + 10)
# A point of the main window's client area that no control covers: it shows the window background.
MAIN_BACKGROUND = (5, 5)
MODERN_DARK = "Windows11 Modern Dark"
MODERN_DARK_BACKGROUND = (0x2B, 0x2B, 0x2B)
# Place of "Windows11 Modern Dark" in the list, counted from "Windows", the entry selected on a first run.
MODERN_DARK_STEPS_FROM_WINDOWS = 6


def click(window, point, button="1"):
    run("xdotool", "mousemove", "--window", str(window), str(point[0]), str(point[1]))
    time.sleep(0.2)
    run("xdotool", "click", button)


def choose_settings_from_open_menu():
    # Nothing is highlighted when the menu opens: the first Down reaches "Open", the second "Settings".
    run("xdotool", "key", "Down", "Down", "Return")


class SettingsDialog(QuivvoTestCase):
    def autostart_file(self):
        return os.path.join(self.profile.config, "autostart", "quivvoPad.desktop")

    def exec_line(self):
        with open(self.autostart_file(), encoding="utf-8") as f:
            for line in f.read().splitlines():
                if line.startswith("Exec="):
                    return line[len("Exec="):]
        return None

    def settings(self):
        return dict(self.profile.read_ini()["Settings"])

    def test_log_on_entry_and_a_theme_that_is_back_after_a_restart(self):
        app = self.start()
        window = app.main_window()
        time.sleep(0.3)
        self.assertNotEqual(pixel(window, *MAIN_BACKGROUND), MODERN_DARK_BACKGROUND)

        click(window, (IMAGE2[0] + 16, IMAGE2[1] + 16))
        wait_until(app.popup_menu, 10, what="the menu")
        choose_settings_from_open_menu()
        dialog = app.window_named(DIALOG_TITLE)
        self.assertEqual(app.geometry(dialog)[2:], (370, 335))
        time.sleep(0.5)
        # Opening a first time stores only the distance the box took from the default.
        self.assertEqual(self.settings(), {"Pixels": "10"})
        self.assertFalse(os.path.exists(self.autostart_file()))

        click(dialog, AUTO_START_SWITCH)
        wait_until(lambda: os.path.exists(self.autostart_file()), 10, what="the log-on entry")
        self.assertEqual(shlex.split(self.exec_line()), [os.path.realpath(BINARY)])
        self.assertEqual(self.settings().get("AutoStart"), "1")

        click(dialog, THEME_LIST)
        time.sleep(0.5)
        run("xdotool", "key", *(["Down"] * MODERN_DARK_STEPS_FROM_WINDOWS), "Return")
        wait_until(lambda: self.settings().get("Style") == MODERN_DARK, 10, what="the theme stored")
        # The dialog, which hides the main window for now, redraws at once.
        wait_until(lambda: pixel(dialog, 5, 5) == MODERN_DARK_BACKGROUND, 10, what="the dialog in the new theme")

        run("xdotool", "key", "Escape")
        wait_until(lambda: DIALOG_TITLE not in self.visible_titles(app), 10, what="the dialog closed")
        wait_until(lambda: pixel(window, *MAIN_BACKGROUND) == MODERN_DARK_BACKGROUND, 10,
                   what="the main window drawn in the new theme")
        self.assertEqual(self.profile.read_ini()["SettingsForm"]["Saved"], "1")
        self.assertIsNone(app.process.poll())
        app.close_window(window)
        self.assertEqual(app.wait(), 0)

        again = self.start()
        window = again.main_window()
        wait_until(lambda: pixel(window, *MAIN_BACKGROUND) == MODERN_DARK_BACKGROUND, 10,
                   what="the stored theme applied at start")
        self.assertTrue(os.path.exists(self.autostart_file()))
        again.close_window(window)
        self.assertEqual(again.wait(), 0)

    def test_opened_from_the_tray_it_closes_back_into_the_tray(self):
        app = self.start()
        window = app.main_window()
        run("xdotool", "windowminimize", "--sync", str(window))
        icon = wait_until(app.tray_icon, 10, what="the tray icon")
        click(icon, (10, 10), button="3")
        wait_until(app.popup_menu, 10, what="the tray menu")
        choose_settings_from_open_menu()
        dialog = app.window_named(DIALOG_TITLE)
        time.sleep(0.5)

        # Nothing saved yet: the dialog comes up in the middle of the 1280 x 800 screen.
        x, y, width, height = app.geometry(dialog)
        self.assertLessEqual(abs(x + width // 2 - 640), 12)
        self.assertLessEqual(abs(y + height // 2 - 400), 30)

        # Switched on with the keyboard: minimize at start-up is the second control in the tab order.
        run("xdotool", "key", "Tab", "space")
        wait_until(lambda: self.settings().get("StartUpMinimized") == "1", 10, what="minimize at start-up stored")

        run("xdotool", "key", "Return")  # the Close button is the default
        wait_until(lambda: DIALOG_TITLE not in self.visible_titles(app), 10, what="the dialog closed")
        time.sleep(0.5)
        # The program stays in the tray: the main window hidden, the icon still there.
        self.assertIsNone(app.process.poll())
        self.assertFalse(app.is_viewable(window))
        self.assertEqual(app.tray_icon(), icon)

        click(icon, (10, 10), button="3")
        wait_until(app.popup_menu, 10, what="the tray menu")
        run("xdotool", "key", "q")
        self.assertEqual(app.wait(), 0)

    @staticmethod
    def visible_titles(app):
        return [run("xdotool", "getwindowname", str(w), check=False) for w in app.windows()]


if __name__ == "__main__":
    unittest.main()
