"""walk_levels.py -- plans plays of a level that between them enter every one of
its cells, from the solver (`wobblix solve N --cells`).

The first play is the solver's shortest win. The solver also knows the
shortest way into each cell; each is played once on the headless console to
learn which cells it passes, and the ways that enter the most cells not yet
entered are added, one at a time, until every cell is. Each play is a list of
console commands from the menus back to the menus, so it can be played again
with pictures and sound (measure_memory.py).

    python3 bench/walk_levels.py build/release/wobblix 3
"""

import json
import subprocess
import sys


class Console:
    """One `wobblix console` process, one command and one answer at a time."""

    def __init__(self, argv, env=None):
        self.proc = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, text=True, env=env, bufsize=1)

    def ask(self, line):
        self.proc.stdin.write(line + "\n")
        self.proc.stdin.flush()
        answer = self.proc.stdout.readline()
        if not answer:
            raise RuntimeError("the console ended on: " + line)
        return answer.rstrip("\n")

    def status(self, key):
        """A line of /proc/<pid>/status in kB (VmRSS, VmHWM), as an int."""
        with open("/proc/%d/status" % self.proc.pid) as f:
            for line in f:
                if line.startswith(key + ":"):
                    return int(line.split()[1])
        return 0

    def close(self):
        try:
            self.proc.stdin.write("quit\n")
            self.proc.stdin.flush()
        except BrokenPipeError:
            pass
        self.proc.wait(timeout=120)


def start_commands(level):
    return ["press BtnStartLvl%d" % level, "frame 1"]


def leave_commands():
    return ["press BtnLevelExit", "frame 0.5", "press BtnOK", "frame 1"]


def solve(binary, level):
    run = subprocess.run([binary, "solve", str(level), "--cells"], capture_output=True, text=True)
    if run.returncode != 0:
        raise RuntimeError("wobblix solve %d --cells failed: %s" % (level, run.stderr.strip()[-300:]))
    return json.loads(run.stdout)


def cells_entered(console, level, commands):
    """Plays the commands from the menus and back; the cells entered, in order."""
    entered = []
    for command in start_commands(level) + commands:
        console.ask(command)
        s = json.loads(console.ask("state"))
        if s["CurrentLvl"] == level and s["CurrCell"] not in entered:
            entered.append(s["CurrCell"])
    for command in leave_commands():
        console.ask(command)
    return entered


def plan(binary, level, progress=None):
    """(plays, cells entered, cells not entered): plays as command lists, from
    the menus back to the menus."""
    doc = solve(binary, level)
    ways = doc["cells"]
    c = Console([binary, "console"])
    try:
        candidates = [("the shortest win", doc["shortest"])] + [("the way into " + k, v) for k, v in ways.items()]
        passes = [(name, commands, cells_entered(c, level, commands)) for name, commands in candidates]
    finally:
        c.close()
    # The shortest win first, then greedily the way that adds the most.
    chosen = [passes[0]]
    seen = set(passes[0][2])
    while len(seen) < len(ways):
        best = max(passes[1:], key=lambda p: (len(set(p[2]) - seen), -len(p[1])))
        if not set(best[2]) - seen:
            break
        chosen.append(best)
        seen |= set(best[2])
    if progress:
        for name, commands, entered in chosen:
            progress("level %d: %s, %d commands, enters %d cells" % (level, name, len(commands), len(entered)))
    plays = [start_commands(level) + commands + leave_commands() for _, commands, _ in chosen]
    return plays, sorted(seen), sorted(k for k in ways if k not in seen)


def moves(plays):
    return sum(1 for p in plays for cmd in p if cmd.startswith(("tap", "press l", "press Lift")))


def main():
    binary, level = sys.argv[1], int(sys.argv[2])
    plays, seen, missed = plan(binary, level, progress=lambda line: print(line, file=sys.stderr))
    print("level %d: %d of %d cells in %d plays, %d moves; not entered: %s" %
          (level, len(seen), len(seen) + len(missed), len(plays), moves(plays), " ".join(missed) or "none"))


if __name__ == "__main__":
    main()
