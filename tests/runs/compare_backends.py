#!/usr/bin/env python3
"""Runs one script headless and in the window (SDL's offscreen video driver) and checks that the
two give the same log and the same dumps. Nothing is left out of the comparison: the frame driver
makes the frames of both backends alike. Only what a backend writes to standard error is not
compared (the window says there that it does not open links in a scripted run), nor the audio
device, which the window opens on OpenAL's null output so that no "sound off" line differs.

usage: compare_backends.py CUPCAKE SCRIPT OUTDIR DUMPNAME... -- ARGS..."""
import json
import os
import subprocess
import sys


def run(binary, script, folder, headless, args):
    os.makedirs(folder, exist_ok=True)
    # Each run keeps the player's settings in its own folder, by the same name, so that both read
    # the same (missing) file and neither touches the user's.
    for leftover in ("player.json",):
        if os.path.exists(os.path.join(folder, leftover)):
            os.remove(os.path.join(folder, leftover))
    command = [binary, "--script", script, "--log", "run.log", "--dump", "end.json",
               "--player-settings", "player.json"] + args
    if headless:
        command.insert(1, "--headless")
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", ALSOFT_DRIVERS="null",
               XDG_CONFIG_HOME=os.path.join(folder, "config"))
    result = subprocess.run(command, cwd=folder, env=env, capture_output=True, text=True, timeout=300)
    if result.returncode != 0:
        sys.exit(f"compare_backends: {'headless' if headless else 'window'} run: exit status "
                 f"{result.returncode}: {result.stderr.strip()}")


def main(argv):
    split = argv.index("--")
    (binary, script, out, *dumps), args = argv[:split], argv[split + 1:]
    folders = {"headless": os.path.join(out, "headless"), "window": os.path.join(out, "window")}
    for name, folder in folders.items():
        run(binary, os.path.abspath(script), folder, name == "headless", args)
    with open(os.path.join(folders["headless"], "run.log")) as a, open(os.path.join(folders["window"], "run.log")) as b:
        la, lb = a.read().splitlines(), b.read().splitlines()
    if la != lb:
        for i, (x, y) in enumerate(zip(la + [""] * len(lb), lb + [""] * len(la))):
            if x != y:
                sys.exit(f"compare_backends: logs differ at line {i + 1}: headless {x!r}, window {y!r}")
    if not la:
        sys.exit("compare_backends: the runs logged nothing")
    for dump in ["end.json"] + dumps:
        with open(os.path.join(folders["headless"], dump)) as a, open(os.path.join(folders["window"], dump)) as b:
            da, db = json.load(a), json.load(b)
        if da != db:
            keys = sorted(k for k in set(da) | set(db) if da.get(k) != db.get(k))
            sys.exit(f"compare_backends: {dump} differs in {keys}")
    print(f"compare_backends: {len(la)} log lines and {1 + len(dumps)} dumps alike")


if __name__ == "__main__":
    main(sys.argv[1:])
