#!/usr/bin/env python3
"""Breaks one rule of the game at a time and tells whether the default test suite notices.

Each break of tools/mutations.toml replaces one short line (`find`, which must occur exactly
once in `file`) by a wrong one (`replace`). The runner copies the tree once into a scratch
folder, configures and builds it there once, then for each break: applies it, rebuilds
incrementally, runs the default suite with ctest, and puts the file back. A break is

    caught          at least one test fails
    survived        everything still passes: no test defends that rule
    not-applicable  the line is no longer in the file (or is there more than once): the table
                    has to follow the code; reported loudly, never skipped in silence
    does-not-build  the break is no valid code: the table has to mend it

It is slow (a rebuild and a suite per break), so CI does not run it. Run it by hand:

    tools/mutate.py                      # every break, scratch in ../scratch-mutate
    tools/mutate.py --only print-life-longer,patrol-pause
    tools/mutate.py --folder characters  # the breaks of src/characters
    tools/mutate.py -j 8 --scratch /tmp/grubble-mutate
    tools/mutate.py --list               # the table, nothing built
    tools/mutate.py --check              # every break's line still in place, nothing built

The exit status is 0 when every applicable break is caught or survives with a reason in the
table, 1 when one survives without a reason, does not apply or does not build, 2 when the
untouched tree already fails.
"""

from __future__ import annotations

import argparse
import filecmp
import os
import shutil
import signal
import subprocess
import sys
import time
import tomllib
from dataclasses import dataclass
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TABLE = Path(__file__).resolve().parent / "mutations.toml"
# What is not copied: build trees and the repository itself.
SKIPPED = {".git", "build", ".cache"}


@dataclass
class Break:
    id: str
    file: str
    find: str
    replace: str
    rule: str
    uncatchable: str  # why no sensible test can catch it; empty for a break that must be caught

    @property
    def folder(self) -> str:
        parts = Path(self.file).parts
        return parts[1] if len(parts) > 2 and parts[0] == "src" else parts[0]


def load_table(path: Path) -> list[Break]:
    with path.open("rb") as f:
        doc = tomllib.load(f)
    breaks: list[Break] = []
    seen: set[str] = set()
    for entry in doc.get("break", []):
        missing = [k for k in ("id", "file", "find", "replace", "rule") if k not in entry]
        if missing:
            sys.exit(f"{path}: a break lacks {', '.join(missing)}: {entry}")
        if entry["id"] in seen:
            sys.exit(f"{path}: the id {entry['id']} is used twice")
        seen.add(entry["id"])
        breaks.append(Break(entry["id"], entry["file"], entry["find"], entry["replace"], entry["rule"],
                            entry.get("uncatchable", "")))
    return breaks


def say(text: str) -> None:
    print(text, flush=True)


def run(cmd: list[str], cwd: Path, log: Path, timeout: float | None = None) -> bool:
    with log.open("w") as out:
        try:
            return subprocess.run(cmd, cwd=cwd, stdout=out, stderr=subprocess.STDOUT, timeout=timeout).returncode == 0
        except subprocess.TimeoutExpired:
            out.write(f"\n*** timed out after {timeout} s\n")
            return False


def copy_tree(src: Path, dst: Path) -> None:
    """Brings the scratch copy up to date. Files are compared by content, and a changed one is
    written with the time of the copy, never its own: its own time may be older than the
    objects the scratch build made from a break or from an earlier version, and the build
    would then keep those. Unchanged files keep their times, so only what changed is rebuilt."""
    wanted: set[Path] = set()
    for folder, dirs, files in os.walk(src):
        here = Path(folder)
        if here == src:
            dirs[:] = [d for d in dirs if d not in SKIPPED]
        rel = here.relative_to(src)
        (dst / rel).mkdir(parents=True, exist_ok=True)
        wanted.add(rel)
        for name in files:
            source, target = here / name, dst / rel / name
            wanted.add(rel / name)
            if source.is_symlink() or not source.is_file():
                continue
            if not target.exists() or not filecmp.cmp(source, target, shallow=False):
                shutil.copyfile(source, target)
                shutil.copymode(source, target)
    for folder, dirs, files in os.walk(dst, topdown=False):
        here = Path(folder)
        rel = here.relative_to(dst)
        for name in files:
            if rel / name not in wanted:
                (here / name).unlink()
        if rel not in wanted and here != dst:
            here.rmdir()


def linker_flags() -> list[str]:
    """A faster linker when one is installed: every break relinks every test program."""
    for name in ("mold", "lld"):
        if shutil.which(name if name == "mold" else "ld.lld"):
            return [f"-DCMAKE_EXE_LINKER_FLAGS=-fuse-ld={name}", f"-DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld={name}"]
    return []


class Scratch:
    def __init__(self, where: Path, jobs: int, test_timeout: int, exclude: str | None = None):
        self.tree = where / "tree"
        self.build = where / "build"
        self.logs = where / "logs"
        self.pending = where / "break-in-place"  # the file a break is applied to, while it is
        self.jobs = jobs
        self.test_timeout = test_timeout
        self.exclude = exclude

    def prepare(self) -> None:
        self.tree.mkdir(parents=True, exist_ok=True)
        self.logs.mkdir(parents=True, exist_ok=True)
        copy_tree(ROOT, self.tree)
        # A run stopped in the middle of a break: the copy brought back the file with its old
        # time, older than the objects built from the break, so it is touched to be rebuilt.
        if self.pending.exists():
            dirty = self.tree / self.pending.read_text().strip()
            if dirty.exists():
                dirty.touch()
            self.pending.unlink()
        if not (self.build / "CMakeCache.txt").exists():
            say(f"configuring {self.build}")
            if not run(["cmake", "-S", str(self.tree), "-B", str(self.build), "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
                        "-DGRUBBLE_BUILD_BENCH=OFF",
                        # the default build's optimisation without its debug info: links are faster
                        "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -DNDEBUG", *linker_flags()], self.tree, self.logs / "configure.log"):
                sys.exit(f"configuring failed: see {self.logs / 'configure.log'}")

    def compile(self, log: Path) -> bool:
        return run(["cmake", "--build", str(self.build), f"-j{self.jobs}"], self.tree, log)

    def suite(self, log: Path) -> bool:
        ctest = ["ctest", "--test-dir", str(self.build), f"-j{self.jobs}", "--stop-on-failure", "--output-on-failure",
                 "--timeout", str(self.test_timeout)]
        if self.exclude:
            ctest += ["-E", self.exclude]
        if shutil.which("xvfb-run") and not os.environ.get("DISPLAY"):
            ctest = ["xvfb-run", "-a", *ctest]
        return run(ctest, self.tree, log, timeout=self.test_timeout * 20)


def first_failure(log: Path) -> str:
    """The name of the first failed test in a ctest log: "  3/90 Test  #7: Suite.Case ....***Failed"."""
    for line in log.read_text(errors="replace").splitlines():
        if "***" in line and ": " in line:
            return line.split(": ", 1)[1].split(" .")[0].split("***")[0].strip()
    return "a failed ctest run"


def attempt(scratch: Scratch, b: Break) -> tuple[str, str]:
    target = scratch.tree / b.file
    if not target.exists():
        return "not-applicable", f"{b.file} does not exist"
    original = target.read_text()
    count = original.count(b.find)
    if count != 1:
        where = "is not in" if count == 0 else f"is {count} times in"
        return "not-applicable", f"the line {b.find!r} {where} {b.file}"
    log_build = scratch.logs / f"{b.id}.build.log"
    log_test = scratch.logs / f"{b.id}.test.log"
    scratch.pending.write_text(b.file)
    try:
        target.write_text(original.replace(b.find, b.replace, 1))
        if not scratch.compile(log_build):
            # A break that does not compile tells nothing about the tests: the table must mend it.
            return "does-not-build", f"see {log_build}"
        if not scratch.suite(log_test):
            return "caught", f"by {first_failure(log_test)}"
        return "survived", b.uncatchable or "NO TEST DEFENDS THIS RULE"
    finally:
        target.write_text(original)
        scratch.pending.unlink(missing_ok=True)


def stop_on_term(signum, frame):  # noqa: ARG001 - the signal handler's signature
    raise KeyboardInterrupt


def main() -> int:
    signal.signal(signal.SIGTERM, stop_on_term)  # the break in place is put back either way
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--only", help="comma-separated break ids")
    parser.add_argument("--folder", action="append", help="the breaks of src/FOLDER (or another top folder); repeatable")
    parser.add_argument("-j", "--jobs", type=int, default=8, help="build and ctest jobs (default 8)")
    parser.add_argument("--scratch", type=Path, default=ROOT.parent / "scratch-mutate",
                        help="scratch folder, outside the tree (default ../scratch-mutate)")
    parser.add_argument("--table", type=Path, default=TABLE)
    parser.add_argument("--test-timeout", type=int, default=120, help="seconds per test before it counts as failed")
    parser.add_argument("--exclude", metavar="REGEX",
                        help="leave out the tests whose names match (ctest -E), e.g. RecordedRuns to see what "
                             "else defends a rule")
    parser.add_argument("--list", action="store_true", help="print the table and stop")
    parser.add_argument("--check", action="store_true",
                        help="only check that every break's line stands once in the tree, nothing built")
    args = parser.parse_args()

    breaks = load_table(args.table)
    if args.only:
        wanted = [w.strip() for w in args.only.split(",") if w.strip()]
        unknown = [w for w in wanted if w not in {b.id for b in breaks}]
        if unknown:
            sys.exit(f"no such break: {', '.join(unknown)}")
        breaks = [b for b in breaks if b.id in wanted]
    if args.folder:
        breaks = [b for b in breaks if b.folder in args.folder]
    if not breaks:
        sys.exit("no break selected")
    if args.list:
        for b in breaks:
            say(f"{b.id:28} {b.file}: {b.rule}")
        return 0
    if args.check:
        stale = 0
        for b in breaks:
            path = ROOT / b.file
            count = path.read_text().count(b.find) if path.exists() else 0
            if count != 1:
                stale += 1
                say(f"NOT APPLICABLE: {b.id}: {b.find!r} stands {count} times in {b.file}")
        say(f"{len(breaks)} breaks, {stale} not applicable")
        return 1 if stale else 0
    scratch_dir = args.scratch.resolve()
    if scratch_dir == ROOT or ROOT in scratch_dir.parents:
        sys.exit("the scratch folder must be outside the tree")

    scratch = Scratch(scratch_dir, args.jobs, args.test_timeout, args.exclude)
    scratch.prepare()
    say("building and testing the untouched tree")
    if not scratch.compile(scratch.logs / "baseline.build.log"):
        say(f"the untouched tree does not build: see {scratch.logs / 'baseline.build.log'}")
        return 2
    if not scratch.suite(scratch.logs / "baseline.test.log"):
        say(f"the untouched tree fails its tests: see {scratch.logs / 'baseline.test.log'}")
        return 2

    results: dict[str, list[Break]] = {"caught": [], "survived": [], "not-applicable": [], "does-not-build": []}
    width = max(len(b.id) for b in breaks)
    for i, b in enumerate(breaks, 1):
        started = time.monotonic()
        verdict, detail = attempt(scratch, b)
        results[verdict].append(b)
        loud = "!!! " if verdict != "caught" else ""
        say(f"[{i:3}/{len(breaks)}] {loud}{verdict.upper():14} {b.id:{width}}  {b.rule}  ({detail}; "
            f"{time.monotonic() - started:.0f} s)")
    # The last break's object files are rebuilt from the restored sources, for the next run.
    scratch.compile(scratch.logs / "restored.build.log")

    say("")
    for b in results["survived"]:
        say(f"survived: {b.id}: {b.uncatchable or 'NO TEST DEFENDS THIS RULE'}")
    for b in results["not-applicable"]:
        say(f"NOT APPLICABLE: {b.id}: {b.file} does not hold {b.find!r} exactly once; update the table")
    for b in results["does-not-build"]:
        say(f"DOES NOT BUILD: {b.id}: the break is no valid code; update the table")
    say(f"{len(breaks)} breaks: {len(results['caught'])} caught, {len(results['survived'])} survived, "
        f"{len(results['not-applicable'])} not applicable, {len(results['does-not-build'])} do not build")
    undefended = [b for b in results["survived"] if not b.uncatchable]
    return 1 if undefended or results["not-applicable"] or results["does-not-build"] else 0


if __name__ == "__main__":
    sys.exit(main())
