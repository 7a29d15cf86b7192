"""Keeps gradients in place on rotated shapes.

librsvg 2.54 measures a rotated shape too large, and stretches its gradient to match. A picture
would then be shaded differently from the same art in a skeleton, which is cut out unrotated.
"""

import copy
import functools
import re

from lxml import etree

import matrices
import raster

DEFAULTS = {
    "linearGradient": {"x1": "0", "y1": "0", "x2": "1", "y2": "0"},
    "radialGradient": {"cx": ".5", "cy": ".5", "r": ".5"},
}
GEOMETRY = set("d points x y width height cx cy r rx ry x1 y1 x2 y2".split())


def pin(group, target):
    """Gives the group's rotated shapes gradients in their own units; target(key) finds paints."""
    pinned = []

    def visit(element, paints, matrix):
        paints = {name: element.get(name, value) for name, value in paints.items()}
        matrix = matrices.multiply(matrix, matrices.parse(element.get("transform")))
        for child in element:
            visit(child, paints, matrix)
        geometry = tuple(item for item in element.items() if item[0] in GEOMETRY)
        if not geometry or element.tag in ("g", "svg", "text") or not any(matrix[1:3]):
            return
        for name, value in paints.items():
            reference = re.fullmatch(r"url\(#(.*)\)", value)
            gradient = reference and _fitted(target(reference[1]), target, element.tag, geometry)
            if gradient is not None:
                gradient.set("data-key", f"pinned{len(pinned)}")
                element.set(name, f"url(#pinned{len(pinned)})")
                pinned.append(gradient)

    visit(group, {"fill": "", "stroke": ""}, matrices.IDENTITY)
    group.extend(pinned)


def _fitted(paint, target, tag, geometry):
    """A copy of a gradient that is laid over the shape's box; None for any other paint."""
    if paint.tag not in DEFAULTS:
        return None
    chain = [paint]
    while "href" in chain[-1].attrib and target(chain[-1].get("href")[1:]) not in chain:
        chain.append(target(chain[-1].get("href")[1:]))
    attributes = dict(DEFAULTS[paint.tag])
    for link in reversed(chain):
        attributes.update(link.attrib)
    x, y, width, height = _box(tag, geometry)
    if attributes.get("gradientUnits") == "userSpaceOnUse" or not width or not height:
        return None
    gradient = copy.deepcopy(paint)
    for name, value in attributes.items():
        gradient.set(name, str(float(value[:-1]) / 100) if value.endswith("%") else value)
    own = matrices.parse(attributes.get("gradientTransform"))
    fit = matrices.multiply((width, 0, 0, height, x, y), own)
    gradient.set("gradientUnits", "userSpaceOnUse")
    gradient.set("gradientTransform", matrices.as_svg(fit))
    return gradient


@functools.cache
def _box(tag, geometry):
    shape = etree.Element(tag, dict(geometry))
    return raster.outline_box(etree.tostring(shape, encoding="unicode"))
