"""Compiles the animations and clips of skeleton sources into baked tracks and layers."""

import json
import math
import re
from dataclasses import dataclass, field
from pathlib import Path

import matrices
import pose
import tracks
from jobs import BakeError
from matrices import tidy
from tracks import LINEAR, STEP

SECTIONS = {"export", "always", "animations", "clips", "stills"}
PLAY_OPTIONS = ("from", "to", "speed", "phase", "fade", "stagger")


def parse_script(data, name):
    """A skeleton's source: JSON with // comments."""

    def unique(pairs):
        keys = [key for key, _ in pairs]
        for key in keys:
            if keys.count(key) > 1:
                raise BakeError(f'{name} gives "{key}" twice; join layers with " + "')
        return dict(pairs)

    try:
        text = re.sub(r'("(?:\\.|[^"\\])*")|//.*', lambda m: m[1] or "", data.decode())
        script = json.loads(text, object_pairs_hook=unique)
    except ValueError as error:
        raise BakeError(f"{name} is not JSON: {error}") from None
    if not isinstance(script, dict):
        raise BakeError(f"{name} is not a JSON object")
    for section in script.keys() - SECTIONS:
        raise BakeError(f'{name} has an unknown section "{section}"')
    return script


@dataclass(frozen=True)
class Scope:
    """Where a file's names apply: the whole skeleton, or the inside of one <use>."""

    drawing: Path
    prefix: str = ""
    partial: bool = False  # some of the file's bones may be absent


@dataclass
class Clip:
    length: float
    layers: list = field(default_factory=list)
    tracks: list = field(default_factory=list)
    ending: dict = field(default_factory=dict)  # what "after" carries over, by (bone, channel)

    def add(self, clock, bone, channel, keys):
        track = {"bone": bone, "channel": channel, "keys": keys}
        if clock:
            self.layers.append(clock | {"tracks": [track]})
        else:
            self.tracks.append(track)


class Compiler:
    """Compiles for one rig, following its uses into the sources beside the used drawings."""

    def __init__(self, library, rig):
        self._library = library
        self._rig = rig
        self._scripts = {}
        self._clips = {}

    def script(self, drawing):
        if drawing not in self._scripts:
            path = drawing.with_suffix(".json")
            self._scripts[drawing] = parse_script(self._library.read(path), path.name)
        return self._scripts[drawing]

    def animation(self, scope, name):
        """The baked form of an animation or a clip of the scope's file."""
        clip = self._clip(scope, name)
        always = self._played(scope, self.script(scope.drawing).get("always", []))
        node = self._compact({"layers": always + clip.layers, "tracks": clip.tracks})
        return {"name": name, "length": tidy(clip.length), "tracks": [], "layers": []} | node

    def _source(self, scope, name):
        if not scope.drawing.with_suffix(".json").exists():
            return None
        script = self.script(scope.drawing)
        return script.get("animations", {}).get(name, script.get("clips", {}).get(name))

    def _clip(self, scope, name):
        if (scope, name) not in self._clips:
            source = self._source(scope, name)
            if source is None:
                raise BakeError(f'unknown animation or clip "{scope.prefix}{name}"')
            self._clips[scope, name] = None
            try:
                self._clips[scope, name] = self._compile(scope, source)
            except BakeError as error:
                raise BakeError(f"{scope.prefix}{name}: {error}") from None
        if self._clips[scope, name] is None:
            raise BakeError(f'"{name}" plays or follows itself')
        return self._clips[scope, name]

    def _compile(self, scope, source):
        if "length" not in source:
            raise BakeError('it has no "length"')
        inherited = self._clip(scope, source["after"]).ending if "after" in source else {}
        clip = Clip(tracks.positive(source["length"]), ending=dict(inherited))
        motions = self._motions(scope, source)

        # What a switch inherits gives way to played clips, and those to the clip's own keys.
        for (bone, channel), value in inherited.items():
            if channel == "show" and value != self._rig.bones[bone].show:
                clip.add({"start": 0}, bone, channel, [[0, value, STEP]])
        clip.layers += self._played(scope, source.get("play", []))
        own = Clip(clip.length, ending=clip.ending)
        for target in dict.fromkeys([*motions, *inherited]):
            self._add_motions(own, target, motions.get(target, []), inherited.get(target))
        for (bone, _), layers in motions.items():
            for motion, _ in layers:
                if motion.kind == "roll":
                    self._add_roll(own, scope, bone, motion, inherited)
        clip.layers += own.layers
        clip.tracks = own.tracks
        return clip

    def _motions(self, scope, source):
        """Lists of (motion, delay) by (bone, baked channel)."""
        motions = {}
        for track, value in source.items():
            if track in ("length", "after", "play"):
                continue
            pattern, _, channel = track.rpartition(".")
            try:
                bones = self._bones(scope, pattern or track)
                for baked, motion in tracks.parse(channel, value):
                    for turn, bone in enumerate(bones):
                        delay = turn * motion.stagger
                        motions.setdefault((bone, baked), []).append((motion, delay))
            except BakeError as error:
                raise BakeError(f"{track}: {error}") from None
        return motions

    def _matches(self, scope, pattern, names, what):
        """The names that a pattern means. None is an error, unless the file has them elsewhere."""
        wanted = _expression(scope.prefix + pattern)
        found = [name for name in names if wanted.fullmatch(name)]
        found = [name for name in found if name != "root" or pattern == "root"]
        if not found:
            head = pattern.partition("/")[0]
            in_file = any(map(_expression(head).fullmatch, self._library.ids(scope.drawing)))
            if not (scope.partial and in_file and scope.prefix + head not in self._rig.names):
                hint = ' (a "*" never matches a "/")' if "*" in pattern else ""
                raise BakeError(f'unknown {what} "{pattern}"{hint}')
        return found

    def _bones(self, scope, pattern):
        names = self._rig.names
        if pattern == "root" and scope.prefix + "root" not in names:
            return [names[scope.prefix[:-1]]]
        return [names[name] for name in self._matches(scope, pattern, names, "bone")]

    def _add_motions(self, clip, target, motions, inherited):
        index, channel = target
        bone = self._rig.bones[index]
        setup = {"alpha": bone.alpha, "show": bone.show}.get(channel, pose.neutral(channel))
        first = setup if inherited is None else inherited
        plain = Clip(clip.length)
        for motion, delay in motions:
            if motion.kind == "spin":
                begin = pose.neutral(channel) - motion.rate * delay
                end = begin + motion.rate * clip.length
                clip.add({}, *target, [[0, begin, LINEAR], [clip.length, end, LINEAR]])
            elif motion.kind == "loop":
                clock = {"start": (motion.start + delay) % motion.period, "period": motion.period}
                clip.add(clock, *target, _from_zero(_keys(motion, bone, channel), setup))
            elif motion.kind == "keys":
                keys = _keys(motion, bone, channel)
                # Until its first key a switch is left to whatever else moves it.
                late = channel == "show" and keys[0][0] > 0
                keys = keys if late else _from_zero(keys, first)
                keys = [[frame + delay, value, ease] for frame, value, ease in keys]
                plain.add({"from": keys[0][0]} if late else {}, *target, keys)
                first = pose.neutral(channel)
        if plain.layers or plain.tracks:
            clip.ending |= pose.sample(vars(plain), clip.length)[0]
            clip.layers += plain.layers
            clip.tracks += plain.tracks
        elif inherited is not None and channel != "show":
            clip.add({}, *target, [[0, inherited, STEP]])

    def _add_roll(self, clip, scope, wheel, motion, inherited):
        """Turns a wheel by a copy of its carrier's x tracks, counted from where that stood."""
        bones = self._rig.bones
        for carrier in self._bones(scope, motion.carrier)[:1]:
            ground = bones[max(bones[carrier].parent, 0)].world
            mirror = matrices.determinant(ground) * matrices.determinant(bones[wheel].world)
            rate = motion.rate * math.hypot(*ground[:2]) * math.copysign(1, mirror)
            for layer in [{"tracks": list(clip.tracks)}, *clip.layers]:
                clock = {key: value for key, value in layer.items() if key != "tracks"}
                for track in layer["tracks"]:
                    if (track["bone"], track["channel"]) == (carrier, "x"):
                        keys = [[frame, x * rate, ease] for frame, x, ease in track["keys"]]
                        clip.add(clock, wheel, "angle", keys)
            stood = inherited.get((carrier, "x"), 0)
            clip.add({}, wheel, "angle", [[0, -stood * rate, STEP]])
            turned = (clip.ending.get((carrier, "x"), 0) - stood) * rate
            clip.ending[wheel, "angle"] = clip.ending.get((wheel, "angle"), 0) + turned

    def _played(self, scope, entries):
        layers = []
        for entry in [entries] if isinstance(entries, str) else entries:
            path, options = _parse_play(entry)
            pattern, _, name = path.rpartition("/")
            scopes = [scope]
            if pattern:
                uses = self._matches(scope, pattern, self._rig.uses, "<use>")
                scopes = [Scope(self._rig.uses[use], use + "/", True) for use in uses]
                scopes = [inner for inner in scopes if self._source(inner, name)] or scopes
            for turn, inner in enumerate(scopes):
                delay = turn * options.get("stagger", 0)
                layers.append(_play(self._clip(inner, name), options, delay))
        return layers

    def _compact(self, node):
        """The node rounded, without idle tracks, and with layers on one clock joined."""
        defaults = {"start": 0, "speed": 1, "period": 0}
        layers = []
        for layer in node.get("layers", ()):
            clock = {k: tidy(v, 4) for k, v in layer.items() if k not in ("layers", "tracks")}
            clock = {key: value for key, value in clock.items() if value != defaults.get(key)}
            content = self._compact(layer)
            twin = next((other for same, other in layers if same == clock), None)
            # Only switches care about the order of tracks.
            if twin and all(track["channel"] != "show" for track in pose.tracks_of(content)):
                for key, entries in content.items():
                    twin.setdefault(key, []).extend(entries)
            elif content:
                layers.append((clock, content))
        content = {
            "tracks": [_rounded(track) for track in node.get("tracks", ()) if self._acts(track)],
            "layers": [clock | content for clock, content in layers],
        }
        return {key: entries for key, entries in content.items() if entries}

    def _acts(self, track):
        channel = track["channel"]
        if channel == "show" or (channel == "alpha" and self._rig.bones[track["bone"]].alpha != 1):
            return True
        return any(tidy(value) != pose.neutral(channel) for _, value, _ in track["keys"])


def _expression(pattern):
    return re.compile("[^/]*".join(map(re.escape, pattern.split("*"))))


def _keys(motion, bone, channel):
    if channel != "show":
        return motion.keys
    if bone.show is None:
        raise BakeError(f'"{bone.name}" is not a switch')
    for _, name, _ in motion.keys:
        if name not in bone.choices:
            raise BakeError(f'"{bone.name}" has no child "{name}", only {", ".join(bone.choices)}')
    return [[frame, bone.choices[name], ease] for frame, name, ease in motion.keys]


def _from_zero(keys, first):
    return [[0, first, STEP], *keys] if keys[0][0] > 0 else keys


def _rounded(track):
    keys = [[tidy(frame), tidy(value), ease] for frame, value, ease in track["keys"]]
    return track | {"keys": keys}


def _parse_play(entry):
    words, options = iter(entry.split()), {}
    path = next(words, "")
    for word in words:
        if word not in (*PLAY_OPTIONS, "once"):
            raise BakeError(f'unknown option "{word}" in "{entry}"')
        options[word] = word == "once" or tracks.number(next(words, ""))
    if options.get("speed") == 0:
        raise BakeError(f'"{entry}" has no speed')
    return path, options


def _play(clip, options, delay):
    speed = options.get("speed", 1)
    start = options.get("from", 0) + delay - options.get("phase", 0) / speed
    layer = {"start": start, "speed": speed}
    for end, fade in (("from", "fade_in"), ("to", "fade_out")):
        if end in options:
            layer[end] = options[end] + delay
            if options.get("fade"):
                layer[fade] = options["fade"]
    content = {"layers": clip.layers, "tracks": clip.tracks}
    if "once" not in options:
        return layer | {"period": clip.length} | content
    if not clip.layers:
        return layer | content
    # The clip's own loops would run on outside it, so its first and last poses stand in there.
    before = {"to": 0, "tracks": _held(content, 0)}
    after = {"from": clip.length, "tracks": _held(content, clip.length)}
    waits = start > layer.get("from", 0)
    return layer | {"layers": [before] * waits + [{"from": 0, "to": clip.length} | content, after]}


def _held(node, time):
    return [
        {"bone": bone, "channel": channel, "keys": [[0, value, STEP]]}
        for (bone, channel), value in pose.sample(node, time)[0].items()
    ]
