#!/usr/bin/env python3
"""Writes the brush stamp textures into content/brushes/textures/ (PNG, RGBA).

  round_dab.png     64 x 64  soft round dab: opaque core, smooth falloff to the rim
  crayon_grain.png  64 x 64  round dab broken up by paper grain (wax skips the pits)
  sparkle_star.png  64 x 64  four-pointed star with a bright centre and a soft glow

White in colour: the stamp shader multiplies the point colour in, so only
alpha carries the shape. The grain comes from a fixed-seed generator, so the
same script always writes the same bytes. PNG writing: tools/common/art.py.

    tools/brushes/make_brush_textures.py            # write the textures
    tools/brushes/make_brush_textures.py --check    # exit 1 if they differ
"""
import argparse
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "content", "brushes", "textures")
SIZE = 64
sys.path.insert(0, os.path.join(ROOT, "tools", "common"))
from art import Lcg, png_bytes  # noqa: E402


def texture_png(alpha):
    """alpha: list of rows (row 0 at the bottom) of 0..255; colour is white."""
    pixels = bytearray()
    for row in alpha:
        for a in row:
            pixels += bytes((255, 255, 255, a))
    return png_bytes(SIZE, SIZE, pixels, bottom_up=True)


def smoothstep(e0, e1, x):
    t = min(max((x - e0) / (e1 - e0), 0.0), 1.0)
    return t * t * (3 - 2 * t)


def radius(x, y):
    """Distance of pixel (x, y)'s centre from the middle, 1 at the rim."""
    h = SIZE / 2
    return math.hypot(x + 0.5 - h, y + 0.5 - h) / h


def round_dab():
    return [[round(255 * (1 - smoothstep(0.55, 1.0, radius(x, y)))) for x in range(SIZE)] for y in range(SIZE)]


def crayon_grain():
    rng = Lcg(7)
    # Value noise on an 8 x 8 lattice (wrapping) plus a fine per-pixel speckle.
    cells = 8
    lattice = [[rng.next() for _ in range(cells)] for _ in range(cells)]

    def noise(x, y):
        fx, fy = x / SIZE * cells, y / SIZE * cells
        x0, y0 = int(fx), int(fy)
        tx, ty = fx - x0, fy - y0
        a = lattice[y0 % cells][x0 % cells]
        b = lattice[y0 % cells][(x0 + 1) % cells]
        c = lattice[(y0 + 1) % cells][x0 % cells]
        d = lattice[(y0 + 1) % cells][(x0 + 1) % cells]
        return (a * (1 - tx) + b * tx) * (1 - ty) + (c * (1 - tx) + d * tx) * ty

    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            shape = 1 - smoothstep(0.75, 1.0, radius(x, y))
            grain = 0.55 * noise(x, y) + 0.45 * rng.next()
            paper = smoothstep(0.25, 0.6, grain)  # pits in the paper stay bare
            row.append(round(255 * shape * (0.25 + 0.75 * paper)))
        rows.append(row)
    return rows


def sparkle_star():
    rows = []
    h = SIZE / 2
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            dx, dy = abs(x + 0.5 - h) / h, abs(y + 0.5 - h) / h
            # Four rays: thin along each axis, tapering to the tips.
            ray = max(1 - smoothstep(0.0, 0.09 * (1 - dx) + 0.01, dy) if dx < 1 else 0,
                      1 - smoothstep(0.0, 0.09 * (1 - dy) + 0.01, dx) if dy < 1 else 0)
            r = math.hypot(dx, dy)
            core = 1 - smoothstep(0.08, 0.3, r)
            glow = 0.35 * (1 - smoothstep(0.0, 0.6, r))
            row.append(round(255 * min(1.0, max(ray * (1 - smoothstep(0.7, 1.0, r)), core, glow))))
        rows.append(row)
    return rows


TEXTURES = {"round_dab.png": round_dab, "crayon_grain.png": crayon_grain, "sparkle_star.png": sparkle_star}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="only compare with the files on disk")
    args = parser.parse_args()
    os.makedirs(OUT, exist_ok=True)
    stale = []
    for name, make in TEXTURES.items():
        data = texture_png(make())
        path = os.path.join(OUT, name)
        old = open(path, "rb").read() if os.path.exists(path) else None
        if old == data:
            continue
        if args.check:
            stale.append(name)
        else:
            with open(path, "wb") as f:
                f.write(data)
            print("wrote", os.path.relpath(path, ROOT))
    if stale:
        print("out of date:", ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
