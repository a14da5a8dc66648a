#!/usr/bin/python3
"""The character sheet: one design per friend, used by every picture of them.

Each friend is drawn once, as the vector line art of their painting page
(tools/pages/art/characters/<Name>.svg: the friend with their prop and their
scene). This sheet decides everything else about their look: what they are,
their prop, the colour of every shape of that drawing (in the order the
drawing lists its shapes) and the square of the drawing that is their face.
From it come, all rendered from the same drawing:

  - the page the child colours (the line art itself, tools/painting/make_character_pages.py);
  - the portrait on the title screen, the map's bar buttons and the rescue
    popup, and the faces on the map's alert and completed markers
    (tools/map/make_map_art.py);
  - the coloured picture the thank-you video reveals, and the friend in it
    (tools/map/make_videos.py).

    tools/common/characters.py --sheet sheet.png   # the seven side by side: page, coloured, portrait
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ART = os.path.join(ROOT, "tools", "pages", "art", "characters")
sys.path.insert(0, os.path.join(ROOT, "tools", "common"))
from art import read_image  # noqa: E402

SKY = "#BFE6FF"  # behind every friend's scene

# name: what they are, their prop, the colour of each shape of the drawing's
# first group (in order; None leaves a stroke-only shape unfilled) and their
# face as (x, y, size) of a square in drawing units.
SHEET = {
    "Colonel_Wemby": {
        "is": "a harbour walrus in a captain's cap", "prop": "a lifebuoy",
        "colours": ["#FFD84A", "#7EC8F0", "#F4D9A0", "#B07850", "#B07850", "#C08A60", "#3A5BA8", "#FFFFFF",
                    "#FFFFFF", "#FFFFFF", "#FFF8E0", "#FFF8E0", "#E8C49A", "#E8443A", "#B07850", None, "#B07850"],
        "face": (97, 24, 270),
    },
    "Dusk": {
        "is": "a purple night owl", "prop": "a lantern",
        "colours": ["#FFE88A", "#FFD84A", "#6FB35E", "#7A5AB8", "#7A5AB8", "#9A78D0", "#FFFFFF", "#FFFFFF",
                    "#F6A623", "#E9DDF5", "#7A5AB8", "#7A5AB8", None, "#C9A227", "#C9A227", "#FFF3B0", "#C9A227",
                    "#FF9A2E", "#F6A623", "#F6A623"],
        "face": (116, 44, 280),
    },
    "Nib": {
        "is": "a little blue bird with a big beak", "prop": "an egg in its nest",
        "colours": ["#FFD84A", "#5DB85B", "#8FD16F", "#3A8FD0", "#5AB4F0", "#FFB238", "#FFFFFF", "#3A8FD0",
                    None, "#FFF6E0", "#B98A55"],
        "face": (120, 100, 340),
    },
    "Quibble": {
        "is": "a cloud puff", "prop": "a rainbow",
        "colours": ["#F0524A", "#FFA23A", "#FFE04A", "#6CCB5F", "#E3EEFF", "#FFFFFF", "#FFFFFF", "#E8506A",
                    "#7CC4F4", "#7CC4F4", "#7CC4F4"],
        "face": (70, 160, 340),
    },
    "Rumble": {
        "is": "a brown bear cub", "prop": "a red balloon",
        "colours": ["#8FD16F", None, "#5DB85B", "#B98A55", "#F0524A", "#F0524A", None, "#A8703F", "#E8C49A",
                    "#A8703F", "#A8703F", "#A8703F", "#FFFFFF", "#FFFFFF", "#E8C49A", "#A8703F", "#A8703F",
                    "#E8C49A", "#E8C49A"],
        "face": (80, 64, 252),
    },
    "Tansy": {
        "is": "an orange garden fox", "prop": "a watering can",
        "colours": ["#8FD16F", None, "#F58AC0", "#F58AC0", "#F58AC0", "#F58AC0", "#F58AC0", "#FFD84A", "#B58AF0",
                    "#F08A3A", "#FFFFFF", "#F08A3A", "#F08A3A", "#F08A3A", "#F08A3A", "#FFF4E6", "#FFFFFF",
                    "#FFFFFF", "#FFF4E6", "#4FA8E0", "#4FA8E0", None, "#F08A3A", "#6B4A3A", "#6B4A3A"],
        "face": (88, 30, 240),
    },
    "Zephyr": {
        "is": "a teal dragonfly", "prop": "a runaway kite",
        "colours": ["#8FD16F", "#FFFFFF", "#FF7A5A", None, None, "#FFD84A", "#CDEBFF", "#CDEBFF", "#A9DBFF",
                    "#A9DBFF", "#3FBF9F", None, "#4FD1B0", "#FFFFFF", "#FFFFFF"],
        "face": (272, 96, 236),
    },
}
NAMES = list(SHEET)
SHAPE = re.compile(r"<(circle|ellipse|path|rect|polygon)\b[^>]*?/>")


def drawing(name):
    with open(os.path.join(ART, name + ".svg"), encoding="utf-8") as f:
        return f.read()


def coloured(name):
    """The friend's drawing with every shape of its first group filled from the sheet."""
    text = drawing(name)
    start = text.index("<g ")
    end = text.index("</g>", start)
    group = text[start:end]
    shapes = list(SHAPE.finditer(group))
    colours = SHEET[name]["colours"]
    if len(shapes) != len(colours):
        raise SystemExit("[characters] %s: the drawing has %d shapes, the sheet colours %d"
                         % (name, len(shapes), len(colours)))
    out, last = [], 0
    for shape, colour in zip(shapes, colours):
        out.append(group[last:shape.start()])
        tag = shape.group(0)
        if colour is not None and ' fill="' not in tag:
            tag = tag[:-2].rstrip() + ' fill="%s"/>' % colour
        out.append(tag)
        last = shape.end()
    out.append(group[last:])
    sky = '<rect x="-20" y="-20" width="2000" height="2000" fill="%s"/>' % SKY
    return text[:start] + sky + "".join(out) + text[end:]


def render(name, width, height, box=None, sky=True):
    """RGBA rows (numpy, top first) of the coloured drawing, or of the square
    `box` (x, y, size) of it, at width x height."""
    text = coloured(name)
    if not sky:
        text = text.replace('fill="%s"' % SKY, 'fill="none"', 1)
    if box:
        x, y, size = box
        text = re.sub(r'viewBox="[^"]*"', 'viewBox="%g %g %g %g"' % (x, y, size, size), text, count=1)
        text = re.sub(r'(<svg[^>]*?)\swidth="[^"]*"\s+height="[^"]*"', r'\1 width="%d" height="%d"' % (size, size),
                      text, count=1)
    with tempfile.TemporaryDirectory() as tmp:
        source, out = os.path.join(tmp, "friend.svg"), os.path.join(tmp, "friend.png")
        with open(source, "w", encoding="utf-8") as f:
            f.write(text)
        subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-f", "png", "-o", out, source],
                       check=True)
        return read_image(out)


def face(name, size, sky=True):
    """The friend's face, size x size, from the square the sheet gives."""
    return render(name, size, size, SHEET[name]["face"], sky)


def disc(name, size, inset=0):
    """The friend's face in a disc `size` across (RGBA, numpy), clear round it;
    `inset` pixels of the square left clear at the edge."""
    import numpy as np
    d = size - 2 * inset
    picture = face(name, d).astype(np.float64)
    ys, xs = np.mgrid[0:d, 0:d] + 0.5
    cover = np.clip(d / 2.0 - np.hypot(xs - d / 2.0, ys - d / 2.0) + 0.5, 0, 1)
    out = np.zeros((size, size, 4), dtype=np.uint8)
    picture[:, :, 3] *= cover
    out[inset:inset + d, inset:inset + d] = np.round(picture).astype(np.uint8)
    return out


def over(base, top, x, y):
    """`top` (RGBA, numpy) laid over `base` (RGBA, numpy) at (x, y), in place."""
    import numpy as np
    h, w = top.shape[:2]
    region = base[y:y + h, x:x + w].astype(np.float64)
    a = top[:, :, 3:4].astype(np.float64) / 255.0
    b = region[:, :, 3:4] / 255.0
    alpha = a + b * (1 - a)
    rgb = (top[:, :, :3] * a + region[:, :, :3] * b * (1 - a)) / np.maximum(alpha, 1e-6)
    base[y:y + h, x:x + w, :3] = np.round(rgb).astype(np.uint8)
    base[y:y + h, x:x + w, 3] = np.round(alpha[:, :, 0] * 255).astype(np.uint8)
    return base


def sheet(path):
    """The seven friends side by side: their page, coloured, and their portrait."""
    import numpy as np
    from PIL import Image
    rows = []
    for name in NAMES:
        page = Image.fromarray(read_image(os.path.join(ROOT, "content", "pages", "characters", name,
                                                       name + "-Outline.png")))
        paper = Image.new("RGBA", page.size, (255, 255, 255, 255))
        paper.alpha_composite(page)
        h = 240
        cells = [paper.resize((page.width * h // page.height, h)),
                 Image.fromarray(render(name, page.width, page.height)).resize((page.width * h // page.height, h))]
        for picture in ("portrait", "alert", "complete"):
            shot = os.path.join(ROOT, "content", "map", "%s_%s.png" % (picture, name))
            if os.path.exists(shot):
                tile = Image.new("RGBA", (h, h), (255, 255, 255, 255))
                tile.alpha_composite(Image.fromarray(read_image(shot)).resize((h - 40, h - 40)), (20, 20))
                cells.append(tile)
        row = Image.new("RGBA", (sum(c.width for c in cells) + 8 * len(cells), h + 8), (255, 255, 255, 255))
        x = 0
        for c in cells:
            row.paste(c, (x, 4))
            x += c.width + 8
        rows.append(np.asarray(row))
    width = max(r.shape[1] for r in rows)
    rows = [np.pad(r, ((0, 0), (0, width - r.shape[1]), (0, 0)), constant_values=255) for r in rows]
    Image.fromarray(np.vstack(rows)).save(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sheet", required=True, help="picture of the seven side by side")
    args = parser.parse_args()
    sheet(args.sheet)
    return 0


if __name__ == "__main__":
    sys.exit(main())
