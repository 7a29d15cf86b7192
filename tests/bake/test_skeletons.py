import itertools
import json
import math
import subprocess

import numpy as np
from support import BakeCase

import pose
from jobs import TOOLS

CART = """
<g id="cart" fill="blue">
  <g id="body" data-pivot="0 0"><rect width="20" height="10"/>
    <g id="mouth" data-switch="">
      <circle id="shut" r="1"/><circle id="open" r="2" display="none"/>
      <circle id="wide" r="40" display="none"/>
    </g>
  </g>
  <circle id="wheel1" data-pivot="4 10" cx="4" cy="10" r="3"/>
  <circle id="wheel2" data-pivot="16 10" cx="16" cy="10" r="3"/>
</g>
<circle id="spare" data-pivot="0 0" r="3"/>"""
CART_CLIPS = {
    "rise": {"length": 10, "body.y": "0:0, 10:-10 linear", "spare.x": "5"},
    "sway": {"length": 10, "body.y": "4 + wave 2 40"},
    "talk": {"length": 10, "mouth.show": "0:shut, 5:open"},
}
SCENE = """
<use id="a" href="cart.svg#cart"/>
<use id="b" href="cart.svg#cart" transform="translate(50) scale(-2 2)"/>
<circle id="ghost" data-pivot="0 0" r="2" opacity="0"/>"""


class SkeletonsTest(BakeCase):
    def setUp(self):
        super().setUp()
        self.svg("cart", CART)
        self.script("cart", clips=CART_CLIPS)
        self.svg("scene", SCENE)

    def bake_scene(self, animations, **sections):
        self.script("scene", export="x/scene.json", animations=animations, **sections)
        self.bake()
        self.skeleton = json.loads(self.asset("x/scene.json").read_text())
        self.names = [bone["name"] for bone in self.skeleton["bones"]]

    def value(self, animation, track, frame):
        name, channel = track.split(".")
        node = next(node for node in self.skeleton["animations"] if node["name"] == animation)
        index = self.names.index(name)
        posed = pose.pose(self.skeleton, node, frame)[index]
        if channel in ("show", "alpha"):
            return self.names[posed.show] if channel == "show" else posed.alpha
        return pose.sample(node, frame)[0].get((index, channel), pose.neutral(channel))

    def test_tracks_and_played_clips(self):
        first = {"length": 20, "a.x": "10:30", "ghost.alpha": "10:1", "a/mouth.show": "5:open"}
        rolled = math.degrees(30 / 3)
        cases = [
            ({"a.xy": "10:8 -4 in"}, "a.y", {0: 0, 5: -1, 15: -4}),
            ({"a.scale": "2 + wave 0.5 20"}, "a.sy", {0: 2, 5: 3, 15: 1}),
            ({"a.y": "wave 2 20 5"}, "a.y", {0: 2, 10: -2}),
            ({"a.tint": "#FF3300"}, "a.g", {0: 0.2}),
            ({"a.angle": "spin 90 10"}, "a.angle", {5: 45, 15: 135}),
            ({"a/wheel*.y": "loop 10: 10:10 linear stagger 3"}, "a/wheel2.y", {0: 7, 14: 1}),
            ({"ghost.alpha": "10:1 linear"}, "ghost.alpha", {0: 0, 5: 0.5}),
            ({"a.x": "10:30", "a/wheel*.angle": "roll a 3"}, "a/wheel2.angle", {10: -rolled}),
            ({"b.x": "10:30", "b/wheel*.angle": "roll b 3"}, "b/wheel2.angle", {10: rolled}),
            ({"play": ["a/rise from 4 to 18 fade 4"]}, "a/body.y", {3: 0, 6: -1, 12: -8, 18: 0}),
            ({"play": ["a/rise speed 2 phase 1"]}, "a/body.y", {0: -1, 6: -3}),
            ({"play": ["*/rise once stagger 5"]}, "b/body.y", {3: 0, 7: -2, 19: -10}),
            ({"play": ["a/sway once"]}, "a/body.y", {0: 4, 10: 6, 19: 6}),
            ({"after": "first", "a.x": "10:0 linear"}, "a.x", {0: 30, 5: 15}),
            ({"after": "first", "a.x": "wave 2 20"}, "a.x", {5: 32}),
            ({"after": "first"}, "ghost.alpha", {0: 1}),
            ({"after": "first"}, "a/mouth.show", {0: "a/open"}),
            ({"after": "first", "play": ["a/talk"]}, "a/mouth.show", {0: "a/shut"}),
            ({"b/mouth.show": "12:wide"}, "b/mouth.show", {0: "b/shut", 6: "b/open", 12: "b/wide"}),
        ]
        animations = {str(i): {"length": 20} | case[0] for i, case in enumerate(cases)}
        self.bake_scene({"first": first} | animations, always=["b/talk"])
        for i, (source, track, expected) in enumerate(cases):
            for frame, value in expected.items():
                with self.subTest(source=source, frame=frame):
                    self.assertAlmostEqual(self.value(str(i), track, frame), value, places=2)

    def test_the_atlas_shares_pieces_and_leaves_out_the_unseen(self):
        self.bake_scene({"idle": {"length": 1}})
        slots, regions = self.skeleton["slots"], self.skeleton["regions"]
        region_of = {self.names[slot["bone"]]: slot["region"] for slot in slots}
        parts = ("body", "shut", "wheel1", "wheel2")
        self.assertEqual(list(region_of), [f"{use}/{part}" for use in "ab" for part in parts])
        self.assertEqual(len(regions), 3)
        for (x, y, w, h), (x2, y2, w2, h2) in itertools.combinations(regions, 2):
            self.assertGreaterEqual(max(x - x2 - w2, x2 - x - w, y - y2 - h2, y2 - y - h), 8)
        # The opaque body is cut at the larger cart's scale, with its edge drawn out.
        x, y, *size = regions[region_of["a/body"]]
        self.assertEqual(size, [80, 40])
        self.assertEqual(self.image("x/scene.atlas.png").getpixel((x - 1, y)), (0, 0, 255, 255))

    def test_the_setup_pose_looks_like_the_drawing(self):
        self.svg(
            "scene",
            """<g transform="rotate(90)" fill="green">
              <g id="port" data-pivot="10 -20" data-window="rect 0 -30 20 20">
                <g transform="translate(5 -40)"><use id="a" href="cart.svg#cart" y="6"/></g>
                <rect x="8" y="-40" width="4" height="40"/>
              </g></g>
            <rect id="coat" data-skin="red" width="40" height="40"/>""",
            'viewBox="0 0 40 40" data-export="drawn.png"',
        )
        self.bake_scene({"idle": {"length": 1}}, stills={"posed.png": {"box": [0, 0, 40, 40]}})
        drawn, posed = (np.int32(self.image(name))[..., 3] for name in ("drawn.png", "posed.png"))
        self.assertEqual((drawn[30, 55], drawn[30, 64], drawn[20, 70]), (255, 0, 255))
        self.assertLess(np.abs(drawn - posed).max(), 40)

    def test_a_still_turns_counterclockwise_over_its_attachment(self):
        self.svg("sky", '<rect width="40" height="40" fill="red" data-export="sky.png"/>')
        self.svg(
            "scene",
            '<g id="bg" data-pivot="0 0" transform="scale(.5)"/>'
            '<rect id="hand" data-pivot="0 0" y="-2" width="18" height="4" fill="#fff"/>',
        )
        turn = {"length": 10, "hand.angle": "10:90", "hand.tint": "#00FF00"}
        still = {"animation": "turn", "frame": 10, "box": [-20, -20, 40, 40]}
        self.bake_scene({"turn": turn}, stills={"a.png": still | {"attach": {"bg": "sky.png"}}})
        colours = [self.image("a.png").getpixel(point) for point in ((40, 10), (70, 40), (0, 79))]
        self.assertEqual(colours, [(0, 255, 0), (255, 0, 0), (255, 0, 0)])

    def test_faults_are_named(self):
        cases = {
            'unknown bone "a/tail"': {"a/tail.x": "1"},
            'unknown bone "*l1"': {"*l1.x": "1"},
            'unknown channel "z"': {"a.z": "1"},
            'unknown ease "fast"': {"a.x": "5:1 fast"},
            'clip "a/jump"': {"play": ["a/jump"]},
            'no child "grin"': {"a/mouth.show": "grin"},
            "out of order": {"a.x": "5:1, 3:0"},
            "follows itself": {"after": "idle"},
        }
        for reason, source in cases.items():
            with self.subTest(reason):
                self.script("scene", export="a.json", animations={"idle": {"length": 9} | source})
                self.assertIn(reason, self.try_bake()[0])

    def test_the_preview_reports_jumps(self):
        animations = {
            "action": {"length": 10, "a.x": "10:30"},
            "idle_0": {"length": 10, "after": "action", "a.y": "wave 3 10"},
            "idle_1": {"length": 10, "after": "action", "b/body.y": "10:9"},
        }
        source = self.script("scene", animations=animations)
        command = [TOOLS / "preview", source, self.root / "a.png"]
        printed = subprocess.run(command, capture_output=True, text=True, check=True).stdout
        jumps = [line for line in printed.splitlines() if line.startswith("jump")]
        self.assertEqual(jumps, ["jump from the end of idle_1 to idle_1: b/body (18 units)"])
        self.assertTrue((self.root / "a.png").exists())

    def test_the_preview_refuses_a_bad_request_with_its_reason(self):
        source = self.script("scene", animations={"idle": {"length": 10}})
        out = self.root / "out.png"
        cases = {
            ("--count", "0"): "--count: expected a whole number above 0",
            ("--size", "-5"): "--size: expected a whole number above 0",
            ("--frames", "1,x"): "--frames: expected frames",
            ("--box", "0", "0", "0", "40"): "--box needs a width and a height above 0",
            ("--attach", "a"): "--attach: expected BONE=ASSET",
            ("--attach", "a=cart.png@0"): "--attach: expected a number above 0",
            ("--attach", "a=gone.png"): "no drawing exports gone.png",
            ("--out-of-place",): "unrecognized arguments",
        }
        for words, reason in cases.items():
            with self.subTest(words):
                command = [TOOLS / "preview", source, out, *words]
                done = subprocess.run(command, capture_output=True, text=True)
                self.assertIn(done.returncode, (1, 2))
                self.assertIn(reason, done.stderr.splitlines()[-1])
                self.assertNotIn("Traceback", done.stderr)
                self.assertFalse(out.exists())
        command = [TOOLS / "preview", source, self.root / "no" / "such" / "a.png"]
        done = subprocess.run(command, capture_output=True, text=True)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stderr, f"scene.json: cannot write {self.root}/no/such/a.png: "
                                      "No such file or directory\n")
