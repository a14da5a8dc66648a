#!/usr/bin/env python3
"""Writes the title screen's and the grown-ups area's art into content/menus/
(PNG, RGBA):

  background.png  1024 x 768  sky, sun, clouds and rolling hills
  banner.png       800 x 220  the ribbon the game's title sits on
  play.png         260 x 260  the big round play button with its triangle
  grownups.png     140 x 140  the small grown-ups button (a padlock)
  book.png         140 x 140  the colouring book's button (an open book and a crayon)
  pictures.png     140 x 140  the child's gallery button (a framed picture)
  replay.png       200 x 200  the gallery's replay button (a round arrow around a play triangle)
  panel.png        720 x 560  rounded panel with a soft border
  pill.png         240 x 96   rounded bar (switches, buttons, number keys; tinted)
  knob.png          80 x 80   white disc with a rim (the switch's knob)
  box.png           90 x 110  hollow rounded frame (a digit box; tinted)
  close.png        100 x 100  round close button with a cross

Shapes only, from fixed numbers, so the same script always writes the same
bytes. Drawn with tools/common/art.py. Also writes content/menus/menus.manifest,
the art's catalog entries ("Menus/<name>", label "menus"), which the scenes
load it by.

    tools/menus/make_menu_art.py
"""
import math
import os
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "content", "menus")
sys.path.insert(0, os.path.join(ROOT, "tools", "common"))
from art import Canvas, write_file  # noqa: E402


def background():
    w, h = 1024, 768
    c = Canvas(w, h)
    top, low = (110, 190, 245), (200, 235, 255)
    for y in range(h):
        t = min(1.0, y / (h * 0.7))
        row = bytes(int(top[k] + (low[k] - top[k]) * t) for k in range(3)) + b"\xff"
        c.px[y * w * 4:(y + 1) * w * 4] = row * w
    c.circle(860, 130, 70, (255, 226, 90))
    c.ring(860, 130, 92, 10, (255, 240, 150, 150))
    for cx, cy, s in ((180, 120, 1.0), (520, 80, 0.8), (700, 230, 0.7)):
        for dx, dy, r in ((-50, 10, 36), (0, -10, 50), (50, 8, 38), (0, 20, 40)):
            c.circle(cx + dx * s, cy + dy * s, r * s, (255, 255, 255, 235))
    # Three hills, far to near, as the tops of large discs.
    for cx, cy, r, col in ((200, 1050, 520, (140, 205, 110)), (850, 1100, 560, (120, 190, 95)),
                           (500, 1250, 640, (95, 170, 80))):
        c.circle(cx, cy, r, col)
    for x, y in ((120, 640), (300, 700), (610, 660), (820, 720), (930, 640)):
        for a in range(5):
            ang = a * 2 * math.pi / 5
            c.circle(x + 9 * math.cos(ang), y + 9 * math.sin(ang), 7, (255, 250, 250))
        c.circle(x, y, 6, (255, 200, 60))
    c.save(os.path.join(OUT, "background.png"))


def banner():
    c = Canvas(800, 220)
    c.polygon([(0, 60), (120, 60), (120, 200), (0, 200), (50, 130)], (200, 60, 90))
    c.polygon([(680, 60), (800, 60), (750, 130), (800, 200), (680, 200)], (200, 60, 90))
    c.rrect(60, 20, 740, 180, 40, (120, 40, 70))
    c.rrect(60, 12, 740, 172, 40, (235, 85, 120))
    c.rrect(76, 28, 724, 156, 30, (255, 255, 255, 90), hollow=6)
    c.save(os.path.join(OUT, "banner.png"))


def play():
    c = Canvas(260, 260)
    c.circle(130, 136, 120, (40, 130, 50))
    c.circle(130, 128, 120, (90, 200, 80))
    c.circle(130, 118, 100, (120, 220, 100))
    c.polygon([(102, 70), (190, 128), (102, 186)], (255, 255, 255))
    c.save(os.path.join(OUT, "play.png"))


def grownups():
    c = Canvas(140, 140)
    c.circle(70, 74, 64, (60, 80, 120))
    c.circle(70, 70, 64, (120, 150, 200))
    c.ring(70, 56, 20, 10, (255, 255, 255))
    c.rrect(40, 60, 100, 104, 10, (255, 255, 255))
    c.circle(70, 80, 7, (120, 150, 200))
    c.rrect(67, 82, 73, 95, 2, (120, 150, 200))
    c.save(os.path.join(OUT, "grownups.png"))


def book():
    """The colouring book: an open book with a crayon, on a round orange button."""
    c = Canvas(140, 140)
    c.circle(70, 74, 64, (170, 80, 20))
    c.circle(70, 70, 64, (250, 150, 50))
    c.polygon([(24, 48), (68, 56), (68, 106), (24, 96)], (255, 255, 255))
    c.polygon([(72, 56), (116, 48), (116, 96), (72, 106)], (255, 255, 255))
    c.rrect(67, 54, 73, 108, 2, (200, 110, 40))
    for y in (66, 78, 90):
        c.rrect(32, y, 60, y + 4, 2, (250, 190, 120))
    c.polygon([(86, 92), (106, 62), (112, 66), (92, 96)], (90, 170, 255))
    c.polygon([(86, 92), (92, 96), (84, 100)], (60, 44, 40))
    c.save(os.path.join(OUT, "book.png"))


def pictures():
    """The child's gallery: a framed picture of a hill under the sun, on a round teal button."""
    c = Canvas(140, 140)
    c.circle(70, 74, 64, (20, 120, 130))
    c.circle(70, 70, 64, (60, 190, 200))
    c.rrect(26, 34, 114, 106, 8, (255, 255, 255))
    c.rrect(34, 42, 106, 98, 4, (170, 220, 255))
    c.circle(88, 58, 9, (255, 210, 60))
    c.polygon([(34, 98), (34, 80), (56, 64), (80, 82), (106, 70), (106, 98)], (90, 190, 90))
    c.save(os.path.join(OUT, "pictures.png"))


def replay():
    """Play how a picture was painted: a white arrow running round a play triangle, on a round violet button."""
    c = Canvas(200, 200)
    c.circle(100, 106, 92, (90, 40, 140))
    c.circle(100, 100, 92, (170, 90, 220))
    c.circle(100, 92, 76, (190, 120, 235))
    cx, cy, r, width = 100, 100, 58, 14
    gap = math.radians(60)  # the open end of the arrow's circle, at the top right

    def arc(x, y):
        dx, dy = x - cx, y - cy
        ang = math.atan2(-dy, dx) % (2 * math.pi)  # anticlockwise from the right, y up
        if ang < gap:
            return 99
        return abs(math.hypot(dx, dy) - r) - width / 2
    c.shape(arc, (cx - r - width, cy - r - width, cx + r + width, cy + r + width), (255, 255, 255))
    # The arrowhead where the arc ends on the right, pointing up into the gap (the way the arrow runs).
    c.polygon([(cx + r - 24, cy + 2), (cx + r, cy - 30), (cx + r + 24, cy + 2)], (255, 255, 255))
    c.polygon([(84, 70), (128, 100), (84, 130)], (255, 255, 255))
    c.save(os.path.join(OUT, "replay.png"))


def panel():
    c = Canvas(720, 560)
    c.rrect(0, 10, 720, 560, 48, (60, 60, 110, 90))
    c.rrect(0, 0, 720, 550, 48, (120, 110, 200))
    c.rrect(14, 14, 706, 536, 38, (255, 252, 240))
    c.save(os.path.join(OUT, "panel.png"))


def pill():
    c = Canvas(240, 96)
    c.rrect(0, 6, 240, 96, 45, (0, 0, 0, 60))
    c.rrect(0, 0, 240, 90, 45, (255, 255, 255))
    c.save(os.path.join(OUT, "pill.png"))


def knob():
    c = Canvas(80, 80)
    c.circle(40, 42, 36, (0, 0, 0, 70))
    c.circle(40, 40, 36, (255, 255, 255))
    c.ring(40, 40, 30, 3, (220, 220, 230))
    c.save(os.path.join(OUT, "knob.png"))


def box():
    c = Canvas(90, 110)
    c.rrect(3, 3, 87, 107, 16, (255, 255, 255), hollow=7)
    c.save(os.path.join(OUT, "box.png"))


def close():
    c = Canvas(100, 100)
    c.circle(50, 53, 46, (150, 40, 50))
    c.circle(50, 50, 46, (235, 80, 90))
    for s in (1, -1):
        c.shape(lambda x, y, s=s: abs(((x - 50) - s * (y - 50)) / math.sqrt(2)) - 7
                if abs(((x - 50) + s * (y - 50)) / math.sqrt(2)) < 24 else 99, (20, 20, 80, 80), (255, 255, 255))
    c.save(os.path.join(OUT, "close.png"))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for make in (background, banner, play, grownups, book, pictures, replay, panel, pill, knob, box, close):
        make()
    write_file(os.path.join(OUT, "menus.manifest"),
               b"# The title screen's and grown-ups area's art (made by tools/menus/make_menu_art.py).\n"
               b"Menus/{stem} | Texture | menus/*.png | menus\n")
