#!/usr/bin/env python3
"""Plays each scene's script on one screen size and checks, from the dumps, that every control the
child needs is wholly on screen, big enough for a finger and clear of the banner.

usage: check_screens.py --size WxH --scripts DIR --out DIR -- CUPCAKE

Before each line of a script that presses a named object ("click NAME", "down @NAME", "tap @NAME")
the run dumps; that object, and the others shown with it (CONTROLS), must then have a "hit"
rectangle that lies inside the screen, whose sides are at least a 10 mm finger on a 6.1-inch
phone (180 px at 2532x1170, scaled with the screen's height), and that does not meet the banner.
"""
import json
import os
import re
import subprocess
import sys

# scene number, script, the scene that follows
SCENES = [(0, "title", 1), (1, "kitchen", 2), (2, "moulds", 3), (3, "oven", 4), (4, "choice", 5),
          (5, "frosting", 6), (6, "decoration", 0)]

# Controls shown together with the pressed one, checked in the same dump: (script, pressed) -> names.
CHOICE = ["%sButton%d" % (k, i) for k in ("Cupcake", "Top", "Char", "Pattern") for i in range(6)]
CONTROLS = {
    ("title", "Play"): ["Privacy"],
    ("choice", "CupcakeButton2"): CHOICE,
    ("frosting", "Cream2"): ["Cream%d" % i for i in range(1, 7)],
    ("frosting", "Button"): ["Reply"],
    ("decoration", "HornBtn"): ["CreamBtn", "EyeBtn", "EarBtn"],
    ("decoration", "HornChoice-1"): ["HornChoice-%d" % i for i in range(6)],
    ("decoration", "CreamChoice-2"): ["CreamChoice-%d" % i for i in range(6)],
    ("decoration", "EyeChoice-3"): ["EyeChoice-%d" % i for i in range(6)],
    ("decoration", "EarChoice-0"): ["EarChoice-%d" % i for i in range(6)],
    ("decoration", "EatAgain"): ["Home", "Reply", "Rate"],
}
# Pressed, but only to begin a drag of the piping bag, which follows the finger anywhere: their
# colliders are the bag's triggers, so they keep their size and need only be on screen.
REACH_ONLY = {"GameA", "GameB", "GameC", "GameD"}

PRESS = re.compile(r"^\s*(?:click\s+(\S+)|(?:down|tap)\s+@([^#\s]\S*))")


def fail(message):
    print("check_screens: " + message)
    sys.exit(1)


def find(dump, name):
    for o in dump["objects"]:
        if o["active"] and (o["name"] == name or o["path"] == name):
            return o
    return None


def meets(a, b):
    return a["x"] < b["x"] + b["w"] and b["x"] < a["x"] + a["w"] and a["y"] < b["y"] + b["h"] and b["y"] < a["y"] + a["h"]


def check(dump, where, name, size_too):
    width, height = dump["screen"]["width"], dump["screen"]["height"]
    o = find(dump, name)
    if o is None:
        return f"{where}: no active \"{name}\""
    hit = o.get("hit")
    if hit is None:
        return f"{where}: \"{name}\" cannot be pressed (no hit rectangle: off screen or switched off)"
    # The hit rectangle is clipped to the screen: one that reaches an edge may go beyond it.
    if hit["x"] <= 0 or hit["y"] <= 0 or hit["x"] + hit["w"] >= width or hit["y"] + hit["h"] >= height:
        return f"{where}: \"{name}\" is not wholly on screen: {hit}"
    finger = 180 * height / 1170
    if size_too and min(hit["w"], hit["h"]) < finger - 0.5:
        return f"{where}: \"{name}\" is {hit['w']:.0f}x{hit['h']:.0f} px, under a finger ({finger:.0f} px)"
    banner = (dump.get("ads") or {}).get("bannerRect")
    if isinstance(banner, dict) and meets(hit, banner):
        return f"{where}: \"{name}\" {hit} meets the banner {banner}"
    return None


def main(argv):
    split = argv.index("--")
    opts = dict(zip(argv[:split:2], argv[1:split:2]))
    binary = argv[split + 1:]
    if os.sep in binary[0]:
        binary[0] = os.path.abspath(binary[0])  # the runs start in the output folder
    size, scripts, out = opts["--size"], opts["--scripts"], os.path.abspath(opts["--out"])
    os.makedirs(out, exist_ok=True)
    problems = []
    for scene, name, following in SCENES:
        lines = open(os.path.join(scripts, name + ".script")).read().splitlines()
        played, dumps = [], []
        for number, line in enumerate(lines, 1):
            m = PRESS.match(line)
            if m:
                target = m.group(1) or m.group(2)
                path = os.path.join(out, f"{size}-{name}-{number}.json")
                if os.path.exists(path):
                    os.remove(path)
                played.append("dump " + path)
                dumps.append((path, f"{size} {name}.script line {number}", name, target))
            played.append(line)
        script = os.path.join(out, f"{size}-{name}.script")
        with open(script, "w") as f:
            f.write("\n".join(played) + "\n")
        final = os.path.join(out, f"{size}-{name}-end.json")
        run = subprocess.run(binary + ["--headless", "--size", size, "--scene", str(scene), "--script", script,
                                       "--dump", final, "--log", os.devnull], capture_output=True, text=True,
                             timeout=300, cwd=out)
        if run.returncode != 0:
            problems.append(f"{size} {name}: exit status {run.returncode}: {run.stderr.strip()}")
            continue
        if json.load(open(final))["scene"] != following:
            problems.append(f"{size} {name}: the script did not lead to scene {following}")
        for path, where, script_name, target in dumps:
            dump = json.load(open(path))
            for control in [target] + CONTROLS.get((script_name, target), []):
                problem = check(dump, where, control, control not in REACH_ONLY)
                if problem:
                    problems.append(problem)
    if problems:
        fail(f"{len(problems)} problems:\n  " + "\n  ".join(problems))


if __name__ == "__main__":
    main(sys.argv[1:])
