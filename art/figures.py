#!/usr/bin/python3
"""The boy, once per costume the levels dress him in.

Every costume is the same character built from the same parts: a pose (where
the joints are), what he wears over it, and a face. Limbs are tubes along
their joints, so a pose is a handful of points and a new costume is one line
of the table at the bottom.

The picture is the boy's layer of the scene: 960 x 720, laid over the middle
of the 1280 x 720 screen (it starts 160 pixels in from the left), with the
boy standing at the right, where the layout leaves his spot clear.

    python3 art/figures.py [DIR]      writes assets/art/pictures/Boy*.svg
    python3 art/figures.py --check    fails, naming them, when the files
                                      differ from what this draws
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import kit  # noqa: E402
import picture_files  # noqa: E402
from kit import BOY, LINE, Svg  # noqa: E402

WIDTH, HEIGHT = 960, 720
# Where the boy stands in the picture: the point between his feet on the
# floor. On screen that is x 867, y 698 of the 1280 x 720 frame, in the gap
# the levels leave between their two low arrows, "back" (centred near x 734)
# and "right" (near x 1000): his hands only touch their rims.
FEET_X, FEET_Y = 707, 698
# From the soles to the tip of his hair; the head is a third of it.
TALL = 410
LW = round(TALL * kit.FIGURE_LINE_RATIO)
# Face details and seams: lighter than the outline so the silhouette leads.
DETAIL = round(LW * 0.55)

SKIN = BOY["skin"]
HAIR = BOY["hair"]
SHIRT = BOY["shirt"]
TROUSERS = BOY["trousers"]
# Near-black shoes read as shoes only with a little light on them.
SHOES = kit.lighter(BOY["shoes"], 0.12)
SHOE_SHINE = kit.lighter(BOY["shoes"], 0.35)
# Underpants: white with red spots, so an undressed boy reads as comic.
PANTS = "#fbf4e6"
SPOTS = "#e2574c"
CHEEK = "#e2574c"
SWEAT = "#9fd3f0"

# Widths of the limbs' fills (the outline adds LW on each side).
LEG = 34
TROUSER_LEG = 44
ARM = 26
SLEEVE = 34
HAND = 17

# ---------------------------------------------------------------- poses
#
# Points are in the boy's own frame: x to the right, y down, (0, 0) between
# his feet on the floor. `lean` turns everything above the hips (degrees, a
# negative lean tips him forward to the left, the way he runs), `lift` raises
# him off the floor mid-stride, `x` moves him along it.

HIPS = (0, -128)
# A running boy reaches further behind him (his back foot, the speed lines),
# so his hips stand this much left of a standing boy's: he too keeps clear
# of the arrow at the right.
RUN_X = -30

POSES = {
    "stand": dict(
        lean=0,
        lift=0,
        x=0,
        legs=[[(-21, -128), (-23, -74), (-25, -24)], [(21, -128), (23, -74), (25, -24)]],
        feet=[((-25, -14), -1), ((25, -14), 1)],
        arms=[[(-54, -216), (-66, -172), (-68, -128)], [(54, -216), (66, -172), (68, -128)]],
        look=(-3, 0),
        face="smile",
    ),
    # Caught with nothing on: knees together, a hand scratching his head.
    "shy": dict(
        lean=0,
        lift=0,
        x=0,
        legs=[[(-19, -128), (-12, -74), (-22, -24)], [(19, -128), (12, -74), (22, -24)]],
        feet=[((-24, -14), -1), ((24, -14), 1)],
        arms=[[(-54, -216), (-66, -170), (-62, -128)], [(54, -216), (104, -236), (80, -292)]],
        look=(4, -2),
        face="shy",
    ),
    # Running to the left: a long stride, one arm forward, one back.
    "run": dict(
        lean=-9,
        lift=10,
        x=RUN_X,
        legs=[[(-12, -128), (-66, -100), (-78, -40)], [(12, -128), (34, -70), (92, -66)]],
        feet=[((-92, -30), -1), ((96, -60), -1, -55)],
        arms=[[(-52, -214), (-80, -176), (-108, -204)], [(52, -214), (88, -186), (112, -150)]],
        front=(0,),
        look=(-7, 1),
        face="dash",
    ),
    # Running for his life: a wider stride, both hands thrown up.
    "panic": dict(
        lean=-13,
        lift=22,
        x=RUN_X,
        legs=[[(-12, -128), (-76, -116), (-86, -52)], [(12, -128), (44, -66), (110, -84)]],
        feet=[((-100, -42), -1), ((114, -80), -1, -60)],
        arms=[[(-54, -212), (-98, -248), (-100, -300)], [(54, -212), (98, -248), (108, -298)]],
        look=(-2, -4),
        face="panic",
    ),
}


# ---------------------------------------------------------------- drawing


def at(pose, p):
    """A point of the pose's frame in the picture, lifted off the floor as
    the pose is."""
    return (FEET_X + pose["x"] + p[0], FEET_Y - pose["lift"] + p[1])


def tube(svg, points, width, color):
    """A limb: its outline, then its fill, along the joints."""
    svg.polyline(points, stroke=LINE, stroke_width=width + 2 * LW)
    svg.polyline(points, stroke=color, stroke_width=width)


def draw_shadow(svg, pose):
    # Smaller and fainter the higher he is off the floor.
    k = 1 - pose["lift"] / 60
    x, y = at(pose, (18, 4 + pose["lift"]))
    svg.shadow(x, y, 96 * k, 14 * k)


def draw_waist(svg, pose, trousers):
    if trousers:
        draw_seat(svg, pose)
    else:
        draw_pants(svg, pose)


def draw_legs(svg, pose, trousers):
    with svg.group(stroke_linecap="round", stroke_linejoin="round"):
        for leg in pose["legs"]:
            pts = [at(pose, p) for p in leg]
            if trousers:
                tube(svg, pts, TROUSER_LEG, TROUSERS)
            else:
                tube(svg, pts, LEG, SKIN)
        for foot in pose["feet"]:
            draw_shoe(svg, at(pose, foot[0]), foot[1], foot[2] if len(foot) > 2 else 0)


def draw_seat(svg, pose):
    """The trousers' seat over both legs' tops, and the seam between them."""
    x, y = at(pose, HIPS)
    svg.path(
        "M%s %sL%s %sL%s %sQ%s %s %s %sQ%s %s %s %sL%s %sZ"
        % _n(x - 52, y - 24, x + 52, y - 24, x + 50, y + 10, x + 30, y + 26, x, y + 14, x - 30, y + 26, x - 50, y + 10, x - 52, y - 24),
        fill=svg.lit(TROUSERS),
        stroke=LINE,
        stroke_width=LW,
    )
    svg.line(x, y - 10, x, y + 12, stroke=kit.darker(TROUSERS, 0.3), stroke_width=DETAIL)


def draw_shoe(svg, p, side, turn):
    x, y = p
    attrs = {"transform": "rotate(%s %s %s)" % (kit.num(turn), kit.num(x), kit.num(y))} if turn else {}
    with svg.group(**attrs):
        svg.path(
            "M%s %sQ%s %s %s %sL%s %sQ%s %s %s %sZ"
            % tuple(
                kit.num(v)
                for v in (
                    x - 22 * side, y - 14, x + 36 * side, y - 14, x + 36 * side, y + 4,
                    x - 24 * side, y + 8, x - 30 * side, y - 6, x - 22 * side, y - 14,
                )
            ),
            fill=SHOES,
            stroke=LINE,
            stroke_width=LW,
        )
        svg.line(x + 2 * side, y - 7, x + 20 * side, y - 6, stroke=SHOE_SHINE, stroke_width=DETAIL)


def draw_pants(svg, pose):
    """Spotted underpants over the tops of bare legs."""
    x, y = at(pose, HIPS)
    svg.path(
        "M%s %sL%s %sL%s %sL%s %sQ%s %s %s %sQ%s %s %s %sL%s %sZ"
        % tuple(
            kit.num(v)
            for v in (
                x - 54, y - 16, x + 54, y - 16, x + 58, y + 42, x + 14, y + 44,
                x, y + 22, x - 2, y + 22, x - 14, y + 44, x - 58, y + 42, x - 54, y - 16,
            )
        ),
        fill=svg.lit(PANTS, 0.05),
        stroke=LINE,
        stroke_width=LW,
    )
    with svg.bare():
        for dx, dy in ((-36, 8), (-14, 24), (14, 10), (36, 28), (42, 4), (-44, 32), (-10, 2), (26, -4)):
            svg.circle(x + dx, y + dy, 5.5, fill=SPOTS)
    svg.line(x - 52, y - 6, x + 52, y - 6, stroke=kit.darker(PANTS, 0.15), stroke_width=DETAIL)


def draw_torso(svg, pose, shirt):
    x, y = at(pose, HIPS)
    top = y - 100
    color = SHIRT if shirt else SKIN
    # Round shoulders, sides bowed a little at the tummy, a hem that curves
    # down in the middle: a body, not a box.
    svg.path(
        "M%s %sH%sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sZ"
        % _n(
            x - 34, top, x + 34,
            x + 60, top, x + 61, top + 28,
            x + 64, y - 46, x + 56, y - 8,
            x + 54, y + 4, x + 40, y + 4,
            x, y + 10, x - 40, y + 4,
            x - 54, y + 4, x - 56, y - 8,
            x - 64, y - 46, x - 61, top + 28,
            x - 60, top, x - 34, top,
        ),
        fill=svg.lit(color),
        stroke=LINE,
        stroke_width=LW,
    )
    if shirt:
        # A round collar and one pale stripe: the shirt reads at any size.
        svg.path(
            "M%s %sQ%s %s %s %s" % tuple(kit.num(v) for v in (x - 22, top + 1, x, top + 22, x + 22, top + 1)),
            stroke=LINE,
            stroke_width=DETAIL,
        )
        svg.rect(x - 50, y - 64, 100, 15, fill=kit.lighter(SHIRT, 0.45), stroke="none")
    else:
        svg.path(
            "M%s %sQ%s %s %s %s" % tuple(kit.num(v) for v in (x - 8, y - 40, x, y - 34, x + 8, y - 40)),
            stroke=kit.darker(SKIN, 0.3),
            stroke_width=DETAIL,
        )
        svg.circle(x, y - 24, 3.5, fill=kit.darker(SKIN, 0.3), stroke="none")


def draw_arms(svg, pose, shirt, front):
    """The arms behind the body (front False) or those in front of it."""
    with svg.group(stroke_linecap="round", stroke_linejoin="round"):
        for i, arm in enumerate(pose["arms"]):
            if (i in pose.get("front", ())) != front:
                continue
            pts = [at(pose, p) for p in arm]
            tube(svg, pts, ARM, SKIN)
            hx, hy = pts[-1]
            svg.circle(hx, hy, HAND, fill=SKIN, stroke=LINE, stroke_width=LW)
            if shirt:
                # A short sleeve: the first third of the upper arm.
                end = _towards(pts[0], pts[1], 0.45 * _dist(pts[0], pts[1]))
                tube(svg, [pts[0], end], SLEEVE, SHIRT)


def draw_head(svg, pose):
    x, y = at(pose, HIPS)
    cx, cy = x, y - 184
    lx, ly = pose["look"]
    # Neck, ears, the head, then hair over its top.
    svg.rect(cx - 13, cy + 52, 26, 30, fill=kit.darker(SKIN, 0.08), stroke=LINE, stroke_width=LW)
    for side in (-1, 1):
        svg.circle(cx + 72 * side, cy + 6, 15, fill=SKIN, stroke=LINE, stroke_width=LW)
    svg.ellipse(cx, cy, 74, 70, fill=svg.lit(SKIN, 0.1), stroke=LINE, stroke_width=LW)
    draw_hair(svg, cx, cy, pose["face"])
    draw_face(svg, cx, cy, lx, ly, pose["face"])


def draw_hair(svg, cx, cy, face):
    # A cap of hair with a fringe of three locks, and the one tuft that
    # makes him himself: it stands straight up when he panics.
    tip = (cx + 6, cy - 118) if face == "panic" else (cx + 30, cy - 104)
    d = (
        "M%s %sQ%s %s %s %sQ%s %s %s %sQ%s %s %s %sL%s %sQ%s %s %s %sL%s %sQ%s %s %s %sL%s %sQ%s %s %s %sZ"
        % tuple(
            kit.num(v)
            for v in (
                cx - 76, cy + 2,
                cx - 84, cy - 78, cx, cy - 76,
                cx + 84, cy - 78, cx + 76, cy + 2,
                cx + 70, cy - 30, cx + 46, cy - 38,
                cx + 34, cy - 22,
                cx + 20, cy - 40, cx - 4, cy - 40,
                cx - 14, cy - 22,
                cx - 26, cy - 42, cx - 48, cy - 38,
                cx - 58, cy - 20,
                cx - 70, cy - 30, cx - 76, cy + 2,
            )
        )
    )
    svg.path(d, fill=svg.lit(HAIR, 0.18), stroke=LINE, stroke_width=LW)
    svg.path(
        "M%s %sQ%s %s %s %sQ%s %s %s %s"
        % tuple(kit.num(v) for v in (cx - 8, cy - 70, cx - 6, cy - 96, tip[0], tip[1], tip[0] + 4, cy - 84, cx + 12, cy - 72)),
        fill=HAIR,
        stroke=LINE,
        stroke_width=LW,
    )
    svg.path(
        "M%s %sQ%s %s %s %s" % tuple(kit.num(v) for v in (cx - 44, cy - 60, cx - 20, cy - 70, cx + 4, cy - 64)),
        stroke=kit.lighter(HAIR, 0.3),
        stroke_width=DETAIL,
    )


def draw_face(svg, cx, cy, lx, ly, face):
    ink = LINE
    eye_ry = 22 if face == "panic" else 18
    pupil = 5 if face == "panic" else 8
    for side in (-1, 1):
        ex, ey = cx + 27 * side, cy + 2
        svg.ellipse(ex, ey, 14, eye_ry, fill="#ffffff", stroke=ink, stroke_width=DETAIL)
        svg.circle(ex + lx, ey + ly + 2, pupil, fill=ink, stroke="none")
        svg.circle(ex + lx - 2.5, ey + ly - 1, 2.5, fill="#ffffff", stroke="none")
    brows = {
        "smile": ((-40, -26), (-16, -30), (16, -30), (40, -26)),
        "shy": ((-40, -30), (-16, -24), (16, -24), (40, -30)),
        "dash": ((-40, -30), (-14, -22), (14, -22), (40, -30)),
        "panic": ((-40, -34), (-16, -40), (16, -40), (40, -34)),
    }[face]
    for a, b in ((brows[0], brows[1]), (brows[2], brows[3])):
        svg.line(cx + a[0], cy + a[1], cx + b[0], cy + b[1], stroke=ink, stroke_width=DETAIL, stroke_linecap="round")
    # The nose, and cheeks that blush when he is caught with nothing on.
    svg.path(
        "M%s %sQ%s %s %s %s" % tuple(kit.num(v) for v in (cx - 5, cy + 20, cx + 2, cy + 28, cx + 8, cy + 19)),
        stroke=ink,
        stroke_width=DETAIL,
        stroke_linecap="round",
    )
    blush = 0.45 if face == "shy" else 0.22
    for side in (-1, 1):
        svg.ellipse(cx + 46 * side, cy + 26, 13, 9, fill=CHEEK, stroke="none", opacity=blush)
    mouth = {
        "smile": "M%s %sQ%s %s %s %s" % _n(cx - 20, cy + 36, cx, cy + 52, cx + 20, cy + 36),
        "shy": "M%s %sQ%s %s %s %sQ%s %s %s %s" % _n(cx - 22, cy + 40, cx - 10, cy + 34, cx, cy + 42, cx + 10, cy + 34, cx + 22, cy + 40),
        "dash": "M%s %sL%s %s" % _n(cx - 16, cy + 42, cx + 12, cy + 40),
    }.get(face)
    if mouth:
        svg.path(mouth, stroke=ink, stroke_width=DETAIL, stroke_linecap="round", stroke_linejoin="round")
    else:
        # A wide-open shout.
        svg.ellipse(cx - 2, cy + 44, 15, 14, fill="#7a2a22", stroke=ink, stroke_width=DETAIL)
        svg.ellipse(cx - 2, cy + 51, 8, 4, fill="#e98a7a", stroke="none")


def draw_motion(svg, pose):
    """Speed lines behind a running boy, and sweat when he panics."""
    x, y = at(pose, HIPS)
    strokes = 3 if pose["face"] == "dash" else 4
    with svg.group(stroke=LINE, stroke_width=DETAIL, stroke_linecap="round", opacity=0.55):
        for i in range(strokes):
            yy = y - 200 + i * 58
            x0 = x + 128 + (i % 2) * 18
            svg.line(x0, yy, x0 + 60 - (i % 2) * 14, yy)
    if pose["face"] == "panic":
        with svg.outlined(width=DETAIL):
            for dx, dy, s in ((58, -282, 1.3), (92, -250, 1), (-122, -262, 1.1)):
                sx, sy = x + dx, y + dy
                svg.path(
                    "M%s %sQ%s %s %s %sQ%s %s %s %sZ"
                    % _n(sx, sy - 16 * s, sx + 10 * s, sy - 2 * s, sx, sy + 6 * s, sx - 10 * s, sy - 2 * s, sx, sy - 16 * s),
                    fill=SWEAT,
                )


def _n(*values):
    return tuple(kit.num(v) for v in values)


def _dist(a, b):
    return ((b[0] - a[0]) ** 2 + (b[1] - a[1]) ** 2) ** 0.5


def _towards(a, b, length):
    """The point `length` from a towards b (past b when longer)."""
    d = _dist(a, b) or 1
    return (a[0] + (b[0] - a[0]) * length / d, a[1] + (b[1] - a[1]) * length / d)


def boy(pose_name, shirt, trousers):
    pose = POSES[pose_name]
    svg = Svg(WIDTH, HEIGHT, stroke=LW)
    draw_shadow(svg, pose)
    if pose_name in ("run", "panic"):
        draw_motion(svg, pose)
    draw_legs(svg, pose, trousers)
    # A shirt hangs over the waistband; a bare tummy is under it.
    if shirt:
        draw_waist(svg, pose, trousers)
    hx, hy = at(pose, HIPS)
    turn = {"transform": "rotate(%s %s %s)" % (kit.num(pose["lean"]), kit.num(hx), kit.num(hy))} if pose["lean"] else {}
    with svg.group(stroke_linejoin="round", **turn):
        draw_arms(svg, pose, shirt, front=False)
        draw_torso(svg, pose, shirt)
        if not shirt:
            draw_waist(svg, pose, trousers)
        draw_arms(svg, pose, shirt, front=True)
        draw_head(svg, pose)
    return svg


# The costumes the levels name: which pose, and what he has on.
COSTUMES = {
    "Boy": ("stand", True, True),
    "Boy-A": ("stand", True, False),
    "Boy-B": ("stand", False, True),
    "Boy-C": ("shy", False, False),
    "Boy-D": ("run", True, True),
    "Boy-E": ("panic", True, True),
}


def pictures():
    """Each costume's file name and text."""
    return {name + ".svg": boy(*how).text() for name, how in COSTUMES.items()}


if __name__ == "__main__":
    sys.exit(picture_files.run(pictures(), sys.argv[1:], "figures"))
