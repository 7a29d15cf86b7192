"""The spoken phrases: English for the assets, and a downloadable pack for every other language.

content/voice/README.md describes the scripts, the table of voices and the recordings.
"""

import fcntl
import io
import json
import re
import subprocess
import wave
import zipfile
from dataclasses import dataclass
from pathlib import Path

import xxhash

from jobs import BakeError, Job, digest, write_atomically

FOLDER = "content/voice"
BUILT_IN = "en"  # ships with the game, and its script names the phrases of all the others
PACK_LIMIT = 4_000_000

LOUDNESS_DB = -18  # RMS of the voiced part
LIMITER_DB = -3  # leaves room for the overshoot of the encoder
CEILING_DB = -1
SILENCE_DB = -50


def jobs(root):
    folder = root / FOLDER
    table = folder / "voices.tsv"
    if not table.exists():
        return []
    tools = ("voices.py",)
    codes = sorted(path.stem for path in folder.glob("*.txt"))
    packs = tuple(code for code in codes if code != BUILT_IN)
    listed = [
        Job(folder / f"{code}.txt", bake_language, (code,), _recordings(folder, code), tools)
        for code in codes
    ]
    recordings = tuple(path for code in packs for path in _recordings(folder, code))
    return listed + [Job(table, bake_index, (packs,), recordings, tools)]


def bake_language(work, code):
    place = "sound" if code == BUILT_IN else "services/sound"
    for name, data in _language_files(work, code).items():
        work.write(f"{place}/{code}/{name}", data)


def bake_index(work, codes):
    languages = []
    for code in codes:
        try:
            files = _language_files(work, code)
        except BakeError:
            raise BakeError(f"no index, because the pack of {code} was refused") from None
        entries = [
            {"name": name, "size": len(data), "xxh64": xxhash.xxh64_hexdigest(data)}
            for name, data in sorted(files.items())
        ]
        languages.append({"code": code, "files": entries})
        # Small enough to come in seconds on a poor line, so that a download starts at once.
        work.write(f"services/sound/{code}.json", _json({"languages": languages[-1:]}))
    # Every language at once, for the versions of the game that read only this.
    work.write("services/sound/index.json", _json({"languages": languages}))
    work.write("sound/languages.json", _json(codes))


def _json(value):
    return json.dumps(value, separators=(",", ":")).encode()


def _recordings(folder, code):
    return tuple(sorted((folder / code).glob("*.ogg")))


def _language_files(work, code):
    """The Ogg files of a language by name.

    Both the language's job and the index need them, in whichever order they run: the first to ask
    makes them and leaves them in an archive, labelled with a hash of all they were made from.
    """
    folder = work.root / FOLDER
    voice = read_voices(work.read(folder / "voices.tsv").decode()).get(code)
    if voice is None:
        raise BakeError(f"voices.tsv has no row for {code}")
    script = read_script(work.read(folder / f"{code}.txt").decode())
    recorded = {path.stem: work.read(path) for path in _recordings(folder, code)}
    known = read_script(work.read(folder / f"{BUILT_IN}.txt").decode())
    for problem, names in (
        ("missing phrase", known.keys() - script.keys()),
        ("unknown phrase", script.keys() - known.keys()),
        ("recording of an unknown phrase", recorded.keys() - known.keys()),
    ):
        if names:
            raise BakeError(f"{problem}: {', '.join(sorted(names))}")

    label = digest(repr((voice, script, recorded)).encode() + Path(__file__).read_bytes()).encode()
    kept = work.build / "bake" / "voices" / f"{code}.zip"
    kept.parent.mkdir(parents=True, exist_ok=True)
    with kept.with_suffix(".lock").open("w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        files = _unpack(kept, label)
        if files is None:
            files = _make_files(voice, script, recorded)
            write_atomically(kept, _pack(files, label))
    return files


def _unpack(path, label):
    try:
        with zipfile.ZipFile(path) as archive:
            if archive.comment == label:
                return {name: archive.read(name) for name in archive.namelist()}
    except (OSError, zipfile.BadZipFile):
        pass
    return None


def _pack(files, label):
    buffer = io.BytesIO()
    with zipfile.ZipFile(buffer, "w") as archive:
        archive.comment = label
        for name, data in files.items():
            archive.writestr(name, data)
    return buffer.getvalue()


def _make_files(voice, script, recorded):
    files = {}
    for name, phrase in script.items():
        try:
            if name in recorded:
                samples, rate = decode(recorded[name])
                if abs(samples).max(initial=0) >= 0.999:
                    raise BakeError("the recording is clipped")
            else:
                samples, rate = synthesise(voice, phrase.spoken)
                samples = _soften(samples, rate, voice.treble)
            files[f"{name}.ogg"] = _encode(_level(_trim(samples, rate), rate), rate, voice.quality)
        except BakeError as error:
            raise BakeError(f"{name}: {error}") from None
    size = sum(map(len, files.values()))
    if size > PACK_LIMIT:
        raise BakeError(f"the pack has {size} bytes, more than {PACK_LIMIT}: lower its quality")
    return files


# Scripts and voices


@dataclass(frozen=True)
class Phrase:
    text: str
    spoken: str


@dataclass(frozen=True)
class Voice:
    engine: str
    name: str
    notation: str
    speed: int
    pitch: int
    treble: int
    quality: int


def _rows(text):
    lines = enumerate(text.removeprefix("\ufeff").splitlines(), 1)
    return [(number, line) for number, line in lines if line.strip() and not line.startswith("#")]


def read_script(text):
    """The phrases of a script by name."""
    script = {}
    for number, line in _rows(text):
        match = re.fullmatch(r"([a-z0-9_]+): +([^|]+?)(?: +\| +([^|]+))?", line.strip())
        if not match:
            raise BakeError(f'line {number}: expected "name: text" or "name: text | spoken form"')
        name, words, spoken = match.groups()
        if name in script:
            raise BakeError(f"line {number}: {name} is given twice")
        script[name] = Phrase(words, spoken or words)
    return script


def read_voices(text):
    """The voices of the table by language code."""
    voices = {}
    for number, line in _rows(text):
        try:
            code, engine, name, notation, *numbers = line.split("\t")
            voices[code] = Voice(engine, name, notation, *map(int, numbers))
        except (TypeError, ValueError):
            raise BakeError(f"voices.tsv, line {number}: expected 4 words and 4 numbers") from None
        if engine not in ENGINES or notation not in NOTATIONS:
            raise BakeError(f"voices.tsv, line {number}: unknown engine or notation")
    return voices


# Notations. espeak-ng cannot read Thai, drops Arabic vowels next to doubled consonants and
# misplaces Ukrainian stress, so these languages reach it as phonemes, in double brackets.

ACCENT = "\u0301"

_THAI_SOUNDS = {
    **{"ng": "N", "c": "tS;", "y": "j", "ɛ": "E", "ɔ": "O", "ə": "@", "ʉ": "W"},
    **{letter: letter for letter in "bdfhklmnprstwaeiou"},
}
_THAI_TONES = dict(zip("12345", "32541"))  # mid, low, falling, high, rising


def _thai_syllable(match):
    parts = re.fullmatch(r"([^aeiouɛɔəʉ]*)([aeiouɛɔəʉ])(\2|a)?(ng|[ptkmnwy])?([1-5])", match[0])
    if not parts:
        raise BakeError(f'"{match[0]}" is not a Thai syllable with a tone')
    onset, vowel, second, final, tone = parts.groups("")

    def sounds(letters):
        return [_THAI_SOUNDS.get(letter, letter) for letter in re.findall("ng|.", letters)]

    nucleus = "'" + _THAI_SOUNDS[vowel] + (":" if second == vowel else "") + _THAI_TONES[tone]
    glide = ["@"] if second not in ("", vowel) else []
    return "[[" + "|".join(sounds(onset) + [nucleus] + glide + sounds(final)) + "]]"


_UKRAINIAN_SOUNDS = {
    **dict(zip("аеиіоуяєїю", "AEIiouAEiu")),
    **dict(zip("бвгґджзйклмнпрстфхш", "bvhgdZzjklmnprstfxS")),
    **{"ц": "ts", "ч": "tS", "щ": "S|tS", "ь": "", "’": "", ACCENT: ""},
}


def _ukrainian_word(match):
    word = match[0].lower()
    vowels = "аеиіоуяєїю"
    syllables = sum(letter in vowels for letter in word)
    if word.count(ACCENT) != 1 and syllables > 1:
        raise BakeError(f'"{match[0]}" needs one stress mark')
    word = re.sub("ть?ся", "ця", word)
    sounds = []
    for before, letter, after in zip(" " + word, word, word[1:] + " "):
        sound = _UKRAINIAN_SOUNDS.get(letter)
        if sound is None:
            raise BakeError(f'"{match[0]}" is not written in Ukrainian letters')
        if letter == "ї" or letter in "яєю" and before in vowels + " ь’" + ACCENT:
            sounds.append("j")
        if letter in vowels:
            # Words of one or two letters lean on their neighbours.
            if after == ACCENT or syllables == 1 and len(word) > 2:
                sound = "'" + sound
        elif letter == "в" and after not in vowels:
            sound = "w"
        elif sound and letter != "й" and after in "іьяєю":
            sound += ";"
        sounds.append(sound)
    return "[[" + "|".join(filter(None, sounds)) + "]]"


FATHA, DAMMA, KASRA, SHADDA, SUKUN, DAGGER = "\u064e\u064f\u0650\u0651\u0652\u0670"

_ARABIC_MARKS = "\u064b-\u0652" + DAGGER
_ARABIC_VOWELS = dict(zip(FATHA + DAMMA + KASRA + "\u064b\u064c\u064d", "a u i an un in".split()))
_ARABIC_LONG = {("a", "ا"), ("a", "ى"), ("u", "و"), ("i", "ي")}
_ARABIC_EMPHATIC = {"ص": "s[", "ض": "dH", "ط": "t[", "ظ": "D"}
_ARABIC_SOUNDS = {
    **dict(zip("بتةثحخدذرزسشعغفقكلمنهوي", "bttTHXdDRzsSAQfqklmnhwj")),
    **dict.fromkeys("اءأإؤئ", "?"),
    **_ARABIC_EMPHATIC,
    "ج": "dZ",
}


def _arabic_word(match):
    word = match[0].replace("آ", f"أ{FATHA}ا")
    opens_clause = not re.search(rf"[\w{_ARABIC_MARKS}] $", match.string[: match.start()])
    if opens_clause:
        word = re.sub("^ال", f"أ{FATHA}ل", word)
    # The article's alif is silent after a vowel, and its lam before a doubled consonant.
    word = re.sub(f"^((?:و{FATHA}|ب{KASRA})?)ا(?=\\w)", r"\1", word)
    word = re.sub(f"ل(?=\\w[{_ARABIC_MARKS}]?{SHADDA})", "", word)

    sounds, nuclei = [], []
    letters = re.findall(rf"(\w)([{_ARABIC_MARKS}]*)", word)
    for place, (letter, marks) in enumerate(letters):
        if not marks and sounds and (sounds[-1].rstrip("."), letter) in _ARABIC_LONG:
            sounds[-1] += ":"
            continue
        if not marks and letter in "اىة":
            continue
        if letter not in _ARABIC_SOUNDS or not marks and place < len(letters) - 1:
            raise BakeError(f'"{match[0]}" needs all its vowel marks')
        sounds += [_ARABIC_SOUNDS[letter]] * (2 if SHADDA in marks else 1)
        for vowel, *ending in (_ARABIC_VOWELS[mark] for mark in marks if mark in _ARABIC_VOWELS):
            nuclei.append(len(sounds))
            colour = "." if letter in _ARABIC_EMPHATIC else ""
            sounds += [vowel + colour + (":" if DAGGER in marks else ""), *ending]

    # The stress falls on the last of the final three syllables that is heavy, else on the first.
    candidates = nuclei[-3:]
    ends = candidates[1:] + [len(sounds)]
    heavy = [at for at, end in zip(candidates, ends) if end - at + sounds[at].count(":") > 2]
    for at in heavy[-1:] or candidates[:1]:
        sounds[at] = "'" + sounds[at]
    return "[[" + "|".join(sounds) + "]]"


NOTATIONS = {
    "text": lambda spoken: spoken,
    "arabic": lambda spoken: re.sub(rf"[\w{_ARABIC_MARKS}]+", _arabic_word, spoken),
    "thai": lambda spoken: re.sub(r"\w+", _thai_syllable, spoken),
    "ukrainian": lambda spoken: re.sub(rf"[\w’{ACCENT}]+", _ukrainian_word, spoken),
}


# Synthesis


def _run(command, data=b""):
    try:
        done = subprocess.run(command, input=data, capture_output=True)
    except FileNotFoundError:
        raise BakeError(f"{command[0]} is not installed") from None
    if done.returncode:
        raise BakeError(f"{command[0]} failed: {done.stderr.decode(errors='replace').strip()}")
    return done.stdout


def _flite(voice, text):
    import numpy as np

    settings = (
        f"duration_stretch={100 / voice.speed}",
        f"int_f0_target_mean={voice.pitch}",
        f"int_f0_target_stddev={voice.pitch * 0.14}",  # a livelier tune than the voice's own
    )
    options = [word for setting in settings for word in ("--setf", setting)]
    command = ["flite", "-voice", voice.name, *options, "-o", "/dev/stdout", "-t"]
    # Given several sentences at once, flite runs them together without a breath.
    sentences = [_read_wave(_run([*command, part])) for part in re.split("(?<=[.!?]) ", text)]
    return np.concatenate([samples for samples, _ in sentences]), sentences[0][1]


def _espeak(voice, text):
    words_a_minute = round(175 * voice.speed / 100)
    # At its full amplitude the synthesiser clips its own output.
    options = ["-s", str(words_a_minute), "-p", str(voice.pitch), "-a", "60"]
    command = ["espeak-ng", "-v", voice.name, *options, "--stdin", "--stdout"]
    return _read_wave(_run(command, text.encode()))


ENGINES = {"flite": _flite, "espeak-ng": _espeak}


def synthesise(voice, spoken):
    """The raw samples of a line, and their rate."""
    return ENGINES[voice.engine](voice, NOTATIONS[voice.notation](spoken))


# Sound


def _read_wave(data):
    import numpy as np

    try:
        with wave.open(io.BytesIO(data)) as file:
            frames = np.frombuffer(file.readframes(len(data)), "<i2")
            return frames.reshape(-1, file.getnchannels()).mean(1) / 32768, file.getframerate()
    except (EOFError, wave.Error):
        raise BakeError("the phrase is silent") from None


def decode(ogg):
    """The samples of an Ogg file, mixed to mono, and their rate."""
    return _read_wave(_run(["oggdec", "--quiet", "--output", "-", "-"], ogg))


def _amplitude(decibels):
    return 10 ** (decibels / 20)


def _envelope(samples, rate):
    """The RMS of every hundredth of a second."""
    import numpy as np

    size = rate // 100
    return np.sqrt((np.pad(samples, (0, -len(samples) % size)).reshape(-1, size) ** 2).mean(1))


def loudness(samples, rate):
    """The RMS of the voiced part: all that lies within 20 dB of the loudest moment."""
    envelope = _envelope(samples, rate)
    return (envelope[envelope > envelope.max() * _amplitude(-20)] ** 2).mean() ** 0.5


def _soften(samples, rate, treble):
    """Removes the rumble, and turns the treble up or down by the given decibels."""
    import numpy as np

    size = 1 << (len(samples) + rate // 10).bit_length()
    hertz = np.fft.rfftfreq(size, 1 / rate)
    high_pass = hertz**4 / (hertz**4 + 90**4)
    shelf = _amplitude(treble * hertz**4 / (hertz**4 + 3200**4))
    return np.fft.irfft(np.fft.rfft(samples, size) * high_pass * shelf)[: len(samples)]


def _trim(samples, rate):
    """Cuts the silence off both ends, which then fade in and out."""
    import numpy as np

    envelope = _envelope(samples, rate)
    if envelope.max(initial=0) < _amplitude(SILENCE_DB):
        raise BakeError("the phrase is silent")
    heard = np.flatnonzero(envelope > envelope.max() * _amplitude(-42))
    size = rate // 100
    padded = np.pad(samples, 5 * size)
    kept = padded[(heard[0] + 2) * size : (heard[-1] + 11) * size]
    places = np.arange(len(kept))
    return kept * np.minimum(1, np.minimum(places, places[::-1]) / (2 * size))


def _level(samples, rate):
    """Brings a phrase to the common loudness, and eases down the peaks that then stand out."""
    import numpy as np

    samples = samples * _amplitude(LOUDNESS_DB) / loudness(samples, rate)
    size = rate // 100
    peaks = abs(np.pad(samples, (size, size + -len(samples) % size))).reshape(-1, size).max(1)
    # The gain between two blocks suits both, so no sample of either can exceed the limit.
    gains = _amplitude(LIMITER_DB) / np.maximum(peaks, _amplitude(LIMITER_DB))
    edges = np.minimum(gains[:-1], gains[1:])
    return samples * np.interp(np.arange(len(samples)) / size, np.arange(len(edges)), edges)


def _encode(samples, rate, quality):
    command = ["oggenc", "--quiet", "--raw", "--raw-chan=1", f"--raw-rate={rate}", "--serial=1"]
    pcm = (samples * 32767).round().astype("<i2").tobytes()
    ogg = _run([*command, f"--quality={quality}", "-"], pcm)
    if abs(decode(ogg)[0]).max() > _amplitude(CEILING_DB):
        raise BakeError("the phrase is clipped")
    return ogg
