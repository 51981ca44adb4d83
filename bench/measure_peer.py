"""measure_peer.py -- Wobblix beside a peer engine, measured here in one run
with one method: the peer is Debian's scummvm package playing Debian's
freeware beneath-a-steel-sky, both under one Xvfb X server, with the dummy
audio driver, and with the floor (bench/floor/sdl_first_frame.cpp) beside
them for the first frame.

    python3 bench/measure_peer.py --install      # as root: apt-get installs the peer first
    python3 bench/measure_peer.py [--binary build/release/wobblix] [--runs 10]
                                  [--idle 20] [--write-doc docs/performance.md]

Never part of ./dev test: it installs packages only when asked (--install),
and otherwise stops with the command that would. What it measures, each
program in turn and the first-frame runs alternating:
- first frame: from just before the process is created to the first frame
  it presents that is not all black, as seen by bench/peer/present_probe.cpp
  preloaded into every program (the same probe for all three);
- idle processor at a menu (Wobblix's main menu; the peer's launcher) and in
  a scene (Wobblix's first cell of level 1, reached by clicking Play and
  Level 1; the peer's first room, reached by Escape past the introduction),
  over --idle seconds after the screen settled, user and system time of all
  threads from /proc;
- peak resident memory (VmHWM) at the end of the scene run;
- size on disk: Wobblix's executable and assets folder; the peer's Debian
  packages (scummvm, scummvm-data and the game) by their installed size.
With --write-doc the table replaces the part of that file between the
markers "<!-- peer:begin -->" and "<!-- peer:end -->".
"""

import argparse
import datetime
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
sys.path.insert(0, HERE)

from measure_idle import cpu_seconds  # noqa: E402
from measure_memory import default_binary, machine  # noqa: E402
from measure_startup import build_floor  # noqa: E402

PEER_PACKAGES = ["scummvm", "scummvm-data", "beneath-a-steel-sky"]
TOOLS = {"Xvfb": "xvfb", "xdotool": "xdotool"}
SCUMMVM = "/usr/games/scummvm"
GAME_DIR = "/usr/share/scummvm/beneath-a-steel-sky"
PROBE_LINE = re.compile(r"present-probe: first (present|picture) \(monotonic (\d+) ns\)")


def missing_packages():
    missing = [p for p in PEER_PACKAGES if not installed(p)]
    missing += [pkg for tool, pkg in TOOLS.items() if shutil.which(tool) is None]
    return missing


def installed(package):
    r = subprocess.run(["dpkg-query", "-W", "-f=${Status}", package], capture_output=True, text=True)
    return "install ok installed" in r.stdout


def install(packages):
    if os.geteuid() != 0:
        sys.exit("measure_peer: run as root to install, or install by hand:\n"
                 "  sudo apt-get update && sudo apt-get install -y --no-install-recommends " + " ".join(packages))
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    subprocess.run(["apt-get", "update"], check=True, env=env)
    subprocess.run(["apt-get", "install", "-y", "--no-install-recommends"] + packages, check=True, env=env)


def build_probe():
    out_dir = os.path.join(REPO, "build", "bench-peer")
    os.makedirs(out_dir, exist_ok=True)
    probe = os.path.join(out_dir, "present_probe.so")
    source = os.path.join(HERE, "peer", "present_probe.cpp")
    if os.path.exists(probe) and os.path.getmtime(probe) >= os.path.getmtime(source):
        return probe
    flags = subprocess.run(["pkg-config", "--cflags", "sdl2"], capture_output=True, text=True, check=True)
    subprocess.run(["c++", "-O2", "-std=c++20", "-shared", "-fPIC", source, "-o", probe] + flags.stdout.split() +
                   ["-ldl"], check=True)
    return probe


class Xvfb:
    """An X server of its own on the first free display from :90 up."""

    def __init__(self):
        for n in range(90, 140):
            if not os.path.exists("/tmp/.X11-unix/X%d" % n) and not os.path.exists("/tmp/.X%d-lock" % n):
                self.display = ":%d" % n
                break
        else:
            sys.exit("measure_peer: no free X display number")
        self.proc = subprocess.Popen(["Xvfb", self.display, "-screen", "0", "1920x1080x24", "-nolisten", "tcp"],
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        socket = "/tmp/.X11-unix/X" + self.display[1:]
        for _ in range(100):
            if os.path.exists(socket):
                return
            time.sleep(0.05)
        self.close()
        sys.exit("measure_peer: Xvfb did not start")

    def close(self):
        self.proc.terminate()
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()


class Program:
    """One of the measured programs: how to start it, and how to bring it to
    a scene once it shows its menu."""

    def __init__(self, name, argv, env, to_scene=None, menu_argv=None):
        self.name, self.argv, self.env, self.to_scene = name, argv, env, to_scene
        self.menu_argv = menu_argv or argv

    def start(self, argv=None):
        return subprocess.Popen(argv or self.argv, env=self.env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)


def stop(proc):
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def first_frame(program):
    """Milliseconds to the first presented frame and to the first that is not
    all black (the floor's one frame is empty: its present counts for both)."""
    start = time.monotonic_ns()
    proc = program.start()
    seen = {}
    try:
        for line in proc.stderr:
            m = PROBE_LINE.search(line)
            if m:
                seen[m.group(1)] = (int(m.group(2)) - start) / 1e6
                if "picture" in seen:
                    return seen.get("present", seen["picture"]), seen["picture"]
        if "present" in seen:
            return seen["present"], seen["present"]
        raise RuntimeError("%s ended without showing a frame" % program.name)
    finally:
        stop(proc)


def drain(proc):
    """Reads the program's stderr away in the background so it never blocks."""
    import threading
    threading.Thread(target=lambda: [None for _ in proc.stderr], daemon=True).start()


def status_kb(pid, key):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(key + ":"):
                return int(line.split()[1])
    return 0


def window_of(pid, display, timeout=20):
    env = dict(os.environ, DISPLAY=display)
    until = time.monotonic() + timeout
    while time.monotonic() < until:
        r = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], capture_output=True,
                           text=True, env=env)
        ids = r.stdout.split()
        if ids:
            return ids[-1]
        time.sleep(0.2)
    raise RuntimeError("no window for process %d" % pid)


def xdo(display, *args):
    subprocess.run(["xdotool"] + list(args), check=True, env=dict(os.environ, DISPLAY=display),
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def shot(display, path):
    """The whole X screen as a PNG file (ImageMagick's import), to check what
    was measured; skipped without it."""
    if shutil.which("import"):
        subprocess.run(["import", "-display", display, "-window", "root", path], stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)


def idle(program, seconds, settle, display, scene, shots=None):
    """Processor seconds over `seconds` of wall clock, at the menu or in a
    scene, and the peak resident memory then."""
    proc = program.start(None if scene else program.menu_argv)
    drain(proc)
    try:
        time.sleep(settle)
        if scene and program.to_scene:
            program.to_scene(proc.pid, display)
            time.sleep(settle)
        cpu0, t0 = cpu_seconds(proc.pid), time.monotonic()
        time.sleep(seconds)
        cpu1, t1 = cpu_seconds(proc.pid), time.monotonic()
        peak = status_kb(proc.pid, "VmHWM")
        if shots:
            shot(display, os.path.join(shots, "%s-%s.png" % (program.name, "scene" if scene else "menu")))
    finally:
        stop(proc)
    return (cpu1 - cpu0) / (t1 - t0) * seconds, peak


def wobblix_to_scene(pid, display):
    w = window_of(pid, display)
    xdo(display, "mousemove", "--window", w, "640", "320", "click", "1")  # Play
    time.sleep(1.5)
    xdo(display, "mousemove", "--window", w, "310", "340", "click", "1")  # Level 1


def peer_to_scene(pid, display):
    w = window_of(pid, display)
    for _ in range(3):  # past the introduction's parts
        xdo(display, "windowfocus", "--sync", w)
        xdo(display, "key", "--window", w, "Escape")
        time.sleep(1)


def tree_bytes(path):
    if os.path.isfile(path):
        return os.path.getsize(path)
    total = 0
    for root, _, files in os.walk(path):
        for f in files:
            p = os.path.join(root, f)
            if not os.path.islink(p):
                total += os.path.getsize(p)
    return total


def package_kb(package):
    r = subprocess.run(["dpkg-query", "-W", "-f=${Installed-Size}", package], capture_output=True, text=True)
    return int(r.stdout.strip() or 0)


def spread(values, unit, digits=0):
    fmt = "%%.%df" % digits
    return (fmt + " %s (%s–%s)") % (statistics.median(values), unit, fmt % min(values), fmt % max(values))


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--install", action="store_true", help="install the peer and the tools first (root)")
    ap.add_argument("--binary", default=None)
    ap.add_argument("--runs", type=int, default=10)
    ap.add_argument("--idle", type=float, default=20)
    ap.add_argument("--settle", type=float, default=5)
    ap.add_argument("--write-doc", default=None)
    ap.add_argument("--shots", default=None, help="a folder for screenshots of what the idle runs showed")
    args = ap.parse_args()

    missing = missing_packages()
    if missing and args.install:
        install(missing + ["xvfb", "xdotool"])
    elif missing:
        sys.exit("measure_peer: missing %s; run with --install (as root) to install them" % " ".join(missing))
    game = os.path.abspath(args.binary or default_binary())
    if args.shots:
        os.makedirs(args.shots, exist_ok=True)
    floor = build_floor()
    probe = build_probe()
    home = tempfile.mkdtemp(prefix="wobblix-peer-")
    x = Xvfb()
    try:
        base = dict(os.environ, DISPLAY=x.display, SDL_AUDIODRIVER="dummy", HOME=home, LD_PRELOAD=probe)
        for k in ("SDL_VIDEODRIVER", "WOBBLIX_PRELOAD_PICTURES", "WAYLAND_DISPLAY"):
            base.pop(k, None)
        config = os.path.join(home, "scummvm.ini")
        peer_argv = [SCUMMVM, "--config=" + config, "--savepath=" + home]
        wobblix = Program("Wobblix", [game, "--data-dir", os.path.join(home, "wobblix")], base, wobblix_to_scene)
        floor_p = Program("floor", [floor], base)
        peer = Program("peer", peer_argv + ["-p", GAME_DIR, "sky"], base, peer_to_scene, menu_argv=peer_argv)

        # One of each first, unmeasured: files in the page cache, the peer's
        # configuration written.
        for p in (wobblix, floor_p, peer):
            first_frame(p)
        frames = {p.name: ([], []) for p in (wobblix, floor_p, peer)}
        for _ in range(args.runs):
            for p in (wobblix, floor_p, peer):
                present, picture = first_frame(p)
                frames[p.name][0].append(present)
                frames[p.name][1].append(picture)
        load_after_frames = os.getloadavg()[0]
        results = {}
        for p in (wobblix, peer):
            menu_cpu, _ = idle(p, args.idle, args.settle, x.display, False, args.shots)
            scene_cpu, peak = idle(p, args.idle, args.settle, x.display, True, args.shots)
            results[p.name] = (menu_cpu, scene_cpu, peak)
    finally:
        x.close()
        shutil.rmtree(home, ignore_errors=True)

    ours_mb = (tree_bytes(game) + tree_bytes(os.path.join(REPO, "assets"))) / 1e6
    peer_mb = sum(package_kb(p) for p in PEER_PACKAGES) * 1024 / 1e6
    versions = subprocess.run(["dpkg-query", "-W", "-f=${Package} ${Version}; "] + PEER_PACKAGES,
                              capture_output=True, text=True).stdout.strip().rstrip(";")
    fw, ff, fp = (statistics.median(frames[n][1]) for n in ("Wobblix", "floor", "peer"))
    lines = [
        "Run of %s UTC on %s; load average %.1f after the first-frame runs. Xvfb 1920 × 1080 × 24, "
        "dummy audio, software rendering (no GPU here). Peer: %s. Medians of %d alternating runs, "
        "the range in brackets; idle processor over %.0f s after %.0f s to settle." %
        (datetime.datetime.utcnow().strftime("%Y-%m-%d %H:%M"), machine(), load_after_frames, versions, args.runs,
         args.idle, args.settle),
        "",
        "| What | Wobblix | peer | floor (empty SDL frame) |",
        "|---|---|---|---|",
        "| process start to the first frame with a picture | %s | %s | %s |" %
        (spread(frames["Wobblix"][1], "ms"), spread(frames["peer"][1], "ms"), spread(frames["floor"][1], "ms")),
        "| process start to the first presented frame | %s | %s | %s |" %
        (spread(frames["Wobblix"][0], "ms"), spread(frames["peer"][0], "ms"), spread(frames["floor"][0], "ms")),
        "| first frame against the floor (medians) | %.2f × | %.2f × | 1 × |" % (fw / ff, fp / ff),
        "| processor at a menu, per %.0f idle seconds | %.2f s | %.2f s | |" %
        (args.idle, results["Wobblix"][0], results["peer"][0]),
        "| processor in a scene, per %.0f idle seconds | %.2f s | %.2f s | |" %
        (args.idle, results["Wobblix"][1], results["peer"][1]),
        "| peak resident memory (VmHWM, scene run) | %.1f MB | %.1f MB | |" %
        (results["Wobblix"][2] / 1024, results["peer"][2] / 1024),
        "| size on disk | %.1f MB (executable and assets/) | %.1f MB (installed size of its packages) | |" %
        (ours_mb, peer_mb),
    ]
    text = "\n".join(lines)
    print(text)
    if args.write_doc:
        with open(args.write_doc, encoding="utf-8") as f:
            doc = f.read()
        begin, end = "<!-- peer:begin -->", "<!-- peer:end -->"
        if begin not in doc or end not in doc:
            sys.exit("measure_peer: %s has no %s … %s markers" % (args.write_doc, begin, end))
        head, rest = doc.split(begin, 1)
        _, tail = rest.split(end, 1)
        with open(args.write_doc, "w", encoding="utf-8") as f:
            f.write(head + begin + "\n" + text + "\n" + end + tail)
        print("measure_peer: table written into " + args.write_doc, file=sys.stderr)


if __name__ == "__main__":
    main()
