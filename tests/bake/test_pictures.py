import unittest
from pathlib import Path

import numpy as np

from support import BakeCase

ROOT = Path(__file__).resolve().parents[2]
DENSITY = 2  # pixels a unit

RED, GREEN, BLUE = (255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255)


def paint(colour):
    return f'<linearGradient id="paint"><stop stop-color="{colour}"/></linearGradient>'


class PicturesTest(BakeCase):
    def test_canvases(self):
        # Each rectangle lies at (110, 20) of the document, and is 20 by 10.
        cases = {
            "tight": ("", (40, 20), (0, 0, 40, 20)),
            "box": ('data-box="100 0 40 40"', (80, 80), (20, 40, 60, 60)),
            "centre": ('data-centre="110 25"', (80, 20), (40, 0, 80, 20)),
        }
        rects = "".join(
            f'<rect x="5" y="10" width="10" height="5" data-export="{name}.png" {case[0]}/>'
            for name, case in cases.items()
        )
        self.svg("a", f'<defs><g transform="translate(100) scale(2)" fill="red">{rects}</g></defs>')
        self.bake()
        for name, (_, size, seen) in cases.items():
            with self.subTest(name):
                image = self.image(f"{name}.png")
                self.assertEqual(image.mode, "RGB" if name == "tight" else "RGBA")
                self.assertEqual((image.size, image.getbbox()), (size, seen))
                self.assertEqual(image.convert("RGBA").getpixel(seen[:2]), RED)
        self.assertIn("off centre by (10, 0)", self.notes)

    def test_uses_bring_their_own_paints_and_inherit_the_rest(self):
        self.svg(
            "parts/kit",
            paint("#0f0") + '<rect id="plain" width="10" height="10" data-export="plain.png"/>'
            '<g id="pair"><use xlink:href="#plain" fill="url(#paint)"/><use href="#plain" x="10"/>'
            '<rect id="lid" width="40" height="10"/></g>',
        )
        self.svg(
            "scene",
            paint("red") + '<use href="parts/kit.svg#pair" x="10" style="fill: blue"/>'
            '<rect width="10" height="10" fill="url(#paint)"/>'
            '<rect x="30" width="10" height="10" fill="#fff" opacity=".2"/>',
            'viewBox="0 0 40 10" data-export="scene.png" data-omit="lid"',
        )
        self.bake()
        row = [self.image("scene.png").getpixel((x, 10)) for x in (10, 30, 50, 70)]
        self.assertEqual(row, [RED, GREEN, BLUE, (255, 255, 255, 51)])

    def test_a_gradient_turns_with_its_shape(self):
        self.svg(
            "a",
            '<linearGradient id="shade" x2="0" y2="100%"><stop offset=".75" stop-color="red"/>'
            '<stop offset=".75" stop-color="blue"/></linearGradient>'
            '<g transform="rotate(20)" fill="url(#shade)">'
            '<path d="M-90-10H90V10H-90Z" data-box="-10 -10 20 20" data-export="a.png"/></g>',
        )
        self.bake()
        self.assertEqual([self.image("a.png").getpixel((20, y)) for y in (28, 34)], [RED, BLUE])

    def test_blur_is_not_cropped_away(self):
        self.svg(
            "a",
            '<filter id="soft" x="-1" y="-1" width="3" height="3">'
            '<feGaussianBlur stdDeviation="3"/></filter>'
            '<circle r="15" filter="url(#soft)" data-export="a.png"/>',
        )
        self.bake()
        image = self.image("a.png")
        self.assertGreater(image.width, 80)
        self.assertLess(image.getpixel((0, image.height // 2))[3], 4)

    def test_hollow_and_contour_stay_inside_the_shape(self):
        marks = 'data-export="a.png" data-hollow="hollow.png" data-contour="contour.png"'
        self.svg("a", f'<circle r="20" data-box="-30 -30 60 60" {marks}/>')
        self.bake()
        shape = self.image("a.png").getchannel("A").getdata()
        for name in ("hollow.png", "contour.png"):
            image = self.image(name)
            self.assertEqual(image.size, (120, 120))
            self.assertFalse(any(p[3] and not alpha for p, alpha in zip(image.getdata(), shape)))

    def test_a_hollow_is_a_ghost_of_its_part_inside_a_white_and_a_dark_rim(self):
        self.svg("a", '<circle r="20" fill="red" data-box="-30 -30 60 60" data-hollow="a.png"/>')
        self.bake()
        middle, inner, outer = (self.image("a.png").getpixel((x, 60)) for x in (60, 28, 22))
        self.assertEqual(middle[3], 255)
        self.assertTrue(middle[2] + 30 < middle[0] < 230)
        self.assertGreater(min(inner), 220)
        self.assertLess(max(outer[:3]), 120)

    def test_a_hollow_leaves_out_the_parts_in_front_of_it(self):
        self.svg(
            "a",
            '<g data-contour="contour.png">'
            '<circle r="30" data-centre="0 0" data-hollow="back.png"/>'
            '<circle cx="30" r="20" data-centre="30 0" data-hollow="front.png"/></g>',
        )
        self.bake()
        back, front = self.image("back.png"), self.image("front.png")
        self.assertEqual([back.getpixel((x, 60))[3] for x in (60, 100)], [255, 0])
        self.assertEqual(front.getpixel((20, 40))[3], 255)

    def test_faults_are_named(self):
        cases = {
            '<g id="a" data-export="a.png"><use href="#a"/></g>': "uses itself",
            '<use href="#gone" data-export="a.png"/>': '"gone"',
            '<use href="gone.svg#a" data-export="a.png"/>': "cannot read content/art/gone.svg",
            '<circle r="1" fill="url(#gone)" data-export="a.png"/>': '"gone"',
            '<circle r="1" data-export="../a.png"/>': "not a path inside",
            '<circle r="1e5" data-export="a.png"/>': "cannot make a picture",
            '<g data-export="a.png"/>': "shows nothing",
            '<circle r="9" transform="matrix(1 0 0 1" data-export="a.png"/>': "bad transform",
        }
        for body, reason in cases.items():
            with self.subTest(reason):
                self.svg("a", body)
                self.assertIn(reason, self.try_bake()[0])

    def test_sparse_art_is_cropped_and_plain_art_kept_coarser_at_its_size(self):
        import struct

        self.svg(
            "a",
            '<rect x="50" y="20" width="10" height="10" fill="red" data-box="0 0 100 50" '
            'data-export="crop.png" data-crop=""/>'
            '<rect width="100" height="50" fill="red" data-density="0.5" data-export="coarse.png"/>',
        )
        self.svg("b", '<rect width="10" height="5" data-density="3" data-export="bad.png"/>')
        errors = self.try_bake()
        self.assertEqual(len(errors), 1)
        self.assertIn("density of 3", errors[0])
        for name, size, placement in (
            ("crop.png", (36, 36), (200, 100, 92, 32, 128, 68)),
            ("coarse.png", (50, 25), (200, 100, 0, 0, 200, 100)),
        ):
            with self.subTest(name):
                data = self.asset(name).read_bytes()
                self.assertEqual(data[37:41], b"plAc")
                self.assertEqual(struct.unpack(">6I", data[41:65]), placement)
                image = self.image(name)
                self.assertEqual(image.size, size)
                self.assertEqual(image.convert("RGBA").getpixel((size[0] // 2, 10)), RED)

    def test_a_text_with_room_is_fitted_into_it(self):
        # Each word is anchored at its x; its room runs from 0 to 60 of the document.
        cases = {
            "long": (30, "Wonderfully", True),
            "crossing": (8, "Yes", False),
            "short": (30, "Hi", False),
        }
        texts = "".join(
            f'<text x="{x}" y="30" {room} font-family="Noto Sans" font-weight="bold" '
            f'font-size="20" text-anchor="middle" data-box="-50 0 160 40" '
            f'data-export="{name}{kind}.png">{word}</text>'
            for name, (x, word, _) in cases.items()
            for kind, room in (("", 'data-fit="0 60"'), ("_free", ""))
        )
        self.svg("a", f"<g fill='#000'>{texts}</g>")
        self.bake()
        for name, (_, word, shrinks) in cases.items():
            with self.subTest(word):
                fitted, free = (self.image(f"{name}{kind}.png").getbbox() for kind in ("", "_free"))
                # Two pixels a unit; the room begins 50 units into the picture.
                left, right = (side / 2 - 50 for side in (fitted[0], fitted[2]))
                self.assertGreaterEqual(left, 0)
                self.assertLessEqual(right, 60)
                if shrinks:
                    self.assertGreater(free[2] - free[0], 120)
                    self.assertGreater(right - left, 57)
                else:
                    # Moved by part of a pixel, its edges may be a pixel wider or narrower.
                    self.assertAlmostEqual(fitted[2] - fitted[0], free[2] - free[0], delta=1)
        self.assertEqual(self.image("short.png").tobytes(), self.image("short_free.png").tobytes())
        self.svg("a", '<text data-fit="60 0" data-export="a.png">Hi</text>')
        self.assertIn("has no room", self.try_bake()[0])


class LanguageButtonsTest(unittest.TestCase):
    """The language room's buttons as the game draws them: the badges at the button's scale at
    (x + 80, y), and the no-network badge at the centre at 0.7."""

    GAP = 4  # units of plate between a name and its neighbours

    def test_every_name_lies_between_its_flag_and_the_badges(self):
        import canvases
        import drawings

        library = drawings.Library()
        ids = library.ids(ROOT / "content/art/interface/languages.svg")

        def seen_columns(pixels):
            columns = np.flatnonzero(pixels[..., 3].any(axis=0))
            centre = pixels.shape[1] / 2
            return (columns[0] - centre) / DENSITY, (columns[-1] + 1 - centre) / DENSITY

        def drawn(element):
            return canvases.draw(library, element)[0]

        badges = min(
            80 + seen_columns(drawn(ids["download"]))[0],
            80 + seen_columns(drawn(ids["check"]))[0],
            0.7 * seen_columns(drawn(ids["offline"]))[0],
        )
        hem = ids["hem"]
        flag = float(hem.get("x")) + float(hem.get("width")) + float(hem.get("stroke-width")) / 2
        codes = [code for code, art in ids.items() if "spr_lang_" in art.get("data-export", "")]
        self.assertEqual(len(codes), 19)
        for code in codes:
            with self.subTest(code):
                button = ids[code]
                text = button.find(".//text")
                shown = drawn(button)
                text.set("display", "none")
                hidden = drawn(button)
                del text.attrib["display"]
                name = np.zeros_like(shown)
                name[..., 3] = (shown != hidden).any(axis=2)
                left, right = seen_columns(name)
                self.assertGreaterEqual(left, flag + self.GAP)
                self.assertLessEqual(right, badges - self.GAP)
