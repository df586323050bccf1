#!/usr/bin/env python3
# The web build's art: the shared art build (scripts/art/build_art.py) run with every frame's pixels
# per unit scaled down, so the download stays small; frames keep their size in world units. A phone
# in landscape shows about 80-120 pixels per world unit, well under the desktop's art resolution.
# Usage: web_art.py --scale S --src assets/art --out DIR [--rsvg rsvg-convert]
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts", "art"))
import build_art  # noqa: E402


def main():
    args = sys.argv[1:]
    if len(args) < 2 or args[0] != "--scale":
        print("usage: web_art.py --scale S --src DIR --out DIR [--rsvg PROGRAM]", file=sys.stderr)
        return 2
    try:
        scale = float(args[1])
    except ValueError:
        scale = 0
    if not 0 < scale <= 1:
        print("web art: --scale: expected a number above 0 and at most 1, got \"%s\"" % args[1], file=sys.stderr)
        return 2
    shared = build_art.read_header

    def scaled(path):
        width, height, ppu = shared(path)
        return width, height, max(1, round(ppu * scale))

    build_art.read_header = scaled
    sys.argv = [sys.argv[0]] + args[2:]
    return build_art.main()


if __name__ == "__main__":
    sys.exit(main())
