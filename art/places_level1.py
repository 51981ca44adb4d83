"""Level 1: the house of the two sisters, in the morning.

Cream walls, wooden floors, teal for cloth and paint, tomato only for the
small things (a roof, a lampshade, a cushion). The arrows stand on bare
floor at the bottom corners, a door stands where a way leads on, the boy's
spot right of the middle is wall and floor.
"""

from kit import LINE, PALETTES, PLACE_DETAIL, darker, lighter, mix, rounded_box
import places_kit as k

P = PALETTES[1]
WALL, FLOOR, TEAL, TOMATO, LIGHT = P["wall"], P["floor"], P["teal"], P["tomato"], P["light"]
WOOD = "#b07a4a"
MORNING = ("#a9d6e5", LIGHT)


def house(s):
    """The house from its garden, the sun just up on the left."""
    k.sky(s, "#a9d6e5", LIGHT, 470)
    k.sun(s, 230, 120, 46)
    k.cloud(s, 460, 110, 0.9)
    k.cloud(s, 900, 80, 0.7)
    k.hills(s, 480, mix(P["teal"], "#8cc084", 0.5))
    k.ground(s, "#9cc587", 470)
    s.shadow(690, 560, 330, 26)
    with s.outlined():
        s.rect(380, 250, 520, 300, fill=s.lit(WALL))
        s.polygon([(340, 262), (640, 110), (940, 262)], fill=s.lit(TOMATO))
        s.rect(780, 120, 50, 100, fill=s.lit(darker(WALL, 0.2)))
    with s.outlined(PLACE_DETAIL):
        s.polygon([(600, 240), (640, 200), (680, 240)], fill=LIGHT)
    k.door(s, 595, 400, 90, 150, TEAL, panels=2)
    for x in (430, 740):
        k.window(s, x, 300, 110, 110, sky=MORNING, frame="#ffffff", sill=True)
        with s.outlined(PLACE_DETAIL):
            s.rect(x - 34, 296, 24, 118, fill=TEAL)
            s.rect(x + 120, 296, 24, 118, fill=TEAL)
    with s.bare(opacity=0.35):
        s.polygon([(605, 552), (675, 552), (760, 720), (520, 720)], fill="#e8d3b0")
    k.bush(s, 330, 560, 0.8, "#6aa36f")
    k.bush(s, 960, 560, 0.7, "#6aa36f")
    k.tree(s, 230, 600, 0.9, "#76ad6d")
    k.fence(s, 170, 420, 640, 70)
    k.hush(s, LIGHT)


def bedroom(s):
    """The boy's room: his bed under the window, the chest of drawers his
    shirt is locked in, the door out on the right."""
    k.room(s, WALL, FLOOR)
    k.wallpaper(s, mix(WALL, TEAL, 0.22), motif="dot")
    k.window(s, 620, 90, 150, 180, sky=MORNING, curtains=TEAL)
    k.clock(s, 210, 150, 30, rim=TEAL)
    k.rug(s, 560, 590, 190, 46, lighter(TEAL, 0.2))
    # The tall cupboard his shirt is locked in, its drawers below.
    k.wardrobe(s, 290, 472, 270, 420, WOOD)
    k.bed(s, 585, 482, 230, TEAL, frame=WOOD)
    k.door(s, 835, 165, 130, 305, lighter(WOOD, 0.25), panels=2)
    k.hush(s, WALL, floor=FLOOR)


def corridor(s):
    """A long corridor to the first sister's door at its far end."""
    vx, vy = 546, 300
    fx0, fy0, fx1, fy1 = k.perspective_corridor(s, vx, vy, 240, 340, WALL, P["wall_shade"], FLOOR, lighter(WALL, 0.15))
    k.door(s, vx - 58, fy0 + 70, 116, fy1 - fy0 - 70, TOMATO, panels=2)
    with s.bare(opacity=0.55):
        s.polygon([(vx - 80, fy1), (vx + 80, fy1), (840, 720), (300, 720)], fill=TEAL)
    with s.outlined():
        # A door on each side wall, drawn on the slant of its wall.
        s.polygon([(200, 150), (330, 185), (330, 455), (200, 520)], fill=s.lit(lighter(WOOD, 0.2)))
        s.polygon([(1010, 140), (880, 180), (880, 455), (1010, 520)], fill=s.lit(lighter(WOOD, 0.1)))
    with s.outlined(PLACE_DETAIL):
        s.circle(310, 330, 7, fill=P["secondary"])
        s.circle(900, 330, 7, fill=P["secondary"])
        # Pictures hung along the walls, on the walls' slant.
        s.polygon([(380, 190), (420, 202), (420, 262), (380, 256)], fill=TEAL)
        s.polygon([(720, 200), (770, 186), (770, 258), (720, 262)], fill=TOMATO)
        s.line(vx, 0, vx, 70)
        s.ellipse(vx, 80, 40, 14, fill=LIGHT)
    k.hush(s, P["wall_shade"])


def sister1(s):
    """The first sister's room: her bed, her pictures, her door on."""
    k.room(s, lighter(WALL, 0.05), FLOOR)
    k.wallpaper(s, mix(WALL, TOMATO, 0.2), motif="sprig")
    k.bunting(s, 200, 480, 240, 14, [TOMATO, TEAL, LIGHT])
    k.frame_picture(s, 230, 110, 110, 90, TOMATO, ("#a9d6e5", "#8cc084", LIGHT))
    k.frame_picture(s, 360, 90, 90, 120, TEAL, (LIGHT, TOMATO, "#ffffff"))
    k.bed(s, 190, 482, 300, TOMATO, frame=lighter(WOOD, 0.2))
    k.door(s, 575, 175, 140, 295, lighter(TEAL, 0.15))
    # An open way on to the right, full of morning light.
    with k.soft(s, WALL):
        s.rect(890, 160, 150, 310, fill=lighter(WALL, 0.25))
        s.rect(905, 175, 120, 295, fill=s.vertical(LIGHT, lighter(WALL, 0.1)))
    k.rug(s, 640, 590, 170, 40, lighter(TOMATO, 0.35))
    k.plant(s, 780, 480, TOMATO, size=0.7)
    k.hush(s, WALL, floor=FLOOR)


def room2(s):
    """The big room: the sofa under a wide window, the door to the back of
    the house, the mouse's hole by the floor."""
    k.room(s, mix(WALL, TEAL, 0.12), FLOOR)
    k.wallpaper(s, mix(WALL, TEAL, 0.3), motif="diamond")
    k.clock(s, 880, 170, 30, rim=WOOD)
    k.window(s, 210, 70, 280, 180, sky=MORNING, curtains=TOMATO)
    k.sofa(s, 200, 482, 300, TEAL, cushion=TOMATO)
    k.door(s, 552, 160, 140, 310, lighter(WOOD, 0.2))
    with s.outlined():
        s.path("M508 454V438Q526 414 544 438V454Z", fill=LINE)
    k.table(s, 740, 470, 80, 60, WOOD)
    k.floor_lamp(s, 790, 478, lighter(TOMATO, 0.25), h=250)
    with s.outlined(PLACE_DETAIL):
        s.circle(668, 90, 5, fill=WOOD)
    k.rug(s, 420, 600, 220, 46, lighter(TEAL, 0.25))
    k.hush(s, WALL, floor=FLOOR)


def hall(s):
    """The back hall: a door to each side and one straight on."""
    k.room(s, P["wall_shade"], darker(FLOOR, 0.05))
    k.wallpaper(s, darker(P["wall_shade"], 0.06), motif="diamond", step=90)
    k.frame_picture(s, 440, 190, 120, 90, WOOD, ("#a9d6e5", "#8cc084", LIGHT))
    k.door(s, 300, 210, 130, 260, TEAL)
    k.door(s, 575, 150, 130, 320, lighter(WOOD, 0.2))
    k.door(s, 830, 200, 130, 270, TOMATO)
    k.chest(s, 450, 475, 110, 140, WOOD, drawers=2)
    with s.outlined():
        s.rect(763, 230, 10, 240, fill=WOOD)
        s.ellipse(768, 470, 24, 6, fill=darker(WOOD, 0.2))
        s.path(rounded_box(744, 250, 48, 90, 14), fill=lighter(TEAL, 0.15))
    k.lamp_pendant(s, 560, 40, LIGHT)
    k.rug(s, 640, 610, 260, 40, lighter(TOMATO, 0.3))
    k.hush(s, P["wall_shade"], floor=darker(FLOOR, 0.05))


def sister2(s):
    """The second sister's room, curtains drawn: her wardrobe, her mirror
    and lipstick, her bed."""
    dim = mix(WALL, "#5b4e77", 0.18)
    k.room(s, dim, darker(FLOOR, 0.12))
    k.wallpaper(s, darker(dim, 0.06), motif="sprig", step=90)
    # Curtains drawn over the window; the lamp that lights the room hangs
    # over the bed on its cord.
    with s.outlined():
        s.rect(390, 60, 180, 10, fill=darker(TOMATO, 0.3), rx=5)
        s.path("M400 70H480Q470 180 484 300H400Z", fill=s.lit(TOMATO))
        s.path("M560 70H480Q490 180 476 300H560Z", fill=s.lit(darker(TOMATO, 0.08)))
    with s.outlined(PLACE_DETAIL):
        s.line(665, 24, 665, 70)
    k.wardrobe(s, 200, 478, 170, 330, darker(WOOD, 0.05))
    k.chest(s, 395, 478, 130, 100, lighter(WOOD, 0.1), drawers=2)
    k.bed(s, 590, 482, 240, lighter(TEAL, 0.1), frame=WOOD)
    k.mirror(s, 600, 190, 76, 110, lighter(TOMATO, 0.2))
    k.rug(s, 640, 600, 200, 40, mix(TOMATO, dim, 0.4))
    k.hush(s, dim, strength=0.6, floor=darker(FLOOR, 0.12))


def back(s):
    """The back of the house: the kitchen counter, the glass door to the
    garden, the window with the flower box, the fuse box by it."""
    k.room(s, mix(WALL, LIGHT, 0.3), darker(FLOOR, 0.02))
    with s.outlined():
        s.rect(190, 320, 300, 150, fill=s.lit(TEAL))
        s.rect(180, 300, 320, 22, fill=lighter(WOOD, 0.2), rx=4)
    with k.soft(s, TEAL):
        for x in (205, 305, 405):
            s.rect(x, 338, 80, 110, fill=darker(TEAL, 0.06), rx=4)
            s.circle(x + 70, 392, 5, fill=P["accent"])
    with k.soft(s, LIGHT, width=2):
        for r in range(3):
            for c in range(10):
                s.rect(196 + c * 30, 214 + r * 28, 28, 26, fill=lighter(TEAL, 0.5 if (r + c) % 2 else 0.6))
    k.shelf(s, 200, 170, 260, [TOMATO, LIGHT, TEAL, "#ffffff"])
    k.door(s, 545, 150, 161, 320, lighter(TEAL, 0.45))
    # The fuse box the hammer wakes, big and plain enough for an arrow.
    with s.outlined():
        s.rect(728, 140, 104, 124, fill=s.lit("#b9c2c8"), rx=8)
    with k.soft(s, "#b9c2c8"):
        s.rect(744, 156, 72, 30, fill="#a3adb5", rx=4)
    k.window(s, 890, 100, 110, 120, sky=("#a9d6e5", "#9cc587"), frame="#ffffff")
    with s.outlined():
        s.rect(872, 236, 146, 26, fill=s.lit(WOOD), rx=4)
    with s.outlined(PLACE_DETAIL):
        for i, c in enumerate((TOMATO, "#f2c14e", TOMATO, "#ffffff")):
            s.circle(895 + i * 33, 228, 11, fill=c)
    k.rug(s, 600, 600, 180, 36, lighter(TOMATO, 0.3))
    k.hush(s, WALL, floor=darker(FLOOR, 0.02))


PLACES = {
    "1-house": house,
    "1-bedroom": bedroom,
    "1-corridor": corridor,
    "1-sister1": sister1,
    "1-room2": room2,
    "1-hall": hall,
    "1-sister2": sister2,
    "1-back": back,
}
