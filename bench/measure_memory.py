"""measure_memory.py -- peak resident memory of the desktop game while each level
is played through every cell the walk reaches, with a full-size 1280 × 720
picture for every cell; and level 4 once more with all its pictures loaded up
front, for the comparison. Everything in one run, on SDL's offscreen video
driver and dummy audio driver with the software renderer.

    python3 bench/measure_memory.py [--binary build/release/wobblix] [--levels 1,2,3,4]
                                    [--placeholders] [--json FILE]

The plays come from walk_levels.py, planned on the headless console; each
level is then played in a fresh `wobblix console --render` whose memory is
read from /proc while it plays. --placeholders plays with the shipped assets
(every picture a placeholder at the size its element draws it) instead.
"""

import argparse
import json
import os
import platform
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import full_pictures  # noqa: E402
import walk_levels  # noqa: E402

REPO = os.path.dirname(HERE)


def default_binary():
    for rel in ("build/release/wobblix", "build/wobblix"):
        path = os.path.join(REPO, rel)
        if os.path.exists(path):
            return path
    sys.exit("measure_memory: no wobblix binary; build one (./dev play builds build/release)")


def machine():
    cpu = "?"
    try:
        with open("/proc/cpuinfo") as f:
            cpu = next(line.split(":", 1)[1].strip() for line in f if line.startswith("model name"))
    except (OSError, StopIteration):
        pass
    return "%s, %d cores, %s %s" % (cpu, os.cpu_count() or 0, platform.system(), platform.release())


def play_level(binary, assets, level, plays, preload):
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    env.pop("WOBBLIX_PRELOAD_PICTURES", None)
    if preload:
        env["WOBBLIX_PRELOAD_PICTURES"] = "1"
    c = walk_levels.Console([binary, "console", "--render", "--assets", assets], env=env)
    c.ask("frame 1")
    menus = c.status("VmRSS")
    entered = []
    samples = []  # (cells entered so far, VmRSS in kB) after every move
    moves = 0
    started = time.monotonic()
    for commands in plays:
        for command in commands:
            c.ask(command)
            s = json.loads(c.ask("state"))
            if s["CurrentLvl"] == level and s["CurrCell"] not in entered:
                entered.append(s["CurrCell"])
            if command.startswith("frame"):
                samples.append((len(entered), c.status("VmRSS")))
        moves += walk_levels.moves([commands])
    peak = c.status("VmHWM")
    c.close()
    return {
        "level": level, "preload": preload, "cellsEntered": len(entered), "moves": moves, "plays": len(plays),
        "menusKb": menus, "peakKb": peak, "seconds": round(time.monotonic() - started, 1),
        "samples": samples,
    }


def growth(result):
    """Resident memory once a tenth of the cells had been entered, and the
    highest after that: flat when memory follows the screen, not the level."""
    samples = result["samples"]
    tenth = max(1, result["cellsEntered"] // 10)
    early = max((kb for n, kb in samples if n <= tenth), default=0)
    late = max((kb for n, kb in samples if n > tenth), default=early)
    return early, late


def mb(kb):
    return "%.1f MB" % (kb / 1024)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--binary", default=None)
    ap.add_argument("--levels", default="1,2,3,4")
    ap.add_argument("--placeholders", action="store_true")
    ap.add_argument("--json", default=None)
    args = ap.parse_args()
    binary = os.path.abspath(args.binary or default_binary())
    levels = [int(n) for n in args.levels.split(",")]

    if args.placeholders:
        assets, pictures = os.path.join(REPO, "assets"), "placeholders at the size their elements draw them"
    else:
        assets, names = full_pictures.make(log=lambda line: print(line, file=sys.stderr))
        pictures = "%d full-size 1280 × 720 PNG cell pictures (%s)" % (len(names), assets)
    print("machine: " + machine())
    print("binary: " + binary)
    print("pictures: " + pictures)

    results = []
    for level in levels:
        plays, seen, missed = walk_levels.plan(binary, level)
        print("level %d: the walk enters %d of %d cells in %d plays%s" %
              (level, len(seen), len(seen) + len(missed), len(plays),
               "; not reached: " + " ".join(missed) if missed else ""), flush=True)
        results.append(play_level(binary, assets, level, plays, preload=False))
        if level == 4:
            results.append(play_level(binary, assets, level, plays, preload=True))

    print()
    print("| level | pictures | cells entered | moves | in the menus | peak resident | "
          "after 1/10 of the cells | highest after that |")
    print("|---|---|---|---|---|---|---|---|")
    for r in results:
        early, late = growth(r)
        print("| %d | %s | %d | %d | %s | %s | %s | %s |" %
              (r["level"], "all loaded up front" if r["preload"] else "as shown", r["cellsEntered"], r["moves"],
               mb(r["menusKb"]), mb(r["peakKb"]), mb(early), mb(late)))
    lazy = next((r for r in results if r["level"] == 4 and not r["preload"]), None)
    eager = next((r for r in results if r["level"] == 4 and r["preload"]), None)
    if lazy and eager:
        print()
        print("level 4, pictures as shown against all up front: peak %s against %s, ratio %.2f; "
              "above the menus: %s against %s, ratio %.3f" %
              (mb(lazy["peakKb"]), mb(eager["peakKb"]), lazy["peakKb"] / eager["peakKb"],
               mb(lazy["peakKb"] - lazy["menusKb"]), mb(eager["peakKb"] - eager["menusKb"]),
               (lazy["peakKb"] - lazy["menusKb"]) / max(1, eager["peakKb"] - eager["menusKb"])))
    if args.json:
        with open(args.json, "w") as f:
            json.dump({"machine": machine(), "binary": binary, "pictures": pictures, "results": results}, f)


if __name__ == "__main__":
    main()
