"""Furniture and architecture the backdrops are built from.

Every helper draws into an `Svg` at 1280 x 720 in the place line
(`PLACE_LINE`, details `PLACE_DETAIL`), lit from the upper left: faces get
`Svg.lit`, each standing thing casts the one soft shadow down-right.

The screen keeps some spots for the game (the item bar down the left, the
round buttons down the right, the arrows along the bottom, the boy right of
the middle); `hush` calms those edges after a place is drawn, and the
helpers here are placed by the places so nothing busy sits under a button.
"""

import json
import math
import os

from kit import PLACE_DETAIL, arch, darker, lighter, rounded_box

W, H = 1280, 720
# Where the back wall meets the floor in a room seen from its middle.
HORIZON = 470


def _button_columns():
    """How far the screen's own buttons reach in from each side, from the
    shipped layout: the item bar down the left, and down the right the round
    buttons of the top bar and the hint button, in screen pixels."""
    path = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "assets", "layout.json")
    with open(path, encoding="utf-8") as f:
        root = json.load(f)["elements"][0]

    def find(e, name):
        if e.get("name") == name:
            return e
        for c in e.get("children", []):
            found = find(c, name)
            if found:
                return found
        return None

    def size(e):
        if "size" in e:
            return e["size"]
        for c in e.get("children", []):
            s = size(c)
            if s:
                return s
        return None

    left, right = 0, W
    for group in ("BtnsItemObj", "TopBar"):
        g = find(root, group)
        gx = g.get("pos", [0, 0])[0]
        for b in g.get("children", []):
            s = size(b)
            if not s:
                continue
            x = W / 2 + gx + b.get("pos", [0, 0])[0]
            if x < W / 2:
                left = max(left, x + s[0] / 2)
            else:
                right = min(right, x - s[0] / 2)
    return left, right


# The veil of `hush` is full over the buttons and fades out this far beyond.
BUTTONS_LEFT, BUTTONS_RIGHT = _button_columns()
HUSH_FADE = 86


# ---------------------------------------------------------------- rooms


def soft(s, color, width=PLACE_DETAIL):
    """A group of small details outlined in a darker shade of their own
    colour rather than the house line, so they stay quiet behind buttons."""
    return s.group(stroke=darker(color, 0.3), stroke_width=width, stroke_linejoin="round", stroke_linecap="round")



def room(s, wall, floor, horizon=HORIZON, boards=True, skirting=None, cornice=True):
    """A room seen straight on: back wall, floor with boards running away
    from the eye, a skirting board and a cornice."""
    with s.bare():
        s.rect(0, 0, W, horizon, fill=s.vertical(lighter(wall, 0.1), darker(wall, 0.04)))
        s.rect(0, horizon, W, H - horizon, fill=s.vertical(darker(floor, 0.05), lighter(floor, 0.06)))
        # Morning light on the wall from the upper left.
        s.rect(0, 0, W, horizon, fill=s.linear([(0, "#ffffff", 0.16), (60, "#ffffff", 0)], 0, 0, 100, 60))
    if boards:
        vx = W / 2
        with s.group(fill="none", stroke=darker(floor, 0.16), stroke_width=PLACE_DETAIL, opacity=0.45):
            for i in range(-6, 7):
                s.line(vx + i * 70, horizon, vx + i * 260, H)
    with soft(s, wall):
        s.rect(-10, horizon - 18, W + 20, 18, fill=skirting or darker(wall, 0.12))
        if cornice:
            s.rect(-10, -10, W + 20, 34, fill=lighter(wall, 0.18))


def wallpaper(s, color, top=30, bottom=HORIZON - 20, step=80, motif="diamond", opacity=0.5):
    """A faint repeating motif over the back wall, in one path: it gives the
    wall a texture without an edge strong enough to compete with a button."""
    d = []
    row = 0
    y = top + step / 2
    while y < bottom:
        x = (step / 2 if row % 2 else 0) + step / 4
        while x < W:
            if motif == "diamond":
                d.append("M%d %dl9 12l-9 12l-9 -12Z" % (x, y - 12))
            elif motif == "dot":
                d.append("M%d %da6 6 0 1 0 12 0a6 6 0 1 0 -12 0Z" % (x - 6, y))
            else:  # a sprig: two small leaves
                d.append("M%d %dq10 -14 0 -26q-10 12 0 26Zm0 0q14 -4 18 -18q-14 2 -18 18Z" % (x, y + 12))
            x += step
        y += step * 0.75
        row += 1
    with s.bare(opacity=opacity):
        s.path("".join(d), fill=color)


def light_shaft(s, x0, x1, y, x2, x3, bottom, color="#fff4dc", opacity=0.22):
    """Light falling from an opening (top edge x0..x1 at y) onto the floor
    (x2..x3 at bottom), fading as it goes."""
    with s.bare(opacity=opacity):
        s.polygon([(x0, y), (x1, y), (x3, bottom), (x2, bottom)], fill=s.linear([(0, color, 1), (100, color, 0)]))


def floor_patch(s, x, y, w, h, color="#fff4dc", opacity=0.3):
    """The sun through a window, thrown down-right onto the floor."""
    with s.bare(opacity=opacity):
        s.polygon([(x, y), (x + w, y), (x + w + h * 0.8, y + h), (x + h * 0.8, y + h)], fill=color)


def hush(s, color, strength=0.75, floor=None, horizon=HORIZON, bands=None):
    """Quiet edges for the game's buttons: the item bar down the left and
    the round buttons down the right sit on a veil of the wall colour (and
    below `horizon`, of the `floor` colour when there is a floor), full
    under the buttons and fading toward the middle. `bands` instead gives
    the veil's colour band by band, as (top, bottom, colour) from the top,
    for a picture with a sky, a wall and a ground."""
    if bands is None:
        bands = [(0, horizon if floor else H, color)]
        if floor:
            bands.append((horizon, H, floor))
    left = BUTTONS_LEFT + HUSH_FADE
    right = BUTTONS_RIGHT - HUSH_FADE
    full = 100 * BUTTONS_LEFT / left
    start = 100 * (BUTTONS_RIGHT - right) / (W - right)
    with s.bare():
        for y0, y1, c in bands:
            s.rect(0, y0, left, y1 - y0, fill=s.linear([(0, c, strength), (full, c, strength * 0.8), (100, c, 0)], 0, 0, 100, 0))
            s.rect(right, y0, W - right, y1 - y0, fill=s.linear([(0, c, 0), (start, c, strength * 0.8), (100, c, strength)], 0, 0, 100, 0))


# ---------------------------------------------------------------- openings


def window(s, x, y, w, h, sky=("#bfe3ef", "#fff4dc"), frame="#ffffff", curtains=None, bars=True, sill=True, glare=True):
    """A window with its sky; `curtains` is a colour for two drapes."""
    with s.outlined():
        s.rect(x - 10, y - 10, w + 20, h + 20, fill=frame)
        s.rect(x, y, w, h, fill=s.vertical(*sky))
    if glare:
        with s.bare(opacity=0.35):
            s.polygon([(x + w * 0.15, y + h), (x + w * 0.45, y), (x + w * 0.6, y), (x + w * 0.3, y + h)], fill="#ffffff")
    if bars:
        with s.outlined(PLACE_DETAIL):
            s.line(x + w / 2, y, x + w / 2, y + h)
            s.line(x, y + h * 0.45, x + w, y + h * 0.45)
    if sill:
        with s.outlined():
            s.rect(x - 22, y + h + 8, w + 44, 16, fill=darker(frame, 0.08), rx=4)
    if curtains:
        with s.outlined():
            for side in (0, 1):
                cx = x - 30 if side == 0 else x + w + 30
                d = 1 if side == 0 else -1
                top = y - 26
                s.path(
                    "M%d %dL%d %dQ%d %d %d %dL%d %dZ"
                    % (cx, top, cx + d * w * 0.26, top, cx + d * w * 0.1, y + h * 0.5, cx + d * w * 0.2, y + h + 30, cx, y + h + 30),
                    fill=s.lit(curtains),
                )
        with s.outlined():
            s.rect(x - 50, y - 34, w + 100, 10, fill=darker(curtains, 0.3), rx=5)


def door(s, x, y, w, h, color, knob="#c9a227", panels=2, frame=None, glass=None, open_to=None):
    """A door standing on the floor at y + h; `open_to` is a colour seen
    through it when it stands open."""
    frame = frame or lighter(color, 0.35)
    with s.outlined():
        s.rect(x - 14, y - 14, w + 28, h + 14, fill=frame)
        if open_to:
            s.rect(x, y, w, h, fill=s.vertical(lighter(open_to, 0.1), darker(open_to, 0.25)))
            s.polygon([(x, y), (x + w * 0.28, y + 18), (x + w * 0.28, y + h + 10), (x, y + h)], fill=s.lit(color))
            return
        s.rect(x, y, w, h, fill=s.lit(color))
    with soft(s, color):
        if glass:
            s.rect(x + w * 0.2, y + h * 0.1, w * 0.6, h * 0.32, fill=s.vertical(*glass), rx=4)
            s.rect(x + w * 0.2, y + h * 0.55, w * 0.6, h * 0.35, fill=darker(color, 0.06), rx=4)
        else:
            ph = (h * 0.8 - (panels - 1) * h * 0.05) / panels
            for i in range(panels):
                s.rect(x + w * 0.17, y + h * 0.08 + i * (ph + h * 0.05), w * 0.66, ph, fill=darker(color, 0.06), rx=4)
    with s.outlined(PLACE_DETAIL):
        s.circle(x + w * 0.86, y + h * 0.55, 8, fill=knob)


def arch_door(s, x, y, w, h, color, open_to=None):
    """An arched doorway, open onto a colour or shut by a board door."""
    with s.outlined():
        s.path(arch(x - 16, y - 16, w + 32, h + 16), fill=lighter(color, 0.3))
        if open_to:
            s.path(arch(x, y, w, h), fill=s.vertical(lighter(open_to, 0.1), darker(open_to, 0.2)))
        else:
            s.path(arch(x, y, w, h), fill=s.lit(color))
    if not open_to:
        with s.outlined(PLACE_DETAIL, opacity=0.6):
            for i in range(1, 4):
                s.line(x + w * i / 4, y + w * 0.12, x + w * i / 4, y + h)


# ---------------------------------------------------------------- furniture


def shadow_under(s, x, y, w):
    """The soft shadow a thing on the floor throws down-right."""
    s.shadow(x + w / 2 + 18, y + 6, w * 0.58, 16)


def bed(s, x, y, w, blanket, frame="#b07a4a", pillow="#ffffff", h=170):
    """A bed seen from its side, its foot to the right, standing on y."""
    shadow_under(s, x, y, w)
    with s.outlined():
        s.rect(x, y - h, 26, h, fill=s.lit(frame), rx=8)  # headboard
        s.rect(x + w - 22, y - h * 0.62, 22, h * 0.62, fill=s.lit(frame), rx=8)
        s.rect(x + 10, y - h * 0.5, w - 20, h * 0.3, fill=s.lit(frame))
        s.path(rounded_box(x + 30, y - h * 0.78, w * 0.26, h * 0.24, 14), fill=pillow)
        s.path(
            "M%d %dQ%d %d %d %dL%d %dL%d %dZ"
            % (x + 24, y - h * 0.5, x + w * 0.3, y - h * 0.72, x + w - 26, y - h * 0.62, x + w - 26, y - h * 0.28, x + 24, y - h * 0.28),
            fill=s.lit(blanket),
        )
        s.rect(x + 18, y - h * 0.22, 16, h * 0.22, fill=darker(frame, 0.2))
        s.rect(x + w - 34, y - h * 0.22, 16, h * 0.22, fill=darker(frame, 0.2))


def chest(s, x, y, w, h, color, drawers=3, knob="#c9a227", top=None):
    """A chest of drawers standing on y."""
    shadow_under(s, x, y, w)
    with s.outlined():
        s.rect(x, y - h, w, h - 14, fill=s.lit(color))
        s.rect(x - 8, y - h - 12, w + 16, 16, fill=top or lighter(color, 0.15), rx=4)
        s.rect(x + 10, y - 16, 14, 16, fill=darker(color, 0.25))
        s.rect(x + w - 24, y - 16, 14, 16, fill=darker(color, 0.25))
    dh = (h - 30) / drawers
    with s.outlined(PLACE_DETAIL):
        for i in range(drawers):
            yy = y - h + 8 + i * dh
            s.rect(x + 12, yy, w - 24, dh - 8, fill=darker(color, 0.05), rx=3)
            s.circle(x + w / 2, yy + (dh - 8) / 2, 6, fill=knob)


def wardrobe(s, x, y, w, h, color, knob="#c9a227"):
    shadow_under(s, x, y, w)
    with s.outlined():
        s.rect(x, y - h, w, h - 10, fill=s.lit(color))
        s.rect(x - 8, y - h - 14, w + 16, 18, fill=lighter(color, 0.12), rx=4)
    with s.outlined(PLACE_DETAIL):
        s.line(x + w / 2, y - h + 10, x + w / 2, y - 20)
        s.rect(x + 14, y - h + 18, w / 2 - 28, h - 60, fill=darker(color, 0.05), rx=4)
        s.rect(x + w / 2 + 14, y - h + 18, w / 2 - 28, h - 60, fill=darker(color, 0.05), rx=4)
        s.circle(x + w / 2 - 12, y - h / 2, 6, fill=knob)
        s.circle(x + w / 2 + 12, y - h / 2, 6, fill=knob)


def table(s, x, y, w, h, color, cloth=None):
    shadow_under(s, x, y, w)
    with s.outlined():
        s.rect(x + 14, y - h, 16, h, fill=darker(color, 0.15))
        s.rect(x + w - 30, y - h, 16, h, fill=darker(color, 0.15))
        s.rect(x, y - h - 16, w, 18, fill=s.lit(color), rx=4)
        if cloth:
            s.path("M%d %dH%dL%d %dH%dZ" % (x - 6, y - h - 16, x + w + 6, x + w + 16, y - h + 40, x - 16), fill=s.lit(cloth))


def chair(s, x, y, color, facing=1, size=1.0):
    k = size
    shadow_under(s, x, y, 70 * k)
    bx = x if facing > 0 else x + 60 * k
    with s.outlined():
        s.rect(bx - 4 * k, y - 170 * k, 16 * k, 170 * k, fill=s.lit(color), rx=5)
        s.rect(x, y - 90 * k, 70 * k, 16 * k, fill=s.lit(color), rx=4)
        s.rect(x + (60 * k if facing > 0 else 0), y - 80 * k, 12 * k, 80 * k, fill=darker(color, 0.15))


def sofa(s, x, y, w, color, cushion=None):
    shadow_under(s, x, y, w)
    with s.outlined():
        s.path(rounded_box(x + 10, y - 170, w - 20, 110, 24), fill=s.lit(color))
        s.path(rounded_box(x + 30, y - 90, w - 60, 60, 14), fill=lighter(color, 0.1))
        s.path(rounded_box(x, y - 120, 50, 110, 20), fill=s.lit(color))
        s.path(rounded_box(x + w - 50, y - 120, 50, 110, 20), fill=s.lit(color))
        s.rect(x + 16, y - 12, 14, 12, fill=darker(color, 0.4))
        s.rect(x + w - 30, y - 12, 14, 12, fill=darker(color, 0.4))
        if cushion:
            s.path(rounded_box(x + 60, y - 150, 80, 60, 16), fill=s.lit(cushion))


def shelf(s, x, y, w, books):
    """A wall shelf with a row of books in the given colours."""
    with s.outlined(PLACE_DETAIL):
        bx = x + 12
        i = 0
        while bx < x + w - 40:
            bw = 18 + (i * 7) % 12
            bh = 40 + (i * 11) % 16
            s.rect(bx, y - bh, bw, bh, fill=books[i % len(books)])
            bx += bw + 4
            i += 1
    with s.outlined():
        s.rect(x, y, w, 12, fill="#b07a4a", rx=3)


def bookcase(s, x, y, w, h, color, books):
    shadow_under(s, x, y, w)
    with s.outlined():
        s.rect(x, y - h, w, h, fill=s.lit(color))
    rows = 4
    rh = (h - 24) / rows
    with s.outlined(PLACE_DETAIL):
        for r in range(rows):
            top = y - h + 12 + r * rh
            s.rect(x + 12, top, w - 24, rh - 8, fill=darker(color, 0.3))
            bx = x + 16
            i = r * 3
            while bx < x + w - 34:
                bw = 14 + (i * 5) % 10
                bh = rh - 18 - (i * 7) % 14
                s.rect(bx, top + rh - 8 - bh, bw, bh, fill=books[i % len(books)])
                bx += bw + 3
                i += 1


def frame_picture(s, x, y, w, h, frame, colors):
    """A framed picture: hills under a sky in the given colours."""
    with s.outlined():
        s.rect(x, y, w, h, fill=frame)
        s.rect(x + 12, y + 12, w - 24, h - 24, fill=colors[0])
    with s.bare():
        s.path(
            "M%d %dQ%d %d %d %dT%d %dV%dH%dZ"
            % (x + 12, y + h * 0.7, x + w * 0.3, y + h * 0.45, x + w * 0.5, y + h * 0.65, x + w - 12, y + h * 0.55, y + h - 12, x + 12),
            fill=colors[1],
        )
        s.circle(x + w * 0.72, y + h * 0.32, min(w, h) * 0.1, fill=colors[2])


def rug(s, cx, cy, rx, ry, color, border=None):
    """A rug on the floor, soft-edged: arrows and the next button stand on
    the floor, so it has no outline."""
    with s.bare(opacity=0.55):
        s.ellipse(cx, cy, rx, ry, fill=border or darker(color, 0.08))
        s.ellipse(cx, cy, rx * 0.85, ry * 0.75, fill=color)


def lamp_pendant(s, x, y, shade, cord_top=0):
    with s.outlined(PLACE_DETAIL):
        s.line(x, cord_top, x, y)
    with s.outlined():
        s.path("M%d %dL%d %dH%dZ" % (x - 18, y, x - 48, y + 44, x + 48), fill=s.lit(shade))
        s.path("M%d %dL%d %dH%dL%d %dZ" % (x - 18, y, x - 48, y + 44, x + 48, x + 18, y), fill=s.lit(shade))


def floor_lamp(s, x, y, shade, h=300):
    shadow_under(s, x - 30, y, 60)
    with s.outlined():
        s.ellipse(x, y - 6, 34, 10, fill=darker(shade, 0.4))
        s.rect(x - 5, y - h, 10, h - 8, fill="#8a7a6a")
        s.path("M%d %dL%d %dH%dL%d %dZ" % (x - 30, y - h - 60, x - 54, y - h + 10, x + 54, x + 30, y - h - 60), fill=s.lit(shade))


def plant(s, x, y, pot, leaf="#6aa36f", size=1.0):
    k = size
    shadow_under(s, x - 30 * k, y, 60 * k)
    with s.outlined():
        for a, b in ((-60, -150), (-10, -190), (40, -150), (-40, -110), (30, -100)):
            s.path(
                "M%d %dQ%d %d %d %dQ%d %d %d %dZ"
                % (x, y - 60 * k, x + a * k * 1.1, y + b * k * 0.6, x + a * k, y + b * k, x + a * k * 0.2, y + b * k * 0.7, x, y - 60 * k),
                fill=s.lit(leaf),
            )
        s.path("M%d %dH%dL%d %dH%dZ" % (x - 34 * k, y - 70 * k, x + 34 * k, x + 26 * k, y, x - 26 * k), fill=s.lit(pot))


def clock(s, x, y, r, face="#ffffff", rim="#b07a4a"):
    with s.outlined():
        s.circle(x, y, r, fill=rim)
        s.circle(x, y, r * 0.8, fill=face)
    with s.outlined(PLACE_DETAIL):
        s.line(x, y, x, y - r * 0.55)
        s.line(x, y, x + r * 0.4, y + r * 0.1)


def mirror(s, x, y, w, h, frame):
    with s.outlined():
        s.path(rounded_box(x, y, w, h, w / 2), fill=frame)
        s.path(rounded_box(x + 12, y + 12, w - 24, h - 24, (w - 24) / 2), fill=s.linear(["#dfeff2", "#a9c8cf"], 0, 0, 100, 100))
    with s.bare(opacity=0.5):
        s.polygon([(x + w * 0.3, y + h * 0.25), (x + w * 0.55, y + h * 0.18), (x + w * 0.35, y + h * 0.6), (x + w * 0.26, y + h * 0.6)], fill="#ffffff")


def tv(s, x, y, w, h, body="#33465c", screen=("#4d6a86", "#233142")):
    with s.outlined():
        s.rect(x, y, w, h, fill=body, rx=10)
        s.rect(x + 14, y + 14, w - 28, h - 28, fill=s.vertical(*screen), rx=6)
    with s.bare(opacity=0.25):
        s.polygon([(x + 20, y + 20), (x + w * 0.45, y + 20), (x + 20, y + h * 0.6)], fill="#ffffff")


def sink(s, x, y, w, color="#f4f4f0", tap="#b9c2c8"):
    """A washbasin on its pedestal standing on y."""
    shadow_under(s, x, y, w)
    with s.outlined():
        s.path("M%d %dH%dL%d %dH%dZ" % (x + w * 0.36, y - 150, x + w * 0.64, x + w * 0.6, y, x + w * 0.4), fill=s.lit(color))
        s.path("M%d %dH%dQ%d %d %d %dQ%d %d %d %dZ" % (x, y - 200, x + w, x + w, y - 140, x + w / 2, y - 140, x, y - 140, x, y - 200), fill=s.lit(color))
        s.rect(x + w / 2 - 8, y - 236, 16, 36, fill=tap, rx=4)
        s.rect(x + w / 2 - 8, y - 236, 40, 12, fill=tap, rx=4)
    with s.outlined(PLACE_DETAIL):
        s.ellipse(x + w / 2, y - 196, w * 0.38, 8, fill=darker(color, 0.1))


def cubicle(s, x, y, w, h, color):
    """A row of cubicle doors standing on y."""
    with s.outlined():
        s.rect(x, y - h - 20, w, 16, fill=darker(color, 0.2))
        s.rect(x, y - h, w, h - 26, fill=s.lit(color))
    with s.outlined(PLACE_DETAIL):
        s.circle(x + w * 0.82, y - h / 2, 7, fill="#c0392b")
        s.rect(x + 8, y - 26, 10, 26, fill="#b9c2c8")
        s.rect(x + w - 18, y - 26, 10, 26, fill="#b9c2c8")


def stairs(s, x, y, w, steps, step_h, step_d, color, up_right=True):
    """Stairs climbing away from the floor at y."""
    with s.outlined():
        for i in range(steps):
            dx = i * step_d if up_right else -i * step_d
            yy = y - (i + 1) * step_h
            s.rect(x + dx, yy, w, step_h, fill=s.lit(lighter(color, 0.05 * (i % 2))))
            s.rect(x + dx, yy - 8, w + 10, 10, fill=lighter(color, 0.25))


def lift_doors(s, cx, y, w, h, metal="#b9c2c8", frame="#6f7f95", light="#f28a2e", pips=0):
    """Closed lift doors centred on cx, standing on y, with the call light;
    `pips` lights that many dots in the indicator over the doors, the floor
    the landing is on told without a digit."""
    x = cx - w / 2
    with s.outlined():
        s.rect(x - 24, y - h - 24, w + 48, h + 24, fill=s.lit(frame))
        s.rect(x, y - h, w / 2, h, fill=s.lit(metal))
        s.rect(cx, y - h, w / 2, h, fill=s.lit(metal))
    with s.bare(opacity=0.3):
        s.rect(x + 12, y - h + 10, 14, h - 20, fill="#ffffff")
        s.rect(cx + 12, y - h + 10, 14, h - 20, fill="#ffffff")
    with s.outlined(PLACE_DETAIL):
        s.rect(x + w + 40, y - h * 0.55, 34, 60, fill=frame, rx=6)
        s.circle(x + w + 57, y - h * 0.55 + 30, 9, fill=light)
        if pips:
            indicator(s, cx, y - h - 49, pips, frame, light)
        else:
            s.rect(cx - 44, y - h - 62, 88, 26, fill=darker(frame, 0.3), rx=6)
            s.circle(cx, y - h - 49, 6, fill=light)


def indicator(s, cx, cy, pips, frame="#6f7f95", light="#f28a2e"):
    """A lift's floor indicator: a dark strip with `pips` lit dots."""
    with s.outlined(PLACE_DETAIL):
        s.rect(cx - 62, cy - 13, 124, 26, fill=darker(frame, 0.3), rx=6)
    with s.bare():
        s.path("".join("M%d %da4 4 0 1 0 8 0a4 4 0 1 0 -8 0Z" % (cx - 52 + 12 * i, cy) for i in range(pips)), fill=light)


def lift_panel(s, x, y, w, h, plate="#c8ced3", button="#e8ecef", rim="#6f7f95"):
    """The cabin's floor panel: a plate with a 3 x 3 grid of button rims;
    the game puts its lit floor buttons on top."""
    with s.outlined():
        s.rect(x, y, w, h, fill=s.lit(plate), rx=14)
    with s.outlined(PLACE_DETAIL):
        for r in range(3):
            for c in range(3):
                s.circle(x + w * (c + 0.5) / 3, y + 30 + (h - 60) * (r + 0.5) / 3, 38, fill=button, stroke=rim)
        s.circle(x + 24, y + 24, 6, fill=rim)
        s.circle(x + w - 24, y + 24, 6, fill=rim)
        s.circle(x + 24, y + h - 24, 6, fill=rim)
        s.circle(x + w - 24, y + h - 24, 6, fill=rim)


def handrail(s, x1, x2, y, color="#b9c2c8"):
    with s.outlined():
        s.rect(x1, y, x2 - x1, 14, fill=color, rx=7)
        s.rect(x1 + 20, y + 14, 10, 30, fill=darker(color, 0.2))
        s.rect(x2 - 30, y + 14, 10, 30, fill=darker(color, 0.2))


def perspective_corridor(s, vx, vy, far_w, far_h, wall, side, floor, ceiling, horizon_far=None):
    """A corridor running away from the eye to a far wall centred on (vx, vy)."""
    fx0, fx1 = vx - far_w / 2, vx + far_w / 2
    fy0, fy1 = vy - far_h / 2, vy + far_h / 2
    with s.bare():
        s.polygon([(0, 0), (W, 0), (fx1, fy0), (fx0, fy0)], fill=s.vertical(lighter(ceiling, 0.1), ceiling))
        s.polygon([(0, 0), (fx0, fy0), (fx0, fy1), (0, H)], fill=s.linear([lighter(side, 0.08), darker(side, 0.06)], 0, 0, 100, 0))
        s.polygon([(W, 0), (fx1, fy0), (fx1, fy1), (W, H)], fill=s.linear([darker(side, 0.12), darker(side, 0.02)], 0, 0, 100, 0))
        s.polygon([(0, H), (fx0, fy1), (fx1, fy1), (W, H)], fill=s.vertical(darker(floor, 0.1), lighter(floor, 0.05)))
        s.rect(fx0, fy0, far_w, far_h, fill=s.vertical(lighter(wall, 0.05), darker(wall, 0.05)))
    with s.outlined(PLACE_DETAIL):
        s.line(0, 0, fx0, fy0)
        s.line(W, 0, fx1, fy0)
        s.line(0, H, fx0, fy1)
        s.line(W, H, fx1, fy1)
        s.rect(fx0, fy0, far_w, far_h)
    return fx0, fy0, fx1, fy1


def side_door(s, vx, vy, x_near, x_far, top_near, side, color, frame=None):
    """A door in a side wall of a perspective corridor, between two depths;
    `side` is -1 for the left wall, 1 for the right."""
    def y_at(x, t):
        # Straight lines from the near top/bottom toward the vanishing point.
        return vy + (t - vy) * (x - vx) / (x_near - vx)

    bottom_near = H - (H - vy) * 0.1
    pts_ = [
        (x_near, top_near),
        (x_far, y_at(x_far, top_near)),
        (x_far, y_at(x_far, bottom_near)),
        (x_near, bottom_near),
    ]
    with s.outlined():
        s.polygon(pts_, fill=s.lit(color))
    del side, frame


# ---------------------------------------------------------------- outside


def sky(s, top, bottom, horizon):
    with s.bare():
        s.rect(0, 0, W, horizon + 40, fill=s.vertical(top, bottom))


def sun(s, x, y, r, color="#fff1b8", glow="#fff8dc"):
    with s.bare():
        s.circle(x, y, r * 2.2, fill=s.radial([(0, glow, 0.7), (100, glow, 0)]))
        s.circle(x, y, r, fill=color)


def cloud(s, x, y, k=1.0, color="#ffffff", opacity=0.85):
    with s.bare(opacity=opacity):
        s.ellipse(x, y, 70 * k, 26 * k, fill=color)
        s.ellipse(x - 34 * k, y - 12 * k, 34 * k, 26 * k, fill=color)
        s.ellipse(x + 22 * k, y - 22 * k, 40 * k, 32 * k, fill=color)


def ground(s, color, horizon, far=None):
    with s.bare():
        s.rect(0, horizon, W, H - horizon, fill=s.vertical(far or lighter(color, 0.12), darker(color, 0.08)))


def hills(s, horizon, color):
    with s.bare():
        s.path("M0 %dQ220 %d 460 %dT940 %dT1280 %dV%dH0Z" % (horizon, horizon - 90, horizon - 30, horizon - 50, horizon - 20, horizon + 10), fill=color)


def tree(s, x, y, k=1.0, leaf="#6aa36f", trunk="#8a5a3a"):
    s.shadow(x + 40 * k, y + 4, 90 * k, 16 * k)
    with s.outlined():
        s.path("M%d %dL%d %dH%dL%d %dZ" % (x - 14 * k, y, x - 9 * k, y - 150 * k, x + 9 * k, x + 14 * k, y), fill=s.lit(trunk))
        s.circle(x - 50 * k, y - 170 * k, 62 * k, fill=s.lit(leaf))
        s.circle(x + 48 * k, y - 180 * k, 66 * k, fill=s.lit(leaf))
        s.circle(x, y - 240 * k, 76 * k, fill=s.lit(lighter(leaf, 0.08)))


def bush(s, x, y, k=1.0, leaf="#6aa36f"):
    with s.outlined():
        s.path(
            "M%d %dQ%d %d %d %dQ%d %d %d %dQ%d %d %d %dZ"
            % (x - 80 * k, y, x - 90 * k, y - 70 * k, x - 20 * k, y - 70 * k, x + 10 * k, y - 110 * k, x + 60 * k, y - 60 * k, x + 110 * k, y - 40 * k, x + 80 * k, y),
            fill=s.lit(leaf),
        )


def brick_wall(s, x, y, w, h, brick, mortar=None, course=34, top=True, cap=None):
    """A brick wall; the courses are drawn as soft lines so it stays calm."""
    mortar = mortar or darker(brick, 0.18)
    with s.outlined():
        s.rect(x, y, w, h, fill=s.lit(brick))
    with s.group(fill="none", stroke=mortar, stroke_width=PLACE_DETAIL, opacity=0.5, stroke_linecap="round"):
        rows = int(h // course)
        d = []
        for r in range(1, rows + 1):
            yy = y + r * course
            if yy < y + h - 4:
                d.append("M%d %dH%d" % (x + 4, yy, x + w - 4))
        for r in range(rows + 1):
            yy = y + r * course
            off = 0 if r % 2 == 0 else 45
            bx = x + off + 90
            while bx < x + w - 10:
                d.append("M%d %dV%d" % (bx, yy + 3, min(yy + course - 3, y + h - 3)))
                bx += 90
        s.path("".join(d))
    if top:
        with s.outlined():
            s.rect(x - 8, y - 16, w + 16, 18, fill=cap or lighter(brick, 0.2), rx=4)


def brick_quad(s, quad, brick, rows=12, cols=8):
    """The courses and joints of a brick wall seen at a slant: `quad` is the
    wall's corners (top-left, top-right, bottom-right, bottom-left), and the
    lines follow it, so the bricks shrink with the wall into the distance."""
    (ax, ay), (bx, by), (cx, cy), (dx, dy) = quad

    def at(u, v):
        top = (ax + (bx - ax) * u, ay + (by - ay) * u)
        bottom = (dx + (cx - dx) * u, dy + (cy - dy) * u)
        return top[0] + (bottom[0] - top[0]) * v, top[1] + (bottom[1] - top[1]) * v

    d = []
    for r in range(1, rows):
        (x0, y0), (x1, y1) = at(0, r / rows), at(1, r / rows)
        d.append("M%d %dL%d %d" % (x0, y0, x1, y1))
    for r in range(rows):
        for c in range(cols):
            u = (c + (0.5 if r % 2 else 0)) / cols
            if 0 < u < 1:
                (x0, y0), (x1, y1) = at(u, r / rows), at(u, (r + 1) / rows)
                d.append("M%d %dL%d %d" % (x0, y0, x1, y1))
    with s.group(fill="none", stroke=darker(brick, 0.2), stroke_width=PLACE_DETAIL, opacity=0.5, stroke_linecap="round"):
        s.path("".join(d))


def sunflower(s, x, y, h, petal="#f2c14e", k=1.0):
    with s.outlined(PLACE_DETAIL):
        s.path("M%d %dQ%d %d %d %d" % (x, y, x + 10 * k, y - h / 2, x, y - h), stroke="#5d8a4f", stroke_width=6 * k)
        s.path("M%d %dQ%d %d %d %dQ%d %d %d %d" % (x + 4 * k, y - h * 0.4, x + 40 * k, y - h * 0.55, x + 50 * k, y - h * 0.45, x + 30 * k, y - h * 0.35, x + 4 * k, y - h * 0.4), fill="#6aa36f")
    with s.outlined(PLACE_DETAIL):
        for i in range(10):
            a = i * math.pi / 5
            px, py = x + math.cos(a) * 28 * k, y - h + math.sin(a) * 28 * k
            s.ellipse(px, py, 16 * k, 16 * k, fill=petal)
        s.circle(x, y - h, 20 * k, fill="#7a4a24")


def fence(s, x0, x1, y, h, color="#e9dcc2"):
    with s.outlined(PLACE_DETAIL):
        s.rect(x0, y - h * 0.75, x1 - x0, 12, fill=color)
        s.rect(x0, y - h * 0.35, x1 - x0, 12, fill=color)
        x = x0 + 10
        while x < x1 - 20:
            s.path("M%d %dV%dL%d %dL%d %dV%dZ" % (x, y, y - h + 12, x + 13, y - h, x + 26, y - h + 12, y), fill=s.lit(color))
            x += 46


def _clip_band(points, x0, x1):
    """A polygon cut to the vertical band x0..x1 (Sutherland-Hodgman)."""
    def cut(poly, keep, edge):
        out = []
        for i, p in enumerate(poly):
            q = poly[(i + 1) % len(poly)]
            pin, qin = keep(p), keep(q)
            if pin:
                out.append(p)
            if pin != qin:
                t = (edge - p[0]) / (q[0] - p[0])
                out.append((edge, p[1] + (q[1] - p[1]) * t))
        return out

    poly = cut(points, lambda p: p[0] >= x0, x0)
    return cut(poly, lambda p: p[0] <= x1, x1) if poly else poly


def stripes(s, x, y, w, h, a="#f28a2e", b="#2a211b", step=40):
    """Warning stripes across a band."""
    with s.outlined(PLACE_DETAIL):
        s.rect(x, y, w, h, fill=a)
    d = []
    xx = x - h - step
    while xx < x + w:
        poly = _clip_band([(xx, y + h), (xx + step / 2, y + h), (xx + step / 2 + h, y), (xx + h, y)], x, x + w)
        if len(poly) >= 3:
            d.append("M" + "L".join("%d %d" % p for p in poly) + "Z")
        xx += step
    with s.bare(opacity=0.85):
        s.path("".join(d), fill=b)
    with s.outlined(PLACE_DETAIL):
        s.rect(x, y, w, h)


def pillar(s, x, y_top, y_bottom, w, color):
    with s.outlined():
        s.rect(x, y_top, w, y_bottom - y_top, fill=s.linear([lighter(color, 0.15), darker(color, 0.12)], 0, 0, 100, 0))


def star(s, x, y, r, color):
    p = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        p.append((x + math.cos(a) * rr, y + math.sin(a) * rr))
    s.polygon(p, fill=color)


def bunting(s, x0, x1, y, sag, colors):
    """A string of little flags, sagging between two points."""
    with s.outlined(PLACE_DETAIL):
        s.path("M%d %dQ%d %d %d %d" % (x0, y, (x0 + x1) / 2, y + sag * 2, x1, y))
        n = int((x1 - x0) // 60)
        for i in range(n):
            t = (i + 0.5) / n
            px = x0 + (x1 - x0) * t
            py = y + sag * 4 * t * (1 - t)
            s.polygon([(px - 18, py), (px + 18, py), (px, py + 40)], fill=colors[i % len(colors)])


