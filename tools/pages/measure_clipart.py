#!/usr/bin/python3
"""Measures the page maker on simple clip art nobody here picked.

A seeded random sample of Debian's openclipart-svg (scripts/deps --tools
installs it below /usr/share/openclipart/svg) goes through the page maker
at the book's page size, and every page made is checked with the rules
every shipped page must pass (tools/pages/check_pages.py: no leak into the
background, three or more figure regions, room for a finger everywhere).

"Simple clip art" is fixed here, before and apart from anything the page
maker does; it reads only the file, never the page maker's result:

  - a drawing of a thing a child colours: a file below animals/, buildings/,
    food/, people/, plants/, transportation/ or recreation/toys/;
  - not one of the book's sources (tools/pages/book_pages.py), by path or
    by identical content;
  - no embedded raster picture (<image>) and no text (<text>, <flowRoot>);
  - at most MAX_BYTES bytes and at most MAX_SHAPES drawn shapes (path,
    rect, circle, ellipse, polygon, polyline, line, use), the size of a
    drawing, not of a poster or a map.

It prints one line per drawing (to stderr with --verbose), then the share
that became sound pages, the median figure regions of those pages (and of
every page made), the slowest and the median time per page, and the
refusal and check problems counted by reason. With --sheet DIR it writes
contact sheets: each drawing as rendered beside its page (region map under
the lines), to judge by eye.

    tools/pages/measure_clipart.py                       # seed 1, 150 drawings
    tools/pages/measure_clipart.py --seed 7 --count 100 --sheet /tmp/sheets
"""
import argparse
import hashlib
import multiprocessing
import os
import random
import re
import statistics
import sys
import time

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
sys.path.insert(0, HERE)
import check_pages  # noqa: E402
import clipart  # noqa: E402
import make_page  # noqa: E402
import preview  # noqa: E402
from art import compact_png_bytes, write_file  # noqa: E402
from book_pages import PAGES  # noqa: E402

CLIPART = "/usr/share/openclipart/svg"
FOLDERS = ("animals", "buildings", "food", "people", "plants", "transportation", "recreation/toys")
MAX_BYTES = 60000
MAX_SHAPES = 150
SIZE = (640, 480)
SHAPE = re.compile(r"<(?:\w+:)?(?:path|rect|circle|ellipse|polygon|polyline|line|use)\b")
TEXT = re.compile(r"<(?:\w+:)?(?:text|flowRoot)\b")


def simple(path, book_hashes):
    """True when the file meets the criteria above (the file alone decides)."""
    if os.path.getsize(path) > MAX_BYTES:
        return False
    with open(path, "rb") as f:
        data = f.read()
    if hashlib.sha256(data).hexdigest() in book_hashes:
        return False
    text = re.sub(r"<metadata.*?</metadata>", "", data.decode("utf-8", errors="replace"), flags=re.S | re.I)
    _, images = clipart.elements(text)
    return not images and not TEXT.search(text) and len(SHAPE.findall(text)) <= MAX_SHAPES


def candidates(root=CLIPART):
    book = set(source for _, _, source in PAGES)
    hashes = set()
    for source in book:
        try:
            with open(os.path.join(root, source), "rb") as f:
                hashes.add(hashlib.sha256(f.read()).hexdigest())
        except OSError:
            pass
    found = []
    for folder in FOLDERS:
        for base, dirs, files in os.walk(os.path.join(root, folder)):
            dirs.sort()
            for name in sorted(files):
                path = os.path.join(base, name)
                rel = os.path.relpath(path, root)
                if name.endswith(".svg") and rel not in book and simple(path, hashes):
                    found.append(rel)
    return sorted(found)


def measure(rel):
    """(rel, None or problems list, figure regions or None, seconds, pictures or None)."""
    start = time.monotonic()
    try:
        images, report = make_page.make_page(os.path.join(CLIPART, rel), "Sample", make_page.Options(size=SIZE))
    except make_page.PageRefused as e:
        seen = getattr(e, "pictures", None)
        return rel, ["refused: " + str(e)], None, time.monotonic() - start, seen and preview.composite(seen)
    seconds = time.monotonic() - start
    problems, figures = check_pages.check(check_pages.Page(images["Regions"], images["Mask"], images["Outline"]))
    return rel, problems, figures["figure"], seconds, preview.composite(images)


def reason_of(problem):
    """A problem line without its numbers, so alike ones count together."""
    text = re.sub(r"\(\d+, \d+\)", "(x, y)", problem)
    text = re.sub(r"\d+(\.\d+)?", "N", text)
    return text[:110]


def tile(rel, composite, status, size=(320, 240)):
    from PIL import Image, ImageDraw
    left = Image.new("RGBA", size, (255, 255, 255, 255))
    try:
        art = Image.fromarray(clipart.render(os.path.join(CLIPART, rel), size[0], size[1]))
        left.paste(art, ((size[0] - art.width) // 2, (size[1] - art.height) // 2), art)
    except make_page.PageRefused:
        pass  # the status line says why
    right = Image.new("RGBA", size, (235, 235, 235, 255))
    if composite is not None:
        right = Image.fromarray(composite).resize(size, Image.LANCZOS)
    both = Image.new("RGBA", (2 * size[0] + 6, size[1] + 28), (255, 255, 255, 255))
    both.paste(left, (0, 0))
    both.paste(right, (size[0] + 6, 0))
    d = ImageDraw.Draw(both)
    d.text((4, size[1] + 2), rel[-60:], fill=(0, 0, 0, 255))
    d.text((4, size[1] + 14), status[:100], fill=(160, 0, 0, 255) if status.startswith("x") else (0, 110, 0, 255))
    return np.asarray(both)


def write_sheets(results, folder, per_sheet=12):
    os.makedirs(folder, exist_ok=True)
    tiles = []
    for rel, problems, figure, seconds, composite in results:
        status = ("ok  %d figure regions, %.1f s" % (figure, seconds)) if not problems else "x " + problems[0]
        tiles.append(tile(rel, composite, status))
    for n in range(0, len(tiles), per_sheet):
        group = tiles[n:n + per_sheet]
        group += [np.full_like(group[0], 255)] * (-len(group) % 2)
        rows = [np.hstack([group[i], np.full((group[i].shape[0], 12, 4), 255, np.uint8), group[i + 1]])
                for i in range(0, len(group), 2)]
        write_file(os.path.join(folder, "sample-%02d.png" % (n // per_sheet)), compact_png_bytes(np.vstack(rows)))


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--count", type=int, default=150)
    parser.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    parser.add_argument("--sheet", help="folder for contact sheets")
    parser.add_argument("--verbose", action="store_true", help="one line per drawing")
    parser.add_argument("--only", nargs="*", help="these files (below the package's svg folder) instead of a sample")
    args = parser.parse_args(argv)
    if not os.path.isdir(CLIPART):
        print("[measure_clipart] %s is missing: scripts/deps --tools installs openclipart-svg" % CLIPART,
              file=sys.stderr)
        return 1
    if args.only:
        sample = args.only
    else:
        pool = candidates()
        sample = random.Random(args.seed).sample(pool, min(args.count, len(pool)))
        print("[measure_clipart] seed %d: %d of %d simple drawings" % (args.seed, len(sample), len(pool)))
    with multiprocessing.Pool(args.jobs) as workers:
        results = workers.map(measure, sample, chunksize=1)
    sound = [r for r in results if not r[1]]
    made = [r for r in results if r[2] is not None]
    reasons = {}
    for rel, problems, figure, seconds, _ in results:
        if args.verbose:
            print("[measure_clipart] %s: %s, %.1f s" % (rel, "; ".join(problems) or "%d figure regions" % figure,
                                                        seconds), file=sys.stderr)
        for p in set(reason_of(p) for p in problems):
            reasons[p] = reasons.get(p, 0) + 1
    times = [r[3] for r in results]
    slowest = max(results, key=lambda r: r[3])
    print("[measure_clipart] sound pages: %d of %d (%.0f %%)" % (len(sound), len(results),
                                                               100.0 * len(sound) / max(1, len(results))))
    print("[measure_clipart] median figure regions: %s on sound pages, %s on every page made" % (
        statistics.median([r[2] for r in sound]) if sound else "-",
        statistics.median([r[2] for r in made]) if made else "-"))
    print("[measure_clipart] time per page: median %.1f s, slowest %.1f s (%s), %d side by side"
          % (statistics.median(times), slowest[3], slowest[0], args.jobs))
    for reason, n in sorted(reasons.items(), key=lambda rn: (-rn[1], rn[0])):
        print("[measure_clipart] %3d  %s" % (n, reason))
    if args.sheet:
        write_sheets(results, args.sheet)
    return 0


if __name__ == "__main__":
    sys.exit(main())
