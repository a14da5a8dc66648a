#!/usr/bin/env python3
"""Puts two runs of bench_frames side by side, case by case: each one's
median and worst frame and the median over its own screen copy, and the
first run's median and worst over the second's (scripts/web --bench
--desktop gives the browser's run and the desktop's).

    bench/frames/side_by_side.py FIRST.txt SECOND.txt [FIRST_NAME SECOND_NAME]
"""
import re
import sys

LINE = re.compile(r"BM_Frame/(\S+?)/(\d+x\d+)/iterations")
COUNTER = re.compile(r"(\w+)=([0-9.]+(?:e[-+]?\d+)?)([kmu]?)\b")
SCALE = {"": 1.0, "k": 1e3, "m": 1e-3, "u": 1e-6}


def read(path):
    """{(case, size): {counter: value}} from Google Benchmark's console table."""
    out = {}
    with open(path, encoding="utf-8", errors="replace") as f:
        for line in f:
            m = LINE.search(line)
            if m:
                out[(m.group(1), m.group(2))] = {k: float(v) * SCALE[u] for k, v, u in COUNTER.findall(line)}
    return out


def main():
    if len(sys.argv) not in (3, 5):
        print(__doc__, file=sys.stderr)
        return 2
    first, second = read(sys.argv[1]), read(sys.argv[2])
    a, b = (sys.argv[3], sys.argv[4]) if len(sys.argv) == 5 else ("first", "second")
    sizes = sorted({s for _, s in first}, key=lambda s: -int(s.split("x")[0]))
    for size in sizes:
        cases = [c for c, s in first if s == size and (c, size) in second]
        if not cases:
            continue
        print(f"\n{size}, ms   {a:>24} | {b:>24} | {a}/{b}")
        print(f"{'case':28} {'median':>8} {'worst':>8} {'x_copy':>7} | {'median':>8} {'worst':>8} {'x_copy':>7} | "
              f"{'median':>6} {'worst':>6}")
        for c in cases:
            x, y = first[(c, size)], second[(c, size)]
            print(f"{c:28} {x['median_ms']:8.2f} {x['worst_ms']:8.2f} {x['x_copy']:7.2f} | {y['median_ms']:8.2f} "
                  f"{y['worst_ms']:8.2f} {y['x_copy']:7.2f} | {x['median_ms'] / y['median_ms']:6.2f} "
                  f"{x['worst_ms'] / y['worst_ms']:6.2f}")
        copies = lambda run: [v["copy_ms"] for (_, s), v in run.items() if s == size]
        print(f"{'screen copy':28} {min(copies(first)):.3f}-{max(copies(first)):.3f} ms | "
              f"{min(copies(second)):.3f}-{max(copies(second)):.3f} ms")
    return 0


if __name__ == "__main__":
    sys.exit(main())
