#!/usr/bin/env python3
"""Settings writes and start-ups against a broken file system, with the real store (settings_writer).

usage: settings_faults.py <settings_writer> <case>
cases: full-filesystem, read-only-folder, file-is-folder, dangling-symlink, unreadable-file

Root ignores permissions, so the permission cases run the writer as the unprivileged user "nobody" (setpriv);
the full file system is a small tmpfs mounted inside a mount namespace of its own (unshare), so nothing outside
sees it. A case that cannot have what it needs prints one line starting with SKIP and ends successfully.
"""

import errno
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from program_files import settings_file  # noqa: E402

NOBODY = 65534
OLD_IMAGE = b"[Settings]\r\nMinutes=7\r\nStyle=Glacier\r\n\r\n"
DEFAULTS = "Minutes=5\nPixels=10\nStartUpMinimized=0\nStealthMode=0\nStyle=Windows\n"


def skip(why):
    print("SKIP: " + why)
    sys.exit(0)


def expect(condition, what):
    if not condition:
        sys.exit("FAIL: " + what)


def run(writer, args, as_nobody=False):
    command = [writer] + args
    if as_nobody:
        command = ["setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups"] + command
    result = subprocess.run(command, capture_output=True, text=True, timeout=60,
                            env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
    print("$ %s\n%s%s(exit %d)" % (" ".join(args), result.stdout, result.stderr, result.returncode))
    return result


def settings_path(home):
    return settings_file(home)


def prepare(home, owner=None):
    """A profile holding the old image; owned by owner, when given, folders included."""
    path = settings_path(home)
    os.makedirs(os.path.dirname(path))
    with open(path, "wb") as file:
        file.write(OLD_IMAGE)
    if owner is not None:
        for folder in (home, os.path.dirname(os.path.dirname(path)), os.path.dirname(path), path):
            os.chown(folder, owner, owner)
    return path


def read(path):
    with open(path, "rb") as file:
        return file.read()


def check_refused_write(result, path, verb, reason, value):
    """The write failed with the store's message, the new value stays in memory, the old file is whole."""
    expected = 'error: Cannot %s file "%s". %s' % (verb, path, reason)
    expect(result.returncode == 3, "the write did not fail")
    expect(expected in result.stdout, "the message is not %r" % expected)
    expect("memory: %s\n" % value in result.stdout, "the new value is not kept in memory")
    if os.path.isfile(path):
        expect(read(path) == OLD_IMAGE, "the old file was changed")
    strays = [name for name in os.listdir(os.path.dirname(path)) if name.startswith("quivvoPad.ini.")]
    expect(not strays, "temporary files left behind: %s" % strays)


def need_root():
    if os.geteuid() != 0:
        skip("needs root (a tmpfs mount, or setpriv to the user nobody)")


def full_filesystem(writer):
    need_root()
    if shutil.which("unshare") is None:
        skip("unshare is not installed")
    if os.environ.get("QUIVVO_IN_MOUNT_NAMESPACE") != "1":
        # Again, inside a mount namespace of its own: the tmpfs disappears with it, whatever happens.
        command = ["unshare", "--mount", "--propagation", "private", sys.executable, __file__, writer,
                   "full-filesystem"]
        probe = subprocess.run(["unshare", "--mount", "true"], capture_output=True)
        if probe.returncode != 0:
            skip("no mount namespaces here: %s" % probe.stderr.decode().strip())
        sys.exit(subprocess.run(command, env=dict(os.environ, QUIVVO_IN_MOUNT_NAMESPACE="1")).returncode)
    with tempfile.TemporaryDirectory(prefix="settings-full-") as home:
        subprocess.run(["mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", home], check=True)
        try:
            path = prepare(home)
            # Fill every free block; the settings file's own block stays in use by the old image.
            filler = os.open(os.path.join(home, "filler"), os.O_WRONLY | os.O_CREAT)
            try:
                while os.write(filler, b"\0" * 4096) > 0:
                    pass
            except OSError as full:
                expect(full.errno == errno.ENOSPC, "filling the file system failed: %s" % full)
            finally:
                os.close(filler)
            value = "Tablet Dark " + "x" * 8000
            check_refused_write(run(writer, ["write", home, "Style", value]), path, "create",
                                "No space left on device", value)
            started = run(writer, ["start", home])
            expect(started.returncode == 0 and "Minutes=7\n" in started.stdout and "Style=Glacier\n" in started.stdout,
                   "the next start does not read the old values")
        finally:
            subprocess.run(["umount", home], check=True)


def read_only_folder(writer):
    need_root()
    with tempfile.TemporaryDirectory(prefix="settings-ro-") as home:
        os.chmod(home, 0o755)
        path = prepare(home, owner=NOBODY)
        os.chmod(os.path.dirname(path), 0o555)
        check_refused_write(run(writer, ["write", home, "Minutes", "9"], as_nobody=True), path, "create",
                            "Permission denied", "9")


def file_is_folder(writer):
    with tempfile.TemporaryDirectory(prefix="settings-dir-") as home:
        path = settings_path(home)
        os.makedirs(path)
        started = run(writer, ["start", home])
        expect(started.returncode == 0 and started.stdout == DEFAULTS, "the start does not use the defaults")
        written = run(writer, ["write", home, "Minutes", "9"])
        expect(written.returncode == 3 and ('error: Cannot create file "%s".' % path) in written.stdout,
               "the write does not fail with the store's message")
        expect("memory: 9\n" in written.stdout, "the new value is not kept in memory")
        expect(os.path.isdir(path) and not os.listdir(path), "the folder was changed")


def dangling_symlink(writer):
    with tempfile.TemporaryDirectory(prefix="settings-link-") as home:
        path = settings_path(home)
        os.makedirs(os.path.dirname(path))
        target = os.path.join(home, "elsewhere", "quivvoPad.ini")
        os.symlink(target, path)
        started = run(writer, ["start", home])
        expect(started.returncode == 0 and started.stdout == DEFAULTS, "the start does not use the defaults")
        written = run(writer, ["write", home, "Minutes", "9"])
        # The link names a folder that does not exist: the write cannot create the file there and says so.
        expect(written.returncode == 3 and ('error: Cannot create file "%s".' % path) in written.stdout,
               "the write does not fail with the store's message")
        expect("memory: 9\n" in written.stdout, "the new value is not kept in memory")
        expect(os.path.islink(path) and os.readlink(path) == target, "the link was changed")
        # Once the folder is there, the write goes through the link, and the link stays a link.
        os.makedirs(os.path.dirname(target))
        written = run(writer, ["write", home, "Minutes", "9"])
        expect(written.returncode == 0, "the write through the link failed")
        expect(os.path.islink(path) and read(target) == b"[Settings]\r\nMinutes=9\r\n\r\n",
               "the write did not reach the link's target")


def unreadable_file(writer):
    need_root()
    with tempfile.TemporaryDirectory(prefix="settings-unreadable-") as home:
        os.chmod(home, 0o755)
        path = prepare(home, owner=NOBODY)
        os.chmod(path, 0)
        expected = 'error: Cannot open file "%s". Permission denied' % path
        # The store cannot know the user's settings, so it does not guess: the start reports it and ends.
        started = run(writer, ["start", home], as_nobody=True)
        expect(started.returncode == 3 and expected in started.stdout, "the start does not report the file")
        # And no write replaces the file it could not read.
        written = run(writer, ["write", home, "Minutes", "9"], as_nobody=True)
        expect(written.returncode == 3 and expected in written.stdout, "the write does not report the file")
        os.chmod(path, 0o600)
        expect(read(path) == OLD_IMAGE, "the unreadable file was changed")


CASES = {
    "full-filesystem": full_filesystem,
    "read-only-folder": read_only_folder,
    "file-is-folder": file_is_folder,
    "dangling-symlink": dangling_symlink,
    "unreadable-file": unreadable_file,
}

if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[2] not in CASES:
        sys.exit(__doc__)
    CASES[sys.argv[2]](os.path.abspath(sys.argv[1]))
    print("PASS")
