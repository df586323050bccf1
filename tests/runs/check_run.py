#!/usr/bin/env python3
"""Runs the game and checks its exit status, its error line and the dumps it wrote.

usage: check_run.py --exit N [--error TEXT]
                    [--dump FILE [--frame N] [--scene N] [--object PATH KEY JSON]...]...
                    [--clean-log FILE] -- COMMAND...
--object: in the dump before it, the object at PATH has KEY equal to the JSON value.
--clean-log: the log file must exist and hold no "error:" line.
"""
import json
import subprocess
import sys

TOP = {"seed", "scene", "time", "frame", "screen", "game", "objects", "ads", "overlays", "app"}
OBJECT = {"name", "path", "tag", "active", "position", "rotation", "scale", "components", "children"}


def fail(message):
    print("check_run: " + message)
    sys.exit(1)


def check_dump(path, frame, scene=None, expected=()):
    try:
        with open(path) as f:
            dump = json.load(f)
    except (OSError, ValueError) as e:
        fail(f"{path}: not a readable JSON dump: {e}")
    if not isinstance(dump, dict) or not TOP <= set(dump):
        fail(f"{path}: top-level keys {sorted(dump) if isinstance(dump, dict) else dump!r}")
    screen = dump["screen"]
    if set(screen) != {"width", "height"} or not all(isinstance(v, int) and v > 0 for v in screen.values()):
        fail(f"{path}: screen {screen}")
    if frame is not None and dump["frame"] != frame:
        fail(f"{path}: frame {dump['frame']}, expected {frame}")
    if scene is not None and dump["scene"] != scene:
        fail(f"{path}: scene {dump['scene']}, expected {scene}")
    if not {"quit", "opened", "launched", "cursorVisible", "gate", "settings"} <= set(dump["app"]):
        fail(f"{path}: app keys {sorted(dump['app'])}")
    if set(dump["app"]["gate"]) != {"open", "answer", "lockedFor"}:
        fail(f"{path}: app.gate keys {sorted(dump['app']['gate'])}")
    if "bannerRect" not in dump["ads"]:
        fail(f"{path}: no ads.bannerRect")
    for o in dump["overlays"]:
        if not {"name", "visible"} <= set(o) or not set(o) <= {"name", "visible", "hit"}:
            fail(f"{path}: overlay entry keys {sorted(o)}")
    if not dump["objects"]:
        fail(f"{path}: no objects")
    for o in dump["objects"]:
        if not OBJECT <= set(o):
            fail(f"{path}: object {o.get('path')} lacks {sorted(OBJECT - set(o))}")
        for key in ("position", "rotation", "scale"):
            if len(o[key]) != 3:
                fail(f"{path}: object {o['path']}: {key} {o[key]}")
        for c in o["components"]:
            if set(c) != {"type", "enabled"}:
                fail(f"{path}: object {o['path']}: component {c}")
        if "hit" in o:
            h = o["hit"]
            inside = (set(h) == {"x", "y", "w", "h"} and h["w"] > 0 and h["h"] > 0 and h["x"] >= 0 and h["y"] >= 0
                      and h["x"] + h["w"] <= screen["width"] + 0.01 and h["y"] + h["h"] <= screen["height"] + 0.01)
            if not inside:
                fail(f"{path}: object {o['path']}: hit {h} not a rectangle on the {screen} screen")
    by_path = {o["path"]: o for o in dump["objects"]}
    for object_path, key, value in expected:
        if object_path not in by_path:
            fail(f"{path}: no object {object_path}")
        if by_path[object_path].get(key) != value:
            fail(f"{path}: object {object_path}: {key} {by_path[object_path].get(key)!r}, expected {value!r}")


def main(argv):
    split = argv.index("--")
    options, command = argv[:split], argv[split + 1:]
    expected_exit, error, dumps, clean_logs = 0, None, [], []
    i = 0
    while i < len(options):
        if options[i] == "--exit":
            expected_exit = int(options[i + 1])
        elif options[i] == "--error":
            error = options[i + 1]
        elif options[i] == "--dump":
            dumps.append([options[i + 1], None, None, []])
        elif options[i] == "--frame":
            dumps[-1][1] = int(options[i + 1])
        elif options[i] == "--scene":
            dumps[-1][2] = int(options[i + 1])
        elif options[i] == "--object":
            dumps[-1][3].append((options[i + 1], options[i + 2], json.loads(options[i + 3])))
            i += 2
        elif options[i] == "--clean-log":
            clean_logs.append(options[i + 1])
        else:
            fail(f"unknown option {options[i]}")
        i += 2
    run = subprocess.run(command, capture_output=True, text=True, timeout=300)
    if run.returncode != expected_exit:
        fail(f"exit status {run.returncode}, expected {expected_exit}; stderr: {run.stderr!r}")
    if error is not None:
        lines = run.stderr.splitlines()
        if len(lines) != 1 or error not in lines[0]:
            fail(f"expected one error line with {error!r}, got {run.stderr!r}")
    for path, frame, scene, expected in dumps:
        check_dump(path, frame, scene, expected)
    for path in clean_logs:
        try:
            with open(path) as f:
                errors = [line.rstrip() for line in f if " error:" in line]
        except OSError as e:
            fail(f"{path}: cannot read the log: {e}")
        if errors:
            fail(f"{path}: {len(errors)} error lines, the first: {errors[0]}")


if __name__ == "__main__":
    main(sys.argv[1:])
