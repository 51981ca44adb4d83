#!/usr/bin/env python3
"""Draws the backdrop of every place of assets/scenes.json.

    art/places.py                 writes assets/art/places/<place key>.svg
    art/places.py --check         writes nothing; fails, naming them, when
                                  a file differs from what this draws, a
                                  place has no drawing or a drawing no place
    art/places.py --only KEY...   draws only those places
    art/places.py --sheet         renders them with rsvg-convert into
                                  build/places/ at full and phone size,
                                  with a contact sheet per level
                                  (ImageMagick's montage)

A place is a function of its level's module (`art/places_level<N>.py`,
its `PLACES` table) drawing into a 1280 x 720 `Svg`; the files regenerate
byte-identically, so a run that changes nothing touches no file.
"""

import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from kit import PLACE_LINE, Svg  # noqa: E402
from picture_files import stale  # noqa: E402
import places_level1  # noqa: E402
import places_level2  # noqa: E402
import places_level3  # noqa: E402
import places_level4  # noqa: E402

ROOT = os.path.dirname(HERE)
OUT = os.path.join(ROOT, "assets", "art", "places")

DRAWINGS = {}
for module in (places_level1, places_level2, places_level3, places_level4):
    DRAWINGS.update(module.PLACES)


def place_keys():
    with open(os.path.join(ROOT, "assets", "scenes.json"), encoding="utf-8") as f:
        return list(json.load(f)["places"])


def draw(key):
    s = Svg(1280, 720, stroke=PLACE_LINE)
    DRAWINGS[key](s)
    return s


def sheet(keys):
    """Full-size and phone-size renders and one contact sheet per level."""
    out = os.path.join(ROOT, "build", "places")
    os.makedirs(out, exist_ok=True)
    for key in keys:
        svg = os.path.join(OUT, key + ".svg")
        for suffix, width in (("", 1280), ("-phone", 640)):
            png = os.path.join(out, key + suffix + ".png")
            subprocess.run(["rsvg-convert", "-w", str(width), "-o", png, svg], check=True)
    for level in "1234":
        pngs = [os.path.join(out, k + "-phone.png") for k in keys if k.startswith(level + "-")]
        if pngs:
            subprocess.run(
                ["montage", "-font", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "-label", "%t", "-pointsize", "14"] + pngs
                + ["-tile", "3x", "-geometry", "+6+6", os.path.join(out, "sheet-level%s.png" % level)],
                check=True,
            )
    print("places: renders and sheets in %s" % out)


def main(argv):
    keys = place_keys()
    if "--only" in argv:
        wanted = [a for a in argv[argv.index("--only") + 1 :] if not a.startswith("--")]
        keys = [k for k in keys if k in wanted]
    missing = [k for k in keys if k not in DRAWINGS]
    extra = sorted(set(DRAWINGS) - set(place_keys()))
    check = "--check" in argv
    drawn = [k for k in keys if k in DRAWINGS]
    if check:
        texts = {k + ".svg": draw(k).text() for k in drawn}
        bad = stale(texts, OUT)
        for name in bad:
            print("places: %s is not what art/places.py draws; run it" % name, file=sys.stderr)
        for k in missing:
            print("places: no drawing for place %s" % k, file=sys.stderr)
        for k in extra:
            print("places: a drawing for %s, which is no place" % k, file=sys.stderr)
        return 1 if bad or missing or extra else 0
    changed = sum(1 for k in drawn if draw(k).write(os.path.join(OUT, k + ".svg")))
    print("places: %d drawn, %d changed" % (len(drawn), changed))
    for k in missing:
        print("places: no drawing for place %s" % k, file=sys.stderr)
    if "--sheet" in argv:
        sheet(drawn)
    return 1 if missing else 0

if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
