#!/usr/bin/python3
"""Checks a page by filling every region once, two ways:

1. In the game: writes a headless script that picks the bucket and taps the
   middle of every region with the palette's colours in turn, then takes a
   screenshot (run it with marrowfen --headless --script FILE).
2. By itself: fills the region map the way the region shader does (every
   pixel of the tapped region's colour, inside the mask) and lays the
   outline over it, to compare with the screenshot.

    tools/pages/fill_check.py content/pages/characters/Nib/Nib --size 1024x768 \
        --script /tmp/nib.json --screenshot /tmp/nib-game.png --picture /tmp/nib-sim.png
    tools/pages/fill_check.py content/pages/book/Cat/Cat --book-leaf 0 --script /tmp/cat.json  # --scene s05_Book
"""
import argparse
import json
import os
import re
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
sys.path.insert(0, HERE)
from art import compact_png_bytes, read_image, write_file  # noqa: E402
from regions import NEIGHBOURS, shift  # noqa: E402

PALETTE_SOURCE = os.path.join(HERE, "..", "..", "game", "scenes", "detail", "painting_scene_ui.cpp")


def game_palette(source=PALETTE_SOURCE):
    """The painting screen's colours, read from the game's own source (the
    buttons are named Paint-<colour>), so a tap never asks for a colour the
    palette lacks."""
    with open(source, encoding="utf-8") as f:
        found = re.search(r'kPaletteColours\s*=\s*"([^"]+)"', f.read())
    if not found:
        raise SystemExit("[fill_check] no kPaletteColours in %s" % source)
    return found.group(1).split(",")


PALETTE = game_palette()
PAGE_CENTRE = (-24, 28)  # world position of the page in the painting scene, laid out for 768 rows


def region_points(regions, mask):
    """(colour, x, y) per region: its pixel farthest from its edge (top-row-first pixels)."""
    packed = regions.view(np.uint32)[:, :, 0]
    inside = mask[:, :, 3] > 0
    points = []
    for colour in np.unique(packed[inside]):
        area = (packed == colour) & inside
        deepest = area
        while True:
            eroded = deepest.copy()
            for dy, dx in NEIGHBOURS:
                eroded &= shift(deepest, dy, dx, False)
            if not eroded.any():
                break
            deepest = eroded
        ys, xs = np.nonzero(deepest)
        points.append((int(colour), int(xs[len(xs) // 2]), int(ys[len(ys) // 2])))
    return points


def simulate(regions, mask, outline, points):
    packed = regions.view(np.uint32)[:, :, 0]
    inside = mask[:, :, 3] > 0
    out = np.zeros(outline.shape, dtype=np.float64)
    out[:, :, :3] = 255
    out[:, :, 3] = 255
    out[~inside, :3] = 0
    for n, (colour, _, _) in enumerate(points):
        hexa = PALETTE[n % len(PALETTE)]
        rgb = [int(hexa[i:i + 2], 16) for i in (1, 3, 5)]
        out[(packed == colour) & inside, :3] = rgb
    a = outline[:, :, 3:4] / 255.0
    out[:, :, :3] = out[:, :, :3] * (1 - a) + outline[:, :, :3] * a
    return np.round(out).astype(np.uint8)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("page", help="path prefix of the page's pictures, e.g. content/pages/book/Cat/Cat")
    parser.add_argument("--size", default="1024x768")
    parser.add_argument("--script")
    parser.add_argument("--screenshot", default="fill.png")
    parser.add_argument("--picture")
    parser.add_argument("--book-leaf", type=int, help="a book page: the picker's leaf it is on")
    args = parser.parse_args()
    regions, mask, outline = (read_image(args.page + "-%s.png" % k) for k in ("Regions", "Mask", "Outline"))
    points = region_points(regions, mask)
    h, w = regions.shape[:2]
    sw, sh = (int(v) for v in args.size.split("x"))
    scale = sh / 768.0
    steps = []
    if args.book_leaf is not None:
        # Through the page picker (start the run with --scene s05_Book).
        name = os.path.basename(args.page)
        steps += [{"expect": {"object": "BookNext", "within": 5}}, {"wait": 1.5}]
        steps += [{"tap": "BookNext"}, {"waitFrames": 2}] * args.book_leaf
        steps += [{"tap": "BookPage-" + name}]
    steps += [{"expect": {"log": ">>>>>>>>>>>>>>>>>>> painting complete", "within": 8}}, {"wait": 2.5},
              {"tap": "Tool-Bucket"}]
    for n, (_, x, y) in enumerate(points):
        wx = PAGE_CENTRE[0] - w / 2.0 + x + 0.5
        wy = PAGE_CENTRE[1] + h / 2.0 - y - 0.5
        steps += [{"tap": "Paint-" + PALETTE[n % len(PALETTE)]},
                  {"tap": [round(sw / 2.0 + wx * scale, 1), round(sh / 2.0 + wy * scale, 1)]}, {"waitFrames": 34}]
    steps += [{"waitFrames": 10}, {"screenshot": args.screenshot}, {"quit": True}]
    if args.script:
        write_file(args.script, (json.dumps({"steps": steps}, indent=1) + "\n").encode())
    if args.picture:
        write_file(args.picture, compact_png_bytes(simulate(regions, mask, outline, points)))
    print("%s: %d regions" % (args.page, len(points)))


if __name__ == "__main__":
    main()
