#!/usr/bin/python3
"""The page maker: turns line art into a complete colouring page.

Input: an SVG drawing, or a scan (PNG, JPEG, ...) of dark lines on white.
Output, for a page NAME in folder OUT below content/pages/:

  NAME-Outline.png  the line art at the canvas size, anti-aliased, line colour
                    with the ink as alpha (tiny areas inked in, see below)
  NAME-Mask.png     the silhouette: opaque white on the page, clear outside
  NAME-Regions.png  the region map: one flat colour per area a bucket fills,
                    black outside the page
  NAME.json         the page configuration (or the file given by --config)
  NAME.manifest     the catalog entries of the four files

The regions are found in the line art itself (tools/pages/regions.py): the
closed areas between the lines, with gaps of up to twice --gap pixels closed
so the bucket cannot leak, areas narrower than --min-across pixels (a
finger's width at 1024 x 768, where a canvas pixel is a screen pixel)
merged into a neighbour, and slivers narrower than --ink-across inked into
the line. By default a frame is drawn around the page, so the page's own
background is a region too and the page is one connected shape (the
canvas's touch area is the mask's first outline).

It prints what it did and refuses, with the reason and exit status 1, line
art it cannot make a sound page from: an unreadable file, no lines, no
closed areas, too many regions, a page in several pieces.

    tools/pages/make_page.py art.svg --out book/Cat --name Cat
    tools/pages/make_page.py scan.png --out book/Owl --name Owl --size 640x480 --page-name Book-Owl

Needs Debian's python3-numpy, python3-pil and librsvg2-bin (rsvg-convert).
The same input always gives the same bytes.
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
from art import compact_png_bytes, read_image, write_file  # noqa: E402
from regions import PageRefused, analyse  # noqa: E402

CONTENT = os.path.join(ROOT, "content")
LINE_COLOUR = (43, 30, 24)
SVG_SUFFIXES = (".svg", ".svgz")


class Options:
    """How a page is made; the defaults suit a page shown 1:1 at 1024 x 768."""

    def __init__(self, **kw):
        self.size = (640, 480)      # canvas pixels
        self.frame = True           # draw a frame: the page's background becomes a region
        self.margin = 3             # pixels between the canvas edge and the frame
        self.line = 4.0             # frame line width, pixels
        self.pad = 16               # pixels kept free inside the frame when the art is fitted
        self.fit = "contain"        # "contain": fit inside the frame, keeping its shape; "exact": canvas size
        self.threshold = 0.5        # ink at or above this is line
        self.gap = 3                # gaps up to twice this are closed
        self.min_across = 40        # narrower regions merge into a neighbour
        self.ink_across = 10        # narrower ones become line
        self.max_regions = 80
        for key, value in kw.items():
            if not hasattr(self, key):
                raise TypeError("unknown option " + key)
            setattr(self, key, value)


class Report:
    def __init__(self, name, analysis):
        self.name = name
        self.regions = analysis.regions
        self.gaps_closed = analysis.gaps_closed
        self.merged = analysis.merged
        self.inked = analysis.inked
        self.details = analysis.details

    def __str__(self):
        return ("[make_page] %s: %d regions, %d gaps closed, %d tiny regions merged into a neighbour, "
                "%d inked into the line" % (self.name, self.regions, self.gaps_closed, self.merged, self.inked))


def ink_of(rgba):
    """Ink coverage 0..1 of RGBA pixels laid over white paper."""
    rgb = rgba[:, :, :3].astype(np.float64)
    alpha = rgba[:, :, 3].astype(np.float64) / 255.0
    lum = (rgb[:, :, 0] * 0.299 + rgb[:, :, 1] * 0.587 + rgb[:, :, 2] * 0.114) / 255.0
    return (1.0 - lum) * alpha


def render_svg(path, width, height, keep_shape):
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "art.png")
        command = ["rsvg-convert", "-w", str(width), "-h", str(height), "-f", "png", "-o", out]
        if keep_shape:
            command.append("-a")
        try:
            done = subprocess.run(command + [path], capture_output=True, text=True)
        except OSError as e:
            raise PageRefused("cannot run rsvg-convert (Debian's librsvg2-bin): %s" % e)
        if done.returncode != 0 or not os.path.exists(out):
            reason = (done.stderr.strip().splitlines() or ["rsvg-convert failed"])[-1]
            raise PageRefused("unreadable SVG file: %s" % reason)
        return ink_of(read_image(out))


def read_scan(path, width, height, keep_shape):
    from PIL import Image
    try:
        ink = ink_of(read_image(path))
    except (OSError, ValueError, SyntaxError) as e:
        raise PageRefused("unreadable picture file: %s" % e)
    # Scans have grey paper and soft lines: stretch the levels before scaling.
    ink = np.clip((ink - 0.12) / 0.76, 0.0, 1.0)
    h, w = ink.shape
    if keep_shape:
        scale = min(width / w, height / h)
        width, height = max(1, int(round(w * scale))), max(1, int(round(h * scale)))
    image = Image.fromarray(ink.astype(np.float32), mode="F").resize((width, height), Image.LANCZOS)
    return np.clip(np.asarray(image, dtype=np.float64), 0.0, 1.0)


def rounded_box_distance(width, height, inset, radius):
    """Signed distance of every pixel centre to a rounded rectangle inset from the edges."""
    ys, xs = np.mgrid[0:height, 0:width].astype(np.float64) + 0.5
    hx, hy = width / 2.0 - inset - radius, height / 2.0 - inset - radius
    qx, qy = np.abs(xs - width / 2.0) - hx, np.abs(ys - height / 2.0) - hy
    return np.hypot(np.maximum(qx, 0), np.maximum(qy, 0)) + np.minimum(np.maximum(qx, qy), 0) - radius


def load_ink(path, o):
    """The line art as ink coverage at the canvas size, framed when asked."""
    width, height = o.size
    if not os.path.isfile(path):
        raise PageRefused("unreadable file: it does not exist")
    room = (width, height) if o.fit == "exact" or not o.frame else \
        (width - 2 * (o.margin + o.pad), height - 2 * (o.margin + o.pad))
    keep = o.fit != "exact"
    reader = render_svg if path.lower().endswith(SVG_SUFFIXES) else read_scan
    art = reader(path, room[0], room[1], keep)
    ink = np.zeros((height, width))
    y0, x0 = (height - art.shape[0]) // 2, (width - art.shape[1]) // 2
    ink[y0:y0 + art.shape[0], x0:x0 + art.shape[1]] = art[:height, :width]
    if o.frame:
        centre = o.margin + o.line / 2.0
        d = rounded_box_distance(width, height, centre, 14.0)
        ink = np.where(d > o.line / 2.0, 0.0, ink)  # nothing shows outside the frame
        ink = np.maximum(ink, np.clip(o.line / 2.0 + 0.5 - np.abs(d), 0.0, 1.0))
    return ink


def region_colour(k):
    """A distinct opaque colour per region index (never black, which is the outside)."""
    j = (k * 37) % 256
    return (40 + (j % 8) * 30, 40 + ((j // 8) % 8) * 30, 60 + (j // 64) * 60)


def pictures(analysis):
    """Outline, mask and region pictures (h x w x 4 RGBA arrays, top row first)."""
    labels, ink = analysis.labels, analysis.ink
    h, w = labels.shape
    outline = np.zeros((h, w, 4), dtype=np.uint8)
    alpha = np.round(np.clip(ink, 0, 1) * 255).astype(np.uint8)
    outline[:, :, :3] = np.where(alpha[:, :, None] > 0, np.array(LINE_COLOUR, dtype=np.uint8), 0)
    outline[:, :, 3] = alpha
    on_page = ~np.isin(labels, list(analysis.outside))
    mask = np.zeros((h, w, 4), dtype=np.uint8)
    mask[on_page] = 255
    table = np.zeros((int(labels.max()) + 1, 4), dtype=np.uint8)
    table[:, 3] = 255
    inside = [k for k in range(len(table)) if k not in analysis.outside]
    for n, k in enumerate(inside):
        table[k, :3] = region_colour(n)
    regions = table[labels]
    return {"Outline": outline, "Mask": mask, "Regions": regions}


def make_page(source, name, o=None):
    """Analyses one piece of line art: (pictures, report). Raises PageRefused."""
    o = o or Options()
    ink = load_ink(source, o)
    analysis = analyse(ink, o.threshold, o.gap, o.min_across, o.ink_across, o.max_regions)
    if o.frame and analysis.regions < 2:
        raise PageRefused("no closed areas: the lines enclose nothing but the page's background")
    return pictures(analysis), Report(name, analysis)


def write_page(images, folder, name, config_fields=None, config_file=None, config_address=None, labels=("pages",),
               content=CONTENT):
    """Writes the pictures, the page configuration and the page's manifest
    below content/<folder>; returns the manifest's path. The pictures' addresses
    are "Pages/<folder below pages/>/<NAME>-<Kind>"."""
    base = os.path.join(content, folder)
    prefix = "Pages/" + folder.split("/", 1)[1] if folder.startswith("pages/") else "Pages/" + folder
    for kind, image in images.items():
        write_file(os.path.join(base, "%s-%s.png" % (name, kind)), compact_png_bytes(image))
    entry = {
        "saveAndLoad": True,
        "isTransparrent": True,
        "outlineSprite": "%s/%s-Outline" % (prefix, name),
        "maskSprite": "%s/%s-Mask" % (prefix, name),
        "regionTexture": "%s/%s-Regions" % (prefix, name),
        "scaleOutline": False,
        "outlineScale": [1, 1],
    }
    config = dict(config_fields or {})
    config["canvases"] = [entry]
    config_file = config_file or "%s/%s.json" % (folder, name)
    config_address = config_address or "%s/%s" % (prefix, name)
    write_file(os.path.join(content, config_file), (json.dumps(config, indent=2) + "\n").encode())
    label_text = ", ".join(labels)
    lines = ["# Page %s (made by tools/pages/make_page.py)." % name,
             "%s | PaintingPageConfig | %s | %s" % (config_address, config_file, label_text)]
    for kind, type_name in (("Outline", "Sprite"), ("Mask", "Sprite"), ("Regions", "Texture")):
        lines.append("%s/%s-%s | %s | %s/%s-%s.png | pages" % (prefix, name, kind, type_name, folder, name, kind))
    manifest = os.path.join(base, name + ".manifest")
    write_file(manifest, ("\n".join(lines) + "\n").encode())
    return manifest


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("source", help="line art: an SVG file or a picture of dark lines on white")
    parser.add_argument("--out", required=True, help="folder below content/pages/ for the page's files")
    parser.add_argument("--name", required=True, help="page name: the files' prefix")
    parser.add_argument("--size", default="640x480", help="canvas size WxH (640x480 or 480x480)")
    parser.add_argument("--no-frame", action="store_true", help="no frame: the page is the art's own silhouette")
    parser.add_argument("--exact", action="store_true", help="draw the art over the whole canvas, unfitted")
    parser.add_argument("--gap", type=int, default=3)
    parser.add_argument("--min-across", type=int, default=40)
    parser.add_argument("--max-regions", type=int, default=80)
    parser.add_argument("--shape", choices=("Square", "Rectangular"), help="page shape (default from the size)")
    parser.add_argument("--page-name", help="the page's own name (its canvases' and saved files' prefix)")
    args = parser.parse_args(argv)
    try:
        width, height = (int(v) for v in args.size.lower().split("x"))
    except ValueError:
        parser.error("--size must be WxH")
    o = Options(size=(width, height), frame=not args.no_frame, fit="exact" if args.exact else "contain",
                gap=args.gap, min_across=args.min_across, max_regions=args.max_regions)
    try:
        images, report = make_page(args.source, args.name, o)
    except PageRefused as e:
        print("[make_page] %s: refused: %s" % (args.source, e), file=sys.stderr)
        return 1
    fields = {"shape": args.shape or ("Square" if width == height else "Rectangular")}
    if args.page_name:
        fields["name"] = args.page_name
    write_page(images, "pages/" + args.out.strip("/"), args.name, fields)
    print(report)
    return 0


if __name__ == "__main__":
    sys.exit(main())
