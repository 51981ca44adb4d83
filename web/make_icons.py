#!/usr/bin/env python3
"""make_icons.py -- the page's icons, cut from the game's own main menu.

    web/make_icons.py BUILD_DIR/wobblix

Starts the desktop game's rendering console, saves the main menu as the
player sees it, and writes web/icons/icon-192.png, icon-512.png and
icon-maskable-512.png (the same picture inside the middle four fifths, as
launchers that cut icons to a shape want). Run it again when the menu's
look changes; the icons are committed, so a web build needs no desktop
build.
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
# The square of the 1280x720 menu that holds the title and the first buttons.
CROP = (360, 60, 560)


def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, w, h, channels = 8, b"", 0, 0, 3
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, color, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and color in (2, 6) and interlace == 0, "only 8-bit RGB(A) PNGs"
            channels = 3 if color == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * channels
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(w)])
        prev = line
    return rows


def write_png(path, rows):
    h, w = len(rows), len(rows[0])
    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def scaled(rows, x0, y0, side, size):
    """The square (x0, y0, side) averaged down to size x size."""
    out = []
    for oy in range(size):
        ya, yb = y0 + oy * side // size, y0 + max((oy + 1) * side // size, oy * side // size + 1)
        line = []
        for ox in range(size):
            xa, xb = x0 + ox * side // size, x0 + max((ox + 1) * side // size, ox * side // size + 1)
            n, acc = 0, [0, 0, 0]
            for y in range(ya, yb):
                for x in range(xa, xb):
                    px = rows[y][x]
                    acc[0] += px[0]
                    acc[1] += px[1]
                    acc[2] += px[2]
                    n += 1
            line.append(tuple(v // n for v in acc))
        out.append(line)
    return out


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with tempfile.TemporaryDirectory() as tmp:
        shot = os.path.join(tmp, "menu.png")
        subprocess.run([sys.argv[1], "console", "--render"], input=f"frame 3\nshot {shot}\n",
                       text=True, check=True, capture_output=True)
        rows = read_png(shot)
    x0, y0, side = CROP
    out = os.path.join(HERE, "icons")
    write_png(os.path.join(out, "icon-192.png"), scaled(rows, x0, y0, side, 192))
    write_png(os.path.join(out, "icon-512.png"), scaled(rows, x0, y0, side, 512))
    # Maskable: the picture in the middle four fifths, on the menu's backdrop.
    inner = scaled(rows, x0, y0, side, 410)
    backdrop = rows[y0][x0 - 40]
    mask = [[backdrop] * 512 for _ in range(512)]
    for y in range(410):
        mask[51 + y][51:51 + 410] = inner[y]
    write_png(os.path.join(out, "icon-maskable-512.png"), mask)
    print("make_icons: web/icons/icon-192.png, icon-512.png, icon-maskable-512.png")


if __name__ == "__main__":
    main()
