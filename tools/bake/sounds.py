"""The effects, synthesised from recipes, and the music, played from scores.

content/sound/README.md describes both.
"""

import re
import tempfile
from pathlib import Path

import audio
from jobs import BakeError, Job
from recipes import read_recipes

FOLDER = "content/sound"
LIBRARY = "instruments.sfx"
SOUNDFONT = Path("/usr/share/sounds/sf2/FluidR3_GM.sf2")

EFFECT_DB = audio.VOICE_DB - 4
MUSIC_DB = audio.VOICE_DB - 12
MUSIC_RATE = 44100
QUALITY = 2


def jobs(root):
    folder = root / FOLDER
    tunes = [
        Job(path, bake_tune, inputs=(SOUNDFONT,), tools=("sounds.py", "audio.py"))
        for path in sorted(folder.glob("music/*.abc"))
    ]
    tools = ("sounds.py", "audio.py", "recipes.py", "synthesiser.py")
    return tunes + [Job(path, bake_effects, tools=tools) for path in sorted(folder.glob("effects/*.sfx"))]


def bake_effects(work):
    from synthesiser import RATE, render

    try:
        library = read_recipes(work.read(work.root / FOLDER / LIBRARY).decode(), {})
    except BakeError as error:
        raise BakeError(f"{LIBRARY}, {error}") from None
    recipes = read_recipes(work.read(work.source).decode(), library)
    for name, recipe in recipes.items():
        if recipe.kind != "instrument" and name not in library:
            level = EFFECT_DB + recipe.settings.get("db", 0)
            _export(work, name, render(recipe, recipes), RATE, level)


def bake_tune(work):
    import numpy as np

    score = work.read(work.source).decode()
    size = round(_length(score) * MUSIC_RATE)
    with tempfile.TemporaryDirectory() as folder:
        midi, raw = f"{folder}/tune.mid", f"{folder}/tune.raw"
        report = audio.run(["abc2midi", work.source, "-o", midi]).decode()
        if complaint := re.search("(Error|Warning).*", report):
            raise BakeError(complaint[0])
        settings = (
            "synth.dynamic-sample-loading=1",
            "synth.default-soundfont=",
            "synth.chorus.active=0",
            "synth.reverb.room-size=0.55",
            "synth.reverb.damp=0.4",
        )
        options = [word for setting in settings for word in ("-o", setting)]
        output = ["-r", str(MUSIC_RATE), "-T", "raw", "-O", "float", "-E", "little", "-F", raw]
        audio.run(["fluidsynth", "-n", "-i", "-q", *options, *output, SOUNDFONT, midi])
        samples = np.fromfile(raw, "<f4").reshape(-1, 2)
    # What still rings after the last bar is heard under the first.
    _export(work, work.source.stem, audio.fold(samples, size), MUSIC_RATE, MUSIC_DB)


def _length(score):
    """The seconds that a score lasts: its voices must agree, or the loop would have a gap."""
    metre = re.search(r"^M: *(\d+)/(\d+)", score, re.M)
    tempo = re.search(r"^Q: *1/4=(\d+)", score, re.M)
    if not metre or not tempo:
        raise BakeError('expected a metre and a tempo, such as "M:4/4" and "Q:1/4=120"')
    bars = {}
    for voice, music in re.findall(r"^\[V:(\w+)\]([^%\n]*)", score, re.M):
        bars[voice] = bars.get(voice, 0) + music.count("|")
    if len(set(bars.values())) != 1:
        raise BakeError(f"expected voices with the same number of bars, not {bars}")
    return max(bars.values()) * int(metre[1]) / int(metre[2]) * 240 / int(tempo[1])


def _export(work, name, samples, rate, decibels):
    try:
        mono = samples.reshape(len(samples), -1).mean(1)
        if abs(mono).max() < audio.amplitude(audio.SILENCE_DB):
            raise BakeError("the sound is silent")
        samples = samples * audio.amplitude(decibels) / audio.loudness(mono, rate)
        work.write(f"sfx/{name}.ogg", audio.encode(samples, rate, QUALITY))
    except BakeError as error:
        raise BakeError(f"{name}: {error}") from None
