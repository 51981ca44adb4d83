"""Shared palettes and drawing primitives for the game's vector art.

Every generator under art/ builds its pictures through `Svg`, so the files
share one line, one light and one number format, and regenerate
byte-identically (no clocks, no randomness, ids numbered in drawing order).
The output keeps to what the game's rasterizer draws: paths, basic shapes,
strokes, fills, linear and radial gradients in percentages, opacity.
"""

import os

# One line for everything: warm near-black, round joins and caps.
LINE = "#2a211b"
# Places: architecture and furniture, then small background details.
PLACE_LINE = 5
PLACE_DETAIL = 3
# Figures and objects: the line is 3 % of the picture's height.
FIGURE_LINE_RATIO = 0.03
# One soft shadow per object, cast down-right from the upper-left light.
SHADOW = "#000000"
SHADOW_OPACITY = 0.18

# Per level: dominant (~60 %), secondary (~30 %), accent (~10 %), and the
# named colours a place of that level is painted from.
PALETTES = {
    1: {  # a house in the morning
        "dominant": "#f1dcc2",
        "secondary": "#7fb3ad",
        "accent": "#e2574c",
        "wall": "#f1dcc2",
        "wall_shade": "#e8c9a6",
        "floor": "#c9925e",
        "teal": "#7fb3ad",
        "tomato": "#e2574c",
        "light": "#fff4dc",
    },
    2: {  # outside
        "dominant": "#8cc084",
        "secondary": "#d2a679",
        "accent": "#f2c14e",
        "sky_top": "#a9d6e5",
        "sky_bottom": "#dff1f5",
        "grass": "#8cc084",
        "earth": "#b88a5a",
        "brick": "#d2a679",
        "sunflower": "#f2c14e",
    },
    3: {  # the tower with a bomb, in the evening
        "dominant": "#8e9db1",
        "secondary": "#5b4e77",
        "accent": "#f28a2e",
        "concrete": "#8e9db1",
        "concrete_shade": "#6f7f95",
        "dusk": "#5b4e77",
        "warning": "#f28a2e",
    },
    4: {  # the last building, bright and festive at the end
        "dominant": "#e9e3d3",
        "secondary": "#c9a227",
        "accent": "#c0392b",
        "ivory": "#e9e3d3",
        "navy": "#33465c",
        "brass": "#c9a227",
        "crimson": "#c0392b",
    },
}

# The boy is the same in every level.
BOY = {
    "skin": "#f4c9a0",
    "hair": "#6b3e1f",
    "shirt": "#3f8fd2",
    "trousers": "#3b4a6b",
    "shoes": "#2a211b",
}


# ---------------------------------------------------------------- colours


def rgb(color):
    """'#rrggbb' -> (r, g, b) in 0..255."""
    c = color.lstrip("#")
    return tuple(int(c[i : i + 2], 16) for i in (0, 2, 4))


def hexcolor(r, g, b):
    return "#%02x%02x%02x" % tuple(max(0, min(255, round(v))) for v in (r, g, b))


def mix(a, b, t):
    """The colour t of the way from a to b."""
    ra, rb = rgb(a), rgb(b)
    return hexcolor(*(x + (y - x) * t for x, y in zip(ra, rb)))


def lighter(color, t=0.25):
    return mix(color, "#ffffff", t)


def darker(color, t=0.2):
    return mix(color, "#000000", t)


def luminance(color):
    """Relative luminance (sRGB), 0 for black to 1 for white."""

    def channel(v):
        v /= 255
        return v / 12.92 if v <= 0.03928 else ((v + 0.055) / 1.055) ** 2.4

    r, g, b = (channel(v) for v in rgb(color))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


# ---------------------------------------------------------------- numbers


def num(v):
    """Integer or one decimal, the shortest way round."""
    v = round(float(v), 1)
    if v == int(v):
        return str(int(v))
    return "%.1f" % v


def alpha(v):
    """Opacities keep two decimals: the shadow's 0.18 is a house rule."""
    return ("%.2f" % float(v)).rstrip("0").rstrip(".")


def pts(points):
    return " ".join("%s,%s" % (num(x), num(y)) for x, y in points)


def _attrs(attrs):
    out = []
    for key, value in attrs.items():
        if value is None:
            continue
        key = key.rstrip("_").replace("_", "-")
        if isinstance(value, (int, float)):
            value = alpha(value) if key.endswith("opacity") else num(value)
        out.append('%s="%s"' % (key, value))
    return (" " + " ".join(out)) if out else ""


# ---------------------------------------------------------------- the picture


class Svg:
    """One picture in drawing order.

    `stroke` is the outline width the picture's groups default to (see
    `outlined`); gradients are shared by value, so asking twice for the same
    one costs one definition.
    """

    def __init__(self, width, height, stroke=PLACE_LINE):
        self.width = width
        self.height = height
        self.stroke = stroke
        self._defs = []
        self._gradients = {}
        self._body = []
        self._depth = 0

    # ---- gradients

    def linear(self, stops, x1=0, y1=0, x2=0, y2=100):
        """A linear gradient over the shape's box, coordinates in percent.

        `stops` is a list of colours spread evenly, or of (offset %, colour)
        or (offset %, colour, opacity). Returns the fill value `url(#id)`.
        """
        stops = _stops(stops)
        key = ("l", stops, x1, y1, x2, y2)
        if key not in self._gradients:
            gid = "g%d" % len(self._gradients)
            self._gradients[key] = gid
            self._defs.append(
                '<linearGradient id="%s" x1="%s%%" y1="%s%%" x2="%s%%" y2="%s%%">%s</linearGradient>'
                % (gid, num(x1), num(y1), num(x2), num(y2), _stop_tags(stops))
            )
        return "url(#%s)" % self._gradients[key]

    def lit(self, color, t=0.12):
        """The house light on a surface: lighter at its top-left."""
        return self.linear([lighter(color, t), darker(color, t * 0.6)], 0, 0, 70, 100)

    def vertical(self, top, bottom):
        return self.linear([top, bottom], 0, 0, 0, 100)

    def radial(self, stops, cx=50, cy=50, r=50):
        stops = _stops(stops)
        key = ("r", stops, cx, cy, r)
        if key not in self._gradients:
            gid = "g%d" % len(self._gradients)
            self._gradients[key] = gid
            self._defs.append(
                '<radialGradient id="%s" cx="%s%%" cy="%s%%" r="%s%%">%s</radialGradient>'
                % (gid, num(cx), num(cy), num(r), _stop_tags(stops))
            )
        return "url(#%s)" % self._gradients[key]

    # ---- elements

    def add(self, tag, **attrs):
        self._body.append("<%s%s/>" % (tag, _attrs(attrs)))

    def rect(self, x, y, w, h, fill="none", rx=None, **attrs):
        self.add("rect", x=x, y=y, width=w, height=h, rx=rx, fill=fill, **attrs)

    def circle(self, cx, cy, r, fill="none", **attrs):
        self.add("circle", cx=cx, cy=cy, r=r, fill=fill, **attrs)

    def ellipse(self, cx, cy, rx, ry, fill="none", **attrs):
        self.add("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, fill=fill, **attrs)

    def line(self, x1, y1, x2, y2, **attrs):
        self.add("line", x1=x1, y1=y1, x2=x2, y2=y2, **attrs)

    def polygon(self, points, fill="none", **attrs):
        self.add("polygon", points=pts(points), fill=fill, **attrs)

    def polyline(self, points, **attrs):
        self.add("polyline", points=pts(points), fill="none", **attrs)

    def path(self, d, fill="none", **attrs):
        self.add("path", d=d, fill=fill, **attrs)

    def shadow(self, cx, cy, rx, ry):
        """The one soft shadow an object casts: an ellipse below it, offset
        down-right of `cx, cy` by the caller."""
        self.add(
            "ellipse",
            cx=cx,
            cy=cy,
            rx=rx,
            ry=ry,
            fill=SHADOW,
            opacity=SHADOW_OPACITY,
            stroke="none",
        )

    # ---- groups

    def group(self, **attrs):
        return _Group(self, attrs)

    def outlined(self, width=None, **attrs):
        """A group whose shapes take the house outline."""
        return _Group(
            self,
            dict(
                stroke=LINE,
                stroke_width=self.stroke if width is None else width,
                stroke_linejoin="round",
                stroke_linecap="round",
                **attrs,
            ),
        )

    def bare(self, **attrs):
        """A group with no outline (soft light, shadows, distant shapes)."""
        return _Group(self, dict(stroke="none", **attrs))

    # ---- output

    def text(self):
        head = '<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">' % (
            num(self.width),
            num(self.height),
            num(self.width),
            num(self.height),
        )
        defs = "<defs>%s</defs>" % "".join(self._defs) if self._defs else ""
        return head + defs + "".join(self._body) + "</svg>\n"

    def write(self, path):
        """Writes the picture, leaving the file untouched when it is already
        the same (so a regeneration changes no timestamps either)."""
        text = self.text()
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                if f.read() == text:
                    return False
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        return True


class _Group:
    def __init__(self, svg, attrs):
        self.svg = svg
        self.attrs = attrs

    def __enter__(self):
        self.svg._body.append("<g%s>" % _attrs(self.attrs))
        return self.svg

    def __exit__(self, *exc):
        self.svg._body.append("</g>")
        return False


def _stops(stops):
    out = []
    n = len(stops)
    for i, s in enumerate(stops):
        if isinstance(s, str):
            out.append((round(100 * i / max(1, n - 1), 1), s, 1))
        elif len(s) == 2:
            out.append((s[0], s[1], 1))
        else:
            out.append(tuple(s))
    return tuple(out)


def _stop_tags(stops):
    tags = []
    for offset, color, opacity in stops:
        op = "" if opacity == 1 else ' stop-opacity="%s"' % alpha(opacity)
        tags.append('<stop offset="%s%%" stop-color="%s"%s/>' % (num(offset), color, op))
    return "".join(tags)


# ---------------------------------------------------------------- shapes


def rounded_box(x, y, w, h, r):
    """A path for a box with rounded corners, for shapes that need one path
    (a rect with rx is the same for a plain box)."""
    r = min(r, w / 2, h / 2)
    return "M%s %sH%sQ%s %s %s %sV%sQ%s %s %s %sH%sQ%s %s %s %sV%sQ%s %s %s %sZ" % tuple(
        num(v)
        for v in (
            x + r, y, x + w - r, x + w, y, x + w, y + r,
            y + h - r, x + w, y + h, x + w - r, y + h,
            x + r, x, y + h, x, y + h - r,
            y + r, x, y, x + r, y,
        )
    )


def arch(x, y, w, h):
    """A path for an arched opening: round top, flat bottom at y + h."""
    r = w / 2
    return "M%s %sV%sA%s %s 0 0 1 %s %sV%sZ" % tuple(
        num(v) for v in (x, y + h, y + r, r, r, x + w, y + r, y + h)
    )
