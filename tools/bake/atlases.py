"""Rasterises a skeleton's pieces and packs them into one picture."""

import math
from dataclasses import dataclass

import numpy as np

import raster
from jobs import BakeError

LARGEST = 4096
RIM = 2  # pixels around a piece: transparent and part of its region, or its edge drawn out
GAP = 8  # transparent pixels between rims, so that smaller levels of the texture do not bleed


@dataclass
class Cutout:
    pixels: np.ndarray  # with the rim
    box: tuple  # what its region covers, in the coordinates of the art
    inset: int  # from the edge of the pixels to the region


def cut(markup, scale):
    """The art as a cutout, or None when it shows nothing."""
    density = raster.DENSITY * scale
    tight = raster.render_tight(markup, density)
    if tight is None:
        return None
    pixels, box = tight
    rim = ((RIM, RIM), (RIM, RIM), (0, 0))
    if (pixels[1:-1, 1:-1, 3] == 255).all():
        # It may be a tile. Drawn with its edges on whole pixels, it meets its neighbours unseen.
        for exact in (raster.outline_box(markup), box):
            if all(abs(a - b) * density <= 2 for a, b in zip(exact, box)):
                tile = raster.render(markup, exact, pixels.shape[1], pixels.shape[0])
                if tile[..., 3].min() >= 250:
                    tile[..., 3] = 255
                    return Cutout(np.pad(tile, rim, "edge"), exact, RIM)
    return Cutout(np.pad(pixels, rim), raster.grown(box, RIM / density), 0)


def assemble(cutouts, names):
    """The atlas and each cutout's region in it. The names serve the message when it overflows."""
    sizes = [(cutout.pixels.shape[1] + GAP, cutout.pixels.shape[0] + GAP) for cutout in cutouts]
    packing = _best_packing(sizes) if sizes else (2, 2, [])
    if packing is None:
        largest = sorted(zip(sizes, names), key=lambda entry: -math.prod(entry[0]))[:6]
        listed = ", ".join(f"{name} {w - GAP}x{h - GAP}" for (w, h), name in largest)
        raise BakeError(f"the atlas exceeds {LARGEST}x{LARGEST}; lower data-detail on: {listed}")
    atlas, regions = raster.blank(*packing[:2]), []
    for cutout, (x, y) in zip(cutouts, packing[2]):
        (height, width), inset = cutout.pixels.shape[:2], cutout.inset
        atlas[y : y + height, x : x + width] = cutout.pixels
        regions.append([x + inset, y + inset, width - 2 * inset, height - 2 * inset])
    return atlas, regions


def _best_packing(sizes):
    widest = max(width for width, _ in sizes)
    side = math.sqrt(sum(map(math.prod, sizes)))
    widths = {max(widest, int(side * factor)) for factor in (0.7, 0.9, 1.05, 1.2, 1.5, 2)}
    packings = (_pack(sizes, width) for width in sorted({min(w, LARGEST + GAP) for w in widths}))
    return min(filter(None, packings), key=lambda packing: packing[0] * packing[1], default=None)


def _pack(sizes, limit):
    """Puts each size, the longest first, in the topmost of the largest free rectangles."""
    free, corners = [(0, 0, limit, LARGEST + GAP)], [None] * len(sizes)
    for index in sorted(range(len(sizes)), key=lambda index: -max(sizes[index])):
        width, height = sizes[index]
        fitting = [(y, x) for x, y, right, low in free if right - x >= width and low - y >= height]
        if not fitting:
            return None
        y, x = min(fitting)
        corners[index] = x, y
        free = _without(free, (x, y, x + width, y + height))
    ends = [(x + width, y + height) for (x, y), (width, height) in zip(corners, sizes)]
    width, height = (max(values) - GAP for values in zip(*ends))
    return width + width % 2, height + height % 2, corners


def _without(free, taken):
    """The largest free rectangles (left, top, right, bottom) that remain beside the taken one."""
    kept, parts = [], set()
    for left, top, right, bottom in free:
        if left >= taken[2] or right <= taken[0] or top >= taken[3] or bottom <= taken[1]:
            kept.append((left, top, right, bottom))
        else:
            parts |= {(left, top, taken[0], bottom), (taken[2], top, right, bottom)}
            parts |= {(left, top, right, taken[1]), (left, taken[3], right, bottom)}
    parts = [part for part in parts if part[2] - part[0] > GAP and part[3] - part[1] > GAP]
    everything = kept + parts
    return kept + [
        a
        for a in parts
        if not any(
            b[0] <= a[0] and b[1] <= a[1] and b[2] >= a[2] and b[3] >= a[3] and b is not a
            for b in everything
        )
    ]
