"""full_pictures.py -- an assets folder whose every cell picture is a full-size
1280 × 720 PNG file, for measuring memory and loading as they will be with
real art.

The folder is a copy of assets/ with pictures/<name>.png added for each
picture the four levels list for their cells (costumes, which lie over the
cell, keep their placeholders). The pictures are a soft gradient with a grain
in it, about 1.8 MB each, which decodes as slowly as a drawn scene would.
Made once and kept: a second call with the same list and unchanged assets returns at once.
A second set (another seed) has pictures of the same names that all differ
from the first set's, for showing twice as many distinct pictures in one run.

    python3 bench/full_pictures.py [FOLDER]     (default build/bench-assets/full)
"""

import hashlib
import json
import os
import random
import shutil
import struct
import sys
import zlib

WIDTH, HEIGHT = 1280, 720
HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(HERE)
DEFAULT_FOLDER = os.path.join(REPO, "build", "bench-assets", "full")


def cell_pictures(assets):
    with open(os.path.join(assets, "layout.json"), encoding="utf-8") as f:
        bindings = json.load(f)["bindings"]
    names = []
    for level in range(1, 5):
        for name in bindings.get("Lvl%d_textures" % level, {}).get("textures", []):
            if name and not name.startswith("Boy") and name not in names:
                names.append(name)
    return names


def png(seed):
    h = hashlib.sha256(seed.encode("utf-8")).digest()
    rng = random.Random(h)
    r0, g0, b0 = h[0] // 2 + 64, h[1] // 2 + 64, h[2] // 2 + 64
    grain = bytes(i & 15 for i in range(256))
    rows = []
    for y in range(HEIGHT):
        t = y * 48 // HEIGHT
        base = bytes((min(239, r0 + t), min(239, g0 + t), min(239, b0 + t))) * WIDTH
        noise = rng.randbytes(WIDTH * 3).translate(grain)
        # Added as big integers: no byte carries, as every one stays below 256.
        row = (int.from_bytes(base, "big") + int.from_bytes(noise, "big")).to_bytes(WIDTH * 3, "big")
        rows.append(b"\x00" + row)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"".join(rows), 6)) +
            chunk(b"IEND", b""))


SECOND_FOLDER = os.path.join(REPO, "build", "bench-assets", "full-second")


def make(folder=DEFAULT_FOLDER, assets=os.path.join(REPO, "assets"), log=None, seed=""):
    names = cell_pictures(assets)
    stamp = os.path.join(folder, ".made")
    # The copy follows the assets too: a layout changed since would be refused.
    files = sorted((os.path.relpath(os.path.join(root, f), assets), os.path.getsize(os.path.join(root, f)),
                    int(os.path.getmtime(os.path.join(root, f))))
                   for root, _, fs in os.walk(assets) for f in fs)
    want = json.dumps([names, files] + ([seed] if seed else []), ensure_ascii=False)
    if os.path.exists(stamp) and open(stamp, encoding="utf-8").read() == want:
        return folder, names
    if os.path.exists(folder):
        shutil.rmtree(folder)
    shutil.copytree(assets, folder)
    os.makedirs(os.path.join(folder, "pictures"), exist_ok=True)
    for i, name in enumerate(names):
        with open(os.path.join(folder, "pictures", name + ".png"), "wb") as f:
            f.write(png(name + seed))
        if log and (i + 1) % 50 == 0:
            log("full_pictures: %d of %d pictures written" % (i + 1, len(names)))
    with open(stamp, "w", encoding="utf-8") as f:
        f.write(want)
    return folder, names


if __name__ == "__main__":
    where, made = make(sys.argv[1] if len(sys.argv) > 1 else DEFAULT_FOLDER,
                       log=lambda line: print(line, file=sys.stderr))
    print("%s: %d cell pictures of %d × %d" % (where, len(made), WIDTH, HEIGHT))
