"""Pixels: arrays of rows of cairo's premultiplied blue, green, red and alpha bytes."""

import math
import struct
import warnings
import zlib

import cairo
import gi
import numpy as np

from jobs import BakeError

gi.require_version("Rsvg", "2.0")
with warnings.catch_warnings(action="ignore", category=ImportWarning):  # about gi's own importer
    from gi.repository import Rsvg

DENSITY = 2  # pixels a unit
LARGEST = 8192  # pixels a side
PROBE = 1024  # art that claims to be larger than this is first looked at in small
CROP_RIM = 8  # clear pixels kept around what shows, so that its smallest copies stay clear too


def surface_of(pixels):
    height, width = pixels.shape[:2]
    return cairo.ImageSurface.create_for_data(pixels, cairo.FORMAT_ARGB32, width, height)


def blank(width, height):
    if not (0 < width <= LARGEST and 0 < height <= LARGEST):
        raise BakeError(f"cannot make a picture of {width}x{height} pixels")
    return np.zeros((height, width, 4), np.uint8)


def _document(markup, box, width, height):
    text = (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="{" ".join(map(str, box))}" preserveAspectRatio="none">{markup}</svg>'
    )
    viewport = Rsvg.Rectangle()
    viewport.width, viewport.height = width, height
    return Rsvg.Handle.new_from_data(text.encode()), viewport


def render(markup, box, width, height):
    """The box (x, y, width, height) of the art, stretched over so many pixels."""
    pixels = blank(width, height)
    handle, viewport = _document(markup, box, width, height)
    surface = surface_of(pixels)
    handle.render_document(cairo.Context(surface), viewport)
    surface.finish()
    return pixels


def outline_box(markup):
    """The box around the art's geometry, which knows nothing of clipping and blur."""
    handle, viewport = _document(markup, (0, 0, PROBE, PROBE), PROBE, PROBE)
    ink = handle.get_geometry_for_layer(None, viewport)[1]
    return ink.x, ink.y, ink.width, ink.height


def render_tight(markup, density):
    """The art cropped to what can be seen, and its box; or None when nothing can."""
    box = outline_box(markup)
    if box[2] <= 0 or box[3] <= 0:
        return None
    if "filter=" in markup:
        box = grown(box, max(box[2:]) / 2)
    if max(box[2:]) * density > PROBE and any(f"{e}=" in markup for e in ("filter", "clip-path")):
        coarse = PROBE / max(box[2:])
        probe = _cropped(markup, box, coarse)
        if probe is None:
            return None
        box = grown(probe[1], 2 / coarse)
    return _cropped(markup, box, density)


def grown(box, margin):
    x, y, width, height = box
    return x - margin, y - margin, width + 2 * margin, height + 2 * margin


def _cropped(markup, box, density):
    left, top = (math.floor(value * density) - 2 for value in box[:2])
    width, height = (math.ceil(value * density) + 5 for value in box[2:])
    pixels = render(markup, [v / density for v in (left, top, width, height)], width, height)
    seen = seen_box(pixels)
    if seen is None:
        return None
    x, y, width, height = seen
    box = tuple(value / density for value in (left + x, top + y, width, height))
    return pixels[y : y + height, x : x + width].copy(), box


def seen_box(pixels):
    """The box, in pixels, of all that is not transparent; or None."""
    columns, rows = (np.flatnonzero(pixels[..., 3].any(axis)) for axis in (0, 1))
    if not len(rows):
        return None
    x, y = int(columns[0]), int(rows[0])
    return x, y, int(columns[-1]) + 1 - x, int(rows[-1]) + 1 - y


def stored(pixels, density=DENSITY, crop=False):
    """The pixels as kept in a file, at that density and cropped to what shows when asked, and
    their placement in the whole: its size and the box that they cover, in its pixels. The
    placement is None when they are all of it."""
    height, width = pixels.shape[:2]
    step = DENSITY / density
    if step != int(step) or step < 1:
        raise BakeError(f"a density of {density:g} does not divide {DENSITY} pixels a unit")
    step = int(step)
    if step > 1:
        # Premultiplied pixels are averaged as they are.
        padded = np.pad(pixels, [(0, -height % step), (0, -width % step), (0, 0)], "edge")
        blocks = padded.reshape(padded.shape[0] // step, step, padded.shape[1] // step, step, 4)
        pixels = (blocks.mean(axis=(1, 3)) + 0.5).astype(np.uint8)
    box = 0, 0, pixels.shape[1], pixels.shape[0]
    seen = seen_box(pixels) if crop else None
    if seen is not None:
        # A rim of clear pixels keeps the edges clear however the picture is sampled.
        x, y, seen_width, seen_height = seen
        box = (max(0, x - CROP_RIM), max(0, y - CROP_RIM),
               min(box[2], x + seen_width + CROP_RIM), min(box[3], y + seen_height + CROP_RIM))
        pixels = pixels[box[1] : box[3], box[0] : box[2]].copy()
    if step == 1 and box == (0, 0, width, height):
        return pixels, None
    return pixels, (width, height, *(side * step for side in box))


def png(pixels, placement=None):
    """A PNG with straight alpha, or none when opaque. Its one filter, Up, is quick to undo.

    A placement from stored() goes into a chunk of its own before the pixels."""
    from PIL import Image

    height, width = pixels.shape[:2]
    opaque = pixels[..., 3].min() == 255
    image = Image.frombytes("RGBA", (width, height), pixels.tobytes(), "raw", "BGRa")
    rows = np.asarray(image.convert("RGB") if opaque else image).reshape(height, -1)
    lines = np.full((height, rows.shape[1] + 1), 2, np.uint8)
    lines[:, 1:] = rows
    lines[1:, 1:] -= rows[:-1]
    chunks = (
        b"IHDR" + struct.pack(">IIBBBBB", width, height, 8, 2 if opaque else 6, 0, 0, 0),
        *([b"plAc" + struct.pack(">6I", *placement)] if placement else []),
        b"IDAT" + zlib.compress(lines, 6),
        b"IEND",
    )
    return b"\x89PNG\r\n\x1a\n" + b"".join(
        struct.pack(">I", len(chunk) - 4) + chunk + struct.pack(">I", zlib.crc32(chunk))
        for chunk in chunks
    )
