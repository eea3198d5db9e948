#!/usr/bin/env python3
"""Kills a process that writes settings at random moments and checks the file after every kill.

After each kill the file must be whole: absent only before the first write ever finished, otherwise exactly
one image the writer wrote (the old one or the new one), never empty, never cut short. Temporary files the
killed writers leave beside it are counted; with --clean-stale the writer removes stale ones before each write,
so their number must stay bounded.

usage: kill_during_write.py <settings_writer> [--runs N] [--clean-stale] [--max-delay-ms MS] [--max-stray N]
"""

import argparse
import os
import random
import re
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
from program_files import program_folder, settings_file  # noqa: E402

IMAGE = re.compile(rb"\A\[Settings\]\r\nStyle=image (\d+) (x*)\r\n\r\n\Z")
STRAY = re.compile(r"\AquivvoPad\.ini\.[A-Za-z0-9]{6}\Z")


def check_image(data):
    """Returns the image number the file holds, or raises with what is wrong with it."""
    match = IMAGE.match(data)
    if not match:
        raise ValueError("not a whole image (%d bytes): %r" % (len(data), data[:80]))
    number = int(match.group(1))
    if len(match.group(2)) != number % 3000:
        raise ValueError("image %d is cut short" % number)
    return number


def seed_strays(folder, count, rng):
    """Leaves what killed writers of an hour ago left: half-written images under the save's own names."""
    os.makedirs(folder, exist_ok=True)
    names = set()
    alphabet = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
    while len(names) < count:
        names.add("quivvoPad.ini." + "".join(rng.choice(alphabet) for _ in range(5)) + rng.choice("0123456789"))
    an_hour_ago = time.time() - 3600
    for name in names:
        with open(os.path.join(folder, name), "wb") as file:
            file.write(b"[Settings]\r\nStyle=ima")
        os.utime(os.path.join(folder, name), (an_hour_ago, an_hour_ago))
    return names


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("writer")
    parser.add_argument("--runs", type=int, default=1000)
    parser.add_argument("--clean-stale", action="store_true")
    parser.add_argument("--max-delay-ms", type=float, default=60.0)
    parser.add_argument("--max-stray", type=int, default=-1,
                        help="fail when more stray temporary files than this are left at the end")
    parser.add_argument("--seed-strays", type=int, default=0,
                        help="first leave this many hour-old temporary files of earlier killed writers; with "
                             "--clean-stale every one of them must be gone at the end")
    args = parser.parse_args()

    rng = random.Random(os.environ.get("KILL_SEED", "quivvo"))
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="kill-during-write-") as home:
        folder = program_folder(home)
        path = settings_file(home)
        command = [args.writer, "loop", home] + (["--clean-stale"] if args.clean_stale else [])
        seeded = seed_strays(folder, args.seed_strays, rng)
        last = 0
        stray_high = 0
        never_written = 0
        for run in range(1, args.runs + 1):
            writer = subprocess.Popen(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            time.sleep(rng.uniform(0, args.max_delay_ms) / 1000)
            writer.send_signal(signal.SIGKILL)
            _, errors = writer.communicate()
            if writer.returncode != -signal.SIGKILL:
                sys.exit("run %d: the writer ended on its own (%s): %s" % (run, writer.returncode, errors.decode()))
            if not os.path.exists(path):
                if last:
                    sys.exit("run %d: the settings file is gone after image %d" % (run, last))
                never_written += 1
                continue
            with open(path, "rb") as file:
                data = file.read()
            try:
                last = check_image(data)
            except ValueError as fault:
                sys.exit("run %d: %s" % (run, fault))
            strays = [name for name in os.listdir(folder) if STRAY.match(name)]
            others = set(os.listdir(folder)) - set(strays) - {os.path.basename(path)}
            if others:
                sys.exit("run %d: unexpected files beside the settings file: %s" % (run, sorted(others)))
            stray_high = max(stray_high, len(strays))
        strays = [name for name in os.listdir(folder) if STRAY.match(name)] if os.path.isdir(folder) else []
        seeded_left = len(seeded & set(strays))
    elapsed = time.monotonic() - started
    print("runs: %d, killed before any write: %d, every file a whole image (last %d)" %
          (args.runs, never_written, last))
    print("stray temporary files: %d at the end, at most %d at once%s" %
          (len(strays), stray_high, " (stale ones removed by the writer)" if args.clean_stale else ""))
    if seeded:
        print("hour-old temporary files seeded: %d, left: %d" % (len(seeded), seeded_left))
    print("time: %.1f s" % elapsed)
    if args.clean_stale and seeded_left:
        sys.exit("%d stale temporary files were not removed" % seeded_left)
    if args.max_stray >= 0 and len(strays) > args.max_stray:
        sys.exit("%d stray temporary files left, more than %d" % (len(strays), args.max_stray))


if __name__ == "__main__":
    main()
