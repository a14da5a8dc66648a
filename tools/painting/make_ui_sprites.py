#!/usr/bin/env python3
"""Regenerates the painting activity's UI sprites in content/painting/ui/.

Every sprite is a short list of filled shapes (circles, rounded boxes,
polygons, thick lines) painted in order with 4x4 supersampling, so edges are
smooth at any button size. White parts are tinted by the UI at run time.
Also writes content/painting/painting.manifest for the catalog. Python
standard library only.

    tools/painting/make_ui_sprites.py
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "common"))
from art import write_png  # noqa: E402

OUT = os.path.join(ROOT, "content", "painting", "ui")
SS = 4


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) <= r


def ring(cx, cy, r0, r1):
    return lambda x, y: r0 <= math.hypot(x - cx, y - cy) <= r1


def box(x0, y0, x1, y1, r=0):
    def inside(x, y):
        dx = max(x0 + r - x, 0, x - (x1 - r))
        dy = max(y0 + r - y, 0, y - (y1 - r))
        return math.hypot(dx, dy) <= r if r else (x0 <= x <= x1 and y0 <= y <= y1)
    return inside


def line(ax, ay, bx, by, w):
    def inside(x, y):
        vx, vy = bx - ax, by - ay
        t = max(0, min(1, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
        return math.hypot(x - ax - t * vx, y - ay - t * vy) <= w / 2
    return inside


def poly(*pts):
    def inside(x, y):
        c = False
        for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                c = not c
        return c
    return inside


def arc(cx, cy, r0, r1, a0, a1):
    """A thick arc from angle a0 to a1 (degrees, anticlockwise)."""
    def inside(x, y):
        a = math.degrees(math.atan2(y - cy, x - cx)) % 360
        return r0 <= math.hypot(x - cx, y - cy) <= r1 and (a - a0) % 360 <= (a1 - a0) % 360
    return inside


def mirrored(shape, size=128):
    return lambda x, y: shape(size - x, y)


def star(cx, cy, r0, r1, n=5, turn=90):
    pts = []
    for i in range(2 * n):
        a = math.radians(turn + 180.0 * i / n)
        r = r1 if i % 2 == 0 else r0
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(*pts)


INK = (60, 44, 40)
WHITE = (255, 255, 255)


def paint(size, layers):
    """layers: (shape, (r, g, b), alpha); y up, so row 0 is the bottom like the engine's."""
    rgba = bytearray(size * size * 4)
    for y in range(size):
        for x in range(size):
            r = g = b = a = 0.0
            for sy in range(SS):
                for sx in range(SS):
                    px, py = x + (sx + 0.5) / SS, y + (sy + 0.5) / SS
                    cr, cg, cb, ca = 0.0, 0.0, 0.0, 0.0
                    for shape, colour, alpha in layers:
                        if shape(px, py):
                            # "over" compositing with premultiplied accumulation
                            cr = colour[0] * alpha + cr * (1 - alpha)
                            cg = colour[1] * alpha + cg * (1 - alpha)
                            cb = colour[2] * alpha + cb * (1 - alpha)
                            ca = alpha + ca * (1 - alpha)
                    r, g, b, a = r + cr, g + cg, b + cb, a + ca
            n = SS * SS
            o = (y * size + x) * 4
            if a > 0:
                rgba[o:o + 4] = bytes((int(r / a + 0.5), int(g / a + 0.5), int(b / a + 0.5), int(a / n * 255 + 0.5)))
    return rgba


def sprites():
    s = 128
    yield "button", s, [(box(6, 2, 122, 118, 28), (0, 0, 0), 0.18), (box(4, 8, 124, 124, 28), WHITE, 1)]
    yield "dot", s, [(circle(64, 62, 58), (0, 0, 0), 0.2), (circle(64, 66, 56), WHITE, 1),
                     (circle(48, 84, 14), WHITE, 0.0)]
    yield "ring", s, [(ring(64, 64, 52, 63), WHITE, 1)]
    yield "shine", s, [(circle(44, 88, 14), WHITE, 0.55)]
    yield "spark", 32, [(star(16, 16, 5, 15, 4), WHITE, 1)]
    yield "icon_marker", s, [
        (line(30, 30, 92, 92, 30), INK, 1), (line(30, 30, 92, 92, 22), (255, 90, 90), 1),
        (line(80, 80, 98, 98, 26), INK, 1), (line(80, 80, 98, 98, 18), (250, 250, 250), 1),
        (poly((14, 14), (30, 20), (20, 30)), INK, 1)]
    yield "icon_crayon", s, [
        (line(34, 34, 100, 100, 28), INK, 1), (line(34, 34, 100, 100, 20), (90, 170, 255), 1),
        (line(50, 50, 84, 84, 20), (255, 255, 255), 0.55),
        (poly((12, 12), (40, 24), (24, 40)), INK, 1), (poly((18, 18), (36, 27), (27, 36)), (90, 170, 255), 1)]
    yield "icon_sparkle", s, [
        (line(24, 24, 70, 70, 12), INK, 1), (line(24, 24, 70, 70, 6), (200, 140, 255), 1),
        (star(84, 84, 14, 36), INK, 1), (star(84, 84, 10, 29), (255, 210, 40), 1),
        (star(30, 96, 4, 12, 4), (255, 210, 40), 1), (star(104, 36, 4, 11, 4), (255, 120, 200), 1)]
    yield "icon_bucket", s, [
        (poly((26, 76), (102, 76), (92, 16), (36, 16)), INK, 1),
        (poly((32, 72), (96, 72), (87, 21), (41, 21)), (255, 180, 40), 1),
        (ring(64, 78, 30, 37), INK, 1), (box(26, 70, 102, 82, 6), INK, 1),
        (circle(98, 96, 12), (90, 170, 255), 1), (circle(110, 72, 7), (90, 170, 255), 1)]
    yield "icon_sticker", s, [(star(64, 62, 24, 54), INK, 1), (star(64, 62, 18, 46), (255, 120, 200), 1),
                              (circle(52, 70, 6), INK, 1), (circle(76, 70, 6), INK, 1),
                              (box(52, 44, 76, 50, 3), INK, 1)]
    yield "icon_camera", s, [
        (box(14, 24, 114, 96, 16), INK, 1), (box(20, 30, 108, 90, 12), (250, 250, 250), 1),
        (box(40, 90, 72, 106, 5), INK, 1), (circle(64, 60, 25), INK, 1), (circle(64, 60, 18), (90, 170, 255), 1),
        (circle(58, 66, 6), WHITE, 1), (circle(96, 80, 5), (255, 90, 90), 1)]
    yield "icon_regions", s, [
        (box(16, 16, 112, 112, 14), INK, 1),
        (box(22, 68, 62, 106, 9), (255, 90, 90), 1), (box(66, 68, 106, 106, 9), (90, 170, 255), 1),
        (box(22, 22, 62, 64, 9), (110, 210, 120), 1), (box(66, 22, 106, 64, 9), (255, 200, 40), 1)]
    yield "icon_free", s, [
        (box(16, 16, 112, 112, 14), INK, 1), (box(22, 22, 106, 106, 9), (250, 250, 250), 1),
        (line(34, 40, 64, 84, 14), (255, 90, 90), 1), (line(64, 84, 96, 44, 14), (90, 170, 255), 1)]
    yield "icon_back", s, [
        (poly((18, 64), (60, 104), (60, 80), (108, 80), (108, 48), (60, 48), (60, 24)), INK, 1),
        (poly((28, 64), (54, 90), (54, 74), (102, 74), (102, 54), (54, 54), (54, 38)), WHITE, 1)]
    undo = [(arc(68, 52, 22, 46, 330, 180), INK, 1), (poly((6, 56), (44, 56), (25, 24)), INK, 1),
            (arc(68, 52, 29, 39, 332, 178), (255, 180, 40), 1), (poly((16, 60), (35, 60), (25, 36)), (255, 180, 40), 1)]
    yield "icon_undo", s, undo
    yield "icon_redo", s, [(mirrored(shape), colour, alpha) for shape, colour, alpha in undo]
    yield "icon_eraser", s, [
        (poly((18, 58), (58, 18), (110, 70), (70, 110)), INK, 1),
        (poly((27, 58), (58, 27), (101, 70), (70, 101)), (255, 150, 190), 1),
        (poly((27, 58), (58, 27), (76, 45), (45, 76)), (250, 250, 250), 1),
        (box(14, 10, 114, 16, 3), INK, 1)]
    yield "icon_fresh", s, [
        (poly((24, 12), (24, 116), (78, 116), (104, 90), (104, 12)), INK, 1),
        (poly((30, 18), (30, 110), (74, 110), (98, 86), (98, 18)), (250, 250, 250), 1),
        (poly((74, 110), (74, 86), (98, 86)), INK, 1),
        (star(64, 58, 9, 24, 4), (255, 210, 40), 1)]
    yield "sun", s, [(circle(64, 64, 60), (255, 230, 120), 0.35), (circle(64, 64, 44), (255, 214, 70), 1)]
    yield "cloud", s, [(circle(40, 52, 26), WHITE, 1), (circle(70, 64, 34), WHITE, 1), (circle(98, 50, 22), WHITE, 1),
                       (box(16, 26, 116, 52, 20), WHITE, 1)]


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, size, layers in sprites():
        write_png(os.path.join(OUT, name + ".png"), size, size, paint(size, layers), bottom_up=True)
        print("sprite", name)
    with open(os.path.join(ROOT, "content", "painting", "painting.manifest"), "w") as f:
        f.write("# The painting activity's UI sprites (made by tools/painting/make_ui_sprites.py).\n")
        f.write("Painting/UI/{stem} | Texture | painting/ui/*.png | painting-ui\n")


if __name__ == "__main__":
    main()
