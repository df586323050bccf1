#!/usr/bin/env python3
# Advert pacing over a whole game played by the built-in player: as shipped every advert the scenes
# ask for shows; with a children's store's 60 and 120 seconds only the decoration's video does,
# and the other moves say so in the log while their loads and events stay as they were.
# Usage: pacing_run_test.py CUPCAKE ASSETS
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

CUPCAKE, ASSETS = sys.argv.pop(1), sys.argv.pop(1)


def play(assets, folder):
    dump, log = os.path.join(folder, "dump.json"), os.path.join(folder, "run.log")
    result = subprocess.run([CUPCAKE, "--headless", "--autoplay", "--assets", assets, "--dump", dump, "--log", log],
                            capture_output=True, text=True, timeout=300)
    assert result.returncode == 0, result.stderr
    with open(dump) as f, open(log) as g:
        return json.load(f)["ads"], [line.split(" ", 2)[2] for line in g.read().splitlines()]


class WholeRun(unittest.TestCase):
    def test_shipped_settings_show_every_advert_asked_for(self):
        with tempfile.TemporaryDirectory() as folder:
            ads, log = play(ASSETS, folder)
        self.assertEqual((ads["interstitialsShown"], ads["videosShown"]), (3, 1))
        self.assertFalse([line for line in log if line.startswith("advert paced")])

    def test_a_childrens_store_sees_one_full_screen_advert(self):
        with tempfile.TemporaryDirectory() as folder:
            assets = os.path.join(folder, "assets")
            shutil.copytree(ASSETS, assets, ignore=shutil.ignore_patterns("art"))
            with open(os.path.join(assets, "settings.json")) as f:
                settings = json.load(f)
            settings.update(advertFirstAfterSeconds=60, advertMinimumGapSeconds=120)
            with open(os.path.join(assets, "settings.json"), "w") as f:
                json.dump(settings, f)
            ads, log = play(assets, folder)
        self.assertEqual((ads["interstitialsShown"], ads["videosShown"]), (0, 1))
        self.assertEqual(ads["interstitialLoads"], 1)
        self.assertEqual([line for line in log if line.startswith("advert paced")],
                         ["advert paced: interstitial not shown"] * 3)
        self.assertEqual(ads["unmarkedRequests"], 0)


if __name__ == "__main__":
    unittest.main()
