"""Region analysis of line art: from an ink picture to the areas a bucket fills.

The input is ink coverage, a numpy array h x w of 0..1 (row 0 at the top).
Pixels at or above `threshold` are lines; the rest is paper. The analysis:

1. Gaps: the lines are grown by `gap` pixels and the paper left over is
   split into cores (4-connected). Two areas that meet only through a gap
   narrower than 2 x gap get separate cores, so the bucket cannot leak.
2. Growth: the cores grow back over the paper, breadth first, and paper
   that no core reached (areas too narrow to hold a core) becomes a region
   of its own; then every region grows over the lines, so a fill reaches
   under the line's middle and no halo shows at its anti-aliased edge.
   Growing from a connected seed keeps every region one connected area.
3. Tiny regions: a region narrower than `min_across` pixels (measured over
   all its pixels, the target a finger hits) is merged into a neighbour in
   the figure: a piece of its own paper area split off by gap closing
   first, else the one it shares most border with. Never into the page's
   background (the regions along the frame, or the outside without one):
   a leg merged there would fill with the sky. One narrower than
   `ink_across` that lines close all round is inked instead (it becomes
   part of the line); one with no neighbour in the figure is kept when a
   finger fits (`keep_across`) and inked when not. The merge is a
   union-find over regions with their borders summed per root, so a
   drawing of thousands of regions takes seconds, and it stops with a
   refusal at `time_limit`.
4. The silhouette: regions whose paper touches the picture's edge are the
   outside; everything else is the page. It must be one connected piece.

Every step is deterministic (fixed scan orders, no randomness).
"""
import sys
import time

import numpy as np


class PageRefused(Exception):
    """The line art cannot make a sound page; the message says why."""


def shift(a, dy, dx, fill):
    """a moved by (dy, dx): out[y, x] = a[y - dy, x - dx], `fill` where that falls outside."""
    out = np.full_like(a, fill)
    h, w = a.shape
    ys, yd = (slice(0, h - dy), slice(dy, h)) if dy >= 0 else (slice(-dy, h), slice(0, h + dy))
    xs, xd = (slice(0, w - dx), slice(dx, w)) if dx >= 0 else (slice(-dx, w), slice(0, w + dx))
    out[yd, xd] = a[ys, xs]
    return out


def dilate(mask, radius):
    """mask grown by a disc of `radius` pixels."""
    out = mask.copy()
    r = int(radius)
    for dy in range(-r, r + 1):
        for dx in range(-r, r + 1):
            if (dy or dx) and dy * dy + dx * dx <= radius * radius:
                out |= shift(mask, dy, dx, False)
    return out


def label(mask):
    """4-connected components of the True pixels: (labels with -1 elsewhere, count).
    Components are numbered in scan order of their first pixel."""
    h, w = mask.shape
    padded = np.zeros((h, w + 2), dtype=np.int8)
    padded[:, 1:-1] = mask
    edges = np.diff(padded, axis=1)
    parent = []

    def find(i):
        while parent[i] != i:
            parent[i] = parent[parent[i]]
            i = parent[i]
        return i

    rows, previous = [], []
    for y in range(h):
        starts = np.flatnonzero(edges[y] == 1)
        ends = np.flatnonzero(edges[y] == -1)
        current, j = [], 0
        for s, e in zip(starts.tolist(), ends.tolist()):
            run = len(parent)
            parent.append(run)
            while j < len(previous) and previous[j][1] <= s:
                j += 1
            k = j
            while k < len(previous) and previous[k][0] < e:
                a, b = find(previous[k][2]), find(run)
                if a != b:
                    parent[max(a, b)] = min(a, b)
                k += 1
            current.append((s, e, run))
        rows.append(current)
        previous = current
    labels = np.full((h, w), -1, dtype=np.int32)
    names = {}
    for y, current in enumerate(rows):
        for s, e, run in current:
            root = find(run)
            labels[y, s:e] = names.setdefault(root, len(names))
    return labels, len(names)


NEIGHBOURS = ((0, -1), (0, 1), (-1, 0), (1, 0))


def grow(labels, allowed):
    """Breadth-first growth of the labelled pixels into unlabelled `allowed` ones,
    one ring per step; a pixel takes the label of its first labelled neighbour
    in a fixed order, so every label stays connected."""
    labels = labels.copy()
    h, w = labels.shape
    y0, y1, x0, x1 = 0, h, 0, w
    while True:
        # Only pixels beside those labelled in the last step can take a
        # label now: each step works in the box round them, so a large area
        # growing into a corner does not cost a pass over the whole picture.
        window, room = labels[y0:y1, x0:x1], allowed[y0:y1, x0:x1]
        open_ = (window < 0) & room
        if not open_.any():
            return labels
        step = window.copy()
        for dy, dx in NEIGHBOURS:
            near = shift(window, dy, dx, -1)
            take = open_ & (step < 0) & (near >= 0)
            step[take] = near[take]
        changed = step != window
        if not changed.any():
            return labels
        labels[y0:y1, x0:x1] = step
        rows, cols = np.flatnonzero(changed.any(axis=1)), np.flatnonzero(changed.any(axis=0))
        y0, y1 = max(0, y0 + rows[0] - 2), min(h, y0 + rows[-1] + 3)
        x0, x1 = max(0, x0 + cols[0] - 2), min(w, x0 + cols[-1] + 3)


def across(labels, paper, count, limit):
    """Per label, about the diameter in pixels of the widest disc inside its
    paper (alternating cross and square erosions), capped near `limit`."""
    size = np.zeros(count, dtype=np.int32)
    size[np.bincount(labels[paper], minlength=count) > 0] = 1
    inside, step, width = paper.copy(), 0, 1
    while width < limit:
        ring = NEIGHBOURS if step % 2 == 0 else NEIGHBOURS + ((-1, -1), (-1, 1), (1, -1), (1, 1))
        kept = inside.copy()
        for dy, dx in ring:
            kept &= shift(inside, dy, dx, False) & (shift(labels, dy, dx, -2) == labels)
        inside, step, width = kept, step + 1, width + 2
        if not inside.any():
            break
        size[np.bincount(labels[inside], minlength=count) > 0] = width
    return size


def borders(labels, count):
    """Shared border length of every pair of labels, as {(a, b): pixels}."""
    pairs = []
    for a, b in ((labels[:, :-1], labels[:, 1:]), (labels[:-1, :], labels[1:, :])):
        differ = (a != b) & (a >= 0) & (b >= 0)
        pairs.append(a[differ].astype(np.int64) * count + b[differ])
        pairs.append(b[differ].astype(np.int64) * count + a[differ])
    keys, counts = np.unique(np.concatenate(pairs), return_counts=True)
    return {(int(k // count), int(k % count)): int(n) for k, n in zip(keys, counts)}


def compact(labels):
    """Renumbers labels 0..n-1 in scan order of their first pixel."""
    flat = labels.ravel()
    valid = flat >= 0
    _, first = np.unique(flat[valid], return_index=True)
    order = flat[valid][np.sort(first)]
    remap = np.full(int(flat.max()) + 1 if valid.any() else 1, -1, dtype=np.int32)
    remap[order] = np.arange(len(order), dtype=np.int32)
    out = np.where(labels >= 0, remap[np.maximum(labels, 0)], -1)
    return out.astype(np.int32), len(order)


def edge_labels(labels, paper):
    """The labels whose paper touches the edge of the picture: the outside."""
    edge = np.zeros_like(paper)
    edge[0, :] = edge[-1, :] = edge[:, 0] = edge[:, -1] = True
    return set(np.unique(labels[edge & paper]).tolist())


class Analysis:
    """The result: region labels (every pixel), which labels are outside and
    which are the page's background, the ink after tiny areas were inked,
    and what was done."""

    def __init__(self):
        self.labels = None
        self.outside = set()
        self.background = set()
        self.ink = None
        self.regions = 0
        self.figure_regions = 0
        self.gaps_closed = 0
        self.merged = 0
        self.inked = 0
        self.kept_small = 0
        self.slivers = 0     # inked or merged areas long and thin: a doubled outline
        self.details = []  # one line per merged, inked or kept region


class Clock:
    """The analysis' time limit, and a progress line now and then."""

    def __init__(self, limit, progress):
        self.start, self.limit, self.progress = time.monotonic(), limit, progress

    def check(self, what):
        spent = time.monotonic() - self.start
        if self.limit and spent > self.limit:
            raise PageRefused("too much detail: %s took longer than %g s" % (what, self.limit))
        if self.progress:
            print("[regions] %.1f s: %s" % (spent, what), file=sys.stderr)


def neighbour_table(labels, count):
    """Per label, {neighbour label: shared border pixels}."""
    table = [dict() for _ in range(count)]
    for (a, b), n in borders(labels, count).items():
        table[a][b] = n
    return table


def fill_holes(mask):
    """mask with every area it encloses (not 4-connected to the picture's edge) filled."""
    rest, _ = label(~mask)
    edge = set(np.unique(np.concatenate([rest[0], rest[-1], rest[:, 0], rest[:, -1]])).tolist()) - {-1}
    return mask | ((rest >= 0) & ~np.isin(rest, list(edge)))


def figure_silhouette(lines, gap):
    """The drawing's own shape from its lines: what they enclose, gaps up to
    twice `gap` closed (dilated, holes filled, eroded back)."""
    grown = fill_holes(dilate(lines, gap))
    return ~dilate(~grown, gap)


def background_share(labels, background, paper, silhouette):
    """Share of the figure's paper (inside its silhouette) that belongs to the background regions."""
    inside = paper & silhouette
    total = int(inside.sum())
    if not total or not background:
        return 0.0
    return float((inside & np.isin(labels, list(background))).sum()) / total


class Merger:
    """Union-find over regions: borders summed per root, paper areas per root."""

    def __init__(self, count, areas_of):
        self.parent = list(range(count))
        self.near = [dict() for _ in range(count)]
        self.areas = areas_of

    def find(self, k):
        while self.parent[k] != k:
            self.parent[k] = self.parent[self.parent[k]]
            k = self.parent[k]
        return k

    def neighbours(self, k):
        """{root: border pixels} of k's root, itself left out."""
        k = self.find(k)
        out = {}
        for b, n in self.near[k].items():
            r = self.find(b)
            if r != k:
                out[r] = out.get(r, 0) + n
        return out

    def union(self, k, target):
        k, target = self.find(k), self.find(target)
        small, big = sorted((k, target), key=lambda r: len(self.near[r]))
        for b, n in self.near[small].items():
            self.near[big][b] = self.near[big].get(b, 0) + n
        self.near[small] = {}
        self.areas[big] = self.areas[big] | self.areas[small]
        self.parent[k] = target
        if big != target:
            self.near[target], self.near[big] = self.near[big], self.near[target]
            self.areas[target], self.areas[big] = self.areas[big], self.areas[target]


def label_stats(labels, count):
    """Per label: pixel count and centre (x, y), from one pass over the picture."""
    h, w = labels.shape
    flat = labels.ravel()
    ys, xs = np.divmod(np.arange(flat.size), w)
    pixels = np.bincount(flat, minlength=count)
    safe = np.maximum(pixels, 1)
    return pixels, np.bincount(flat, xs, count) / safe, np.bincount(flat, ys, count) / safe


def merge_tiny(labels, count, paper, ink, outside, background, o, clock, result):
    """Step 3: merges, inks or keeps every region narrower than o["min_across"]."""
    areas, _ = label(paper)
    pairs = np.unique(areas[paper].astype(np.int64) * count + labels[paper])
    areas_of = [frozenset() for _ in range(count)]
    for pair in pairs.tolist():
        areas_of[pair % count] = areas_of[pair % count] | {pair // count}
    merger = Merger(count, areas_of)
    settled = set()  # kept or inked with no figure neighbour: not looked at again
    for round_ in range(64):
        clock.check("merging tiny regions, round %d" % (round_ + 1))
        size = across(labels, np.ones_like(paper), count, max(o["min_across"], o["ink_across"]))
        pixels, cx, cy = label_stats(labels, count)
        # The page's main background (its largest) stays whatever its width.
        main = max(background, key=lambda k: (pixels[k], -k)) if background else -1
        tiny = [k for k in range(count) if pixels[k] and size[k] < o["min_across"] and k not in outside
                and k not in settled and k != main and (k not in background or size[k] < o["keep_across"])]
        if not tiny:
            break
        for k, near in enumerate(neighbour_table(labels, count)):
            merger.near[k] = near
        ink_now = []
        changed = False
        for k in sorted(tiny, key=lambda k: (size[k], k)):
            near = merger.neighbours(k)
            # A background sliver (between the frame and the drawing) joins the
            # background; a figure region joins the figure.
            side = background if k in background else None
            figure = [(n, b) for b, n in near.items() if b not in outside and
                      (b in background if side is not None else b not in background)]
            same = [b for _, b in figure if merger.areas[b] & merger.areas[k]]
            whole = not any(merger.areas[b] & merger.areas[merger.find(k)] for b in near)
            sliver = pixels[k] > 8 * max(size[k], 1) ** 2
            where = "at (%d, %d), %d px across" % (cx[k], cy[k], size[k])
            if not figure:
                settled.add(k)
                if size[k] >= o["keep_across"]:
                    result.kept_small += 1
                    result.details.append("kept region " + where + " beside the background")
                    continue
                # Inked, it is line: joining the background under it shows nothing.
                ink_now.append(k)
                result.inked += 1
                result.slivers += sliver
                result.details.append("inked region " + where + " beside the background")
                if near:
                    merger.union(k, max(near.items(), key=lambda bn: (bn[1], -bn[0]))[0])
                changed = True
                continue
            # Prefer a piece of the same paper area, then a neighbour that is
            # not tiny itself, then the longest border.
            target = max(figure, key=lambda nb: (nb[1] in same, size[nb[1]] >= o["min_across"], nb[0], -nb[1]))[1]
            # Only an area closed by real lines is inked; a sliver cut off by
            # gap closing goes back to the rest of its paper.
            inked = size[k] < o["ink_across"] and whole
            if inked:
                ink_now.append(k)
                result.inked += 1
            else:
                result.merged += 1
            result.slivers += sliver
            result.details.append("%s region %s" % ("inked" if inked else "merged", where))
            merger.union(k, target)
            changed = True
        if ink_now:
            ink[np.isin(labels, ink_now) & paper] = 1.0
            paper = ink < o["threshold"]
        roots = np.array([merger.find(k) for k in range(count)], dtype=np.int32)
        labels = roots[labels]
        if not changed:
            break
    return labels


def analyse(ink, threshold=0.5, gap=3, min_across=40, ink_across=10, max_regions=80, framed=False,
            keep_across=20, time_limit=60.0, progress=False, figure=None):
    """Step 1 to 4 on ink coverage. With `framed` the picture has a frame
    round it: the regions along its inside are the page's background, those
    of them that lie mostly inside `figure` (the drawing's silhouette, a
    mask) excepted."""
    clock = Clock(time_limit, progress)
    lines = ink >= threshold
    if not lines.any():
        raise PageRefused("no lines: the picture is blank")
    paper = ~lines
    if not paper.any():
        raise PageRefused("no paper: the picture is all ink")

    cores, _ = label(paper & ~dilate(lines, gap))
    clock.check("closing gaps")
    labels = grow(cores, paper)
    stray, _ = label(paper & (labels < 0))
    labels = np.where(stray >= 0, stray + labels.max() + 1, labels)
    labels = grow(labels, np.ones_like(paper))
    labels, count = compact(labels)
    clock.check("%d areas found" % count)

    result = Analysis()
    ink = ink.copy()
    outside = edge_labels(labels, paper)
    background = page_background(labels, count, outside, framed, paper, figure)
    o = dict(threshold=threshold, min_across=min_across, ink_across=ink_across, keep_across=keep_across)
    labels = merge_tiny(labels, count, paper, ink, outside, background, o, clock, result)
    labels, count = compact(labels)
    paper = ink < threshold
    outside = edge_labels(labels, paper)
    background = page_background(labels, count, outside, framed, paper, figure)

    inside = [k for k in range(count) if k not in outside]
    if not inside:
        raise PageRefused("no closed areas: every area runs off the edge of the picture")
    if len(inside) > max_regions:
        raise PageRefused("too much detail: %d regions, at most %d" % (len(inside), max_regions))
    _, pieces = label(~np.isin(labels, list(outside)))
    if pieces != 1:
        raise PageRefused("the page falls into %d separate pieces; it must be one shape" % pieces)

    # A paper area split between several regions had gaps closed in it.
    areas, _ = label(paper)
    page_paper = paper & ~np.isin(labels, list(outside))
    pairs = np.unique(areas[page_paper].astype(np.int64) * count + labels[page_paper])
    gaps = len(pairs) - len(np.unique(areas[page_paper]))
    result.labels, result.outside, result.background, result.ink = labels, outside, background, ink
    result.regions, result.gaps_closed = len(inside), gaps
    result.figure_regions = len([k for k in inside if k not in background])
    return result


def page_background(labels, count, outside, framed, paper, figure):
    """The page's background: with a frame the regions along its inside
    (they border the outside) that lie mostly outside the figure's
    silhouette (a tree trunk drawn against the frame is the figure's), else
    the outside itself."""
    if not framed:
        return set(outside)
    near = set(b for (a, b) in borders(labels, count) if a in outside and b not in outside)
    if figure is None:
        return near
    total = np.bincount(labels[paper], minlength=count)
    inside = np.bincount(labels[paper & figure], minlength=count)
    return set(k for k in near if inside[k] * 2 < total[k] or not total[k])
