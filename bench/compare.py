#!/usr/bin/env python3
"""Measures quivvoPad beside the floor program on the current X display (run through bench/run.sh).

  compare.py floor  <bin-dir> [seconds]   CPU, memory and start-up time, quivvoPad vs. the floor program
  compare.py floor-runs <bin-dir> [seconds] [runs]
                                          the same measure eight times (by default), with the machine's load
                                          average: the CPU ratio's median and range
  compare.py nudge  <bin-dir> [seconds]   Minutes=1: largest system idle time and the spread of nudge periods
  compare.py tray   <bin-dir> [seconds]   CPU and wake-ups while hidden in the notification area (minimize at
                                          start-up), 10 minutes by default
  compare.py tray-rules <bin-dir> [seconds]
                                          the same with every rule that follows the user on and letting the
                                          movements happen (a program of the list runs, no full-screen window,
                                          an away limit of 24 hours, the shortcut held, its notifications on)
"""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "tests"))
from program_files import SETTINGS_FILE, program_folder  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """Processor time of all the process's threads. The scheduler's own nanosecond count is used: utime and
    stime are sampled at the clock tick, far too coarse for a program that wakes twice a second for
    microseconds."""
    total_ns = 0
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total_ns += int(f.read().split()[0])
        return total_ns / 1e9
    except (FileNotFoundError, ProcessLookupError):
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / TICKS


def wakeups(pid):
    """How many times the process's threads have been put on a processor: every timer, every event wakes one."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as f:
            total += int(f.read().split()[2])
    return total


def memory_kib(pid):
    values = {}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2 and parts[0].endswith(":") and parts[1].isdigit():
                values[parts[0][:-1]] = int(parts[1])
    # Private_Dirty is the memory the process alone has written to (heap, stacks, relocations); the clean
    # private pages are library pages no other process happens to map, which says nothing about the program.
    return values["Rss"], values["Private_Dirty"]


def visible_window(pid):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], capture_output=True,
                         text=True).stdout.split()
    return out[0] if out else None


def profile(ini=""):
    home = tempfile.mkdtemp(prefix="quivvo-bench-")
    folder = program_folder(os.path.join(home, ".config"))
    os.makedirs(folder)
    if ini:
        with open(os.path.join(folder, SETTINGS_FILE), "wb") as f:
            f.write(ini.replace("\n", "\r\n").encode())
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"))
    env.pop("QT_QPA_PLATFORM", None)
    return home, env


def start(binary, env):
    """Starts a program; returns (process, seconds from exec to its window being mapped)."""
    began = time.monotonic()
    process = subprocess.Popen([binary], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while visible_window(process.pid) is None:
        if time.monotonic() - began > 30:
            raise SystemExit(f"{binary} showed no window within 30 s")
        time.sleep(0.005)
    return process, time.monotonic() - began


def stop(process):
    process.terminate()
    process.wait()


def floor(bin_dir, seconds):
    programs = {"floor": os.path.join(bin_dir, "quivvo_floor"), "quivvoPad": os.path.join(bin_dir, "quivvoPad")}
    startup = {name: [] for name in programs}
    for _ in range(5):
        for name, binary in programs.items():
            home, env = profile("[Settings]\nStealthMode=1\n")
            process, took = start(binary, env)
            startup[name].append(took)
            stop(process)
            shutil.rmtree(home)

    running = {}
    homes = []
    for name, binary in programs.items():
        home, env = profile("[Settings]\nStealthMode=1\n")
        homes.append(home)
        running[name], _ = start(binary, env)
    # Steady state: the first seconds after the window maps still load fonts and fill glyph caches, work that
    # happens once per run and would weigh on a one-minute average of a program that runs all day.
    time.sleep(10)
    before = {name: (cpu_seconds(p.pid), wakeups(p.pid)) for name, p in running.items()}
    time.sleep(seconds)
    result = {}
    for name, process in running.items():
        cpu = (cpu_seconds(process.pid) - before[name][0]) / seconds * 100
        rate = (wakeups(process.pid) - before[name][1]) / seconds
        rss, private = memory_kib(process.pid)
        result[name] = (cpu, rss, private, statistics.median(startup[name]) * 1000, rate)
        stop(process)
    for home in homes:
        shutil.rmtree(home)

    print(f"{'':12}{'CPU % core':>12}{'RSS KiB':>10}{'priv. dirty KiB':>16}{'start-up ms':>13}{'wake-ups/s':>12}")
    for name, (cpu, rss, private, start_ms, rate) in result.items():
        print(f"{name:12}{cpu:12.3f}{rss:10d}{private:16d}{start_ms:13.0f}{rate:12.2f}")
    f, q = result["floor"], result["quivvoPad"]
    print(f"{'ratio':12}{q[0] / f[0] if f[0] else float('nan'):12.2f}{q[1] / f[1]:10.2f}{q[2] / f[2]:16.2f}"
          f"{q[3] / f[3]:13.2f}{q[4] / f[4] if f[4] else float('nan'):12.2f}")
    return result


def floor_runs(bin_dir, seconds, runs=8):
    """The floor comparison again and again: one run's CPU ratio swings with what else the machine does."""
    ratios, floors, ours, loads = [], [], [], []
    for run in range(1, runs + 1):
        load_before = os.getloadavg()[0]
        print(f"-- run {run} of {runs}, load average {load_before:.2f}", flush=True)
        result = floor(bin_dir, seconds)
        load_after = os.getloadavg()[0]
        loads += [load_before, load_after]
        floors.append(result["floor"][0])
        ours.append(result["quivvoPad"][0])
        ratios.append(result["quivvoPad"][0] / result["floor"][0] if result["floor"][0] else float("nan"))
        print(flush=True)
    print(f"over {runs} runs of {seconds:.0f} s: CPU ratio median {statistics.median(ratios):.2f}, "
          f"range {min(ratios):.2f}-{max(ratios):.2f} ({', '.join(f'{r:.2f}' for r in ratios)})")
    print(f"CPU % of a core, median (range): floor {statistics.median(floors):.3f} "
          f"({min(floors):.3f}-{max(floors):.3f}), quivvoPad {statistics.median(ours):.3f} "
          f"({min(ours):.3f}-{max(ours):.3f})")
    print(f"1-minute load average at the runs' starts and ends: {min(loads):.2f}-{max(loads):.2f}")


def nudge(bin_dir, seconds):
    home, env = profile("[Settings]\nMinutes=1\nStealthMode=1\n")
    # The user's last input is just before the start: from here on only the program keeps the session awake.
    subprocess.run(["xdotool", "mousemove_relative", "--", "1", "0"], check=True)
    process, _ = start(os.path.join(bin_dir, "quivvoPad"), env)
    began = time.monotonic()
    largest = 0
    drops = []
    last = None
    before = cpu_seconds(process.pid)
    while time.monotonic() - began < seconds:
        idle = int(subprocess.run(["xprintidle"], capture_output=True, text=True).stdout)
        if last is not None and idle < last:
            # The way back comes 50 ms after the way out; time the nudge by its last movement.
            time.sleep(0.15)
            idle = int(subprocess.run(["xprintidle"], capture_output=True, text=True).stdout)
            drops.append(time.monotonic() - idle / 1000)
        largest = max(largest, idle)
        last = idle
        time.sleep(0.05)
    cpu = (cpu_seconds(process.pid) - before) / seconds * 100
    rss, private = memory_kib(process.pid)
    stop(process)
    shutil.rmtree(home)
    periods = [b - a for a, b in zip(drops, drops[1:])]
    print(f"watched {seconds:.0f} s: {len(drops)} nudges, largest system idle time {largest / 1000:.3f} s")
    if periods:
        print("nudge periods (s): " + ", ".join(f"{p:.3f}" for p in periods))
        print(f"spread against 60 s: {min(periods) - 60:+.3f} .. {max(periods) - 60:+.3f} s")
    print(f"CPU {cpu:.3f} % of a core, RSS {rss} KiB, private dirty {private} KiB")


# The docked rule is left off: on the bench's single Xvfb screen it would hold, and a rule that holds stops the
# movement timer, which would flatter the figure rather than measure the rules' cost.
RULES = ("OnlyWhileProgramsRun=1\nPrograms=Xvfb, quivvoPad\nPauseWhenFullScreen=1\nStopWhenAway=1\n"
         "StopWhenAwayHours=24\nToggleShortcut=1\nToggleShortcutKeys=Ctrl+Alt+Shift+F12\nToggleNotifications=1\n")


def tray(bin_dir, seconds, rules=""):
    home, env = profile("[Settings]\nStartUpMinimized=1\nStealthMode=1\n" + rules)
    process, _ = start(os.path.join(bin_dir, "quivvoPad"), env)
    time.sleep(3)
    before, woken = cpu_seconds(process.pid), wakeups(process.pid)
    time.sleep(seconds)
    cpu = (cpu_seconds(process.pid) - before) / seconds * 100
    rate = (wakeups(process.pid) - woken) / seconds
    rss, private = memory_kib(process.pid)
    stop(process)
    shutil.rmtree(home)
    print(f"hidden in the tray{' with the rules that follow the user' if rules else ''} for {seconds:.0f} s: CPU {cpu:.4f} % of a core, {rate:.3f} wake-ups a second, "
          f"RSS {rss} KiB, private dirty {private} KiB")
    print(f"targets: at most 0.01 % of a core ({'met' if cpu <= 0.01 else 'missed'}), "
          f"at most 0.1 wake-ups a second ({'met' if rate <= 0.1 else 'missed'})")


if __name__ == "__main__":
    mode, bin_dir = sys.argv[1], sys.argv[2]
    seconds = float(sys.argv[3]) if len(sys.argv) > 3 else {"floor": 60, "floor-runs": 60, "nudge": 185,
                                                             "tray": 600, "tray-rules": 600}[mode]
    if mode == "floor-runs":
        floor_runs(bin_dir, seconds, int(sys.argv[4]) if len(sys.argv) > 4 else 8)
    else:
        {"floor": floor, "nudge": nudge, "tray": tray,
         "tray-rules": lambda b, t: tray(b, t, RULES)}[mode](bin_dir, seconds)
