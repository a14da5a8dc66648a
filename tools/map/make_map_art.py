#!/usr/bin/python3
"""Writes the rescue map's art into content/map/ (PNG, RGBA):

  map.png                   2400 x 1600  the friendly city map (100 px per world unit)
  portrait_<Character>.png  160 x 160    each character's face for the title screen, the tablet and the bar
  alert_<Character>.png     128 x 128    the open-alert marker: red beacon with the face
  complete_<Character>.png  128 x 128    the completed marker: green badge with a tick
  (the faces come from the character sheet, tools/common/characters.py: the
  friend's own page drawing, coloured)
  news_panel.png            760 x 150    the news broadcast banner
  map_done.png              256 x 256    the "all rescued" trophy
  arrow.png                 128 x 128    arrow button (points right; turned for the others)
  home.png, close.png       128 x 128    round home and close buttons
  round.png                 128 x 128    plain white disc (tinted buttons and bar slots)
  button.png                320 x 110    rounded paint button
  tablet.png                600 x 440    the rescue tablet's frame

Shapes only, from fixed numbers, so the same script always writes the same
bytes. Drawn with tools/common/art.py. Also writes content/map/map.manifest,
the catalog entries the map scene loads its art by (label "map"): the art
above as "Map/<name>", and each character's page lines, which the rescue
tablet shows, as "Map/Outlines/<Character>-Outline".

    tools/map/make_map_art.py
"""
import math
import os
import random
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "content", "map")
sys.path.insert(0, os.path.join(ROOT, "tools", "common"))
import numpy as np  # noqa: E402
from art import Canvas, compact_png_bytes, write_file  # noqa: E402

import characters  # noqa: E402

CHARACTERS = characters.NAMES  # each friend's face comes from the character sheet


def house(cv, x, y, w, h, wall, roof):
    cv.rect(x, y, x + w, y + h, wall)
    cv.scan_polygon([(x - 8, y), (x + w / 2, y - h * 0.6), (x + w + 8, y)], roof)
    cv.rect(x + w * 0.4, y + h * 0.45, x + w * 0.6, y + h, (120, 80, 60))
    cv.rect(x + w * 0.12, y + h * 0.2, x + w * 0.32, y + h * 0.42, (200, 235, 255))
    cv.rect(x + w * 0.68, y + h * 0.2, x + w * 0.88, y + h * 0.42, (200, 235, 255))


def tree(cv, x, y, r):
    cv.rect(x - r * 0.15, y, x + r * 0.15, y + r * 1.1, (130, 90, 60))
    cv.circle(x, y, r, (70, 160, 80))
    cv.circle(x - r * 0.3, y - r * 0.3, r * 0.5, (110, 195, 110))


def make_map():
    W, H = 2400, 1600
    cv = Canvas(W, H, (150, 214, 120, 255))
    rnd = random.Random(7)
    # River winding across the bottom third.
    for x in range(0, W, 4):
        cy = 1180 + 90 * math.sin(x / 260.0)
        cv.rect(x, cy - 70, x + 4, cy + 70, (110, 180, 235))
        cv.rect(x, cy - 70, x + 4, cy - 62, (170, 215, 245))
    # Roads: a grid with lane marks.
    roads_y = [380, 820]
    roads_x = [420, 1200, 1980]
    for ry in roads_y:
        cv.rect(0, ry - 45, W, ry + 45, (120, 120, 130))
        for x in range(0, W, 90):
            cv.rect(x, ry - 5, x + 45, ry + 5, (250, 240, 200))
    for rx in roads_x:
        cv.rect(rx - 45, 0, rx + 45, H, (120, 120, 130))
        for y in range(0, H, 90):
            cv.rect(rx - 5, y, rx + 5, y + 45, (250, 240, 200))
        cy = 1180 + 90 * math.sin(rx / 260.0)
        cv.rect(rx - 60, cy - 85, rx + 60, cy + 85, (190, 140, 100))  # bridge
        cv.rect(rx - 60, cy - 85, rx - 48, cy + 85, (150, 100, 70))
        cv.rect(rx + 48, cy - 85, rx + 60, cy + 85, (150, 100, 70))
    # Houses in the blocks between the roads.
    walls = [(250, 235, 210), (255, 220, 200), (230, 240, 250), (250, 250, 220)]
    roofs = [(220, 90, 80), (90, 130, 200), (240, 160, 60), (160, 100, 180), (80, 170, 140)]
    blocks_x = [(0, 375), (465, 1155), (1245, 1935), (2025, W)]
    blocks_y = [(0, 335), (425, 775), (865, 1040)]
    for bx0, bx1 in blocks_x:
        for by0, by1 in blocks_y:
            x = bx0 + 40
            while x + 130 < bx1:
                y = by1 - 150
                if y - 80 > by0:
                    house(cv, x, y, 110, 110, rnd.choice(walls), rnd.choice(roofs))
                else:
                    tree(cv, x + 55, by1 - 60, 40)
                x += 170
    # A park with a pond in one block, trees along the river.
    cv.round_rect(1260, 440, 1920, 760, 40, (120, 200, 100, 255))
    cv.ellipse(1590, 600, 150, 80, (110, 180, 235))
    for i in range(16):
        tree(cv, 100 + i * 150 + rnd.randint(-20, 20), 1400 + rnd.randint(0, 120), 38)
    for i in range(6):
        tree(cv, 1300 + i * 110, 470 + (i % 2) * 250, 30)
    cv.save(os.path.join(OUT, "map.png"))


def with_face(cv, name, cx, cy, r):
    """The canvas as RGBA rows with the friend's face (the character sheet's) in a disc at (cx, cy)."""
    rows = np.frombuffer(bytes(cv.px), dtype=np.uint8).reshape(cv.h, cv.w, 4).copy()
    size = int(round(2 * r))
    return characters.over(rows, characters.disc(name, size), int(round(cx - r)), int(round(cy - r)))


def make_characters():
    for name in CHARACTERS:
        p = Canvas(160, 160)
        p.circle(80, 80, 78, (255, 255, 255))
        p.circle(80, 80, 72, (60, 90, 150, 255))
        write_file(os.path.join(OUT, "portrait_%s.png" % name), compact_png_bytes(with_face(p, name, 80, 80, 69)))

        a = Canvas(128, 128)
        a.circle(64, 64, 62, (200, 40, 40, 90))
        a.circle(64, 64, 52, (235, 60, 50))
        a.circle(64, 64, 46, (255, 255, 255))
        rows = with_face(a, name, 64, 64, 43)
        b = Canvas(128, 128)
        b.circle(104, 24, 20, (255, 200, 40))
        b.rect(100, 10, 108, 30, (120, 40, 20))
        b.rect(100, 33, 108, 40, (120, 40, 20))
        rows = characters.over(rows, np.frombuffer(bytes(b.px), dtype=np.uint8).reshape(128, 128, 4), 0, 0)
        write_file(os.path.join(OUT, "alert_%s.png" % name), compact_png_bytes(rows))

        c = Canvas(128, 128)
        c.circle(64, 64, 56, (60, 170, 90))
        c.circle(64, 64, 49, (255, 255, 255))
        rows = with_face(c, name, 64, 64, 46)
        t = Canvas(128, 128)
        t.circle(102, 26, 22, (60, 170, 90))
        t.line(92, 26, 100, 35, 6, (255, 255, 255))
        t.line(100, 35, 113, 17, 6, (255, 255, 255))
        rows = characters.over(rows, np.frombuffer(bytes(t.px), dtype=np.uint8).reshape(128, 128, 4), 0, 0)
        write_file(os.path.join(OUT, "complete_%s.png" % name), compact_png_bytes(rows))


def make_panels():
    n = Canvas(760, 150)
    n.round_rect(0, 0, 760, 150, 30, (40, 70, 150, 255))
    n.round_rect(8, 8, 752, 142, 24, (70, 120, 210, 255))
    n.round_rect(20, 20, 200, 130, 18, (235, 60, 50, 255))
    n.save(os.path.join(OUT, "news_panel.png"))

    t = Canvas(256, 256)
    pts = []
    for i in range(10):
        ang = -math.pi / 2 + i * math.pi / 5
        rr = 120 if i % 2 == 0 else 55
        pts.append((128 + rr * math.cos(ang), 132 + rr * math.sin(ang)))
    t.scan_polygon(pts, (250, 190, 40))
    t.circle(128, 132, 40, (255, 225, 90))
    t.save(os.path.join(OUT, "map_done.png"))

    a = Canvas(128, 128)
    a.circle(64, 66, 58, (180, 90, 20, 120))
    a.circle(64, 62, 56, (250, 150, 40))
    a.scan_polygon([(40, 44), (72, 44), (72, 28), (100, 62), (72, 96), (72, 80), (40, 80)], (255, 255, 255))
    a.save(os.path.join(OUT, "arrow.png"))

    h = Canvas(128, 128)
    h.circle(64, 66, 58, (30, 100, 160, 120))
    h.circle(64, 62, 56, (70, 160, 230))
    h.scan_polygon([(30, 64), (64, 32), (98, 64)], (255, 255, 255))
    h.rect(42, 62, 86, 94, (255, 255, 255))
    h.rect(58, 74, 70, 94, (70, 160, 230))
    h.save(os.path.join(OUT, "home.png"))

    x = Canvas(128, 128)
    x.circle(64, 64, 58, (230, 70, 60))
    x.line(42, 42, 86, 86, 14, (255, 255, 255))
    x.line(86, 42, 42, 86, 14, (255, 255, 255))
    x.save(os.path.join(OUT, "close.png"))

    r = Canvas(128, 128)
    r.circle(64, 64, 62, (255, 255, 255))
    r.save(os.path.join(OUT, "round.png"))

    b = Canvas(320, 110)
    b.round_rect(0, 8, 320, 110, 40, (40, 140, 60, 255))
    b.round_rect(0, 0, 320, 100, 40, (80, 200, 100, 255))
    b.save(os.path.join(OUT, "button.png"))

    tb = Canvas(600, 440)
    tb.round_rect(0, 0, 600, 440, 48, (60, 60, 80, 255))
    tb.round_rect(24, 24, 576, 416, 28, (255, 253, 245, 255))
    tb.circle(300, 428, 6, (120, 120, 140))
    tb.save(os.path.join(OUT, "tablet.png"))


def main():
    os.makedirs(OUT, exist_ok=True)
    make_map()
    make_characters()
    make_panels()
    write_file(os.path.join(OUT, "map.manifest"),
               b"# The rescue map's art (made by tools/map/make_map_art.py).\n"
               b"Map/{stem} | Texture | map/*.png | map\n"
               b"Map/Outlines/{stem} | Texture | pages/characters/*/*-Outline.png | map\n")


if __name__ == "__main__":
    main()
