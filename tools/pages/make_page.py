#!/usr/bin/python3
"""The page maker: turns line art into a complete colouring page.

Input: an SVG drawing, or a scan (PNG, JPEG, ...) of dark lines on white.
An SVG is clip art: it goes through the clip-art-to-line-art conversion
(tools/pages/clipart.py: flat colours and shading become outlined areas,
not grey ink), rendered with a margin round its view box so no stroke is
cut at its edge. --lines takes an SVG that is line art already, drawn in
canvas pixels (the characters' pages).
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
finger's width at 1024 x 768, where a canvas pixel is a screen pixel;
32, then 26 while 40 leaves the figure fewer than --rich-figure regions,
and 22 as a last try when nothing wider leaves --min-figure) merged into a neighbour in the figure (never into the page's background),
and slivers narrower than --ink-across inked into the line. By default a
frame is drawn around the page, so the page's own background is a region
too and the page is one connected shape (the canvas's touch area is the
mask's first outline).

It prints what it did, with the share of the figure that lies in the
background region (a leak) and the figure's region count, warns about text
and doubled outlines, and refuses, with the reason and exit status 1, line
art it cannot make a sound page from: an unreadable file, no lines, a
photo or embedded picture, text, a silhouette or bare outline (fewer than
--min-figure regions), an open outline whose figure leaks into the
background, too much detail (too many regions, or more than --time-limit
seconds), a page in several pieces.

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
import time

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "common"))
sys.path.insert(0, HERE)
import clipart  # noqa: E402
from art import compact_png_bytes, read_image, write_file  # noqa: E402
from regions import PageRefused, analyse, background_share, figure_silhouette  # noqa: E402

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
        self.wider_gaps = (5,)      # tried in turn when the figure leaks
        self.min_across = 40        # narrower regions merge into a neighbour
        self.smaller_across = (32, 26)  # tried in turn when that leaves too few regions in the figure
        self.rescue_across = 22     # a last try when all of those leave fewer than --min-figure regions
        self.ink_across = 10        # narrower ones become line
        self.max_regions = 80
        self.keep_across = 20       # a region beside the background this wide is kept, a narrower one inked
        self.min_figure = 3         # fewer regions in the figure: nothing to colour
        self.rich_figure = 5        # smaller merge widths are tried while the figure has fewer regions
        self.max_leak = 0.05        # largest share of the figure's paper in the background region
        self.convert = True         # SVG input is clip art: convert it to line art
        self.svg_margin = 0.04      # of the view box, added round it before rendering
        self.max_text = 3           # more text elements than this: refused
        self.time_limit = 60.0      # seconds for the region analysis
        self.progress = False       # progress lines on stderr
        for key, value in kw.items():
            if not hasattr(self, key):
                raise TypeError("unknown option " + key)
            setattr(self, key, value)


class Report:
    def __init__(self, name, analysis, leak, warnings, seconds):
        self.name = name
        self.regions = analysis.regions
        self.figure_regions = analysis.figure_regions
        self.gaps_closed = analysis.gaps_closed
        self.merged = analysis.merged
        self.inked = analysis.inked
        self.kept_small = analysis.kept_small
        self.details = analysis.details
        self.leak = leak              # share of the figure's paper in the background region
        self.warnings = warnings
        self.seconds = seconds

    def __str__(self):
        text = ("[make_page] %s: %d regions, %d in the figure, %.1f %% of the figure in the background, "
                "%d gaps closed, %d tiny regions merged into a neighbour, %d inked into the line, %d small ones kept, "
                "%.1f s" % (self.name, self.regions, self.figure_regions, 100 * self.leak, self.gaps_closed,
                            self.merged, self.inked, self.kept_small, self.seconds))
        return "\n".join([text] + ["[make_page] %s: warning: %s" % (self.name, w) for w in self.warnings])


def ink_of(rgba):
    """Ink coverage 0..1 of RGBA pixels laid over white paper."""
    rgb = rgba[:, :, :3].astype(np.float64)
    alpha = rgba[:, :, 3].astype(np.float64) / 255.0
    lum = (rgb[:, :, 0] * 0.299 + rgb[:, :, 1] * 0.587 + rgb[:, :, 2] * 0.114) / 255.0
    return (1.0 - lum) * alpha


def render_svg(path, width, height, keep_shape):
    """Line art drawn in canvas pixels: rendered as it is."""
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
        return ink_of(read_image(out)), None


def svg_warnings(path, o, warnings):
    """Refuses an SVG that embeds a picture or is mostly text; warns about some text."""
    try:
        with open(path, "rb") as f:
            text = f.read().decode("utf-8", errors="replace")
    except OSError as e:
        raise PageRefused("unreadable SVG file: %s" % e)
    texts, images = clipart.elements(text)
    if images:
        raise PageRefused("it embeds %d picture(s) (a photo?): only drawn lines and shapes make a page" % images)
    if texts > o.max_text:
        raise PageRefused("text: %d text elements; letters make regions no child can colour" % texts)
    if texts:
        warnings.append("%d text element(s): their letters become lines and tiny regions" % texts)


def read_clipart(path, width, height, keep_shape):
    return clipart.line_art_and_shape(path, width, height)


def read_scan(path, width, height, keep_shape):
    from PIL import Image
    try:
        ink = ink_of(read_image(path))
    except (OSError, ValueError, SyntaxError) as e:
        raise PageRefused("unreadable picture file: %s" % e)
    # A photo or a shaded picture has most of its marks in mid greys, line art few.
    marked = ink > 0.15
    if marked.sum() > 0.05 * ink.size and ((ink > 0.3) & (ink < 0.7)).sum() > 0.5 * marked.sum():
        raise PageRefused("a photo or a shaded picture: most of it is grey, not dark lines on white")
    # Scans have grey paper and soft lines: stretch the levels before scaling.
    ink = np.clip((ink - 0.12) / 0.76, 0.0, 1.0)
    h, w = ink.shape
    if keep_shape:
        scale = min(width / w, height / h)
        width, height = max(1, int(round(w * scale))), max(1, int(round(h * scale)))
    image = Image.fromarray(ink.astype(np.float32), mode="F").resize((width, height), Image.LANCZOS)
    return np.clip(np.asarray(image, dtype=np.float64), 0.0, 1.0), None


def rounded_box_distance(width, height, inset, radius):
    """Signed distance of every pixel centre to a rounded rectangle inset from the edges."""
    ys, xs = np.mgrid[0:height, 0:width].astype(np.float64) + 0.5
    hx, hy = width / 2.0 - inset - radius, height / 2.0 - inset - radius
    qx, qy = np.abs(xs - width / 2.0) - hx, np.abs(ys - height / 2.0) - hy
    return np.hypot(np.maximum(qx, 0), np.maximum(qy, 0)) + np.minimum(np.maximum(qx, qy), 0) - radius


def load_ink(path, o, warnings=None):
    """(the line art as ink coverage at the canvas size, framed when asked;
    the drawing's own silhouette where the input gives one, else None)."""
    width, height = o.size
    if not os.path.isfile(path):
        raise PageRefused("unreadable file: it does not exist")
    room = (width, height) if o.fit == "exact" or not o.frame else \
        (width - 2 * (o.margin + o.pad), height - 2 * (o.margin + o.pad))
    keep = o.fit != "exact"
    if path.lower().endswith(SVG_SUFFIXES):
        svg_warnings(path, o, warnings if warnings is not None else [])
        reader = read_clipart if o.convert else render_svg
    else:
        reader = read_scan
    art, shape = reader(path, room[0], room[1], keep)
    ink = np.zeros((height, width))
    y0, x0 = (height - art.shape[0]) // 2, (width - art.shape[1]) // 2
    ink[y0:y0 + art.shape[0], x0:x0 + art.shape[1]] = art[:height, :width]
    silhouette = None
    if shape is not None:
        silhouette = np.zeros((height, width), dtype=bool)
        silhouette[y0:y0 + shape.shape[0], x0:x0 + shape.shape[1]] = shape[:height, :width]
    if o.frame:
        centre = o.margin + o.line / 2.0
        d = rounded_box_distance(width, height, centre, 14.0)
        ink = np.where(d > o.line / 2.0, 0.0, ink)  # nothing shows outside the frame
        ink = np.maximum(ink, np.clip(o.line / 2.0 + 0.5 - np.abs(d), 0.0, 1.0))
    return ink, silhouette


def frame_ring(shape, o):
    """The frame's pixels (and what lies outside it), which belong to no figure."""
    height, width = shape
    if not o.frame:
        return np.zeros(shape, dtype=bool)
    return rounded_box_distance(width, height, o.margin + o.line / 2.0, 14.0) > -(o.line / 2.0 + 1.5)


def figure_of(ink, o, silhouette):
    """The figure's silhouette: the drawing's own where known, else what its lines enclose."""
    if silhouette is not None:
        return silhouette
    lines = (ink >= o.threshold) & ~frame_ring(ink.shape, o)
    return figure_silhouette(lines, max((o.gap,) + tuple(o.wider_gaps)))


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
    start = time.monotonic()
    warnings = []
    ink, silhouette = load_ink(source, o, warnings)
    figure = figure_of(ink, o, silhouette)
    # A drawing whose parts are all a little narrower than a finger would
    # merge into one or two regions; a smaller merge width (still room for
    # a fingertip) keeps its parts apart: the widths are tried in turn while
    # the figure has fewer than --rich-figure regions, and the first that
    # reaches it (else the one keeping the most) is taken. The rescue width
    # keeps a stick or a stem a region of its own when nothing wider leaves
    # enough to colour. An outline with wider gaps than --gap closes leaks;
    # closing wider ones may seal it.
    widths = (o.min_across,) + tuple(a for a in o.smaller_across if a < o.min_across)
    rescue = (o.rescue_across,) if o.rescue_across and o.rescue_across < min(widths) else ()
    for gap in (o.gap,) + tuple(g for g in o.wider_gaps if g > o.gap):
        analysis, across = None, None
        for width in widths + rescue:
            if width in rescue and analysis.figure_regions >= o.min_figure:
                break
            try:
                found = analyse(ink, o.threshold, gap, width, o.ink_across, o.max_regions, framed=o.frame,
                                keep_across=min(o.keep_across, width), time_limit=o.time_limit,
                                progress=o.progress, figure=figure)
            except PageRefused:
                if analysis is None:
                    raise
                break  # a smaller width only finds more detail
            if analysis is None or found.figure_regions > analysis.figure_regions:
                analysis, across = found, width
            if found.figure_regions >= max(o.min_figure, o.rich_figure):
                break
        leak = background_share(analysis.labels, analysis.background, analysis.ink < o.threshold, figure)
        if leak <= o.max_leak and analysis.figure_regions >= o.min_figure:
            break
    if across != o.min_across:
        warnings.append("regions narrower than %d px merged (not %d): the drawing's parts are small"
                        % (across, o.min_across))
    if gap != o.gap:
        warnings.append("gaps up to %d px closed (not %d): the outline is open in places" % (2 * gap, 2 * o.gap))
    refusal = None
    if o.frame and analysis.regions < 2:
        refusal = "no closed areas: the lines enclose nothing but the page's background"
    elif analysis.figure_regions < o.min_figure:
        refusal = ("the figure is only %d region(s): a silhouette or a bare outline leaves nothing to colour"
                   % analysis.figure_regions)
    elif leak > o.max_leak:
        refusal = "the figure leaks: %.0f %% of it fills with the background (its outline is open)" % (100 * leak)
    if refusal:
        refused = PageRefused(refusal)
        refused.pictures = pictures(analysis)  # what the page would have been, to look at
        raise refused
    if analysis.slivers:
        warnings.append("%d long thin sliver(s) merged or inked: doubled outlines" % analysis.slivers)
    if analysis.kept_small:
        warnings.append("%d small region(s) beside the background kept: no neighbour in the figure to join"
                        % analysis.kept_small)
    return pictures(analysis), Report(name, analysis, leak, warnings, time.monotonic() - start)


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
    parser.add_argument("--min-figure", type=int, default=3, help="fewest regions in the figure")
    parser.add_argument("--rich-figure", type=int, default=5,
                        help="smaller merge widths are tried while the figure has fewer regions")
    parser.add_argument("--lines", action="store_true",
                        help="the SVG is line art drawn in canvas pixels: no clip-art conversion")
    parser.add_argument("--time-limit", type=float, default=60.0, help="seconds for the region analysis")
    parser.add_argument("--progress", action="store_true", help="progress lines while the regions are found")
    parser.add_argument("--shape", choices=("Square", "Rectangular"), help="page shape (default from the size)")
    parser.add_argument("--page-name", help="the page's own name (its canvases' and saved files' prefix)")
    args = parser.parse_args(argv)
    try:
        width, height = (int(v) for v in args.size.lower().split("x"))
    except ValueError:
        parser.error("--size must be WxH")
    o = Options(size=(width, height), frame=not args.no_frame, fit="exact" if args.exact else "contain",
                gap=args.gap, min_across=args.min_across, max_regions=args.max_regions, min_figure=args.min_figure,
                rich_figure=args.rich_figure, convert=not args.lines, time_limit=args.time_limit, progress=args.progress)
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
