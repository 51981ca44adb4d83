#!/usr/bin/python3
"""subset_fonts.py -- cuts each font the game ships to the characters its texts use.

    subset_fonts.py --out DIR --texts PATH... --fonts FONT... [--first FONT...]
                    [--later FONT... --tables LOCALIZATION_JSON --report FILE]

Every character of every text file under the --texts paths (the
localization tables, the layout, the level content with its item names)
is kept, with printable ASCII, so a font keeps whatever any screen can
draw. Each FONT is written to DIR under its own file name; of a collection
(.ttc) only the first face, which the game opens, is kept. The game draws
text without a shaping engine, from the character map alone, so no layout
feature's glyphs are kept (the CJK faces' regional forms were most of their
size), nor vertical metrics; a CFF face also loses its hints, which the
renderer does without.

A --later font (a text face after the first) is cut twice: with every
letter into DIR/fetched/, which a page fetches only for the languages whose
own texts the --first fonts (the first text face) lack letters of, and with
only the letters every other language shows (a language's name in its own
script) into DIR. --report FILE gets those languages. Needs Debian's
fonttools (python3-fonttools).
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


def languages_needing(tables, first_fonts):
    """The languages of the tables whose own texts have letters the first
    fonts lack, and the letters the others show. A text that reads the same
    in every language (a language's name in its own script, a mark) is
    nobody's own: it is shown whatever the language, so it is in the others'
    letters."""
    covered = set()
    for font in first_fonts:
        covered.update(ttLib.TTFont(font, fontNumber=0).getBestCmap().keys())
    with open(tables, encoding="utf-8") as fh:
        t = json.load(fh)
    languages = t["languages"]
    neutral = set()
    own = {language: set() for language in languages}
    for texts in t["texts"].values():
        values = [texts.get(language, "") for language in languages]
        if len(set(values)) == 1:
            neutral.update(values[0])
            continue
        for language, value in zip(languages, values):
            own[language].update(value)
    letter = lambda c: c.isprintable() and not c.isspace()  # noqa: E731
    needing = [lang for lang in languages if any(letter(c) and ord(c) not in covered for c in own[lang])]
    shown = set(neutral)
    for language in languages:
        if language not in needing:
            shown.update(own[language])
    return needing, "".join(sorted(c for c in shown if letter(c)))


def cut(font, text, out):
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
    print(f"subset_fonts: {os.path.basename(font)} {os.path.getsize(font)} -> {os.path.getsize(out)} bytes"
          f" ({os.path.relpath(out)})", file=sys.stderr)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--texts", nargs="+", required=True)
    ap.add_argument("--fonts", nargs="+", required=True)
    ap.add_argument("--first", nargs="*", default=[])
    ap.add_argument("--later", nargs="*", default=[])
    ap.add_argument("--report")
    ap.add_argument("--tables")
    a = ap.parse_args()
    os.makedirs(os.path.join(a.out, "fetched"), exist_ok=True)
    text = characters(a.texts)
    needing, shown = languages_needing(a.tables, a.first) if a.tables else ([], text)
    for font in a.fonts:
        out = os.path.join(a.out, os.path.basename(font))
        if font in a.later:
            # Every letter in the file fetched for the languages that need
            # it; what every language shows in the first download.
            cut(font, text, os.path.join(a.out, "fetched", os.path.basename(font)))
            cut(font, "".join(chr(c) for c in range(0x20, 0x7F)) + shown, out)
        else:
            cut(font, text, out)
    if a.report:
        with open(a.report, "w", encoding="utf-8") as fh:
            json.dump({"languages": needing}, fh)
            fh.write("\n")


if __name__ == "__main__":
    main()
