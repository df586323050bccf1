#!/usr/bin/env python3
# Build step of the art: rasterises every assets/art/*.svg into one PNG per frame and writes the frame
# index frames.json that SpriteCollection reads. Frame name = file name without ".svg"; each SVG's
# size is in hundredths of a world unit, its data-pixels-per-unit (default 200) sets the resolution.
# Usage: build_art.py --src assets/art --out build/art [--rsvg rsvg-convert]
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys

DEFAULT_PPU = 200
SIZE_RE = re.compile(r'<svg\b[^>]*?\bwidth="([\d.]+)"[^>]*?\bheight="([\d.]+)"')
PPU_RE = re.compile(r'<svg\b[^>]*?\bdata-pixels-per-unit="(\d+)"')


def read_header(path):
    """(width, height, ppu) of an SVG in user units; raises ValueError naming what is wrong."""
    with open(path, encoding="utf-8") as f:
        head = f.read(4096)
    m = SIZE_RE.search(head)
    if not m:
        raise ValueError("%s: no width and height on <svg>" % path)
    p = PPU_RE.search(head)
    return float(m.group(1)), float(m.group(2)), int(p.group(1)) if p else DEFAULT_PPU


def rasterise(rsvg, svg_path, png_path, width_px, height_px):
    tmp = png_path + ".tmp"
    r = subprocess.run([rsvg, "--width", str(width_px), "--height", str(height_px), "--format", "png",
                        "--output", tmp, svg_path], capture_output=True, text=True)
    if r.returncode != 0:
        raise RuntimeError("%s: rsvg-convert failed: %s" % (svg_path, (r.stderr or "").strip().splitlines()[:1]))
    os.replace(tmp, png_path)


def main():
    ap = argparse.ArgumentParser(description="Rasterises the art SVGs and writes frames.json.")
    ap.add_argument("--src", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("--rsvg", default="rsvg-convert")
    args = ap.parse_args()

    os.makedirs(args.out, exist_ok=True)
    names = sorted(n[:-4] for n in os.listdir(args.src) if n.endswith(".svg"))
    jobs, frames = [], {}
    try:
        for name in names:
            svg_path = os.path.join(args.src, name + ".svg")
            w, h, ppu = read_header(svg_path)
            wpx, hpx = max(1, round(w * ppu / 100)), max(1, round(h * ppu / 100))
            png = name + ".png"
            frames[name] = {"texture": png, "rect": [0, 0, wpx, hpx], "pixelsPerUnit": ppu}
            png_path = os.path.join(args.out, png)
            # only what changed is drawn again
            if not os.path.exists(png_path) or os.path.getmtime(png_path) < os.path.getmtime(svg_path):
                jobs.append((svg_path, png_path, wpx, hpx))
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 4) as pool:
            for fut in [pool.submit(rasterise, args.rsvg, *j) for j in jobs]:
                fut.result()
    except (ValueError, RuntimeError, OSError) as e:
        print("art: %s" % e, file=sys.stderr)
        return 1

    aliases_path = os.path.join(args.src, "aliases.json")
    if os.path.exists(aliases_path):
        try:
            with open(aliases_path, encoding="utf-8") as f:
                aliases = json.load(f)
        except json.JSONDecodeError as e:
            print("art: %s: not valid JSON: %s" % (aliases_path, e), file=sys.stderr)
            return 1
        for alias, target in sorted(aliases.items()):
            if alias.startswith("_"):
                continue
            if target not in frames:
                print("art: %s: alias \"%s\" names no frame \"%s\"" % (aliases_path, alias, target), file=sys.stderr)
                return 1
            frames[alias] = dict(frames[target])

    index = {"pixelsPerUnit": DEFAULT_PPU, "frames": frames}
    tmp = os.path.join(args.out, "frames.json.tmp")
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(index, f, indent=1, sort_keys=True)
        f.write("\n")
    os.replace(tmp, os.path.join(args.out, "frames.json"))
    total = sum(os.path.getsize(os.path.join(args.out, n + ".png")) for n in names)
    print("art: %d frames (%d drawn), %.2f MB of PNG" % (len(frames), len(jobs), total / 1e6))
    return 0


if __name__ == "__main__":
    sys.exit(main())
