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
   all its pixels, the target a finger hits) is merged into a neighbour:
   a piece of its own paper area split off by gap closing first, else the
   one it shares most border with. One narrower than `ink_across` that lines
   close all round is inked instead (it becomes part of the line).
4. The silhouette: regions whose paper touches the picture's edge are the
   outside; everything else is the page. It must be one connected piece.

Every step is deterministic (fixed scan orders, no randomness).
"""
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
    while True:
        open_ = (labels < 0) & allowed
        if not open_.any():
            return labels
        step = labels.copy()
        for dy, dx in NEIGHBOURS:
            near = shift(labels, dy, dx, -1)
            take = open_ & (step < 0) & (near >= 0)
            step[take] = near[take]
        if (step == labels).all():
            return labels
        labels = step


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
    """The result: region labels (every pixel), which labels are outside, the
    ink after tiny areas were inked, and what was done."""

    def __init__(self):
        self.labels = None
        self.outside = set()
        self.ink = None
        self.regions = 0
        self.gaps_closed = 0
        self.merged = 0
        self.inked = 0
        self.details = []  # one line per merged or inked region


def analyse(ink, threshold=0.5, gap=3, min_across=40, ink_across=10, max_regions=80):
    lines = ink >= threshold
    if not lines.any():
        raise PageRefused("no lines: the picture is blank")
    paper = ~lines
    if not paper.any():
        raise PageRefused("no paper: the picture is all ink")

    cores, _ = label(paper & ~dilate(lines, gap))
    labels = grow(cores, paper)
    stray, _ = label(paper & (labels < 0))
    labels = np.where(stray >= 0, stray + labels.max() + 1, labels)
    labels = grow(labels, np.ones_like(paper))
    labels, count = compact(labels)

    result = Analysis()
    ink = ink.copy()
    outside = edge_labels(labels, paper)
    # Which regions share a paper area: pieces split off by gap closing go back
    # to their own area first when they are too small to keep.
    areas, _ = label(paper)
    same_area = set()
    pairs = np.unique(areas[paper].astype(np.int64) * count + labels[paper])
    by_area = {}
    for pair in pairs.tolist():
        by_area.setdefault(pair // count, []).append(pair % count)
    for members in by_area.values():
        same_area.update((a, b) for a in members for b in members if a != b)
    merged_into = list(range(count))
    for _round in range(64):
        # A finger hits a region anywhere in its label: its paper, its half of
        # the lines around it and any ink inside it (a pupil fills its eye).
        size = across(labels, np.ones_like(paper), count, max(min_across, ink_across))
        live = np.bincount(labels.ravel(), minlength=count) > 0
        tiny = [k for k in range(count) if live[k] and size[k] < min_across and k not in outside]
        border = borders(labels, count) if tiny else {}
        changed = False
        for k in sorted(tiny, key=lambda k: (size[k], k)):
            # Only into the page: a region alone on the page stays as it is.
            near = [(n, b) for (a, b), n in border.items() if a == k and merged_into[b] == b and b not in outside]
            if not near:
                continue
            # Prefer a piece of the same paper area, then a neighbour that is not
            # tiny itself, then the longest border.
            target = max(near, key=lambda nb: ((k, nb[1]) in same_area, size[nb[1]] >= min_across, nb[0], -nb[1]))[1]
            # Only an area closed by real lines is inked; a sliver cut off by
            # gap closing goes back to the rest of its paper.
            whole = not any((k, b) in same_area for _, b in near)
            if size[k] < ink_across and whole:
                ink[(labels == k) & paper] = 1.0
                result.inked += 1
            else:
                result.merged += 1
            ys, xs = np.nonzero(labels == k)
            result.details.append("%s region at (%d, %d), %d px across" % (
                "inked" if size[k] < ink_across and whole else "merged", xs.mean(), ys.mean(), size[k]))
            merged_into[k] = target
            labels[labels == k] = target
            same_area.update((target, b) for a, b in list(same_area) if a == k)
            changed = True
        if not changed:
            break
    labels, count = compact(labels)
    paper = ink < threshold
    outside = edge_labels(labels, paper)

    inside = [k for k in range(count) if k not in outside]
    if not inside:
        raise PageRefused("no closed areas: every area runs off the edge of the picture")
    if len(inside) > max_regions:
        raise PageRefused("too many regions: %d, at most %d" % (len(inside), max_regions))
    _, pieces = label(~np.isin(labels, list(outside)))
    if pieces != 1:
        raise PageRefused("the page falls into %d separate pieces; it must be one shape" % pieces)

    # A paper area split between several regions had gaps closed in it.
    areas, _ = label(paper)
    page_paper = paper & ~np.isin(labels, list(outside))
    pairs = np.unique(areas[page_paper].astype(np.int64) * count + labels[page_paper])
    gaps = len(pairs) - len(np.unique(areas[page_paper]))
    result.labels, result.outside, result.ink = labels, outside, ink
    result.regions, result.gaps_closed = len(inside), gaps
    return result
