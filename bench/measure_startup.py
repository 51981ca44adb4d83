"""measure_startup.py -- from process start to the first drawn frame of the main
menu, for the desktop game on SDL's offscreen video driver (dummy audio,
software renderer), side by side with the floor: a program that loads and
starts the same SDL libraries and presents one empty frame
(bench/floor/sdl_first_frame.cpp, built here with the system's c++).

    python3 bench/measure_startup.py [--binary build/release/wobblix] [--runs 30] [--xvfb]
                                     [--beside OTHER/wobblix]

The clock starts just before the process is created and stops at the
monotonic time the process prints when its first frame is presented
(WOBBLIX_TRACE=1 in the game). Runs of the two alternate, so both see the
same machine. The game's first frame may leave its large placeholders for
the next frame (the window shows the backdrop first); the time to the
first frame that holds every picture of the menu is reported beside it.
--xvfb runs both under an X server of their own (Xvfb, which
measure_peer.py --install brings) instead of SDL's offscreen driver, so the
window system's share is in both figures. --beside runs a second build of
the game (the one before a change) in the same alternation, so the two are
compared in one run against the same floor. Needs c++ and pkg-config with the
SDL2 development packages, which ./dev installs.
"""

import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
sys.path.insert(0, HERE)

from measure_memory import default_binary, machine  # noqa: E402

FIRST_FRAME = re.compile(r"first frame (?:([0-9.]+) ms after start )?\(.*monotonic (\d+) ns\)")
# How long a run may take to say its first frames.
WAIT_SECONDS = 20
COMPLETE_FRAME = re.compile(r"first complete frame [0-9.]+ ms after start \(monotonic (\d+) ns\)")


def desktop_deps(game):
    """The prefix of the libraries the game was built with (its build's
    WOBBLIX_DESKTOP_DEPS), or None for Debian's shared ones."""
    try:
        with open(os.path.join(os.path.dirname(game), "CMakeCache.txt")) as f:
            for line in f:
                if line.startswith("WOBBLIX_DESKTOP_DEPS:"):
                    return line.split("=", 1)[1].strip() or None
    except OSError:
        pass
    return None


def build_floor(deps=None):
    """The floor program, linked as the game is: with Debian's shared SDL
    libraries, or (deps) with the image, sound and text libraries the game
    was built with and the C++ library built in."""
    out_dir = os.path.join(REPO, "build", "bench-floor")
    os.makedirs(out_dir, exist_ok=True)
    tag = "" if deps is None else "-" + os.path.basename(deps.rstrip("/"))
    binary = os.path.join(out_dir, "sdl_first_frame" + tag)
    source = os.path.join(HERE, "floor", "sdl_first_frame.cpp")
    if os.path.exists(binary) and os.path.getmtime(binary) >= os.path.getmtime(source):
        return binary
    for tool in ("c++", "pkg-config"):
        if shutil.which(tool) is None:
            sys.exit("measure_startup: %s is missing (./dev installs it)" % tool)
    modules = ["sdl2", "SDL2_image", "SDL2_mixer", "SDL2_ttf", "libpng"]
    if deps is not None:
        modules = ["sdl2", "freetype2", "libpng", "libjpeg"]
    flags = subprocess.run(["pkg-config", "--cflags", "--libs"] + modules, capture_output=True, text=True)
    if flags.returncode != 0:
        sys.exit("measure_startup: pkg-config does not know the SDL2 packages: " + flags.stderr.strip())
    own = []
    if deps is not None:
        own = ["-I" + os.path.join(deps, "include", "SDL2")]
        own += [os.path.join(deps, "lib", "lib%s.a" % lib) for lib in ("SDL2_image", "SDL2_mixer", "SDL2_ttf")]
        own += ["-static-libstdc++", "-static-libgcc"]
    subprocess.run(["c++", "-O2", "-std=c++20", source, "-o", binary] + own + flags.stdout.split(), check=True)
    return binary


def first_frame(argv, env):
    """Milliseconds from just before the process is created to its first
    presented frame, the in-process figure it printed (or None), and the
    milliseconds to its first complete frame (None when it says nothing of
    one)."""
    start = time.monotonic_ns()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    # A build that never says its frame is complete (older ones) would keep
    # the loop below reading for ever: past the deadline it is stopped, and
    # what it said by then is the answer.
    deadline = threading.Timer(WAIT_SECONDS, proc.kill)
    deadline.start()
    try:
        first = None
        for line in proc.stderr:
            m = FIRST_FRAME.search(line)
            if m and first is None:
                inner = float(m.group(1)) if m.group(1) else None
                first = (int(m.group(2)) - start) / 1e6, inner
                if inner is None:  # the floor: one frame, complete
                    return first[0], None, first[0]
                continue
            c = COMPLETE_FRAME.search(line)
            if c and first is not None:
                return first[0], first[1], (int(c.group(1)) - start) / 1e6
        if first is not None:
            return first[0], first[1], None
        raise RuntimeError("%s ended without a first frame" % argv[0])
    finally:
        deadline.cancel()
        if proc.poll() is None:
            proc.send_signal(signal.SIGTERM)  # SDL turns it into a quit event
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def summary(values):
    return "median %.1f ms (min %.1f, max %.1f)" % (statistics.median(values), min(values), max(values))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--binary", default=None)
    ap.add_argument("--runs", type=int, default=30)
    ap.add_argument("--xvfb", action="store_true", help="under an Xvfb server instead of the offscreen driver")
    ap.add_argument("--beside", default=None, help="another build of the game, run in the same alternation")
    args = ap.parse_args()
    game = os.path.abspath(args.binary or default_binary())
    deps = desktop_deps(game)
    floor = build_floor(deps)
    # The floor as first measured, on Debian's shared libraries, beside the
    # one linked as the game is.
    debian_floor = build_floor() if deps is not None else None
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", WOBBLIX_TRACE="1")
    env.pop("WOBBLIX_PRELOAD_PICTURES", None)
    server = None
    if args.xvfb:
        from measure_peer import Xvfb  # noqa: E402 (it imports this file)
        if shutil.which("Xvfb") is None:
            sys.exit("measure_startup: Xvfb is missing (apt-get install xvfb)")
        server = Xvfb()
        env.pop("SDL_VIDEODRIVER")
        env.pop("WAYLAND_DISPLAY", None)
        env["DISPLAY"] = server.display
    other = os.path.abspath(args.beside) if args.beside else None
    data = tempfile.mkdtemp(prefix="wobblix-startup-")
    other_data = tempfile.mkdtemp(prefix="wobblix-startup-beside-")
    try:
        # One of each first, unmeasured: the files are in the page cache after it.
        first_frame([game, "--data-dir", data], env)
        if other:
            first_frame([other, "--data-dir", other_data], env)
        first_frame([floor], env)
        if debian_floor:
            first_frame([debian_floor], env)
        games, inners, completes, floors, debian_floors = [], [], [], [], []
        others, other_inners, other_completes = [], [], []

        def start_game(binary, data_dir, to_frame, to_inner, to_complete):
            ms, inner, complete = first_frame([binary, "--data-dir", data_dir], env)
            to_frame.append(ms)
            if inner is not None:
                to_inner.append(inner)
            if complete is not None:
                to_complete.append(complete)

        for _ in range(args.runs):
            start_game(game, data, games, inners, completes)
            floors.append(first_frame([floor], env)[0])
            if other:
                start_game(other, other_data, others, other_inners, other_completes)
            if debian_floor:
                debian_floors.append(first_frame([debian_floor], env)[0])
    finally:
        shutil.rmtree(other_data, ignore_errors=True)
        shutil.rmtree(data, ignore_errors=True)
        if server:
            server.close()
    load = os.getloadavg()[0]
    print("machine: %s; load average %.2f; %s" %
          (machine(), load, "Xvfb" if args.xvfb else "SDL's offscreen driver"))
    print("game:  process start to the main menu's first frame: " + summary(games))
    if inners:
        print("       of which after the program's own start (static initialisation on): " + summary(inners))
    if completes:
        print("       to the first frame with every picture of the menu: " + summary(completes))
    print("floor: process start to an empty first frame, same libraries%s: %s" %
          (" (the game's own image, sound and text libraries)" if deps else "", summary(floors)))
    print("ratio game / floor (medians): %.2f; the game's own share: %.1f ms" %
          (statistics.median(games) / statistics.median(floors), statistics.median(games) - statistics.median(floors)))
    if others:
        print("beside: %s" % other)
        print("       process start to the main menu's first frame: " + summary(others))
        if other_inners:
            print("       of which after the program's own start: " + summary(other_inners))
        if other_completes:
            print("       to the first frame with every picture of the menu: " + summary(other_completes))
        print("       ratio to the floor (medians): %.2f; its own share: %.1f ms" %
              (statistics.median(others) / statistics.median(floors),
               statistics.median(others) - statistics.median(floors)))
    if debian_floors:
        print("floor on Debian's shared SDL libraries, as the game linked them before: " + summary(debian_floors))
        print("ratio game / that floor (medians): %.2f" % (statistics.median(games) / statistics.median(debian_floors)))


if __name__ == "__main__":
    main()
