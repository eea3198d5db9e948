"""A real Chromium showing a page that watches the user's presence the way chat and meeting apps do: Chromium's
Idle Detection API (IdleDetector, threshold one minute), which reads the same idle time of the desktop that
quivvoPad keeps short.

The page comes from a local server of the test's own; the browser has a window on the test's private desktop and
is driven over DevTools on a pipe (fds 3 and 4), so no port is shared with anything else on the machine.
"""

import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time

from quivvo_e2e import wait_until
from wayland_e2e import SAMPLE_LINE, WaylandApp, stop_process

CHROMIUM = shutil.which("chromium")
THRESHOLD_S = 60
POLL_S = 15             # Chromium reads the desktop's idle time every 15 s, in whole seconds
KEEP_ACTIVE_S = 240     # how long the page must stay active with the program running
SAMPLE_INTERVAL_S = 0.5

PAGE = b"""<!doctype html>
<meta charset="utf-8">
<title>presence</title>
<p id="state">starting</p>
<script>
window.presence = {log: [], error: null};
function record(detector) {
    window.presence.log.push({user: detector.userState, screen: detector.screenState, at: Date.now(),
                              page: performance.now()});
    document.getElementById("state").textContent = detector.userState + " / " + detector.screenState;
}
(async () => {
    try {
        const detector = new IdleDetector();
        detector.addEventListener("change", () => record(detector));
        await detector.start({threshold: 60000});
        record(detector);
    } catch (error) {
        window.presence.error = String(error);
    }
})();
</script>
"""


# Starts a program with two descriptors moved to fds 3 and 4 (a shell's redirections take single digits only).
ON_FDS_3_AND_4 = """
import fcntl, os, sys
high = [fcntl.fcntl(int(fd), fcntl.F_DUPFD, 10) for fd in sys.argv[1:3]]
for fd in sys.argv[1:3]:
    os.close(int(fd))
for target, fd in zip((3, 4), high):
    os.dup2(fd, target)
for fd in high:
    os.close(fd)
os.execv(sys.argv[3], sys.argv[3:])
"""
# The system's interpreter: another user (sway's) may not read the test's own, a pyenv build under /root.
TRAMPOLINE_PYTHON = "/usr/bin/python3" if os.access("/usr/bin/python3", os.X_OK) else sys.executable


class PageServer:
    """Serves the page on 127.0.0.1 at a port the system picks, from a thread."""

    def __init__(self):
        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                if self.path != "/":
                    self.send_error(404)
                    return
                self.send_response(200)
                self.send_header("Content-Type", "text/html; charset=utf-8")
                self.send_header("Content-Length", str(len(PAGE)))
                self.end_headers()
                self.wfile.write(PAGE)

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.origin = f"http://127.0.0.1:{self.server.server_address[1]}"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
        self.thread.join(5)


class PrivateXDesktop:
    """An Xvfb of its own (the server picks a free display number), openbox and the tray host: the pointer and
    idle time of no other test's desktop are touched."""

    TRAY_HOST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "tray-host.sh")

    def __init__(self):
        self.processes = []
        self.folder = tempfile.mkdtemp(prefix="quivvo-presence-x-")
        try:
            read_end, write_end = os.pipe()
            try:
                self._start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24", "-nolisten", "tcp",
                             "-noreset"], "xvfb", pass_fds=(write_end,))
            finally:
                os.close(write_end)
            with os.fdopen(read_end) as numbers:
                number = numbers.readline().strip()
            if not number:
                raise AssertionError("Xvfb did not start: " + self._log("xvfb"))
            self.display = f":{number}"
            self._start(["openbox", "--sm-disable"], "openbox")
            wait_until(lambda: "window id" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False), 20,
                       interval=0.1, what="openbox on the private display")
            self._start([self.TRAY_HOST], "tray-host")
            wait_until(lambda: self.run("xdotool", "search", "--classname", "trayer|stalonetray", check=False), 20,
                       interval=0.1, what="the tray host on the private display")
        except BaseException:
            self.stop()
            raise

    def _start(self, args, name, pass_fds=()):
        with open(os.path.join(self.folder, name + ".log"), "w") as log:
            self.processes.append(subprocess.Popen(args, env=self.environment(), stdin=subprocess.DEVNULL,
                                                   stdout=log, stderr=subprocess.STDOUT, pass_fds=pass_fds))

    def _log(self, name):
        with open(os.path.join(self.folder, name + ".log"), errors="replace") as f:
            return f.read()[-2000:]

    def environment(self):
        env = {key: value for key, value in os.environ.items()
               if key not in ("WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM", "DISPLAY")}
        if getattr(self, "display", None):
            env["DISPLAY"] = self.display
        return env

    def run(self, *args, check=True):
        result = subprocess.run(args, env=self.environment(), capture_output=True, text=True, timeout=20)
        if check and result.returncode != 0:
            raise AssertionError(f"{args[0]} failed with {result.returncode}: {result.stderr}")
        return result.stdout.strip()

    def idle_ms(self):
        return int(self.run("xprintidle"))

    def stop(self):
        for process in reversed(self.processes):
            stop_process(process)
        shutil.rmtree(self.folder, ignore_errors=True)


class DevToolsPipe:
    """Chromium's DevTools protocol over --remote-debugging-pipe: JSON messages, each ended by a NUL byte."""

    def __init__(self, to_browser, from_browser):
        self.to_browser = os.fdopen(to_browser, "wb", buffering=0)
        self.from_browser = os.fdopen(from_browser, "rb", buffering=0)
        self.next_id = 0
        self.answers = {}
        self.events = []
        self.closed = False
        self.condition = threading.Condition()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        pending = b""
        while True:
            try:
                chunk = self.from_browser.read(65536)
            except (OSError, ValueError):  # closed by close() meanwhile
                break
            if not chunk:
                break
            pending += chunk
            *messages, pending = pending.split(b"\0")
            with self.condition:
                for raw in messages:
                    message = json.loads(raw)
                    if "id" in message:
                        self.answers[message["id"]] = message
                    else:
                        self.events.append(message)
                self.condition.notify_all()
        with self.condition:
            self.closed = True
            self.condition.notify_all()

    def call(self, method, params=None, session=None, timeout=30):
        """The result of one command; a command the browser refuses fails the test with its error."""
        with self.condition:
            self.next_id += 1
            number = self.next_id
        message = {"id": number, "method": method, "params": params or {}}
        if session is not None:
            message["sessionId"] = session
        try:
            self.to_browser.write(json.dumps(message).encode() + b"\0")
        except BrokenPipeError:
            raise AssertionError(f"Chromium closed its DevTools pipe before {method}") from None
        deadline = time.monotonic() + timeout
        with self.condition:
            while number not in self.answers:
                if self.closed:
                    raise AssertionError(f"Chromium closed its DevTools pipe before answering {method}")
                left = deadline - time.monotonic()
                if left <= 0:
                    raise AssertionError(f"Chromium did not answer {method} within {timeout} s")
                self.condition.wait(left)
            answer = self.answers.pop(number)
        if "error" in answer:
            raise AssertionError(f"{method} failed: {answer['error']}")
        return answer["result"]

    def close(self):
        for stream in (self.to_browser, self.from_browser):
            try:
                stream.close()
            except OSError:
                pass


class Chromium:
    """Debian's Chromium with a window on the given desktop, its profile in a temporary folder.

    platform is "x11" (DISPLAY in the environment) or "wayland" (WAYLAND_DISPLAY and XDG_RUNTIME_DIR). With a
    user, the browser runs as that user, as a compositor's every client must on sway."""

    def __init__(self, environment, platform, user=None, group=None):
        self.folder = tempfile.mkdtemp(prefix="quivvo-chromium-")
        self.process = None
        self.devtools = None
        self.log = open(os.path.join(self.folder, "chromium.log"), "w+")
        profile = os.path.join(self.folder, "profile")
        os.makedirs(profile)
        if user is not None:
            os.chmod(self.folder, 0o755)
            os.chown(profile, user, group)
        # Chromium reads commands from fd 3 and answers on fd 4.
        command_read, command_write = os.pipe()
        answer_read, answer_write = os.pipe()
        args = [CHROMIUM, f"--ozone-platform={platform}", f"--user-data-dir={profile}", "--no-first-run",
                "--no-default-browser-check", "--disable-gpu", "--password-store=basic", "--disable-sync",
                "--disable-background-networking", "--disable-component-update", "--remote-debugging-pipe",
                "--window-size=800,600", "about:blank"]
        # The sandbox needs root's setuid helper or user namespaces, which a container seldom grants; root's
        # Chromium refuses to start with it anyway.
        args.insert(1, "--no-sandbox")
        env = dict(environment)
        if platform == "wayland":
            env.pop("DISPLAY", None)
        groups = {} if user is None else {"extra_groups": []}
        try:
            self.process = subprocess.Popen(
                [TRAMPOLINE_PYTHON, "-c", ON_FDS_3_AND_4, str(command_read), str(answer_write), *args],
                env=env, stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT,
                pass_fds=(command_read, answer_write), user=user, group=group, **groups)
        finally:
            os.close(command_read)
            os.close(answer_write)
        self.devtools = DevToolsPipe(command_write, answer_read)
        try:
            self.version = self.devtools.call("Browser.getVersion", timeout=60)["product"]
        except AssertionError as failure:
            self.process.poll()
            message = f"{failure} (exit code {self.process.returncode}):\n{self.log_text()}"
            self.stop()
            raise AssertionError(message) from None
        except BaseException:
            self.stop()
            raise

    def open_page(self, origin):
        """Grants the page's origin idle detection, opens it in the browser's tab and returns a Page."""
        self.devtools.call("Browser.grantPermissions", {"permissions": ["idleDetection"], "origin": origin})
        targets = self.devtools.call("Target.getTargets")["targetInfos"]
        tabs = [target for target in targets if target["type"] == "page"]
        if tabs:
            target = tabs[0]["targetId"]
        else:
            target = self.devtools.call("Target.createTarget", {"url": "about:blank"})["targetId"]
        session = self.devtools.call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        self.devtools.call("Page.enable", session=session)
        self.devtools.call("Page.navigate", {"url": origin + "/"}, session=session)
        page = Page(self, session)
        wait_until(page.started, 30, interval=0.1, what="the page's IdleDetector to start")
        return page

    def log_text(self):
        self.log.flush()
        self.log.seek(0)
        return self.log.read()[-3000:]

    def stop(self):
        if self.process is not None:
            stop_process(self.process)
        if self.devtools is not None:
            self.devtools.close()
        self.log.close()
        shutil.rmtree(self.folder, ignore_errors=True)


class Page:
    """The presence page in a tab: what its IdleDetector reported, read through Runtime.evaluate."""

    def __init__(self, browser, session):
        self.browser = browser
        self.session = session

    def evaluate(self, expression):
        answer = self.browser.devtools.call("Runtime.evaluate", {"expression": expression, "returnByValue": True},
                                            session=self.session)
        if "exceptionDetails" in answer:
            raise AssertionError(f"the page failed to evaluate {expression}: {answer['exceptionDetails']}")
        return answer["result"].get("value")

    def state(self):
        state = self.evaluate("window.presence || null")
        if state is None:
            return None
        if state["error"]:
            raise AssertionError(f"the page's IdleDetector failed: {state['error']}")
        return state

    def started(self):
        if self.browser.process.poll() is not None:
            raise AssertionError(f"Chromium ended with {self.browser.process.returncode}:\n"
                                 f"{self.browser.log_text()}")
        state = self.state()
        return state is not None and bool(state["log"])

    def changes(self):
        """The page's user states as (wall-clock seconds, "active" or "idle"), one entry per change."""
        changes = []
        for entry in self.state()["log"]:
            if not changes or changes[-1][1] != entry["user"]:
                changes.append((entry["at"] / 1000.0, entry["user"]))
        return changes

    def user_state(self):
        return self.changes()[-1][1]

    def wait_for(self, user_state, since, timeout):
        """The wall-clock time of the first change to user_state at or after since (wall-clock seconds)."""
        def find():
            for at, state in self.changes():
                if state == user_state and at >= since:
                    return at
            return None
        return wait_until(find, timeout, interval=0.25,
                          what=f"the page to turn {user_state} (its changes: {self.changes()})")


class IdleWatcher:
    """Polls a reading of the desktop's idle time (ms) from a thread: [(monotonic seconds, ms)]."""

    def __init__(self, read_ms, interval=0.25):
        self.readings = []
        self._read_ms = read_ms
        self._interval = interval
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def _run(self):
        while not self._stop.is_set():
            try:
                self.readings.append((time.monotonic(), self._read_ms()))
            except (subprocess.SubprocessError, ValueError):
                pass
            self._stop.wait(self._interval)

    def stop(self):
        self._stop.set()
        self._thread.join(10)


class TracedApp(WaylandApp):
    """The tests' build of quivvoPad on any desktop, each line of its standard error with the time it came.

    platform is Qt's: "xcb" (DISPLAY in the environment) or "wayland"."""

    def __init__(self, profile, environment, binary, platform, user=None, group=None):
        super().__init__(profile, environment, user=user, group=group, binary=binary, qt_platform=platform)

    def timed_samples(self, since=0.0):
        """(monotonic seconds, idle ms, light, stopwatch ms) of every sample that came at or after since."""
        with self._lock:
            timed = list(zip(self.arrivals, self.lines))
        found = []
        for at, line in timed:
            match = SAMPLE_LINE.match(line)
            if match and at >= since:
                found.append((at, int(match.group(1)), match.group(2), int(match.group(3))))
        return found


def drops(readings, high_ms=30_000, low_ms=2_000):
    """The times at which an idle reading fell from above high_ms to below low_ms: the nudges it saw."""
    found = []
    for (_, before), (at, after) in zip(readings, readings[1:]):
        if before > high_ms and after < low_ms:
            found.append(at)
    return found


def report(desktop, baseline_s, active_s, nudges):
    """Prints one line of figures; bench/presence.sh collects them in the file QUIVVO_PRESENCE_FIGURES names."""
    baseline = "n/a" if baseline_s is None else f"{baseline_s:.1f} s"
    line = f"presence: {desktop} baseline idle after {baseline}; active {active_s:.0f} s with {nudges} nudges"
    figures = os.environ.get("QUIVVO_PRESENCE_FIGURES")
    if figures:
        with open(figures, "a") as f:
            f.write(line + "\n")
    print("\n" + line, flush=True)
