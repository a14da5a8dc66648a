#!/usr/bin/python3
"""Checks that every shipped colouring page holds a fill, from its pictures alone.

A page is the three pictures <prefix>-Outline.png, -Mask.png and
-Regions.png (what the game loads). For every canvas of every painting page
in content/catalog.json (the book and the characters' pages), or every page
found below the folders given, it checks:

  - the region map and the mask agree: a region colour on every page pixel,
    black everywhere else, and every region one connected area;
  - the figure does not leak: at most MAX_LEAK of the paper inside the
    drawing's silhouette (what its lines enclose, the frame left out) belongs
    to the page's background (the regions along the frame that lie mostly
    outside the silhouette);
  - the figure is at least MIN_FIGURE regions;
  - every region has room for a finger: a disc FINGER pixels across fits
    in it (its paper and its half of the lines, as the bucket fills it).

It prints one line per page and one per problem, and exits 1 when any page
fails.

    tools/pages/check_pages.py                     # every shipped page
    tools/pages/check_pages.py content/pages/book  # only the book
"""
import glob
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "common"))
sys.path.insert(0, HERE)
from art import read_image  # noqa: E402
from regions import across, background_share, dilate, figure_silhouette, label  # noqa: E402

MAX_LEAK = 0.05
MIN_FIGURE = 3
FINGER = 20
FRAME_BAND = 8  # pixels inside the mask's edge that belong to the frame's line


class Page:
    """A page's pictures as arrays: labels (-1 off the page), ink, the page mask."""

    def __init__(self, regions, mask, outline):
        self.on_page = mask[:, :, 3] > 0
        packed = regions.astype(np.uint32)
        packed = (packed[:, :, 0] << 16) | (packed[:, :, 1] << 8) | packed[:, :, 2]
        colours, labels = np.unique(packed, return_inverse=True)
        self.labels = labels.reshape(packed.shape).astype(np.int32)
        self.black = np.flatnonzero(colours == 0)
        self.count = len(colours)
        self.lines = outline[:, :, 3] >= 128

    @classmethod
    def read(cls, prefix):
        return cls(*(read_image("%s-%s.png" % (prefix, kind)) for kind in ("Regions", "Mask", "Outline")))


def check(page):
    """(problems, figures): a list of what is wrong, and the measures
    {"regions", "figure", "leak", "narrowest"}."""
    problems = []
    labels, on_page = page.labels, page.on_page
    black = set(page.black.tolist())
    off = np.isin(labels, list(black))
    if (off & on_page).any():
        problems.append("%d page pixels have no region (black in the region map)" % int((off & on_page).sum()))
    if (~off & ~on_page).any():
        problems.append("%d pixels off the page have a region colour" % int((~off & ~on_page).sum()))
    ids = [k for k in range(page.count) if k not in black and (labels[on_page] == k).any()]
    labels = np.where(on_page, labels, -1)
    for k in ids:
        pieces = label(labels == k)[1]
        if pieces != 1:
            problems.append("region %06x is in %d pieces" % (int(k), pieces))
    # The background: regions along the mask's edge, mostly outside the silhouette.
    edge = dilate(~on_page, FRAME_BAND) & on_page
    silhouette = figure_silhouette(page.lines & on_page & ~edge, 3) & on_page
    paper = ~page.lines & on_page
    along = set(np.unique(labels[edge & (labels >= 0)]).tolist())
    total = np.bincount(labels[paper], minlength=page.count)
    inside = np.bincount(labels[paper & silhouette], minlength=page.count)
    background = set(k for k in along if inside[k] * 2 < total[k] or not total[k])
    leak = background_share(labels, background, paper, silhouette)
    if leak > MAX_LEAK:
        problems.append("the figure leaks: %.0f %% of its paper fills with the background" % (100 * leak))
    figure = [k for k in ids if k not in background]
    if len(figure) < MIN_FIGURE:
        problems.append("the figure is only %d region(s), at least %d wanted" % (len(figure), MIN_FIGURE))
    size = across(labels, on_page, page.count, FINGER + 2)
    narrow = [k for k in ids if size[k] < FINGER]
    for k in narrow:
        ys, xs = np.nonzero(labels == k)
        problems.append("region at (%d, %d) is %d px across: no room for a finger (%d)"
                        % (xs.mean(), ys.mean(), size[k], FINGER))
    narrowest = int(min(size[k] for k in ids)) if ids else 0
    return problems, {"regions": len(ids), "figure": len(figure), "leak": leak, "narrowest": narrowest}


def shipped_pages(content):
    """Prefixes of the pictures of every canvas of every painting page the
    catalog lists (type PaintingPageConfig): what the game can show a child."""
    import json
    with open(os.path.join(content, "catalog.json"), encoding="utf-8") as f:
        assets = json.load(f)["assets"]
    files = {a["address"]: a["file"] for a in assets}
    found = set()
    for a in assets:
        if a["type"] != "PaintingPageConfig":
            continue
        with open(os.path.join(content, a["file"]), encoding="utf-8") as f:
            config = json.load(f)
        for canvas in config.get("canvases", []):
            regions = files.get(canvas.get("regionTexture"))
            if not regions or not regions.endswith("-Regions.png"):
                found.add(os.path.join(content, a["file"]) + " (its region map is not in the catalog)")
                continue
            found.add(os.path.join(content, regions[:-len("-Regions.png")]))
    return sorted(found)


def page_prefixes(folders):
    found = []
    for folder in folders:
        for regions in sorted(glob.glob(os.path.join(folder, "**", "*-Regions.png"), recursive=True)):
            found.append(regions[:-len("-Regions.png")])
    return found


def main(argv=None):
    folders = argv if argv is not None else sys.argv[1:]
    prefixes = page_prefixes(folders) if folders else shipped_pages(os.path.join(ROOT, "content"))
    if not prefixes:
        print("[check_pages] no pages below %s" % ", ".join(folders), file=sys.stderr)
        return 1
    failed = 0
    for prefix in prefixes:
        name = os.path.relpath(prefix, ROOT)
        try:
            problems, figures = check(Page.read(prefix))
        except (OSError, ValueError) as e:
            problems, figures = ["unreadable: %s" % e], None
        if figures:
            print("[check_pages] %s: %d regions, %d in the figure, %.1f %% leak, narrowest %d px%s" % (
                name, figures["regions"], figures["figure"], 100 * figures["leak"], figures["narrowest"],
                "" if not problems else ": FAILS"))
        for p in problems:
            print("[check_pages] %s: %s" % (name, p), file=sys.stderr)
        failed += bool(problems)
    print("[check_pages] %d of %d pages pass" % (len(prefixes) - failed, len(prefixes)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
