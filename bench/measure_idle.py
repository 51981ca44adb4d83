"""measure_idle.py -- the processor the desktop game takes while nothing moves:
the main menu left alone, on SDL's offscreen video driver (dummy audio,
software renderer). The game must sleep between frames, so this is a few
per cent of one core at most.

    python3 bench/measure_idle.py [--binary build/release/wobblix] [--seconds 20]

Starts `wobblix`, waits for its first frame and for the menu's entrance to
settle, then reads the process's processor time (all threads, user and
system) from /proc over the given wall-clock time. The offscreen driver has
no event wait of its own, so the game polls it every 20 ms; on a desktop's
window system it sleeps in the kernel until input or its next timer.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from measure_memory import default_binary, machine  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS  # utime, stime


def switches(pid):
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        with open("/proc/%d/task/%s/status" % (pid, task)) as f:
            for line in f:
                if line.startswith("voluntary_ctxt_switches:"):
                    total += int(line.split()[1])
    return total


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--binary", default=None)
    ap.add_argument("--seconds", type=float, default=20)
    ap.add_argument("--settle", type=float, default=5)
    args = ap.parse_args()
    game = os.path.abspath(args.binary or default_binary())
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy", WOBBLIX_TRACE="1")
    data = tempfile.mkdtemp(prefix="wobblix-idle-")
    proc = subprocess.Popen([game, "--data-dir", data], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    try:
        for line in proc.stderr:
            if "first frame" in line:
                break
        time.sleep(args.settle)
        cpu0, wake0, t0 = cpu_seconds(proc.pid), switches(proc.pid), time.monotonic()
        time.sleep(args.seconds)
        cpu1, wake1, t1 = cpu_seconds(proc.pid), switches(proc.pid), time.monotonic()
    finally:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
        shutil.rmtree(data, ignore_errors=True)
    wall = t1 - t0
    print("machine: %s; load average %.2f" % (machine(), os.getloadavg()[0]))
    print("idle main menu: %.2f s of processor in %.1f s: %.2f %% of one core; %.0f wake-ups a second" %
          (cpu1 - cpu0, wall, (cpu1 - cpu0) / wall * 100, (wake1 - wake0) / wall))


if __name__ == "__main__":
    main()
