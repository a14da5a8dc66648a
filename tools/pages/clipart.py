"""Clip art to line art: turns a coloured or shaded SVG drawing into dark
lines on white for the page maker.

The drawing is rendered (rsvg-convert) at SCALE times the wanted size. Its
dark pixels are kept as lines; the rest is posterized into flat colour
areas, areas too small to colour are absorbed by their neighbours (so
gradients and speckles do not turn into lines), and a line is drawn along
every border between two areas and around the drawing's silhouette; areas
that meet along a smooth change of colour (shading) are one, and drawn
strokes are thickened by a canvas pixel. The result is downscaled with a
Lanczos filter, so the lines are anti-aliased. The view box is grown by a margin before rendering, so a stroke drawn on
its edge is not cut in half.

Also reads a file's licence and credits from its RDF metadata.
"""
import os
import re
import subprocess
import sys
import tempfile

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "common"))
from art import read_image  # noqa: E402
from regions import PageRefused, dilate, fill_holes, grow, label  # noqa: E402

SCALE = 3
PUBLIC_DOMAIN = ("web.resource.org/cc/PublicDomain", "creativecommons.org/publicdomain/zero",
                 "creativecommons.org/licenses/publicdomain")


def licence(text):
    """'public domain' when the RDF metadata dedicates the file to the public domain, else None."""
    found = re.findall(r'cc:license[^>]*rdf:resource="([^"]+)"', text, flags=re.I)
    found += re.findall(r'<cc:license>\s*([^<\s]+)', text, flags=re.I)
    return "public domain" if found and all(any(p in f for p in PUBLIC_DOMAIN) for f in found) else None


def credit(text):
    """(title, creator) from the metadata, empty where missing."""
    def first(tag):
        m = re.search(r"<dc:%s>(.*?)</dc:%s>" % (tag, tag), text, flags=re.S)
        if not m:
            return ""
        inner = re.findall(r"<dc:title>([^<]+)", m.group(1)) or [re.sub(r"<[^>]+>", " ", m.group(1))]
        return " ".join(inner[0].split())
    return first("title"), first("creator")


UNITS = {"": 1.0, "px": 1.0, "pt": 4 / 3.0, "pc": 16.0, "mm": 96 / 25.4, "cm": 96 / 2.54, "in": 96.0}
ROOT_TAG = re.compile(r"<svg\b[^>]*>", re.S)


def length(value):
    """A root width or height in CSS pixels, or None (percentages, garbage)."""
    m = re.fullmatch(r"\s*([0-9.eE+-]+)\s*([a-z]*)\s*", value or "")
    if not m or m.group(2) not in UNITS:
        return None
    try:
        return float(m.group(1)) * UNITS[m.group(2)]
    except ValueError:
        return None


def with_margin(text, margin=0.04):
    """The SVG text with its root view box grown by `margin` of its size on
    every side (and its width and height to match), or the text unchanged
    when the root gives no usable size."""
    root = ROOT_TAG.search(text)
    if not root:
        return text
    tag = root.group(0)

    def attribute(name):
        m = re.search(r"\s%s\s*=\s*([\"'])(.*?)\1" % name, tag, re.S)
        return m.group(2) if m else None
    width, height = length(attribute("width")), length(attribute("height"))
    try:
        box = [float(v) for v in re.split(r"[\s,]+", (attribute("viewBox") or "").strip())]
    except ValueError:
        box = []
    if len(box) != 4 or box[2] <= 0 or box[3] <= 0:
        if not width or not height:
            return text
        box = [0.0, 0.0, width, height]
    width, height = width or box[2], height or box[3]
    mx, my = box[2] * margin, box[3] * margin
    new_box = "%g %g %g %g" % (box[0] - mx, box[1] - my, box[2] + 2 * mx, box[3] + 2 * my)
    stripped = re.sub(r"\s(width|height|viewBox|preserveAspectRatio)\s*=\s*([\"']).*?\2", "", tag, flags=re.S)
    grown = stripped[:-1].rstrip("/") + ' width="%g" height="%g" viewBox="%s"%s>' % (
        width * (1 + 2 * margin), height * (1 + 2 * margin), new_box, "/" if tag.endswith("/>") else "")
    return text[:root.start()] + grown + text[root.end():]


def render(path, width, height, margin=0.04):
    with tempfile.TemporaryDirectory() as tmp:
        source = os.path.join(tmp, "clip.svg")
        try:
            with open(path, "rb") as f:
                text = f.read().decode("utf-8", errors="replace")
        except OSError as e:
            raise PageRefused("unreadable SVG file: %s" % e)
        with open(source, "w", encoding="utf-8") as f:
            f.write(with_margin(text, margin) if margin else text)
        out = os.path.join(tmp, "clip.png")
        try:
            done = subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-a", "-f", "png", "-o", out,
                                   source], capture_output=True, text=True, timeout=120)
        except OSError as e:
            raise PageRefused("cannot run rsvg-convert (Debian's librsvg2-bin): %s" % e)
        except subprocess.TimeoutExpired:
            raise PageRefused("too much detail: rendering the SVG took longer than 120 s")
        if done.returncode != 0 or not os.path.exists(out):
            raise PageRefused("unreadable SVG file: %s" % (done.stderr.strip().splitlines() or ["?"])[-1])
        return read_image(out)


def elements(text):
    """How many text and embedded-picture elements an SVG has."""
    body = re.sub(r"<metadata.*?</metadata>", "", text, flags=re.S | re.I)
    return len(re.findall(r"<(?:\w+:)?text\b", body)), len(re.findall(r"<(?:\w+:)?image\b", body))


def render_drawing(path, width, height, border=0):
    """The drawing rendered to fill width x height (keeping its shape), cropped
    to what it draws (many files put a small drawing on a large page), with
    `border` clear pixels kept round it: an outline drawn along the drawing's
    edge needs room outside it, or the crop cuts it open."""
    from PIL import Image
    width, height = width - 2 * border, height - 2 * border
    first = render(path, width, height)
    ys, xs = np.nonzero(first[:, :, 3] > 8)
    if not len(xs):
        raise PageRefused("the drawing is empty")
    box = [xs.min(), ys.min(), xs.max() + 1, ys.max() + 1]
    zoom = min(6.0, width / (box[2] - box[0]), height / (box[3] - box[1]))
    zoom = min(zoom, (16e6 / (first.shape[0] * first.shape[1])) ** 0.5)  # keep the second rendering modest
    if zoom > 1.1:
        first = render(path, int(width * zoom), int(height * zoom))
        box = [int(v * zoom) for v in box]
        box = [max(0, box[0] - 2), max(0, box[1] - 2), min(first.shape[1], box[2] + 2), min(first.shape[0], box[3] + 2)]
    crop = Image.fromarray(first[box[1]:box[3], box[0]:box[2]])
    scale = min(width / crop.width, height / crop.height)
    if scale < 1:
        crop = crop.resize((max(1, int(crop.width * scale)), max(1, int(crop.height * scale))), Image.LANCZOS)
    return np.pad(np.asarray(crop), ((border, border), (border, border), (0, 0)))


SOFT_STEP = 12  # colour change (0..255, any channel) across a border that a child sees as an edge
SOFT_SHARE = 0.2  # a border with an edge along less than this share of it is shading


def soft_borders_merged(areas, rgb, outside, soft=SOFT_STEP):
    """The areas (labels, -1 on ink) with every two that meet along a smooth
    change of colour made one: where a gradient or a soft highlight crosses
    a posterization step nothing on the drawing is a line, and shading must
    not become one. The colour change is measured across each border, three
    pixels apart, so an anti-aliased edge between two flat colours counts
    in full; two areas merge when it reaches `soft` along less than
    SOFT_SHARE of their border (shapes of alike colours overlapping, like
    petals, keep the stretches where their edges show). The outside
    (`outside`, by label) is never merged."""
    count = len(outside)
    if not count:
        return areas
    pairs, steps = [], []
    for a, b, before, after in ((areas[:, 1:-2], areas[:, 2:-1], rgb[:, :-3], rgb[:, 3:]),
                                (areas[1:-2, :], areas[2:-1, :], rgb[:-3, :], rgb[3:, :])):
        meet = (a != b) & (a >= 0) & (b >= 0)
        meet[meet] &= ~outside[a[meet]] & ~outside[b[meet]]
        steps.append(np.abs(before[meet] - after[meet]).max(axis=1))
        pairs.append(np.minimum(a[meet], b[meet]).astype(np.int64) * count + np.maximum(a[meet], b[meet]))
    found, where = np.unique(np.concatenate(pairs), return_inverse=True)
    hard = np.bincount(where, np.concatenate(steps) >= soft, len(found))
    soft_pairs = found[hard < SOFT_SHARE * np.bincount(where, None, len(found))]
    if not len(soft_pairs):
        return areas
    parent = np.arange(count)

    def find(k):
        while parent[k] != k:
            parent[k] = parent[parent[k]]
            k = parent[k]
        return k
    for pair in soft_pairs.tolist():
        ra, rb = find(pair // count), find(pair % count)
        if ra != rb:
            parent[max(ra, rb)] = min(ra, rb)
    roots = np.array([find(k) for k in range(count)])
    return np.where(areas >= 0, roots[np.maximum(areas, 0)], -1)


def line_art(path, width, height, line=3.0, min_area=0.0012, levels=4):
    """Line art (ink 0..1, h x w at most width x height, keeping the drawing's shape) of an SVG clip art."""
    return line_art_and_shape(path, width, height, line, min_area, levels)[0]


def line_art_and_shape(path, width, height, line=3.0, min_area=0.0012, levels=4):
    """(line art, the drawing's silhouette: what it covers, holes filled), both
    at most width x height."""
    from PIL import Image
    big = render_drawing(path, width * SCALE, height * SCALE, int(2 * line * SCALE)).astype(np.float64)
    alpha = big[:, :, 3] / 255.0
    rgb = big[:, :, :3] * alpha[:, :, None] + 255 * (1 - alpha[:, :, None])
    lum = (rgb @ np.array([0.299, 0.587, 0.114])) / 255.0
    solid = alpha > 0.5
    # Ink is black, grey or a dark shade; a saturated colour as dark as a
    # line by its luminance (pure red is 0.299) is an area, not ink.
    dark = solid & (lum < 0.3) & (rgb.max(axis=2) < 160)
    # Dark parts thicker than a line (silhouettes, black tyres) are areas to
    # colour, outlined like the others; only thin dark strokes stay lines.
    reach = int(round(line * SCALE))
    thick = dilate(~dilate(~dark, reach), reach) & dark
    dark &= ~thick
    # Flat areas: posterized colour, the transparent outside as one more colour.
    q = np.clip((rgb / 256.0 * levels).astype(np.int32), 0, levels - 1)
    key = (q[:, :, 0] * levels + q[:, :, 1]) * levels + q[:, :, 2] + 1
    key[~solid] = 0
    key[dark] = -1
    labels = np.full(key.shape, -1, dtype=np.int32)
    next_label = 0
    for value in np.unique(key[key >= 0]):
        parts, n = label(key == value)
        labels = np.where(parts >= 0, parts + next_label, labels)
        next_label += n
    # Small areas (speckles, gradient bands) go to their neighbours.
    smallest = min_area * key.size
    sizes = np.bincount(labels[labels >= 0], minlength=next_label)
    keep = sizes >= smallest
    keep_labels = np.where((labels >= 0) & keep[np.maximum(labels, 0)], labels, -1)
    areas = grow(keep_labels, ~dark)
    outside = np.zeros(next_label + 1, dtype=bool)
    outside[np.unique(labels[key == 0])] = True
    areas = soft_borders_merged(areas, rgb, outside[:next_label])
    border = np.zeros(areas.shape, dtype=bool)
    border[:, 1:] |= (areas[:, 1:] != areas[:, :-1]) & (areas[:, 1:] >= 0) & (areas[:, :-1] >= 0)
    border[1:, :] |= (areas[1:, :] != areas[:-1, :]) & (areas[1:, :] >= 0) & (areas[:-1, :] >= 0)
    # Drawn strokes gain a canvas pixel: a hairline would be too faint to
    # see or to stop the bucket.
    ink = dilate(border, line * SCALE / 2.0) | dilate(dark, SCALE / 2.0)
    # A border right beside a drawn line doubles it: closing the sliver
    # between them makes the two one line.
    reach = line * SCALE / 2.0
    ink = ~dilate(~dilate(ink, reach), reach)
    size = (ink.shape[1] // SCALE, ink.shape[0] // SCALE)
    small = Image.fromarray((ink * 255).astype(np.uint8), mode="L").resize(size, Image.LANCZOS)
    shape = Image.fromarray((fill_holes(solid) * 255).astype(np.uint8), mode="L").resize(size, Image.BOX)
    return (np.clip(np.asarray(small, dtype=np.float64) / 255.0, 0.0, 1.0),
            np.asarray(shape) >= 128)
