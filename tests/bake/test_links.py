"""The project's commands find it from wherever a symbolic link to them is."""

import os
import subprocess
import tempfile
import unittest
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]


class LinksTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(self.enterContext(tempfile.TemporaryDirectory())).resolve()
        self.calls = self.folder / "calls"
        tools = self.folder / "bin"
        tools.mkdir()
        # A cmake that notes how the build is started and stops the command there, and the tools
        # that the tests call before it, which do nothing.
        scripts = {
            "cmake": f'echo "$PWD $*" >>"{self.calls}"\nexit 3',
            "clang-format": "exit 0",
            "npm": "exit 0",
        }
        for name, script in scripts.items():
            (tools / name).write_text(f"#!/bin/sh\n{script}\n")
            (tools / name).chmod(0o755)
        self.path = f"{tools}:{os.environ['PATH']}"

    def run_through_link(self, command, *args):
        link = self.folder / "elsewhere" / Path(command).name
        link.parent.mkdir(exist_ok=True)
        link.symlink_to(ROOT / command)
        environment = os.environ | {"PATH": self.path}
        result = subprocess.run(
            [link, *args], cwd=self.folder, env=environment, capture_output=True, text=True
        )
        calls = self.calls.read_text().splitlines() if self.calls.exists() else []
        self.calls.unlink(missing_ok=True)
        return result, calls

    def test_the_commands_find_the_project(self):
        # The first build step of each: where it is called from, and with what.
        cases = {
            "play": rf"^{self.folder} (--build {ROOT}/build |-S {ROOT} )",
            "test": rf"^{ROOT} --preset release$",
            ".ci/run": rf"^{ROOT} --preset release$",
        }
        for command, first_step in cases.items():
            with self.subTest(command):
                result, calls = self.run_through_link(command, "--help")
                self.assertEqual(len(calls), 1, result.stderr)
                self.assertRegex(calls[0], first_step)

    def test_the_set_up_finds_its_lists(self):
        result, _ = self.run_through_link("tools/set-up", "game")
        self.assertEqual(result.returncode, 0, result.stderr)


if __name__ == "__main__":
    unittest.main()
