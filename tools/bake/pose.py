"""Plays a baked skeleton exactly as the game does: the pose of its bones at a frame."""

import math
from dataclasses import dataclass

import matrices

EASES = {
    "linear": lambda t: t,
    "smooth": lambda t: (1 - math.cos(math.pi * t)) / 2,
    "in": lambda t: t * t,
    "out": lambda t: 1 - (1 - t) ** 2,
    "back": lambda t: 1 + 2.7 * (t - 1) ** 3 + 1.7 * (t - 1) ** 2,
    "wind": lambda t: 2.7 * t**3 - 1.7 * t**2,
    "bounce": lambda t: 1 - abs(math.cos(2.5 * math.pi * t * t)) * (1 - t) ** 1.5,
    "spring": lambda t: 1 - math.cos(3.5 * math.pi * t) * (1 - t) ** 3,
    "step": lambda t: 0,
}
_CURVES = list(EASES.values())
ADDED = ("x", "y", "angle")


def neutral(channel):
    return 0 if channel in ADDED else 1


def end(animation):
    """The last moment of an animation: at its length itself, all that loops has started over."""
    return animation["length"] - 1e-4


def value_at(keys, time):
    if time < keys[0][0]:
        return keys[0][1]
    for (start, old, _), (stop, new, ease) in zip(keys, keys[1:]):
        if time < stop:
            return old + (new - old) * _CURVES[ease]((time - start) / (stop - start))
    return keys[-1][1]


def tracks_of(node):
    """Every track of an animation or a layer, however deep."""
    for layer in node.get("layers", ()):
        yield from tracks_of(layer)
    yield from node.get("tracks", ())


def _active_tracks(node, time, weight):
    for layer in node.get("layers", ()):
        first, last = layer.get("from", -math.inf), layer.get("to", math.inf)
        if first <= time < last:
            share = weight
            for fade, distance in (("fade_in", time - first), ("fade_out", last - time)):
                if layer.get(fade):
                    share *= min(1, distance / layer[fade])
            inner = (time - layer.get("start", 0)) * layer.get("speed", 1)
            inner = inner % layer["period"] if layer.get("period") else inner
            yield from _active_tracks(layer, inner, share)
    for track in node.get("tracks", ()):
        yield track, time, weight


def sample(node, time):
    """The keyed values by (bone, channel), and by bone the largest weight of its alpha tracks."""
    values, alpha_weights = {}, {}
    for track, inner, weight in _active_tracks(node, time, 1):
        bone, channel = target = track["bone"], track["channel"]
        value = value_at(track["keys"], inner)
        if channel == "show":
            if weight >= 0.5:
                values[target] = value
        elif channel in ADDED:
            values[target] = values.get(target, 0) + weight * value
        else:
            values[target] = values.get(target, 1) * (1 + weight * (value - 1))
            if channel == "alpha":
                alpha_weights[bone] = max(weight, alpha_weights.get(bone, 0))
    return values, alpha_weights


@dataclass
class Posed:
    world: tuple = matrices.IDENTITY
    tint: tuple = (1, 1, 1)
    alpha: float = 1  # 0 as well when a switch or the skin hides it
    show: int = None
    windows: tuple = ()  # the bones through whose windows it is seen


def pose(skeleton, animation, time, skin=None):
    """A Posed for each bone."""
    values, alpha_weights = sample(animation, time)
    bones, posed = skeleton["bones"], []
    for index, bone in enumerate(bones):
        x, y, angle, sx, sy, alpha, *tint = (
            values.get((index, channel), neutral(channel))
            for channel in ("x", "y", "angle", "sx", "sy", "alpha", "r", "g", "b")
        )
        parent = posed[bone["parent"]] if index else Posed()
        steps = matrices.translate(x, y), bone["rest"], matrices.rotate(-angle)
        world = matrices.multiply(parent.world, *steps, matrices.scale(sx, sy))
        setup = bone.get("alpha", 1)
        alpha *= parent.alpha * (setup + (1 - setup) * alpha_weights.get(index, 0))
        if parent.show not in (None, index) or bone.get("skin") not in (None, skin or "default"):
            alpha = 0
        tint = tuple(own * outer for own, outer in zip(tint, parent.tint))
        show = values.get((index, "show"), bone.get("show"))
        windowed = index and "window" in bones[bone["parent"]]
        windows = (*parent.windows, bone["parent"]) if windowed else parent.windows
        posed.append(Posed(world, tint, alpha, show, windows))
    return posed
