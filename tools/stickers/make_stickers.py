#!/usr/bin/python3
"""Regenerates the painting activity's stickers in content/stickers/.

Each sticker is a few bold SVG shapes on a 256-unit square: bright fills
with a dark ink outline, over a white die-cut rim like a real sticker.
rsvg-convert (Debian's librsvg2-bin) renders it anti-aliased at 192 x 192;
the pixels are written again through tools/common/art.py so the bytes do
not depend on the renderer's PNG writer. Also writes
content/stickers/stickers.json (the tray's order: category, then sticker)
and content/stickers/stickers.manifest for the catalog.

    tools/stickers/make_stickers.py
"""
import io
import json
import os
import subprocess
import sys

import numpy as np
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "common"))
from art import compact_png_bytes, write_file  # noqa: E402

OUT = os.path.join(ROOT, "content", "stickers")
SIZE = 192  # pixels of each sticker picture
INK = "#3D2B29"

# Shape helpers: SVG elements as text. Fills are presentation attributes, so
# the rim's style rule can turn every shape white.


def circle(cx, cy, r, fill):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{fill}"/>'


def ellipse(cx, cy, rx, ry, fill, rotate=0):
    turn = f' transform="rotate({rotate} {cx} {cy})"' if rotate else ""
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{fill}"{turn}/>'


def rect(x, y, w, h, fill, r=0):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" fill="{fill}"/>'


def path(d, fill):
    return f'<path d="{d}" fill="{fill}"/>'


def line(d, width=8):
    """An ink stroke without a fill (mouths, whiskers, details)."""
    return f'<path d="{d}" fill="none" stroke-width="{width}"/>'


def dot(cx, cy, r=7):
    """An ink dot (eyes, noses) with a little white shine."""
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{INK}" stroke="none"/>'
            f'<circle cx="{cx - r * 0.35:.1f}" cy="{cy - r * 0.35:.1f}" r="{r * 0.35:.1f}" fill="#FFFFFF" '
            f'stroke="none"/>')


def star_points(cx, cy, r_out, r_in, n=5, turn=-90):
    import math
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(turn + 180 * i / n)
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return " ".join(pts)


def star(cx, cy, r_out, r_in, fill, n=5, turn=-90):
    return f'<polygon points="{star_points(cx, cy, r_out, r_in, n, turn)}" fill="{fill}"/>'


def heart(cx, cy, s, fill):
    """A heart centred on (cx, cy), about 2s wide."""
    d = (f"M{cx},{cy + s * 0.95} C{cx - s * 1.35},{cy + s * 0.05} {cx - s * 1.05},{cy - s * 1.05} {cx},{cy - s * 0.45} "
         f"C{cx + s * 1.05},{cy - s * 1.05} {cx + s * 1.35},{cy + s * 0.05} {cx},{cy + s * 0.95} Z")
    return path(d, fill)


def face(cx, cy, spread=22, smile=16):
    """Two eyes and a smile."""
    return (dot(cx - spread, cy) + dot(cx + spread, cy) +
            line(f"M{cx - smile},{cy + 20} Q{cx},{cy + 20 + smile} {cx + smile},{cy + 20}", 7))


def shine(cx, cy, rx=10, ry=16, rotate=-30):
    return (f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#FFFFFF" fill-opacity="0.7" stroke="none" '
            f'transform="rotate({rotate} {cx} {cy})"/>')


def wheel(cx, cy, r=20):
    return circle(cx, cy, r, "#4A4A55") + circle(cx, cy, r * 0.4, "#D9D9E0")


# The stickers, by category: name and shapes painted in order.

def animals():
    yield "cat", [
        path("M62,108 L70,40 L112,82 Z", "#FFA94D"), path("M194,108 L186,40 L144,82 Z", "#FFA94D"),
        path("M76,88 L80,62 L100,84 Z", "#FFC9DE"), path("M180,88 L176,62 L156,84 Z", "#FFC9DE"),
        ellipse(128, 140, 82, 72, "#FFA94D"),
        path("M92,86 Q100,100 96,114", "none"), path("M164,86 Q156,100 160,114", "none"),
        dot(98, 134, 9), dot(158, 134, 9), path("M120,156 L136,156 L128,166 Z", "#FF7AA8"),
        line("M128,166 Q116,180 106,172"), line("M128,166 Q140,180 150,172"),
        line("M72,160 L34,152", 5), line("M72,172 L36,180", 5), line("M184,160 L222,152", 5),
        line("M184,172 L220,180", 5)]
    yield "dog", [
        ellipse(128, 138, 76, 72, "#E7B07A"),
        ellipse(58, 120, 28, 52, "#8B5A2B", rotate=20), ellipse(198, 120, 28, 52, "#8B5A2B", rotate=-20),
        ellipse(128, 170, 40, 30, "#FFF1DD"), ellipse(158, 112, 24, 22, "#8B5A2B"),
        dot(100, 122, 9), dot(156, 122, 9), ellipse(128, 156, 16, 11, INK),
        line("M128,166 L128,178"), line("M110,182 Q128,196 146,182"),
        path("M120,188 Q128,214 136,188 Z", "#FF6F91")]
    yield "bunny", [
        ellipse(96, 70, 20, 54, "#F4F4F8", rotate=-8), ellipse(160, 70, 20, 54, "#F4F4F8", rotate=8),
        ellipse(96, 74, 9, 38, "#FFB3CF", rotate=-8), ellipse(160, 74, 9, 38, "#FFB3CF", rotate=8),
        ellipse(128, 158, 76, 64, "#F4F4F8"),
        dot(102, 148, 9), dot(154, 148, 9), ellipse(128, 170, 10, 7, "#FF7AA8"),
        line("M128,177 Q116,190 106,182"), line("M128,177 Q140,190 150,182"),
        circle(84, 176, 11, "#FFC9DE"), circle(172, 176, 11, "#FFC9DE")]
    yield "bear", [
        circle(70, 76, 30, "#A0673A"), circle(186, 76, 30, "#A0673A"),
        circle(70, 76, 14, "#E7B07A"), circle(186, 76, 14, "#E7B07A"),
        circle(128, 138, 78, "#A0673A"), ellipse(128, 164, 38, 30, "#E7B07A"),
        dot(100, 126, 9), dot(156, 126, 9), ellipse(128, 152, 14, 10, INK),
        line("M110,176 Q128,190 146,176")]
    yield "duck", [
        ellipse(134, 168, 86, 52, "#FFD43B"), circle(96, 96, 50, "#FFD43B"),
        path("M40,98 Q22,112 46,122 Q60,124 64,110 Z", "#FF9F1C"),
        dot(98, 86, 9), path("M132,160 Q168,132 196,156 Q170,182 132,160 Z", "#FFE98A"),
        path("M206,150 L232,132 L222,166 Z", "#FFD43B")]
    yield "fish", [
        path("M176,128 L230,86 L222,128 L230,170 Z", "#FF7B54"),
        ellipse(118, 128, 86, 62, "#4DABF7"),
        path("M96,70 Q126,40 156,72 Z", "#FF7B54"), path("M100,186 Q120,214 140,188 Z", "#FF7B54"),
        path("M150,90 Q166,128 150,166", "none"), dot(74, 116, 10), line("M48,142 Q60,152 72,146", 7),
        circle(116, 112, 8, "#A5D8FF"), circle(124, 146, 6, "#A5D8FF")]


def stars_and_hearts():
    yield "star_gold", [star(128, 136, 104, 46, "#FFD43B"), face(128, 132, 20, 14), shine(108, 108, 6, 11)]
    yield "star_pink", [star(128, 136, 104, 50, "#FF8CC6"), star(128, 136, 48, 22, "#FFD1E8"),
                        shine(112, 104, 6, 11)]
    yield "shooting_star", [
        path("M40,210 Q96,150 128,128 L150,150 Q112,178 54,224 Z", "#B197FC"),
        path("M26,176 Q78,124 112,108 L124,130 Q86,146 36,190 Z", "#74C0FC"),
        star(158, 104, 78, 36, "#FFD43B", turn=-72), shine(146, 72, 7, 12)]
    yield "heart_red", [heart(128, 132, 92, "#FF4D5E"), shine(84, 100, 12, 20, -40), face(128, 128, 24, 16)]
    yield "heart_pink", [heart(128, 132, 92, "#FF8CC6"), heart(128, 128, 44, "#FFD1E8"), shine(84, 100, 12, 20, -40)]
    yield "hearts_two", [heart(96, 150, 62, "#B197FC"), heart(164, 108, 58, "#FF6B6B"),
                         shine(70, 128, 8, 14, -40), shine(140, 88, 8, 14, -40)]


def vehicles():
    yield "car", [
        path("M28,170 L28,136 Q30,120 52,116 L78,112 L104,76 Q110,68 122,68 L170,68 Q182,68 190,78 L214,114 "
             "Q236,120 232,140 L232,170 Z", "#FF4D5E"),
        path("M112,82 L128,82 L128,112 L94,112 Z", "#A5D8FF"), path("M142,82 L170,82 Q178,82 182,90 L196,112 "
                                                                     "L142,112 Z", "#A5D8FF"),
        wheel(80, 172, 26), wheel(184, 172, 26), circle(222, 140, 8, "#FFE066")]
    yield "bus", [
        rect(24, 64, 208, 118, "#FFC53D", 22), rect(40, 82, 40, 40, "#A5D8FF", 8), rect(92, 82, 40, 40, "#A5D8FF", 8),
        rect(144, 82, 40, 40, "#A5D8FF", 8), rect(196, 82, 24, 64, "#A5D8FF", 6),
        line("M30,146 L190,146", 7), wheel(70, 184, 24), wheel(186, 184, 24)]
    yield "train", [
        rect(112, 60, 96, 110, "#4DABF7", 12), rect(128, 76, 64, 44, "#D0EBFF", 8),
        rect(26, 110, 100, 60, "#4DABF7", 10), rect(46, 62, 28, 50, "#495057", 4),
        path("M30,62 Q60,28 90,62 Z", "#CED4DA"), rect(100, 40, 124, 24, "#FF4D5E", 10),
        wheel(62, 182, 24), wheel(124, 182, 20), wheel(180, 182, 24)]
    yield "boat", [
        path("M128,32 L128,150 L56,150 Z", "#FFFFFF"), path("M138,52 L138,150 L204,150 Z", "#FFD43B"),
        path("M24,160 L232,160 L198,212 L58,212 Z", "#FF6B6B"), line("M132,28 L132,160", 8),
        circle(96, 186, 9, "#FFFFFF"), circle(128, 186, 9, "#FFFFFF"), circle(160, 186, 9, "#FFFFFF")]
    yield "plane", [
        path("M118,128 L70,40 L98,40 L166,116 Z", "#74C0FC"),
        path("M118,128 L70,216 L98,216 L166,140 Z", "#74C0FC"),
        path("M26,128 Q26,104 60,104 L200,104 Q240,110 240,128 Q240,146 200,152 L60,152 Q26,152 26,128 Z", "#F8F9FA"),
        path("M26,128 L16,78 L44,78 L70,110 Z", "#FF6B6B"),
        circle(110, 128, 8, "#4DABF7"), circle(140, 128, 8, "#4DABF7"), circle(170, 128, 8, "#4DABF7"),
        path("M212,110 Q232,116 234,128 L206,128 Z", "#4DABF7")]
    yield "rocket", [
        path("M128,20 Q182,64 176,164 L80,164 Q74,64 128,20 Z", "#F1F3F5"),
        path("M128,20 Q154,40 166,66 L90,66 Q102,40 128,20 Z", "#FF4D5E"),
        path("M80,120 L44,178 L84,170 Z", "#FF4D5E"), path("M176,120 L212,178 L172,170 Z", "#FF4D5E"),
        circle(128, 104, 22, "#74C0FC"), path("M98,166 L158,166 L140,216 L128,236 L116,216 Z", "#FFA94D"),
        path("M112,168 L144,168 L134,206 L128,218 L122,206 Z", "#FFE066"), shine(120, 96, 6, 9)]


def food():
    yield "apple", [
        path("M128,74 C84,44 32,70 36,130 C40,194 88,228 128,204 C168,228 216,194 220,130 C224,70 172,44 128,74 Z",
             "#FF4D5E"),
        line("M128,76 Q126,50 138,30", 9), path("M138,58 Q170,26 196,44 Q170,72 138,58 Z", "#69DB7C"),
        shine(78, 110, 12, 22, -20)]
    yield "banana", [
        path("M46,64 Q40,182 150,206 Q210,212 224,188 Q148,190 102,140 Q72,104 70,60 Z", "#FFE066"),
        path("M40,70 L44,44 L70,48 L68,68 Z", "#8B5A2B"), path("M216,184 L232,186 L226,198 Z", "#8B5A2B"),
        line("M62,90 Q70,150 130,182", 5)]
    yield "strawberry", [
        path("M128,222 C66,186 36,128 52,96 C68,66 104,74 128,82 C152,74 188,66 204,96 C220,128 190,186 128,222 Z",
             "#FF4D5E"),
        path("M128,86 L90,60 L112,66 L104,40 L128,60 L152,40 L144,66 L166,60 Z", "#51CF66"),
        *[f'<ellipse cx="{x}" cy="{y}" rx="4" ry="6" fill="#FFE066" stroke="none"/>' for x, y in
          ((92, 112), (128, 110), (164, 112), (80, 144), (112, 140), (144, 140), (176, 144),
           (100, 172), (128, 170), (156, 172), (128, 198))]]
    yield "ice_cream", [
        path("M82,128 L174,128 L128,232 Z", "#E8A15C"),
        line("M100,150 L150,190", 5), line("M156,150 L112,200", 5), line("M118,136 L164,172", 5),
        circle(128, 96, 52, "#FF9FD0"), path("M78,112 Q90,140 104,120 Q118,142 132,120 Q146,142 160,120 "
                                             "Q170,140 178,112 Z", "#FF9FD0"),
        circle(128, 40, 14, "#FF4D5E"), shine(106, 78, 9, 14)]
    yield "cupcake", [
        path("M62,132 L194,132 L178,218 L78,218 Z", "#74C0FC"),
        line("M96,140 L102,212", 6), line("M128,140 L128,212", 6), line("M160,140 L154,212", 6),
        path("M52,136 Q40,96 78,88 Q84,52 128,56 Q172,52 178,88 Q216,96 204,136 Z", "#FFF0F6"),
        circle(128, 46, 16, "#FF4D5E"),
        *[f'<rect x="{x}" y="{y}" width="14" height="6" rx="3" fill="{c}" stroke="none" '
          f'transform="rotate({r} {x + 7} {y + 3})"/>' for x, y, c, r in
          ((82, 104, "#FFD43B", 30), (118, 86, "#51CF66", -20), (154, 104, "#B197FC", 60),
           (100, 120, "#FF8CC6", -40), (140, 122, "#4DABF7", 10))]]
    yield "pizza", [
        path("M128,232 L40,72 Q128,24 216,72 Z", "#FFD43B"),
        path("M34,62 Q128,10 222,62 L228,80 Q128,28 28,80 Z", "#E8A15C"),
        circle(110, 104, 16, "#FF4D5E"), circle(154, 118, 15, "#FF4D5E"), circle(126, 164, 14, "#FF4D5E"),
        circle(88, 90, 5, "#51CF66"), circle(146, 150, 5, "#51CF66")]


CATEGORIES = [("animals", animals), ("stars_hearts", stars_and_hearts), ("vehicles", vehicles), ("food", food)]


def svg(shapes):
    body = "".join(shapes)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 256 256">'
            # The die-cut rim: every shape again, white and much thicker, underneath.
            '<style>.rim * { fill: #FFFFFF; stroke: #FFFFFF; stroke-width: 26px; fill-opacity: 1 }</style>'
            f'<g class="rim" stroke-linejoin="round" stroke-linecap="round">{body}</g>'
            f'<g stroke="{INK}" stroke-width="8" stroke-linejoin="round" stroke-linecap="round">{body}</g>'
            '</svg>')


def render(svg_text):
    out = subprocess.run(["rsvg-convert", "--format", "png"], input=svg_text.encode(), capture_output=True,
                         check=True).stdout
    return np.array(Image.open(io.BytesIO(out)).convert("RGBA"))


def main():
    assert len(CATEGORIES) <= 4, "the tray has room for four category tabs"
    os.makedirs(OUT, exist_ok=True)
    order = []
    for category, make in CATEGORIES:
        names = []
        for name, shapes in make():
            pixels = render(svg(shapes))
            assert pixels.shape == (SIZE, SIZE, 4), name
            write_file(os.path.join(OUT, name + ".png"), compact_png_bytes(pixels))
            names.append(name)
        # The tray shows two columns of three stickers per category.
        assert len(names) <= 6, f"{category} has more stickers than its tray page holds"
        order.append({"category": category, "stickers": names})
    write_file(os.path.join(OUT, "stickers.json"), (json.dumps({"categories": order}, indent=2) + "\n").encode())
    write_file(os.path.join(OUT, "stickers.manifest"), (
        "# The painting activity's stickers (made by tools/stickers/make_stickers.py).\n"
        "Stickers/{stem} | Texture | stickers/*.png | stickers\n"
        "Stickers/List   | Text   | stickers/stickers.json | stickers\n").encode())


if __name__ == "__main__":
    main()
