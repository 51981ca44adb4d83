"""compare_builds.py -- two builds of the game measured side by side in one run,
the runs alternating, so a change can be judged on a shared, noisy machine:
the Google benchmarks, the start-up against the floor, the idle processor,
peak memory on level 4's walk with full-size pictures, and `wobblix solve 4`.

    python3 bench/compare_builds.py --before DIR --after DIR [--before-assets DIR]
                                    [--after-assets DIR] [--rounds 2] [--out FILE]

Each DIR holds a Release `wobblix` and `wobblix_bench` (build/release after
bench/measure_all.sh, or a build of an older commit). The assets default to
the ones each executable was built with. Prints one Markdown table of
medians (the spread in brackets where there are several runs).
"""

import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
sys.path.insert(0, HERE)

import full_pictures  # noqa: E402
import measure_idle  # noqa: E402
import measure_memory  # noqa: E402
import measure_startup  # noqa: E402
import walk_levels  # noqa: E402

BENCHMARKS = ("BM_(Action|UpdateBtns|LevelStart|ActionShippedLevel|UpdateBtnsShippedLevel|HelpGeneratePath|"
              "IdleFrame|StartGame|LoadLayout|MenuFrame|CrossFadeFrame|LevelFirstFrame|UncachedPicture)")


def google(bench, pattern=BENCHMARKS, extra_env=None):
    env = dict(os.environ, **(extra_env or {}))
    r = subprocess.run([bench, "--benchmark_filter=" + pattern, "--benchmark_format=json"],
                       capture_output=True, text=True, env=env)
    out = {}
    try:
        doc = json.loads(r.stdout)
    except json.JSONDecodeError:
        return out
    for b in doc.get("benchmarks", []):
        if b.get("error_occurred"):
            continue
        name = b["name"]
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        name = name.replace("_median", "")
        unit = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        out[name] = b["real_time"] * unit  # milliseconds
    return out


def solve(binary, assets):
    argv = [binary, "solve", "4"] + (["--assets", assets] if assets else [])
    start = time.monotonic()
    proc = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    out = proc.stdout.read()
    _, _, usage = os.wait4(proc.pid, 0)
    return time.monotonic() - start, usage.ru_maxrss / 1024, json.loads(out)["states"]


def walk_peak(binary, assets, plays):
    return measure_memory.play_level(binary, assets, 4, plays, preload=False)["peakKb"] / 1024


def fmt(values, unit, digits=1):
    if not values:
        return "–"
    f = "%%.%df" % digits
    if len(values) == 1:
        return (f + " %s") % (values[0], unit)
    return (f + " %s (%s–%s)") % (statistics.median(values), unit, f % min(values), f % max(values))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--before", required=True)
    ap.add_argument("--after", required=True)
    ap.add_argument("--before-assets", default=None)
    ap.add_argument("--after-assets", default=None)
    ap.add_argument("--rounds", type=int, default=2)
    ap.add_argument("--startup-runs", type=int, default=20)
    ap.add_argument("--benchmarks", default=BENCHMARKS, help="a --benchmark_filter pattern")
    ap.add_argument("--out", default=None)
    args = ap.parse_args()
    builds = {"before": (os.path.abspath(args.before), args.before_assets),
              "after": (os.path.abspath(args.after), args.after_assets)}
    log = lambda line: print(line, file=sys.stderr, flush=True)  # noqa: E731
    rows = {}  # (what, unit) -> {build: [values]}

    def add(what, unit, build, value):
        rows.setdefault((what, unit), {"before": [], "after": []})[build].append(value)

    log("compare: Google benchmarks, %d rounds" % args.rounds)
    for _ in range(args.rounds):
        for name, (d, _) in builds.items():
            for bench_name, ms in google(os.path.join(d, "wobblix_bench"), args.benchmarks).items():
                add(bench_name, "ms", name, ms)

    log("compare: start-up, %d runs each, alternating with the floor" % args.startup_runs)
    floor = measure_startup.build_floor()
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", WOBBLIX_TRACE="1")
    env.pop("WOBBLIX_PRELOAD_PICTURES", None)
    data = tempfile.mkdtemp(prefix="wobblix-compare-")
    try:
        for name, (d, _) in builds.items():
            measure_startup.first_frame([os.path.join(d, "wobblix"), "--data-dir", data], env)
        for _ in range(args.startup_runs):
            for name, (d, _) in builds.items():
                first, _, complete = measure_startup.first_frame([os.path.join(d, "wobblix"), "--data-dir", data],
                                                                 env)
                add("process start to the menu's first frame", "ms", name, first)
                if complete is not None:
                    add("process start to the first complete menu frame", "ms", name, complete)
                add("floor (empty SDL frame), run beside it", "ms", name, measure_startup.first_frame([floor], env)[0])
    finally:
        shutil.rmtree(data, ignore_errors=True)

    log("compare: solve 4, %d rounds" % args.rounds)
    for _ in range(args.rounds):
        for name, (d, assets) in builds.items():
            seconds, mb, states = solve(os.path.join(d, "wobblix"), assets)
            add("wobblix solve 4 (%d states), wall clock" % states, "s", name, seconds)
            add("wobblix solve 4, peak resident", "MB", name, mb)

    log("compare: level 4 walk with full-size pictures")
    for name, (d, assets) in builds.items():
        binary = os.path.join(d, "wobblix")
        src = assets or os.path.join(REPO, "assets")
        folder, _ = full_pictures.make(os.path.join(REPO, "build", "bench-assets", "full-" + name), src, log)
        plays, _, _ = walk_levels.plan(binary, 4)
        add("console --render, level 4 walk, full-size pictures: peak resident", "MB", name,
            walk_peak(binary, folder, plays))

    log("compare: idle main menu, 10 s each")
    for name, (d, _) in builds.items():
        before = measure_idle.cpu_seconds  # the same reading for both
        game = os.path.join(d, "wobblix")
        data = tempfile.mkdtemp(prefix="wobblix-idle-")
        proc = subprocess.Popen([game, "--data-dir", data], env=env, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        try:
            time.sleep(4)
            c0 = before(proc.pid)
            time.sleep(10)
            add("idle main menu, processor per 10 s", "s", name, before(proc.pid) - c0)
            add("desktop game, menus after 14 s: peak resident", "MB", name,
                measure_idle_status(proc.pid) / 1024)
        finally:
            proc.terminate()
            proc.wait()
            shutil.rmtree(data, ignore_errors=True)

    lines = ["Run of %s UTC on %s; load average %.1f at the end. Medians, range in brackets, runs alternating "
             "between the builds." % (time.strftime("%Y-%m-%d %H:%M", time.gmtime()), measure_memory.machine(),
                                      os.getloadavg()[0]),
             "", "| What | before | after | after / before |", "|---|---|---|---|"]
    for (what, unit), v in rows.items():
        b, a = v["before"], v["after"]
        ratio = "%.2f" % (statistics.median(a) / statistics.median(b)) if a and b and statistics.median(b) else "–"
        digits = 3 if unit == "ms" and max(a + b) < 1 else 2 if unit in ("s",) else 1
        lines.append("| %s | %s | %s | %s |" % (what, fmt(b, unit, digits), fmt(a, unit, digits), ratio))
    text = "\n".join(lines)
    print(text)
    if args.out:
        with open(args.out, "w", encoding="utf-8") as f:
            f.write(text + "\n")


def measure_idle_status(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    return 0


if __name__ == "__main__":
    main()
