"""measure_art.py -- what the drawn art costs, two builds side by side in one run,
the runs alternating: the first complete menu frame, a level's first frame,
a cross-fade frame at 1280 x 720 on the software renderer, the peak resident
memory of level 4's walk in `console --render` with the shipped assets (every
cell picture drawn from its place's SVG where the build has the art), and
what the art adds to the web build's transfer.

    python3 bench/measure_art.py --before DIR --after DIR [--rounds 3] [--out FILE]

Each DIR is a source tree whose build/ holds a Release `wobblix` and
`wobblix_bench` (each reads the assets of its own tree). The budgets: the
frames at most 1.2 x the before build's, the cross-fade frame at most
16.7 ms, the walk at most 32 MB, the art at most 300 KB gzipped.
"""

import argparse
import gzip
import io
import os
import statistics
import sys
import tarfile
import tempfile
import shutil
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import compare_builds  # noqa: E402
import measure_memory  # noqa: E402
import measure_startup  # noqa: E402
import walk_levels  # noqa: E402

FRAMES = "BM_(MenuFrame|CrossFadeFrame|LevelFirstFrame)"


def art_gzip_kb(tree):
    """The gzipped size of the tree's assets/art, packed as the web build's
    preloaded data packs it: the files' bytes one after the other."""
    art = os.path.join(tree, "assets", "art")
    if not os.path.isdir(art):
        return 0.0
    raw = io.BytesIO()
    with tarfile.open(fileobj=raw, mode="w", format=tarfile.USTAR_FORMAT) as t:
        for folder, _, files in sorted(os.walk(art)):
            for f in sorted(files):
                t.add(os.path.join(folder, f), arcname=os.path.relpath(os.path.join(folder, f), tree))
    return len(gzip.compress(raw.getvalue(), 9)) / 1024


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--before", required=True)
    ap.add_argument("--after", required=True)
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--startup-runs", type=int, default=10)
    ap.add_argument("--out", default=None)
    a = ap.parse_args()
    trees = {"before": os.path.abspath(a.before), "after": os.path.abspath(a.after)}
    rows = {}

    def add(what, unit, build, value):
        rows.setdefault((what, unit), {"before": [], "after": []})[build].append(value)

    log = lambda line: print(line, file=sys.stderr, flush=True)  # noqa: E731
    log("art: frame benchmarks, %d rounds" % a.rounds)
    soft = {"SDL_RENDER_DRIVER": "software", "SDL_VIDEODRIVER": "offscreen", "SDL_AUDIODRIVER": "dummy"}
    for _ in range(a.rounds):
        for name, tree in trees.items():
            for bench, ms in compare_builds.google(os.path.join(tree, "build", "wobblix_bench"), FRAMES,
                                                   soft).items():
                add(bench, "ms", name, ms)

    log("art: first complete menu frame, %d runs each" % a.startup_runs)
    env = dict(os.environ, WOBBLIX_TRACE="1", **soft)
    data = tempfile.mkdtemp(prefix="wobblix-art-")
    try:
        for _ in range(a.startup_runs):
            for name, tree in trees.items():
                first, _, complete = measure_startup.first_frame(
                    [os.path.join(tree, "build", "wobblix"), "--data-dir", data], env)
                if complete is not None:
                    add("process start to the first complete menu frame", "ms", name, complete)
    finally:
        shutil.rmtree(data, ignore_errors=True)

    log("art: level 4 walk in console --render, shipped assets")
    for name, tree in trees.items():
        binary = os.path.join(tree, "build", "wobblix")
        plays, _, _ = walk_levels.plan(binary, 4)
        add("console --render, level 4 walk, shipped assets: peak resident", "MB", name,
            measure_memory.play_level(binary, os.path.join(tree, "assets"), 4, plays,
                                      preload=False)["peakKb"] / 1024)

    for name, tree in trees.items():
        add("assets/art, gzipped as preloaded", "KB", name, art_gzip_kb(tree))

    lines = ["Run of %s UTC on %s; load average %.1f at the end. Medians, range in brackets, runs alternating "
             "between the builds." % (time.strftime("%Y-%m-%d %H:%M", time.gmtime()), measure_memory.machine(),
                                      os.getloadavg()[0]),
             "", "| What | before | after | after / before |", "|---|---|---|---|"]
    for (what, unit), v in rows.items():
        b, af = v["before"], v["after"]
        ratio = "%.2f" % (statistics.median(af) / statistics.median(b)) if af and b and statistics.median(b) else "–"
        lines.append("| %s | %s | %s | %s |" % (what, compare_builds.fmt(b, unit), compare_builds.fmt(af, unit),
                                                ratio))
    text = "\n".join(lines)
    print(text)
    if a.out:
        with open(a.out, "w", encoding="utf-8") as f:
            f.write(text + "\n")


if __name__ == "__main__":
    main()
