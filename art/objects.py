#!/usr/bin/python3
"""The things the boy finds that no emoji shows: shovels, pliers, a remote
control and a roll of sticky tape.

Each is drawn once as a list of shapes and laid down three times: a soft
shadow down-right, a pale halo round the whole silhouette (so the thing
reads on a dark backdrop as well as on a light one), then the shapes with
the house outline. The picture's size is the size the game draws it at: a
scene object or item is a 200 x 200 picture, scaled by the content; the big
shovel is the one object the content stretches (1.9 by 1.24), so its
picture is drawn at that shape, 380 x 248.

    python3 art/objects.py [DIR]      writes assets/art/pictures/<name>.svg
    python3 art/objects.py --check    fails, naming them, when the files
                                      differ from what this draws
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import kit  # noqa: E402
import picture_files  # noqa: E402
from kit import LINE, Svg  # noqa: E402

HALO = "#fff8ea"
HALO_OPACITY = 0.85
# The shadow falls this far down-right of the thing, in its picture's pixels
# per 100 of height.
SHADOW_DROP = (3, 4)

WOOD = "#c98f55"
WOOD_DARK = "#9c6a3a"
STEEL = "#a9b6c2"
STEEL_DARK = "#7d8b99"
RED = "#d05a4a"
REMOTE = "#5a6a80"
TAPE = "#e9c46a"
CORE = "#c9a27a"


class Drawing:
    """Shapes recorded in drawing order, each with its own fill, so one
    list can be laid down as shadow, halo and picture."""

    def __init__(self):
        self.shapes = []

    def add(self, tag, fill, detail=False, **geometry):
        """detail: drawn over the thing in a thinner line, with no shadow or
        halo of its own."""
        self.shapes.append((tag, fill, detail, geometry))

    def rect(self, x, y, w, h, fill, rx=None, **kw):
        self.add("rect", fill, x=x, y=y, width=w, height=h, rx=rx, **kw)

    def circle(self, cx, cy, r, fill, detail=False, **kw):
        self.add("circle", fill, detail, cx=cx, cy=cy, r=r, **kw)

    def ellipse(self, cx, cy, rx, ry, fill, **kw):
        self.add("ellipse", fill, cx=cx, cy=cy, rx=rx, ry=ry, **kw)

    def path(self, d, fill, **kw):
        self.add("path", fill, d=d, **kw)

    def line(self, points, color, width):
        """A stroke of its own colour and width (a shaft, a strip)."""
        self.add("polyline", "none", points=kit.pts(points), line=(color, width))

    def mark(self, points, color, width=None):
        """A detail line: no halo, no shadow of its own."""
        self.add("polyline", "none", detail=True, points=kit.pts(points), line=(color, width))


def lay(svg, drawing, lw, transform=None):
    """The drawing's three layers into the picture."""
    dx, dy = (v * svg.height / 100 for v in SHADOW_DROP)
    layers = [
        ("shadow", dict(opacity=kit.SHADOW_OPACITY, transform=_join("translate(%s %s)" % (kit.num(dx), kit.num(dy)), transform))),
        ("halo", dict(opacity=HALO_OPACITY, transform=transform)),
        ("picture", dict(transform=transform)),
    ]
    for layer, attrs in layers:
        with svg.group(stroke_linejoin="round", stroke_linecap="round", **attrs):
            for tag, fill, detail, geometry in drawing.shapes:
                if detail and layer != "picture":
                    continue
                geometry = dict(geometry)
                line = geometry.pop("line", None)
                if layer == "picture":
                    if line:
                        color, width = line
                        if not detail:
                            svg.add(tag, fill="none", stroke=LINE, stroke_width=width + 2 * lw, **geometry)
                        svg.add(tag, fill="none", stroke=color, stroke_width=width or lw * 0.6, **geometry)
                    else:
                        svg.add(tag, fill=fill, stroke=LINE, stroke_width=lw * 0.5 if detail else lw, **geometry)
                    continue
                paint = kit.SHADOW if layer == "shadow" else HALO
                grow = lw if layer == "shadow" else lw * 3
                if line:
                    svg.add(tag, fill="none", stroke=paint, stroke_width=line[1] + 2 * lw + grow - lw, **geometry)
                else:
                    svg.add(tag, fill=paint, stroke=paint, stroke_width=grow, **geometry)


def _join(*parts):
    parts = [p for p in parts if p]
    return " ".join(parts) if parts else None


def _n(*values):
    return tuple(kit.num(v) for v in values)


# ---------------------------------------------------------------- the things


def shovel(svg):
    """A short spade: wooden shaft with a T-grip, a pointed steel blade;
    drawn upright, turned so it lies across the picture."""
    d = Drawing()
    cx = 100
    d.line([(cx, 30), (cx, 132)], WOOD, 16)
    d.line([(cx - 26, 22), (cx + 26, 22)], WOOD, 16)
    # The blade: a socket, shoulders, a rounded point.
    d.path(
        "M%s %sL%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sL%s %sZ"
        % _n(cx - 10, 126, cx + 10, 126, cx + 38, 128, cx + 36, 160, cx + 30, 196, cx, 206, cx - 30, 196, cx - 36, 160, cx - 10, 126),
        svg.lit(STEEL, 0.2),
    )
    d.mark([(cx - 20, 146), (cx - 16, 182)], kit.lighter(STEEL, 0.5), 5)
    d.mark([(cx - 14, 131), (cx + 14, 131)], STEEL_DARK, 4)
    d.mark([(cx - 3, 60), (cx - 3, 110)], kit.lighter(WOOD, 0.3), 4)
    lay(svg, d, svg.stroke, "translate(100 104) scale(0.9) rotate(40) translate(-100 -114)")


def big_shovel(svg):
    """A long-handled shovel leaning across its wide picture: a broad
    square blade on the floor at the left, a D-grip up at the right."""
    d = Drawing()
    # Drawn along the x axis from the blade (left) to the grip (right).
    y = 124
    d.line([(120, y), (348, y)], WOOD, 14)
    # The D-grip: two arms from the shaft's end and a bar across them.
    d.line([(372, y - 20), (346, y), (372, y + 20)], WOOD, 9)
    d.line([(374, y - 24), (374, y + 24)], WOOD, 12)
    d.path(
        "M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ"
        % _n(108, y - 42, 44, y - 48, 16, y - 20, 2, y, 16, y + 20, 44, y + 48, 108, y + 42),
        svg.lit(STEEL, 0.2),
    )
    d.path("M%s %sL%s %sL%s %sL%s %sZ" % _n(104, y - 30, 130, y - 8, 130, y + 8, 104, y + 30), STEEL_DARK)
    d.mark([(24, y), (96, y)], STEEL_DARK, 4)
    d.mark([(34, y - 22), (86, y - 32)], kit.lighter(STEEL, 0.5), 5)
    d.mark([(170, y - 3), (320, y - 3)], kit.lighter(WOOD, 0.3), 4)
    lay(svg, d, svg.stroke, "translate(190 124) scale(0.86) rotate(-24) translate(-197 -124)")


def pliers(svg):
    """Pliers with red grips and a blunt, ridged nose. The level hangs them
    turned almost upside down near the top of the screen, so they lie along
    the diagonal, nose towards the top-left, their middle pulled that way:
    turned so, they hang nose down, whole on the screen."""
    d = Drawing()
    cx, pivot = 100, 72
    # The grips first, then the steel nose over the pivot.
    for side in (-1, 1):
        d.path(
            "M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ"
            % _n(
                cx + 8 * side, pivot + 4,
                cx + 36 * side, pivot + 40, cx + 40 * side, pivot + 112,
                cx + 40 * side, pivot + 124, cx + 28 * side, pivot + 122,
                cx + 20 * side, pivot + 120, cx + 20 * side, pivot + 108,
                cx + 18 * side, pivot + 50, cx - 2 * side, pivot + 14,
            ),
            svg.lit(RED, 0.18),
        )
    d.path(
        "M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ"
        % _n(
            cx - 20, pivot + 14,
            cx - 26, pivot - 24, cx - 12, pivot - 50,
            cx, pivot - 60, cx + 12, pivot - 50,
            cx + 26, pivot - 24, cx + 20, pivot + 14,
            cx, pivot + 24, cx - 20, pivot + 14,
        ),
        svg.lit(STEEL, 0.2),
    )
    d.mark([(cx, pivot - 56), (cx, pivot - 8)], STEEL_DARK, 4)
    for i in range(3):
        yy = pivot - 44 + i * 11
        d.mark([(cx - 7, yy), (cx + 7, yy)], STEEL_DARK, 3)
    d.circle(cx, pivot + 4, 9, kit.lighter(STEEL, 0.3))
    d.mark([(cx - 15, pivot - 30), (cx - 16, pivot - 6)], kit.lighter(STEEL, 0.6), 4)
    lay(svg, d, svg.stroke, "translate(-28 -28) rotate(-45 100 100) translate(100 100) scale(0.92) translate(-100 -100)")


def remote(svg):
    """A TV remote, upright: a red power button, a round pad, rows of keys."""
    d = Drawing()
    d.rect(64, 12, 72, 176, svg.lit(REMOTE, 0.2), rx=24)
    d.circle(116, 38, 9, RED)
    d.circle(100, 84, 22, kit.lighter(REMOTE, 0.35))
    d.circle(100, 84, 8, kit.darker(REMOTE, 0.2))
    for row in range(3):
        for col in (-1, 0, 1):
            d.circle(100 + col * 19, 126 + row * 18, 6.5, kit.lighter(REMOTE, 0.55), detail=True)
    d.mark([(75, 34), (75, 108)], kit.lighter(REMOTE, 0.4), 4)
    lay(svg, d, svg.stroke)


def tape(svg):
    """A roll of sticky tape, its end peeled off to the lower right."""
    d = Drawing()
    cx, cy = 86, 84
    # The peeled strip comes off the roll's lower right and ends in a torn
    # edge; drawn first so the roll lies over where it starts.
    ang = math.radians(30)
    ux, uy = math.cos(ang), math.sin(ang)
    nx, ny = -uy, ux
    x0, y0 = cx + 58, cy + 22
    x1, y1 = x0 + ux * 40, y0 + uy * 40
    half = 15
    teeth = []
    for i in range(5):
        t = -half + i * (2 * half) / 4
        jag = 7 if i % 2 else 0
        teeth.append((x1 + nx * t + ux * jag, y1 + ny * t + uy * jag))
    pts = [(x0 + nx * -half, y0 + ny * -half)] + teeth + [(x0 + nx * half, y0 + ny * half)]
    d.path("M" + "L".join("%s %s" % _n(*p) for p in pts) + "Z", kit.lighter(TAPE, 0.2))
    # The roll: tape wound round a cardboard core, the hole left open.
    ring = "M%s %sA%s %s 0 1 0 %s %sA%s %s 0 1 0 %s %sZ" % _n(cx - 70, cy, 70, 70, cx + 70, cy, 70, 70, cx - 70, cy)
    hole = "M%s %sA%s %s 0 1 1 %s %sA%s %s 0 1 1 %s %sZ" % _n(cx - 30, cy, 30, 30, cx + 30, cy, 30, 30, cx - 30, cy)
    d.path(ring + hole, svg.radial([kit.lighter(TAPE, 0.25), TAPE, kit.darker(TAPE, 0.12)], 38, 34, 70))
    core = "M%s %sA%s %s 0 1 0 %s %sA%s %s 0 1 0 %s %sZ" % _n(cx - 40, cy, 40, 40, cx + 40, cy, 40, 40, cx - 40, cy)
    d.path(core + hole, CORE, detail=True)
    d.mark(_arc(cx, cy, 55, 200, 250), kit.lighter(TAPE, 0.7), 6)
    d.mark(_arc(cx, cy, 48, 300, 340), kit.darker(TAPE, 0.2), 4)
    lay(svg, d, svg.stroke)


def _arc(cx, cy, r, a0, a1, steps=8):
    return [
        (cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)), cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps)))
        for i in range(steps + 1)
    ]


# Asset name: (how it is drawn, picture width, height).
OBJECTS = {
    "3-лопата": (shovel, 200, 200),
    "3-лопата-большая": (big_shovel, 380, 248),
    "3-плоскогубцы": (pliers, 200, 200),
    "4-пульт": (remote, 200, 200),
    "4-скотч": (tape, 200, 200),
}


def picture(name):
    draw, w, h = OBJECTS[name]
    svg = Svg(w, h, stroke=round(h * kit.FIGURE_LINE_RATIO, 1))
    draw(svg)
    return svg


def pictures():
    return {name + ".svg": picture(name).text() for name in OBJECTS}


if __name__ == "__main__":
    sys.exit(picture_files.run(pictures(), sys.argv[1:], "objects"))
