#!/usr/bin/python3
"""The pictures of the screens around the levels: the hint panel's picture
in each language, the lift's thought-cloud pictures of the floors, and the
picture shared from the menus.

    python3 art/screens.py          writes assets/art/pictures/help-*.svg and
                                    lift-*.svg, and assets/resources/Pic.png
    python3 art/screens.py --check  fails, naming them, when the SVG files
                                    differ from what this draws

The help picture shows the bargain without a word (the panel's own label
says it in the player's language): share the game from the phone, and the
hint hand points the way. The share panel shows only the lower part of its
picture, a part that differs by language, laid over the top of the panel;
so each language's picture has the drawing inside that part.

A floor's lift picture is the floor's own backdrop seen small, as the boy
remembers it, so it follows the places' drawing: run this after
art/places.py. A floor whose backdrop is not drawn yet gets no picture (the
game's placeholder, the floor's number, stands in); the neutral picture for
a floor not yet visited is closed lift doors.

The shared picture is a PNG because the share hands the file's bytes on as
they are; it is drawn as SVG here and rasterized with rsvg-convert, then
written only when its pixels changed, so a regeneration leaves it alone.
"""

import io
import math
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import figures  # noqa: E402
import kit  # noqa: E402
import picture_files  # noqa: E402
from kit import BOY, LINE, Svg  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PLACES = os.path.join(ROOT, "assets", "art", "places")

# ---------------------------------------------------------------- help

HELP_W, HELP_H = 640, 320
# The share panel shows the picture's rows from (-offset) of its height down
# to its bottom: the layout's vertical texture offset per language.
HELP_OFFSETS = {
    "English": -0.44,
    "Russian": -0.28,
    "Spain": -0.5,
    "French": -0.48,
    "China": -0.48,
    "Japan": -0.48,
    "Korean": -0.48,
}
# The drawing's own box; it is scaled down where a language's part is lower.
DIAGRAM_W, DIAGRAM_H = 600, 170
HELP_LINE = 6

PHONE = "#33465c"
SCREEN = "#dff1f5"
SHARE = "#6db56d"
ARROW = "#e2574c"
BUTTON = "#35654d"
SPARK = "#f2c14e"


def hand(svg, x, y, turn, scale=1.0):
    """The hint hand: a pointing index finger, the boy's blue cuff; its
    fingertip at (x, y), the finger turned `turn` degrees from straight up."""
    t = "translate(%s %s) rotate(%s) scale(%s)" % (kit.num(x), kit.num(y), kit.num(turn), kit.num(scale))
    skin = BOY["skin"]
    with svg.group(transform=t, stroke=LINE, stroke_width=HELP_LINE, stroke_linejoin="round", stroke_linecap="round"):
        svg.polyline([(0, 14), (0, 62)], stroke=LINE, stroke_width=24 + 2 * HELP_LINE)
        svg.rect(-14, 54, 60, 58, fill=svg.lit(skin), rx=20)
        svg.polyline([(0, 14), (0, 62)], stroke=skin, stroke_width=24)
        for fx, fy in ((24, 62), (40, 70)):
            svg.circle(fx, fy, 11, fill=skin)
        svg.path("M%s %sQ%s %s %s %s" % _n(-14, 80, -26, 70, -22, 58), stroke=LINE)
        svg.rect(-18, 108, 68, 24, fill=svg.lit(BOY["shirt"]), rx=6)
        svg.line(6, 80, 6, 92, stroke=kit.darker(skin, 0.25), stroke_width=HELP_LINE * 0.6)


def spark(svg, x, y, r):
    d = "M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ" % _n(
        x, y - r, x, y, x + r, y, x, y, x, y + r, x, y, x - r, y, x, y, x, y - r
    )
    svg.path(d, fill=SPARK, stroke=LINE, stroke_width=HELP_LINE * 0.5, stroke_linejoin="round")


def share_glyph(svg, cx, cy, s, color):
    """Three linked dots, the share sign of the game's share button."""
    a, b, c = (cx - 13 * s, cy), (cx + 13 * s, cy - 14 * s), (cx + 13 * s, cy + 14 * s)
    svg.polyline([b, a, c], stroke=color, stroke_width=5 * s, stroke_linecap="round")
    for p in (a, b, c):
        svg.circle(p[0], p[1], 8 * s, fill=color, stroke="none")


def diagram(svg):
    """The bargain in a 600 x 170 box: phone, arrow, the hand at a button."""
    # The phone, its screen showing the share sign, waves of sending.
    px, py = 110, 85
    svg.shadow(px + 10, py + 78, 52, 8)
    with svg.outlined(width=HELP_LINE):
        svg.rect(px - 46, py - 78, 92, 156, fill=svg.lit(PHONE, 0.2), rx=16)
        svg.rect(px - 34, py - 60, 68, 112, fill=SCREEN, rx=6)
        svg.circle(px, py, 24, fill=SHARE)
    share_glyph(svg, px, py, 0.9, "#ffffff")
    svg.circle(px, py + 65, 5, fill=kit.lighter(PHONE, 0.4), stroke="none")
    with svg.group(stroke=SHARE, stroke_width=HELP_LINE, stroke_linecap="round", fill="none"):
        for r in (72, 96):
            pts = [
                (px + 10 + r * math.cos(math.radians(a)), py - 10 + r * math.sin(math.radians(a)))
                for a in range(-70, -15, 11)
            ]
            svg.polyline(pts)
    # The arrow between: what you give, what you get.
    ax, ay = 300, 85
    svg.path(
        "M%s %sL%s %sL%s %sL%s %sL%s %sL%s %sL%s %sZ"
        % _n(ax - 56, ay - 16, ax + 8, ay - 16, ax + 8, ay - 40, ax + 58, ay, ax + 8, ay + 40, ax + 8, ay + 16, ax - 56, ay + 16),
        fill=svg.lit(ARROW),
        stroke=LINE,
        stroke_width=HELP_LINE,
        stroke_linejoin="round",
    )
    # A way on, as the game draws it: a round arrow button; the hand at it.
    bx, by = 456, 72
    svg.shadow(bx + 8, by + 52, 44, 7)
    svg.circle(bx, by, 48, fill="#ffffff", stroke=LINE, stroke_width=HELP_LINE)
    svg.circle(bx, by, 40, fill=svg.lit(BUTTON, 0.2), stroke="none")
    svg.path(
        "M%s %sL%s %sL%s %sL%s %sL%s %sL%s %sL%s %sZ"
        % _n(bx - 22, by - 8, bx + 2, by - 8, bx + 2, by - 22, bx + 26, by, bx + 2, by + 22, bx + 2, by + 8, bx - 22, by + 8),
        fill="#ffffff",
        stroke="none",
    )
    hand(svg, bx + 34, by + 30, -56, 0.72)
    spark(svg, bx - 62, by - 44, 14)
    spark(svg, bx + 62, by - 50, 10)
    spark(svg, bx - 50, by + 40, 8)


def help_picture(language):
    svg = Svg(HELP_W, HELP_H, stroke=HELP_LINE)
    # The part of the picture the share panel shows, and the drawing
    # centred in it, a margin all round.
    top = -HELP_OFFSETS[language] * HELP_H
    room = HELP_H - top
    scale = min(1.0, (room - 12) / DIAGRAM_H)
    x = (HELP_W - DIAGRAM_W * scale) / 2
    y = top + (room - DIAGRAM_H * scale) / 2
    with svg.group(transform="translate(%s %s) scale(%s)" % (kit.num(x), kit.num(y), _scale(scale))):
        diagram(svg)
    return svg


def _scale(v):
    return ("%.3f" % v).rstrip("0").rstrip(".")


def _n(*values):
    return tuple(kit.num(v) for v in values)


# ---------------------------------------------------------------- lift

LIFT_W, LIFT_H = 220, 150
# Floor n's picture is the backdrop of the floor the lift stops at.
LIFT_FLOORS = {
    1: "3-ground",
    2: "3-floor2",
    3: "3-floor3",
    4: "3-floor4",
    5: "3-floor5",
    6: "3-floor6",
    7: "3-floor7",
    8: "3-floor8",
}
CONCRETE = kit.PALETTES[3]["concrete"]
DUSK = kit.PALETTES[3]["dusk"]
WARNING = kit.PALETTES[3]["warning"]


def lift_unknown():
    """A floor not seen yet: the lift's doors shut, light under them."""
    svg = Svg(LIFT_W, LIFT_H, stroke=3)
    svg.rect(0, 0, LIFT_W, LIFT_H, fill=svg.vertical(kit.darker(DUSK, 0.1), kit.darker(CONCRETE, 0.35)))
    with svg.outlined(width=3):
        svg.rect(46, 20, 128, 114, fill=kit.darker(CONCRETE, 0.2))
        svg.rect(56, 30, 53, 104, fill=svg.lit(kit.lighter(CONCRETE, 0.1)))
        svg.rect(111, 30, 53, 104, fill=svg.lit(kit.lighter(CONCRETE, 0.1)))
        svg.rect(92, 6, 36, 10, fill=kit.darker(DUSK, 0.3), rx=3)
    svg.rect(104, 8, 12, 6, fill=WARNING, stroke="none", rx=2, opacity=0.8)
    svg.rect(0, 134, LIFT_W, 16, fill=kit.darker(CONCRETE, 0.45), stroke="none")
    svg.polygon([(58, 134), (162, 134), (200, 150), (20, 150)], fill=kit.lighter(SPARK, 0.3), stroke="none", opacity=0.5)
    svg.line(110, 30, 110, 134, stroke=LINE, stroke_width=2)
    svg.rect(1.5, 1.5, LIFT_W - 3, LIFT_H - 3, stroke=LINE, stroke_width=3)
    return svg.text()


def lift_floor(place):
    """The place's backdrop as a small picture: its middle, full height."""
    path = os.path.join(PLACES, place + ".svg")
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        text = f.read()
    head = re.match(r'<svg [^>]*viewBox="0 0 1280 720"[^>]*>', text)
    if not head:
        raise SystemExit("screens.py: %s is not a 1280 x 720 backdrop" % path)
    crop_w = 720 * LIFT_W / LIFT_H
    header = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="%s 0 %s 720">' % (
        LIFT_W,
        LIFT_H,
        kit.num((1280 - crop_w) / 2),
        kit.num(crop_w),
    )
    # A frame, as a photograph the boy remembers.
    frame = '<rect x="%s" y="7" width="%s" height="706" fill="none" stroke="%s" stroke-width="14"/>' % (
        kit.num((1280 - crop_w) / 2 + 7),
        kit.num(crop_w - 14),
        LINE,
    )
    body = text[head.end() :].rstrip()
    if not body.endswith("</svg>"):
        raise SystemExit("screens.py: %s is cut off" % path)
    return header + body[: -len("</svg>")] + frame + "</svg>\n"


# ---------------------------------------------------------------- share

PIC_W, PIC_H = 640, 360


def pic_svg():
    """The boy running out of the house of level 1 for all he is worth:
    the picture a player shares from the menus."""
    svg = Svg(1280, 720, stroke=kit.PLACE_LINE)
    p1, p2 = kit.PALETTES[1], kit.PALETTES[2]
    svg.rect(0, 0, 1280, 720, fill=svg.vertical(p2["sky_top"], p2["sky_bottom"]))
    # Sun, hills, the lawn.
    svg.circle(1080, 150, 70, fill=p2["sunflower"], stroke="none", opacity=0.9)
    svg.circle(1080, 150, 100, fill=p2["sunflower"], stroke="none", opacity=0.25)
    svg.ellipse(300, 560, 520, 170, fill=kit.lighter(p2["grass"], 0.15), stroke="none")
    svg.ellipse(1040, 580, 560, 190, fill=kit.lighter(p2["grass"], 0.05), stroke="none")
    svg.rect(0, 560, 1280, 160, fill=svg.vertical(p2["grass"], kit.darker(p2["grass"], 0.12)))
    # The house at the left, its door open.
    with svg.outlined():
        svg.rect(90, 250, 420, 330, fill=svg.lit(p1["wall"]))
        svg.polygon([(60, 262), (300, 110), (540, 262)], fill=svg.lit(p1["tomato"]))
        svg.rect(140, 310, 110, 100, fill=p1["light"])
        svg.rect(330, 380, 110, 200, fill=kit.darker(p1["floor"], 0.45))
        svg.polygon([(330, 380), (290, 360), (290, 600), (330, 580)], fill=svg.lit(p1["teal"]))
    with svg.group(stroke=LINE, stroke_width=kit.PLACE_DETAIL):
        svg.line(195, 310, 195, 410)
        svg.line(140, 360, 250, 360)
    # The path from the door.
    svg.polygon([(330, 580), (440, 580), (760, 720), (420, 720)], fill=kit.lighter(p2["earth"], 0.25), stroke="none")
    # The boy, running for it: his picture turned round, away from the door.
    boy = figures.boy("panic", True, True)
    svg._defs.extend(d.replace('id="g', 'id="b') for d in boy._defs)
    body = "".join(boy._body).replace("url(#g", "url(#b")
    # Mirrored about his own hips, which land at x 710, 50 above his floor.
    turn = 710 + figures.FEET_X + figures.POSES["panic"]["x"]
    svg._body.append('<g transform="translate(%d -50) scale(-1 1)">%s</g>' % (turn, body))
    return svg.text()


def write_pic(path):
    """Rasterizes the shared picture; False when the file already holds
    exactly these pixels."""
    from PIL import Image, ImageChops

    png = subprocess.run(
        ["rsvg-convert", "-w", str(PIC_W), "-h", str(PIC_H)], input=pic_svg().encode(), capture_output=True, check=True
    ).stdout
    # A palette of 256 keeps the file a third the size, with no banding
    # that shows in flat colours.
    image = Image.open(io.BytesIO(png)).convert("RGB")
    image = image.quantize(256, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    if os.path.exists(path):
        old = Image.open(path).convert("RGB")
        if old.size == image.size and ImageChops.difference(old, image.convert("RGB")).getbbox() is None:
            return False
    image.save(path, optimize=True)
    return True


# ---------------------------------------------------------------- main


def pictures():
    files = {"help-%s.svg" % language: help_picture(language).text() for language in HELP_OFFSETS}
    files["lift-unknown.svg"] = lift_unknown()
    for floor, place in LIFT_FLOORS.items():
        text = lift_floor(place)
        if text is not None:
            files["lift-floor%d.svg" % floor] = text
    return files


def main(argv):
    status = picture_files.run(pictures(), argv, "screens")
    if "--check" not in argv and write_pic(os.path.join(ROOT, "assets", "resources", "Pic.png")):
        print("wrote Pic.png")
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
