"""A skeleton baked in memory, and drawing it with cairo as the game would."""

import math

import cairo
import numpy as np

import atlases
import matrices
import pose
import raster
from animations import Compiler, Scope
from jobs import BakeError
from matrices import tidy
from rigs import Rig

SETUP = {"name": "setup", "length": 1, "tracks": [], "layers": []}
ATTACHED_SCALE = 2


class Figure:
    """`skeleton` is the baked JSON, apart from the name of its `atlas`."""

    def __init__(self, library, path, names=None, element=None):
        """Bakes the source's animations, or those named, for its drawing or an element of it."""
        drawing = path.with_suffix(".svg")
        rig = Rig(library, drawing, element)
        compiler = Compiler(library, rig)
        self.script = compiler.script(drawing)
        scope = Scope(drawing, partial=element is not None or "export" not in self.script)
        names = self.script.get("animations", {}) if names is None else names
        animations = [compiler.animation(scope, name) for name in names]
        self.atlas, self.skeleton = _assemble(rig, animations)

    def animation(self, name):
        for animation in self.skeleton["animations"]:
            if animation["name"] == name:
                return animation
        raise BakeError(f'unknown animation "{name}"')

    def bone(self, name):
        for index, bone in enumerate(self.skeleton["bones"]):
            if bone["name"] == name:
                return index
        raise BakeError(f'unknown bone "{name}"')

    def draw(self, context, posed, attached=None):
        """Draws a pose. `attached` gives (pixels, scale) by bone, in place of all that it holds."""
        bones, attached = self.skeleton["bones"], attached or {}
        replaced, items = set(), []
        for index, bone in enumerate(bones):
            if index in attached and bone["parent"] not in replaced:
                pixels, scale = attached[index]
                width, height = (side * scale / raster.DENSITY for side in pixels.shape[1::-1])
                place = width, 0, 0, height, -width / 2, -height / 2
                items.append((bone["slot"] - 0.5, index, pixels, place))
            if index in attached or bone["parent"] in replaced:
                replaced.add(index)
        for order, slot in enumerate(self.skeleton["slots"]):
            if slot["bone"] not in replaced:
                x, y, width, height = self.skeleton["regions"][slot["region"]]
                pixels = self.atlas[y : y + height, x : x + width]
                items.append((order, slot["bone"], pixels, slot["place"]))
        for _, index, pixels, place in sorted(items, key=lambda item: item[:2]):
            matrix = matrices.multiply(posed[index].world, place)
            if posed[index].alpha > 0 and abs(matrices.determinant(matrix)) > 1e-6:
                context.save()
                for window in posed[index].windows:
                    _clip(context, posed[window].world, bones[window]["window"])
                paint(context, _tinted(pixels, posed[index].tint), matrix, posed[index].alpha)
                context.restore()

    def corners(self, posed):
        """The corners of all pieces that the pose shows."""
        return [
            matrices.apply(matrices.multiply(posed[slot["bone"]].world, slot["place"]), *corner)
            for slot in self.skeleton["slots"]
            if posed[slot["bone"]].alpha > 0 and not posed[slot["bone"]].windows
            for corner in ((0, 0), (1, 0), (0, 1), (1, 1))
        ]


def paint(context, pixels, matrix, alpha=1):
    """Paints the pixels over the unit square that the matrix maps."""
    height, width = pixels.shape[:2]
    context.save()
    context.transform(cairo.Matrix(*matrix))
    context.scale(1 / width, 1 / height)
    context.set_antialias(cairo.ANTIALIAS_NONE)
    context.rectangle(0, 0, width, height)
    context.clip()
    context.set_source_surface(raster.surface_of(np.ascontiguousarray(pixels)))
    context.get_source().set_extend(cairo.EXTEND_PAD)
    context.paint_with_alpha(min(alpha, 1))
    context.restore()


def view(box, density):
    """Blank pixels for the box, and a context that draws on them in units."""
    pixels = raster.blank(round(box[2] * density), round(box[3] * density))
    context = cairo.Context(raster.surface_of(pixels))
    context.scale(density, density)
    context.translate(-box[0], -box[1])
    return pixels, context


def still(figure, recipe, picture):
    """The pixels of one entry of "stills"; picture(asset) gives those of an attached one."""
    x, y, width, height = recipe["box"]
    pixels, context = view((x, y, math.ceil(width), math.ceil(height)), raster.DENSITY)
    animation = figure.animation(recipe["animation"]) if "animation" in recipe else SETUP
    posed = pose.pose(figure.skeleton, animation, recipe.get("frame", 0), recipe.get("skin"))
    attached = {
        figure.bone(name): (picture(asset), ATTACHED_SCALE)
        for name, asset in recipe.get("attach", {}).items()
    }
    figure.draw(context, posed, attached)
    return pixels


def _clip(context, world, window):
    for x, y in zip(window[::2], window[1::2]):
        context.line_to(*matrices.apply(world, x, y))
    context.clip()


def _tinted(pixels, tint):
    if tint == (1, 1, 1):
        return pixels
    return (pixels * np.float32([*reversed(tint), 1]).clip(0, 1)).astype(np.uint8)


def _ever_shown(rig, animations):
    """For each bone, whether the setup pose or any animation can show it."""
    chosen, revealed = {bone.show for bone in rig.bones}, set()
    for track in pose.tracks_of({"layers": animations}):
        values = [value for _, value, _ in track["keys"]]
        if track["channel"] == "show":
            chosen.update(values)
        elif track["channel"] == "alpha" and max(values) > 0:
            revealed.add(track["bone"])
    shown = [True]
    for index, bone in enumerate(rig.bones[1:], 1):
        picked = rig.bones[bone.parent].show is None or index in chosen
        shown.append(shown[bone.parent] and picked and (bone.alpha > 0 or index in revealed))
    return shown


def _assemble(rig, animations):
    shown = _ever_shown(rig, animations)
    largest = {}
    for piece in rig.pieces:
        if shown[piece.bone] and piece.scale > largest.get(piece.markup, (0, None))[0]:
            largest[piece.markup] = piece.scale, piece.bone

    cutouts, names, region_of, known = [], [], {}, {}
    for markup, (scale, bone) in largest.items():
        while not rig.bones[bone].name:
            bone = rig.bones[bone].parent
        try:
            cutout = atlases.cut(markup, scale)
        except BakeError as error:
            raise BakeError(f'in "{rig.bones[bone].name}": {error}') from None
        if cutout:
            region = known.setdefault((cutout.pixels.shape, cutout.pixels.tobytes()), len(cutouts))
            region_of[markup] = region, cutout.box
            if region == len(cutouts):
                cutouts.append(cutout)
                names.append(rig.bones[bone].name)
    atlas, regions = atlases.assemble(cutouts, names)

    slots, slots_before = [], [0]
    for piece in rig.pieces:
        if shown[piece.bone] and piece.markup in region_of:
            region, (x, y, width, height) = region_of[piece.markup]
            pivot = rig.bones[piece.bone].pivot
            place = [tidy(value) for value in (width, 0, 0, height, x - pivot[0], y - pivot[1])]
            slots.append({"bone": piece.bone, "region": region, "place": place})
        slots_before.append(len(slots))
    bones = [bone.baked(slots_before[bone.slot]) for bone in rig.bones]
    return atlas, {"regions": regions, "bones": bones, "slots": slots, "animations": animations}
