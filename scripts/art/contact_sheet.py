#!/usr/bin/env python3
# Contact sheet of the built art, for looking at every frame at once: each PNG of an art build drawn
# fitted into a labelled cell, written as one PNG through rsvg-convert. Looking only; no test uses it.
# Usage: contact_sheet.py --art build/art --out /tmp/sheet.png [--only PREFIX,...] [--cell 200] [--columns 10]
import argparse
import base64
import json
import os
import subprocess
import sys


def main():
    ap = argparse.ArgumentParser(description="Draws every frame of an art build on one sheet.")
    ap.add_argument("--art", required=True, help="folder with frames.json and the PNGs")
    ap.add_argument("--out", required=True)
    ap.add_argument("--only", default="", help="comma-separated name prefixes")
    ap.add_argument("--cell", type=int, default=200)
    ap.add_argument("--columns", type=int, default=10)
    ap.add_argument("--rsvg", default="rsvg-convert")
    args = ap.parse_args()

    with open(os.path.join(args.art, "frames.json"), encoding="utf-8") as f:
        frames = json.load(f)["frames"]
    prefixes = [p for p in args.only.split(",") if p]
    seen, names = set(), []
    for name in sorted(frames, key=str.lower):
        tex = frames[name]["texture"]
        if tex in seen or (prefixes and not any(name.startswith(p) for p in prefixes)):
            continue  # aliases share their texture: show it once
        seen.add(tex)
        names.append(name)
    cell, cols = args.cell, args.columns
    label = 18
    rows = (len(names) + cols - 1) // cols
    width, height = cols * cell, rows * (cell + label)
    parts = ['<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="%d" height="%d">'
             % (width, height), '<rect width="100%" height="100%" fill="#8a8494"/>']
    for i, name in enumerate(names):
        x, y = (i % cols) * cell, (i // cols) * (cell + label)
        fr = frames[name]
        w, h = fr["rect"][2], fr["rect"][3]
        s = min((cell - 8) / w, (cell - 8) / h)
        dw, dh = w * s, h * s
        with open(os.path.join(args.art, fr["texture"]), "rb") as f:
            data = base64.b64encode(f.read()).decode()
        parts.append('<rect x="%d" y="%d" width="%d" height="%d" fill="#f4f1f6"/>' % (x + 2, y + 2, cell - 4, cell - 4))
        parts.append('<image x="%.1f" y="%.1f" width="%.1f" height="%.1f" xlink:href="data:image/png;base64,%s"/>'
                     % (x + (cell - dw) / 2, y + (cell - dh) / 2, dw, dh, data))
        parts.append('<text x="%d" y="%d" font-family="sans-serif" font-size="13" fill="#ffffff" text-anchor="middle">'
                     '%s (%dx%d)</text>' % (x + cell / 2, y + cell + 13, name, w, h))
    parts.append("</svg>")
    sheet_svg = args.out + ".svg"
    with open(sheet_svg, "w", encoding="utf-8") as f:
        f.write("".join(parts))
    r = subprocess.run([args.rsvg, "--output", args.out, sheet_svg], capture_output=True, text=True)
    os.remove(sheet_svg)
    if r.returncode != 0:
        print("contact sheet: rsvg-convert failed: %s" % r.stderr.strip(), file=sys.stderr)
        return 1
    print("%s: %d frames" % (args.out, len(names)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
