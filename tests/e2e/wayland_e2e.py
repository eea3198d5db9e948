"""Runs the real quivvoPad on headless Wayland compositors that the tests start and stop themselves.

The compositors (Mutter, sway, KWin) each get a private session bus and a private runtime folder, so nothing
of the machine's own desktop is touched. The program comes from QUIVVO_TRACE_BIN: the test build that writes a
line per activity sample ("quivvoPad: sample: idle=... light=... stopwatch=...") to standard error.
"""

import fcntl
import os
import pwd
import re
import select
import shutil
import signal
import subprocess
import tempfile
import threading
import time

from quivvo_e2e import Profile, wait_until

BINARY = os.environ.get("QUIVVO_TRACE_BIN", "")
TEST_USER = "quivvo-e2e"
BACKEND_LINE = re.compile(r"^quivvoPad: desktop backend: (\S+)$")
SAMPLE_LINE = re.compile(r"^quivvoPad: sample: idle=(\d+) light=(red|green) stopwatch=(-?\d+)$")


def unprivileged_user():
    """The uid and gid of a system user for compositors that refuse to run as root (sway), made on first use.
    Tests that run side by side may all find it missing: one makes it, under a lock, and the others wait."""
    with open("/run/lock/quivvo-e2e-user.lock" if os.path.isdir("/run/lock") else "/tmp/quivvo-e2e-user.lock",
              "a") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            entry = pwd.getpwnam(TEST_USER)
        except KeyError:
            subprocess.run(["useradd", "--system", "--no-create-home", "--shell", "/usr/sbin/nologin", TEST_USER],
                           check=True)
            entry = pwd.getpwnam(TEST_USER)
    return entry.pw_uid, entry.pw_gid


class RuntimeDir:
    """A private XDG_RUNTIME_DIR (mode 0700), owned by the user the compositor runs as."""

    def __init__(self, uid=None, gid=None):
        self.path = tempfile.mkdtemp(prefix="quivvo-wl-")
        os.chmod(self.path, 0o700)
        if uid is not None:
            os.chown(self.path, uid, gid)

    def remove(self):
        shutil.rmtree(self.path, ignore_errors=True)


class SessionBus:
    """A private D-Bus session bus; its address is in .address. Given a folder, it listens there (a socket named
    "bus"); else where its configuration says. Ready once it has printed its address: it prints it after it
    listens, on a pipe of its own (the services it starts inherit its standard output, and nobody reads that). A
    bus that ends or takes too long is reported with what it wrote to its standard error."""

    def __init__(self, runtime_dir=None, uid=None, gid=None, timeout=60):
        reading, writing = os.pipe()
        command = ["dbus-daemon", "--session", "--nofork", "--nopidfile", f"--print-address={writing}"]
        if runtime_dir is not None:
            self.socket = os.path.join(runtime_dir, "bus")
            command.append(f"--address=unix:path={self.socket}")
        groups = {} if uid is None else {"extra_groups": []}
        self._errors = tempfile.TemporaryFile(mode="w+")
        try:
            self.process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                            stderr=self._errors, pass_fds=(writing,), user=uid, group=gid, **groups)
        finally:
            os.close(writing)
        try:
            printed = self._printed_address(reading, timeout)
        except BaseException:
            self.stop()
            raise
        finally:
            os.close(reading)
        self.address = printed if runtime_dir is None else f"unix:path={self.socket}"

    def _printed_address(self, reading, timeout):
        printed = b""
        deadline = time.monotonic() + timeout
        ended = False
        while not printed.endswith(b"\n") and not ended:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([reading], [], [], left)[0]:
                break
            chunk = os.read(reading, 4096)
            printed += chunk
            ended = not chunk
        if printed.endswith(b"\n"):
            return printed.decode().strip()
        self._errors.seek(0)
        said = self._errors.read().strip() or "nothing on its standard error"
        if ended:
            try:
                state = f"ended with {self.process.wait(10)}"
            except subprocess.TimeoutExpired:
                state = "closed the pipe for its address"
        else:
            state = f"printed no address in {timeout} s"
        raise AssertionError(f"the private session bus {state}: {said}")

    def stop(self):
        stop_process(self.process)
        self._errors.close()


def run_promptly(process):
    """Gives a process the lowest real-time priority, so that it runs as soon as it has something to do instead
    of queueing behind the busy processes of the tests that run beside it. False where the system does not allow
    it (no CAP_SYS_NICE, or no real-time time for this control group)."""
    try:
        # Every thread it has by now, and through the main one whatever threads it starts later.
        for thread in os.listdir(f"/proc/{process.pid}/task"):
            os.sched_setscheduler(int(thread), os.SCHED_RR, os.sched_param(1))
    except OSError:
        return False
    return True


def stop_process(process, timeout=10):
    """Ends a process politely, then firmly; never leaves it behind."""
    if process.poll() is not None:
        return
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


class WaylandApp:
    """One quivvoPad process on a Wayland compositor, with its standard error read as it comes."""

    def __init__(self, profile, environment, user=None, group=None, binary=None, qt_platform="wayland"):
        env = profile.environment(QT_QPA_PLATFORM=qt_platform, **environment)
        if "DISPLAY" not in environment:  # the machine's own X display is none of this session's business
            env.pop("DISPLAY", None)
        self.lines = []
        self.arrivals = []  # the monotonic time each line arrived
        self._lock = threading.Lock()
        # A program started as another user keeps none of the test's supplementary groups.
        groups = {} if user is None else {"extra_groups": []}
        self.process = subprocess.Popen([binary or BINARY], env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.PIPE, text=True, user=user, group=group, **groups)
        self._reader = threading.Thread(target=self._read, daemon=True)
        self._reader.start()

    def _read(self):
        for line in self.process.stderr:
            with self._lock:
                self.lines.append(line.rstrip("\n"))
                self.arrivals.append(time.monotonic())

    def output(self):
        with self._lock:
            return list(self.lines)

    def wait_for_line(self, pattern, timeout=20, start=0):
        """The match of the first line from index start on that matches the pattern."""
        regex = re.compile(pattern)

        def find():
            for line in self.output()[start:]:
                match = regex.search(line)
                if match:
                    return match
            if self.process.poll() is not None:
                raise AssertionError(f"quivvoPad ended with {self.process.returncode}:\n" + "\n".join(self.output()))
            return None
        return wait_until(find, timeout, interval=0.05, what=f"a line matching {pattern!r}")

    def backend(self, timeout=20):
        """The desktop backend the program chose, from its one log line."""
        return self.wait_for_line(BACKEND_LINE.pattern, timeout).group(1)

    def samples(self, start=0):
        """The activity samples reported so far: (arrival index, idle ms, light, stopwatch ms)."""
        found = []
        for index, line in enumerate(self.output()):
            if index < start:
                continue
            match = SAMPLE_LINE.match(line)
            if match:
                found.append((index, int(match.group(1)), match.group(2), int(match.group(3))))
        return found

    def wait(self, timeout=15):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            # Where each thread waits, and what the program said last, for the one who reads the failure.
            waits = []
            for task in sorted(os.listdir(f"/proc/{self.process.pid}/task")):
                try:
                    with open(f"/proc/{self.process.pid}/task/{task}/wchan") as wchan, \
                            open(f"/proc/{self.process.pid}/task/{task}/comm") as comm:
                        waits.append(f"{comm.read().strip()}: {wchan.read().strip() or 'running'}")
                except OSError:
                    pass
            # And each thread's stack, where gdb is there: a program that does not end is most often a deadlock.
            stacks = ""
            if shutil.which("gdb"):
                stacks = subprocess.run(["gdb", "-p", str(self.process.pid), "-batch", "-ex", "thread apply all bt"],
                                        capture_output=True, text=True, timeout=60).stdout
                stacks = "\nstacks:\n" + "\n".join(line for line in stacks.splitlines() if line.startswith(("#", "Thread")))
            self.process.kill()
            raise AssertionError(f"quivvoPad still running {timeout} s after it was told to end; threads: "
                                 f"{'; '.join(waits)}; last output:\n" + "\n".join(self.output()[-12:]) + stacks)
        finally:
            self._close()

    def stop(self):
        stop_process(self.process, timeout=5)
        self._close()

    def _close(self):
        """Lets the reader finish what the ended process wrote, then lets go of the pipe."""
        if self.process.poll() is not None:
            self._reader.join(5)
            self.process.stderr.close()


class WaylandProfile(Profile):
    """A throw-away HOME and XDG_CONFIG_HOME that the given user can write (sway runs the program unprivileged)."""

    def __init__(self, uid=None, gid=None):
        super().__init__()
        os.chmod(self.home, 0o755)
        if uid is not None:
            for folder, _, files in os.walk(self.home):
                os.chown(folder, uid, gid)
                for name in files:
                    os.chown(os.path.join(folder, name), uid, gid)


def monotonic_ms():
    return int(time.monotonic() * 1000)


class Weston:
    """A headless Weston (optionally with XWayland) on a private runtime folder; it never goes idle by itself.

    Weston offers neither the wlroots virtual pointer nor KWin's fake input: nothing can move its pointer."""

    def __init__(self, runtime_dir, socket="wayland-quivvo", xwayland=False):
        self.runtime_dir = runtime_dir
        self.socket = socket
        self.log = os.path.join(runtime_dir, "weston.log")
        args = ["weston", "--backend=headless-backend.so", f"--socket={socket}", "--idle-time=0", "--no-config",
                f"--log={self.log}"]
        if xwayland:
            args.append("--xwayland")
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime_dir)
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)
        started = time.monotonic()
        self.process = subprocess.Popen(args, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            wait_until(lambda: os.path.exists(os.path.join(runtime_dir, socket)) or self.process.poll() is not None,
                       20, what="Weston's socket")
            if self.process.poll() is not None:
                raise AssertionError(f"Weston ended at start-up with {self.process.returncode}:\n{self.log_text()}")
            self.display = wait_until(self._x_display, 20, what="Weston's X server") if xwayland else None
        except BaseException:
            self.stop()
            raise
        self.start_seconds = time.monotonic() - started

    def _x_display(self):
        match = re.search(r"xserver listening on display (:\d+)", self.log_text())
        return match.group(1) if match else None

    def log_text(self):
        try:
            with open(self.log, errors="replace") as f:
                return f.read()
        except FileNotFoundError:
            return ""

    def environment(self):
        """What a client of this compositor needs in its environment."""
        env = {"XDG_RUNTIME_DIR": self.runtime_dir, "WAYLAND_DISPLAY": self.socket}
        if self.display:
            env["DISPLAY"] = self.display
        return env

    def stop(self):
        stop_process(self.process)


class LineReader:
    """Reads a process's output line by line as it comes, each line with the monotonic time it arrived."""

    def __init__(self, stream):
        self._lines = []
        self._lock = threading.Lock()
        self._thread = threading.Thread(target=self._read, args=(stream,), daemon=True)
        self._thread.start()

    def _read(self, stream):
        for line in stream:
            with self._lock:
                self._lines.append((time.monotonic(), line.rstrip("\n")))

    def lines(self):
        with self._lock:
            return list(self._lines)

    def join(self, timeout):
        self._thread.join(timeout)
