#!/usr/bin/env python3
"""measure_solve.py -- `wobblix solve N` of two or more builds side by side, the
runs alternating, so that a change to the solver can be judged on a shared,
noisy machine: wall clock, processor time and peak resident memory, medians
and spread, and whether every build wrote the same document.

    python3 bench/measure_solve.py BINARY [BINARY ...] [--level 4] [--runs 7]
                                   [--cpus 0-7] [--cells] [--assets DIR]

The first binary is the reference: the others' ratios are taken against it,
and a document that differs from its document is reported (the solver's
figures must not change when it gets faster). --cpus runs every solve under
`taskset -c CPUS`, away from cores that other work keeps busy.
"""

import argparse
import os
import shutil
import statistics
import subprocess
import sys
import time


def run(argv):
    """Wall seconds, processor seconds, peak resident MB and standard output of one run."""
    start = time.monotonic()
    proc = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = proc.stdout.read()
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.monotonic() - start
    proc.returncode = os.waitstatus_to_exitcode(status)
    if proc.returncode != 0:
        sys.exit("measure_solve: %s exited with %d" % (" ".join(argv), proc.returncode))
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024.0, out


def spread(values, fmt):
    return "%s (%s–%s)" % (fmt % statistics.median(values), fmt % min(values), fmt % max(values))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("binaries", nargs="+")
    ap.add_argument("--level", type=int, default=4)
    ap.add_argument("--runs", type=int, default=7)
    ap.add_argument("--cpus", help="taskset -c list for every run, e.g. 0-7")
    ap.add_argument("--cells", action="store_true", help="solve with --cells")
    ap.add_argument("--assets", help="assets folder passed to every binary")
    args = ap.parse_args()

    prefix = []
    if args.cpus:
        if shutil.which("taskset") is None:
            sys.exit("measure_solve: taskset is missing (apt-get install util-linux)")
        prefix = ["taskset", "-c", args.cpus]
    tail = ["solve", str(args.level)] + (["--cells"] if args.cells else [])
    if args.assets:
        tail += ["--assets", args.assets]

    figures = {b: {"wall": [], "cpu": [], "mb": []} for b in args.binaries}
    docs = {}
    load_before = os.getloadavg()
    for r in range(args.runs):
        # Alternate the order too, so neither build always runs first.
        order = args.binaries if r % 2 == 0 else list(reversed(args.binaries))
        for b in order:
            wall, cpu, mb, out = run(prefix + [b] + tail)
            figures[b]["wall"].append(wall)
            figures[b]["cpu"].append(cpu)
            figures[b]["mb"].append(mb)
            docs.setdefault(b, out)
            if out != docs[b]:
                print("measure_solve: %s wrote another document on run %d" % (b, r + 1), file=sys.stderr)
        print("measure_solve: round %d of %d done" % (r + 1, args.runs), file=sys.stderr)
    load_after = os.getloadavg()

    ref = args.binaries[0]
    print("solve %d, %d alternating runs each%s; load average %.1f before, %.1f after"
          % (args.level, args.runs, (" on cpus " + args.cpus) if args.cpus else "", load_before[0],
             load_after[0]))
    print()
    print("| build | wall s | processor s | peak MB | wall / first | peak / first | same document |")
    print("|---|---|---|---|---|---|---|")
    for b in args.binaries:
        f = figures[b]
        wall_ratio = statistics.median(f["wall"]) / statistics.median(figures[ref]["wall"])
        mb_ratio = statistics.median(f["mb"]) / statistics.median(figures[ref]["mb"])
        print("| %s | %s | %s | %s | %.2f | %.2f | %s |"
              % (b, spread(f["wall"], "%.2f"), spread(f["cpu"], "%.2f"), spread(f["mb"], "%.1f"), wall_ratio,
                 mb_ratio, "yes" if docs[b] == docs[ref] else "NO"))
    if any(docs[b] != docs[ref] for b in args.binaries):
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
