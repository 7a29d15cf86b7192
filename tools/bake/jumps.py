"""Finds where a cartoon would jump: between one animation's end and what follows it."""

import math

import matrices
import pose

VISIBLE = 0.03  # alpha
NEAR = 1.0  # units


def report(figure, animation, skin=None):
    """Lines that name the bones which jump as the animation begins or repeats."""
    name = animation["name"]
    clips = figure.script.get("clips", {})
    source = figure.script.get("animations", {}).get(name) or clips.get(name, {})
    seams = [figure.animation(source["after"])] if "after" in source else []
    if "idle" in name or "loop" in name or name in clips:
        seams.append(animation)
    for before in seams:
        end = pose.pose(figure.skeleton, before, pose.end(before), skin)
        jumps = _differences(figure.skeleton, end, pose.pose(figure.skeleton, animation, 0, skin))
        if jumps:
            more = f" and {len(jumps) - 8} more" if len(jumps) > 8 else ""
            yield f"jump from the end of {before['name']} to {name}: {', '.join(jumps[:8])}{more}"


def _differences(skeleton, old, new):
    """The outermost bones whose visible pieces differ between two poses, and how."""
    bones, found = skeleton["bones"], {}
    for slot in skeleton["slots"]:
        index = slot["bone"]
        if max(old[index].alpha, new[index].alpha) < VISIBLE:
            continue
        change = _change(old[index], new[index], slot["place"])
        if change:
            while index and (
                not bones[index]["name"]
                or _change(old[bones[index]["parent"]], new[bones[index]["parent"]], slot["place"])
            ):
                index = bones[index]["parent"]
            found.setdefault(index, f"{bones[index]['name']} ({change})")
    return list(found.values())


def _change(old, new, place):
    if abs(old.alpha - new.alpha) > VISIBLE:
        return f"alpha {old.alpha:.2g} to {new.alpha:.2g}"
    if math.dist(old.tint, new.tint) > VISIBLE:
        return "tint"
    first, second = (matrices.multiply(posed.world, place) for posed in (old, new))
    distance = max(
        math.dist(matrices.apply(first, *corner), matrices.apply(second, *corner))
        for corner in ((0, 0), (1, 0), (0, 1), (1, 1))
    )
    return f"{distance:.0f} units" if distance > NEAR else None
