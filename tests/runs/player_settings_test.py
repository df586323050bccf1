#!/usr/bin/env python3
# The player's settings file through the real binary: headless runs leave the user's config folder
# alone; --player-settings names a file that a corner switch writes and the next run reads; a
# missing or corrupt file means the defaults, one log line and a normal end.
# Usage: player_settings_test.py CUPCAKE
import json
import os
import subprocess
import sys
import tempfile
import unittest

CUPCAKE = sys.argv.pop(1)
OPEN_GATE = "wait 0.5\nclick GrownUpsButton\n"


def gate_answer():
    """The digits the corner's gate asks for in a --seed 1 run, read from the game's own dump."""
    with tempfile.TemporaryDirectory() as tmp:
        dump = os.path.join(tmp, "gate.json")
        subprocess.run([CUPCAKE, "--headless", "--seed", "1", "--script", "-", "--dump", dump],
                       input=OPEN_GATE, capture_output=True, text=True, check=True, timeout=60)
        with open(dump) as f:
            return json.load(f)["app"]["gate"]["answer"]


# The corner opens through the parental gate, answered as a grown-up would.
SCRIPT = OPEN_GATE + "".join(f"click GateDigit{d}\n" for d in gate_answer()) + "click MusicSwitch\n"


class PlayerSettings(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name
        self.env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(self.dir, "config"),
                        HOME=os.path.join(self.dir, "home"))

    def tearDown(self):
        self.tmp.cleanup()

    def run_game(self, *args, script=SCRIPT):
        dump = os.path.join(self.dir, "dump.json")
        result = subprocess.run([CUPCAKE, "--headless", "--seed", "1", "--script", "-", "--dump", dump, *args],
                                input=script, capture_output=True, text=True, env=self.env, timeout=60)
        self.assertEqual(result.returncode, 0, result.stderr)
        with open(dump) as f:
            return json.load(f)["app"]["settings"], result.stdout.splitlines()

    def test_a_headless_run_reads_and_writes_no_file_of_its_own(self):
        settings, _ = self.run_game()
        self.assertEqual(settings, {"effects": True, "music": False})
        files = [os.path.join(r, f) for r, _, fs in os.walk(self.dir) for f in fs if f != "dump.json"]
        self.assertEqual(files, [])

    def test_a_named_file_keeps_the_switch_for_the_next_run(self):
        path = os.path.join(self.dir, "player.json")
        settings, log = self.run_game("--player-settings", path)
        self.assertEqual(settings, {"effects": True, "music": False})
        self.assertEqual(sum("player settings: none in " + path in line for line in log), 1, log)
        self.assertEqual(sorted(os.listdir(self.dir)), ["dump.json", "player.json"])
        self.assertFalse(os.path.exists(path + ".tmp"))
        settings, log = self.run_game("--player-settings", path, script="wait 0.5\n")
        self.assertEqual(settings, {"effects": True, "music": False})
        self.assertFalse(any("player settings" in line for line in log), log)

    def test_a_corrupt_file_means_the_defaults_and_one_line(self):
        path = os.path.join(self.dir, "player.json")
        with open(path, "w") as f:
            f.write('{"music": tru')
        settings, log = self.run_game("--player-settings", path, script="wait 0.5\n")
        self.assertEqual(settings, {"effects": True, "music": True})
        lines = [line for line in log if "player settings" in line]
        self.assertEqual(len(lines), 1, log)
        self.assertTrue(lines[0].endswith(path + ": not valid JSON, using the defaults"), lines[0])


if __name__ == "__main__":
    unittest.main()
