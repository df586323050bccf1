#!/usr/bin/env python3
# Checks that the art covers the scenes: every frame a scene file names (a Sprite's "frame", "frames"
# and "rim", a SpriteAnimator clip's "frames") is drawn in the art folder (an SVG or an alias), and,
# given a built index, that each such frame is in it and all its PNGs stay within the size budget.
# Usage: check_frames.py --scenes assets/scenes --art assets/art [--index build/art/frames.json]
#                        [--budget-mb 8] [--list]
import argparse
import glob
import json
import os
import sys


def frames_used(scene_dir):
    """{frame name: sorted scene file names that use it}; raises ValueError for a bad scene file."""
    used = {}
    files = sorted(glob.glob(os.path.join(scene_dir, "*.json")))
    if not files:
        raise ValueError("%s: no scene files" % scene_dir)
    for path in files:
        name = os.path.basename(path)
        try:
            with open(path, encoding="utf-8") as f:
                scene = json.load(f)
        except json.JSONDecodeError as e:
            raise ValueError("%s: not valid JSON: %s" % (path, e))

        def add(frame):
            if isinstance(frame, str) and frame:
                used.setdefault(frame, set()).add(name)

        def walk(objects):
            for o in objects or []:
                for c in o.get("components", []) or []:
                    if c.get("type") == "Sprite":
                        add(c.get("frame"))
                        add(c.get("rim"))
                        for fr in c.get("frames", []) or []:
                            add(fr)
                    elif c.get("type") == "SpriteAnimator":
                        for clip in c.get("clips", []) or []:
                            for fr in clip.get("frames", []) or []:
                                add(fr)
                walk(o.get("children"))

        walk(scene.get("objects") if isinstance(scene, dict) else None)
    return {k: sorted(v) for k, v in used.items()}


def frames_drawn(art_dir):
    names = {n[:-4] for n in os.listdir(art_dir) if n.endswith(".svg")}
    aliases_path = os.path.join(art_dir, "aliases.json")
    if os.path.exists(aliases_path):
        with open(aliases_path, encoding="utf-8") as f:
            names |= {k for k in json.load(f) if not k.startswith("_")}
    return names


def main():
    ap = argparse.ArgumentParser(description="Lists frames the scenes use that the art lacks.")
    ap.add_argument("--scenes", required=True)
    ap.add_argument("--art", required=True)
    ap.add_argument("--index", help="built frames.json to check as well")
    ap.add_argument("--budget-mb", type=float, default=8.0, help="most PNG megabytes the index may use")
    ap.add_argument("--list", action="store_true", help="print every frame used, with its scenes")
    args = ap.parse_args()

    try:
        used = frames_used(args.scenes)
        drawn = frames_drawn(args.art)
    except (ValueError, OSError) as e:
        print("art check: %s" % e)
        return 2
    if args.list:
        for name in sorted(used, key=str.lower):
            print("%s: %s" % (name, ", ".join(used[name])))
    failed = False
    missing = sorted(set(used) - drawn, key=str.lower)
    for name in missing:
        print('missing art: frame "%s" used by %s' % (name, ", ".join(used[name])))
    failed |= bool(missing)

    if args.index:
        try:
            with open(args.index, encoding="utf-8") as f:
                frames = json.load(f)["frames"]
        except (OSError, ValueError, KeyError) as e:
            print("art check: %s: cannot read the frame index: %s" % (args.index, e))
            return 2
        base = os.path.dirname(args.index)
        for name in sorted(set(used) - set(frames) - set(missing), key=str.lower):
            print('not in the built index: frame "%s" (rebuild the art)' % name)
            failed = True
        textures = sorted({fr["texture"] for fr in frames.values()})
        total = 0
        for tex in textures:
            p = os.path.join(base, tex)
            if not os.path.exists(p):
                print('missing texture "%s" of the index' % p)
                failed = True
                continue
            total += os.path.getsize(p)
        print("art: %d frames used by scenes, %d textures, %.2f MB of PNG (budget %.1f MB)"
              % (len(used), len(textures), total / 1e6, args.budget_mb))
        if total > args.budget_mb * 1e6:
            print("over budget: %.2f MB of PNG is more than %.1f MB" % (total / 1e6, args.budget_mb))
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
