import shutil
import subprocess

from support import BakeCase

from jobs import TOOLS


def square(export, fill="red"):
    return f'<rect id="square" width="4" height="4" fill="{fill}" data-export="{export}"/>'


class JobsTest(BakeCase):
    def baked(self):
        self.bake()
        return sorted(line.split()[0] for line in self.notes.splitlines())

    def test_only_what_changed_is_baked_again(self):
        self.svg("kit", square("kit.png"))
        self.svg("user", '<use href="kit.svg#square" data-export="user.png"/>')
        self.svg("other", square("other.png"))
        self.assertEqual(self.baked(), ["kit.png", "other.png", "user.png"])

        self.svg("other", square("other.png"))
        self.root = shutil.copytree(self.root, self.root / "copy", copy_function=shutil.copy)
        self.assertEqual(self.baked(), [])

        self.svg("kit", square("kit.png", "blue"))
        self.assertEqual(self.baked(), ["kit.png", "user.png"])
        self.assertEqual(self.image("user.png").getpixel((1, 1)), (0, 0, 255))

        self.asset("other.png").write_bytes(b"damaged")
        self.assertEqual(self.baked(), ["other.png"])

    def test_outputs_follow_their_sources(self):
        first = self.svg("first", square("old.png"))
        config = self.write("services/config.json", "{}")
        self.bake()
        self.svg("first", square("services/ads/new.png"))
        config.unlink()
        self.bake(first)
        self.assertFalse(self.asset("old.png").exists())
        self.assertTrue((self.root / "build/services/ads/new.png").exists())
        self.assertEqual((self.root / "build/services/config.json").read_text(), "{}")
        self.bake()
        self.assertFalse((self.root / "build/services/config.json").exists())

    def test_a_path_exported_twice_fails_until_one_source_gives_way(self):
        for loser, winner, colour in (("a", "blue", (0, 0, 255)), ("b", "red", (255, 0, 0))):
            self.svg("a", square("same.png", "red"))
            self.svg("b", square("same.png", "blue"))
            for _ in range(2):
                self.assertRegex(self.try_bake()[0], r"a\.svg: .*same\.png .*b\.svg")
            self.svg(loser, "")
            self.bake()
            self.assertEqual(self.image("same.png").getpixel((1, 1)), colour, winner)

    def test_the_command_names_a_bad_source_and_bakes_the_rest(self):
        shutil.copytree(TOOLS, self.root / "tools/bake")
        self.svg("bad", "<g>")
        self.svg("good", square("good.png"))
        command = [self.root / "tools/bake/bake", self.root / "content/art"]
        result = subprocess.run(command, capture_output=True, text=True)
        self.assertEqual(result.returncode, 1)
        self.assertRegex(result.stderr, r"^content/art/bad\.svg: .*not well-formed")
        self.assertTrue(self.asset("good.png").exists())

    def test_the_command_tells_its_progress_in_a_few_lines_and_its_notes_when_asked(self):
        shutil.copytree(TOOLS, self.root / "tools/bake")
        runs = (
            (
                {"a": square("a.png"), "b": square("b.png"), "c": "<g>"},
                (),
                [r"Baking 3 of \d+ sources", r"Baked 2 in \d+\.\d s; 1 failed:"],
                r"^content/art/c\.svg: .*not well-formed.*\n$",
            ),
            (
                {"c": square("c.png")},
                ("--verbose",),
                [r"Baking 1 of \d+ sources", r"c\.png  4x4.*", r"Baked 1 source in \d+\.\d s"],
                "^$",
            ),
            ({}, (), [], "^$"),
        )
        for sources, options, printed, errors in runs:
            with self.subTest(sources=sorted(sources), options=options):
                for name, body in sources.items():
                    self.svg(name, body)
                command = [self.root / "tools/bake/bake", *options, self.root / "content/art"]
                result = subprocess.run(command, capture_output=True, text=True)
                lines = result.stdout.splitlines()
                self.assertEqual(len(lines), len(printed), result.stdout)
                for line, pattern in zip(lines, printed):
                    self.assertRegex(line, f"^{pattern}$")
                self.assertRegex(result.stderr, errors)
