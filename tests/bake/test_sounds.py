import re
import shutil
import tempfile
import unittest
from pathlib import Path

import numpy as np

import support  # noqa: F401 (puts the bake's modules on the path)

import sounds
from jobs import TOOLS, Bakery
from recipes import read_recipes
from voices import decode, loudness

CONTENT = TOOLS.parents[1] / sounds.FOLDER
SCORE = """X:1
M:4/4
L:1/4
Q:1/4=120
K:C
V:bells
%%MIDI program 14
V:bass
[V:bells] z4 | z3 c |
[V:bass] z2 C,2 | G,2 z2 |
"""


def decibels(amplitude):
    return 20 * np.log10(amplitude)


class SoundsTest(unittest.TestCase):
    def setUp(self):
        self.root = Path(self.enterContext(tempfile.TemporaryDirectory())).resolve()
        self.folder = self.root / sounds.FOLDER
        (self.folder / "effects").mkdir(parents=True)
        (self.folder / "music").mkdir()
        shutil.copy(CONTENT / sounds.LIBRARY, self.folder)

    def bake(self, name, text):
        (self.folder / name).write_text(text)
        return Bakery(self.root, self.root / "build", sounds.jobs(self.root)).bake()

    def file(self, name):
        return (self.root / "build/assets/sfx" / f"{name}.ogg").read_bytes()

    def test_notes_are_heard_on_cue_in_tune_and_below_the_voices(self):
        recipe = "sound chime 2 db=-3\n  0.5 marimba notes=A4,F#5 every=0.7 # a comment\n"
        self.assertEqual(self.bake("effects/a.sfx", recipe), [])
        samples, rate = decode(self.file("chime"))
        self.assertEqual(len(samples), 2 * rate)
        self.assertAlmostEqual(np.argmax(abs(samples) > 0.02) / rate, 0.5, delta=0.01)
        for half, hertz in zip(np.split(samples, 2), (440, 740)):
            self.assertAlmostEqual(abs(np.fft.rfft(half)).argmax(), hertz, delta=3)
        self.assertAlmostEqual(decibels(loudness(samples, rate)), -25, delta=0.5)

    def test_loops_join_without_a_click_or_a_dip(self):
        layers = {
            "odd_tone": "* tone hz=200.25 tremolo=3.3 depth=0.2",
            "rumble": "* noise hz=300 width=1",
            "motor": "* engine hz=70.5 beat=1,0.8 body=180 rasp=0",
            "late_bell": "0.9 bell notes=C4",
        }
        text = "".join(f"loop {name} 1\n  {layer}\n" for name, layer in layers.items())
        self.assertEqual(self.bake("effects/a.sfx", text), [])
        for name in layers:
            with self.subTest(name):
                samples, _ = decode(self.file(name))
                self.assertLess(abs(samples[0] - samples[-1]), 1.5 * abs(np.diff(samples)).max())
                for edge in (samples[:320], samples[-320:]):
                    self.assertGreater(edge.std(), 0.4 * samples.std())

    def test_an_effect_is_the_same_whatever_is_baked_with_it(self):
        recipe = "sound stones 1\n  * gravel\n"
        self.assertEqual(self.bake("effects/a.sfx", recipe), [])
        alone = self.file("stones")
        self.assertEqual(self.bake("effects/a.sfx", "sound air 1\n  * wind\n" + recipe), [])
        self.assertEqual(self.file("stones"), alone)

    def test_a_tune_lasts_its_bars_and_its_last_note_rings_into_the_first(self):
        self.assertEqual(self.bake("music/tune.abc", SCORE), [])
        samples, rate = decode(self.file("tune"))
        self.assertEqual(len(samples), 4 * rate)
        self.assertGreater(samples[: rate // 20].std(), 0.5 * samples[-rate // 20 :].std())
        self.assertAlmostEqual(decibels(loudness(samples, rate)), -30, delta=0.5)

    def test_faults_are_refused_with_their_file_and_reason(self):
        for name, text, reason in (
            ("effects/a.sfx", "sound a 1\n  0 kazoo", 'line 2: unknown instrument "kazoo"'),
            ("effects/a.sfx", "sound a 1\n  0 bell hz=3", 'line 2: unknown setting "hz"'),
            ("effects/a.sfx", "sound a 1\n  0 bell notes=H2", '"H2" is no value for notes'),
            ("effects/a.sfx", "sound a 1\n  1.5 bell", "line 2: the time lies outside a"),
            ("effects/a.sfx", "instrument a 1\n  0 a", "line 2: a plays itself"),
            ("effects/a.sfx", "sound a 1\n  0 bell\nloop a 1", "line 3: a is given twice"),
            ("effects/a.sfx", "sound a 1\n  0 bell shape=0", "a is silent"),
            ("effects/a.sfx", "sound a 1 db=20\n  0 bell", "a is clipped"),
            ("music/a.abc", SCORE + "[V:bass] C,4 |\n", "the same number of bars"),
            ("music/a.abc", SCORE.replace("z3 c", "z3 c c"), "Bar 1 has 5"),
        ):
            with self.subTest(reason):
                errors = self.bake(name, text)
                (self.folder / name).unlink()
                self.assertRegex("\n".join(errors), f"^{sounds.FOLDER}/{name}: .*{reason}")
                self.assertFalse((self.root / "build/assets/sfx/a.ogg").exists())


class StoryTest(unittest.TestCase):
    def test_every_action_of_a_stage_has_an_effect_of_its_length(self):
        recipes = read_recipes((CONTENT / sounds.LIBRARY).read_text(), {})
        for path in CONTENT.glob("effects/*.sfx"):
            recipes = read_recipes(path.read_text(), recipes)
        story = (TOOLS.parents[1] / "docs/story.md").read_text()
        actions = {}
        for title, action, seconds in re.findall(r"^\|(.*?)\| (\w+) \| ([\d.]+) \|", story, re.M):
            if title.strip():
                lengths = actions[title.split()[0]] = []
            if action != "idle":
                lengths.append(float(seconds))
        for stage in range(1, 13):
            # The Sun's last action is heard with the loop of the wait before it.
            parts = ("enter", "1", "idle_2") if stage == 8 else ("enter", "1", "2", "out")
            names = [f"h{stage}_action_{part}" for part in parts]
            heard = [recipes[name].length for name in names if name in recipes]
            self.assertEqual(heard, actions[str(stage)], f"stage {stage}")
