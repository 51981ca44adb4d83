"""sheet.py -- contact sheets of the art as the game draws it: every place, every
costume of the boy, every object the levels show and every frame whose picture
"pictures" of assets/scenes.json composes, each a screenshot taken through
`wobblix console --render` in the cell that shows it, laid out by ImageMagick's
montage into a few PNGs.

    python3 art/sheet.py [--binary build/release/wobblix] [--out build/art-sheet]
                         [--levels 1,2,3,4]

The way into each cell comes from the solver (`wobblix solve N --cells`); each
way is first played on the quick headless console to learn what the cell shows
(its costume and objects), then the chosen cells are played again, drawn, and
shot. Writes places.png, costumes.png, objects.png and frames.png (and the
single shots under shots/).
"""

import argparse
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "bench"))

from walk_levels import Console, leave_commands, solve, start_commands  # noqa: E402


def read_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def seen_things(look):
    """The display names after "you see:" in a `look` answer."""
    if "you see: " not in look:
        return []
    part = look.split("you see: ", 1)[1].split(";", 1)[0]
    # The pick-up buttons' anchors ("empty") are marks, not things to see.
    return [t.strip() for t in part.split(",") if t.strip() and t.strip() != "nothing" and not t.strip().startswith("empty")]


def visit(argv, level, plays, at_cell):
    """Plays each (key, commands) from the menus and back in one console; the
    key is the cell the play ends in, or "CELL@COSTUME" for a play that
    reaches it otherwise dressed. at_cell(console, key, state) runs where the
    play reached its cell. Its answers by key."""
    out = {}
    c = Console(argv)
    try:
        for key, commands in plays:
            cell = key.split("@")[0]
            for command in start_commands(level) + commands:
                c.ask(command)
            c.ask("frame 1.5")
            s = json.loads(c.ask("state"))
            if s["CurrentLvl"] == level and s["CurrCell"] == cell:
                answer = at_cell(c, key, s)
                if answer is not None:
                    out[key] = answer
            for command in leave_commands():
                c.ask(command)
    finally:
        c.close()
    return out


def survey(binary, level, ways):
    """For every cell the solver reaches: (costume shown or "", things seen),
    played headless."""
    def seen(c, cell, s):
        skin = s.get("skin", "") if "TBoy" in s.get("shown", []) else ""
        return skin, seen_things(c.ask("look"))
    return visit([binary, "console"], level, sorted(ways.items()), seen)


def costume_ways(binary, level, ways, wanted):
    """{costume: (cell, commands)} for the costumes in wanted: the first room
    on the solver's ways where the boy shows in it, the way cut there."""
    out = {}
    c = Console([binary, "console"])
    try:
        for cell, commands in sorted(ways.items()):
            if not wanted - set(out):
                break
            for command in start_commands(level):
                c.ask(command)
            for i, command in enumerate(commands):
                c.ask(command)
                s = json.loads(c.ask("state"))
                skin = s.get("skin", "")
                if skin in wanted and skin not in out and "TBoy" in s.get("shown", []):
                    out[skin] = (s["CurrCell"], commands[:i + 1])
            for command in leave_commands():
                c.ask(command)
    finally:
        c.close()
    return out


def places_of(level, scenes, found):
    """{place: the cell that shows it best} for one level."""
    cells = scenes["levels"][str(level)]
    by_place = {}
    for cell in sorted(found):
        place = cells.get(cell, {}).get("place")
        if place is None:
            continue
        best = by_place.get(place)
        # A room (the boy in it, no caption over it) shows a place best.
        if best is None or ("caption" not in cells[cell] and "caption" in cells[best]):
            by_place[place] = cell
    return by_place


def shoot(binary, level, plays, out_dir):
    """Plays each (cell, commands) drawn, and shoots it; the shot files by cell."""
    def shot(c, key, s):
        path = os.path.join(out_dir, "%d-%s.png" % (level, key.replace("@", "-")))
        return path if c.ask("shot " + path) == "ok" else None
    return visit([binary, "console", "--render"], level, plays, shot)


def montage(tiles, path, columns):
    if not tiles:
        return False
    args = ["montage"]
    for caption, shot in tiles:
        args += ["-label", caption, shot]
    args += ["-font", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "-tile", "%dx" % columns,
             "-geometry", "320x180+6+6", "-pointsize", "14", "-background", "#222222",
             "-fill", "#eeeeee", path]
    subprocess.run(args, check=True)
    return True


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--binary", default=os.path.join(ROOT, "build", "release", "wobblix"))
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "art-sheet"))
    ap.add_argument("--levels", default="1,2,3,4")
    a = ap.parse_args()
    if shutil.which("montage") is None:
        sys.exit("sheet.py: ImageMagick's montage is missing (Debian package imagemagick)")
    scenes = read_json(os.path.join(ROOT, "assets", "scenes.json"))
    shots_dir = os.path.join(a.out, "shots")
    os.makedirs(shots_dir, exist_ok=True)
    sheets = {"places": [], "costumes": [], "objects": [], "frames": []}
    costumes_seen = set()
    things_seen = set()
    for level in [int(x) for x in a.levels.split(",")]:
        ways = solve(a.binary, level)["cells"]
        found = survey(a.binary, level, ways)
        by_place = places_of(level, scenes, found)
        pictured = scenes.get("pictures", {}).get(str(level), {})
        plays = {cell: ways[cell] for cell in by_place.values()}
        costume_cells = {}
        thing_cells = {}
        # Cells of the places first, so a costume or a thing is shown where a
        # place is shot already when it can be.
        for cell in sorted(found, key=lambda k: (k not in plays, k)):
            skin, things = found[cell]
            if skin and skin not in costumes_seen and skin not in costume_cells:
                costume_cells[skin] = cell
                plays.setdefault(cell, ways[cell])
            for t in things:
                if t not in things_seen and t not in thing_cells:
                    thing_cells[t] = cell
                    plays.setdefault(cell, ways[cell])
        # A costume no way ends in: the first room on a way that shows it.
        costumes = {"Boy", "Boy-A", "Boy-B", "Boy-C", "Boy-D", "Boy-E"} - costumes_seen - set(costume_cells)
        for skin, (cell, commands) in costume_ways(a.binary, level, ways, costumes).items():
            costume_cells[skin] = cell + "@" + skin
            plays[cell + "@" + skin] = commands
        for cell in pictured:
            if cell in ways:
                plays.setdefault(cell, ways[cell])
        shots = shoot(a.binary, level, sorted(plays.items()), shots_dir)
        for place, cell in sorted(by_place.items()):
            if cell in shots:
                sheets["places"].append(("%s (%s)" % (place, cell), shots[cell]))
        for skin, cell in sorted(costume_cells.items()):
            if cell in shots:
                costumes_seen.add(skin)
                sheets["costumes"].append(("%s (level %d, %s)" % (skin, level, cell.split("@")[0]), shots[cell]))
        for thing, cell in sorted(thing_cells.items()):
            if cell in shots:
                things_seen.add(thing)
                sheets["objects"].append(("%s (level %d, %s)" % (thing, level, cell), shots[cell]))
        for cell in sorted(pictured):
            if cell in shots:
                sheets["frames"].append(("level %d, %s" % (level, cell), shots[cell]))
        print("level %d: %d cells shot" % (level, len(shots)), file=sys.stderr)
    for name, tiles in sheets.items():
        path = os.path.join(a.out, name + ".png")
        if montage(tiles, path, 6 if name != "costumes" else 3):
            print("%s: %d pictures" % (path, len(tiles)))


if __name__ == "__main__":
    main()
