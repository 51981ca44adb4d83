#!/usr/bin/python3
"""subset_fonts.py -- cuts each font the game ships to the characters its texts use.

    subset_fonts.py --out DIR --texts PATH... --fonts FONT... [--first FONT...]
                    [--report FILE --tables LOCALIZATION_JSON]

Every character of every text file under the --texts paths (the
localization tables, the layout, the level content with its item names)
is kept, with printable ASCII, so a font keeps whatever any screen can
draw. Each FONT is written to DIR under its own file name; of a collection
(.ttc) only the first face, which the game opens, is kept. The game draws
text without a shaping engine, from the character map alone, so no layout
feature's glyphs are kept (the CJK faces' regional forms were most of their
size), nor vertical metrics; a CFF face also loses its hints, which the
renderer does without.

With --report, FILE gets the languages of the tables some of whose letters
the --first fonts (the first text face) lack: a page fetches the other
faces only for those. Needs Debian's fonttools (python3-fonttools).
"""
import json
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


def open_face(font, opts):
    # Of a collection the game opens the first face, the one kept.
    if font.endswith((".ttc", ".otc")):
        return ttLib.TTFont(font, fontNumber=0, lazy=False)
    return subset.load_font(font, opts)


def report(path, tables, first_fonts):
    """Writes {"languages": [...]} : those whose texts the first fonts lack letters of."""
    covered = set()
    for font in first_fonts:
        covered.update(ttLib.TTFont(font, fontNumber=0).getBestCmap().keys())
    with open(tables, encoding="utf-8") as fh:
        t = json.load(fh)
    needing = []
    for language in t["languages"]:
        letters = {ord(c) for texts in t["texts"].values() for c in texts.get(language, "")
                   if c.isprintable() and not c.isspace()}
        if letters - covered:
            needing.append(language)
    with open(path, "w", encoding="utf-8") as fh:
        json.dump({"languages": needing}, fh)
        fh.write("\n")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--texts", nargs="+", required=True)
    ap.add_argument("--fonts", nargs="+", required=True)
    ap.add_argument("--first", nargs="*", default=[])
    ap.add_argument("--report")
    ap.add_argument("--tables")
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    text = characters(a.texts)
    for font in a.fonts:
        out = os.path.join(a.out, os.path.basename(font))
        opts = subset.Options()
        opts.layout_features = []
        opts.drop_tables += ["vhea", "vmtx", "VORG"]
        opts.name_IDs = ["*"]
        opts.name_languages = ["*"]
        opts.notdef_outline = True
        opts.glyph_names = False
        try:
            f = open_face(font, opts)
            if "CFF " in f:
                opts.hinting = False
                opts.desubroutinize = True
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
    if a.report:
        report(a.report, a.tables, a.first)


if __name__ == "__main__":
    main()
