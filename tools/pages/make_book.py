#!/usr/bin/python3
"""Makes the book: colouring pages from public-domain clip art, for free
painting outside the rescue story.

Each page's source is a drawing from Debian's openclipart-svg package,
copied into tools/pages/art/book/<Name>.svg by --import (which checks that
the file's metadata dedicates it to the public domain and records it in
content/CREDITS). Making a page: the page maker (tools/pages/make_page.py)
turns the drawing into line art (tools/pages/clipart.py), frames it and
finds its regions, and the page lands in content/pages/book/<Name>/ with its
configuration (page name "Book-<Name>"), manifest and a thumbnail of its
lines for the page picker (<Name>-Thumb.png). content/pages/book/book.json
lists the pages in order for the picker; content/pages/book/book.manifest
gives the thumbnails their catalog entries ("Book/Thumbs/<Name>-Thumb",
label "book-thumbs"), which the picker loads them by.

    tools/pages/make_book.py --import       # copy the sources from /usr/share/openclipart/svg (scripts/deps --tools)
    tools/pages/make_book.py                # make every page
    tools/pages/make_book.py --sheet DIR    # also write contact sheets of the pages' regions
"""
import argparse
import json
import multiprocessing
import os
import re
import shutil
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "common"))
sys.path.insert(0, HERE)
import clipart  # noqa: E402
import make_page  # noqa: E402
import preview  # noqa: E402
from art import compact_png_bytes, write_file  # noqa: E402
from book_pages import PAGES  # noqa: E402

CLIPART = "/usr/share/openclipart/svg"
ART = os.path.join(HERE, "art", "book")
CONTENT = os.path.join(ROOT, "content")
CREDITS = os.path.join(CONTENT, "CREDITS")
SIZE = (640, 480)
THUMB = (200, 150)  # the page picker's card
CREDITS_HEAD = "Book pages"


def import_sources():
    lines, texts = [], {}
    for name, theme, source in PAGES:
        with open(os.path.join(CLIPART, source), encoding="utf-8", errors="replace") as f:
            texts[name] = f.read()
    unmarked = [source for name, _, source in PAGES if clipart.licence(texts[name]) != "public domain"]
    if unmarked:
        sys.exit("[make_book] not marked public domain in their metadata; leave them out: " + ", ".join(unmarked))
    for name, theme, source in PAGES:
        path = os.path.join(CLIPART, source)
        title, creator = clipart.credit(texts[name])
        os.makedirs(ART, exist_ok=True)
        shutil.copyfile(path, os.path.join(ART, name + ".svg"))
        # The CREDITS entry format: "  Name: origin (title, by author), licence".
        lines.append("  %s: %s (%s, by %s), public domain" % (name, source, title or "untitled",
                                                              creator or "an unnamed author"))
    with open(CREDITS, encoding="utf-8") as f:
        credits = f.read()
    # The book's section is replaced; every other section stays where it is.
    section = re.compile(r"\n*%s\n-+\n.*?(?=\n\n[^\n]+\n-+\n|\Z)" % CREDITS_HEAD, re.S)
    rest = section.search(credits)
    after = credits[rest.end():] if rest else ""
    credits = (credits[:rest.start()] if rest else credits).rstrip("\n")
    credits += ("\n\n%s\n%s\n"
                "Entries: content/pages/book/{}/*\n"
                "License: public-domain\n"
                "Drawings from Debian's package openclipart-svg (files below /usr/share/openclipart/svg/),\n"
                "each marked in its metadata as dedicated to the public domain (Creative Commons\n"
                "Public Domain Dedication, see /usr/share/doc/openclipart-svg/copyright). Copied\n"
                "into tools/pages/art/book/ and simplified into line art by tools/pages/make_book.py.\n"
                % (CREDITS_HEAD, "-" * len(CREDITS_HEAD)) + "\n".join(lines) + "\n" + after)
    write_file(CREDITS, credits.encode())
    print("[make_book] %d sources imported" % len(PAGES))


def make(name):
    """The page maker on the drawing itself: it converts the clip art to line art."""
    return make_page.make_page(os.path.join(ART, name + ".svg"), name, make_page.Options(size=SIZE))


def write_thumb(name, outline):
    """<Name>-Thumb.png: the page's lines at the page picker's card size."""
    from PIL import Image
    alpha = Image.fromarray(outline[:, :, 3]).resize(THUMB, Image.LANCZOS)
    thumb = np.zeros((THUMB[1], THUMB[0], 4), dtype=np.uint8)
    thumb[:, :, :3] = make_page.LINE_COLOUR
    thumb[:, :, 3] = np.asarray(alpha)
    write_file(os.path.join(CONTENT, "pages", "book", name, name + "-Thumb.png"), compact_png_bytes(thumb))


def write_thumb_manifest():
    write_file(os.path.join(CONTENT, "pages", "book", "book.manifest"),
               b"# The page picker's thumbnails (made by tools/pages/make_book.py).\n"
               b"Book/Thumbs/{stem} | Texture | pages/book/*/*-Thumb.png | book-thumbs\n")


def make_or_refuse(name):
    """(pictures, report) of one page, or (None, reason): pages are made in parallel."""
    try:
        return make(name)
    except make_page.PageRefused as e:
        return None, str(e)


def sheets(tiles, folder):
    for n in range(0, len(tiles), 8):
        group = tiles[n:n + 8]
        rows = [np.hstack(group[i:i + 4] + [np.full_like(group[0], 255)] * (4 - len(group[i:i + 4])))
                for i in range(0, len(group), 4)]
        write_file(os.path.join(folder, "book-%02d.png" % (n // 8)), compact_png_bytes(np.vstack(rows)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--import", dest="import_", action="store_true", help="copy the sources and credit them")
    parser.add_argument("--sheet", help="folder for contact sheets")
    args = parser.parse_args()
    if args.import_:
        import_sources()
    index, tiles, refused = [], [], 0
    with multiprocessing.Pool(min(6, os.cpu_count() or 1)) as pool:
        made = pool.map(make_or_refuse, [name for name, _, _ in PAGES])
    for (name, theme, _), (images, report) in zip(PAGES, made):
        if images is None:
            print("[make_book] %s: refused: %s" % (name, report), file=sys.stderr)
            refused += 1
            continue
        make_page.write_page(images, "pages/book/" + name, name,
                             {"name": "Book-" + name, "shape": "Rectangular"}, labels=("pages", "book"))
        write_thumb(name, images["Outline"])
        index.append({"name": name, "theme": theme, "page": "Pages/book/%s/%s" % (name, name)})
        tiles.append(preview.composite(images))
        print(report)
    write_file(os.path.join(CONTENT, "pages", "book", "book.json"),
               (json.dumps({"pages": index}, indent=2) + "\n").encode())
    write_thumb_manifest()
    if args.sheet:
        sheets(tiles, args.sheet)
    return 1 if refused else 0


if __name__ == "__main__":
    sys.exit(main())
