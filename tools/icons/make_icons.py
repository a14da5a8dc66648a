#!/usr/bin/env python3
"""Draws the game's application icon into content/icons/:

  marrowfen.svg          the scalable icon (viewBox 0 0 512 512)
  marrowfen-<N>.png      N = 16, 24, 32, 48, 64, 128, 256 and 512 pixels square

A painter's palette with five blobs of paint and a brush dipped in red, on a
rounded blue tile, with the thick dark outlines of the game's own art so it
reads at 48 pixels in a desktop menu. The SVG and every PNG come from the
same list of shapes; each PNG is rendered from the shapes at its own size
(anti-aliased by distance to the edge), so small icons stay sharp. The
window shows marrowfen-128.png; the install rules copy the set into the
icon theme. Same bytes on every run. Python standard library only.

    tools/icons/make_icons.py
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "common"))
from art import write_png  # noqa: E402

OUT = os.path.join(ROOT, "content", "icons")
SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
UNITS = 512  # the icon is drawn in a 512 x 512 box, y down

INK = (43, 58, 85)
TILE = (62, 155, 234)
CREAM = (255, 244, 220)
WOOD = (236, 140, 58)
METAL = (205, 212, 222)
PAINTS = ((240, 68, 58), (255, 201, 40), (76, 196, 90), (47, 111, 224), (162, 91, 214))


def hexcolor(c):
    return "#%02X%02X%02X" % c


class RoundRect:
    def __init__(self, x0, y0, x1, y1, r, color):
        self.x0, self.y0, self.x1, self.y1, self.r, self.color = x0, y0, x1, y1, r, color

    def box(self):
        return self.x0, self.y0, self.x1, self.y1

    def distance(self, x, y):
        cx, cy = (self.x0 + self.x1) / 2, (self.y0 + self.y1) / 2
        hx, hy = (self.x1 - self.x0) / 2 - self.r, (self.y1 - self.y0) / 2 - self.r
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0), max(qy, 0))
        return outside + min(max(qx, qy), 0) - self.r

    def svg(self):
        return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"/>' % (
            self.x0, self.y0, self.x1 - self.x0, self.y1 - self.y0, self.r, hexcolor(self.color))


class Ellipse:
    """An ellipse turned by `angle` degrees (clockwise on screen, as in SVG)."""

    def __init__(self, cx, cy, rx, ry, angle, color):
        self.cx, self.cy, self.rx, self.ry, self.color = cx, cy, rx, ry, color
        self.angle = angle
        self.cos, self.sin = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def box(self):
        r = max(self.rx, self.ry)
        return self.cx - r, self.cy - r, self.cx + r, self.cy + r

    def distance(self, x, y):
        # Into the ellipse's own axes, then the usual first-order distance estimate.
        dx, dy = x - self.cx, y - self.cy
        u, v = dx * self.cos + dy * self.sin, -dx * self.sin + dy * self.cos
        k0 = math.hypot(u / self.rx, v / self.ry)
        k1 = math.hypot(u / (self.rx * self.rx), v / (self.ry * self.ry))
        return k0 * (k0 - 1) / k1 if k1 > 0 else -min(self.rx, self.ry)

    def svg(self):
        if self.rx == self.ry:
            return '<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (self.cx, self.cy, self.rx, hexcolor(self.color))
        return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" transform="rotate(%g %g %g)" fill="%s"/>' % (
            self.cx, self.cy, self.rx, self.ry, self.angle, self.cx, self.cy, hexcolor(self.color))


def circle(cx, cy, r, color):
    return Ellipse(cx, cy, r, r, 0, color)


class Stroke:
    """A line from (ax, ay) with radius ra to (bx, by) with radius rb: round ends, straight sides."""

    def __init__(self, ax, ay, ra, bx, by, rb, color):
        self.a, self.b, self.ra, self.rb, self.color = (ax, ay), (bx, by), ra, rb, color

    def box(self):
        (ax, ay), (bx, by), r = self.a, self.b, max(self.ra, self.rb)
        return min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r

    def distance(self, x, y):
        # Exact distance to the hull of the two end circles, in the line's own frame.
        (ax, ay), (bx, by) = self.a, self.b
        px, py, lx, ly = x - ax, y - ay, bx - ax, by - ay
        h = lx * lx + ly * ly
        qx, qy = abs(px * ly - py * lx) / h, (px * lx + py * ly) / h
        d = self.ra - self.rb
        cx, cy = math.sqrt(h - d * d), d
        k = cx * qy - cy * qx
        if k < 0:
            return math.sqrt(h * (qx * qx + qy * qy)) - self.ra
        if k > cx:
            return math.sqrt(h * (qx * qx + qy * qy + 1 - 2 * qy)) - self.rb
        return cx * qx + cy * qy - self.ra

    def svg(self):
        # The outline of the hull: tangent points on both end circles, joined by arcs.
        (ax, ay), (bx, by) = self.a, self.b
        lx, ly = bx - ax, by - ay
        length = math.hypot(lx, ly)
        ux, uy = lx / length, ly / length
        s = (self.ra - self.rb) / length
        c = math.sqrt(max(1 - s * s, 0))
        n1 = (s * ux - c * uy, s * uy + c * ux)
        n2 = (s * ux + c * uy, s * uy - c * ux)
        p = lambda o, r, n: (o[0] + n[0] * r, o[1] + n[1] * r)
        a1, b1, b2, a2 = p(self.a, self.ra, n1), p(self.b, self.rb, n1), p(self.b, self.rb, n2), p(self.a, self.ra, n2)
        return ('<path d="M%.2f %.2f L%.2f %.2f A%g %g 0 0 0 %.2f %.2f L%.2f %.2f A%g %g 0 1 0 %.2f %.2f Z" fill="%s"/>'
                % (a1 + b1 + (self.rb, self.rb) + b2 + a2 + (self.ra, self.ra) + a1 + (hexcolor(self.color),)))


def outlined(make, width):
    """The shape drawn twice: a dark copy grown by `width`, then the shape itself."""
    return [make(width, INK), make(0, None)]


def shapes():
    out = [RoundRect(24, 24, 488, 488, 104, TILE)]
    # The palette: an egg-shaped board with a thumb hole.
    out += outlined(lambda g, c: Ellipse(240, 260, 188 + g, 152 + g, -12, c or CREAM), 12)
    out += [circle(150, 330, 50, INK), circle(150, 330, 38, TILE)]
    spots = ((140, 200), (222, 152), (312, 150), (382, 206), (252, 342))
    for (x, y), paint in zip(spots, PAINTS):
        out += outlined(lambda g, c, x=x, y=y, paint=paint: circle(x, y, 38 + g, c or paint), 9)
    # The brush, lying across the palette from the bottom right: handle, ferrule, red tip.
    out += outlined(lambda g, c: Stroke(454, 454, 26 + g, 376, 364, 20 + g, c or WOOD), 11)
    out += outlined(lambda g, c: Stroke(376, 364, 30 + g, 346, 330, 30 + g, c or METAL), 11)
    out += outlined(lambda g, c: Stroke(340, 323, 30 + g, 284, 252, 6 + g, c or PAINTS[0]), 11)
    out.append(Stroke(356, 322, 5, 322, 282, 3, (255, 150, 140)))  # a shine on the wet tip
    return out


def render(size):
    scale = size / UNITS
    px = bytearray(size * size * 4)
    for shape in shapes():
        x0, y0, x1, y1 = shape.box()
        r, g, b = shape.color
        for row in range(max(0, int(y0 * scale) - 1), min(size, int(y1 * scale) + 2)):
            uy = (row + 0.5) / scale
            for col in range(max(0, int(x0 * scale) - 1), min(size, int(x1 * scale) + 2)):
                # Coverage of the pixel from the signed distance in pixels.
                cover = 0.5 - shape.distance((col + 0.5) / scale, uy) * scale
                if cover <= 0:
                    continue
                a = min(cover, 1.0)
                i = ((size - 1 - row) * size + col) * 4  # write_png wants row 0 at the bottom
                da = px[i + 3] / 255.0
                oa = a + da * (1 - a)
                for k, v in enumerate((r, g, b)):
                    px[i + k] = int(round((v * a + px[i + k] * da * (1 - a)) / oa))
                px[i + 3] = int(round(oa * 255))
    return px


def svg():
    body = "\n  ".join(s.svg() for s in shapes())
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">\n'
            '  <title>Marrowfen</title>\n  %s\n</svg>\n' % body)


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "marrowfen.svg"), "w", newline="\n") as f:
        f.write(svg())
    for size in SIZES:
        write_png(os.path.join(OUT, "marrowfen-%d.png" % size), size, size, render(size))


if __name__ == "__main__":
    main()
