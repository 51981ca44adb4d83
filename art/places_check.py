#!/usr/bin/python3
"""Measures how calm each backdrop is under the game's buttons.

    art/places_check.py WOBBLIX [--limit L] [--marks DIR]

Takes every cell of the four levels from `WOBBLIX dump-level N`, finds the
spots of its arrows and the screen's fixed buttons (the round buttons down
the right, the hint button, the item bar, the next button of a frame),
renders each place's backdrop with rsvg-convert and prints the spread of
lightness (standard deviation, 0 to 1) under each spot; a spot over the
limit (0.13 by default, 0.2 for an arrow, which usually stands on a
door; the same limits as the game's test of the backdrops) fails the run. `--marks DIR` also writes each
backdrop with its spots outlined, to look at. Needs Pillow.
"""

import io
import json
import os
import subprocess
import sys

from PIL import Image, ImageDraw, ImageStat

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
UNIT = 360  # pixels per world unit: half the screen's height

# The screen's own buttons, from assets/layout.json's TopBar and item bar,
# as (centre x, centre y, width, height) in the 1280 x 720 frame.
FIXED = [(1230, y, 72, 72) for y in (50, 130, 210, 510, 590)] + [(1127, 363, 90, 90)]
FIXED += [(80, 63 + 66 * i, 148, 60) for i in range(10)]
NEXT = (640, 605, 110, 110)


def spots_by_place(wobblix):
    with open(os.path.join(ROOT, "assets", "scenes.json"), encoding="utf-8") as f:
        scenes = json.load(f)
    out = {}
    for level in "1234":
        run = subprocess.run([wobblix, "dump-level", level], capture_output=True)
        if run.returncode != 0:
            sys.exit("places_check: %s dump-level %s failed: %s" % (wobblix, level, run.stderr.decode().strip()))
        dump = json.loads(run.stdout)
        for cell in dump["cells"]:
            place = scenes["levels"][level].get(cell["texture"], {}).get("place")
            if place is None:
                continue
            spots = out.setdefault(place, {})
            for link in cell["links"] or []:
                x, y = link["pos"]
                if (x, y) != (0, 0):
                    spots[(round(640 + UNIT * x), round(360 - UNIT * y), 110, 110)] = "arrow of %s" % cell["cellKey"]
            if not cell["showSkin"]:
                spots[NEXT] = "next button"
    return out


def spread(img, box):
    cx, cy, w, h = box
    x0, y0 = max(0, cx - w / 2), max(0, cy - h / 2)
    x1, y1 = min(img.width, cx + w / 2), min(img.height, cy + h / 2)
    if x1 - x0 < 4 or y1 - y0 < 4:
        return 0.0
    region = img.crop((int(x0), int(y0), int(x1), int(y1)))
    return ImageStat.Stat(region).stddev[0] / 255


def main(argv):
    wobblix = argv[0]
    limit = float(argv[argv.index("--limit") + 1]) if "--limit" in argv else 0.13
    marks = argv[argv.index("--marks") + 1] if "--marks" in argv else None
    failed = 0
    for place, spots in sorted(spots_by_place(wobblix).items()):
        svg = os.path.join(ROOT, "assets", "art", "places", place + ".svg")
        png = subprocess.run(["rsvg-convert", "-w", "1280", svg], check=True, capture_output=True).stdout
        img = Image.open(io.BytesIO(png)).convert("RGB")
        grey = img.convert("L")
        all_spots = dict(spots)
        for box in FIXED:
            all_spots[box] = "screen button"
        worst = 0.0
        for box, what in sorted(all_spots.items()):
            v = spread(grey, box)
            worst = max(worst, v)
            if v > (limit * 1.54 if what.startswith("arrow") else limit):
                failed += 1
                print("%s: busy under the %s at %d,%d: %.3f" % (place, what, box[0], box[1], v))
        print("%-14s worst %.3f over %d spots" % (place, worst, len(all_spots)))
        if marks:
            os.makedirs(marks, exist_ok=True)
            d = ImageDraw.Draw(img)
            for (cx, cy, w, h), what in all_spots.items():
                d.rectangle((cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2), outline=(255, 0, 255), width=3)
            img.save(os.path.join(marks, place + ".png"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
