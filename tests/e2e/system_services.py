"""Stand-ins for the machine's own services on a private system bus: logind, with a session for the program, and
UPower, from Debian's python3-dbusmock templates. Driven through the templates' mock interface with gdbus, as a
screen locker and a power supply drive the real ones. A test whose program runs as another user (sway's) runs the
bus and the stand-ins as that user too."""

import os
import shutil
import subprocess
import sys
import tempfile

from wayland_e2e import SessionBus, stop_process
from quivvo_e2e import wait_until

MOCK = "org.freedesktop.DBus.Mock"
LOGIN1 = "org.freedesktop.login1"
LOGIN1_PATH = "/org/freedesktop/login1"
UPOWER = "org.freedesktop.UPower"
UPOWER_PATH = "/org/freedesktop/UPower"
SESSION_ID = "e2e"
SESSION_PATH = f"{LOGIN1_PATH}/session/{SESSION_ID}"

# Debian's python3-dbusmock lives with Debian's own interpreter, whichever one runs the tests.
SYSTEM_PYTHON = "/usr/bin/python3" if os.access("/usr/bin/python3", os.X_OK) else sys.executable


def missing():
    """What the stand-ins need and this machine lacks, as package names; empty when all is there."""
    lacking = [tool for tool in ("dbus-daemon", "gdbus") if not shutil.which(tool)]
    if subprocess.run([SYSTEM_PYTHON, "-c", "import dbusmock"], capture_output=True).returncode != 0:
        lacking.append("python3-dbusmock")
    return lacking


def gvariant_text(value):
    """A Python value in the GVariant text form gdbus reads its arguments in."""
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, int):
        return f"uint32 {value}"
    if isinstance(value, dict):
        return "{" + ", ".join(f"{gvariant_text(k)}: <{gvariant_text(v)}>" for k, v in value.items()) + "}"
    return "'" + str(value).replace("\\", "\\\\").replace("'", "\\'") + "'"


class SystemServices:
    def __init__(self, uid=None, gid=None, session_uid=None):
        self.user = {} if uid is None else {"user": uid, "group": gid, "extra_groups": []}
        self.folder = tempfile.mkdtemp(prefix="quivvo-system-bus-")
        self.processes = []
        self.logs = []
        self.bus = None
        if uid is not None:
            os.chown(self.folder, uid, gid)
        try:
            self.bus = SessionBus(self.folder, uid, gid)
            self.address = self.bus.address
            self.logind = self._start("logind", [SYSTEM_PYTHON, "-m", "dbusmock", "--system", "--template", "logind"])
            self._start("upower", [SYSTEM_PYTHON, "-m", "dbusmock", "--system", "--template", "upower"])
            for name in (LOGIN1, UPOWER):
                wait_until(lambda: self.has_owner(name), 20, interval=0.1, what=f"{name} on the private system bus")
            # The program's own session, found by its process as logind finds it.
            owner = os.getuid() if session_uid is None else session_uid
            self.call(LOGIN1, LOGIN1_PATH, MOCK + ".AddSession", SESSION_ID, "seat0", owner, "quivvo", True)
            self.call(LOGIN1, LOGIN1_PATH, MOCK + ".AddMethod", "org.freedesktop.login1.Manager", "GetSessionByPID",
                      "u", "o", f'ret = "{SESSION_PATH}"')
        except BaseException:
            self.stop()
            raise

    def _start(self, name, args):
        log = open(os.path.join(self.folder, name + ".log"), "w")
        self.logs.append(log)
        env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "DBUS_SYSTEM_BUS_ADDRESS": self.address}
        process = subprocess.Popen(args, env=env, stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT,
                                   **self.user)
        self.processes.append(process)
        return process

    def call(self, destination, path, method, *args):
        result = subprocess.run(["gdbus", "call", "--address", self.address, "--dest", destination,
                                 "--object-path", path, "--method", method, *map(gvariant_text, args)],
                                capture_output=True, text=True, timeout=20, **self.user)
        if result.returncode != 0:
            raise AssertionError(f"{method} on {destination} failed: {result.stderr.strip()}")
        return result.stdout.strip()

    def has_owner(self, name):
        return self.call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                         name) == "(true,)"

    def lock(self, locked):
        """What a screen locker does: logind asks it to lock or unlock, and it tells logind it has."""
        self.call(LOGIN1, SESSION_PATH, "org.freedesktop.login1.Session." + ("Lock" if locked else "Unlock"))
        self.call(LOGIN1, SESSION_PATH, "org.freedesktop.login1.Session.SetLockedHint", locked)

    def set_on_battery(self, on_battery):
        self.call(UPOWER, UPOWER_PATH, MOCK + ".UpdateProperties", UPOWER, {"OnBattery": on_battery})

    def stop(self):
        for process in reversed(self.processes):
            stop_process(process)
        if self.bus is not None:
            self.bus.stop()
        for log in self.logs:
            log.close()
        shutil.rmtree(self.folder, ignore_errors=True)
