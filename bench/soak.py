"""An hour of quivvoPad with Minutes=1 on the private X desktop: are the nudges on time, and does anything leak?

Usage: scripts/desktop-session.sh python3 bench/soak.py <bin-dir> [seconds]   (3600 by default)

Reports every nudge's distance from its due time (the first nudge plus whole minutes), the resident memory and the
open descriptors after the first minute and at the end, and the X resources the program holds (xrestop).
"""

import ctypes
import ctypes.util
import os
import shutil
import subprocess
import sys
import time

from compare import memory_kib, profile, start, stop


def descriptors(pid):
    return len(os.listdir(f"/proc/{pid}/fd"))


def x_resources(pid):
    """The program's X resources as xrestop counts them (windows, GCs, pixmaps, ...), or None without xrestop."""
    if shutil.which("xrestop") is None:
        return None
    out = subprocess.run(["xrestop", "-b", "-m", "1"], capture_output=True, text=True).stdout
    counts = None
    for line in out.splitlines():
        if not line.startswith(("\t", " ")):
            # A client's heading: "0 - quivvoPad ( PID:13223 ):"
            counts = {} if f"PID:{pid} " in line.replace("PID: ", "PID:") + " " else None
        elif counts is not None and ":" in line:
            key, value = (part.strip() for part in line.split(":", 1))
            if key in ("windows", "GCs", "fonts", "pixmaps", "pictures", "cursors", "unknowns"):
                counts[key] = int(value)
        if counts and len(counts) == 7:
            return counts
    return counts


class IdleClock:
    """The X server's idle time, read in-process through MIT-SCREEN-SAVER: a subprocess per reading (xprintidle)
    takes tens of milliseconds on a busy machine, which would blur the very times measured here."""

    class _Info(ctypes.Structure):
        _fields_ = [("window", ctypes.c_ulong), ("state", ctypes.c_int), ("kind", ctypes.c_int),
                    ("til_or_since", ctypes.c_ulong), ("idle", ctypes.c_ulong), ("eventMask", ctypes.c_ulong)]

    def __init__(self):
        self._x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        self._xss = ctypes.CDLL(ctypes.util.find_library("Xss"))
        self._x11.XOpenDisplay.restype = ctypes.c_void_p
        self._x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self._x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self._x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self._xss.XScreenSaverQueryInfo.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(self._Info)]
        self._display = self._x11.XOpenDisplay(None)
        if not self._display:
            raise SystemExit("cannot open the X display")
        self._root = self._x11.XDefaultRootWindow(self._display)
        self._info = self._Info()

    def read(self):
        """(the idle time in seconds, the monotonic time it was read at, give or take half the spread)"""
        before = time.monotonic()
        if not self._xss.XScreenSaverQueryInfo(self._display, self._root, ctypes.byref(self._info)):
            raise SystemExit("the X server has no MIT-SCREEN-SAVER extension")
        after = time.monotonic()
        return self._info.idle / 1000, (before + after) / 2


def main():
    bin_dir = sys.argv[1]
    seconds = float(sys.argv[2]) if len(sys.argv) > 2 else 3600
    home, env = profile("[Settings]\nMinutes=1\nStealthMode=1\n")
    subprocess.run(["xdotool", "mousemove_relative", "--", "1", "0"], check=True)
    process, _ = start(os.path.join(bin_dir, "quivvoPad"), env)
    began = time.monotonic()
    nudges = []
    early = None
    last = None
    clock = IdleClock()
    while time.monotonic() - began < seconds:
        idle, _ = clock.read()
        if last is not None and idle < last:
            # The way back comes 50 ms after the way out; the nudge is timed by its first movement.
            time.sleep(0.15)
            idle, at = clock.read()
            nudges.append(at - idle - 0.05)
        last = idle
        if early is None and time.monotonic() - began > 70:
            early = (memory_kib(process.pid)[0], descriptors(process.pid), x_resources(process.pid))
        time.sleep(0.05)
    late = (memory_kib(process.pid)[0], descriptors(process.pid), x_resources(process.pid))
    stop(process)
    shutil.rmtree(home)

    offsets = [(at - nudges[0]) - 60 * index for index, at in enumerate(nudges)]
    worst = max((abs(offset) for offset in offsets), default=0)
    print(f"watched {seconds:.0f} s: {len(nudges)} nudges; distance from the due time (first nudge + whole minutes): "
          f"worst {worst * 1000:.1f} ms, target 20 ms — {'met' if worst <= 0.020 else 'missed'}")
    print("offsets (ms): " + ", ".join(f"{offset * 1000:+.1f}" for offset in offsets))
    if early:
        print(f"resident memory {early[0]} KiB after the first minute, {late[0]} KiB at the end "
              f"(grew {late[0] - early[0]} KiB; target under 1024 KiB — {'met' if late[0] - early[0] < 1024 else 'missed'})")
        print(f"open descriptors {early[1]} then {late[1]}; X resources {early[2]} then {late[2]}")


if __name__ == "__main__":
    main()
