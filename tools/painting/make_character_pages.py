#!/usr/bin/env python3
"""Regenerates the seven characters' painting pages.

Each character gets one page (page 0) with one canvas of line art, drawn from
the shapes below with the page tool's painter (tools/pages/make_page.py):
outline, mask and region pictures under content/pages/characters/<Name>/,
the page configuration content/pages/characters/PaintingConfig-<Name>-0.json
(with the character, page number and page shape) and the catalog manifest
content/pages/characters/characters.manifest. Python standard library only.

    tools/painting/make_character_pages.py
"""
import json
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "pages"))
import make_page  # noqa: E402

CONTENT_PAGES = os.path.join(ROOT, "content", "pages")
OUT = os.path.join(CONTENT_PAGES, "characters")
CONFIG_FOLDER = "Assets/_App/Contents/04.GamePainting/Configs"


def ellipse(cx, cy, rx, ry, n=56, turn=0.0):
    c, s = math.cos(turn), math.sin(turn)
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        x, y = rx * math.cos(a), ry * math.sin(a)
        pts.append([round(cx + x * c - y * s, 2), round(cy + x * s + y * c, 2)])
    return {"kind": "polygon", "points": pts}


def circle(cx, cy, r):
    return {"kind": "circle", "centre": [cx, cy], "radius": r}


def rect(x, y, w, h):
    return {"kind": "rect", "at": [x, y], "size": [w, h]}


def poly(*pts):
    return {"kind": "polygon", "points": [list(p) for p in pts]}


def eyes(cx, cy, gap, r, pupil):
    return [circle(cx - gap, cy, r), circle(cx + gap, cy, r),
            circle(cx - gap + 2, cy - 2, pupil), circle(cx + gap + 2, cy - 2, pupil)]


def ground(width):
    return [rect(12, 12, width - 24, 44)]


# A walrus officer with a peaked cap.
def colonel_wemby(w, h):
    return ground(w) + [
        ellipse(240, 170, 170, 110), ellipse(240, 290, 110, 90),
        rect(150, 360, 180, 40), poly((140, 400), (340, 400), (300, 450), (180, 450)), circle(240, 425, 14),
        *eyes(240, 310, 38, 16, 7), ellipse(240, 258, 52, 28),
        poly((212, 240), (226, 240), (220, 170)), poly((254, 240), (268, 240), (260, 170)),
        ellipse(105, 110, 40, 22, turn=0.5), ellipse(375, 110, 40, 22, turn=-0.5),
    ]


# An owl on a branch under the moon (a wide page).
def dusk(w, h):
    return ground(w) + [
        circle(540, 390, 50), circle(560, 405, 42),
        rect(60, 120, 520, 26),
        ellipse(300, 250, 120, 140), ellipse(300, 220, 78, 90),
        poly((200, 350), (230, 440), (260, 370)), poly((400, 350), (370, 440), (340, 370)),
        circle(255, 320, 34), circle(345, 320, 34), circle(258, 318, 14), circle(348, 318, 14),
        poly((285, 290), (315, 290), (300, 258)),
        ellipse(180, 240, 30, 80, turn=0.2), ellipse(420, 240, 30, 80, turn=-0.2),
        rect(262, 110, 20, 24), rect(318, 110, 20, 24),
    ]


# A little bird with a big beak.
def nib(w, h):
    return ground(w) + [
        ellipse(250, 220, 150, 120), circle(330, 320, 80),
        poly((400, 340), (470, 315), (400, 295)),
        circle(350, 340, 18), circle(354, 338, 8),
        ellipse(220, 230, 80, 50, turn=0.3),
        poly((105, 240), (40, 300), (60, 200)),
        rect(215, 56, 14, 50), rect(265, 56, 14, 50),
        circle(120, 400, 30), circle(160, 410, 36), circle(200, 400, 28),
    ]


# A fluffy cloud creature with a rainbow.
def quibble(w, h):
    return ground(w) + [
        ellipse(240, 420, 200, 40), ellipse(240, 410, 170, 26), ellipse(240, 400, 140, 14),
        circle(170, 220, 80), circle(240, 260, 100), circle(320, 220, 80),
        ellipse(240, 180, 150, 60),
        *eyes(240, 260, 36, 18, 8), ellipse(240, 205, 34, 14),
        circle(150, 200, 16), circle(330, 200, 16),
    ]


# A friendly bear cub holding a balloon.
def rumble(w, h):
    return ground(w) + [
        circle(380, 400, 55), poly((372, 342), (388, 342), (380, 330)), rect(378, 160, 4, 172),
        ellipse(230, 170, 120, 110), circle(230, 320, 85),
        circle(160, 390, 30), circle(300, 390, 30), circle(160, 390, 16), circle(300, 390, 16),
        *eyes(230, 335, 32, 13, 6), ellipse(230, 290, 36, 26), ellipse(230, 300, 14, 9),
        ellipse(230, 160, 70, 70),
        ellipse(120, 70, 42, 26), ellipse(340, 70, 42, 26),
    ]


# A fox with a flower.
def tansy(w, h):
    return ground(w) + [
        ellipse(360, 140, 110, 40, turn=0.6), ellipse(410, 190, 40, 24, turn=0.6),
        ellipse(220, 170, 100, 110),
        poly((120, 300), (220, 240), (320, 300), (220, 390)),
        poly((130, 310), (150, 430), (200, 350)), poly((310, 310), (290, 430), (240, 350)),
        poly((145, 330), (158, 400), (185, 350)), poly((295, 330), (282, 400), (255, 350)),
        *eyes(220, 320, 34, 12, 6), circle(220, 262, 12),
        ellipse(220, 150, 55, 70),
        rect(96, 56, 8, 120), circle(100, 190, 20), circle(100, 190, 9),
    ]


# A kite-riding dragonfly over hills (a wide page).
def zephyr(w, h):
    return [
        ellipse(170, 20, 260, 120), ellipse(470, 10, 260, 100),
        poly((420, 380), (500, 440), (580, 380), (500, 300)), rect(498, 180, 4, 120),
        ellipse(300, 260, 150, 26),
        ellipse(230, 320, 90, 40, turn=0.5), ellipse(370, 320, 90, 40, turn=-0.5),
        ellipse(230, 200, 90, 40, turn=-0.5), ellipse(370, 200, 90, 40, turn=0.5),
        circle(150, 262, 40), circle(138, 275, 12), circle(138, 275, 5),
        circle(330, 262, 10), circle(380, 262, 10), circle(430, 262, 10),
    ]


CHARACTERS = [
    ("Colonel_Wemby", "Square", colonel_wemby),
    ("Dusk", "Rectangular", dusk),
    ("Nib", "Square", nib),
    ("Quibble", "Square", quibble),
    ("Rumble", "Square", rumble),
    ("Tansy", "Square", tansy),
    ("Zephyr", "Rectangular", zephyr),
]
SIZES = {"Square": (480, 480), "Rectangular": (640, 480)}


def main():
    make_page.OUT = CONTENT_PAGES
    manifest = ["# The characters' painting pages (made by tools/painting/make_character_pages.py).",
                "%s/{stem}.asset | PaintingPageConfig | pages/characters/PaintingConfig-*.json | pages"
                % CONFIG_FOLDER]
    for name, shape, draw in CHARACTERS:
        w, h = SIZES[shape]
        # The page's own background comes first: it is a region to colour too,
        # and it makes the silhouette one connected shape, the canvas's touch area.
        canvas = {"name": name, "size": [w, h], "line": 4, "shapes": [rect(3, 3, w - 6, h - 6)] + draw(w, h)}
        entry = make_page.build_canvas("characters/" + name, canvas, False)
        page = {"characterName": name, "id": 0, "shape": shape, "canvases": [entry]}
        with open(os.path.join(OUT, "PaintingConfig-%s-0.json" % name), "w") as f:
            json.dump(page, f, indent=2)
            f.write("\n")
        folder = "pages/characters/%s" % name
        manifest += ["Pages/characters/%s/{stem} | Sprite  | %s/*-Outline.png | pages" % (name, folder),
                     "Pages/characters/%s/{stem} | Sprite  | %s/*-Mask.png    | pages" % (name, folder),
                     "Pages/characters/%s/{stem} | Texture | %s/*-Regions.png | pages" % (name, folder)]
        print("page %s (%s, %dx%d)" % (name, shape, w, h))
    with open(os.path.join(OUT, "characters.manifest"), "w") as f:
        f.write("\n".join(manifest) + "\n")


if __name__ == "__main__":
    main()
