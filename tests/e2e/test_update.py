"""The update check of the real program, fetching from a local HTTPS server on a free port of the test's own
(handed to the tests' build in QUIVVO_TEST_UPDATE_URL).

The program trusts the server's throwaway certificate authority only through the system's trust store, which
each run sees in a private mount namespace: /etc/ssl/certs is replaced by a folder holding just that CA, for
the program's process alone. The machine's own store is never touched.
"""

import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from quivvo_e2e import IMAGE2, App, QuivvoTestCase, idle_ms, region, run, screenshot, wait_until

UPDATE_BINARY = os.environ.get("QUIVVO_UPDATE_BIN", "")
UPDATE_PORT = int(os.environ.get("QUIVVO_UPDATE_PORT", "0"))
SUPPORT = pathlib.Path(__file__).resolve().parent.parent / "unit" / "support"
ARTIFACTS = pathlib.Path(os.environ.get("QUIVVO_E2E_ARTIFACTS", tempfile.gettempdir()))

CHECK_LINK = (468 + 86, 10 + 12)     # the middle of "CHECK FOR UPDATES" in the dialog
SPOT = (8 + 557, 47 + 29, 75, 33)    # the right-hand spot of the dialog: INSTALL, check mark or indicator
DIALOG_TITLE = "quivvoPad - Check For Update"


class UpdateServer:
    """https_server.py with a request log, on a free port (or on QUIVVO_UPDATE_PORT, the one the program was built
    for, where that is set)."""

    def __init__(self, document=None, stall=False):
        self.dir = tempfile.mkdtemp(prefix="quivvo-update-")
        self.log = os.path.join(self.dir, "requests.log")
        args = [sys.executable, str(SUPPORT / "https_server.py"), "--dir", os.path.join(self.dir, "tls"),
                "--log", self.log, "--https-port", str(UPDATE_PORT)]
        if document is not None:
            path = os.path.join(self.dir, "quivvoUpdate.txt")
            with open(path, "wb") as f:
                f.write(document)
            args += ["--document", path]
        if stall:
            args.append("--stall-document")
        self.process = subprocess.Popen(args, stdout=subprocess.PIPE, text=True)
        self.ports = json.loads(self.process.stdout.readline())
        self.url = f"https://127.0.0.1:{self.ports['https']}/quivvoUpdate.txt"
        # A certificate folder as the system keeps one: the CA under its subject-hash name.
        self.certs = os.path.join(self.dir, "certs")
        os.makedirs(self.certs)
        shutil.copy(self.ports["ca"], os.path.join(self.certs, "quivvo-test-ca.pem"))
        subprocess.run(["openssl", "rehash", self.certs], check=True, capture_output=True)

    def requests(self):
        try:
            with open(self.log, encoding="utf-8") as f:
                return [line.strip() for line in f if line.strip()]
        except FileNotFoundError:
            return []

    def stop(self):
        self.process.kill()
        self.process.wait()
        self.process.stdout.close()
        shutil.rmtree(self.dir, ignore_errors=True)


class TrustingApp(App):
    """The update-check build, started in a mount namespace whose /etc/ssl/certs trusts the test CA only."""

    def __init__(self, profile, certs, url=None):
        self.profile = profile
        script = 'mount --bind "$1" /etc/ssl/certs && exec "$2"'
        env = profile.environment(**({"QUIVVO_TEST_UPDATE_URL": url} if url else {}))
        self.process = subprocess.Popen(["unshare", "--mount", "--propagation", "private", "sh", "-c", script, "sh",
                                         certs, UPDATE_BINARY], env=env,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)


class UpdateCheck(QuivvoTestCase):
    def setUp(self):
        super().setUp()
        if not (UPDATE_BINARY and os.path.exists(UPDATE_BINARY)):
            self.skipTest("the update-check build (QUIVVO_UPDATE_BIN) is missing")
        probe = subprocess.run(["unshare", "--mount", "true"], capture_output=True)
        if probe.returncode != 0:
            self.skipTest("no private mount namespace here (unshare --mount needs root): " + probe.stderr.decode())
        self.servers = []

    def tearDown(self):
        super().tearDown()
        for server in self.servers:
            server.stop()

    def serve(self, **kwargs):
        server = UpdateServer(**kwargs)
        self.servers.append(server)
        return server

    def launch(self, server):
        app = TrustingApp(self.profile, server.certs, server.url)
        self.apps.append(app)
        return app

    def open_dialog(self, app, window):
        """The menu's "Check For Updates", chosen with the keyboard from the picture's menu."""
        run("xdotool", "mousemove", "--window", str(window), str(IMAGE2[0] + 16), str(IMAGE2[1] + 16))
        time.sleep(0.2)
        run("xdotool", "click", "1")
        wait_until(app.popup_menu, 10, what="the menu")
        run("xdotool", "key", "Down", "Down", "Down", "Down", "Return")  # Open, Settings, About, Check For Updates
        return app.window_named(DIALOG_TITLE)

    def click_check(self, dialog):
        run("xdotool", "mousemove", "--window", str(dialog), str(CHECK_LINK[0]), str(CHECK_LINK[1]))
        time.sleep(0.2)
        run("xdotool", "click", "1")

    def test_one_request_only_after_the_click_and_the_result_shown(self):
        server = self.serve(document=b"9.9.0.0\nhttps://example.invalid/quivvoPad.zip\nA newer one.\n")
        app = self.launch(server)
        window = app.main_window()
        dialog = self.open_dialog(app, window)
        spot_before = region(dialog, *SPOT)
        time.sleep(2)
        self.assertEqual(server.requests(), [], "the dialog asked before the click")

        self.click_check(dialog)
        wait_until(lambda: server.requests(), 10, what="the request")
        # The INSTALL button takes the right-hand spot once the newer version is read.
        wait_until(lambda: region(dialog, *SPOT) != spot_before, 10, what="INSTALL in the right-hand spot")
        time.sleep(1.5)
        self.assertEqual(server.requests(), ["GET /quivvoUpdate.txt"])
        screenshot(dialog, str(ARTIFACTS / "update-dialog-newer.png"))

        app.close_window(dialog)
        wait_until(lambda: dialog not in app.windows(), 10, what="the dialog closed")
        self.assertIsNone(app.process.poll(), "closing the dialog ended the program")
        app.close_window(window)
        self.assertEqual(app.wait(), 0)

    def test_a_stalled_server_neither_delays_the_nudge_nor_takes_input_early(self):
        self.profile.write_ini("[Settings]\nMinutes=1\nPixels=10\n\n")
        server = self.serve(stall=True)
        run("xdotool", "mousemove", "700", "500")
        app = self.launch(server)
        window = app.main_window()
        started = time.monotonic()
        dialog = self.open_dialog(app, window)
        self.click_check(dialog)
        wait_until(lambda: server.requests(), 10, what="the stalled request")
        self.assertLess(time.monotonic() - started, 40, "the check must be waiting before the nudge is due")

        # A click on the link while the GET waits is held back: no second request meanwhile.
        self.click_check(dialog)

        # The nudge comes one interval after start, on time, while the GET still waits.
        last_idle = idle_ms()
        nudged_at = None
        while time.monotonic() - started < 75:
            idle = idle_ms()
            if idle < last_idle and time.monotonic() - started > 50:
                nudged_at = time.monotonic() - started
                break
            last_idle = idle
            time.sleep(0.05)
        self.assertIsNotNone(nudged_at, "no nudge within 75 s of start")
        self.assertLess(nudged_at, 62, f"the nudge came {nudged_at:.1f} s after start")
        self.assertEqual(server.requests(), ["GET /quivvoUpdate.txt"])
        self.assertIsNone(app.process.poll())
        screenshot(window, str(ARTIFACTS / "update-stalled-main-window.png"))
        app.stop()


if __name__ == "__main__":
    unittest.main()
