"""SVG sources: loading them, resolving <use> across files, and cutting parts out of them.

Loading drops the XML namespaces, turns styles into attributes, and rewrites every reference to a
key that is unique over all files. A part that is cut out takes along whatever it refers to.
"""

import copy
import math
import os
import re
from pathlib import Path

from lxml import etree

import gradients
import matrices
import raster
from jobs import BakeError
from matrices import numbers

EXPORTS = ("data-export", "data-hollow", "data-contour")
EFFECTS = ("clip-path", "mask", "filter")
USED_FILE = "data-used-file"  # on the group that a <use> has become
SHAPES = set("path rect circle ellipse line polyline polygon text image".split())
DRAWN = SHAPES | {"g", "svg", "use"}
INHERITED = re.compile(
    r"(fill|stroke|font|marker|color)(-.*)?|clip-rule|paint-order|visibility|direction"
    r"|text-anchor|(letter|word)-spacing|(shape|text)-rendering"
)
URL = re.compile(r"""url\(\s*['"]?([^)'"]*)['"]?\s*\)""")
KEY = re.compile(r"#(file\d+-[^)\"]*)")
ONLY_AS_STYLE = ("mix-blend-mode", "isolation")
WINDOW_CORNERS = 48
FIT = "data-fit"  # on a <text>: "left right", the room that its ink has in its own coordinates
FIT_DENSITY = 8  # pixels a unit where a text's ink is measured


class Library:
    """The SVG files that one job reads, each loaded once through read(path)."""

    def __init__(self, read=Path.read_bytes):
        self.read = read
        self._roots = {}
        self._ids = {}
        self._numbers = {}
        self._targets = {}

    def root(self, path):
        """The <svg> element of a file, with its <use> elements still unresolved."""
        if path not in self._roots:
            self._load(path)
        return self._roots[path]

    def ids(self, path):
        """The elements of a file by their ids."""
        self.root(path)
        return self._ids[path]

    def expand(self, element, using=()):
        """A copy of the element as a plain tree: every <use> a group that holds what it uses."""
        if element.tag == "use":
            return self._expand_use(element, using)
        if element.tag in SHAPES:
            return copy.deepcopy(element)
        nested_viewport = element.tag == "svg" and element.getparent() is not None
        group = etree.Element("svg" if nested_viewport else "g", element.attrib)
        group.extend(self.expand(child, using) for child in element if child.tag in DRAWN)
        return group

    def markup(self, elements, attributes):
        """Self-contained SVG text of expanded elements, inside a group with these attributes."""
        group = etree.Element("g", attributes)
        group.extend(copy.deepcopy(element) for element in elements)
        for text in group.iterfind(f".//text[@{FIT}]"):
            self._fit(text)
        gradients.pin(group, self._target)
        _freeze(group)
        texts, seen = [_anonymous_text(group)], set()
        for text in texts:
            for key in KEY.findall(text):
                if key not in seen:
                    seen.add(key)
                    texts.append(_anonymous_text(copy.deepcopy(self._target(key)), key))
        return f"<defs>{''.join(texts[1:])}</defs>{texts[0]}"

    def _fit(self, text):
        """Shrinks a text about its anchor until its ink is no wider than its room, then moves it
        in from a side that it crosses. A text that fits keeps its size and place."""
        left, right = numbers(text.attrib.pop(FIT), 2, FIT)
        if right <= left:
            raise BakeError(f"the {FIT} of the text in line {text.sourceline} has no room")
        x, y = (numbers(text.get(axis, "0"), 1, f"the {axis} of a fitted text")[0] for axis in "xy")
        style = {}
        for ancestor in reversed(list(text.iterancestors())):
            style |= inheritable(ancestor)
        alone = copy.deepcopy(text)
        alone.attrib.pop("transform", None)

        def ink(fit):
            alone.set("transform", fit)
            drawn = raster.render_tight(self.markup([alone], style), FIT_DENSITY)
            return drawn and (drawn[1][0], drawn[1][0] + drawn[1][2])

        scale, shift, fit = 1, 0, ""
        for _ in range(4):
            seen = ink(fit)
            if seen is None:
                return  # a hidden text needs no room
            low, high = seen
            if high - low <= right - left:
                shift = max(0, left - low) - max(0, high - right)
                break
            # Ink grows nearly in proportion to the size; what it misses is measured again.
            scale *= (right - left) / (high - low)
            fit = f"translate({x} {y}) scale({scale:.5f}) translate({-x} {-y})"
        else:
            raise BakeError(f"the text in line {text.sourceline} cannot be fitted")
        if shift:
            fit = f"translate({shift:.4f}) {fit}".strip()
        own = text.get("transform", "")
        if fit:
            text.set("transform", f"{own} {fit}".strip())

    def _load(self, path):
        parser = etree.XMLParser(remove_comments=True, remove_pis=True, no_network=True)
        try:
            root = etree.fromstring(self.read(path), parser)
        except etree.XMLSyntaxError as error:
            raise BakeError(f"{path.name} is not well-formed: {error.msg}") from None
        ids = {}
        for element in root.iter():
            element.tag = element.tag.rpartition("}")[2]
            element.tail = element.tail if element.tag == "tspan" else None
            for name in [name for name in element.attrib if name.startswith("{")]:
                value = element.attrib.pop(name)
                if name.endswith("}href"):
                    element.set("href", value)
            if "id" in element.attrib:
                ids.setdefault(element.get("id"), element)
        etree.cleanup_namespaces(root)
        _inline_styles(root)
        _resolve_percentages(root)
        for element in root.iter():
            for name, value in element.items():
                if name == "href" and element.tag != "image":
                    element.set(name, "#" + self._key(path, value))
                elif "url(" in value:
                    element.set(name, URL.sub(lambda m: f"url(#{self._key(path, m[1])})", value))
        self._roots[path], self._ids[path] = root, ids

    def _key(self, path, reference):
        file, _, name = reference.partition("#")
        path = Path(os.path.normpath(path.parent / file)) if file else path
        key = f"file{self._numbers.setdefault(path, len(self._numbers))}-{name}"
        self._targets[key] = path, name
        return key

    def _target(self, key):
        path, name = self._targets[key]
        if name and name not in self.ids(path):
            raise BakeError(f'{path.name} has no element "{name}"')
        return self.ids(path)[name] if name else self.root(path)

    def _expand_use(self, use, using):
        if "href" not in use.attrib:
            raise BakeError(f"the <use> in line {use.sourceline} has no href")
        group = etree.Element("g", use.attrib)
        key = group.attrib.pop("href")[1:]
        path, name = self._targets[key]
        if key in using:
            raise BakeError(f"{path.name}#{name} uses itself")
        target = self._target(key)
        used = self.expand(target, (*using, key))
        if target.tag == "symbol" and "viewBox" in target.attrib:
            used.tag = "svg"
            for side, whole in zip(("width", "height"), numbers(target.get("viewBox"))[2:]):
                used.set(side, use.get(side, target.get(side, str(whole))))
        x, y = (numbers(group.attrib.pop(axis, "0"), 1, axis)[0] for axis in "xy")
        if x or y:
            group.set("transform", f"{use.get('transform', '')} translate({x} {y})".strip())
        group.set(USED_FILE, str(path))
        group.append(used)
        return group


def is_bone(element):
    marks = element.attrib
    if "data-switch" in marks or "data-skin" in marks or "data-window" in marks:
        return True
    return "id" in marks and ("data-pivot" in marks or USED_FILE in marks)


def inheritable(element):
    return {name: value for name, value in element.items() if INHERITED.fullmatch(name)}


def surroundings(element):
    """The attributes that give a group the transform and the style around the element."""
    attributes, matrix = {}, matrices.IDENTITY
    for ancestor in reversed(list(element.iterancestors())):
        attributes |= inheritable(ancestor)
        matrix = matrices.multiply(matrix, matrices.parse(ancestor.get("transform")))
    return attributes | {"transform": matrices.as_svg(matrix)}


def window_corners(text):
    """The corners of a data-window."""
    kind = text.strip().partition(" ")[0]
    counts = {"circle": 3, "ellipse": 4, "rect": 4, "polygon": None}
    if kind not in counts:
        raise BakeError(f'unknown window "{text}"')
    values = numbers(text, counts[kind], f"a {kind} window")
    if kind == "rect":
        x, y, width, height = values
        return [(x, y), (x + width, y), (x + width, y + height), (x, y + height)]
    if kind != "polygon":
        x, y, rx, ry = *values[:3], values[-1]
        angles = (math.tau * i / WINDOW_CORNERS for i in range(WINDOW_CORNERS))
        return [(x + rx * math.cos(angle), y + ry * math.sin(angle)) for angle in angles]
    corners = list(zip(values[::2], values[1::2]))
    turns = [
        (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0])
        for a, b, c in zip(corners, corners[1:] + corners, corners[2:] + corners)
    ]
    if len(values) % 2 or len(corners) < 3 or min(turns) < 0 < max(turns):
        raise BakeError(f'the window "{text}" is not a convex polygon')
    return corners


def _freeze(group):
    """Makes plain SVG show a skeleton's setup pose: no skin, and inner bones behind windows."""
    for element in group.iterfind(".//*[@data-skin]"):
        element.set("display", "inline" if element.get("data-skin") == "default" else "none")
    clips = []

    def clip_bones(parent, points, matrix):
        for child in list(parent):
            if is_bone(child) or "data-switch" in parent.attrib:
                clip = etree.Element("clipPath", {"data-key": f"window{len(clips)}"})
                transform = matrices.as_svg(matrices.invert(matrix))
                etree.SubElement(clip, "polygon", points=points, transform=transform)
                clips.append(clip)
                wrapper = etree.Element("g", {"clip-path": f"url(#{clip.get('data-key')})"})
                parent.replace(child, wrapper)
                wrapper.append(child)
            elif USED_FILE not in child.attrib:
                inner = matrices.multiply(matrix, matrices.parse(child.get("transform")))
                clip_bones(child, points, inner)

    for window in group.findall(".//*[@data-window]"):
        corners = window_corners(window.get("data-window"))
        clip_bones(window, " ".join(f"{x},{y}" for x, y in corners), matrices.IDENTITY)
    group.extend(clips)


def _anonymous_text(element, key=None):
    """The element's text without its names and marks, so that like art has like text."""
    if key:
        element.set("data-key", key)
    for inner in element.iter():
        key = inner.get("data-key")
        for name in inner.keys():
            if name == "id" or name.startswith("data-"):
                del inner.attrib[name]
        if key:
            inner.set("id", key)
    return etree.tostring(element, encoding="unicode")


def _inline_styles(root):
    sheet = "".join(style.text or "" for style in root.iter("style"))
    sheet = re.sub(r"(?s)/\*.*?\*/", "", sheet)
    rules = [
        (selector.strip(), body)
        for selectors, body in re.findall(r"([^{}]+)\{([^}]*)\}", sheet)
        for selector in selectors.split(",")
    ]
    for selector, _ in rules:
        if not re.fullmatch(r"[.#]?[\w-]+", selector):
            raise BakeError(f'the selector "{selector}" is not a plain tag, .class or #id')
    rules.sort(key=lambda rule: ".#".find(rule[0][0]))
    for element in root.iter():
        classes = element.attrib.pop("class", "").split()
        names = {element.tag, f"#{element.get('id')}", *("." + name for name in classes)}
        bodies = [body for selector, body in rules if selector in names]
        style = ";".join([*bodies, element.attrib.pop("style", "")])
        for name, value in re.findall(r"([a-z][\w-]*)\s*:([^;]+)", style):
            if name in ONLY_AS_STYLE:
                element.set("style", f"{element.get('style', '')}{name}:{value};")
            else:
                element.set(name, value.strip())


def _resolve_percentages(root):
    """A part has a canvas of its own, so width="100%" must be fixed while the file is known."""
    for side, whole in zip(("width", "height"), numbers(root.get("viewBox", ""))[2:]):
        for rect in root.iter("rect"):
            if rect.get(side, "").endswith("%"):
                rect.set(side, str(whole * numbers(rect.get(side), 1, side)[0] / 100))
