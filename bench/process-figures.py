#!/usr/bin/env python3
"""Whole-process figures of the game binary: peak resident memory of a headless match and of
a windowed one on the largest level, and the wall time of a start-up to the first frame,
each over a few repeated runs (the best and the median).

    python3 bench/process-figures.py [build/default/grubble]            headless only
    xvfb-run -a -s "-screen 0 1280x720x24" python3 bench/process-figures.py   windowed too

Goals: peak memory at most 60 MB headless and 200 MB windowed.
"""

import os
import sqlite3
import statistics
import subprocess
import sys
import tempfile
import time

LARGEST_LEVEL = 20
RUNS = 3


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


def run(cmd):
    """Wall seconds and peak resident megabytes of one run of `cmd`."""
    start = time.monotonic()
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.monotonic() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"process-figures: {' '.join(cmd)} failed with status {os.waitstatus_to_exitcode(status)}")
    return wall, usage.ru_maxrss / 1024.0  # kilobytes on Linux


def report(name, cmd, goal_mb=None, runs=RUNS):
    walls, peaks = zip(*(run(cmd) for _ in range(runs)))
    line = f"{name:34s} wall best {min(walls) * 1e3:7.1f} ms, median {statistics.median(walls) * 1e3:7.1f} ms;"
    line += f" peak memory {max(peaks):6.1f} MB"
    if goal_mb:
        line += f" (goal {goal_mb} MB: {'met' if max(peaks) <= goal_mb else 'NOT met'})"
    print(line, flush=True)


def main():
    game = sys.argv[1] if len(sys.argv) > 1 else "build/default/grubble"
    level = data_dir_on_level(LARGEST_LEVEL)
    report("start-up, headless, 1 frame", [game, "--headless", "--frames", "1", "--data-dir", data_dir_on_level(1)])
    report(f"headless match, level {LARGEST_LEVEL}", [game, "--headless", "--seed", "3", "--data-dir", level], 60)
    if os.environ.get("DISPLAY"):
        report("start-up, windowed, 1 frame", [game, "--frames", "1", "--data-dir", data_dir_on_level(1)])
        # The bot plays from the lobby for 20 s of game time: the countdown and the hunt.
        report(f"windowed match, level {LARGEST_LEVEL}, 20 s", [game, "--autoplay", "hide", "--frames", "1200", "--fixed-dt",
                                                   "0.0166667", "--seed", "3", "--data-dir", level], 200, runs=1)
    else:
        print("no display: windowed figures skipped (run under xvfb-run)")


if __name__ == "__main__":
    main()
