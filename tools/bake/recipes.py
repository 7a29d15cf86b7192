"""Reads the recipes of effects and instruments. content/sound/README.md describes the format."""

import math
import re
from dataclasses import dataclass, field

from jobs import BakeError


@dataclass(frozen=True)
class Layer:
    line: int
    start: float
    end: float | None  # None: as long as its instrument, or else up to the recipe's end
    whole: bool  # fills the recipe, however long that is played
    player: str  # a source or an instrument
    settings: dict


@dataclass
class Recipe:
    kind: str  # sound, loop or instrument
    name: str
    length: float
    settings: dict
    layers: list = field(default_factory=list)


def _number(text):
    value = float(text)
    if not math.isfinite(value):
        raise ValueError
    return value


def _positive(text):
    if _number(text) <= 0:
        raise ValueError
    return float(text)


def _note(text):
    """Semitones above C5."""
    match = re.fullmatch(r"([A-G])([#b]?)(\d)", text)
    if not match:
        raise ValueError
    letter, accidental, octave = match.groups()
    step = "C D EF G A B".index(letter) + {"#": 1, "b": -1, "": 0}[accidental]
    return step + 12 * (int(octave) - 5)


def _hertz(text):
    return 440 * 2 ** ((_note(text) + 3) / 12) if text[:1].isalpha() else _positive(text)


def _list(read, count=None):
    def read_list(text):
        values = [read(item) for item in text.split(",")]
        if count not in (None, len(values)):
            raise ValueError
        return values

    return read_list


def _curve(read):
    """A curve is its points' times, or None if they are evenly spread, and their values."""

    def read_curve(text):
        points = text.split(">")
        if ":" not in text:
            return None, [read(point) for point in points]
        pairs = [point.split(":") for point in points]
        times = [_number(time) for time, _ in pairs]
        if times != sorted(times):
            raise ValueError
        return times, [read(value) for _, value in pairs]

    return read_curve


_EFFECT = {"db": _number, "room": _list(_positive, 2), "fade": _positive}
_LAYER = {
    "db": _number,
    "shape": _curve(_number),
    "attack": _positive,
    "release": _positive,
    "decay": _positive,
    "tremolo": _curve(_positive),
    "depth": _positive,
    "flutter": _list(_positive, 2),
    "pitch": _curve(_number),
    "vibrato": _list(_positive, 2),
    "drift": _list(_positive, 2),
    "notes": _list(_note),
    "times": _positive,
    "every": _positive,
    "scatter": _positive,
    "spread": _positive,
}
_HZ = _curve(_hertz)
SOURCES = {
    "tone": {"hz": _HZ, **dict.fromkeys(("partials", "ratios", "ring"), _list(_number))},
    "noise": {"hz": _HZ, "width": _positive},
    "engine": {
        "hz": _HZ,
        "beat": _list(_number),
        "body": _list(_hertz),
        "rasp": _number,
        "hum": _number,
    },
    "voice": {"hz": _HZ, "f1": _HZ, "f2": _HZ},
}


def _settings(words, known):
    settings = {}
    for word in words:
        name, _, text = word.partition("=")
        if name not in known:
            raise BakeError(f'unknown setting "{name}"')
        try:
            settings[name] = known[name](text)
        except ValueError:
            raise BakeError(f'"{text}" is no value for {name}') from None
    return settings


def _heading(text):
    match = re.fullmatch(r"(sound|loop|instrument) +(\w+) +(\d+\.?\d*)( .*)?", text)
    if not match or not float(match[3]):
        raise BakeError('expected "sound", "loop" or "instrument", a name and a length')
    kind, name, length, rest = match.groups("")
    known = {} if kind == "instrument" else _EFFECT
    return Recipe(kind, name, float(length), _settings(rest.split(), known))


def _layer(number, text, recipe, known):
    match = re.fullmatch(r" +(?:\*|(\d+\.?\d*)(?:-(\d+\.?\d*))?) +(\w+)( .*)?", text)
    if not match or recipe is None:
        raise BakeError("expected a time and an instrument, under a heading")
    start, end = float(match[1] or 0), match[2] and float(match[2])
    player = match[3]
    if not start < (recipe.length if end is None else end) or start >= recipe.length:
        raise BakeError(f"the time lies outside {recipe.name}, or ends before it starts")
    if player not in SOURCES and (player not in known or known[player].kind != "instrument"):
        raise BakeError(f'unknown instrument "{player}"')
    if player == recipe.name:
        raise BakeError(f"{player} plays itself")
    settings = _settings((match[4] or "").split(), _LAYER | SOURCES.get(player, {}))
    if player in SOURCES and "hz" not in settings:
        raise BakeError(f"{player} needs hz")
    if player in SOURCES and "scatter" in settings:
        raise BakeError("only an instrument can be scattered")
    return Layer(number, start, end, match[1] is None, player, settings)


def read_recipes(text, library):
    """The recipes of the library and the text by name. An instrument stands above its users."""
    known = dict(library)
    recipe = None
    for number, line in enumerate(text.splitlines(), 1):
        line = re.sub(r"(^|\s)#.*", "", line).rstrip()
        try:
            if line.startswith(" "):
                layer = _layer(number, line, recipe, known)
                recipe.layers.append(layer)
            elif line:
                recipe = _heading(line)
                if recipe.name in known or recipe.name in SOURCES:
                    raise BakeError(f"{recipe.name} is given twice")
                known[recipe.name] = recipe
        except BakeError as error:
            raise BakeError(f"line {number}: {error}") from None
    return known
