"""The little language of a track's value: keys, loops, waves, spins and rolls."""

import math
import re
from dataclasses import dataclass

from jobs import BakeError
from pose import EASES, neutral

# The channels of the sources, and the baked channels that each stands for.
CHANNELS = {name: (name,) for name in ("x", "y", "angle", "sx", "sy", "alpha", "show")}
CHANNELS |= {"xy": ("x", "y"), "scale": ("sx", "sy"), "tint": ("r", "g", "b")}
LINEAR, SMOOTH, STEP = (list(EASES).index(name) for name in ("linear", "smooth", "step"))


@dataclass
class Motion:
    """One layer of a value, for one baked channel. A show key holds the child's id."""

    kind: str  # "keys", "loop", "spin" or "roll"
    keys: list = None  # [frame, value, ease]
    period: float = 0
    start: float = 0
    stagger: float = 0
    rate: float = 0  # a spin's change in a frame; a roll's degrees for a unit
    carrier: str = None


def number(word):
    try:
        if math.isfinite(float(word)):
            return float(word)
    except ValueError:
        pass
    raise BakeError(f'"{word}" is not a number')


def positive(word):
    if number(word) <= 0:
        raise BakeError(f'"{word}" must be more than 0')
    return number(word)


def parse(channel, value):
    """Yields (baked channel, Motion) for each layer of the value."""
    if channel not in CHANNELS:
        raise BakeError(f'unknown channel "{channel}"')
    for text in re.split(r"\s\+\s", str(value)):
        text, *stagger = re.split(r",?\s+stagger\s+", text.strip(), maxsplit=1)
        for component, baked in enumerate(CHANNELS[channel]):
            motion = _motion(text, channel, component)
            motion.stagger = number(stagger[0]) if stagger else 0
            yield baked, motion


def _motion(text, channel, component):
    if loop := re.fullmatch(r"loop\s+([^\s:]+)\s*:(.*)", text, re.DOTALL):
        return Motion("loop", _keys(loop[2], channel, component), positive(loop[1]))
    rest = neutral(CHANNELS[channel][component])
    match text.split() if channel not in ("show", "tint") else ():
        case ["wave", amplitude, period, *phase] if len(phase) <= 1:
            low, high = rest - number(amplitude), rest + number(amplitude)
            period = positive(period)
            keys = [[0, low, SMOOTH], [period / 2, high, SMOOTH], [period, low, SMOOTH]]
            return Motion("loop", keys, period, -(sum(map(number, phase)) + period / 4) % period)
        case ["spin", amount, period]:
            return Motion("spin", rate=number(amount) / positive(period))
        case ["roll", carrier, radius] if channel == "angle":
            return Motion("roll", rate=-math.degrees(1 / positive(radius)), carrier=carrier)
        case ["wave" | "spin" | "roll" | "loop" as kind, *_]:
            raise BakeError(f'bad {kind} "{text}"')
    return Motion("keys", _keys(text, channel, component))


def _keys(text, channel, component):
    keys = []
    for key in text.rstrip(", ").split(","):
        frame, colon, rest = key.rpartition(":")
        words = rest.split()
        if not words or (not colon and "," in text):
            raise BakeError(f'bad key "{key.strip()}"')
        ease = words.pop() if len(words) > 1 and words[-1][0].isalpha() else "smooth"
        if ease not in EASES:
            raise BakeError(f'unknown ease "{ease}"')
        frame = number(frame.strip()) if colon else 0
        if keys and frame < keys[-1][0]:
            raise BakeError(f'the key "{key.strip()}" is out of order')
        ease = STEP if channel == "show" else list(EASES).index(ease)
        keys.append([frame, _value(words, channel, component), ease])
    return keys


def _value(words, channel, component):
    if len(words) not in {"xy": (2,), "scale": (1, 2)}.get(channel, (1,)):
        raise BakeError(f'"{" ".join(words)}" is no value for {channel}')
    if channel == "show":
        return words[0]
    if channel != "tint":
        return number(words[component % len(words)])
    if not re.fullmatch(r"#[0-9A-Fa-f]{6}", words[0]):
        raise BakeError(f'"{words[0]}" is not a colour #RRGGBB')
    return bytes.fromhex(words[0][1:])[component] / 255
