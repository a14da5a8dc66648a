"""Shared drawing and PNG code for the content tools in tools/.

  png_bytes / write_png   8-bit PNG encoding (RGBA, RGB, grey+alpha or
                          palette), rows top to bottom or bottom to top
  compact_png_bytes       the same pixels in the smallest colour type that
                          holds them exactly, with a per-row filter choice
  read_image              decodes any image file into RGBA rows (Pillow)
  Canvas                  RGBA pixels with "over" blending and anti-aliased
                          shapes: signed-distance shapes (circle, ring,
                          rounded rectangle, convex polygon) and span shapes
                          (rectangle, ellipse, thick line, scanline polygon)
  Lcg                     a fixed pseudo-random sequence on every machine

Every function is deterministic: the same call writes the same bytes on any
machine, so generated content can be checked by regenerating it.
"""
import math
import os
import struct
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
COLOUR_TYPES = {1: 0, 2: 4, 3: 2, 4: 6}  # channels -> PNG colour type (grey, grey+alpha, RGB, RGBA)


def _chunk(tag, data):
    body = tag + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png_bytes(width, height, pixels, channels=4, bottom_up=False, palette=None):
    """PNG bytes of 8-bit pixels (`channels` bytes each; one index byte with a
    palette of (r, g, b[, a]) entries), no filtering, zlib level 9. With
    bottom_up the first row of `pixels` is the bottom of the picture, as in
    the engine's textures."""
    stride = width * (1 if palette else channels)
    rows = range(height - 1, -1, -1) if bottom_up else range(height)
    raw = bytearray()
    for y in rows:
        raw.append(0)
        raw += pixels[y * stride:(y + 1) * stride]
    return _assemble(width, height, channels, palette, zlib.compress(bytes(raw), 9))


def _assemble(width, height, channels, palette, idat):
    colour_type = 3 if palette else COLOUR_TYPES[channels]
    png = PNG_SIGNATURE + _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
    if palette:
        png += _chunk(b"PLTE", b"".join(bytes(c[:3]) for c in palette))
        if any(len(c) > 3 and c[3] != 255 for c in palette):
            png += _chunk(b"tRNS", bytes(c[3] if len(c) > 3 else 255 for c in palette))
    return png + _chunk(b"IDAT", idat) + _chunk(b"IEND", b"")


def write_file(path, data):
    folder = os.path.dirname(path)
    if folder:
        os.makedirs(folder, exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def write_png(path, width, height, pixels, channels=4, bottom_up=False, palette=None):
    write_file(path, png_bytes(width, height, pixels, channels, bottom_up, palette))


def compact_png_bytes(rgba, bottom_up=False):
    """The smallest exact PNG of an RGBA picture (a numpy array h x w x 4):
    a palette when it has at most 256 colours, otherwise RGB or RGBA; each
    row gets the PNG filter whose output sums smallest, the usual heuristic."""
    import numpy as np
    img = np.ascontiguousarray(rgba[::-1] if bottom_up else rgba, dtype=np.uint8)
    height, width = img.shape[:2]
    packed = img.view(np.uint32).reshape(height, width)
    colours, index = np.unique(packed, return_inverse=True)
    if len(colours) <= 256:
        palette = [tuple(int(v) for v in np.array([c], dtype=np.uint32).view(np.uint8)) for c in colours]
        data, channels, bpp = index.reshape(height, width).astype(np.uint8), 1, 1
    else:
        palette = None
        opaque = bool((img[:, :, 3] == 255).all())
        data = img[:, :, :3] if opaque else img
        channels = bpp = 3 if opaque else 4
    rows = np.ascontiguousarray(data).reshape(height, width * bpp).astype(np.int16)
    raw = bytearray()
    previous = np.zeros(width * bpp, dtype=np.int16)
    for row in rows:
        raw += _best_filtered_row(row, previous, bpp)
        previous = row
    return _assemble(width, height, channels if not palette else 1, palette, zlib.compress(bytes(raw), 9))


def _best_filtered_row(row, up, bpp):
    import numpy as np
    left = np.concatenate([np.zeros(bpp, dtype=np.int16), row[:-bpp]])
    upleft = np.concatenate([np.zeros(bpp, dtype=np.int16), up[:-bpp]])
    p = left + up - upleft
    pa, pb, pc = np.abs(p - left), np.abs(p - up), np.abs(p - upleft)
    paeth = np.where((pa <= pb) & (pa <= pc), left, np.where(pb <= pc, up, upleft))
    candidates = [row, row - left, row - up, row - (left + up) // 2, row - paeth]
    best, best_cost = 0, None
    for kind, filtered in enumerate(candidates):
        signed = (filtered & 0xFF).astype(np.int16)
        cost = int(np.minimum(signed, 256 - signed).sum())
        if best_cost is None or cost < best_cost:
            best, best_cost = kind, cost
    return bytes([best]) + (candidates[best] & 0xFF).astype(np.uint8).tobytes()


def read_image(path):
    """Decodes an image file into a numpy array h x w x 4 (RGBA, top row
    first). Raises OSError or ValueError when the file cannot be read."""
    import numpy as np
    from PIL import Image
    with Image.open(path) as im:
        im.load()
        return np.asarray(im.convert("RGBA"), dtype=np.uint8).copy()


def row_spans(pts, yc):
    """(x from, x to) pairs where the line y = yc runs inside a polygon (even-odd rule)."""
    xs = []
    for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
        if (y0 <= yc < y1) or (y1 <= yc < y0):
            xs.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
    xs.sort()
    return list(zip(xs[0::2], xs[1::2]))


class Lcg:
    """Numerical Recipes' 32-bit LCG: a fixed sequence on every machine."""

    def __init__(self, seed):
        self.state = seed

    def next(self):
        self.state = (1664525 * self.state + 1013904223) & 0xFFFFFFFF
        return self.state / 2 ** 32


class Canvas:
    """RGBA pixels, row 0 at the top (PNG order), with 'over' blending.
    Coverage-based shapes are anti-aliased over about one pixel."""

    def __init__(self, w, h, fill=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.px = bytearray(bytes(fill) * (w * h))

    def blend(self, x, y, c, cov):
        if cov <= 0 or x < 0 or y < 0 or x >= self.w or y >= self.h:
            return
        a = c[3] / 255.0 * min(cov, 1.0) if len(c) > 3 else min(cov, 1.0)
        i = (y * self.w + x) * 4
        p = self.px
        da = p[i + 3] / 255.0
        oa = a + da * (1 - a)
        if oa <= 0:
            return
        for k in range(3):
            p[i + k] = int(round((c[k] * a + p[i + k] * da * (1 - a)) / oa))
        p[i + 3] = int(round(oa * 255))

    # Signed-distance shapes: dist(x, y) < 0 inside, in pixels.

    def shape(self, dist, box, c):
        x0, y0, x1, y1 = [int(v) for v in box]
        for y in range(max(0, y0 - 1), min(self.h, y1 + 2)):
            for x in range(max(0, x0 - 1), min(self.w, x1 + 2)):
                d = dist(x + 0.5, y + 0.5)
                if d < 0.5:
                    self.blend(x, y, c, 0.5 - d)

    def circle(self, cx, cy, r, c):
        self.shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r), c)

    def ring(self, cx, cy, r, width, c):
        self.shape(lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2,
                   (cx - r - width, cy - r - width, cx + r + width, cy + r + width), c)

    def rrect(self, x0, y0, x1, y1, r, c, hollow=0):
        cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
        hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

        def d(x, y):
            qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
            out = math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
            return abs(out + hollow / 2) - hollow / 2 if hollow else out
        self.shape(d, (x0, y0, x1, y1), c)

    def polygon(self, pts, c):
        """Convex polygon, points in clockwise screen order."""
        edges = []
        for i in range(len(pts)):
            (ax, ay), (bx, by) = pts[i], pts[(i + 1) % len(pts)]
            ln = math.hypot(bx - ax, by - ay)
            edges.append((ax, ay, (by - ay) / ln, -(bx - ax) / ln))
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        self.shape(lambda x, y: max((x - ax) * nx + (y - ay) * ny for ax, ay, nx, ny in edges),
                   (min(xs), min(ys), max(xs), max(ys)), c)

    # Span shapes: rows of pixels, edges anti-aliased where they curve.

    def rect(self, x0, y0, x1, y1, c):
        x0, y0 = max(0, int(x0)), max(0, int(y0))
        x1, y1 = min(self.w, int(x1)), min(self.h, int(y1))
        if x1 <= x0 or y1 <= y0:
            return
        if len(c) == 3 or c[3] == 255:
            row = bytes((c[0], c[1], c[2], 255)) * (x1 - x0)
            for y in range(y0, y1):
                i = (y * self.w + x0) * 4
                self.px[i:i + len(row)] = row
        else:
            for y in range(y0, y1):
                for x in range(x0, x1):
                    self.blend(x, y, c, 1)

    def round_rect(self, x0, y0, x1, y1, r, c):
        self.rect(x0 + r, y0, x1 - r, y1, c)
        self.rect(x0, y0 + r, x0 + r, y1 - r, c)
        self.rect(x1 - r, y0 + r, x1, y1 - r, c)
        for cx, cy in ((x0 + r, y0 + r), (x1 - r, y0 + r), (x0 + r, y1 - r), (x1 - r, y1 - r)):
            self.quarter(cx, cy, r, c, cx < (x0 + x1) / 2, cy < (y0 + y1) / 2)

    def quarter(self, cx, cy, r, c, left, top):
        xs = range(int(cx - r) - 1, int(cx) + 1) if left else range(int(cx), int(cx + r) + 1)
        ys = range(int(cy - r) - 1, int(cy) + 1) if top else range(int(cy), int(cy + r) + 1)
        for y in ys:
            for x in xs:
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                self.blend(x, y, c, r - d + 0.5)

    def ellipse(self, cx, cy, rx, ry, c):
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                dx, dy = (x + 0.5 - cx) / rx, (y + 0.5 - cy) / ry
                d = math.sqrt(dx * dx + dy * dy)
                self.blend(x, y, c, (1 - d) * min(rx, ry) + 0.5)

    def line(self, ax, ay, bx, by, width, c):
        minx, maxx = int(min(ax, bx) - width), int(max(ax, bx) + width) + 1
        miny, maxy = int(min(ay, by) - width), int(max(ay, by) + width) + 1
        vx, vy = bx - ax, by - ay
        ll = vx * vx + vy * vy or 1
        for y in range(miny, maxy):
            for x in range(minx, maxx):
                px, py = x + 0.5 - ax, y + 0.5 - ay
                t = max(0, min(1, (px * vx + py * vy) / ll))
                d = math.hypot(px - t * vx, py - t * vy)
                self.blend(x, y, c, width / 2 - d + 0.5)

    def scan_polygon(self, pts, c):
        """Any simple polygon, filled row by row (even-odd), edges not smoothed."""
        miny, maxy = int(min(p[1] for p in pts)), int(max(p[1] for p in pts)) + 1
        for y in range(max(0, miny), min(self.h, maxy)):
            for a, b in row_spans(pts, y + 0.5):
                self.rect(int(round(a)), y, int(round(b)), y + 1, c)

    def png(self):
        return png_bytes(self.w, self.h, self.px)

    def save(self, path):
        write_file(path, self.png())
