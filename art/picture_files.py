"""Writing or checking a generator's pictures, the same way for each of
art/figures.py, art/objects.py and art/screens.py."""

import os
import sys

PICTURES = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "assets", "art", "pictures")


def write_text(path, text):
    """Writes the file unless it already holds the text (a regeneration
    changes no timestamps); True when it wrote."""
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return False
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    return True


def stale(files, folder=PICTURES):
    """The names among files ({file name: text}) whose file in folder is
    missing or holds something else."""
    out = []
    for name, text in files.items():
        path = os.path.join(folder, name)
        try:
            with open(path, encoding="utf-8") as f:
                same = f.read() == text
        except OSError:
            same = False
        if not same:
            out.append(name)
    return out


def run(files, argv, who):
    """A generator's command line: `--check` reports the stale files and
    fails when there are any; otherwise the files are written to the folder
    given, or to assets/art/pictures."""
    if "--check" in argv:
        bad = stale(files)
        for name in bad:
            print("%s: %s is not what art/%s.py draws; run it" % (who, name, who), file=sys.stderr)
        return 1 if bad else 0
    folder = next((a for a in argv if not a.startswith("--")), PICTURES)
    for name, text in files.items():
        if write_text(os.path.join(folder, name), text):
            print("wrote", name)
    return 0
