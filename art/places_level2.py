"""Level 2: outside, among old roofless brick rooms on a summer day.

Grass underfoot, warm brick walls, the sky above them, sunflowers for the
accent. A way on is an opening in the far wall, straight ahead where the
game puts its forward arrow; the arrows' corners are grass.
"""

from kit import LINE, PALETTES, PLACE_DETAIL, arch, darker, lighter, mix
import places_kit as k

P = PALETTES[2]
SKY = (P["sky_top"], P["sky_bottom"])
GRASS, EARTH, BRICK, SUN = P["grass"], P["earth"], P["brick"], P["sunflower"]
WOOD = "#9a6a44"
STONE = "#b7ab98"
TOP = 150  # where the far walls end against the sky
GROUND = 470


def yard(s, wall=BRICK, top=TOP, ground=GROUND, opening=None, far=None):
    """Sky, a far brick wall and the grass before it; `opening` is an arch
    (x, width) through the wall onto `far`, the colour beyond."""
    k.sky(s, SKY[0], SKY[1], top + 40)
    k.cloud(s, 330, 70, 0.8)
    k.cloud(s, 860, 50, 0.6)
    k.ground(s, GRASS, ground)
    k.brick_wall(s, -20, top, 1320, ground - top, wall)
    if opening:
        x, w = opening
        with s.outlined():
            s.path(arch(x - 14, top + 24, w + 28, ground - top - 24), fill=lighter(wall, 0.15))
            s.path(arch(x, top + 38, w, ground - top - 38), fill=s.vertical(SKY[1], far or mix(GRASS, SKY[1], 0.4)))
        with s.bare():
            s.rect(x, ground - 70, w, 70, fill=s.vertical(mix(GRASS, SKY[1], 0.3), GRASS))
    with s.bare(opacity=0.5):
        s.rect(0, ground, 1280, 26, fill=darker(GRASS, 0.15))


def yard_bands(top=TOP, wall=BRICK):
    """The hush's colours for a yard: sky, wall, grass."""
    return [(0, top, SKY[0]), (top, GROUND, wall), (GROUND, 720, GRASS)]


def tufts(s, points, color=GRASS):
    """Tufts of grass: a few thin curved blades, no outline, so they never
    read as marks on the ground."""
    with s.group(fill="none", stroke=darker(color, 0.18), stroke_width=4, stroke_linecap="round", opacity=0.8):
        s.path("".join(
            "M%d %dQ%d %d %d %dM%d %dQ%d %d %d %dM%d %dQ%d %d %d %d" % (
                x - 8, y, x - 10, y - 14, x - 20, y - 24,
                x, y, x + 1, y - 18, x - 2, y - 32,
                x + 8, y, x + 12, y - 12, x + 22, y - 20)
            for x, y in points))


def flowers(s, points):
    """Little flowers in the grass: a dot of colour on a dot of white."""
    with s.bare():
        for i, (x, y) in enumerate(points):
            for j in range(3):
                cx, cy = x + j * 22 - 22, y + (j % 2) * 10
                s.circle(cx, cy, 8, fill=("#ffffff", SUN, "#e2574c")[(i + j) % 3])
                s.circle(cx, cy, 3, fill=darker(SUN, 0.3))


def crate(s, x, y, w, color=WOOD):
    k.shadow_under(s, x, y, w)
    with s.outlined():
        s.rect(x, y - w, w, w, fill=s.lit(color))
    with k.soft(s, color):
        s.path("M%d %dL%d %dM%d %dL%d %d" % (x + 8, y - w + 8, x + w - 8, y - 8, x + w - 8, y - w + 8, x + 8, y - 8))


def front(s):
    """The front rooms: the way in under an arch, sunflowers along the
    wall, the box with its coin slot by the arch."""
    yard(s, opening=(565, 150))
    for i, x in enumerate((230, 300, 370, 440)):
        k.sunflower(s, x, 470, 190 + (i % 2) * 40, SUN, 0.9)
    with s.outlined():
        s.rect(720, 160, 70, 110, fill=s.lit("#8e9db1"), rx=8)
    with k.soft(s, "#8e9db1"):
        s.rect(740, 182, 30, 8, fill=LINE)
        s.rect(735, 222, 40, 30, fill=darker("#8e9db1", 0.12), rx=4)
    tufts(s, [(520, 520), (860, 540), (420, 650), (1000, 660)])
    flowers(s, [(470, 545), (880, 500)])
    k.hush(s, None, bands=yard_bands())


def inner(s):
    """The inner rooms: a shut board door in the middle, a barred window
    someone looks out of, ivy down the old brick."""
    yard(s, wall=darker(BRICK, 0.04), top=120)
    k.door(s, 570, 200, 140, 270, WOOD, knob="#8e9db1", frame=darker(BRICK, 0.15))
    with k.soft(s, WOOD):
        for x in (605, 640, 675):
            s.line(x, 205, x, 465)
    with s.outlined():
        s.rect(720, 150, 110, 90, fill=darker(BRICK, 0.2))
        s.rect(732, 160, 86, 70, fill="#3d3a3a")
    with s.outlined(PLACE_DETAIL):
        for x in (752, 775, 798):
            s.line(x, 160, x, 230, stroke="#8e9db1")
    with s.outlined(PLACE_DETAIL):
        for i in range(9):
            y = 130 + i * 32
            s.ellipse(300 + (i % 2) * 18, y, 18, 12, fill=s.lit("#6aa36f"))
            s.ellipse(330 - (i % 3) * 12, y + 14, 14, 10, fill=s.lit("#5d8a4f"))
    tufts(s, [(480, 520), (880, 530), (600, 660)])
    flowers(s, [(470, 545), (880, 500)])
    k.hush(s, None, bands=yard_bands(120, darker(BRICK, 0.04)))


def old_wall(s):
    """The old wall: tall weathered stone across the way, its mortar
    weak in the middle, a tree looking over from beyond."""
    k.sky(s, SKY[0], SKY[1], 200)
    k.tree(s, 960, 250, 0.9, "#76ad6d")
    k.tree(s, 330, 236, 0.7, "#6aa36f")
    k.ground(s, GRASS, 480)
    with s.outlined():
        s.rect(-20, 90, 1320, 390, fill=s.lit(STONE))
    with k.soft(s, STONE):
        for r in range(6):
            y = 90 + r * 65
            off = (r % 2) * 70
            for i in range(-1, 10):
                x = off + i * 140
                s.rect(x + 6, y + 6, 128, 53, fill=lighter(STONE, 0.06 * ((i + r) % 3)), rx=10)
    # Moss in the joints low down and a few stones gone dark with damp.
    with s.bare(opacity=0.55):
        for x, y, w in ((260, 440, 90), (420, 455, 60), (880, 445, 80), (560, 110, 50), (760, 300, 40)):
            s.ellipse(x, y, w, 12, fill="#7fae6a")
    with k.soft(s, STONE):
        for x, y in ((356, 161), (846, 226), (426, 356)):
            s.rect(x, y, 128, 53, fill=darker(STONE, 0.1), rx=10)
    # The mortar is weak in the middle, where the wall will give.
    with s.bare(opacity=0.5):
        s.path("M560 200Q640 180 720 210L740 420Q640 440 545 425Z", fill=darker(STONE, 0.18))
    with s.outlined(PLACE_DETAIL):
        s.path("M600 210L620 260L600 300L630 350", stroke=darker(STONE, 0.45))
        s.path("M700 230L680 290L705 330", stroke=darker(STONE, 0.45))
    with s.bare(opacity=0.8):
        for x, w in ((120, 180), (880, 160)):
            s.ellipse(x + w / 2, 96, w / 2, 18, fill="#6aa36f")
    tufts(s, [(300, 500), (480, 510), (820, 505), (560, 650)])
    k.hush(s, None, bands=[(0, 90, SKY[0]), (90, 480, STONE), (480, 720, GRASS)])


def beyond(s):
    """Behind the wall: open country, a path to the left, a shed with a
    door of four locks."""
    k.sky(s, SKY[0], SKY[1], 360)
    k.sun(s, 260, 110, 40)
    k.cloud(s, 620, 90, 1.0)
    k.hills(s, 380, mix(GRASS, SKY[1], 0.35))
    k.ground(s, GRASS, 380)
    with s.bare(opacity=0.55):
        s.path("M560 380Q480 470 300 560Q200 620 180 720H420Q430 600 520 500Q590 430 600 380Z", fill=mix(EARTH, GRASS, 0.3))
    # The door stands where the way on is, even though the boy stands by it.
    k.shadow_under(s, 650, 480, 230)
    with s.outlined():
        s.rect(650, 230, 230, 250, fill=s.lit(BRICK))
        s.polygon([(630, 240), (765, 150), (900, 240)], fill=s.lit(WOOD))
    k.door(s, 735, 300, 120, 180, darker(WOOD, 0.1), knob="#8e9db1", panels=1)
    with s.outlined(PLACE_DETAIL):
        for i in range(4):
            s.rect(752 + (i % 2) * 38, 330 + (i // 2) * 60, 20, 24, fill=("#e2574c", "#f2c14e", "#7fb3ad", "#b9c2c8")[i], rx=4)
    with s.outlined():
        s.polygon([(110, 560), (110, 250), (150, 280), (180, 230), (215, 290), (250, 270), (265, 560)], fill=s.lit(STONE))
    k.bush(s, 880, 420, 0.6, "#6aa36f")
    tufts(s, [(480, 640), (620, 600), (980, 620)])
    k.hush(s, None, bands=[(0, 380, mix(SKY[0], SKY[1], 0.6)), (380, 720, GRASS)])


def side(s):
    """The side passage: a narrow alley between two brick walls, rubbish
    heaped by the wall."""
    vx, vy = 640, 300
    k.sky(s, SKY[0], SKY[1], 320)
    with s.outlined():
        s.polygon([(-10, -10), (560, 170), (560, 430), (-10, 730)], fill=s.linear([BRICK, darker(BRICK, 0.1)], 0, 0, 100, 0))
        s.polygon([(1290, -10), (720, 170), (720, 430), (1290, 730)], fill=s.linear([darker(BRICK, 0.2), darker(BRICK, 0.08)], 0, 0, 100, 0))
        s.polygon([(-10, 730), (560, 430), (720, 430), (1290, 730)], fill=s.vertical(mix(EARTH, GRASS, 0.5), mix(EARTH, GRASS, 0.3)))
        s.rect(560, 200, 160, 230, fill=s.vertical(lighter(GRASS, 0.2), GRASS))
    k.brick_quad(s, [(-10, -10), (560, 170), (560, 430), (-10, 730)], BRICK, rows=16, cols=7)
    k.brick_quad(s, [(720, 170), (1290, -10), (1290, 730), (720, 430)], darker(BRICK, 0.1), rows=16, cols=7)
    with s.outlined(PLACE_DETAIL):
        # A drainpipe down the right wall.
        s.polygon([(860, 126), (880, 120), (880, 520), (860, 500)], fill=s.lit("#8e9db1"))
    # The heap: a bin, a sack and bits, leaning on the left wall.
    k.shadow_under(s, 400, 470, 200)
    with s.outlined():
        s.path("M380 470Q400 360 470 350Q520 300 580 360Q620 400 610 470Z", fill=s.lit("#a08c74"))
        s.rect(300, 330, 90, 140, fill=s.lit("#7a8a7a"), rx=8)
        s.rect(292, 318, 106, 20, fill="#8e9e8e", rx=6)
    with k.soft(s, "#a08c74"):
        s.path("M420 420L470 400M500 380L540 420M450 450L520 440")
    del vx, vy
    k.hush(s, darker(BRICK, 0.05))


def corner(s):
    """The stranger's corner: two walls meeting, a lamp post, a crate to
    lean on, a gap on the left to slip through."""
    k.sky(s, SKY[0], SKY[1], 200)
    with s.outlined():
        s.polygon([(-10, 60), (640, 130), (640, 470), (-10, 520)], fill=s.lit(darker(BRICK, 0.05)))
        s.polygon([(1290, 60), (640, 130), (640, 470), (1290, 520)], fill=s.linear([darker(BRICK, 0.15), darker(BRICK, 0.05)], 0, 0, 100, 0))
        s.polygon([(-10, 520), (640, 470), (1290, 520), (1290, 730), (-10, 730)], fill=s.vertical(mix(EARTH, GRASS, 0.45), mix(EARTH, GRASS, 0.25)))
    k.brick_quad(s, [(-10, 60), (640, 130), (640, 470), (-10, 520)], darker(BRICK, 0.05), rows=13, cols=9)
    k.brick_quad(s, [(640, 130), (1290, 60), (1290, 520), (640, 470)], darker(BRICK, 0.15), rows=13, cols=9)
    with s.outlined():
        s.polygon([(320, 250), (470, 235), (470, 480), (320, 495)], fill=s.vertical(SKY[1], GRASS))
        # A poster gone pale on the right wall, and a bench under it.
        s.polygon([(860, 200), (960, 190), (960, 320), (860, 326)], fill=lighter(SUN, 0.5))
    with s.bare(opacity=0.6):
        s.circle(910, 250, 26, fill="#e2574c")
        s.polygon([(872, 316), (948, 310), (910, 280)], fill="#7fb3ad")
    with s.outlined():
        s.polygon([(820, 420), (1000, 410), (1000, 430), (820, 440)], fill=s.lit(WOOD))
        s.rect(830, 438, 12, 46, fill=darker(WOOD, 0.2))
        s.rect(980, 428, 12, 52, fill=darker(WOOD, 0.2))
    # The corner stays in shade all day.
    with s.bare(opacity=0.22):
        s.polygon([(520, 118), (760, 118), (860, 720), (420, 720)], fill=s.linear([(0, "#2a211b", 0.9), (100, "#2a211b", 0)]))
    k.shadow_under(s, 730, 480, 40)
    with s.outlined():
        s.rect(752, 110, 16, 370, fill="#5a5a5a")
        s.path("M730 110H790L775 70H745Z", fill="#5a5a5a")
        s.rect(742, 84, 36, 26, fill=lighter(SUN, 0.4))
    crate(s, 520, 560, 110)
    crate(s, 560, 452, 70, lighter(WOOD, 0.1))
    k.hush(s, None, bands=[(0, 70, SKY[0]), (70, 515, darker(BRICK, 0.08)), (515, 720, mix(EARTH, GRASS, 0.35))])


def trader(s):
    """The trader's stall: a striped awning, shelves of wares behind, the
    trader himself leaning on his counter."""
    yard(s, top=110)
    with s.outlined():
        s.rect(270, 130, 740, 340, fill=s.lit(lighter(WOOD, 0.35)))
    with k.soft(s, WOOD):
        s.rect(300, 250, 680, 12, fill=WOOD)
        s.rect(300, 330, 680, 12, fill=WOOD)
    # The trader: hat, round face, apron over the counter.
    with s.outlined():
        s.path("M570 380Q570 250 640 250Q710 250 710 380Z", fill=s.lit("#7fb3ad"))
        s.circle(640, 220, 40, fill="#e8b98e")
        s.path("M596 200Q640 150 684 200Z", fill=darker(WOOD, 0.2))
        s.rect(586, 196, 108, 12, fill=darker(WOOD, 0.3), rx=6)
    with s.outlined(PLACE_DETAIL):
        s.path("M624 236Q640 246 656 236")
        s.circle(626, 216, 4, fill=LINE)
        s.circle(654, 216, 4, fill=LINE)
    with s.outlined():
        s.rect(240, 380, 800, 100, fill=s.lit(WOOD))
        s.rect(230, 368, 820, 20, fill=lighter(WOOD, 0.2), rx=4)
    with k.soft(s, WOOD):
        for x in (440, 640, 840):
            s.line(x, 392, x, 472)
    with s.outlined():
        x = 240
        for i in range(8):
            s.path("M%d 80H%dV130Q%d 150 %d 130Z" % (x, x + 100, x + 50, x), fill=SUN if i % 2 == 0 else "#ffffff")
            x += 100
        s.rect(230, 66, 820, 18, fill=darker(SUN, 0.25), rx=4)
        s.rect(248, 84, 14, 300, fill=darker(WOOD, 0.15))
        s.rect(1018, 84, 14, 300, fill=darker(WOOD, 0.15))
    tufts(s, [(520, 560), (860, 600), (400, 660)])
    flowers(s, [(470, 545), (880, 500)])
    k.hush(s, None, bands=yard_bands(110))


PLACES = {
    "2-front": front,
    "2-inner": inner,
    "2-wall": old_wall,
    "2-beyond": beyond,
    "2-side": side,
    "2-corner": corner,
    "2-trader": trader,
}
