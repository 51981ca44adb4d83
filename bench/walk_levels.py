"""walk_levels.py -- plans plays of a level that between them enter every cell
a player can reach, by talking to `wobblix console` over a pipe.

One play is a player who wants to see everything: in every cell it takes a
way to a cell not seen yet if there is one, else something it has not tried
in this state of the game (an item, the thought bubble, a pick-up, a lift
floor), else it heads for the nearest cell where something was left untried.
Cells that end the level (a death, a game over, the level's end, the ending
credits) are entered last. Some ways cannot be walked back, so one play does
not see every cell: plays are repeated, each choosing among equals in its own
order and preferring cells no earlier play has entered, until new plays find
nothing new. Each play that found something is kept as its console commands,
so it can be played again with pictures and sound (measure_memory.py).

Planning runs on the headless console and takes seconds. Alone it prints
what the plays reach:
    python3 bench/walk_levels.py build/release/wobblix 3
"""

import collections
import json
import random
import re
import subprocess
import sys

# Endings that take the player out of the level (or into the ending credits).
TERMINAL_ENDS = {"die", "gameover", "end", "end4-c"}
SECONDS_PER_MOVE = 0.55  # a cross-fade and a little over

OPTION = re.compile(
    r"(Btns\[\d\]|BtnPickUp\d?|BtnNext|BtnItems\[\d\]|BtnThink|BtnActiveItems|LiftBtns\[\d\])"
    r"(?: ([^,;]*))?")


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


def level_data(binary, level):
    out = subprocess.run([binary, "dump-level", str(level)], capture_output=True, text=True,
                         check=True).stdout
    return json.loads(out)


def parse_look(text):
    """The tappable things of a `look` answer: (element, what) pairs, where what
    is "action → target" for ways out, the item's name for an inventory slot."""
    if "; tap:" not in text:
        return []
    taps = text.split("; tap:", 1)[1].split("; items:", 1)[0]
    return [(m.group(1), (m.group(2) or "").strip()) for m in OPTION.finditer(taps)]


def ending_cells(cells):
    """Cells that end the level, and cells from which every way leads into one."""
    ends = {k for k, cell in cells.items() if cell.get("end") in TERMINAL_ENDS}
    grown = True
    while grown:
        grown = False
        for k, cell in cells.items():
            links = cell.get("links") or []
            if k not in ends and links and all(link["target"] in ends for link in links):
                ends.add(k)
                grown = True
    return ends


def one_way_links(cells):
    """Pairs (cell, target) from whose target no way at all, whatever the
    flags, leads back to the cell: taking them leaves part of the level behind."""
    graph = {k: {link["target"] for link in (cell.get("links") or [])} for k, cell in cells.items()}
    reach = {}

    def reachable(start):
        if start not in reach:
            seen, stack = {start}, [start]
            while stack:
                for nxt in graph.get(stack.pop(), ()):
                    if nxt not in seen:
                        seen.add(nxt)
                        stack.append(nxt)
            reach[start] = seen
        return reach[start]

    return {(k, t) for k, ts in graph.items() for t in ts if k not in reachable(t)}


def target_of(what):
    return what.split("→", 1)[1].strip() if "→" in what else None


def with_item_targets(options, cell, held):
    """`look` names an inventory slot's item (or the thought bubble's) but not
    where it leads; the level's data does: the first link of the cell whose
    action is that item. Those options get an "item → target" too."""
    links = (cell or {}).get("links") or []
    out = []
    for element, what in options:
        item = None
        if element.startswith("BtnItems"):
            item = what
        elif element == "BtnThink" and "thinks of " in what:
            item = what.split("thinks of ", 1)[1].rstrip(")").strip()
            if item not in held:
                item = None
        target = next((link["target"] for link in links if item and link["action"] == item), None)
        if element.startswith("LiftBtns") and what.startswith("floor "):
            item, target = what, "096-L" + what.split()[1]
        out.append((element, "%s → %s" % (item, target) if target else what))
    return out


def start_commands(level):
    return ["press BtnStartLvl%d" % level, "frame 1"]


def leave_commands():
    return ["press BtnLevelExit", "frame 0.5", "press BtnOK", "frame 1"]


class Play:
    """One play of a level from its start, on a console already in the menus."""

    def __init__(self, console, level, cells, seen_before, rng, max_moves=4000, hints=True, mode="strict"):
        self.c = console
        self.level = level
        self.cells = cells
        self.terminal = ending_cells(cells)
        self.one_way = one_way_links(cells)
        self.seen_before = seen_before
        self.rng = rng
        self.max_moves = max_moves
        self.visited = collections.OrderedDict()  # cell -> commands sent until it was entered
        self.tried = collections.defaultdict(set)  # state -> options taken there
        self.graph = collections.defaultdict(set)  # cell -> cells seen offered from it
        self.untried_at = {}
        self.log = []
        self.moves = 0
        # Planning only: the game's own hints point the way on when nothing
        # can be walked back from. Their requests stay out of the log, so a
        # replay takes the same ways without sharing for hints.
        self.hints = hints
        # How a play weighs the hint against unseen cells nearby: "hints"
        # follows the hint alone, as a player stuck from the start would;
        # "strict" follows a hint once asked for to its end, then looks
        # around; "explore" looks around first. None alone sees every cell,
        # so plays take turns.
        self.mode = mode

    def send(self, command):
        self.log.append(command)
        return self.c.ask(command)

    def state(self):
        s = json.loads(self.c.ask("state"))
        flags = sorted(k for k, v in s["flags"].items() if v)
        return s, json.dumps([s["CurrCell"], s["items"], flags], ensure_ascii=False)

    def take(self, element):
        self.send("tap " + element)
        if element.startswith("LiftBtns"):
            self.send("frame 0.1")
            self.send("press LiftOK")
        self.send("frame %g" % SECONDS_PER_MOVE)
        self.moves += 1

    def note(self, here):
        if here not in self.visited:
            self.visited[here] = len(self.log)

    def route_to_untried(self, here):
        goals = {k for k, v in self.untried_at.items() if v and k != here}
        goals |= {t for ts in self.graph.values() for t in ts
                  if t not in self.visited and t not in self.terminal}
        return self.route(here, goals)

    def pick(self, choices):
        return choices[self.rng.randrange(len(choices))] if choices else None

    def run(self):
        for command in start_commands(self.level):
            self.send(command)
        waits = 0
        while self.moves < self.max_moves:
            s, key = self.state()
            here = s["CurrCell"]
            if s["CurrentLvl"] != 0:
                self.note(here)
            if s["LvlEnded"] or s["CurrentLvl"] == 0:
                return
            options = with_item_targets(parse_look(self.c.ask("look")), self.cells.get(here), s["items"])
            for _, what in options:
                if target_of(what):
                    self.graph[here].add(target_of(what))
            if not options:
                waits += 1  # a next button still on its way
                if waits > 20:
                    break
                self.send("frame 1")
                continue
            safe = [(e, w) for e, w in options if target_of(w) not in self.terminal]
            untried = [(e, w) for e, w in safe if (e, w) not in self.tried[key]]
            self.untried_at[here] = len(untried) > 1
            back = [(e, w) for e, w in untried if (here, target_of(w)) not in self.one_way]
            onward = [(e, w) for e, w in untried if (here, target_of(w)) in self.one_way]

            def unseen(choices):
                return [(e, w) for e, w in choices
                        if target_of(w) and target_of(w) not in self.seen_before
                        and target_of(w) not in self.visited]

            def fresh(choices):
                return [(e, w) for e, w in choices if target_of(w) and target_of(w) not in self.visited]

            # What can be walked back from first, so no part of the level is
            # left behind before it is seen.
            choice = None
            if self.hints and (self.mode == "hints" or (self.mode == "strict" and s["isHelping"])):
                # A world changed on the way may leave the hint's route behind.
                choice = self.hinted(s, options)
            choice = choice or self.pick(unseen(back)) or self.pick(fresh(back))
            if choice is None and self.hints:
                # Then on along the game's own hint, which knows the way on.
                choice = self.hinted(s, options)
                if choice in self.tried[key] and (here, target_of(choice[1])) in self.one_way:
                    choice = None
            choice = choice or self.pick(back)
            if choice is None:
                # A way seen once may be closed now: forget it and plan again.
                offered = {target_of(w): (e, w) for e, w in safe if target_of(w)}
                while choice is None:
                    step = self.route_to_untried(here)
                    if step is None:
                        break
                    choice = offered.get(step)
                    if choice is None:
                        self.graph[here].discard(step)
            if choice is None:
                choice = self.pick(unseen(onward)) or self.pick(fresh(onward)) or self.pick(onward)
            if choice is None:
                waits += 1  # perhaps a next button with a long delay
                if waits > 10:
                    break
                self.send("frame 1")
                continue
            waits = 0
            self.tried[key].add(choice)
            self.take(choice[0])
        self.finish()

    def finish(self):
        """Once nothing else is left, heads into an ending no play has entered
        yet if one was seen on the way, else into any ending."""
        waits = 0
        for _ in range(300):
            s, _ = self.state()
            here = s["CurrCell"]
            if s["CurrentLvl"] != 0:
                self.note(here)
            if s["LvlEnded"] or s["CurrentLvl"] == 0:
                return
            options = with_item_targets(parse_look(self.c.ask("look")), self.cells.get(here), s["items"])
            for _, what in options:
                if target_of(what):
                    self.graph[here].add(target_of(what))
            new = lambda t: t is not None and t not in self.seen_before and t not in self.visited
            endings = [(e, w) for e, w in options if target_of(w) in self.terminal]
            unseen = [(e, w) for e, w in endings if new(target_of(w))]
            choice = self.pick(unseen)
            if choice is None and self.hints:
                choice = self.hinted(s, options)
            if choice is None:
                goals = {c for c, ts in self.graph.items()
                         if c != here and any(t in self.terminal and new(t) for t in ts)}
                step = self.route(here, goals)
                choice = next(((e, w) for e, w in options if step and target_of(w) == step), None)
            choice = choice or self.pick(endings)
            if choice is None:
                waits += 1  # the way on may be a next button still on its way
                if waits > 10 or options:
                    return
                self.send("frame 1")
                continue
            waits = 0
            self.take(choice[0])

    def hinted(self, s, options):
        """The option that follows the hint's route one cell on, or None."""
        if not s["isHelping"]:
            self.c.ask("press Help2_ShareOk")
            self.c.ask("frame 0.1")
            s, _ = self.state()
        path = s["helpPath"]
        here = s["CurrCell"]
        if here in path:
            if path.index(here) + 1 >= len(path):
                return None
            step = path[path.index(here) + 1]
        else:
            # Off the route the hint waits for the player to come back to it.
            step = self.route(here, set(path))
        return next(((e, w) for e, w in options if step and target_of(w) == step), None)

    def route(self, here, goals):
        """The first cell on the shortest seen way to one of the goals, through
        cells that do not end the level."""
        prev = {here: None}
        queue = collections.deque([here])
        while queue:
            cell = queue.popleft()
            if cell in goals:
                while prev[cell] != here:
                    cell = prev[cell]
                return cell
            for nxt in sorted(self.graph[cell]):
                if nxt not in prev and nxt not in self.terminal:
                    prev[nxt] = cell
                    queue.append(nxt)
        return None


def plan(binary, level, max_plays=90, patience=20, progress=None):
    """Plays that between them enter every cell the plays could reach: a list of
    command lists, each from the menus back to the menus, and the cells they enter."""
    data = level_data(binary, level)
    cells = {cell["cellKey"]: cell for cell in data["cells"]}
    seen = collections.OrderedDict()
    plays = []
    fruitless = 0
    c = Console([binary, "console"])
    try:
        for n in range(max_plays):
            p = Play(c, level, cells, seen, random.Random(n), mode=("hints", "strict", "explore")[n % 3])
            p.run()
            new = [k for k in p.visited if k not in seen]
            if new:
                # Only as far as the last new cell: the rest added nothing.
                cut = p.log[:max(p.visited[k] for k in new)]
                plays.append(cut + leave_commands())
                for k in new:
                    seen[k] = len(plays) - 1
                fruitless = 0
            else:
                fruitless += 1
            if progress:
                progress("level %d play %d: %d moves, %d new cells, %d of %d in all" %
                         (level, n + 1, p.moves, len(new), len(seen), len(cells)))
            for command in leave_commands():
                c.ask(command)
            if len(seen) == len(cells) or fruitless >= patience:
                break
    finally:
        c.close()
    return plays, list(seen), [k for k in cells if k not in seen]


def main():
    binary, level = sys.argv[1], int(sys.argv[2])
    plays, seen, missed = plan(binary, level, progress=lambda line: print(line, file=sys.stderr))
    moves = sum(sum(1 for cmd in p if cmd.startswith("tap")) for p in plays)
    print("level %d: %d of %d cells in %d plays, %d moves; not reached: %s" %
          (level, len(seen), len(seen) + len(missed), len(plays), moves, " ".join(missed) or "none"))


if __name__ == "__main__":
    main()
