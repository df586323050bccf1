#!/usr/bin/env python3
# Tests of the art checker on small fixture folders: a frame named anywhere a scene can name one and
# not drawn is reported with its scene; aliases count as drawn; a built index is checked for the
# frames, its textures and the size budget; a broken scene file is a clear error, not a pass.
import json
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "art", "check_frames.py")


def scene(*components, children=None):
    return {"objects": [{"name": "A", "components": list(components),
                         "children": [{"name": "B", "components": children or []}]}]}


class Fixture:
    def __init__(self, root):
        self.root = root
        self.scenes = os.path.join(root, "scenes")
        self.art = os.path.join(root, "art")
        self.out = os.path.join(root, "out")
        for d in (self.scenes, self.art, self.out):
            os.makedirs(d)

    def write(self, path, data):
        with open(path, "w", encoding="utf-8") as f:
            f.write(data if isinstance(data, str) else json.dumps(data))

    def scene(self, name, data):
        self.write(os.path.join(self.scenes, name), data)

    def draw(self, *names):
        for n in names:
            self.write(os.path.join(self.art, n + ".svg"), '<svg width="10" height="10"/>')

    def index(self, frames, sizes):
        for tex, size in sizes.items():
            with open(os.path.join(self.out, tex), "wb") as f:
                f.write(b"\0" * size)
        self.write(os.path.join(self.out, "frames.json"),
                   {"frames": {n: {"texture": t, "rect": [0, 0, 1, 1]} for n, t in frames.items()}})

    def run(self, *extra):
        r = subprocess.run([sys.executable, CHECK, "--scenes", self.scenes, "--art", self.art, *extra],
                           capture_output=True, text=True)
        return r.returncode, r.stdout


class CheckFramesTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.fx = Fixture(self.tmp.name)

    def tearDown(self):
        self.tmp.cleanup()

    def test_every_place_a_scene_names_a_frame_is_checked(self):
        cases = [
            ("sprite frame", {"type": "Sprite", "frame": "Gone"}),
            ("declared frames", {"type": "Sprite", "frame": "Here", "frames": ["Here", "Gone"]}),
            ("animator clip", {"type": "SpriteAnimator", "clips": [{"name": "mix", "frames": ["Here", "Gone"]}]}),
            ("bitten rim", {"type": "Sprite", "frame": "Here", "mask": "cut", "rim": "Gone"}),
        ]
        self.fx.draw("Here")
        for label, component in cases:
            with self.subTest(label):
                self.fx.scene("1-x.json", scene(children=[component]))
                code, out = self.fx.run()
                self.assertEqual(code, 1, out)
                self.assertIn('missing art: frame "Gone" used by 1-x.json', out)
                self.assertNotIn('"Here"', out)

    def test_drawn_and_aliased_frames_pass(self):
        self.fx.draw("Next")
        self.fx.write(os.path.join(self.fx.art, "aliases.json"), {"_": "note", "Btn-Forward": "Next"})
        self.fx.scene("1-x.json", scene({"type": "Sprite", "frame": "Btn-Forward", "frames": ["Next"]}))
        self.assertEqual(self.fx.run(), (0, ""))

    def test_a_frame_missing_in_several_scenes_names_them_all(self):
        for n in ("2-b.json", "1-a.json"):
            self.fx.scene(n, scene({"type": "Sprite", "frame": "Hand"}))
        code, out = self.fx.run()
        self.assertEqual(code, 1)
        self.assertIn('frame "Hand" used by 1-a.json, 2-b.json', out)

    def test_built_index_is_checked_for_frames_textures_and_budget(self):
        self.fx.draw("A", "B")
        self.fx.scene("1-x.json", scene({"type": "Sprite", "frame": "A", "frames": ["B"]}))
        index = os.path.join(self.fx.out, "frames.json")
        cases = [
            ("all there", {"A": "a.png", "B": "b.png"}, {"a.png": 300000, "b.png": 300000}, "1", 0, "0.60 MB of PNG"),
            ("stale index", {"A": "a.png"}, {"a.png": 10}, "8", 1, 'not in the built index: frame "B"'),
            ("lost texture", {"A": "a.png", "B": "b.png"}, {"a.png": 10}, "8", 1, 'missing texture'),
            ("over budget", {"A": "a.png", "B": "b.png"}, {"a.png": 700000, "b.png": 400000}, "1", 1,
             "over budget: 1.10 MB"),
        ]
        for label, frames, sizes, budget, code, text in cases:
            with self.subTest(label):
                for n in os.listdir(self.fx.out):
                    os.remove(os.path.join(self.fx.out, n))
                self.fx.index(frames, sizes)
                got, out = self.fx.run("--index", index, "--budget-mb", budget)
                self.assertEqual(got, code, out)
                self.assertIn(text, out)

    def test_bad_scene_file_is_an_error_naming_it(self):
        self.fx.scene("3-bad.json", "{ not json")
        code, out = self.fx.run()
        self.assertEqual(code, 2)
        self.assertIn("3-bad.json: not valid JSON", out)


if __name__ == "__main__":
    unittest.main()
