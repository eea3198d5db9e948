"""The notification-area icon on Wayland, through a StatusNotifierItem host, on a real headless Weston."""

import json
import os
import subprocess
import threading
import unittest

from quivvo_e2e import wait_until
from wayland_e2e import BINARY, RuntimeDir, SessionBus, WaylandApp, WaylandProfile, Weston, stop_process

HERE = os.path.dirname(os.path.abspath(__file__))
# Debian's own interpreter: python3-dbus and python3-gi are installed for it, whichever python3 runs the tests.
SYSTEM_PYTHON = "/usr/bin/python3"
SOCKET = "quivvo-tray"


class EventReader:
    """JSON lines from a helper's stdout, collected as they come."""

    def __init__(self, process):
        self.events = []
        self._lock = threading.Lock()
        threading.Thread(target=self._read, args=(process,), daemon=True).start()

    def _read(self, process):
        for line in process.stdout:
            with self._lock:
                self.events.append(json.loads(line))

    def find(self, key):
        with self._lock:
            return next((event for event in self.events if key in event), None)


def gdbus(address, *args, check=True):
    return subprocess.run(["gdbus", "call", "--address", address, *args], capture_output=True, text=True,
                          check=check)


class TrayOnWayland(unittest.TestCase):
    def setUp(self):
        self.assertTrue(BINARY and os.path.exists(BINARY), "QUIVVO_TRACE_BIN must name the test build")
        self.runtime = RuntimeDir()
        self.addCleanup(self.runtime.remove)
        self.bus = SessionBus(self.runtime.path)
        self.addCleanup(self.bus.stop)
        weston = Weston(self.runtime.path, socket=SOCKET)
        self.addCleanup(weston.stop)
        self.profile = WaylandProfile()
        self.addCleanup(self.profile.remove)
        self.environment = dict(weston.environment(), DBUS_SESSION_BUS_ADDRESS=self.bus.address)

    def start_host(self):
        host = subprocess.Popen([SYSTEM_PYTHON, os.path.join(HERE, "fake_status_notifier.py")],
                                env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.bus.address),
                                stdout=subprocess.PIPE, text=True)
        self.addCleanup(stop_process, host)
        events = EventReader(host)
        wait_until(lambda: events.find("ready"), 20, what="the notification-area host")
        return events

    def test_minimized_at_start_up_the_icon_registers_and_a_click_brings_the_window_back(self):
        events = self.start_host()
        self.profile.write_ini("[Settings]\nStartUpMinimized=1\nStealthMode=1\n\n")
        app = WaylandApp(self.profile, self.environment)
        self.addCleanup(app.stop)
        registered = wait_until(lambda: events.find("registered"), 30, what="the tray icon's registration")
        service, path = registered["registered"], registered["path"]

        def item_property(name):
            result = gdbus(self.bus.address, "--dest", service, "--object-path", path, "--method",
                           "org.freedesktop.DBus.Properties.Get", "org.kde.StatusNotifierItem", name, check=False)
            return result.stdout.strip() if result.returncode == 0 else None

        self.assertEqual(item_property("Status"), "(<'Active'>,)")
        icon = item_property("IconPixmap")
        self.assertIsNotNone(icon)
        self.assertIn("[(", icon, "the icon carries at least one picture")
        self.assertEqual(item_property("ToolTip"), "(<('', @a(iiay) [], '', '')>,)", "no tooltip, as on X11")

        # A click on the icon, as the host sends it: the window comes back and the icon leaves the tray.
        gdbus(self.bus.address, "--dest", service, "--object-path", path, "--method",
              "org.kde.StatusNotifierItem.Activate", "0", "0")
        wait_until(lambda: item_property("Status") in (None, "(<'Passive'>,)"), 15,
                   what="the icon to leave the tray once the window is back")
        self.assertIsNone(app.process.poll(), "quivvoPad still runs")


if __name__ == "__main__":
    unittest.main()
