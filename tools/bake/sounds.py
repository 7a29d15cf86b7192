"""The effects, synthesised from recipes, and the music, played from scores.

content/sound/README.md describes both.
"""

import re
import tempfile
from pathlib import Path

from jobs import BakeError, Job
from recipes import read_recipes
from voices import CEILING_DB, LOUDNESS_DB, SILENCE_DB, _amplitude, _run, loudness

FOLDER = "content/sound"
LIBRARY = "instruments.sfx"
SOUNDFONT = Path("/usr/share/sounds/sf2/FluidR3_GM.sf2")

EFFECT_DB = LOUDNESS_DB - 4
MUSIC_DB = LOUDNESS_DB - 12
MUSIC_RATE = 44100
QUALITY = 2


def jobs(root):
    folder = root / FOLDER
    tools = ("sounds.py", "recipes.py", "synthesiser.py", "voices.py")
    scores, recipes = sorted(folder.glob("music/*.abc")), sorted(folder.glob("effects/*.sfx"))
    tunes = [Job(path, bake_tune, inputs=(SOUNDFONT,), tools=tools) for path in scores]
    return tunes + [Job(path, bake_effects, tools=tools) for path in recipes]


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

    from synthesiser import fold

    score = work.read(work.source).decode()
    size = round(_length(score) * MUSIC_RATE)
    with tempfile.TemporaryDirectory() as folder:
        midi, raw = f"{folder}/tune.mid", f"{folder}/tune.raw"
        report = _run(["abc2midi", work.source, "-o", midi]).decode()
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
        _run(["fluidsynth", "-n", "-i", "-q", *options, *output, SOUNDFONT, midi])
        samples = np.fromfile(raw, "<f4").reshape(-1, 2)
    # What still rings after the last bar is heard under the first.
    _export(work, work.source.stem, fold(samples, size), MUSIC_RATE, MUSIC_DB)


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
    """Writes the samples, which have a column for each channel unless they are mono."""
    import numpy as np

    mono = samples.reshape(len(samples), -1).mean(1)
    if abs(mono).max() < _amplitude(SILENCE_DB):
        raise BakeError(f"{name} is silent")
    samples = samples * _amplitude(decibels) / loudness(mono, rate)
    pcm = (samples.clip(-1, 1) * 32767).round().astype("<i2").tobytes()
    layout = ["--raw", f"--raw-chan={samples[0].size}", f"--raw-rate={rate}"]
    ogg = _run(["oggenc", "--quiet", *layout, "--serial=1", f"--quality={QUALITY}", "-"], pcm)
    heard = np.frombuffer(_run(["oggdec", "--quiet", "--raw", "--output", "-", "-"], ogg), "<i2")
    if abs(heard / 32768).max() > _amplitude(CEILING_DB):
        raise BakeError(f"{name} is clipped: lower its db, or that of its loudest layer")
    work.write(f"sfx/{name}.ogg", ogg)
