#!/usr/bin/python3
"""Fills every region of book pages with the game's own bucket and checks
that the game painted exactly what the region map says.

One headless run of the game (--scene s05_Book) opens the pages through the
page picker one after the other; on each it picks the bucket, taps the
deepest point of every region with the palette's colours in turn
(tools/pages/fill_check.py) and takes a screenshot, then goes back to the
picker. Afterwards, for every region, the screenshot's pixels inside it
(away from its lines) must show its own colour: a region the bucket left
blank, filled past its lines or filled with a neighbour's tap fails.

    tools/pages/bucket_check.py --game build/asan/game/marrowfen --first 0 --count 12
    tools/pages/bucket_check.py --game ... --pages Pig,Cow --keep /tmp/shots
    tools/pages/bucket_check.py --game ... --character-page   # the square page the painting scene opens
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "common"))
sys.path.insert(0, HERE)
from art import read_image  # noqa: E402
from fill_check import PAGE_CENTRE, PALETTE, region_points  # noqa: E402
from regions import NEIGHBOURS, shift  # noqa: E402

SCREEN = (512, 384)   # half the reference size: a page pixel is a quarter of a screen pixel
PER_LEAF = 12         # the page picker's cards on a leaf
TOLERANCE = 24        # per channel, for the lines' soft edges scaled down
MIN_SHARE = 0.9       # of a region's inner pixels that must show its colour


def page_taps(prefix, width, height):
    """(points, screen taps) of a page's regions at the check's screen size."""
    regions, mask = read_image(prefix + "-Regions.png"), read_image(prefix + "-Mask.png")
    points = region_points(regions, mask)
    scale = SCREEN[1] / 768.0
    taps = []
    for _, x, y in points:
        wx = PAGE_CENTRE[0] - width / 2.0 + x + 0.5
        wy = PAGE_CENTRE[1] + height / 2.0 - y - 0.5
        taps.append([round(SCREEN[0] / 2.0 + wx * scale, 1), round(SCREEN[1] / 2.0 + wy * scale, 1)])
    return points, taps


def script(pages, book, shots):
    """The headless script: every page in `pages` (indexes into the book) in turn."""
    steps = [{"expect": {"object": "BookNext", "within": 6}}, {"wait": 1.0}]
    steps += [{"tap": "BookNext"}, {"waitFrames": 2}] * (pages[0] // PER_LEAF)
    for n, index in enumerate(pages):
        name, prefix, (_, taps) = book[index]
        if n and index // PER_LEAF != pages[n - 1] // PER_LEAF:
            steps += [{"expect": {"object": "BookNext", "within": 8}}, {"wait": 0.5}]
            steps += [{"tap": "BookNext"}, {"waitFrames": 2}] * (index // PER_LEAF - pages[n - 1] // PER_LEAF)
        steps += [{"expect": {"object": "BookPage-" + name, "within": 6}}, {"wait": 0.5},
                  {"tap": "BookPage-" + name},
                  {"expect": {"log": ">>>>>>>>>>>>>>>>>>> painting complete", "within": 8}}, {"wait": 2.5},
                  {"tap": "Tool-Bucket"}]
        for k, tap in enumerate(taps):
            steps += [{"tap": "Paint-" + PALETTE[k % len(PALETTE)]}, {"tap": tap}, {"waitFrames": 30}]
        steps += [{"waitFrames": 6}, {"screenshot": os.path.join(shots, name + ".png")}, {"tap": "Back"}]
    steps += [{"expect": {"object": "BookPage-" + book[pages[-1]][0], "within": 8}}, {"quit": True}]
    return {"steps": steps}


def compare(prefix, points, shot):
    """Problems of one page: regions whose inner pixels on screen are not their colour."""
    regions, mask = read_image(prefix + "-Regions.png"), read_image(prefix + "-Mask.png")
    outline = read_image(prefix + "-Outline.png")
    h, w = regions.shape[:2]
    packed = regions.view(np.uint32)[:, :, 0]
    scale = SCREEN[1] / 768.0
    # Page pixel (x, y) shows at screen pixel (left + x * scale, top + y * scale), rows from the top.
    left = SCREEN[0] / 2.0 + (PAGE_CENTRE[0] - w / 2.0) * scale
    top = SCREEN[1] / 2.0 - (PAGE_CENTRE[1] + h / 2.0) * scale
    problems = []
    clear = (outline[:, :, 3] == 0) & (mask[:, :, 3] > 0)
    for k, (colour, _, _) in enumerate(points):
        inner = (packed == colour) & clear
        for _ in range(4):  # keep away from the lines and the region's edge
            for dy, dx in NEIGHBOURS:
                inner &= shift(inner, dy, dx, False)
        ys, xs = np.nonzero(inner)
        if not len(xs):
            continue
        sx = np.clip((left + (xs + 0.5) * scale).astype(int), 0, shot.shape[1] - 1)
        sy = np.clip((top + (ys + 0.5) * scale).astype(int), 0, shot.shape[0] - 1)
        want = np.array([int(PALETTE[k % len(PALETTE)][i:i + 2], 16) for i in (1, 3, 5)])
        seen = shot[sy, sx, :3].astype(int)
        share = float((np.abs(seen - want).max(axis=1) <= TOLERANCE).mean())
        if share < MIN_SHARE:
            got = np.median(seen, axis=0).astype(int)
            problems.append("region %d at (%d, %d): %.0f %% shows %s, mostly #%02X%02X%02X" % (
                k, xs.mean(), ys.mean(), 100 * share, PALETTE[k % len(PALETTE)], *got))
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", required=True, help="the marrowfen program")
    parser.add_argument("--first", type=int, default=0, help="index of the first page in the book")
    parser.add_argument("--count", type=int, default=0, help="pages from there (0: to the end)")
    parser.add_argument("--pages", help="page names, comma-separated, instead of --first/--count")
    parser.add_argument("--keep", help="folder to keep the screenshots and the script in")
    parser.add_argument("--character-page", action="store_true",
                        help="instead, the page the painting scene opens by itself (Colonel Wemby's, square)")
    args = parser.parse_args()
    if args.character_page:
        return check_pages_run(args, [("Colonel_Wemby", os.path.join(ROOT, "content", "pages", "characters",
                                                                     "Colonel_Wemby", "Colonel_Wemby"))],
                               "s04_Painting", lambda book, shots: character_script(book, shots))
    with open(os.path.join(ROOT, "content", "pages", "book", "book.json"), encoding="utf-8") as f:
        entries = json.load(f)["pages"]
    names = [e["name"] for e in entries]
    if args.pages:
        wanted = args.pages.split(",")
        unknown = [n for n in wanted if n not in names]
        if unknown:
            print("[bucket_check] not in the book: %s" % ", ".join(unknown), file=sys.stderr)
            return 1
        indexes = sorted(names.index(n) for n in wanted)
    else:
        end = len(names) if not args.count else min(len(names), args.first + args.count)
        indexes = list(range(args.first, end))
    if not indexes:
        print("[bucket_check] no pages chosen", file=sys.stderr)
        return 1
    pages = []
    for i in indexes:
        pages.append((names[i], os.path.join(ROOT, "content", entries[i]["page"].replace("Pages/", "pages/", 1))))
    return check_pages_run(args, pages, "s05_Book", lambda book, shots: script(indexes, dict(zip(indexes, book)),
                                                                                 shots))


def character_script(book, shots):
    """The painting scene's own page: bucket, every region, a screenshot."""
    name, _, (_, taps) = book[0]
    steps = [{"expect": {"log": ">>>>>>>>>>>>>>>>>>> painting complete", "within": 8}}, {"wait": 2.5},
             {"tap": "Tool-Bucket"}]
    for k, tap in enumerate(taps):
        steps += [{"tap": "Paint-" + PALETTE[k % len(PALETTE)]}, {"tap": tap}, {"waitFrames": 30}]
    steps += [{"waitFrames": 6}, {"screenshot": os.path.join(shots, name + ".png")}, {"quit": True}]
    return {"steps": steps}


def check_pages_run(args, pages, scene, make_script):
    """Runs the game once on `pages` [(name, prefix)] and compares every screenshot."""
    book = []
    for name, prefix in pages:
        h, w = read_image(prefix + "-Mask.png").shape[:2]
        book.append((name, prefix, page_taps(prefix, w, h)))
    with tempfile.TemporaryDirectory() as tmp:
        folder = args.keep or tmp
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, "bucket_check.json")
        with open(path, "w", encoding="utf-8") as f:
            json.dump(make_script(book, folder), f, indent=1)
        log = os.path.join(folder, "run.log")
        command = [args.game, "--headless", "--size", "%dx%d" % SCREEN, "--scene", scene,
                   "--data-dir", os.path.join(folder, "data"), "--script", path, "--log", log]
        done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if done.returncode != 0:
            print("[bucket_check] the game ended with status %d; see %s" % (done.returncode, log), file=sys.stderr)
            if not args.keep:
                with open(log, encoding="utf-8", errors="replace") as f:
                    sys.stderr.write("".join(f.readlines()[-15:]))
            return 1
        failed = 0
        for name, prefix, (points, _) in book:
            problems = compare(prefix, points, read_image(os.path.join(folder, name + ".png")))
            print("[bucket_check] %s: %d regions filled%s" % (name, len(points), ": FAILS" if problems else ""))
            for p in problems:
                print("[bucket_check] %s: %s" % (name, p), file=sys.stderr)
            failed += bool(problems)
    print("[bucket_check] %d of %d pages filled as their region maps say" % (len(book) - failed, len(book)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
