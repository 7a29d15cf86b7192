"""One element of a drawing on its canvas: as drawn, as an empty slot, or as a silhouette."""

import math

import numpy as np

import drawings
import raster
from jobs import BakeError
from matrices import numbers
from raster import DENSITY

# Red, green, blue and opacity.
HOLLOW_FILL = (255, 238, 196, 0.72)
HOLLOW_RIM = (86, 92, 138, 0.85)
CONTOUR_FILL = (104, 134, 184, 0.55)
CONTOUR_RIM = (74, 100, 152, 0.68)
RIM_WIDTH = 3  # units


def draw(library, element):
    """The element's pixels, and a remark on where the drawing lies in them."""
    name = next(filter(None, map(element.get, (*drawings.EXPORTS, "id"))), "the drawing")
    markup = library.markup([_alone(library, element)], drawings.surroundings(element))
    box = element.get("data-box")
    if box is None and "data-centre" not in element.attrib and element.getparent() is None:
        box = element.get("viewBox")
    if box is not None:
        x, y, width, height = numbers(box, 4, f"the box of {name}")
        return _centred(markup, x + width / 2, y + height / 2, width, height), ""

    tight = raster.render_tight(markup, DENSITY)
    if tight is None:
        raise BakeError(f"{name} shows nothing and has no data-box")
    pixels, (left, top, width, height) = tight
    if "data-centre" not in element.attrib:
        pixels = np.pad(pixels, [(0, side % 2) for side in pixels.shape])
        x, y = left + math.ceil(width) / 2, top + math.ceil(height) / 2
        return pixels, f"  centre at ({x:g}, {y:g})"
    x, y = numbers(element.get("data-centre"), 2, f"the centre of {name}")
    dx, dy = left + width / 2 - x, top + height / 2 - y
    pixels = _centred(markup, x, y, width + 2 * abs(dx), height + 2 * abs(dy))
    return pixels, f"  drawn off centre by ({dx:g}, {dy:g})"


def _alone(library, element):
    """The expanded element, shown even if its drawing hides it, without what it omits."""
    art = library.expand(element)
    art.attrib.pop("display", None)
    art.attrib.pop("data-skin", None)
    if art.get("opacity") == "0":
        del art.attrib["opacity"]
    for name in element.get("data-omit", "").split():
        omitted = art.xpath(".//*[@id=$name]", name=name)
        if not omitted:
            raise BakeError(f'data-omit names "{name}", which is not inside')
        for inner in omitted:
            inner.getparent().remove(inner)
    return art


def _centred(markup, x, y, width, height):
    width, height = math.ceil(width - 1e-6), math.ceil(height - 1e-6)
    box = x - width / 2, y - height / 2, width, height
    return raster.render(markup, box, width * DENSITY, height * DENSITY)


def _rimmed(pixels, fill, rim):
    """The shape of the pixels in a flat colour, with a rim along the inside of its edge."""
    from scipy import ndimage

    # Faint shadows and glows are no part of the shape, and glass is.
    cover = np.clip((pixels[..., 3].astype(np.float32) / 255 - 0.2) / 0.5, 0, 1)
    depth = ndimage.distance_transform_edt(np.pad(cover >= 0.5, 1))[1:-1, 1:-1]
    depth = ndimage.gaussian_filter(depth.astype(np.float32), 1.2)
    inner = np.clip((depth - RIM_WIDTH * DENSITY) / 1.5 + 0.2, 0, 1)[..., None]
    fill, rim = (np.float32([b, g, r, 255]) * alpha for r, g, b, alpha in (fill, rim))
    return ((rim + (fill - rim) * inner) * cover[..., None] + 0.5).astype(np.uint8)


STYLES = {
    "data-export": lambda pixels: pixels,
    "data-hollow": lambda pixels: _rimmed(pixels, HOLLOW_FILL, HOLLOW_RIM),
    "data-contour": lambda pixels: _rimmed(pixels, CONTOUR_FILL, CONTOUR_RIM),
}
