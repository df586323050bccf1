#!/usr/bin/env python3
# The web build's art: the shared art build (scripts/art/build_art.py) run with every frame's pixels
# per unit scaled down, so the download stays small; frames keep their size in world units. A phone
# in landscape shows about 80-120 pixels per world unit, well under the desktop's art resolution.
# Each drawn PNG is then re-compressed losslessly (optipng: same pixels, about a quarter fewer bytes).
# Usage: web_art.py --scale S --optipng PROGRAM --src assets/art --out DIR [--rsvg rsvg-convert]
import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "scripts", "art"))
import build_art  # noqa: E402


def main():
    args = sys.argv[1:]
    if len(args) < 4 or args[0] != "--scale" or args[2] != "--optipng":
        print("usage: web_art.py --scale S --optipng PROGRAM --src DIR --out DIR [--rsvg PROGRAM]", file=sys.stderr)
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

    optipng = args[3]
    draw = build_art.rasterise

    def drawn_small(rsvg, svg_path, png_path, width_px, height_px):
        raw = png_path + ".raw"
        draw(rsvg, svg_path, raw, width_px, height_px)
        tmp = png_path + ".tmp"
        r = subprocess.run([optipng, "-quiet", "-o2", "-strip", "all", "-clobber", "-out", tmp, raw],
                           capture_output=True, text=True)
        if r.returncode != 0:
            raise RuntimeError("%s: optipng failed: %s" % (svg_path, (r.stderr or "").strip().splitlines()[:1]))
        os.remove(raw)
        os.replace(tmp, png_path)

    build_art.read_header = scaled
    build_art.rasterise = drawn_small
    sys.argv = [sys.argv[0]] + args[4:]
    return build_art.main()


if __name__ == "__main__":
    sys.exit(main())
