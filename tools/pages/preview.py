"""A look at a page: its regions in their map colours with the line art on
top, to check by eye that every area is its own region and nothing leaks."""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from art import compact_png_bytes, write_file  # noqa: E402


def composite(images):
    regions = images["Regions"][:, :, :3].astype(np.float64)
    regions = 255 - (255 - regions) * 0.45  # pale, so the lines stand out
    outline = images["Outline"]
    a = outline[:, :, 3:4].astype(np.float64) / 255.0
    rgb = regions * (1 - a) + outline[:, :, :3].astype(np.float64) * a
    out = np.full(outline.shape, 255, dtype=np.uint8)
    out[:, :, :3] = np.round(rgb).astype(np.uint8)
    return out


def write(images, path):
    write_file(path, compact_png_bytes(composite(images)))
