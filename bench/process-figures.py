#!/usr/bin/env python3
"""Whole-process figures of the game binary, each over repeated runs (the best and the median),
on the largest shipped level (the template with the most objects in it, then the larger floor
area, then the later level), so they follow the levels as they grow:

- `grubble simulate --level <largest> --side hide --matches 20 --threads 1`: game seconds
  played per wall second of the whole process (start, asset load, sounds and all); goal 500x.
- peak resident memory of a headless match (goal 40 MB) and of a windowed one (140 MB);
- start-up to the lobby's first frame drawn, windowed, median of 7 runs (goal 250 ms): three
  frames of one game second each, the start-up scene, the game scene and the lobby. The clock
  starts before the process is made and stops when the game prints that its last frame is on
  screen (it prints it as soon as the swap is done); the exit after it is shown apart.

    python3 bench/process-figures.py [build/default/grubble]            headless only
    xvfb-run -a -s "-screen 0 1280x720x24" python3 bench/process-figures.py   windowed too
"""

import glob
import json
import os
import re
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

RUNS = 3


def largest_level(game):
    """The largest shipped level, 1-based, as the C++ benches choose it (bench/MatchBench.h)."""
    assets = os.environ.get("GRUBBLE_ASSETS") or os.path.join(os.path.dirname(os.path.abspath(game)), "assets")
    best, best_size = 1, None
    count = len(glob.glob(os.path.join(assets, "Level", "Level*.json")))
    for n in range(1, count + 1):
        try:
            with open(os.path.join(assets, "Level", f"Level{n}.json"), encoding="utf-8") as f:
                level = json.load(f)
        except (OSError, ValueError):
            continue
        objects = sum(len(level.get(k, [])) for k in ("floors", "obstacles", "puddles", "gold", "hiders"))
        area = sum(b["size"][0] * b["size"][2] for b in level.get("floors", []) if len(b.get("size", [])) == 3)
        if best_size is None or (objects, area, n) >= best_size:
            best, best_size = n, (objects, area, n)
    return best


def data_dir_on_level(level):
    """A data dir whose saved profile has reached `level` (and seen the tutorial)."""
    d = tempfile.mkdtemp(prefix="grubble-figures-")
    db = sqlite3.connect(os.path.join(d, "prefs.sqlite"))
    db.execute("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL"
               " CHECK (type IN ('int', 'float')), int_value INTEGER, float_value REAL) WITHOUT ROWID")
    for key, value in (("LevelGame", level - 1), ("LevelPlayer", level - 1), ("isFirstWorker", 1)):
        db.execute("INSERT OR REPLACE INTO prefs VALUES (?, 'int', ?, NULL)", (key, value))
    db.commit()
    db.close()
    return d


def run(cmd, until=None):
    """Wall seconds, peak resident megabytes and standard output of one run of `cmd`; with
    `until` (a pattern), the wall seconds stop at the first line of output that matches it, and
    the seconds from there to the exit come fourth."""
    start = time.monotonic()
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    lines, seen = [], None
    for line in proc.stdout:  # each line as soon as the game flushes it
        if seen is None and until and re.search(until, line):
            seen = time.monotonic()
        lines.append(line)
    _, status, usage = os.wait4(proc.pid, 0)
    end = time.monotonic()
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"process-figures: {' '.join(cmd)} failed with status {os.waitstatus_to_exitcode(status)}")
    if until and seen is None:
        sys.exit(f"process-figures: {' '.join(cmd)} never printed a line matching {until!r}")
    wall = (seen or end) - start
    return wall, usage.ru_maxrss / 1024.0, "".join(lines), end - (seen or end)  # kilobytes on Linux


def met(figure, goal, at_least=False):
    return "met" if (figure >= goal if at_least else figure <= goal) else "NOT met"


def report(name, cmd, goal_mb=None, goal_ms=None, runs=RUNS, until=None):
    walls, peaks, _, exits = zip(*(run(cmd, until) for _ in range(runs)))
    median = statistics.median(walls) * 1e3
    line = f"{name:40s} wall best {min(walls) * 1e3:7.1f} ms, median {median:7.1f} ms;"
    if goal_ms:
        line += f" (goal {goal_ms} ms: {met(median, goal_ms)})"
    if until:
        line += f" exit after it {statistics.median(exits) * 1e3:5.1f} ms;"
    line += f" peak memory {max(peaks):6.1f} MB"
    if goal_mb:
        line += f" (goal {goal_mb} MB: {met(max(peaks), goal_mb)})"
    print(line, flush=True)


def report_simulate(game, level, goal=500, runs=RUNS):
    """Game seconds of 20 matches per wall second of the whole simulate process."""
    cmd = [game, "simulate", "--level", str(level), "--side", "hide", "--matches", "20", "--threads", "1"]
    ratios = []
    for _ in range(runs):
        wall, _, out, _ = run(cmd)
        m = re.search(r"(\d+) matches, .*, ([0-9.]+) s, longest", out)
        if not m:
            sys.exit(f"process-figures: no match length in the simulate output: {out!r}")
        ratios.append(int(m.group(1)) * float(m.group(2)) / wall)
    median = statistics.median(ratios)
    print(f"{'simulate, level ' + str(level) + ', 20 matches, 1 thread':40s} best {max(ratios):6.0f}x,"
          f" median {median:6.0f}x real time (goal {goal}x: {met(median, goal, True)})", flush=True)


def main():
    game = sys.argv[1] if len(sys.argv) > 1 else "build/default/grubble"
    largest = largest_level(game)
    level = data_dir_on_level(largest)
    report_simulate(game, largest)
    report("start-up, headless, 1 frame", [game, "--headless", "--frames", "1", "--data-dir", data_dir_on_level(1)])
    report(f"headless match, level {largest}", [game, "--headless", "--seed", "3", "--data-dir", level], goal_mb=40)
    if os.environ.get("DISPLAY"):
        report("start-up to the lobby drawn, windowed", [game, "--frames", "3", "--fixed-dt", "1", "--data-dir",
                                                         data_dir_on_level(1)], goal_ms=250, runs=7,
               until=r"^grubble: frame 3 shown")
        # The bot plays from the lobby for 20 s of game time: the countdown and the hunt.
        report(f"windowed match, level {largest}, 20 s", [game, "--autoplay", "hide", "--frames", "1200", "--fixed-dt",
                                                          "0.0166667", "--seed", "3", "--data-dir", level],
               goal_mb=140, runs=1)
    else:
        print("no display: windowed figures skipped (run under xvfb-run)")


if __name__ == "__main__":
    main()
