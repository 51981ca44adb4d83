"""Level 4: the last building, grand and a little stern, festive at the end.

Ivory walls with navy below the dado rail, brass for fittings, crimson for
carpets and the odd chair; the way out bursts into sunshine and bunting.
"""

import math

from kit import LINE, PALETTES, PLACE_DETAIL, darker, lighter, mix, rounded_box
import places_kit as k

P = PALETTES[4]
IVORY, NAVY, BRASS, CRIMSON = P["ivory"], P["navy"], P["brass"], P["crimson"]
PARQUET = "#a9825a"
TILE = "#dfe6ea"
GROUND = 470
# The navy below the dado rail, tall enough that the rail passes above the
# hint button rather than through it.
DADO = 172
# Navy softened toward the ivory, so the wall's one big edge stays quieter
# than the buttons that cross it.
DADO_BLUE = mix(NAVY, IVORY, 0.4)


def grand_room(s, wall=IVORY, dado=None, floor=PARQUET, ground=GROUND, carpet=True):
    """Ivory wall over a navy dado, a brass rail between, parquet floor and
    a crimson runner toward the middle."""
    dado = dado or DADO_BLUE
    k.room(s, wall, floor, horizon=ground)
    with s.bare():
        s.rect(0, ground - DADO, 1280, DADO - 18, fill=s.vertical(lighter(dado, 0.08), dado))
    with k.soft(s, BRASS):
        s.rect(-10, ground - DADO - 12, 1300, 12, fill=BRASS)
    with s.group(fill="none", stroke=darker(wall, 0.12), stroke_width=PLACE_DETAIL, opacity=0.6):
        for x in range(100, 1280, 220):
            s.rect(x, 70, 150, ground - DADO - 90, rx=6)
    if carpet:
        with s.bare(opacity=0.8):
            s.polygon([(560, ground), (720, ground), (900, 720), (380, 720)], fill=s.vertical(darker(CRIMSON, 0.1), CRIMSON))
        with s.bare(opacity=0.5):
            s.polygon([(570, ground), (580, ground), (410, 720), (396, 720)], fill=BRASS)
            s.polygon([(700, ground), (710, ground), (884, 720), (870, 720)], fill=BRASS)


def hush4(s, wall=IVORY, dado=None, floor=PARQUET, ground=GROUND):
    dado = dado or DADO_BLUE
    # One veil over wall and dado alike, so the rail's edge fades under the
    # buttons too.
    k.hush(s, None, bands=[(0, ground, mix(wall, dado, 0.45)), (ground, 720, floor)])


def double_door(s, x, y, w, h, color=NAVY, handle=BRASS):
    with s.outlined():
        s.rect(x - 18, y - 18, w + 36, h + 18, fill=lighter(IVORY, 0.2))
        s.path("M%d %dQ%d %d %d %d" % (x - 18, y - 18, x + w / 2, y - 70, x + w + 18, y - 18), fill=lighter(IVORY, 0.2))
        s.rect(x, y, w / 2, h, fill=s.lit(color))
        s.rect(x + w / 2, y, w / 2, h, fill=s.lit(color))
    with k.soft(s, color):
        for dx in (0, w / 2):
            s.rect(x + dx + 14, y + 16, w / 2 - 28, h * 0.4, fill=darker(color, 0.05), rx=4)
            s.rect(x + dx + 14, y + h * 0.52, w / 2 - 28, h * 0.4, fill=darker(color, 0.05), rx=4)
    with s.outlined(PLACE_DETAIL):
        s.rect(x + w / 2 - 16, y + h * 0.45, 8, 34, fill=handle, rx=3)
        s.rect(x + w / 2 + 8, y + h * 0.45, 8, 34, fill=handle, rx=3)


def chandelier(s, x, y, r=70):
    with s.outlined(PLACE_DETAIL):
        s.line(x, 0, x, y)
        s.path("M%d %dQ%d %d %d %d" % (x - r, y + 10, x, y + 50, x + r, y + 10), fill="none", stroke=BRASS, stroke_width=8)
        for i in range(5):
            cx = x - r + i * r / 2
            cy = y + 10 + 40 * math.sin(math.pi * i / 4) * 0.7
            s.rect(cx - 5, cy - 26, 10, 24, fill="#fff8e6")
            s.circle(cx, cy - 32, 6, fill="#ffd36b")
    with s.bare():
        s.circle(x, y + 10, r * 1.6, fill=s.radial([(0, "#fff3c4", 0.4), (100, "#fff3c4", 0)]))


def sconce(s, x, y):
    with s.outlined(PLACE_DETAIL):
        s.rect(x - 6, y, 12, 40, fill=BRASS, rx=4)
        s.path("M%d %dL%d %dH%dL%d %dZ" % (x - 12, y - 30, x - 20, y, x + 20, x + 12, y - 30), fill="#fff3c4")


def portrait(s, x, y, w, h, coat=CRIMSON):
    """A portrait in a brass frame: a head and shoulders, no face drawn."""
    with s.outlined():
        s.rect(x, y, w, h, fill=s.lit(BRASS))
        s.rect(x + 12, y + 12, w - 24, h - 24, fill=s.vertical(lighter(NAVY, 0.3), NAVY))
    with s.bare():
        s.path("M%d %dQ%d %d %d %dZ" % (x + w * 0.22, y + h - 12, x + w / 2, y + h * 0.45, x + w * 0.78, y + h - 12), fill=coat)
        s.circle(x + w / 2, y + h * 0.42, w * 0.15, fill="#e8c39e")


def hall(s):
    """The main hall: a great double door under a chandelier, a television
    on its cabinet, pillars of ivory."""
    grand_room(s)
    double_door(s, 560, 190, 240, 280)
    chandelier(s, 680, 60)
    for x in (474, 846):
        k.pillar(s, x, 30, GROUND, 40, lighter(IVORY, 0.1))
    k.tv(s, 200, 250, 220, 140)
    with s.outlined():
        s.rect(190, 400, 240, 70, fill=s.lit(darker(PARQUET, 0.1)))
    with k.soft(s, PARQUET):
        s.line(310, 408, 310, 462)
    hush4(s)


def lounge(s):
    """The lounge: a fireplace, a crimson sofa and a coffee table before the
    door to the hall."""
    grand_room(s, wall=mix(IVORY, BRASS, 0.12))
    k.door(s, 600, 200, 200, 270, NAVY, knob=BRASS)
    with s.outlined():
        s.rect(190, 250, 260, 220, fill=s.lit(IVORY))
        s.rect(176, 234, 288, 22, fill=lighter(IVORY, 0.2), rx=4)
        s.path("M250 470V360Q320 300 390 360V470Z", fill="#3a2a22")
    with s.bare():
        s.path("M285 470Q300 410 320 440Q330 390 350 430Q360 410 365 470Z", fill="#f28a2e")
    k.sofa(s, 400, 560, 240, CRIMSON, cushion=BRASS)
    with s.outlined():
        s.path(rounded_box(640, 396, 180, 20, 8), fill=s.lit(darker(PARQUET, 0.2)))
        s.rect(656, 414, 12, 56, fill=darker(PARQUET, 0.35))
        s.rect(792, 414, 12, 56, fill=darker(PARQUET, 0.35))
    hush4(s, wall=mix(IVORY, BRASS, 0.12))


def painting(s):
    """The room with the painting: a big landscape in a brass frame, a
    small wall safe beside it, a door on the left."""
    grand_room(s, carpet=False)
    k.door(s, 280, 210, 120, 260, NAVY, knob=BRASS)
    with s.outlined():
        s.rect(520, 130, 270, 230, fill=s.lit(BRASS))
    k.frame_picture(s, 536, 146, 238, 198, darker(BRASS, 0.1), ("#a9d6e5", "#7fae6a", "#fff1b8"))
    with s.outlined():
        s.rect(815, 220, 90, 100, fill=s.lit("#8e9db1"), rx=6)
    with k.soft(s, "#8e9db1"):
        s.circle(860, 270, 22, fill=darker("#8e9db1", 0.1))
        s.line(860, 270, 875, 258)
    # The live wire the key hangs on, dropping from the ceiling.
    with s.outlined(PLACE_DETAIL):
        s.path("M800 46Q806 220 790 380", stroke="#2a2a2a", stroke_width=6)
    with s.bare(opacity=0.6):
        s.ellipse(680, 600, 240, 50, fill=CRIMSON)
    hush4(s)


def upper(s):
    """The upper hall: a gallery with a balustrade, portraits, and the
    tall door the guards are behind."""
    grand_room(s, wall=mix(IVORY, NAVY, 0.08))
    double_door(s, 500, 170, 280, 300, color=darker(NAVY, 0.1))
    portrait(s, 240, 110, 120, 160)
    portrait(s, 820, 110, 110, 150, coat="#4e6aa8")
    with s.outlined(PLACE_DETAIL):
        # The balustrade is open in the middle, where the stairs go down.
        s.rect(-10, 610, 470, 16, fill=s.lit(IVORY), rx=6)
        s.rect(820, 610, 480, 16, fill=s.lit(IVORY), rx=6)
        for x in list(range(190, 440, 60)) + list(range(840, 1100, 60)):
            s.path("M%d 720V680Q%d 660 %d 640V626H%dV640Q%d 660 %d 680V720Z" % (x, x - 10, x, x + 24, x + 34, x + 24), fill=lighter(IVORY, 0.1))
    hush4(s, wall=mix(IVORY, NAVY, 0.08))


def corridor(s):
    """The long corridor: a crimson runner to a far door, doors and brass
    lamps along both walls."""
    vx, vy = 665, 290
    k.perspective_corridor(s, vx, vy, 200, 250, IVORY, mix(IVORY, NAVY, 0.12), PARQUET, lighter(IVORY, 0.1))
    k.door(s, vx - 45, vy - 75, 90, 200, NAVY, knob=BRASS)
    with s.bare(opacity=0.85):
        s.polygon([(vx - 60, vy + 125), (vx + 60, vy + 125), (900, 720), (430, 720)], fill=s.vertical(darker(CRIMSON, 0.2), CRIMSON))
    with s.outlined():
        s.polygon([(250, 165), (350, 202), (350, 436), (250, 490)], fill=s.lit(NAVY))
        s.polygon([(1040, 165), (960, 198), (960, 436), (1040, 480)], fill=s.lit(NAVY))
        s.polygon([(430, 228), (500, 250), (500, 390), (430, 412)], fill=s.lit(NAVY))
        s.polygon([(880, 228), (820, 248), (820, 392), (880, 410)], fill=s.lit(NAVY))
    for x, y in ((400, 200), (540, 245), (910, 200), (790, 245)):
        sconce(s, x, y)
    k.hush(s, mix(IVORY, NAVY, 0.12))


def office(s):
    """The back office: a desk under a window with blinds, a bookcase, a
    small painting over it, a filing cabinet."""
    grand_room(s, wall=mix(IVORY, "#7fb3ad", 0.12), carpet=False)
    k.bookcase(s, 190, 470, 200, 260, darker(PARQUET, 0.15), [CRIMSON, NAVY, BRASS, IVORY, "#4e6aa8"])
    k.frame_picture(s, 270, 60, 120, 90, BRASS, ("#e9e3d3", CRIMSON, NAVY))
    with s.outlined():
        s.rect(600, 90, 220, 170, fill=s.vertical("#cfe3ea", "#a9d6e5"))
    with k.soft(s, IVORY):
        for y in range(100, 260, 18):
            s.rect(600, y, 220, 10, fill=lighter(IVORY, 0.1))
    k.table(s, 470, 470, 300, 100, darker(PARQUET, 0.1))
    with s.outlined():
        s.rect(520, 300, 110, 54, fill="#3a4a5c", rx=4)
        s.rect(790, 300, 100, 170, fill=s.lit("#8e9db1"))
    with k.soft(s, "#8e9db1"):
        for y in (316, 372, 428):
            s.rect(802, y, 76, 44, fill=darker("#8e9db1", 0.05), rx=3)
            s.rect(830, y + 16, 20, 8, fill=BRASS, rx=2)
    hush4(s, wall=mix(IVORY, "#7fb3ad", 0.12))


def lift(s):
    """The lift shaft the cabin runs in: navy walls in big blocks, brass
    guide rails, the cables, a landing's doors sliding past with the light
    of its floor under them."""
    wall = darker(NAVY, 0.25)
    with s.bare():
        s.rect(0, 0, 1280, 720, fill=s.vertical(darker(NAVY, 0.15), darker(NAVY, 0.45)))
    with s.group(fill="none", stroke=darker(NAVY, 0.5), stroke_width=PLACE_DETAIL, opacity=0.6):
        s.path("".join("M0 %dH1280" % y for y in range(60, 720, 90)))
        s.path("".join("M%d %dV%d" % (x + (45 * (r % 2) * 4), 60 + r * 90, 150 + r * 90) for r in range(7) for x in range(100, 1280, 360)))
    with s.outlined():
        s.rect(-10, 380, 1300, 40, fill=s.lit(mix(NAVY, IVORY, 0.3)))
        # The outer doors of a landing, seen from inside the shaft.
        s.rect(250, 140, 300, 240, fill=s.lit(mix(NAVY, "#8e9db1", 0.5)))
        s.line(400, 140, 400, 380)
        s.rect(712, -10, 18, 740, fill=s.lit(BRASS))
        s.rect(1000, -10, 18, 740, fill=s.lit(BRASS))
    with s.bare(opacity=0.5):
        s.rect(250, 372, 300, 8, fill="#fff3c4")
        s.polygon([(250, 380), (550, 380), (640, 470), (160, 470)], fill=s.linear([(0, "#fff3c4", 0.6), (100, "#fff3c4", 0)]))
    with s.outlined(PLACE_DETAIL):
        for x in (830, 850, 870):
            s.line(x, 0, x, 720, stroke=darker(IVORY, 0.4))
    k.hush(s, wall)


def basement(s):
    """Downstairs: pipes under a low ceiling, a boiler, three doors."""
    wall = mix(IVORY, NAVY, 0.3)
    floor = mix(mix(IVORY, NAVY, 0.3), "#6b6660", 0.35)
    k.room(s, wall, floor, horizon=500, boards=False)
    with s.outlined():
        s.rect(-10, 40, 1300, 24, fill=s.lit("#b9c2c8"), rx=12)
        s.rect(-10, 74, 1300, 16, fill=s.lit(darker(BRASS, 0.1)), rx=8)
        s.rect(740, 64, 16, 140, fill="#b9c2c8")
    # The stairs he came down, along the left wall, with their rail.
    steps = [(140, 150)]
    for i in range(7):
        x, y = steps[-1]
        steps += [(x + 20, y), (x + 20, y + 50)]
    with s.outlined(PLACE_DETAIL):
        s.polygon(steps + [(140, 500)], fill=s.lit(lighter(floor, 0.12)))
        s.path("M150 90L300 440", stroke=BRASS, stroke_width=8)
        s.line(300, 440, 300, 500, stroke=BRASS, stroke_width=8)
    k.door(s, 530, 190, 140, 310, darker(NAVY, 0.05), knob=BRASS)
    k.door(s, 300, 300, 140, 200, "#8e9db1", knob=BRASS, panels=1)
    k.door(s, 920, 240, 130, 260, darker(CRIMSON, 0.2), knob=BRASS)
    with s.outlined():
        s.rect(740, 300, 120, 200, fill=s.lit("#b9c2c8"), rx=20)
        s.rect(780, 90, 14, 210, fill=s.lit(darker(BRASS, 0.1)))
    with s.outlined(PLACE_DETAIL):
        s.circle(800, 360, 24, fill="#f4f4f0")
        s.line(800, 360, 812, 348)
    k.hush(s, wall, floor=floor, horizon=500)


def washroom(s):
    """The washroom: three basins under three mirrors, the cubicles on the
    right, tiles to the ceiling."""
    k.room(s, TILE, mix(TILE, NAVY, 0.35), boards=False)
    with s.group(fill="none", stroke=darker(TILE, 0.1), stroke_width=PLACE_DETAIL, opacity=0.8):
        s.path("".join("M0 %dH1280" % y for y in range(60, 460, 50)))
        s.path("".join("M%d 24V452" % x for x in range(40, 1280, 50)))
    with s.bare():
        s.rect(0, 44, 1280, 16, fill=NAVY)
    # The mirrors hang where the content looks into them; the cubicles'
    # doors are wide enough to hold the arrows that lead into them.
    for x in (422, 568, 715):
        k.mirror(s, x - 42, 88, 84, 136, BRASS)
        k.sink(s, x - 45, 470, 90)
    for x, w in ((768, 122), (890, 172)):
        k.cubicle(s, x, 470, w, 360, mix(NAVY, IVORY, 0.25))
    k.hush(s, TILE, floor=mix(TILE, NAVY, 0.35))


def passage(s):
    """The secret passage: an old stone tunnel lit by brass lamps, a hidden
    door in its far end."""
    stone = mix("#a39a8c", NAVY, 0.2)
    with s.bare():
        s.rect(0, 0, 1280, 720, fill=s.vertical(darker(stone, 0.45), darker(stone, 0.2)))
    with s.outlined():
        s.path("M180 720V260Q640 -80 1100 260V720Z", fill=s.vertical(darker(stone, 0.1), stone))
        s.path("M430 520V330Q640 160 850 330V520Z", fill=s.vertical(darker(stone, 0.5), darker(stone, 0.35)))
        s.rect(560, 360, 160, 160, fill=s.lit(darker(PARQUET, 0.2)))
    with k.soft(s, stone):
        # Stone blocks in the tunnel's walls, courses offset by half a block.
        for r, y in enumerate(range(300, 720, 70)):
            s.line(180, y, 430, y)
            s.line(850, y, 1100, y)
            for x in range(200 + 40 * (r % 2), 430, 80):
                s.line(x, y, x, y + 70)
            for x in range(870 + 40 * (r % 2), 1100, 80):
                s.line(x, y, x, y + 70)
    with s.group(fill="none", stroke=lighter(stone, 0.35), stroke_width=2, opacity=0.7):
        # A cobweb in the arch's corner.
        s.path("M190 250L260 320M190 290L250 320M230 210L260 320M196 270Q225 285 232 250M205 300Q240 300 245 265")
    with s.bare():
        s.polygon([(430, 520), (850, 520), (1100, 720), (180, 720)], fill=darker(stone, 0.25))
    for x in (330, 950):
        sconce(s, x, 300)
        with s.bare():
            s.circle(x, 270, 90, fill=s.radial([(0, "#ffd36b", 0.35), (100, "#ffd36b", 0)]))
    k.hush(s, darker(stone, 0.3))


def gym(s):
    """The gym: wall bars, a rack of weights, a punching bag, a mat."""
    grand_room(s, wall=mix(IVORY, "#7fae6a", 0.1), dado=mix(NAVY, "#7fae6a", 0.2), carpet=False)
    with s.outlined():
        s.rect(200, 60, 12, 410, fill=s.lit(PARQUET))
        s.rect(420, 60, 12, 410, fill=s.lit(PARQUET))
    with s.outlined(PLACE_DETAIL):
        for y in range(90, 460, 40):
            s.rect(212, y, 208, 10, fill=lighter(PARQUET, 0.15), rx=5)
    with s.outlined():
        s.rect(480, 340, 220, 14, fill="#8e9db1", rx=6)
        s.rect(490, 354, 10, 116, fill="#8e9db1")
        s.rect(680, 354, 10, 116, fill="#8e9db1")
    with s.outlined(PLACE_DETAIL):
        for i, x in enumerate((520, 575, 630)):
            s.rect(x - 6, 320, 40, 12, fill="#5a5a5a", rx=4)
            s.circle(x, 326, 14, fill=NAVY)
            s.circle(x + 28, 326, 14, fill=NAVY)
    with s.outlined(PLACE_DETAIL):
        s.line(800, 0, 800, 150)
    with s.outlined():
        s.path(rounded_box(764, 150, 72, 210, 30), fill=s.lit(CRIMSON))
    with s.bare(opacity=0.7):
        s.polygon([(300, 560), (900, 560), (960, 650), (240, 650)], fill=mix(NAVY, "#4e6aa8", 0.5))
    hush4(s, wall=mix(IVORY, "#7fae6a", 0.1), dado=mix(NAVY, "#7fae6a", 0.2))


def side(s):
    """The side rooms: a pantry with a table, shelves of jars, hooks on the
    wall, a door to either side."""
    grand_room(s, wall=mix(IVORY, BRASS, 0.18), dado=mix(CRIMSON, NAVY, 0.5), carpet=False)
    k.door(s, 255, 230, 130, 240, NAVY, knob=BRASS)
    k.door(s, 915, 210, 130, 260, NAVY, knob=BRASS)
    k.table(s, 180, 560, 240, 90, darker(PARQUET, 0.05))
    k.shelf(s, 470, 200, 320, [CRIMSON, BRASS, "#7fae6a", IVORY])
    k.shelf(s, 470, 290, 320, ["#f28a2e", NAVY, BRASS, "#7fae6a"])
    with s.outlined(PLACE_DETAIL):
        s.rect(820, 260, 90, 12, fill=BRASS, rx=4)
        s.path("M850 272V300Q850 312 862 312", stroke="#5a5a5a")
    hush4(s, wall=mix(IVORY, BRASS, 0.18), dado=mix(CRIMSON, NAVY, 0.5))


def guards(s):
    """The guarded rooms: a steel door straight on behind crimson ropes on
    brass posts, doors to the sides, a camera watching."""
    grand_room(s, wall=mix(IVORY, NAVY, 0.15), carpet=False)
    with s.outlined():
        s.rect(590, 150, 180, 320, fill=s.lit("#8e9db1"))
        s.rect(600, 160, 160, 310, fill=s.lit("#b9c2c8"))
    with k.soft(s, "#b9c2c8"):
        s.rect(620, 190, 120, 110, rx=6)
        s.rect(620, 320, 120, 130, rx=6)
        s.rect(780, 290, 30, 44, fill="#3a4a5c", rx=4)
    k.door(s, 340, 280, 120, 190, NAVY, knob=BRASS)
    k.door(s, 860, 280, 120, 190, NAVY, knob=BRASS)
    with s.outlined(PLACE_DETAIL):
        s.rect(1000, 90, 50, 30, fill="#5a5a5a", rx=6)
        s.line(1025, 46, 1025, 90)
        s.circle(1004, 105, 6, fill=CRIMSON)
    with s.outlined():
        for x in (480, 860):
            s.rect(x - 6, 460, 12, 110, fill=s.lit(BRASS))
            s.circle(x, 456, 12, fill=BRASS)
            s.ellipse(x, 570, 26, 8, fill=BRASS)
    with s.outlined(PLACE_DETAIL):
        s.path("M486 470Q670 540 854 470", stroke=CRIMSON, stroke_width=12)
    hush4(s, wall=mix(IVORY, NAVY, 0.15))


def finale(s):
    """The way out: the last great door thrown open onto a sunny day,
    bunting across it, balloons, confetti in the air."""
    with s.bare():
        s.rect(0, 0, 1280, 720, fill=s.vertical(NAVY, darker(NAVY, 0.25)))
    with s.outlined():
        s.path("M300 720V240Q640 -20 980 240V720Z", fill=lighter(IVORY, 0.1))
        s.path("M340 720V250Q640 30 940 250V720Z", fill=s.vertical("#8fd0ec", "#fdf1c4"))
    with s.bare():
        s.circle(640, 300, 300, fill=s.radial([(0, "#fff8dc", 0.9), (100, "#fff8dc", 0)]))
        s.circle(640, 260, 70, fill="#fff1b8")
        s.path("M340 560Q500 480 640 520T940 500V720H340Z", fill="#8cc084")
        s.path("M340 620Q520 580 700 610T940 590V720H340Z", fill="#76ad6d")
        s.polygon([(600, 720), (680, 720), (650, 520), (632, 520)], fill=mix("#e8d3b0", "#8cc084", 0.35))
    with s.outlined():
        s.polygon([(340, 250), (220, 200), (220, 720), (340, 720)], fill=s.lit(CRIMSON))
        s.polygon([(940, 250), (1060, 200), (1060, 720), (940, 720)], fill=s.lit(CRIMSON))
    with s.outlined(PLACE_DETAIL):
        s.circle(300, 470, 10, fill=BRASS)
        s.circle(980, 470, 10, fill=BRASS)
    for x, y, c in ((250, 120, CRIMSON), (330, 90, BRASS), (1010, 110, "#4e6aa8"), (930, 80, "#7fae6a")):
        with s.outlined(PLACE_DETAIL):
            s.path("M%d %dQ%d %d %d %d" % (x, y + 46, x - 10, y + 100, x + 6, y + 160))
            s.ellipse(x, y, 34, 42, fill=s.lit(c))
    # Fireworks over the hills, then confetti scattered evenly (two
    # irrational steps, so no two pieces line up).
    for x, y, r, c in ((480, 250, 70, CRIMSON), (810, 220, 60, BRASS), (660, 130, 40, "#ffffff")):
        with s.group(fill="none", stroke=c, stroke_width=6, stroke_linecap="round"):
            s.path("".join("M%d %dL%d %d" % (
                x + math.cos(a) * r * 0.35, y + math.sin(a) * r * 0.35, x + math.cos(a) * r, y + math.sin(a) * r)
                for a in (i * math.pi / 6 for i in range(12))))
    with s.bare(opacity=0.9):
        for i in range(40):
            x = 360 + ((i * 0.618034) % 1) * 560
            y = 170 + ((i * 0.754878) % 1) * 320
            c = (CRIMSON, BRASS, "#4e6aa8", "#7fae6a", "#ffffff")[i % 5]
            a = math.radians((i * 37) % 90 - 45)
            ca, sa = math.cos(a), math.sin(a)
            s.polygon([(x + ca * dx - sa * dy, y + sa * dx + ca * dy) for dx, dy in ((-5, -8), (5, -8), (5, 8), (-5, 8))], fill=c)
    k.bunting(s, 300, 980, 150, 50, [CRIMSON, BRASS, IVORY, "#4e6aa8", "#7fae6a"])
    with s.bare():
        s.circle(640, 380, 520, fill=s.radial([(55, "#fff3c4", 0.18), (100, "#fff3c4", 0)]))
    k.hush(s, NAVY)


PLACES = {
    "4-hall": hall,
    "4-lounge": lounge,
    "4-painting": painting,
    "4-upper": upper,
    "4-corridor": corridor,
    "4-office": office,
    "4-lift": lift,
    "4-basement": basement,
    "4-washroom": washroom,
    "4-passage": passage,
    "4-gym": gym,
    "4-side": side,
    "4-guards": guards,
    "4-finale": finale,
}
