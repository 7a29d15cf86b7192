"""Turns a recipe into samples.

Noise and filters are circular here, and in a layer that fills a loop every oscillator makes a whole
number of turns, so a loop joins up without a crossfade.
"""

import zlib
from dataclasses import dataclass, replace

import numpy as np

from voices import _amplitude, loudness

RATE = 32000
HIGHEST_HZ = 9000  # partials fade away below this


@dataclass(frozen=True)
class Span:
    """The stretch of time that something is played for."""

    start: float  # on the clock of its recipe
    pitch: np.ndarray  # semitones up, for every sample
    looped: bool
    random: np.random.Generator

    @property
    def size(self):
        return len(self.pitch)

    @property
    def seconds(self):
        return np.arange(self.size) / RATE

    def follow(self, curve):
        times, values = curve
        if times is None:
            return np.interp(self.seconds, np.linspace(0, self.size / RATE, len(values)), values)
        return np.interp(self.seconds + self.start, times, values)

    def glide(self, curve):
        """Follows a curve of frequencies, evenly in pitch."""
        return np.exp(self.follow((curve[0], np.log(curve[1]))))

    def hertz(self, curve):
        return self.glide(curve) * 2 ** (self.pitch / 12)

    def turns(self, hertz, multiple=1):
        """How often an oscillator has gone round at each sample."""
        steps = np.broadcast_to(hertz / RATE, self.size)
        turns = np.cumsum(steps) - steps
        if self.looped:
            turns *= max(1, round(steps.sum() / multiple)) * multiple / steps.sum()
        return turns

    def wave(self, hertz):
        return np.sin(2 * np.pi * self.turns(hertz))

    def wander(self, rate):
        """A smooth random curve between -1 and 1 that changes course `rate` times a second."""
        points = self.random.uniform(-1, 1, max(2, round(rate * self.size / RATE)))
        index, part = np.divmod(np.arange(self.size) * len(points) / self.size, 1)
        index, part = index.astype(int), part * part * (3 - 2 * part)
        return points[index] * (1 - part) + np.roll(points, -1)[index] * part


def _samples(seconds):
    return max(1, round(seconds * RATE))


def _dying(seconds, length):
    """Falls by 60 dB in the given length."""
    return 1000.0 ** (-seconds / length)


def _ramp(size, seconds):
    return np.sin(np.minimum(1, np.arange(size) / _samples(seconds)) * np.pi / 2) ** 2


def fold(samples, size):
    """Makes a loop of the given size: whatever sounds past its end is added to its start."""
    loop = np.zeros((size, *samples.shape[1:]))
    for start in range(0, len(samples), size):
        part = samples[start : start + size]
        loop[: len(part)] += part
    return loop


def _add(mix, samples, start, looped):
    """What does not fit is cut off, unless the mix is a loop."""
    room = len(mix) - start
    mix[start : start + len(samples)] += samples[:room]
    if looped and len(samples) > room:
        mix += fold(samples[room:], len(mix))


def _convolve(samples, response, looped):
    size = len(samples) + len(response)
    fast = 1 << size.bit_length()
    wet = np.fft.irfft(np.fft.rfft(samples, fast) * np.fft.rfft(response, fast))[:size]
    return fold(wet, len(samples)) if looped else wet[: len(samples)]


def _unit(samples):
    return samples / loudness(samples, RATE) if samples.any() else samples


# Sources


def _tone(span, hz, partials=(1,), ratios=(), ring=(), **_):
    hertz = span.hertz(hz)
    samples = np.zeros(span.size)
    for index, strength in enumerate(partials):
        partial = hertz * (ratios[index] if index < len(ratios) else index + 1)
        wave = strength * span.wave(partial) * np.clip(2 - 2 * partial / HIGHEST_HZ, 0, 1)
        samples += wave * _dying(span.seconds, ring[index]) if index < len(ring) else wave
    return samples


def _band(span, centre, width):
    """Noise in a band that follows `centre` and is `width` octaves wide at half its power."""
    frame, hop = 1024, 256
    starts = np.arange(0, span.size, hop)
    places = (starts[:, None] + np.arange(frame) - frame // 2) % span.size
    window = np.hanning(frame + 1)[:-1]
    hertz = np.maximum(np.fft.rfftfreq(frame, 1 / RATE), 1)
    octaves = np.log2(hertz / centre[starts, None])
    gains = 0.5 ** (2 * (octaves / width) ** 2) / np.sqrt(hertz)
    spectra = np.fft.rfft(span.random.standard_normal(span.size)[places] * window) * gains
    frames = np.fft.irfft(spectra) * window
    overlap = np.bincount(places.ravel(), np.tile(window**2, len(starts)))
    return np.bincount(places.ravel(), frames.ravel()) / overlap


def _noise(span, hz, width=1.5, **_):
    return _band(span, span.hertz(hz), width)


def _engine(span, hz, beat=(1,), body=(200,), rasp=0.3, hum=0, **_):
    """Every firing rings the body and lets out a puff of exhaust. Revs raise it, and add a hum."""
    turns = span.turns(span.hertz(hz), len(beat))
    places = np.flatnonzero(np.diff(np.floor(turns), prepend=-1))
    strengths = np.resize(beat, len(places)) * span.random.uniform(0.85, 1.15, len(places))
    brightness = 2 ** (span.pitch / 36)
    seconds = np.arange(_samples(0.12)) / RATE
    onset = _ramp(len(seconds), 0.002)
    knocks, puffs = np.zeros((2, span.size))
    for place, strength in zip(places, strengths):
        knock = sum(
            np.sin(2 * np.pi * hertz * seconds) * _dying(seconds, 14 / hertz)
            for hertz in np.multiply(body, brightness[place])
        )
        _add(knocks, strength * onset * knock, place, span.looped)
        _add(puffs, strength * onset * _dying(seconds, 0.06), place, span.looped)
    exhaust = puffs * _band(span, body[-1] * brightness, 1.8)
    drone = sum(np.sin(2 * np.pi * 4 * number * turns) / number**0.7 for number in range(1, 7))
    drone *= hum * np.clip(span.pitch / 12, 0, 1) * (1 + 0.4 * np.sin(2 * np.pi * turns))
    return (_unit(knocks) + rasp * _unit(exhaust) + drone) * 2 ** (span.pitch / 48)


def _voice(span, hz, f1=(None, [800]), f2=(None, [1400]), **_):
    """A buzz through two resonances, which stay where they are when the pitch moves."""
    hertz = span.hertz(hz)
    phase = 2 * np.pi * span.turns(hertz)
    formants = ((span.glide(f1), 1), (span.glide(f2), 0.6))
    samples = np.zeros(span.size)
    for number in range(1, int(4500 / hertz.min()) + 2):
        partial = number * hertz
        gain = sum(weight / (1 + (np.log2(partial / at) / 0.3) ** 2) for at, weight in formants)
        gain = (gain + 0.15 / number) / (number**0.5 + (partial / 2800) ** 6)
        samples += np.sin(number * phase) * gain
    return samples


_SOURCES = {"tone": _tone, "noise": _noise, "engine": _engine, "voice": _voice}


# Layers


def _scatter(instrument, span, settings, library):
    """The instrument played at random moments, pitches and strengths all along the span."""
    count = max(1, round(settings["scatter"] * span.size / RATE))
    size = _samples(instrument.length)
    room = span.size if span.looped else max(1, span.size - size // 2)
    mix = np.zeros(span.size)
    for start in ((np.arange(count) + span.random.random(count)) * room / count).astype(int):
        pitch = span.pitch[start] + span.random.choice(settings.get("notes", [0]))
        pitch += span.random.uniform(-1, 1) * settings.get("spread", 0)
        grain = _mix(instrument, Span(0, np.full(size, pitch), False, span.random), library)
        _add(mix, grain * span.random.uniform(0.35, 1), start, span.looped)
    return mix


def _play(layer, span, library):
    settings = layer.settings
    pitch = span.pitch + span.follow(settings.get("pitch", (None, [0])))
    for name, move in (("vibrato", span.wave), ("drift", span.wander)):
        if name in settings:
            rate, semitones = settings[name]
            pitch += move(rate) * semitones
    span = replace(span, pitch=pitch)

    if layer.player in _SOURCES:
        samples = _SOURCES[layer.player](span, **settings)
    elif "scatter" in settings:
        samples = _scatter(library[layer.player], span, settings, library)
    else:
        samples = _mix(library[layer.player], span, library)

    if "decay" in settings:
        samples *= _dying(span.seconds, settings["decay"])
    if "tremolo" in settings:
        swing = (1 + span.wave(span.glide(settings["tremolo"]))) / 2
        samples *= 1 - settings.get("depth", 0.6) * swing
    if "flutter" in settings:
        rate, depth = settings["flutter"]
        samples *= 1 + depth * span.wander(rate)
    if not span.looped:
        samples *= _ramp(span.size, settings.get("attack", 0.002))
        samples *= _ramp(span.size, settings.get("release", 0.015))[::-1]
    shape = span.follow(settings.get("shape", (None, [1])))
    return _unit(samples) * shape * _amplitude(settings.get("db", 0))


def _strokes(layer):
    """When a layer plays, and how many semitones up."""
    settings = layer.settings
    notes = [0] if "scatter" in settings else settings.get("notes", [0])
    notes = notes * int(settings.get("times", 1))
    return [(layer.start + i * settings.get("every", 0), note) for i, note in enumerate(notes)]


def _mix(recipe, span, library):
    mix = np.zeros(span.size)
    for layer in recipe.layers:
        if layer.end is not None:
            size = _samples(layer.end - layer.start)
        elif layer.whole or layer.player in _SOURCES:
            size = span.size - round(layer.start * RATE)
        else:
            size = _samples(library[layer.player].length)
        for seconds, note in _strokes(layer):
            start = round(seconds * RATE)
            if start < span.size:
                pitch = span.pitch.take(np.arange(start, start + size), mode="clip") + note
                part = Span(layer.start, pitch, span.looped and layer.whole, span.random)
                _add(mix, _play(layer, part, library), start, span.looped)
    return mix


def _room(wet, length):
    """The response of a soft room: the sound itself, and then a dull tail."""
    span = Span(0, np.zeros(_samples(length)), False, np.random.default_rng(1))
    tail = _band(span, span.glide((None, [2500, 900])), 4) * _dying(span.seconds, length)
    tail *= _ramp(span.size, 0.025)
    response = tail * wet / np.linalg.norm(tail) / 2
    response[0] = 1
    return response


def render(recipe, library):
    """The samples of an effect, at no particular level. Its name seeds its noise."""
    looped = recipe.kind == "loop"
    random = np.random.default_rng(zlib.crc32(recipe.name.encode()))
    dry = _mix(recipe, Span(0, np.zeros(_samples(recipe.length)), looped, random), library)
    samples = _convolve(dry, _room(*recipe.settings.get("room", (0.15, 0.5))), looped)
    # Small speakers only rattle at the lowest tones, and the highest are tiring.
    hertz = np.fft.rfftfreq(len(samples), 1 / RATE)
    gains = hertz**4 / (hertz**4 + 65**4) / (1 + (hertz / HIGHEST_HZ) ** 4)
    samples = np.fft.irfft(np.fft.rfft(samples) * gains, len(samples))
    if not looped:
        fade = recipe.settings.get("fade", min(0.15, recipe.length / 4))
        samples *= _ramp(len(samples), 0.001) * _ramp(len(samples), fade)[::-1]
    return samples
