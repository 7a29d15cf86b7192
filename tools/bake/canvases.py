"""One element of a drawing on its canvas: as drawn, as an empty slot, or as a silhouette."""

import math

import numpy as np

import drawings
import raster
from jobs import BakeError
from matrices import numbers
from raster import DENSITY

# Red, green, blue and opacity. Rims are listed from the inside out.
HOLLOW_FILL = (158, 171, 222, 1)
HOLLOW_RIMS = (255, 255, 255, 1), (61, 66, 102, 1)
CONTOUR_FILL = (112, 128, 188, 0.96)
CONTOUR_RIMS = ((61, 66, 102, 1),)
RIM_WIDTH = 3  # units
# How much of a part's own colours shows in its slot, so that a child can match the two.
HOLLOW_GHOST = 0.36


def draw(library, element):
    """The element's pixels, and a remark on where the drawing lies in them."""
    name = next(filter(None, map(element.get, (*drawings.EXPORTS, "id"))), "the drawing")
    markup = _markup(library, element)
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


def styled(library, element, mark, pixels):
    """The element's pixels as that export attribute asks for them."""
    if mark == "data-contour":
        return _rimmed(pixels, CONTOUR_FILL, CONTOUR_RIMS)
    if mark == "data-hollow":
        hollow = _rimmed(pixels, HOLLOW_FILL, HOLLOW_RIMS, HOLLOW_GHOST)
        return _without_parts_in_front(library, element, hollow)
    return pixels


def _without_parts_in_front(library, element, hollow):
    """Clears a slot where later parts of its figure cover it, so that it never veils them.

    The game may draw an empty slot in front of a neighbour that is already placed.
    """
    figure = element.xpath("ancestor::*[@data-contour][1]")
    if not figure or "data-centre" not in element.attrib:
        return hollow
    parts = figure[0].xpath(".//*[@data-hollow]")
    x, y = numbers(element.get("data-centre"), 2, "the centre of a part")
    height, width = (side / DENSITY for side in hollow.shape[:2])
    for part in parts[parts.index(element) + 1 :]:
        cover = _cover(_centred(_markup(library, part), x, y, width, height))
        hollow = hollow * (1 - cover[..., None])
    return (hollow + 0.5).astype(np.uint8)


def _markup(library, element):
    return library.markup([_alone(library, element)], drawings.surroundings(element))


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


def _cover(pixels):
    """How much of each pixel lies in the shape. Faint shadows and glows do not, and glass does."""
    return np.clip((pixels[..., 3].astype(np.float32) / 255 - 0.2) / 0.5, 0, 1)


def _rimmed(pixels, fill, rims, ghost=0):
    """The shape of the pixels in a flat colour, with rims along the inside of its edge.

    `ghost` is the share of their own colours in the fill.
    """
    from scipy import ndimage

    cover = _cover(pixels)
    depth = ndimage.distance_transform_edt(np.pad(cover >= 0.5, 1))[1:-1, 1:-1]
    depth = ndimage.gaussian_filter(depth.astype(np.float32), 1.2)
    fill, *rims = (np.float32([b, g, r, 255]) * alpha for r, g, b, alpha in (fill, *rims))
    opaque = pixels * (255 / np.maximum(pixels[..., 3:], 1).astype(np.float32))
    paint = fill + (opaque * (fill[3] / 255) - fill) * ghost
    for number, rim in enumerate(rims):
        reach = (len(rims) - number) * RIM_WIDTH * DENSITY
        paint = rim + (paint - rim) * np.clip((depth - reach) / 1.5 + 0.2, 0, 1)[..., None]
    return (paint * cover[..., None] + 0.5).astype(np.uint8)
