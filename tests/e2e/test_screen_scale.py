"""The real program at a screen scale of 2 (QT_SCALE_FACTOR=2) on a private X desktop of the test's own: the splash
screen and the main window have twice the device pixels they have at scale 1, and the splash picture on the screen
is its rendering at twice the size (splash@2x.png), not the plain one blown up."""

import os
import shutil
import subprocess
import time
import unittest

from presence import PrivateXDesktop, stop_process
from quivvo_e2e import BINARY, Profile, wait_until

MISSING = [tool for tool in ("Xvfb", "openbox", "xdotool", "xwininfo", "import", "convert", "compare") if not shutil.which(tool)]
PICTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "images")
SPLASH = (1200, 530)          # 600 x 265 at scale 1
MAIN = (670, 238)             # 335 x 119 at scale 1
SPLASH_PICTURE = (100, 32, 1000, 166)  # Image1 at (50, 16), 500 x 83 at scale 1


@unittest.skipIf(MISSING, "needs " + ", ".join(MISSING) + " installed")
class ScreenScale(unittest.TestCase):
    def setUp(self):
        self.assertTrue(BINARY and os.path.exists(BINARY), "QUIVVO_BIN must name the built binary")
        self.desktop = PrivateXDesktop()
        self.addCleanup(self.desktop.stop)
        self.profile = Profile()
        self.addCleanup(self.profile.remove)

    def start(self):
        env = self.profile.environment(DISPLAY=self.desktop.display, QT_SCALE_FACTOR="2")
        for name in ("WAYLAND_DISPLAY", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING"):
            env.pop(name, None)
        app = subprocess.Popen([BINARY], env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        self.addCleanup(stop_process, app)
        return app

    def windows(self, app):
        """{title: (window, width, height)} of the program's visible windows larger than Qt's helper windows."""
        found = {}
        ids = self.desktop.run("xdotool", "search", "--onlyvisible", "--pid", str(app.pid), check=False).split()
        for window in ids:
            info = self.desktop.run("xwininfo", "-id", window, check=False)
            values = dict(line.strip().split(":", 1) for line in info.splitlines() if ":" in line)
            try:
                size = (int(values["Width"]), int(values["Height"]))
            except KeyError:
                continue
            if size[0] > 64:
                found[self.desktop.run("xdotool", "getwindowname", window, check=False)] = (window, *size)
        return found

    def grab(self, window, x, y, width, height, path):
        subprocess.run(["import", "-silent", "-window", window, "-crop", f"{width}x{height}+{x}+{y}", "+repage",
                        path], env=self.desktop.environment(), check=True)

    def difference(self, shot, picture):
        """The mean difference of two pictures of one size, 0 to 1, the second flattened on white first."""
        flat = os.path.join(self.profile.home, "flat.png")
        subprocess.run(["convert", picture, "-background", "white", "-flatten", "-alpha", "off", flat], check=True)
        out = subprocess.run(["compare", "-metric", "MAE", shot, flat, "null:"], capture_output=True, text=True)
        if out.returncode not in (0, 1):
            raise AssertionError(f"compare failed: {out.stderr}")
        # "1234.5 (0.0188)": the mean absolute error, then normalized
        return float(out.stderr.split("(", 1)[1].split(")", 1)[0])

    def test_the_splash_and_the_main_window_have_twice_the_device_pixels(self):
        app = self.start()
        splash = wait_until(lambda: self.windows(app).get("Splash Screen"), 15, interval=0.05,
                            what="the splash screen")
        self.assertEqual(splash[1:], SPLASH)

        # The picture on the screen is the sharp rendering: the plain one scaled up is further from it.
        time.sleep(0.2)
        folder = self.profile.home
        shot = os.path.join(folder, "shot.png")
        self.grab(splash[0], *SPLASH_PICTURE, shot)
        sharp = self.difference(shot, os.path.join(PICTURES, "splash@2x.png"))
        blown_up = os.path.join(folder, "blown-up.png")
        subprocess.run(["convert", os.path.join(PICTURES, "splash.png"), "-filter", "Triangle", "-resize", "200%",
                        blown_up], check=True)
        plain = self.difference(shot, blown_up)
        self.assertLess(sharp, 0.002, f"the splash picture differs from splash@2x.png by {sharp}")
        self.assertLess(sharp * 10, plain, f"sharp {sharp}, blown up {plain}")

        main = wait_until(lambda: self.windows(app).get("quivvoPad"), 15, interval=0.1, what="the main window")
        self.assertEqual(main[1:], MAIN)
        self.assertIsNone(app.poll())


if __name__ == "__main__":
    unittest.main()
