"""A small source tree in a temporary folder, baked by the real jobs."""

import io
import json
import sys
import tempfile
import unittest
from pathlib import Path

from PIL import Image

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools" / "bake"))

import pictures
import services
import skeletons
from jobs import Bakery


class BakeCase(unittest.TestCase):
    def setUp(self):
        self.root = Path(self.enterContext(tempfile.TemporaryDirectory())).resolve()

    def write(self, name, text):
        path = self.root / "content" / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
        return path

    def svg(self, name, body, attributes=""):
        spaces = 'xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"'
        return self.write(f"art/{name}.svg", f"<svg {spaces} {attributes}>{body}</svg>")

    def script(self, name, **sections):
        return self.write(f"art/{name}.json", "// a comment\n" + json.dumps(sections))

    def try_bake(self, *paths):
        """Returns the errors, and keeps the notes of the jobs that ran."""
        jobs = [job for kind in (pictures, skeletons, services) for job in kind.jobs(self.root)]
        notes = []
        errors = Bakery(self.root, self.root / "build", jobs, notes=notes.append).bake(paths)
        self.notes = "".join(line + "\n" for line in notes)
        return errors

    def bake(self, *paths):
        self.assertEqual(self.try_bake(*paths), [])

    def asset(self, name):
        return self.root / "build" / "assets" / name

    def image(self, name):
        return Image.open(io.BytesIO(self.asset(name).read_bytes()))
