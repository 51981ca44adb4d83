#!/usr/bin/python3
"""subset_fonts.py -- cuts each font the game ships to the characters its texts use.

    subset_fonts.py --out DIR --texts PATH... --fonts FONT...

Every character of every text file under the --texts paths (the
localization tables, the layout, the level content with its item names)
is kept, with printable ASCII, so a font keeps whatever any screen can
draw. Each FONT is written to DIR under its own file name; of a collection
(.ttc) only the first face, which the game opens, is kept. Needs Debian's
fonttools (python3-fonttools).
"""
import argparse
import os
import sys

from fontTools import subset, ttLib

TEXT_SUFFIXES = (".json", ".cpp", ".h", ".txt")


def characters(paths):
    chars = {chr(c) for c in range(0x20, 0x7F)}
    chars.update("\u00a0\u2026\u2013\u2014\u00ab\u00bb\u201c\u201d\u2018\u2019")
    for root in paths:
        files = [root] if os.path.isfile(root) else [
            os.path.join(d, f) for d, _, names in os.walk(root) for f in names]
        for f in files:
            if not f.endswith(TEXT_SUFFIXES):
                continue
            with open(f, encoding="utf-8", errors="ignore") as fh:
                chars.update(c for c in fh.read() if c.isprintable() or c in "\u200d\ufe0f")
    return "".join(sorted(chars))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--texts", nargs="+", required=True)
    ap.add_argument("--fonts", nargs="+", required=True)
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    text = characters(a.texts)
    for font in a.fonts:
        out = os.path.join(a.out, os.path.basename(font))
        opts = subset.Options()
        opts.layout_features = ["*"]
        opts.name_IDs = ["*"]
        opts.name_languages = ["*"]
        opts.notdef_outline = True
        opts.glyph_names = False
        try:
            # Of a collection the game opens the first face, the one kept.
            if font.endswith((".ttc", ".otc")):
                f = ttLib.TTFont(font, fontNumber=0, lazy=False)
            else:
                f = subset.load_font(font, opts)
            s = subset.Subsetter(opts)
            s.populate(text=text)
            s.subset(f)
            subset.save_font(f, out, opts)
        except Exception as e:  # a font fonttools cannot cut ships whole
            print(f"subset_fonts: {font} is shipped whole ({e})", file=sys.stderr)
            with open(font, "rb") as src, open(out, "wb") as dst:
                dst.write(src.read())
        print(f"subset_fonts: {os.path.basename(font)} {os.path.getsize(font)} -> {os.path.getsize(out)} bytes",
              file=sys.stderr)


if __name__ == "__main__":
    main()
