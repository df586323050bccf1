#!/usr/bin/env python3
# The include checker on small made-up trees: a clean tree passes, a cycle is reported once with
# the files behind each step, and a lower folder including a scene controller is named.
import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import check_game_includes as check  # noqa: E402


def tree(files):
    root = tempfile.TemporaryDirectory()
    for name, text in files.items():
        path = pathlib.Path(root.name) / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
    return root


class Checker(unittest.TestCase):
    def problems(self, files):
        with tree(files) as root:
            return check.problems(pathlib.Path(root))

    def test_clean_tree(self):
        self.assertEqual(self.problems({
            "scenes/Script1.cpp": '#include "core/GameManager.h"\n#include "platform/core/Engine.h"\n',
            "batter/Drag.cpp": '#include "core/GameManager.h"\n',
            "game/GameComponents.cpp": '#include "scenes/RegisterScenes.h"\n#include "batter/RegisterBatter.h"\n',
        }), [])

    def test_cycle_is_reported_once_with_its_files(self):
        found = self.problems({
            "tools/A.cpp": '#include "eating/B.h"\n',
            "eating/B.cpp": '\n  #include "toppings/C.h"\n',
            "toppings/C.cpp": '#include "tools/A.h"\n',
        })
        self.assertEqual(found, ["include cycle: eating -> toppings (eating/B.cpp:2), "
                                 "toppings -> tools (toppings/C.cpp:1), tools -> eating (tools/A.cpp:1)"])

    def test_lower_folder_including_a_controller_is_named(self):
        found = self.problems({"batter/Drag.cpp": '#include "scenes/Script33.h"\n'})
        self.assertEqual(found, ["batter/ includes scenes/: batter/Drag.cpp:1"])


if __name__ == "__main__":
    unittest.main()
