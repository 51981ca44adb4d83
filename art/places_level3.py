"""Level 3: an unfinished concrete tower, in the evening, with a bomb.

Blue-grey concrete, the dusk through the openings, warning orange for the
stripes and lights. Every floor has the same bones (the lift doors in the
middle of its landing, openings onto the city) and its own colour band and
furniture, so a player knows at a glance which floor the lift let out on.
"""

from kit import LINE, PALETTES, PLACE_DETAIL, PLACE_LINE, darker, lighter, mix, rounded_box
import places_kit as k

P = PALETTES[3]
CONCRETE, SHADE, DUSK, WARN = P["concrete"], P["concrete_shade"], P["dusk"], P["warning"]
EVENING = (DUSK, mix(WARN, "#f6c28b", 0.5))
METAL = "#b9c2c8"
FLOOR = mix(SHADE, "#6b6660", 0.4)
GROUND = 470


def city(s, x, y, w, h):
    """The city at dusk through an opening: sky, and roofs against it."""
    with s.outlined():
        s.rect(x, y, w, h, fill=s.vertical(*EVENING))
    with s.bare(opacity=0.55):
        d = "M%d %d" % (x, y + h)
        xx = x
        i = 0
        while xx < x + w:
            bw = 40 + (i * 23) % 50
            top = y + h * (0.55 + ((i * 37) % 30) / 100)
            d += "V%dH%d" % (top, min(x + w, xx + bw))
            xx += bw
            i += 1
        d += "V%dZ" % (y + h)
        s.path(d, fill=mix(DUSK, LINE, 0.4))


def bare_room(s, wall=CONCRETE, floor=FLOOR, ground=GROUND, band=None):
    """A concrete room: wall with its pour lines, floor, ceiling beam, and
    a colour band along the wall for the floor it is on."""
    with s.bare():
        s.rect(0, 0, 1280, ground, fill=s.vertical(lighter(wall, 0.06), darker(wall, 0.06)))
        s.rect(0, ground, 1280, 720 - ground, fill=s.vertical(darker(floor, 0.1), lighter(floor, 0.04)))
        s.rect(0, 0, 1280, ground, fill=s.linear([(0, "#f6c28b", 0.12), (70, "#f6c28b", 0)], 0, 0, 100, 60))
    with s.group(fill="none", stroke=darker(wall, 0.15), stroke_width=PLACE_DETAIL, opacity=0.6):
        s.path("M0 %dH1280M0 %dH1280" % (ground * 0.38, ground * 0.72))
        for x in range(160, 1280, 320):
            s.line(x, 0, x, ground)
    with s.group(fill="none", stroke=darker(floor, 0.2), stroke_width=PLACE_DETAIL, opacity=0.5):
        s.path("M0 %dH1280M0 %dH1280" % (ground + 70, ground + 170))
        for i in range(-3, 4):
            s.line(640 + i * 200, ground, 640 + i * 520, 720)
    if band:
        with k.soft(s, band):
            s.rect(-10, ground - 90, 1300, 40, fill=band)
    with s.outlined():
        s.rect(-10, -10, 1300, 56, fill=s.vertical(lighter(SHADE, 0.05), SHADE))
    with k.soft(s, wall):
        s.rect(-10, ground - 10, 1300, 10, fill=darker(wall, 0.15))


def lift(s, floor, cx=640, light=WARN):
    k.lift_doors(s, cx, GROUND, 150, 270, metal=METAL, frame=SHADE, light=light, pips=floor)


def hush3(s, wall=CONCRETE, floor=FLOOR, ground=GROUND):
    k.hush(s, None, bands=[(0, ground, wall), (ground, 720, floor)])


def cone(s, x, y, k_=1.0):
    s.shadow(x + 14, y, 34 * k_, 8)
    with s.outlined(PLACE_DETAIL):
        s.polygon([(x - 22 * k_, y), (x - 6 * k_, y - 70 * k_), (x + 6 * k_, y - 70 * k_), (x + 22 * k_, y)], fill=WARN)
        s.rect(x - 30 * k_, y - 6, 60 * k_, 8, fill=darker(WARN, 0.3))
    with s.bare():
        s.rect(x - 14 * k_, y - 44 * k_, 28 * k_, 10 * k_, fill="#ffffff")


def sign(s, x, y, r=40):
    """A warning sign: an orange triangle with a bar, no words."""
    with s.outlined(PLACE_DETAIL):
        s.polygon([(x, y - r), (x + r * 1.1, y + r * 0.8), (x - r * 1.1, y + r * 0.8)], fill=WARN)
        s.rect(x - 4, y - r * 0.4, 8, r * 0.7, fill=LINE, rx=3)
        s.circle(x, y + r * 0.5, 5, fill=LINE)


def ground_floor(s):
    """The ground floor: a site lobby with the lift straight on, a work
    lamp, cones and a warning sign, the dusk through the openings."""
    bare_room(s, band=WARN)
    city(s, 220, 110, 240, 200)
    city(s, 820, 110, 200, 200)
    dusk_on_floor(s, 220, 240)
    k.pillar(s, 490, 46, GROUND, 44, SHADE)
    k.pillar(s, 760, 46, GROUND, 44, SHADE)
    lift(s, 1)
    k.stripes(s, 250, 400, 200, 30)
    sign(s, 340, 352, 26)
    cone(s, 330, 520)
    cone(s, 420, 505, 0.8)
    hush3(s)


def climb(s):
    """Climbing up: a scaffold ladder up a shaft, the dusk in a slot of
    an opening, cables down the wall."""
    with s.bare():
        s.rect(0, 0, 1280, 720, fill=s.vertical(lighter(SHADE, 0.1), darker(SHADE, 0.25)))
    with s.group(fill="none", stroke=darker(SHADE, 0.2), stroke_width=PLACE_DETAIL, opacity=0.6):
        for y in range(60, 720, 160):
            s.line(0, y, 1280, y)
    city(s, 300, 270, 140, 300)
    # Each floor's slab edge passing by, and a caged work lamp.
    with s.outlined():
        for y in (200, 680):
            s.rect(-10, y, 1300, 30, fill=s.vertical(lighter(CONCRETE, 0.05), SHADE))
    with s.outlined(PLACE_DETAIL):
        s.circle(700, 320, 22, fill="#fff1b8")
        s.path("M680 320H720M700 300V340")
    with s.bare():
        s.circle(700, 320, 110, fill=s.radial([(0, "#fff1b8", 0.35), (100, "#fff1b8", 0)]))
    with s.outlined(PLACE_DETAIL):
        s.path("M560 0Q580 300 540 720", stroke="#2a2a2a", stroke_width=8)
        s.path("M600 0Q630 360 610 720", stroke=darker(WARN, 0.2), stroke_width=8)
    # The ladder the arrows climb, outlined softly: its arrows stand on it.
    with k.soft(s, METAL, width=PLACE_LINE):
        s.rect(852, -10, 16, 740, fill=s.lit(METAL))
        s.rect(928, -10, 16, 740, fill=s.lit(METAL))
    with k.soft(s, METAL):
        for y in range(20, 720, 70):
            s.rect(862, y, 72, 10, fill=METAL, rx=4)
    k.hush(s, SHADE)


def bomb(s):
    """The bomb room: a dim concrete box, the steel panel the bomb hides
    behind, its four screws, cables to the ceiling, a warning light."""
    dark = mix(SHADE, DUSK, 0.35)
    bare_room(s, wall=dark, floor=darker(FLOOR, 0.15))
    with s.outlined():
        s.rect(420, 140, 440, 280, fill=s.lit(METAL), rx=10)
    with k.soft(s, METAL):
        for x, y in ((446, 166), (834, 166), (446, 394), (834, 394)):
            s.circle(x, y, 10, fill=darker(METAL, 0.15))
            s.line(x - 6, y, x + 6, y)
        s.rect(470, 190, 340, 180, fill="none", rx=6)
    k.stripes(s, 420, 420, 440, 28)
    with s.outlined(PLACE_DETAIL):
        s.path("M480 140Q470 80 300 46", stroke="#2a2a2a", stroke_width=8)
        s.path("M800 140Q820 90 980 46", stroke=darker(WARN, 0.1), stroke_width=8)
    with s.bare():
        s.circle(640, 80, 60, fill=s.radial([(0, "#e2574c", 0.5), (100, "#e2574c", 0)]))
    with s.outlined(PLACE_DETAIL):
        s.circle(640, 80, 14, fill="#e2574c")
    # A builder's toolbox left open on the floor, and a coil of spare wire.
    k.shadow_under(s, 290, 540, 130)
    with s.outlined():
        s.rect(290, 480, 130, 60, fill=s.lit(WARN), rx=6)
        s.path("M320 480V462H390V480", fill="none")
    with s.outlined(PLACE_DETAIL):
        s.ellipse(900, 520, 56, 20, fill="none", stroke="#2a2a2a", stroke_width=8)
        s.ellipse(900, 512, 44, 15, fill="none", stroke=darker(WARN, 0.2), stroke_width=6)
    hush3(s, dark, darker(FLOOR, 0.15))


def run(s):
    """The way out: a long corridor with emergency lights, the way out
    glowing at its end."""
    vx, vy = 640, 280
    k.perspective_corridor(s, vx, vy, 230, 300, SHADE, CONCRETE, FLOOR, darker(SHADE, 0.1))
    with s.outlined():
        s.rect(vx - 70, vy - 110, 140, 260, fill=s.vertical("#f6e3a8", "#9fd8a0"))
    with s.bare():
        s.circle(vx, vy, 200, fill=s.radial([(0, "#f6e3a8", 0.45), (100, "#f6e3a8", 0)]))
    with s.outlined(PLACE_DETAIL):
        for x, y in ((200, 150), (330, 200), (950, 200), (1080, 150)):
            s.rect(x - 22, y - 10, 44, 20, fill=WARN, rx=6)
    with s.bare(opacity=0.5):
        s.polygon([(vx - 115, vy + 150), (vx - 95, vy + 150), (260, 720), (180, 720)], fill=WARN)
        s.polygon([(vx + 95, vy + 150), (vx + 115, vy + 150), (1100, 720), (1020, 720)], fill=WARN)
    k.hush(s, CONCRETE)


def lift_cabin(s):
    """The lift cabin: steel walls, the doors on the left with the floor
    lights over them, the panel of floor buttons on the right."""
    steel = mix(METAL, CONCRETE, 0.35)
    with s.bare():
        s.rect(0, 0, 1280, 720, fill=s.vertical(lighter(steel, 0.08), darker(steel, 0.1)))
        s.rect(0, 560, 1280, 160, fill=s.vertical(darker(steel, 0.22), darker(steel, 0.3)))
    with s.group(fill="none", stroke=darker(steel, 0.15), stroke_width=PLACE_DETAIL, opacity=0.7):
        for x in (240, 700, 1060):
            s.line(x, 40, x, 560)
    with s.outlined():
        s.rect(250, 110, 440, 450, fill=s.lit(darker(steel, 0.05)))
        s.line(470, 110, 470, 560)
        s.rect(-10, -10, 1300, 50, fill=s.vertical(SHADE, darker(SHADE, 0.15)))
        s.rect(380, 16, 180, 14, fill=lighter(METAL, 0.4), rx=6)
    with s.outlined(PLACE_DETAIL):
        for i in range(9):
            s.circle(330 + i * 35, 80, 9, fill=WARN if i == 0 else darker(steel, 0.2))
    # The panel: its rims sit under the game's nine lit buttons.
    with s.outlined():
        s.rect(736, 236, 308, 308, fill=s.lit(darker(METAL, 0.05)), rx=16)
    with k.soft(s, METAL):
        for r, y in enumerate((300, 390, 480)):
            for c, x in enumerate((800, 890, 980)):
                s.circle(x, y, 40, fill=darker(METAL, 0.12))
        # The intercom's grille over the panel.
        s.rect(846, 170, 88, 44, fill=darker(METAL, 0.08), rx=10)
    with s.bare(opacity=0.6):
        s.path("".join("M%d %da4 4 0 1 0 8 0a4 4 0 1 0 -8 0Z" % (858 + 16 * i, 185 + 14 * j) for i in range(5) for j in range(2)), fill=darker(METAL, 0.4))
    # Light from the ceiling on the doors' steel.
    with s.bare(opacity=0.28):
        for x in (275, 300, 495, 520):
            s.rect(x, 120, 12, 430, fill="#ffffff")
    with s.bare():
        s.ellipse(470, 40, 260, 60, fill=s.radial([(0, "#fff8e6", 0.5), (100, "#fff8e6", 0)]))
    k.hush(s, None, bands=[(0, 560, steel), (560, 720, darker(steel, 0.26))])


def dusk_on_floor(s, x, w):
    """The evening through an opening, thrown forward onto the floor."""
    k.light_shaft(s, x + 20, x + w - 20, GROUND + 4, x + 60, x + w + 120, 640, "#f6c28b", 0.3)


def landing(s, floor, band, windows=((220, 260), (840, 200)), with_lift=True):
    bare_room(s, band=band)
    for x, w in windows:
        city(s, x, 100, w, 190)
        dusk_on_floor(s, x, w)
    if with_lift:
        lift(s, floor)


def dust_sheet(s, x, y, w, h, color):
    """Something under a dust sheet: a desk, a cabinet."""
    k.shadow_under(s, x, y, w)
    with s.outlined():
        s.path("M%d %dQ%d %d %d %dQ%d %d %d %dL%d %dQ%d %d %d %dZ" % (
            x, y, x + 8, y - h * 0.9, x + w * 0.3, y - h, x + w * 0.7, y - h * 1.05, x + w - 6, y - h * 0.8,
            x + w, y, x + w / 2, y - 14, x, y), fill=s.lit(color))


def floor2(s):
    """Floor 2: offices not yet in use, desks under violet dust sheets."""
    landing(s, 2, "#8a7bb0")
    # A cooler by the wall, its bottle catching the light.
    with s.outlined():
        s.rect(384, 370, 52, 100, fill=s.lit(lighter(METAL, 0.2)), rx=6)
        s.path(rounded_box(389, 314, 42, 58, 14), fill=s.lit("#9fc6e0"))
    dust_sheet(s, 190, 500, 180, 110, lighter("#8a7bb0", 0.35))
    dust_sheet(s, 850, 495, 150, 90, lighter("#8a7bb0", 0.45))
    hush3(s)


def floor3(s):
    """Floor 3: the store floor, tall shelves of boxes, teal band."""
    landing(s, 3, "#5fa8a0", windows=((860, 180),))
    with s.outlined():
        s.rect(200, 40, 320, 430, fill=s.lit(darker(METAL, 0.25)))
    with k.soft(s, METAL):
        for i, y in enumerate((120, 220, 320, 420)):
            s.rect(206, y, 308, 12, fill=darker(METAL, 0.1))
            for j in range(3):
                s.rect(220 + j * 96 + (i % 2) * 20, y - 60, 70, 60, fill=mix("#c9a27a", CONCRETE, 0.15 * j))
    with s.outlined():
        s.rect(560, 40, 180, 12, fill=darker(METAL, 0.1))
    hush3(s)


def floor4(s):
    """Floor 4: two doorways side by side, tools left by them, green band."""
    bare_room(s, band="#7fae6a")
    city(s, 880, 100, 150, 190)
    k.indicator(s, 645, 110, 4, SHADE, WARN)
    for x in (440, 700):
        with s.outlined():
            s.rect(x - 14, 150, 178, 320, fill=s.lit(SHADE))
            s.rect(x, 164, 150, 306, fill=s.vertical(darker(DUSK, 0.3), darker(SHADE, 0.4)))
    with s.outlined():
        s.rect(196, 300, 14, 170, fill="#9a6a44")
        s.rect(184, 440, 40, 34, fill=METAL, rx=4)
        s.rect(236, 330, 12, 140, fill="#9a6a44")
    # Sand, a bucket and a stack of bricks left by the builders.
    with s.outlined():
        s.path("M880 500Q940 420 1010 500Z", fill=s.lit("#d8b57a"))
        s.path("M330 470L338 420H382L390 470Z", fill=s.lit(WARN))
    with s.outlined(PLACE_DETAIL):
        for r in range(3):
            for c in range(3 - r):
                s.rect(560 + c * 44 + r * 22, 452 - r * 20, 44, 20, fill=s.lit("#b8654a"))
    hush3(s)


def floor5(s):
    """Floor 5: a wall knocked through, bars sticking out of it, dust on
    the floor, ochre band."""
    landing(s, 5, "#c99a4e", windows=((900, 150),))
    with s.outlined():
        s.path("M180 470L180 150Q260 120 330 170Q400 130 470 190L520 300L470 470Z", fill=s.vertical(darker(SHADE, 0.35), darker(SHADE, 0.5)))
    with s.outlined(PLACE_DETAIL):
        for x, y, dx in ((200, 200, 30), (300, 175, 20), (420, 200, -20), (500, 300, 30)):
            s.line(x, y, x + dx, y - 40, stroke="#8a5a3a")
    with s.bare(opacity=0.45):
        s.ellipse(360, 560, 260, 50, fill=lighter(FLOOR, 0.3))
    with s.outlined(PLACE_DETAIL):
        for x, y, w in ((470, 500, 40), (560, 520, 30), (410, 540, 24)):
            s.polygon([(x, y), (x + w * 0.3, y - w * 0.5), (x + w, y - w * 0.3), (x + w * 0.9, y)], fill=s.lit(darker(CONCRETE, 0.1)))
    hush3(s)


def floor6(s):
    """Floor 6: nothing here at all: bare concrete, one long opening."""
    bare_room(s, band="#9a9aa6")
    city(s, 200, 100, 880, 190)
    k.indicator(s, 640, 330, 6, SHADE, WARN)
    dusk_on_floor(s, 200, 700)
    for x in (420, 840):
        k.pillar(s, x, 46, GROUND, 40, SHADE)
    hush3(s)


def floor7(s):
    """Floor 7: the ceiling has come down on the right, cables hang from
    the hole, red band."""
    landing(s, 7, "#c8584a", windows=((220, 240),))
    with s.outlined():
        s.path("M780 46L820 120L900 100L960 160L1060 120L1060 46Z", fill=darker(SHADE, 0.45))
    with s.outlined(PLACE_DETAIL):
        s.path("M840 110Q850 200 830 260", stroke="#2a2a2a", stroke_width=6)
        s.path("M940 140Q960 220 990 250", stroke=darker(WARN, 0.1), stroke_width=6)
    sign(s, 260, 400, 30)
    with s.outlined(PLACE_DETAIL):
        for x, y, w in ((800, 500, 40), (860, 520, 28), (930, 505, 50), (1000, 525, 26)):
            s.polygon([(x, y), (x + w * 0.3, y - w * 0.5), (x + w, y - w * 0.3), (x + w * 0.9, y)], fill=s.lit(darker(CONCRETE, 0.1)))
    hush3(s)


def floor8(s):
    """Floor 8: a crack across the floor, pipes under the ceiling, a
    yellow band."""
    landing(s, 8, "#e0c14e", windows=((220, 220),))
    with s.outlined():
        s.rect(-10, 60, 1300, 22, fill=s.lit(METAL), rx=10)
        s.rect(-10, 92, 1300, 14, fill=s.lit(darker(WARN, 0.1)), rx=7)
    with s.outlined(PLACE_DETAIL):
        s.path("M300 720L380 640L360 600L460 560L520 500L600 480", stroke=darker(FLOOR, 0.5), stroke_width=6)
    hush3(s)


def floor9(s):
    """Floor 9: the top, open to the night sky, the first stars out."""
    bare_room(s, band="#4e6aa8")
    with s.outlined():
        s.rect(180, 46, 920, 250, fill=s.vertical(darker(DUSK, 0.35), DUSK))
    with s.bare(opacity=0.9):
        for x, y, r in ((260, 90, 8), (420, 140, 6), (560, 80, 9), (880, 120, 7), (1000, 80, 6), (760, 170, 5)):
            k.star(s, x, y, r, "#fff1b8")
    with s.bare():
        s.circle(980, 200, 30, fill="#fff1b8")
        s.circle(992, 192, 26, fill=darker(DUSK, 0.2))
    for x in (420, 840):
        k.pillar(s, x, 46, 296, 40, SHADE)
    lift(s, 9)
    hush3(s)


PLACES = {
    "3-ground": ground_floor,
    "3-climb": climb,
    "3-bomb": bomb,
    "3-run": run,
    "3-lift": lift_cabin,
    "3-floor2": floor2,
    "3-floor3": floor3,
    "3-floor4": floor4,
    "3-floor5": floor5,
    "3-floor6": floor6,
    "3-floor7": floor7,
    "3-floor8": floor8,
    "3-floor9": floor9,
}
