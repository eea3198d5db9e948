"""The splash screen of the real program: first and alone on the screen, borderless, 600 x 265, then the main
window once it has gone; never in stealth mode."""

import time
import unittest

from quivvo_e2e import QuivvoTestCase, run, wait_until

MAIN_SIZE = (335, 119)


def frame_extents(window):
    """The window manager's frame around a window (left, right, top, bottom); zeros for a borderless one."""
    out = run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS", check=False)
    if "=" not in out:
        return (0, 0, 0, 0)
    return tuple(int(v) for v in out.split("=", 1)[1].split(","))


class Splash(QuivvoTestCase):
    def visible(self, app):
        """(window, title, size) of every visible window of ours that is not Qt's small helper window."""
        found = []
        for w in app.windows():
            geometry = app.geometry(w)
            if geometry is not None and geometry[2] > 64:
                found.append((w, run("xdotool", "getwindowname", str(w), check=False), geometry[2:]))
        return found

    def test_the_splash_comes_first_alone_and_the_main_window_after_it(self):
        app = self.start()
        started = time.monotonic()
        splash = wait_until(lambda: [v for v in self.visible(app) if v[1] == "Splash Screen"], 15,
                            what="the splash screen")[0]
        mapped = time.monotonic()
        window, _, size = splash
        self.assertEqual(size, (600, 265))
        self.assertEqual(frame_extents(window), (0, 0, 0, 0))
        # In the middle of the work area (the screen less the tray's strip).
        area = [int(v) for v in run("xprop", "-root", "_NET_WORKAREA").split("=", 1)[1].split(",")[:4]]
        x, y, _, _ = app.geometry(window)
        self.assertAlmostEqual(x, area[0] + (area[2] - 600) // 2, delta=1)
        self.assertAlmostEqual(y, area[1] + (area[3] - 265) // 2, delta=1)

        # Alone: the main window is not mapped while the splash shows. Each look takes a while, so the main
        # window is looked for first and the splash after it: a main window seen while the splash is still
        # viewable afterwards was on the screen together with it (the splash is mapped only once).
        while True:
            main_up = [v for v in self.visible(app) if v[2] == MAIN_SIZE]
            if not app.is_viewable(window):
                break
            self.assertFalse(main_up, "main window during the splash")
            self.assertLess(time.monotonic() - mapped, 7, "the splash stayed too long")
            time.sleep(0.05)
        gone = time.monotonic()
        self.assertGreater(gone - started, 1.9, "the splash went too soon")
        self.assertLess(gone - mapped, 5.5)
        main = app.main_window(timeout=5)
        self.assertTrue(app.is_viewable(main))
        app.close_window(main)
        self.assertEqual(app.wait(), 0)

    def test_stealth_mode_starts_without_a_splash(self):
        self.profile.write_ini("[Settings]\nMinimizeOnStartUp=0\nStealthMode=1\n\n")
        app = self.start()
        seen = []
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            seen += [v[1] for v in self.visible(app)]
            if any(v[2] == MAIN_SIZE for v in self.visible(app)):
                break
            time.sleep(0.05)
        self.assertNotIn("Splash Screen", seen)
        main = app.main_window(timeout=5)
        app.close_window(main)
        self.assertEqual(app.wait(), 0)


if __name__ == "__main__":
    unittest.main()
