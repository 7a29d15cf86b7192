import json
import math
import re
import shutil
import subprocess
import tempfile
import unittest
from pathlib import Path

import numpy as np
import xxhash

import support  # noqa: F401 (puts the bake's modules on the path)

import voices
from jobs import TOOLS, Bakery, BakeError

SCRIPTS = TOOLS.parents[1] / voices.FOLDER
VOICES = voices.read_voices((SCRIPTS / "voices.tsv").read_text())


def script(code):
    return voices.read_script((SCRIPTS / f"{code}.txt").read_text())


def decibels(amplitude):
    return 20 * math.log10(amplitude)


class BakeTest(unittest.TestCase):
    GERMAN = "hello: Hallo!\nbye: Bis bald! | Tschüss!\n"

    def setUp(self):
        self.root = Path(self.enterContext(tempfile.TemporaryDirectory())).resolve()
        self.build = self.root / "build"
        self.folder = self.root / voices.FOLDER
        (self.folder / "de").mkdir(parents=True)
        shutil.copy(SCRIPTS / "voices.tsv", self.folder)
        (self.folder / "en.txt").write_text("# Menu\nhello: Hello!\nbye: Bye! See you soon.\n")
        (self.folder / "de.txt").write_text(self.GERMAN)
        (self.folder / "fr.txt").write_text("hello: Bonjour !\nbye: Au revoir !\n")

    def bake(self):
        return Bakery(self.root, self.build, voices.jobs(self.root)).bake()

    def record(self, name, amplitude):
        """Two seconds of a stereo tone between two seconds of silence."""
        tone = np.clip(amplitude * np.sin(np.arange(48000) * 0.1), -1, 1)
        pcm = (np.pad(tone, 24000).repeat(2) * 32767).astype("<i2").tobytes()
        path = self.folder / "de" / f"{name}.ogg"
        command = ["oggenc", "--quiet", "--raw", "--raw-rate=24000", "-o", path, "-"]
        subprocess.run(command, input=pcm, check=True)
        return path

    def sounds(self):
        return {str(p.relative_to(self.build)): p.read_bytes() for p in self.build.rglob("*.ogg")}

    def assert_index_matches_packs(self):
        index = json.loads((self.build / "services/sound/index.json").read_text())["languages"]
        self.assertEqual([language["code"] for language in index], ["de", "fr"])
        for language in index:
            self.assertEqual([file["name"] for file in language["files"]], ["bye.ogg", "hello.ogg"])
            for file in language["files"]:
                data = self.sounds()[f"services/sound/{language['code']}/{file['name']}"]
                self.assertEqual(file["size"], len(data))
                self.assertEqual(file["xxh64"], xxhash.xxh64_hexdigest(data))
            listing = json.loads((self.build / f"services/sound/{language['code']}.json").read_text())
            self.assertEqual(listing, {"languages": [language]})

    def test_phrases_are_trimmed_level_indexed_and_reproducible(self):
        self.assertEqual(self.bake(), [])
        self.assert_index_matches_packs()
        languages = json.loads((self.build / "assets/sound/languages.json").read_text())
        self.assertEqual(languages, ["de", "fr"])
        sounds = self.sounds()
        self.assertIn("assets/sound/en/hello.ogg", sounds)
        for path, data in sounds.items():
            with self.subTest(path):
                samples, rate = voices.decode(data)
                self.assertAlmostEqual(decibels(voices.loudness(samples, rate)), -18, delta=1.5)
                self.assertLess(decibels(abs(samples).max()), -1)
                for end in (samples[: rate // 8], samples[-rate // 8 :]):
                    self.assertGreater(abs(end).max(), 0.002)

        shutil.rmtree(self.build)
        self.assertEqual(self.bake(), [])
        self.assertEqual(self.sounds(), sounds)

    def test_a_bake_into_another_folder_keeps_its_phrases_there(self):
        self.build = self.root / "scratch"
        self.assertEqual(self.bake(), [])
        self.assert_index_matches_packs()
        self.assertFalse((self.root / "build").exists())
        self.assertEqual(len(list((self.build / "bake" / "voices").glob("*.zip"))), 3)

    def test_a_recording_replaces_its_line_until_it_is_removed(self):
        self.bake()
        before = self.sounds()
        recording = self.record("hello", 0.02)
        self.assertEqual(self.bake(), [])
        self.assert_index_matches_packs()
        changed = {path: data for path, data in self.sounds().items() if data != before[path]}
        self.assertEqual(list(changed), ["services/sound/de/hello.ogg"])
        samples, rate = voices.decode(*changed.values())
        self.assertAlmostEqual(len(samples) / rate, 2, delta=0.15)
        self.assertAlmostEqual(decibels(samples.std()), -18, delta=1)

        recording.unlink()
        self.assertEqual(self.bake(), [])
        self.assertEqual(self.sounds(), before)

    def test_faulty_languages_are_refused(self):
        cases = [
            ("hello: Hallo!", None, "missing phrase: bye"),
            (self.GERMAN + "extra: Na?", None, "unknown phrase: extra"),
            (self.GERMAN + "bye: Ade!", None, "line 3: bye is given twice"),
            ("hello Hallo!", None, "line 1: expected"),
            ("hello: Hallo! | ...\nbye: Ade!", None, "hello: the phrase is silent"),
            (self.GERMAN, ("bye", 0), "bye: the phrase is silent"),
            (self.GERMAN, ("bye", 3), "bye: the recording is clipped"),
            (self.GERMAN, ("typo", 0.1), "recording of an unknown phrase: typo"),
        ]
        for text, recording, reason in cases:
            with self.subTest(reason):
                (self.folder / "de.txt").write_text(text)
                path = recording and self.record(*recording)
                errors = self.bake()
                if path:
                    path.unlink()
                self.assertIn(f"content/voice/de.txt: {reason}", "\n".join(errors))
                self.assertFalse((self.build / "services/sound/de").exists())
                self.assertFalse((self.build / "services/sound/index.json").exists())
                self.assertFalse((self.build / "services/sound/de.json").exists())


class ScriptsTest(unittest.TestCase):
    def test_notations(self):
        cases = [
            ("thai", "phʉan3 cɔɔ1!", "[[ph'W5@n]] [[tS;'O:3]]!"),
            ("ukrainian", "Ї\u0301де авто\u0301бус", "[[j'idE]] [[Awt'obus]]"),
            ("ukrainian", "Земля\u0301, з’ї\u0301в", "[[zEml;'A]], [[zj'iw]]"),
            ("arabic", "الْآنَ نَحْوَ الشَّمْس", "[[?al?'a:na]] [[n'aHwa]] [[SS'ams]]"),
            ("arabic", "بِالرَّغْوَة قَرِيبًا", "[[biRR'aQwa]] [[qaR'i:ban]]"),
        ]
        for notation, spoken, phonemes in cases:
            with self.subTest(spoken):
                self.assertEqual(voices.NOTATIONS[notation](spoken).replace("|", ""), phonemes)
        for notation, unmarked in (("thai", "มา"), ("ukrainian", "земля"), ("arabic", "شمس")):
            with self.subTest(unmarked), self.assertRaises(BakeError):
                voices.NOTATIONS[notation](unmarked)

    def test_no_line_switches_language_or_is_spelled_out(self):
        for code, voice in VOICES.items():
            if voice.engine != "espeak-ng":
                continue
            convert = voices.NOTATIONS[voice.notation]
            lines = "\n".join(convert(phrase.spoken) for phrase in script(code).values())
            # espeak-ng answers with one line a clause.
            clauses = re.split(r"[.,!?،؟।—](?=\s|$)|\n", lines)
            clauses = [clause.strip() for clause in clauses if clause.strip()]
            command = ["espeak-ng", "-q", "-x", "-v", voice.name, "--stdin"]
            said = subprocess.check_output(command, input=".\n\n".join(clauses), text=True)
            for clause, phonemes in zip(clauses, filter(None, said.splitlines()), strict=True):
                with self.subTest(code=code, clause=clause, phonemes=phonemes):
                    words, sounds = re.findall(r"[^\s-]+", clause), phonemes.split()
                    self.assertNotRegex(phonemes, r"\([a-z-]+\)")
                    self.assertLessEqual(len(sounds), len(words))
                    # A preposition of one consonant is stressed only when read as a letter's name.
                    for word, sound in zip(words, sounds):
                        if re.fullmatch("[wzвкс]", word.lower()):
                            self.assertNotIn("'", sound)

    def test_the_fuel_lines_name_the_gun_that_is_coloured_not_the_hose(self):
        gun_lines = (
            "ph_light_tutor_2_start_2_refueling",
            "ph_light_help_1_refueling_2",
            "ph_light_help_2_refueling_2",
            "ph_refueling_mistake_2",
            "ph_light_tutor_1_refueling_1",
            "ph_light_tutor_1_refueling_2",
            "ph_light_tutor_auto_1_refueling",
        )
        hoses = {
            "en": ["hose"],
            "ar": ["خرطوم", "خُرْطُوم"],
            "de": ["schlauch"],
            "es": ["manguera"],
            "fa": ["شلنگ", "شیلنگ"],
            "fr": ["tuyau"],
            "hi": ["नली", "पाइप"],
            "id": ["selang", "s@l'an"],
            "it": ["tubo", "manichetta"],
            "nl": ["slang"],
            "pl": ["wąż", "węż"],
            "pt": ["mangueira"],
            "ro": ["furtun"],
            "ru": ["шланг"],
            "th": ["สายยาง"],
            "tr": ["hortum"],
            "uk": ["шланг"],
            "zh": ["软管", "管子"],
        }
        for code, words in hoses.items():
            phrases = script(code)
            for name in gun_lines:
                said = f"{phrases[name].text} {phrases[name].spoken}".lower()
                for word in words:
                    with self.subTest(code=code, phrase=name, word=word):
                        self.assertNotIn(word, said)

    def test_the_first_line_about_the_earth_is_long_enough(self):
        for code, voice in VOICES.items():
            with self.subTest(code):
                samples, rate = voices.synthesise(voice, script(code)["hiss_5_info_1"].spoken)
                heard = np.flatnonzero(abs(samples) > 0.01)
                self.assertGreater((heard[-1] - heard[0]) / rate, 2.5)
