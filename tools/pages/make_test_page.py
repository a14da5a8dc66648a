#!/usr/bin/env python3
"""Regenerates the test page of the canvas demo: its pictures and its page configuration.

The source is tools/pages/test_page.json: per canvas a size, a line width and
a list of closed shapes (rectangles, circles, polygons) painted in order. From
one painted map of shape ids the tool derives all three pictures, so they
always agree:

  <Canvas>-Outline.png  dark anti-aliased lines on every border between areas
  <Canvas>-Mask.png     the silhouette: opaque white inside the shapes, clear outside
  <Canvas>-Regions.png  one flat opaque colour per enclosed area (4-connected),
                        black for the area outside every shape

and content/pages/<Page>.json, the page configuration that refers to the
pictures by address. PNG writing: tools/common/art.py. Line art from
other sources goes through the page maker, tools/pages/make_page.py.

    tools/pages/make_test_page.py            # writes content/pages
    tools/pages/make_test_page.py --check    # also prints the areas of every canvas
"""
import argparse
import json
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SOURCE = os.path.join(ROOT, "tools", "pages", "test_page.json")
OUT = os.path.join(ROOT, "content", "pages")
LINE_COLOUR = (43, 30, 24)
sys.path.insert(0, os.path.join(ROOT, "tools", "common"))
from art import row_spans, write_png  # noqa: E402


def spans(shape, width, height):
    """Yields (y, x0, x1): pixels x0..x1-1 of row y whose centres lie inside the shape."""
    kind = shape["kind"]
    if kind == "rect":
        (ax, ay), (sw, sh) = shape["at"], shape["size"]
        for y in range(max(0, ay), min(height, ay + sh)):
            yield y, max(0, ax), min(width, ax + sw)
    elif kind == "circle":
        (cx, cy), r = shape["centre"], shape["radius"]
        for y in range(max(0, int(cy - r)), min(height, int(cy + r) + 1)):
            dy = y + 0.5 - cy
            if abs(dy) > r:
                continue
            half = math.sqrt(r * r - dy * dy)
            x0, x1 = math.ceil(cx - half - 0.5), math.floor(cx + half - 0.5) + 1
            if x1 > x0:
                yield y, max(0, x0), min(width, x1)
    elif kind == "polygon":
        pts = shape["points"]
        ys = [p[1] for p in pts]
        for y in range(max(0, int(min(ys))), min(height, int(max(ys)) + 1)):
            for a, b in row_spans(pts, y + 0.5):
                xa, xb = math.ceil(a - 0.5), math.floor(b - 0.5) + 1
                if xb > xa:
                    yield y, max(0, xa), min(width, xb)
    else:
        raise ValueError("unknown shape kind %r" % kind)


def paint_ids(canvas):
    width, height = canvas["size"]
    ids = [0] * (width * height)
    for index, shape in enumerate(canvas["shapes"], start=1):
        for y, x0, x1 in spans(shape, width, height):
            row = y * width
            ids[row + x0:row + x1] = [index] * (x1 - x0)
    return ids


def label_areas(ids, width, height):
    """4-connected areas of equal shape id; returns (labels, count, the id of each area)."""
    labels = [-1] * (width * height)
    area_ids = []
    for start in range(width * height):
        if labels[start] >= 0:
            continue
        label, sid = len(area_ids), ids[start]
        area_ids.append(sid)
        labels[start] = label
        stack = [start]
        while stack:
            p = stack.pop()
            x, y = p % width, p // width
            for q, ok in ((p - 1, x > 0), (p + 1, x < width - 1), (p - width, y > 0), (p + width, y < height - 1)):
                if ok and labels[q] < 0 and ids[q] == sid:
                    labels[q] = label
                    stack.append(q)
    return labels, len(area_ids), area_ids


def outline_alpha(labels, width, height, line):
    """Coverage of lines of width `line` centred on every border between two areas."""
    half = line / 2.0
    reach = int(math.ceil(half + 1))
    alpha = [0.0] * (width * height)
    edges = []
    for y in range(height):
        for x in range(width):
            p = y * width + x
            if x + 1 < width and labels[p] != labels[p + 1]:
                edges.append((x + 1.0, y + 0.5))
            if y + 1 < height and labels[p] != labels[p + width]:
                edges.append((x + 0.5, y + 1.0))
    for ex, ey in edges:
        for y in range(max(0, int(ey) - reach), min(height, int(ey) + reach + 1)):
            for x in range(max(0, int(ex) - reach), min(width, int(ex) + reach + 1)):
                d = math.hypot(x + 0.5 - ex, y + 0.5 - ey)
                a = half + 0.5 - d
                if a > 0:
                    p = y * width + x
                    alpha[p] = max(alpha[p], min(1.0, a))
    return alpha


def area_colour(label, sid):
    if sid == 0:
        return (0, 0, 0)
    # Spread hues over the colour wheel; value and saturation stay high so
    # neighbouring areas never come out alike.
    h = (label * 0.618034) % 1.0
    i, f = int(h * 6), h * 6 - int(h * 6)
    v, s = 230, 0.75
    pv, qv, tv = int(v * (1 - s)), int(v * (1 - s * f)), int(v * (1 - s * (1 - f)))
    return [(v, tv, pv), (qv, v, pv), (pv, v, tv), (pv, qv, v), (tv, pv, v), (v, pv, qv)][i % 6]


def build_canvas(page, canvas, check):
    width, height = canvas["size"]
    ids = paint_ids(canvas)
    labels, count, area_ids = label_areas(ids, width, height)
    alpha = outline_alpha(labels, width, height, canvas.get("line", 3))

    colours = [area_colour(k, sid) for k, sid in enumerate(area_ids)]
    inside = [c for k, c in enumerate(colours) if area_ids[k] != 0]
    if len(set(inside)) != len(inside) or (0, 0, 0) in inside:
        sys.exit("[make_page] %s: two areas got the same colour" % canvas["name"])

    outline, mask, regions = bytearray(width * height * 4), bytearray(width * height * 4), bytearray(width * height * 4)
    for p in range(width * height):
        o = p * 4
        a = int(round(alpha[p] * 255))
        if a:
            outline[o:o + 4] = bytes((*LINE_COLOUR, a))
        if ids[p]:
            mask[o:o + 4] = b"\xff\xff\xff\xff"
        regions[o:o + 4] = bytes((*colours[labels[p]], 255))

    base = os.path.join(OUT, page)
    for suffix, data in (("Outline", outline), ("Mask", mask), ("Regions", regions)):
        write_png(os.path.join(base, "%s-%s.png" % (canvas["name"], suffix)), width, height, data, bottom_up=True)
    if check:
        print("%s/%s: %dx%d, %d areas" % (page, canvas["name"], width, height, count))
    return {
        "saveAndLoad": True,
        "isTransparrent": True,
        "outlineSprite": "Pages/%s/%s-Outline" % (page, canvas["name"]),
        "maskSprite": "Pages/%s/%s-Mask" % (page, canvas["name"]),
        "regionTexture": "Pages/%s/%s-Regions" % (page, canvas["name"]),
        "scaleOutline": False,
        "outlineScale": [1, 1],
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="print the areas of every canvas")
    args = parser.parse_args()
    with open(SOURCE) as f:
        source = json.load(f)
    page = source["name"]
    entries = [build_canvas(page, c, args.check) for c in source["canvases"]]
    with open(os.path.join(OUT, page + ".json"), "w") as f:
        json.dump({"canvases": entries}, f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
