"""The command channel under attack and under strain: another user squatting on it, a start racing a frozen or slow
instance, a flood of connections, a client that never stops sending. The program keeps the session awake through
all of it, answers its own user, and tells nothing to anybody else."""

import os
import resource
import signal
import socket
import subprocess
import tempfile
import time
import unittest

from quivvo_e2e import BINARY, QuivvoTestCase, wait_until
from system_services import SystemServices, missing
from wayland_e2e import unprivileged_user


def command(profile, *args, timeout=30, **env):
    """Runs the command line against the test's instance; (exit code, standard output, standard error)."""
    result = subprocess.run([BINARY, *args], env=profile.environment(**env), capture_output=True, text=True,
                            timeout=timeout, stdin=subprocess.DEVNULL)
    return result.returncode, result.stdout, result.stderr


def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise AssertionError(f"no VmRSS for {pid}")


class ForeignServer:
    """A process of user "nobody" serving a Unix socket, as a hostile local user would: it records every byte it is
    sent and answers every line with a made-up reply. Where the test hands it a lock file, it holds the lock too."""

    SCRIPT = r"""
import fcntl, os, socket, sys, threading
path, log, lock, uid, gid = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
held = None
if lock != "-":
    held = open(lock, "a")
    fcntl.flock(held, fcntl.LOCK_EX)
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
try:
    os.unlink(path)
except FileNotFoundError:
    pass
server.bind(path)
os.chmod(path, 0o777)
# Whoever listens is the peer the other side sees: from here on, user nobody.
os.setgroups([])
os.setgid(gid)
os.setuid(uid)
server.listen(16)
print("listening", flush=True)
while True:
    client, _ = server.accept()
    data = client.recv(4096)
    with open(log, "ab") as f:
        f.write(data)
    try:
        if data.startswith(b"status"):
            client.sendall(b'{"state":"active","pausedUntil":null,"reason":"","rule":"","minutes":60,"pixels":1,'
                           b'"nextNudgeInMs":1,"ownIdleMs":0,"backend":"invented","version":"9"}\n')
        else:
            client.sendall(b"shown\n" if data.startswith(b"show") else b"ok\n")
    except OSError:
        pass  # a client that hung up without asking anything
    client.close()
"""

    def __init__(self, path, lock=None):
        self.uid, self.gid = unprivileged_user()
        self.log = tempfile.mktemp(prefix="quivvo-foreign-")
        open(self.log, "wb").close()
        os.chmod(self.log, 0o666)
        self.process = subprocess.Popen(
            ["python3", "-c", self.SCRIPT, path, self.log, lock or "-", str(self.uid), str(self.gid)],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        line = self.process.stdout.readline()
        if line.strip() != "listening":
            raise AssertionError(f"the foreign server did not start: {self.process.stderr.read()}")

    def received(self):
        with open(self.log, "rb") as f:
            return f.read()

    def stop(self):
        self.process.kill()
        self.process.communicate()
        os.unlink(self.log)


class ControlChannel(QuivvoTestCase):
    def setUp(self):
        super().setUp()
        self.profile.write_ini("[Settings]\nStealthMode=1\n\n")

    def foreign(self, path, lock=None):
        server = ForeignServer(path, lock)
        self.addCleanup(server.stop)
        return server

    def assert_keeps_the_session_awake(self, app, why):
        """Runs as the instance: its window comes, and it is still there a little later."""
        app.main_window(timeout=20)
        time.sleep(2)
        self.assertIsNone(app.process.poll(), f"the start ended instead of running ({why})")

    def test_a_socket_of_another_user_in_a_shared_temporary_folder_is_never_handed_over_to(self):
        # No runtime folder (plain startx, su): the channel goes to a folder of the program's own in the temporary
        # folder. Another user got there first, made the folder open to all and listens inside, holding the lock.
        shared = tempfile.mkdtemp(prefix="quivvo-e2e-tmp-")
        self.addCleanup(subprocess.run, ["rm", "-rf", shared])
        os.chmod(shared, 0o1777)
        uid, gid = unprivileged_user()
        folder = os.path.join(shared, f"quivvoPad-{os.geteuid()}")
        os.mkdir(folder)
        os.chmod(folder, 0o777)
        os.chown(folder, uid, gid)
        display = os.environ["DISPLAY"].replace(":", "_")
        squatter = self.foreign(os.path.join(folder, f"quivvoPad-{display}.socket"),
                                lock=os.path.join(folder, f"quivvoPad-{display}.lock"))
        # And where the toolkit's fallback used to put the socket, right in the shared folder.
        old_place = self.foreign(os.path.join(shared, f"quivvoPad-{display}.socket"))
        env = dict(XDG_RUNTIME_DIR="", TMPDIR=shared)

        app = self.start(**env)
        self.assert_keeps_the_session_awake(app, "it handed over to another user's socket")
        code, out, err = command(self.profile, "--pause", "10m", **env)
        self.assertEqual(code, 2, (out, err))
        self.assertIn(folder, err)
        code, out, err = command(self.profile, "--status", **env)
        self.assertEqual(code, 2, (out, err))
        self.assertNotIn("invented", out)
        self.assertEqual(squatter.received(), b"")
        self.assertIsNone(squatter.process.poll())
        self.assertEqual(old_place.received(), b"")
        app.stop()
        self.assertIn(folder, app.stderr)
        self.assertIn("refusing to use it", app.stderr)

    def test_a_server_of_another_user_in_our_own_folder_is_refused_by_every_client(self):
        # The socket's folder is ours, but a process of another user serves the socket and holds the lock (only a
        # privileged user could arrange that; the test, as root, does). Nothing is sent to it.
        display = os.environ["DISPLAY"].replace(":", "_")
        socket_path = os.path.join(self.profile.runtime, f"quivvoPad-{display}.socket")
        lock_path = os.path.join(self.profile.runtime, f"quivvoPad-{display}.lock")
        impostor = self.foreign(socket_path, lock=lock_path)

        code, out, err = command(self.profile, "--status")
        self.assertEqual(code, 2, (out, err))
        self.assertIn("another user", err)
        self.assertNotIn("invented", out)
        code, out, err = command(self.profile, "--pause", "10m")
        self.assertEqual(code, 2, (out, err))

        app = self.start()
        self.assert_keeps_the_session_awake(app, "it handed over to another user's instance")
        self.assertEqual(impostor.received(), b"", "a request reached the other user's process")
        self.assertIsNone(impostor.process.poll(), "the other user's process ended, and its lock with it")
        app.stop()
        self.assertIn("served by another user", app.stderr)

    def test_a_start_waits_for_a_frozen_instance_and_hands_over_once_it_moves_again(self):
        first = self.start()
        first.main_window()
        socket_path = [os.path.join(self.profile.runtime, name) for name in os.listdir(self.profile.runtime)
                       if name.endswith(".socket")]
        self.assertEqual(len(socket_path), 1, os.listdir(self.profile.runtime))
        first.process.send_signal(signal.SIGSTOP)
        try:
            second = self.start()
            # Longer than any answer time: it waits rather than take the socket over.
            time.sleep(8)
            self.assertIsNone(second.process.poll(), "the second start gave up on the frozen instance")
            self.assertEqual(second.windows(), [], "the second start set itself up while the first one was frozen")
        finally:
            first.process.send_signal(signal.SIGCONT)
        self.assertEqual(second.wait(20), 0, second.stderr)
        self.assertIn("waiting for it", second.stderr)
        self.assertIsNone(first.process.poll())
        # One instance, reachable, its socket still in place now that the other start has gone.
        self.assertTrue(os.path.exists(socket_path[0]))
        code, out, err = command(self.profile, "--status")
        self.assertEqual(code, 0, (out, err))

    def test_two_starts_at_once_while_logind_does_not_answer_leave_one_instance(self):
        lacking = missing()
        if lacking:
            self.skipTest("needs " + ", ".join(lacking))
        services = SystemServices()
        self.addCleanup(services.stop)
        # The stand-in logind freezes: every question to it waits for the bus's time-out.
        logind = services.logind
        logind.send_signal(signal.SIGSTOP)
        self.addCleanup(logind.send_signal, signal.SIGCONT)
        env = dict(DBUS_SYSTEM_BUS_ADDRESS=services.address)
        starts = [self.start(**env), self.start(**env)]
        # One of them ends, handed over; the other runs on.
        wait_until(lambda: sum(start.process.poll() is not None for start in starts) == 1, 90, interval=0.2,
                   what="one of the two starts ended")
        ended = next(start for start in starts if start.process.poll() is not None)
        running = next(start for start in starts if start.process.poll() is None)
        self.assertEqual(ended.wait(5), 0, ended.stderr)
        self.assertNotIn("desktop backend", ended.stderr)
        running.main_window(timeout=60)
        time.sleep(2)
        self.assertIsNone(running.process.poll())
        code, out, err = command(self.profile, "--status", **env)
        self.assertEqual(code, 0, (out, err))
        # And a third start hands over to the one that runs.
        third = self.start(**env)
        self.assertEqual(third.wait(60), 0, third.stderr)

    def test_a_flood_of_connections_leaves_the_channel_answering(self):
        # The instance under the usual limit of open files, and under one so tight that accepting itself fails;
        # the flood comes from a process allowed more.
        soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        resource.setrlimit(resource.RLIMIT_NOFILE, (max(soft, 4096), max(hard, 4096)))
        self.addCleanup(resource.setrlimit, resource.RLIMIT_NOFILE, (soft, hard))
        for limit in (1024, 24):
            with self.subTest(open_files=limit):
                app = start_with_open_files(self, limit)
                app.main_window()
                socket_path = next(os.path.join(self.profile.runtime, name)
                                   for name in os.listdir(self.profile.runtime) if name.endswith(".socket"))
                flood = []
                try:
                    for _ in range(1100):
                        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                        s.setblocking(False)
                        flood.append(s)
                        try:
                            s.connect(socket_path)
                        except BlockingIOError:
                            pass  # the backlog is full: this one waits to be connected
                    # While the 1,100 are open: the user's own command is answered, and a new start hands over.
                    code, out, err = command(self.profile, "--status")
                    self.assertEqual(code, 0, (out, err))
                    second = self.start()
                    self.assertEqual(second.wait(30), 0, second.stderr)
                finally:
                    for s in flood:
                        s.close()
                self.assertTrue(os.path.exists(socket_path), "the socket file went")
                code, out, err = command(self.profile, "--status")
                self.assertEqual(code, 0, (out, err))
                self.assertIsNone(app.process.poll())
                app.stop()
                if limit < 100:
                    # The tight limit did make accepting fail, once in the log however often it happened.
                    self.assertEqual(app.stderr.count("could not take a connection"), 1, app.stderr)

    def test_a_client_that_sends_on_after_its_request_is_cut_off(self):
        app = self.start()
        app.main_window()
        socket_path = next(os.path.join(self.profile.runtime, name) for name in os.listdir(self.profile.runtime)
                           if name.endswith(".socket"))
        time.sleep(1)
        before = rss_kib(app.process.pid)
        sent = 0
        chunk = b"x" * (1 << 20)
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as s:
            s.connect(socket_path)
            s.settimeout(10)
            s.sendall(b"status\n")
            try:
                while sent < 300 << 20:
                    s.sendall(chunk)
                    sent += len(chunk)
            except (BrokenPipeError, ConnectionResetError, socket.timeout):
                pass
        grown = rss_kib(app.process.pid) - before
        self.assertLess(grown, 8 * 1024, f"the instance grew by {grown} KiB after {sent} bytes were sent")
        self.assertLess(sent, 300 << 20, "the instance kept reading everything that was sent")
        code, out, err = command(self.profile, "--status")
        self.assertEqual(code, 0, (out, err))


def start_with_open_files(test, limit):
    """The test's instance, limited to that many open files from its first moments."""
    app = test.start()
    subprocess.run(["prlimit", f"--pid={app.process.pid}", f"--nofile={limit}:{limit}"], check=True)
    return app


if __name__ == "__main__":
    unittest.main()
