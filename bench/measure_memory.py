"""measure_memory.py -- peak resident memory of the desktop game while each level
is played through every cell the walk reaches, with a full-size 1280 × 720
picture for every cell; and level 4 once more with all its pictures loaded up
front, for the comparison. Everything in one run, on SDL's offscreen video
driver and dummy audio driver with the software renderer.

    python3 bench/measure_memory.py [--binary build/release/wobblix] [--levels 1,2,3,4]
                                    [--placeholders] [--json FILE]
    python3 bench/measure_memory.py --twice [--binary ...]
    python3 bench/measure_memory.py --window [--levels 4] [...]

--window plays in the desktop game's window instead of offscreen: the same
console, told by WOBBLIX_CONSOLE_WINDOW=1 to open its window on the display
as the desktop game does (its frame buffer then shared with the X server,
the X libraries' state and input method with it). Without DISPLAY it starts
Debian's Xvfb (package xvfb) for the run.

The plays come from walk_levels.py, planned on the headless console; each
level is then played in a fresh `wobblix console --render` whose memory is
read from /proc while it plays. --placeholders plays with the shipped assets
(every picture a placeholder at the size its element draws it) instead.

--twice plays level 4's walk once, then twice over in one process with the
same pictures, then twice over in another where the second time every cell
picture is a different file (the pictures folder is switched to a second set
between the two walks), so that process shows twice as many distinct
full-size pictures. With pictures decoded when shown and dropped after, the
last two peak alike.
"""

import argparse
import json
import os
import platform
import shutil
import subprocess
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


WINDOW = False  # --window: the desktop game's window on the display, not offscreen


def play_level(binary, assets, level, plays, preload, between=None, rounds=1):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    if WINDOW:
        env["WOBBLIX_CONSOLE_WINDOW"] = "1"
        env.pop("SDL_VIDEODRIVER", None)
    else:
        env["SDL_VIDEODRIVER"] = "offscreen"
    env.pop("WOBBLIX_PRELOAD_PICTURES", None)
    if preload:
        env["WOBBLIX_PRELOAD_PICTURES"] = "1"
    c = walk_levels.Console([binary, "console", "--render", "--assets", assets], env=env)
    c.ask("frame 1")
    menus = c.status("VmRSS")
    entered = []
    samples = []  # (cells entered so far, VmRSS in kB) after every move
    started = time.monotonic()
    for rounds_left in range(rounds - 1, -1, -1):
        walk(c, level, plays, entered, samples)
        if rounds_left and between:
            between()
    peak = c.status("VmHWM")
    c.close()
    moves = walk_levels.moves(plays) * rounds
    return {
        "level": level, "preload": preload, "cellsEntered": len(entered), "moves": moves, "plays": len(plays),
        "menusKb": menus, "peakKb": peak, "seconds": round(time.monotonic() - started, 1),
        "samples": samples, "rounds": rounds,
    }


def walk(c, level, plays, entered, samples):
    for commands in plays:
        for command in commands:
            c.ask(command)
            s = json.loads(c.ask("state"))
            if s["CurrentLvl"] == level and s["CurrCell"] not in entered:
                entered.append(s["CurrCell"])
            if command.startswith("frame"):
                samples.append((len(entered), c.status("VmRSS")))


def switchable_assets(first, second):
    """An assets folder whose pictures/ is a link to first's, and the call
    that points it at second's instead."""
    folder = os.path.join(os.path.dirname(first), "switched")
    if os.path.exists(folder):
        shutil.rmtree(folder)
    shutil.copytree(first, folder, ignore=shutil.ignore_patterns("pictures"))
    link = os.path.join(folder, "pictures")
    os.symlink(os.path.join(first, "pictures"), link)

    def switch():
        tmp = link + ".new"
        os.symlink(os.path.join(second, "pictures"), tmp)
        os.replace(tmp, link)

    return folder, switch


def twice(binary):
    log = lambda line: print(line, file=sys.stderr)  # noqa: E731
    first, names = full_pictures.make(log=log)
    second, _ = full_pictures.make(full_pictures.SECOND_FOLDER, log=log, seed="second")
    print("machine: " + machine())
    print("binary: " + binary)
    print("pictures: two sets of %d full-size 1280 × 720 PNG cell pictures, no two alike (%s, %s)" %
          (len(names), first, second))
    plays, seen, missed = walk_levels.plan(binary, 4)
    print("level 4: the walk enters %d of %d cells in %d plays" % (len(seen), len(seen) + len(missed), len(plays)),
          flush=True)
    folder, _ = switchable_assets(first, second)
    once = play_level(binary, folder, 4, plays, preload=False)
    # The same walk twice over the same pictures: what a longer play alone
    # adds, so that the second set's share shows apart from it.
    same = play_level(binary, folder, 4, plays, preload=False, rounds=2)
    folder, switch = switchable_assets(first, second)
    both = play_level(binary, folder, 4, plays, preload=False, between=switch, rounds=2)
    shutil.rmtree(folder)
    print()
    print("| level 4 walk | cells entered | distinct pictures shown | moves | in the menus | peak resident |")
    print("|---|---|---|---|---|---|")
    for label, r, sets in (("once, first set", once, 1), ("twice, first set both times", same, 1),
                           ("twice, first set then second set", both, 2)):
        print("| %s | %d | %d | %d | %s | %s |" % (label, r["cellsEntered"], r["cellsEntered"] * sets, r["moves"],
                                                mb(r["menusKb"]), mb(r["peakKb"])))
    print()
    print("twice as many distinct pictures against the same pictures twice: peak %s against %s, ratio %.3f; "
          "against one walk: %s, ratio %.3f" %
          (mb(both["peakKb"]), mb(same["peakKb"]), both["peakKb"] / same["peakKb"], mb(once["peakKb"]),
           both["peakKb"] / once["peakKb"]))
    return {"once": once, "sameTwice": same, "twice": both}


def growth(result):
    """Resident memory once a tenth of the cells had been entered, and the
    highest after that: flat when memory follows the screen, not the level."""
    samples = result["samples"]
    tenth = max(1, result["cellsEntered"] // 10)
    early = max((kb for n, kb in samples if n <= tenth), default=0)
    late = max((kb for n, kb in samples if n > tenth), default=early)
    return early, late


def start_display():
    """A display for --window: the one in DISPLAY, else an Xvfb of our own
    (returned, to be stopped)."""
    if os.environ.get("DISPLAY"):
        return None
    if shutil.which("Xvfb") is None:
        sys.exit("measure_memory: --window needs a display or Xvfb (apt-get install xvfb)")
    for number in range(90, 100):
        if not os.path.exists("/tmp/.X11-unix/X%d" % number) and not os.path.exists("/tmp/.X%d-lock" % number):
            break
    proc = subprocess.Popen(["Xvfb", ":%d" % number, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(50):
        if os.path.exists("/tmp/.X11-unix/X%d" % number):
            break
        time.sleep(0.1)
    os.environ["DISPLAY"] = ":%d" % number
    return proc


def mb(kb):
    return "%.1f MB" % (kb / 1024)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--binary", default=None)
    ap.add_argument("--levels", default="1,2,3,4")
    ap.add_argument("--placeholders", action="store_true")
    ap.add_argument("--json", default=None)
    ap.add_argument("--twice", action="store_true")
    ap.add_argument("--window", action="store_true")
    args = ap.parse_args()
    binary = os.path.abspath(args.binary or default_binary())
    global WINDOW
    WINDOW = args.window
    display = start_display() if WINDOW else None
    try:
        run(args, binary)
    finally:
        if display:
            display.terminate()
            display.wait()


def run(args, binary):
    if args.twice:
        result = twice(binary)
        if args.json:
            with open(args.json, "w") as f:
                json.dump({"machine": machine(), "binary": binary, "results": result}, f)
        return
    levels = [int(n) for n in args.levels.split(",")]

    if args.placeholders:
        assets, pictures = os.path.join(REPO, "assets"), "placeholders at the size their elements draw them"
    else:
        assets, names = full_pictures.make(log=lambda line: print(line, file=sys.stderr))
        pictures = "%d full-size 1280 × 720 PNG cell pictures (%s)" % (len(names), assets)
    print("machine: " + machine())
    print("binary: " + binary)
    print("pictures: " + pictures)
    print("drawn: " + ("in the desktop game's window on " + os.environ["DISPLAY"] if WINDOW else "offscreen"))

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
