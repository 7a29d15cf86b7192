"""What voices, effects and music share: levels, and the way into and out of Ogg Vorbis."""

import io
import subprocess
import wave

from jobs import BakeError

VOICE_DB = -18  # RMS of the voiced part; effects and music are set below it
CEILING_DB = -1
SILENCE_DB = -50


def run(command, data=b""):
    """The output of a program that is fed the data."""
    try:
        done = subprocess.run(command, input=data, capture_output=True)
    except FileNotFoundError:
        raise BakeError(f"{command[0]} is not installed") from None
    if done.returncode:
        raise BakeError(f"{command[0]} failed: {done.stderr.decode(errors='replace').strip()}")
    return done.stdout


def amplitude(decibels):
    return 10 ** (decibels / 20)


def envelope(samples, rate):
    """The RMS of every hundredth of a second."""
    import numpy as np

    size = rate // 100
    return np.sqrt((np.pad(samples, (0, -len(samples) % size)).reshape(-1, size) ** 2).mean(1))


def loudness(samples, rate):
    """The RMS of the sounding part: all that lies within 20 dB of the loudest moment."""
    levels = envelope(samples, rate)
    return (levels[levels > levels.max() * amplitude(-20)] ** 2).mean() ** 0.5


def fold(samples, size):
    """Makes a loop of the given size: whatever sounds past its end is added to its start."""
    import numpy as np

    loop = np.zeros((size, *samples.shape[1:]))
    for start in range(0, len(samples), size):
        part = samples[start : start + size]
        loop[: len(part)] += part
    return loop


def read_wave(data):
    """The samples of a WAV file, mixed to mono, and their rate."""
    import numpy as np

    try:
        with wave.open(io.BytesIO(data)) as file:
            frames = np.frombuffer(file.readframes(len(data)), "<i2")
            return frames.reshape(-1, file.getnchannels()).mean(1) / 32768, file.getframerate()
    except (EOFError, wave.Error):
        raise BakeError("the sound is silent") from None


def decode(ogg):
    """The samples of an Ogg file, mixed to mono, and their rate."""
    return read_wave(run(["oggdec", "--quiet", "--output", "-", "-"], ogg))


def encode(samples, rate, quality):
    """An Ogg file of the samples, which have a column for each channel unless they are mono."""
    import numpy as np

    layout = [f"--raw-chan={samples[0].size}", f"--raw-rate={rate}"]
    pcm = (samples.clip(-1, 1) * 32767).round().astype("<i2").tobytes()
    ogg = run(["oggenc", "--quiet", "--raw", *layout, "--serial=1", f"--quality={quality}", "-"], pcm)
    heard = np.frombuffer(run(["oggdec", "--quiet", "--raw", "--output", "-", "-"], ogg), "<i2")
    if abs(heard / 32768).max() > amplitude(CEILING_DB):
        raise BakeError("the sound is clipped")
    return ogg
