"""The bones of a drawing, and the pieces of art that lie between them."""

import copy
from dataclasses import dataclass, field, replace
from pathlib import Path

import drawings
import matrices
from drawings import USED_FILE
from jobs import BakeError
from matrices import IDENTITY, numbers, tidy


@dataclass
class Bone:
    name: str
    parent: int
    rest: tuple
    world: tuple  # in the setup pose
    slot: int  # the first of the rig's pieces that it may hold
    pivot: tuple = (0, 0)
    alpha: float = 1
    skin: str = None
    show: int = None  # of a switch: the child shown in the setup pose
    choices: dict = field(default_factory=dict)  # of a switch: its children by id
    window: list = None

    def baked(self, slot):
        rest = [tidy(value, 5) for value in self.rest]
        bone = {"name": self.name, "parent": self.parent, "rest": rest, "slot": slot}
        optional = {"skin": self.skin, "show": self.show, "window": self.window}
        optional["alpha"] = None if self.alpha == 1 else tidy(self.alpha)
        return bone | {key: value for key, value in optional.items() if value is not None}


@dataclass
class Piece:
    bone: int
    markup: str  # in the coordinates of the bone's element
    scale: float  # its size in the setup pose, times its detail


@dataclass
class _Place:
    """What an element inherits from those around it."""

    bone: int
    prefix: str
    style: dict
    detail: float


class Rig:
    """Bones in document order, pieces in drawing order, and the file behind each named <use>."""

    def __init__(self, library, path, element=None):
        self.bones = [Bone("root", -1, IDENTITY, IDENTITY, 0)]
        self.names = {"root": 0}
        self.pieces = []
        self.uses = {}
        self._library = library
        element = library.root(path) if element is None else element
        style = drawings.surroundings(element)
        del style["transform"]
        self._walk([library.expand(element)], _Place(0, "", style, 1))

    def _walk(self, elements, place):
        run = []
        for element in elements:
            if element.get("display") == "none" and "data-skin" not in element.attrib:
                continue
            is_bone = drawings.is_bone(element)
            opens = is_bone or _holds_bones(element) or _holds_details(element)
            if not opens and "data-detail" not in element.attrib:
                run.append(element)
                continue
            self._add_piece(run, place)
            run = []
            if opens:
                self._enter(element, place, is_bone)
            else:
                self._add_piece([element], replace(place, detail=place.detail * _detail(element)))
        self._add_piece(run, place)

    def _enter(self, element, outer, is_bone):
        name = outer.prefix + element.get("id") if is_bone and "id" in element.attrib else ""
        style = outer.style | drawings.inheritable(element)
        place = replace(outer, style=style, detail=outer.detail * _detail(element))
        if is_bone or "transform" in element.attrib or "opacity" in element.attrib:
            place.bone = self._add_bone(name, outer.bone, element)
        if name and USED_FILE in element.attrib:
            self.uses[name] = Path(element.get(USED_FILE))
            place.prefix = name + "/"

        effects = [effect for effect in drawings.EFFECTS if element.get(effect, "none") != "none"]
        if effects and _holds_bones(element):
            around = name or element.get("id") or self.bones[outer.bone].name
            raise BakeError(f'{effects[0]} lies around bones at "{around}": use data-window')
        if "data-switch" in element.attrib:
            self._add_choices(element, place)
        elif _holds_bones(element) or _holds_details(element):
            self._walk(element, place)
        else:
            self._add_piece([_content(element)], place)

    def _add_bone(self, name, parent, element):
        if name in self.names:
            raise BakeError(f'two bones are called "{name}"')
        x, y = numbers(element.get("data-pivot", "0 0"), 2, f'the pivot of "{name}"')
        rest = matrices.multiply(matrices.parse(element.get("transform")), matrices.translate(x, y))
        around = self.bones[parent]
        rest = matrices.multiply(matrices.translate(-around.pivot[0], -around.pivot[1]), rest)
        bone = Bone(name, parent, rest, matrices.multiply(around.world, rest), len(self.pieces))
        bone.pivot = x, y
        bone.alpha = numbers(element.get("opacity", "1"), 1, "opacity")[0]
        bone.skin = element.get("data-skin")
        if "data-window" in element.attrib:
            corners = drawings.window_corners(element.get("data-window"))
            bone.window = [tidy(value, 2) for cx, cy in corners for value in (cx - x, cy - y)]
        if name:
            self.names[name] = len(self.bones)
        self.bones.append(bone)
        return len(self.bones) - 1

    def _add_choices(self, element, place):
        switch = self.bones[place.bone]
        for child in element:
            if "id" not in child.attrib:
                raise BakeError(f'a child of the switch "{switch.name}" has no id')
            switch.choices[child.get("id")] = len(self.bones)
            if switch.show is None and child.get("display") != "none":
                switch.show = len(self.bones)
            self._enter(child, place, True)
        if switch.show is None:
            switch.show = self._add_bone("", place.bone, {})

    def _add_piece(self, elements, place):
        if any(inner.tag in drawings.SHAPES for element in elements for inner in element.iter()):
            markup = self._library.markup(elements, dict(sorted(place.style.items())))
            scale = matrices.magnification(self.bones[place.bone].world) or 1
            self.pieces.append(Piece(place.bone, markup, scale * place.detail))


def _holds_bones(element):
    if USED_FILE in element.attrib and "id" not in element.attrib:
        return False
    if "data-switch" in element.attrib:
        return True
    return any(drawings.is_bone(child) or _holds_bones(child) for child in element)


def _holds_details(element):
    """Whether parts inside ask for a resolution of their own, and can be given one."""
    whole = any(name in element.attrib for name in (*drawings.EFFECTS, "opacity"))
    static = USED_FILE in element.attrib and "id" not in element.attrib
    marked = element.tag == "g" and element.find(".//*[@data-detail]") is not None
    return marked and not whole and not static


def _detail(element):
    (detail,) = numbers(element.get("data-detail", "1"), 1, "data-detail")
    if detail <= 0:
        raise BakeError("data-detail must be more than 0")
    return detail


def _content(element):
    """The element without all that its bone does for it."""
    content = copy.deepcopy(element)
    for name in ("transform", "opacity", "display", "data-skin", "data-window"):
        content.attrib.pop(name, None)
    return content
