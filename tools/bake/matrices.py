"""Affine matrices as SVG's (a, b, c, d, e, f), and the number lists of SVG attributes."""

import math
import re

from jobs import BakeError

IDENTITY = (1, 0, 0, 1, 0, 0)
NUMBER = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")


def numbers(text, count=None, what="a value"):
    values = [float(number) for number in NUMBER.findall(text)]
    if count is not None and len(values) != count:
        raise BakeError(f'{what} needs {count} number(s), not "{text}"')
    return values


def tidy(value, digits=3):
    """The value rounded, and without a fraction where it has none."""
    value = round(float(value), digits)
    return int(value) if value.is_integer() else value


def multiply(first, *others):
    a, b, c, d, e, f = first
    for g, h, i, j, k, m in others:
        e, f = a * k + c * m + e, b * k + d * m + f
        a, b, c, d = a * g + c * h, b * g + d * h, a * i + c * j, b * i + d * j
    return a, b, c, d, e, f


def determinant(matrix):
    return matrix[0] * matrix[3] - matrix[1] * matrix[2]


def invert(matrix):
    a, b, c, d, e, f = matrix
    return tuple(v / determinant(matrix) for v in (d, -b, -c, a, c * f - d * e, b * e - a * f))


def apply(matrix, x, y):
    return multiply(matrix, translate(x, y))[4:]


def magnification(matrix):
    return max(math.hypot(*matrix[0:2]), math.hypot(*matrix[2:4]))


def translate(x, y=0):
    return 1, 0, 0, 1, x, y


def scale(x, y=None):
    return x, 0, 0, x if y is None else y, 0, 0


def rotate(degrees, x=0, y=0):
    """Clockwise on the screen, as in SVG."""
    cos, sin = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return multiply(translate(x, y), (cos, sin, -sin, cos, 0, 0), translate(-x, -y))


_TRANSFORMS = {
    "matrix": lambda a, b, c, d, e, f: (a, b, c, d, e, f),
    "translate": translate,
    "scale": scale,
    "rotate": rotate,
    "skewX": lambda degrees: (1, 0, math.tan(math.radians(degrees)), 1, 0, 0),
    "skewY": lambda degrees: (1, math.tan(math.radians(degrees)), 0, 1, 0, 0),
}


_STEP = r"(\w+)\s*\(([^)]*)\)"


def parse(transform):
    if not re.fullmatch(rf"(?:\s*{_STEP}\s*,?)*\s*", transform or ""):
        raise BakeError(f'bad transform "{transform}"')
    steps = re.findall(_STEP, transform or "")
    try:
        return multiply(IDENTITY, *(_TRANSFORMS[name](*numbers(text)) for name, text in steps))
    except (KeyError, TypeError):
        raise BakeError(f'bad transform "{transform}"') from None


def as_svg(matrix):
    return "matrix({} {} {} {} {} {})".format(*matrix)
