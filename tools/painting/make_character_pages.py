#!/usr/bin/python3
"""Regenerates the seven characters' painting pages through the page maker.

Each character's line art is a vector drawing, tools/pages/art/characters/
<Name>.svg, drawn in canvas pixels (480 x 480 for a square page, 640 x 480
for a wide one). The page maker (tools/pages/make_page.py) renders it at the
canvas size, frames it and finds its regions; this script writes page 0 of
every character:

  content/pages/characters/<Name>/<Name>-{Outline,Mask,Regions}.png
  content/pages/characters/PaintingConfig-<Name>-0.json  (character, page, shape)
  content/pages/characters/<Name>/<Name>.manifest        (its catalog entries)

    tools/painting/make_character_pages.py            # write the pages, print what the page maker did
    tools/painting/make_character_pages.py --preview DIR   # also write DIR/<Name>.png: regions under the lines
"""
import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "pages"))
import make_page  # noqa: E402
import preview  # noqa: E402

ART = os.path.join(ROOT, "tools", "pages", "art", "characters")
CONFIG_FOLDER = "Assets/_App/Contents/04.GamePainting/Configs"

CHARACTERS = [
    ("Colonel_Wemby", "Square"),
    ("Dusk", "Rectangular"),
    ("Nib", "Square"),
    ("Quibble", "Square"),
    ("Rumble", "Square"),
    ("Tansy", "Square"),
    ("Zephyr", "Rectangular"),
]
SIZES = {"Square": (480, 480), "Rectangular": (640, 480)}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--preview", help="folder for preview pictures")
    parser.add_argument("--only", help="one character")
    args = parser.parse_args()
    failed = 0
    for name, shape in CHARACTERS:
        if args.only and name != args.only:
            continue
        options = make_page.Options(size=SIZES[shape], fit="exact", convert=False)
        try:
            images, report = make_page.make_page(os.path.join(ART, name + ".svg"), name, options)
        except make_page.PageRefused as e:
            print("[make_character_pages] %s: refused: %s" % (name, e), file=sys.stderr)
            failed += 1
            continue
        config = "pages/characters/PaintingConfig-%s-0.json" % name
        make_page.write_page(images, "pages/characters/" + name, name,
                             {"characterName": name, "id": 0, "shape": shape}, config_file=config,
                             config_address="%s/PaintingConfig-%s-0.asset" % (CONFIG_FOLDER, name))
        if args.preview:
            preview.write(images, os.path.join(args.preview, name + ".png"))
        print(report)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
