#!/usr/bin/env python3
# Draws every sprite frame of the game as one SVG file per frame in assets/art/: the authoring tool
# of the game's look (bright flat pastels, soft outlines, friendly faces). The SVGs it writes are the
# art sources the build rasterises; edit this script and run it again rather than editing them.
# Usage: draw_art.py [--out DIR] [--check]   (--check: exit 1 when DIR differs from what it would write)
import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svg import (PAL, PLUM, INK, blob_path, circle, ellipse, face, group, light, line, line_of, mix, path,  # noqa: E402
                 poly, rect, shade, shine, smooth_closed, svg, f)

FRAMES = {}  # name -> (width, height, ppu or None, body function)

BACKGROUND_PPU = 80  # big, soft and always full screen: 80 px a unit keeps a phone sharp enough and memory low
CANVAS_PPU = 150  # overlay art: 1.5 pixels a canvas unit


def frame(name, w, h, ppu=None):
    def add(fn):
        FRAMES[name] = (w, h, ppu, fn)
        return fn
    return add


def variant(name, w, h, fn, ppu=None):
    FRAMES[name] = (w, h, ppu, fn)


FONT = 'font-family="Comfortaa" font-weight="700"'


def text(x, y, size, s, fill, stroke="#ffffff", sw=None, anchor="middle", extra=""):
    sw = size * 0.16 if sw is None else sw
    return ('<text x="%s" y="%s" font-size="%s" %s text-anchor="%s" fill="%s" stroke="%s" stroke-width="%s" '
            'stroke-linejoin="round" paint-order="stroke" %s>%s</text>'
            % (f(x), f(y), f(size), FONT, anchor, fill, stroke, f(sw), extra, s))


# ---------------------------------------------------------------- shared pieces

def pleats(x0, y0, x1, y1, top_w, bottom_w, n, color, sw=4):
    """Vertical fluting of a paper liner between its top (y0) and bottom (y1) edges."""
    cx = (x0 + x1) / 2
    out = []
    for i in range(1, n):
        t = i / n - 0.5
        out.append(line(cx + t * top_w, y0 + 6, cx + t * bottom_w, y1 - 6, color, sw, 'opacity="0.6"'))
    return "".join(out)


def liner(cx, top, bottom, top_w, bottom_w, fill, pleat_count=8, sw=6):
    """A cupcake liner: a trapezoid with a rounded bottom and pleats."""
    l0, r0 = cx - top_w / 2, cx + top_w / 2
    l1, r1 = cx - bottom_w / 2, cx + bottom_w / 2
    rr = 14
    d = ("M%s %s L%s %s L%s %s Q%s %s %s %s L%s %s Q%s %s %s %s Z"
         % (f(l0), f(top), f(r0), f(top), f(r1 + 2), f(bottom - rr), f(r1), f(bottom), f(r1 - rr), f(bottom),
            f(l1 + rr), f(bottom), f(l1), f(bottom), f(l1 - 2), f(bottom - rr)))
    return (path(d, fill, None, 0) + pleats(l0, top, r0, bottom, top_w, bottom_w, pleat_count, shade(fill, 0.3), sw * 0.7)
            + path(d, "none", line_of(fill), sw))


def dome(cx, base, top, half_w, fill, sw=6, drips=True):
    """A baked cake top: a soft dome whose lower edge laps over the liner."""
    h = base - top
    d = ("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s"
         % (f(cx - half_w), f(base), f(cx - half_w), f(base - h * 0.9), f(cx - half_w * 0.55), f(top), f(cx), f(top),
            f(cx + half_w * 0.55), f(top), f(cx + half_w), f(base - h * 0.9), f(cx + half_w), f(base)))
    # a scalloped lower edge
    n = 6
    for i in range(n, 0, -1):
        x0 = cx + half_w - (n - i) * 2 * half_w / n
        x1 = x0 - 2 * half_w / n
        d += " Q%s %s %s %s" % (f((x0 + x1) / 2), f(base + (16 if drips else 8)), f(x1), f(base))
    d += " Z"
    return path(d, fill, line_of(fill), sw) + shine(cx - half_w * 0.45, top + h * 0.35, half_w * 0.22, h * 0.12)


def sprinkles(cx, cy, rx, ry, n, seed, colors=None, size=6):
    colors = colors or [PAL["rose"], PAL["sky"], PAL["yellow"], PAL["mint"], PAL["lilac"], "#ffffff"]
    out = []
    for i in range(n):
        a = (i * 2.399 + seed) % (2 * math.pi)
        r = math.sqrt(((i * 0.618 + seed * 0.37) % 1.0))
        x, y = cx + rx * r * math.cos(a), cy + ry * r * math.sin(a)
        rot = (i * 47 + seed * 13) % 180
        out.append('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" transform="rotate(%s %s %s)"/>'
                   % (f(x - size), f(y - size * 0.35), f(size * 2), f(size * 0.7), f(size * 0.35),
                      colors[i % len(colors)], rot, f(x), f(y)))
    return "".join(out)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def soft_star(cx, cy, r, fill, sw=5):
    """A chubby five-pointed star with rounded tips."""
    pts = star_points(cx, cy, r, r * 0.52)
    return path(smooth_star(pts), fill, line_of(fill), sw)


def smooth_star(pts):
    # straight edges with rounded corners: quadratic joints at each point
    n = len(pts)
    d = ""
    for i in range(n):
        p, q, r = pts[i - 1], pts[i], pts[(i + 1) % n]
        a = (q[0] + (p[0] - q[0]) * 0.18, q[1] + (p[1] - q[1]) * 0.18)
        b = (q[0] + (r[0] - q[0]) * 0.18, q[1] + (r[1] - q[1]) * 0.18)
        d += ("M" if i == 0 else " L") + "%s %s Q%s %s %s %s" % (f(a[0]), f(a[1]), f(q[0]), f(q[1]), f(b[0]), f(b[1]))
    return d + " Z"


def heart_path(cx, cy, s):
    return ("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z"
            % (f(cx), f(cy + s * 0.9), f(cx - s * 1.3), f(cy + s * 0.1), f(cx - s * 0.75), f(cy - s * 0.95),
               f(cx), f(cy - s * 0.35), f(cx + s * 0.75), f(cy - s * 0.95), f(cx + s * 1.3), f(cy + s * 0.1),
               f(cx), f(cy + s * 0.9)))


def heart(cx, cy, s, fill, sw=5):
    return path(heart_path(cx, cy, s), fill, line_of(fill), sw)


def cherry(cx, cy, r, sw=5):
    return (path("M%s %s Q%s %s %s %s" % (f(cx), f(cy - r * 0.8), f(cx + r * 0.2), f(cy - r * 2.0), f(cx + r * 1.0),
                                          f(cy - r * 2.3)), "none", "#6fae5a", sw * 1.1)
            + path("M%s %s q%s %s %s %s q%s %s %s %s Z" % (f(cx + r * 0.9), f(cy - r * 2.25), f(r * 0.5), f(-r * 0.6),
                                                         f(r * 1.2), f(-r * 0.2), f(-r * 0.4), f(r * 0.6),
                                                         f(-r * 1.2), f(r * 0.2)), PAL["leaf"], "auto", sw * 0.8)
            + circle(cx, cy, r, PAL["cherry"], "auto", sw) + shine(cx - r * 0.35, cy - r * 0.35, r * 0.28, r * 0.2))


def strawberry(cx, cy, s, sw=5):
    d = ("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z"
         % (f(cx), f(cy + s), f(cx - s * 1.1), f(cy + s * 0.2), f(cx - s * 0.95), f(cy - s * 0.75), f(cx), f(cy - s * 0.7),
            f(cx + s * 0.95), f(cy - s * 0.75), f(cx + s * 1.1), f(cy + s * 0.2), f(cx), f(cy + s)))
    seeds = "".join(ellipse(cx + dx * s, cy + dy * s, s * 0.06, s * 0.1, "#fff2a8", None, 0)
                    for dx, dy in ((-0.45, -0.2), (0, -0.15), (0.45, -0.2), (-0.25, 0.2), (0.25, 0.2), (0, 0.55)))
    leaves = poly([(cx - s * 0.6, cy - s * 0.72), (cx - s * 0.2, cy - s * 0.9), (cx, cy - s * 1.15),
                   (cx + s * 0.2, cy - s * 0.9), (cx + s * 0.6, cy - s * 0.72), (cx, cy - s * 0.55)], PAL["leaf"], "auto", sw)
    return path(d, "#ff7f96", "auto", sw) + seeds + leaves + shine(cx - s * 0.4, cy - s * 0.3, s * 0.2, s * 0.12)


def cream_swirl(cx, base, w, h, fill, sw=6, tiers=3, skirt=True):
    """Piped cream: stacked soft pillows narrowing upward to a round dollop, base at y=base."""
    out = []
    tier_h = h / (tiers + 0.75)
    for i in range(tiers):
        tw = w * (1 - i * 0.24)
        y = base - i * tier_h
        top = y - tier_h * 1.3
        r = tier_h * 0.55
        d = "M%s %s" % (f(cx - tw / 2), f(y))
        d += " C%s %s %s %s %s %s" % (f(cx - tw / 2 - r * 0.4), f(y - r * 1.2), f(cx - tw / 2 + r * 0.3), f(top),
                                      f(cx - tw / 2 + r * 1.6), f(top))
        d += " L%s %s" % (f(cx + tw / 2 - r * 1.6), f(top))
        d += " C%s %s %s %s %s %s" % (f(cx + tw / 2 - r * 0.3), f(top), f(cx + tw / 2 + r * 0.4), f(y - r * 1.2),
                                      f(cx + tw / 2), f(y))
        bumps = max(3, 6 - i)
        for k in range(bumps):
            x0 = cx + tw / 2 - k * tw / bumps
            x1 = x0 - tw / bumps
            d += " Q%s %s %s %s" % (f((x0 + x1) / 2), f(y + tier_h * (0.34 if (skirt and i == 0) else 0.24)), f(x1), f(y))
        d += " Z"
        out.append(path(d, fill, line_of(fill), sw))
        out.append(shine(cx - tw * 0.24, y - tier_h * 0.8, tw * 0.13, tier_h * 0.15, -10, 0.55))
    # a round dollop on top
    ty = base - tiers * tier_h - tier_h * 0.05
    out.append(circle(cx, ty, tier_h * 0.62, fill, line_of(fill), sw))
    out.append(shine(cx - tier_h * 0.22, ty - tier_h * 0.2, tier_h * 0.2, tier_h * 0.13, -25, 0.7))
    return "".join(out)


def button_disc(cx, cy, r, fill, sw=None):
    """Round button: a lip underneath, a coloured disc with a white ring and a gloss."""
    sw = sw or r * 0.06
    return (circle(cx, cy + r * 0.07, r * 0.95, shade(fill, 0.35), None, 0)
            + circle(cx, cy, r * 0.92, fill, "#ffffff", r * 0.09)
            + circle(cx, cy, r * 0.975, "none", line_of(fill), sw * 0.6)
            + shine(cx - r * 0.35, cy - r * 0.48, r * 0.35, r * 0.16, -20, 0.45))


def tile(w, h, fill, r=None):
    """Square choice tile of the side panels."""
    r = r or w * 0.2
    s = w * 0.04
    return (rect(s, s * 1.6, w - 2 * s, h - 2.6 * s, r, shade(fill, 0.25), None, 0)
            + rect(s, s, w - 2 * s, h - 2.6 * s, r, fill, "#ffffff", s * 1.4)
            # A deep rim: the tile stands out 3:1 from the light panel it lies on.
            + rect(s * 0.4, s * 0.4, w - s * 0.8, h - 1.8 * s, r * 1.05, "none", mix(fill, PLUM, 0.72), s * 0.8))


def icon_ink(d, w):
    """A white pictogram with a soft plum outline."""
    return path(d, "#ffffff", PLUM, w)


# ---------------------------------------------------------------- kitchen (scene 1)

@frame("Milk", 130, 220)
def milk():
    body = rect(14, 64, 102, 148, 14, "#ffffff", None, 0)
    band = path("M14 150 H116 V198 Q116 212 102 212 H28 Q14 212 14 198 Z", PAL["sky"], None, 0)
    gable = poly([(14, 68), (40, 26), (90, 26), (116, 68)], PAL["blue"], "auto", 5)
    fin = rect(38, 10, 54, 20, 5, PAL["sky"], "auto", 5)
    drop = path("M65 160 C58 172 54 178 54 184 A11 11 0 0 0 76 184 C76 178 72 172 65 160 Z", "#ffffff", "auto", 4)
    outline = rect(14, 64, 102, 148, 14, "none", line_of(PAL["sky"]), 6)
    return (body + band + drop + gable + fin + outline + face(65, 108, 40)
            + shine(30, 95, 6, 22, 0, 0.8))


@frame("Baking", 140, 180)
def baking():
    c = PAL["pink"]
    body = rect(16, 40, 108, 130, 16, c, "auto", 6)
    label = rect(16, 122, 108, 34, 4, "#ffffff", None, 0)
    cloud = path(blob_path(70, 139, 24, 10, 5, 0.18), PAL["cream"], "auto", 3)
    lid = ellipse(70, 40, 56, 16, light(c, 0.35), "auto", 6)
    lid2 = ellipse(70, 36, 44, 10, light(c, 0.6), None, 0)
    return (body + label + cloud + circle(40, 139, 4, PAL["yellow"], None, 0) + circle(100, 137, 4, PAL["sky"], None, 0)
            + rect(16, 40, 108, 130, 16, "none", line_of(c), 6) + lid + lid2 + face(70, 88, 40, cheeks=True)
            + shine(30, 130, 5, 18, 0, 0.6))


def flour_sack(opened):
    c = "#f6e7cf"
    if opened:
        body = path("M30 70 C20 110 14 160 24 190 Q30 204 48 204 H142 Q160 204 166 190 C176 160 170 110 160 70 "
                    "Q95 86 30 70 Z", c, "auto", 6)
        mouth = ellipse(95, 70, 66, 16, "#fffaf0", "auto", 6)
        spill = path(blob_path(95, 44, 50, 24, 6, 0.22), "#ffffff", "auto", 4, 'opacity="0.95"')
        puffs = "".join(circle(x, y, r, "#ffffff", "auto", 3) for x, y, r in ((40, 22, 12), (150, 26, 10), (96, 12, 9)))
        mood = "open"
        top = spill + puffs + mouth + ellipse(95, 70, 52, 9, "#fffdf7", None, 0)
    else:
        body = path("M36 60 C18 100 12 160 22 190 Q28 204 46 204 H144 Q162 204 168 190 C178 160 172 100 154 60 "
                    "Q95 76 36 60 Z", c, "auto", 6)
        top = (path("M46 62 C50 40 62 26 70 18 Q95 30 120 18 C128 26 140 40 144 62 Q95 76 46 62 Z", c, "auto", 6)
               + path("M62 52 Q95 64 128 52", "none", PAL["rose"], 9) + circle(95, 58, 9, PAL["rose"], "auto", 4))
        mood = "happy"
    wheat = ("".join(ellipse(95 + dx, 176 + dy, 6, 10, PAL["gold"], "auto", 3, 'transform="rotate(%d %d %d)"'
                             % (ang, 95 + dx, 176 + dy))
                     for dx, dy, ang in ((-10, -4, -30), (10, -4, 30), (-9, 10, -30), (9, 10, 30), (0, -14, 0)))
             + line(95, 170, 95, 198, mix(PAL["gold"], PLUM, 0.4), 4))
    return body + top + wheat + face(95, 128, 50, mood) + shine(42, 130, 7, 26, 0, 0.7)


@frame("Flour-1", 190, 210)
def flour1():
    return flour_sack(False)


@frame("Flour-2", 190, 210)
def flour2():
    return flour_sack(True)


@frame("Salt", 100, 180)
def salt():
    glass = "#eef6ff"
    body = path("M22 70 Q14 120 20 160 Q22 174 38 174 H62 Q78 174 80 160 Q86 120 78 70 Z", glass, "auto", 6)
    grains = path("M21 120 Q50 112 80 120 Q84 140 80 160 Q78 174 62 174 H38 Q22 174 20 160 Q16 140 21 120 Z",
                  "#ffffff", None, 0)
    cap = path("M20 72 Q20 30 50 26 Q80 30 80 72 Z", PAL["steel"], "auto", 6)
    holes = "".join(circle(x, y, 3.5, shade(PAL["steel"], 0.45), None, 0) for x, y in ((40, 42), (50, 36), (60, 42), (50, 50)))
    ring = rect(16, 64, 68, 14, 6, PAL["teal"], "auto", 5)
    return (body + grains + path("M22 70 Q14 120 20 160 Q22 174 38 174 H62 Q78 174 80 160 Q86 120 78 70 Z", "none",
                                 line_of(glass), 6)
            + cap + holes + ring + face(50, 118, 34) + shine(30, 105, 4, 14, 0, 0.9))


@frame("Sugar-Jar", 140, 160)
def sugar_jar():
    g = "#f1e9ff"
    body = path("M22 68 Q10 110 22 144 Q28 156 46 156 H94 Q112 156 118 144 Q130 110 118 68 Z", g, "auto", 6)
    rim = ellipse(70, 68, 54, 11, light(PAL["lilac"], 0.3), "auto", 6)
    label = path(heart_path(70, 132, 10), PAL["rose"], "auto", 3)
    return body + rim + label + face(70, 106, 40) + shine(34, 104, 5, 18, 0, 0.8)


@frame("Sugar-Heap", 110, 80)
def sugar_heap():
    d = "M6 44 C14 20 36 4 55 4 C74 4 96 20 104 44 Q55 54 6 44 Z"
    sparkles = "".join(circle(x, y, r, c, None, 0) for x, y, r, c in
                       ((36, 26, 3, PAL["sky"]), (60, 16, 3.5, PAL["rose"]), (78, 30, 3, PAL["yellow"]),
                        (50, 36, 2.5, PAL["lilac"]), (24, 38, 2.5, PAL["mint"])))
    return path(d, "#ffffff", line_of(PAL["lavender"]), 5) + sparkles + shine(40, 16, 10, 5, -20, 0.9)


@frame("Butter-Plate", 200, 60)
def butter_plate():
    return (ellipse(100, 32, 94, 24, PAL["sky"], "auto", 5) + ellipse(100, 27, 76, 15, light(PAL["sky"], 0.55), None, 0)
            + path("M20 38 Q100 60 180 38", "none", "#ffffff", 4, 'opacity="0.6"'))


def butter_block(x, y, w, h, d, sw=5, with_face=True):
    c = PAL["butter"]
    top = poly([(x, y + d), (x + d * 0.8, y), (x + w, y), (x + w - d * 0.8, y + d)], light(c, 0.5), "auto", sw)
    side = poly([(x + w - d * 0.8, y + d), (x + w, y), (x + w, y + h - d), (x + w - d * 0.8, y + h)], shade(c, 0.12), "auto", sw)
    front = rect(x, y + d, w - d * 0.8, h - d, 5, c, "auto", sw)
    out = top + side + front
    if with_face:
        out += face(x + (w - d * 0.8) / 2, y + d + (h - d) * 0.42, (w - d * 0.8) * 0.36)
    return out


@frame("Butter", 130, 80)
def butter():
    return butter_block(8, 6, 114, 70, 22)


@frame("Butter-Piece", 60, 50)
def butter_piece():
    return butter_block(5, 5, 50, 40, 12, 4, False) + shine(16, 26, 3, 6, 0, 0.7)


@frame("Egg-Box", 380, 100)
def egg_box():
    c = "#f7d7de"
    body = path("M8 36 H372 L360 88 Q358 96 348 96 H32 Q22 96 20 88 Z", c, "auto", 6)
    cups = "".join(ellipse(x, 38, 62, 14, shade(c, 0.2), "auto", 5) for x in (80, 300))
    ridge = "".join(path("M%d 52 Q%d 70 %d 88" % (x, x + 8, x), "none", shade(c, 0.3), 4) for x in (150, 230))
    hearts = heart(136, 66, 10, PAL["rose"], 3) + heart(244, 66, 10, PAL["rose"], 3)
    return body + cups + hearts + face(190, 66, 56) + shine(40, 60, 6, 14, 0, 0.6)


def egg_shape(cx, cy, rx, ry):
    return ("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z"
            % (f(cx), f(cy - ry), f(cx + rx * 1.05), f(cy - ry), f(cx + rx * 1.05), f(cy + ry), f(cx), f(cy + ry),
               f(cx - rx * 1.05), f(cy + ry), f(cx - rx * 1.05), f(cy - ry), f(cx), f(cy - ry)))


@frame("egg-0", 100, 130)
def egg0():
    c = "#fff4e4"
    return (path(egg_shape(50, 66, 44, 60), c, "auto", 6) + face(50, 78, 36) + shine(30, 40, 7, 14, -20, 0.9))


@frame("egg-1", 100, 130)
def egg1():
    c = "#fff4e4"
    zig = "L92 66 L80 58 L68 70 L56 58 L44 70 L32 58 L20 70 L8 62"
    top = path("M8 62 C8 26 28 6 50 6 C72 6 92 26 92 66 " + zig[zig.index("L80"):] + " Z", c, "auto", 6,
               'transform="translate(4 8) rotate(-16 50 60) scale(0.9)"')
    bottom = path("M8 74 L20 82 L32 70 L44 82 L56 70 L68 82 L80 70 L92 78 C92 110 72 126 50 126 C28 126 8 110 8 74 Z",
                  c, "auto", 6)
    yolk = path("M30 82 Q50 70 70 82 Q74 96 66 104 Q62 112 56 104 Q50 96 44 104 Q36 110 32 100 Q26 92 30 82 Z",
                PAL["gold"], "auto", 4)
    return top + bottom + yolk + face(50, 104, 30, "open")


@frame("Egg-In", 100, 70)
def egg_in():
    white = path(blob_path(50, 36, 44, 28, 5, 0.1), "#ffffff", line_of(PAL["cream"]), 4)
    yolk = circle(50, 34, 19, PAL["gold"], "auto", 4)
    return white + yolk + face(50, 33, 14, "happy", cheeks=False) + shine(44, 24, 5, 3, -20, 0.8)


@frame("Milk-In", 360, 90)
def milk_in():
    return (ellipse(180, 45, 172, 38, "#fffdf7", line_of(PAL["cream"]), 4)
            + ellipse(150, 36, 70, 10, "#ffffff", None, 0, 'opacity="0.9"')
            + "".join(circle(x, y, r, "#ffffff", line_of(PAL["cream"]), 3) for x, y, r in ((60, 40, 8), (290, 50, 6), (230, 30, 5))))


@frame("Flour-In", 200, 80)
def flour_in():
    return (path("M6 66 C20 30 60 10 100 10 C140 10 180 30 194 66 Q100 82 6 66 Z", "#fffaf0", line_of(PAL["cream"]), 4)
            + shine(70, 30, 22, 7, -10, 0.9))


@frame("Sugar-In", 160, 60)
def sugar_in():
    sparkles = "".join(circle(x, y, 2.5, c, None, 0) for x, y, c in
                       ((50, 30, PAL["sky"]), (80, 18, PAL["rose"]), (110, 32, PAL["yellow"]), (70, 40, PAL["lilac"])))
    return (path("M6 50 C20 24 50 8 80 8 C110 8 140 24 154 50 Q80 62 6 50 Z", "#ffffff", line_of(PAL["lavender"]), 4)
            + sparkles)


@frame("Bowl", 520, 280)
def bowl():
    c = PAL["sky"]
    body = path("M10 70 C14 180 110 268 260 268 C410 268 506 180 510 70 Z", c, "auto", 7)
    foot = path("M190 262 Q260 282 330 262 L322 276 Q260 288 198 276 Z", shade(c, 0.15), "auto", 5)
    dots = "".join(circle(x, y, r, "#ffffff", None, 0, 'opacity="0.7"') for x, y, r in
                   ((80, 130, 10), (130, 200, 8), (390, 200, 8), (440, 130, 10), (190, 238, 6), (330, 238, 6)))
    rim = ellipse(260, 70, 252, 58, light(c, 0.45), "auto", 7)
    inner = ellipse(260, 72, 222, 46, shade(c, 0.25), None, 0)
    return (foot + body + dots + rim + inner + face(260, 168, 88) + shine(70, 110, 14, 34, -30, 0.5))


@frame("Mix-0", 420, 120)
def mix0():
    return (ellipse(210, 62, 200, 44, shade(PAL["sky"], 0.32), None, 0)
            + ellipse(210, 74, 160, 26, shade(PAL["sky"], 0.4), None, 0, 'opacity="0.6"'))


def mix_frame(step):
    """Batter stirred step of 8: lumps of milk, flour, egg and butter melt into one smooth batter."""
    t = step / 8
    base = mix("#fff8ec", PAL["batter"], t)
    out = [ellipse(210, 60, 202, 46, base, line_of(PAL["batter"]), 5)]
    lumps = [("#ffffff", 12), (PAL["gold"], 9), (PAL["butter"], 8), ("#fffaf0", 10)]
    n = round(14 * (1 - t))
    for i in range(n):
        c, r = lumps[i % 4]
        a = i * 2.1 + step * 0.7
        rr = 0.25 + 0.7 * ((i * 0.37) % 1)
        x, y = 210 + 170 * rr * math.cos(a), 60 + 34 * rr * math.sin(a)
        out.append(ellipse(x, y, r * (1.4 - t * 0.6), r * 0.6, c, None, 0))
    # the stirring swirl turns a little each step and grows smoother
    ang = step * 40
    sw = 5 + 3 * t
    swirl_c = mix("#ffffff", shade(PAL["batter"], 0.15), t)
    out.append(path("M150 60 C150 35 270 35 270 60 C270 80 180 82 185 62 C188 48 235 50 232 62", "none", swirl_c, sw,
                    'opacity="0.8" transform="rotate(%d 210 60) scale(1 1)"' % (ang % 360 if t < 1 else 0)))
    if step == 8:
        out.append(shine(150, 44, 50, 8, -4, 0.55))
    return "".join(out)


for _i in range(1, 9):
    variant("Mix-%d" % _i, 420, 120, (lambda s: (lambda: mix_frame(s)))(_i))


def spoon(with_batter):
    wood = PAL["wood"]
    handle = rect(34, 6, 22, 220, 11, wood, "auto", 5)
    head = ellipse(45, 270, 40, 62, wood, "auto", 6)
    cup = ellipse(45, 274, 28, 46, shade(wood, 0.12), None, 0)
    out = handle + head + cup
    if with_batter:
        out += path("M12 266 C10 300 26 334 45 334 C64 334 80 300 78 266 C70 280 64 268 58 282 C52 296 46 276 40 290 "
                    "C34 300 28 276 20 286 Z", PAL["batter"], "auto", 4)
    return out + face(45, 262, 30, "happy" if not with_batter else "closed") + shine(40, 60, 3, 30, 0, 0.6)


@frame("Spoon-1", 90, 340)
def spoon1():
    return spoon(False)


@frame("Spoon-2", 90, 340)
def spoon2():
    return spoon(True)


@frame("Shelf", 360, 30)
def shelf():
    return rect(4, 4, 352, 22, 11, PAL["wood"], "auto", 5) + path("M20 10 H340", "none", light(PAL["wood"], 0.45), 4)


# The kitchen's two foreground side pieces hide the used containers that slide off to x = +-8. Both
# are 10.4 units tall; the scene places the fridge's inner edge at x 6.78 and the pantry's at -8.3,
# with the tea towel on its rail reaching in to -6.6 where the containers leaving left end up. On a
# 16:9 screen only the inner 2.1 units of the fridge and 0.6 of the pantry show, so their details
# sit near the inner edges.
SIDE_PPU = 100


@frame("Kitchen-Fridge", 480, 1040, SIDE_PPU)
def kitchen_fridge():
    c = "#d6ebff"
    edge = line_of(c)
    out = [rect(4, -40, 560, 1120, 44, c, edge, 8)]
    # the freezer above, the big door below; the inner edge shows a sliver of the fridge's side
    out.append(rect(4, -40, 26, 1120, 12, shade(c, 0.12), None, 0) + line(30, 0, 30, 1040, edge, 5))
    for top, bottom in ((-30, 350), (372, 968)):
        out.append(rect(42, top, 500, bottom - top, 30, light(c, 0.35), edge, 6))
        out.append(rect(88, top + 40, 16, bottom - top - 80, 8, "#ffffff", None, 0, 'opacity="0.6"'))
    out.append(rect(62, 214, 26, 116, 13, "#ffffff", edge, 5) + rect(62, 392, 26, 190, 13, "#ffffff", edge, 5))
    # magnets and a child's drawing of a cupcake, where a 16:9 screen still shows them
    out.append(heart(150, 110, 22, PAL["rose"], 5) + soft_star(176, 250, 26, PAL["yellow"], 5))
    paper = group([rect(-44, -56, 88, 112, 8, "#ffffff", line_of(PAL["grey"]), 5),
                   liner(0, 6, 40, 48, 34, PAL["mint"], 4, 4),
                   path("M-28 8 C-30 -22 -10 -34 0 -34 C10 -34 30 -22 28 8 Z", PAL["pink"], "auto", 4),
                   circle(0, -38, 6, PAL["cherry"], "auto", 3)], "translate(150 500) rotate(-6)")
    out.append(paper + circle(146, 446, 11, PAL["sky"], "auto", 4))
    out.append(circle(120, 680, 16, PAL["mint"], "auto", 5) + circle(190, 640, 14, PAL["lilac"], "auto", 5))
    # a shopping list further in, for wider screens
    note = group([rect(-50, -70, 100, 140, 6, PAL["butter"], "auto", 5)]
                 + [line(-32, y, 30, y, shade(PAL["butter"], 0.35), 5) for y in (-36, -12, 12, 36)],
                 "translate(320 180) rotate(5)")
    out.append(note + circle(322, 112, 11, PAL["coral"], "auto", 4))
    # the grille at the foot
    out.append(rect(42, 986, 500, 70, 18, shade(c, 0.2), edge, 6)
               + "".join(line(x, 1004, x, 1034, shade(c, 0.4), 6) for x in range(80, 480, 40)))
    return "".join(out)


@frame("Kitchen-Pantry", 520, 1040, SIDE_PPU)
def kitchen_pantry():
    c = "#eadcff"
    edge = line_of(c)
    out = [rect(-60, -40, 390, 1120, 44, c, edge, 8)]
    out.append(rect(304, -40, 26, 1120, 12, shade(c, 0.12), None, 0) + line(304, 0, 304, 1040, edge, 5))
    for top, bottom, knob in ((-30, 470, 410), (490, 1070, 560)):
        out.append(rect(-40, top, 336, bottom - top, 30, light(c, 0.35), edge, 6))
        out.append(rect(10, top + 60, 236, bottom - top - 120, 22, "none", shade(c, 0.2), 5))
        out.append(circle(280, knob, 12, PAL["wood"], "auto", 5))
    out.append(heart(125, 200, 26, PAL["pink"], 5) + heart(125, 760, 20, PAL["mint"], 5))
    # a tea towel over a rail on the pantry's side
    towel = "#fff8fb"
    stripe = PAL["pink"]
    out.append(rect(300, 352, 206, 18, 9, PAL["steel"], "auto", 5) + circle(505, 361, 11, PAL["steel"], "auto", 5))
    step = (498 - 326) / 7
    hem = "".join(" Q%s 606 %s 588" % (f(498 - (i + 0.5) * step), f(498 - (i + 1) * step)) for i in range(7))
    body = "M326 356 Q326 346 338 346 H486 Q498 346 498 356 V588" + hem + " Z"
    out.append(path(body, towel, line_of(stripe), 6))
    for y in (400, 424, 520, 544):
        out.append(rect(329, y, 168, 12, 0, stripe, None, 0, 'opacity="0.75"'))
    out.append(path("M326 372 H498", "none", line_of(stripe), 5, 'opacity="0.5"'))
    out.append(heart(411, 472, 16, PAL["rose"], 4) + shine(350, 450, 6, 30, 0, 0.7))
    out.append(path(body, "none", line_of(stripe), 6))
    return "".join(out)


# ---------------------------------------------------------------- moulds (scene 2)

@frame("Tray", 920, 260)
def tray():
    c = "#f4b6c9"
    return (rect(4, 96, 60, 44, 20, c, "auto", 6) + rect(856, 96, 60, 44, 20, c, "auto", 6)
            + rect(40, 70, 840, 170, 34, shade(c, 0.15), "auto", 7)
            + rect(40, 60, 840, 150, 34, c, "auto", 7)
            + rect(62, 78, 796, 112, 24, light(c, 0.3), None, 0)
            + shine(160, 84, 90, 6, 0, 0.6))


@frame("Mould", 190, 170)
def mould():
    c = PAL["mint"]
    return (liner(95, 70, 166, 176, 126, c, 7)
            + ellipse(95, 70, 88, 22, light(c, 0.4), "auto", 6)
            + ellipse(95, 72, 74, 15, mix(c, "#7a8f88", 0.35), None, 0))


@frame("Batter", 160, 120)
def batter():
    return (ellipse(80, 34, 74, 16, PAL["batter"], line_of(PAL["batter"]), 4)
            + shine(58, 30, 20, 4, -5, 0.7))


@frame("Batter-Top", 170, 100)
def batter_top():
    c = PAL["batter"]
    d = "M8 80 C6 40 40 10 85 10 C130 10 164 40 162 80 Q148 94 128 86 Q106 96 85 88 Q64 96 42 86 Q22 94 8 80 Z"
    return path(d, c, "auto", 5) + shine(55, 36, 22, 9, -20, 0.7)


@frame("Pipe", 150, 260)
def pipe():
    c = PAL["pink"]
    bag = path("M10 40 Q75 10 140 40 L92 212 Q75 222 58 212 Z", c, "auto", 6)
    stripes = "".join(path("M%s 60 L%s 200" % (x0, x1), "none", light(c, 0.5), 5) for x0, x1 in ((46, 66), (104, 84)))
    twist = path("M40 34 Q75 0 110 34 Q90 44 75 40 Q60 44 40 34 Z", shade(c, 0.12), "auto", 5)
    nozzle = path("M56 206 H94 L82 256 Q75 260 68 256 Z", PAL["steel"], "auto", 5)
    ridges = line(70, 214, 72, 250, shade(PAL["steel"], 0.35), 3) + line(80, 214, 78, 250, shade(PAL["steel"], 0.35), 3)
    return bag + stripes + twist + nozzle + ridges + face(75, 96, 46) + shine(36, 70, 6, 22, -16, 0.6)


@frame("Hand", 130, 130)
def hand():
    skin = "#ffd8c2"
    sleeve = PAL["sky"]
    # the fingertip is the point that is meant: about a third from the left, at the top
    finger = rect(30, 6, 28, 78, 14, skin, "auto", 5)
    fist = path("M34 56 H104 Q120 56 120 76 V96 Q120 120 94 122 H58 Q34 122 32 98 Z", skin, "auto", 5)
    knuckles = "".join(path("M%d 58 Q%d 72 %d 86" % (x, x + 4, x), "none", shade(skin, 0.3), 4) for x in (68, 86, 102))
    thumb = path("M36 84 Q14 82 14 98 Q16 112 40 110 Z", skin, "auto", 5)
    nail = rect(36, 12, 16, 14, 7, light(skin, 0.55), None, 0)
    cuff = rect(86, 98, 40, 28, 10, sleeve, "auto", 5)
    return fist + knuckles + finger + nail + thumb + cuff


# ---------------------------------------------------------------- oven (scene 3)

def oven(open_door):
    c = "#ffc2b4"
    body = rect(8, 8, 844, 512, 46, c, "auto", 8)
    feet = rect(70, 510, 90, 26, 12, shade(c, 0.3), "auto", 5) + rect(700, 510, 90, 26, 12, shade(c, 0.3), "auto", 5)
    panel = rect(680, 40, 150, 468, 30, light(c, 0.45), "auto", 6)
    top_face = face(345, 52, 84, "happy" if not open_door else "open")
    cavity_box = (40, 100, 612, 394)
    if open_door:
        x, y, w, h = cavity_box
        door = (rect(x, y, w, h, 30, "#7b4f5e", "auto", 7)
                + rect(x + 20, y + 20, w - 40, h - 40, 22, "#9c6574", None, 0)
                + ellipse(x + w / 2, y + 40, 44, 16, "#fff1b0", "auto", 4)

                + rect(x + 34, 342, w - 68, 10, 5, "#d9c2cc", "auto", 4)
                + "".join(line(x + 60 + i * 70, 346, x + 60 + i * 70 + 10, 352, "#bfa5b1", 3) for i in range(8))
                + rect(2, y + 20, 30, h - 40, 12, shade(c, 0.1), "auto", 5))
    else:
        x, y, w, h = cavity_box
        glass = "#bfe3ff"
        door = (rect(x, y, w, h, 30, shade(c, 0.08), "auto", 7)
                + rect(x + 34, y + 34, w - 110, h - 68, 24, glass, "auto", 6)
                + path("M%d %d L%d %d L%d %d L%d %d Z" % (x + 70, y + 300, x + 230, y + 60, x + 290, y + 60, x + 130, y + 300),
                       "#ffffff", None, 0, 'opacity="0.45"')
                + path("M%d %d L%d %d L%d %d L%d %d Z" % (x + 180, y + 300, x + 340, y + 60, x + 370, y + 60, x + 210, y + 300),
                       "#ffffff", None, 0, 'opacity="0.35"')
                + rect(x + w - 56, y + 120, 26, 170, 13, PAL["steel"], "auto", 5))
    return feet + body + panel + door + top_face


@frame("Microwave-Open", 860, 540)
def microwave_open():
    return oven(True)


@frame("Microwave-Close", 860, 540)
def microwave_close():
    return oven(False)


def tray_of_cakes(baked):
    c = "#f4b6c9"
    out = [rect(6, 96, 368, 48, 20, shade(c, 0.15), "auto", 5), rect(6, 88, 368, 46, 20, c, "auto", 5)]
    liners = [PAL["mint"], PAL["sky"], PAL["lilac"], PAL["yellow"]]
    for i in range(4):
        cx = 52 + i * 92
        out.append(liner(cx, 70, 122, 84, 62, liners[i], 5, 4))
        if baked:
            out.append(dome(cx, 74, 14, 46, PAL["golden"], 4))
            out.append(face(cx, 50, 26))
        else:
            out.append(ellipse(cx, 68, 40, 13, PAL["batter"], "auto", 4))
    return "".join(out)


@frame("Bef-Bake", 380, 150)
def bef_bake():
    return tray_of_cakes(False)


@frame("Aft-Bake", 380, 150)
def aft_bake():
    return tray_of_cakes(True)


@frame("Glow", 240, 240)
def glow():
    return ('<circle cx="120" cy="120" r="118" fill="url(#g)"/>'
            + "".join(path("M120 120 L%s %s" % (f(120 + 112 * math.cos(a)), f(120 + 112 * math.sin(a))), "none",
                           "#fff6c0", 10, 'opacity="0.5"') for a in [i * math.pi / 6 for i in range(12)]))


@frame("Knob", 140, 140)
def knob():
    c = PAL["yellow"]
    ridges = path(blob_path(70, 70, 62, 62, 12, 0.06), shade(c, 0.1), "auto", 5)
    return (ridges + circle(70, 70, 46, c, "auto", 5) + rect(62, 22, 16, 44, 8, PAL["rose"], "auto", 4)
            + shine(52, 50, 14, 8, -30, 0.6))


@frame("Dial", 140, 140)
def dial():
    out = [circle(70, 70, 64, "#ffffff", line_of(PAL["lilac"]), 6)]
    colors = [PAL["mint"], PAL["sky"], PAL["lilac"], PAL["pink"]]
    for i in range(12):
        a = math.radians(i * 30 - 90)
        out.append(circle(70 + 50 * math.cos(a), 70 + 50 * math.sin(a), 6 if i % 3 == 0 else 3.5, colors[i % 4], None, 0))
    out.append(circle(70, 70, 9, PAL["rose"], "auto", 3))
    return "".join(out)


@frame("Needle", 18, 72)
def needle():
    return path("M9 2 L16 58 Q16 70 9 70 Q2 70 2 58 Z", PAL["rose"], "auto", 3)


@frame("Oven-Button", 120, 80)
def oven_button():
    c = PAL["mint"]
    return (rect(6, 12, 108, 62, 24, shade(c, 0.3), None, 0) + rect(6, 6, 108, 62, 24, c, "auto", 5)
            + circle(60, 37, 14, "#ffffff", "auto", 4) + shine(34, 20, 14, 5, 0, 0.6))


@frame("Bar-Back", 560, 70)
def bar_back():
    return (rect(5, 5, 550, 60, 30, "#7b5a78", "#ffffff", 7) + rect(2, 2, 556, 66, 33, "none", PLUM, 3))


@frame("Bar-Fill", 520, 50)
def bar_fill():
    stripes = "".join(path("M%d 4 L%d 4 L%d 46 L%d 46 Z" % (x, x + 18, x - 6, x - 24), "#ffffff", None, 0, 'opacity="0.35"')
                      for x in range(30, 520, 44))
    return (rect(3, 3, 514, 44, 22, PAL["rose"], None, 0) + stripes + shine(140, 14, 110, 4, 0, 0.5)
            + rect(3, 3, 514, 44, 22, "none", line_of(PAL["rose"]), 4))


# ---------------------------------------------------------------- cupcakes, toppings (scenes 4 to 6)

CAKES = [  # dome, liner, topping of the dome
    (PAL["cake"], PAL["pink"], "sprinkles"),
    (PAL["choc"], PAL["mint"], "chips"),
    ("#ffb0b8", PAL["sky"], "dots"),
    ("#d9c4ff", PAL["yellow"], "stars"),
    ("#c6ecb0", PAL["lilac"], "hearts"),
    ("#ffd9a0", PAL["teal"], "berries"),
]


def cupcake(i, w=340, h=300, sw=7):
    dome_c, liner_c, deco = CAKES[i]
    sx, sy = w / 340, h / 300
    out = [liner(170, 125, 292, 300, 230, liner_c, 9, sw), dome(170, 140, 10, 164, dome_c, sw)]
    if deco == "sprinkles":
        out.append(sprinkles(170, 72, 110, 34, 16, 3, size=7))
    elif deco == "chips":
        out.append("".join(ellipse(170 + dx, 72 + dy, 9, 6, PAL["chocdark"], None, 0)
                           for dx, dy in ((-90, 20), (-40, -10), (10, 26), (60, -6), (100, 28), (-10, -34), (40, 50), (-70, 48))))
    elif deco == "dots":
        out.append("".join(circle(170 + dx, 72 + dy, 8, "#ffffff", None, 0, 'opacity="0.9"')
                           for dx, dy in ((-90, 22), (-40, -12), (14, 26), (64, -8), (104, 30), (-8, -36), (40, 52), (-64, 50))))
    elif deco == "hearts":
        out.append("".join(heart(170 + dx, 72 + dy, 10, "#ff9ec0", 0)
                           for dx, dy in ((-88, 24), (-34, -14), (24, 28), (80, -4), (-10, 50), (98, 38))))
    elif deco == "berries":
        out.append("".join(circle(170 + dx, 72 + dy, 10, "#7d8cf0", line_of("#7d8cf0"), 3)
                           + circle(166 + dx, 68 + dy, 3, "#ffffff", None, 0)
                           for dx, dy in ((-86, 22), (-36, -12), (16, 26), (66, -8), (104, 30), (-12, 48), (46, 50))))
    else:
        out.append("".join(path(smooth_star(star_points(170 + dx, 72 + dy, 11, 5.5)), "#fff6c0", None, 0)
                           for dx, dy in ((-88, 22), (-30, -16), (30, 30), (84, -2), (-14, 48), (100, 40))))
    body = "".join(out)
    return group([body], "scale(%s %s)" % (f(sx), f(sy))) if (sx, sy) != (1, 1) else body


for _i in range(len(CAKES)):
    variant("Cupcake-%d" % _i, 340, 300, (lambda k: (lambda: cupcake(k)))(_i))

# vanilla, strawberry, chocolate, mint, blueberry, lemon, grape
CREAMS = ["#fffaf2", "#ffc4d6", "#dcae8e", "#b9f0d6", "#cfe0ff", "#fff0a0", "#dcbcff"]


def cream(i):
    c = CREAMS[i]
    return cream_swirl(195, 196, 380, 200, c, 7, 3) + sprinkles(195, 130, 120, 40, 10, i + 1, size=6)


for _i in range(len(CREAMS)):
    variant("Cream-%d" % _i, 390, 220, (lambda k: (lambda: cream(k)))(_i))


def dollop(i):
    # no dark outline: stamps laid one over another merge into one smooth trail of cream
    c = CREAMS[i]
    return (circle(37.5, 39, 33, shade(c, 0.12), None, 0) + circle(37.5, 36.5, 32, c, None, 0)
            + circle(37.5, 34, 20, light(c, 0.3), None, 0) + shine(30, 26, 9, 5, -25, 0.8))


for _i in range(1, len(CREAMS)):
    variant("Dollop-%d" % _i, 75, 75, (lambda k: (lambda: dollop(k)))(_i))


def top(i):
    if i == 0:
        return cream_swirl(90, 124, 150, 100, "#ffc4d6", 5, 2) + cherry(92, 40, 15)
    if i == 1:
        return cream_swirl(90, 124, 160, 104, "#dcae8e", 5, 3) + strawberry(90, 26, 20)
    if i == 2:
        return cream_swirl(90, 124, 160, 116, "#ffffff", 5, 3) + sprinkles(90, 84, 52, 26, 12, 5, size=6) + soft_star(90, 22, 20, PAL["yellow"], 4)
    if i == 3:  # mint with a heart
        return cream_swirl(90, 124, 156, 104, "#b9f0d6", 5, 3) + heart(90, 30, 18, PAL["rose"], 4) + shine(84, 24, 4, 3)
    if i == 4:  # a birthday candle
        return (cream_swirl(90, 124, 156, 98, "#cfe0ff", 5, 2) + rect(82, 20, 16, 46, 6, "#ffffff", line_of(PAL["sky"]), 4)
                + line(83, 32, 97, 26, PAL["rose"], 4) + line(83, 46, 97, 40, PAL["rose"], 4)
                + path("M90 2 C80 12 82 20 90 20 C98 20 100 12 90 2 Z", PAL["gold"], "auto", 3))
    # lemon with a daisy
    petals = "".join(ellipse(90 + 13 * math.cos(a), 28 + 13 * math.sin(a), 9, 6, "#ffffff", line_of(PAL["grey"]), 3,
                             'transform="rotate(%d %s %s)"' % (round(math.degrees(a)), f(90 + 13 * math.cos(a)),
                                                                f(28 + 13 * math.sin(a))))
                     for a in [k * math.pi / 3 for k in range(6)])
    return cream_swirl(90, 124, 160, 104, "#fff0a0", 5, 3) + petals + circle(90, 28, 8, PAL["gold"], "auto", 3)


TOPS = 6
for _i in range(TOPS):
    variant("Top-%d" % _i, 180, 130, (lambda k: (lambda: top(k)))(_i))


def character(i):
    if i == 0:  # bear
        c = "#d9a882"
        return (circle(30, 36, 20, c, "auto", 5) + circle(110, 36, 20, c, "auto", 5)
                + circle(30, 36, 10, PAL["pink"], None, 0) + circle(110, 36, 10, PAL["pink"], None, 0)
                + circle(70, 78, 52, c, "auto", 6) + ellipse(70, 96, 24, 17, light(c, 0.55), None, 0)
                + ellipse(70, 88, 8, 6, INK, None, 0) + face(70, 70, 44, mouth=False)
                + path("M62 100 Q70 108 78 100", "none", INK, 4))
    if i == 1:  # cat
        c = "#d8cdf0"
        return (poly([(22, 52), (28, 8), (60, 32)], c, "auto", 5) + poly([(118, 52), (112, 8), (80, 32)], c, "auto", 5)
                + poly([(30, 40), (32, 20), (48, 32)], PAL["pink"], None, 0) + poly([(110, 40), (108, 20), (92, 32)], PAL["pink"], None, 0)
                + ellipse(70, 80, 56, 50, c, "auto", 6) + face(70, 76, 46)
                + "".join(line(70 + s * 34, 92 + d, 70 + s * 58, 88 + d * 2, line_of(c), 3) for s in (-1, 1) for d in (0, 8)))
    if i == 3:  # bunny
        c = "#ffffff"
        return (ellipse(48, 34, 14, 34, c, line_of(PAL["grey"]), 5, 'transform="rotate(-12 48 34)"')
                + ellipse(92, 34, 14, 34, c, line_of(PAL["grey"]), 5, 'transform="rotate(12 92 34)"')
                + ellipse(48, 36, 6, 24, PAL["pink"], None, 0, 'transform="rotate(-12 48 36)"')
                + ellipse(92, 36, 6, 24, PAL["pink"], None, 0, 'transform="rotate(12 92 36)"')
                + ellipse(70, 90, 54, 46, c, line_of(PAL["grey"]), 6) + face(70, 86, 42, mouth=False)
                + ellipse(70, 100, 6, 4, PAL["rose"], None, 0) + path("M62 106 Q66 112 70 106 Q74 112 78 106", "none", INK, 3))
    if i == 4:  # frog
        c = PAL["green"]
        return (circle(40, 42, 22, c, "auto", 5) + circle(100, 42, 22, c, "auto", 5)
                + ellipse(70, 88, 60, 44, c, "auto", 6)
                + circle(40, 42, 12, "#ffffff", None, 0) + circle(100, 42, 12, "#ffffff", None, 0)
                + circle(42, 44, 7, INK, None, 0) + circle(98, 44, 7, INK, None, 0)
                + circle(40, 40, 2.5, "#ffffff", None, 0) + circle(96, 40, 2.5, "#ffffff", None, 0)
                + ellipse(36, 96, 10, 6, "#ff8fb1", None, 0, 'opacity="0.55"') + ellipse(104, 96, 10, 6, "#ff8fb1", None, 0, 'opacity="0.55"')
                + path("M44 92 Q70 116 96 92", "none", INK, 4))
    if i == 5:  # piglet
        c = "#ffc2d4"
        return (poly([(22, 50), (26, 14), (56, 36)], c, "auto", 5) + poly([(118, 50), (114, 14), (84, 36)], c, "auto", 5)
                + circle(70, 78, 56, c, "auto", 6) + face(70, 66, 48, mouth=False)
                + ellipse(70, 96, 20, 14, "#ff9ebb", "auto", 4) + ellipse(63, 96, 3.5, 5, shade("#ff9ebb", 0.5), None, 0)
                + ellipse(77, 96, 3.5, 5, shade("#ff9ebb", 0.5), None, 0))
    c = PAL["yellow"]  # chick
    return (path("M70 14 Q78 2 86 10 Q80 12 78 20", "none", line_of(c), 5) + circle(70, 76, 58, c, "auto", 6)
            + ellipse(28, 96, 16, 24, shade(c, 0.08), "auto", 4, 'transform="rotate(25 28 96)"')
            + ellipse(112, 96, 16, 24, shade(c, 0.08), "auto", 4, 'transform="rotate(-25 112 96)"')
            + face(70, 66, 44, mouth=False) + poly([(60, 84), (80, 84), (70, 98)], PAL["coral"], "auto", 4))


FACES = 6
for _i in range(FACES):
    variant("char-%d" % _i, 140, 140, (lambda k: (lambda: character(k)))(_i))


def pattern(i):
    band = "M6 18 Q120 32 234 18 L218 86 Q120 98 22 86 Z"
    colors = [PAL["rose"], PAL["teal"], PAL["lilac"], PAL["coral"], PAL["blue"], PAL["green"]]
    c = colors[i]
    out = [path(band, c, "auto", 5)]
    if i == 0:
        out += [circle(x, 54 + (6 if k % 2 else -6), 9, "#ffffff", None, 0) for k, x in enumerate(range(36, 220, 30))]
    elif i == 1:
        out.append(path("M22 60 " + " ".join("L%d %d" % (x, 42 if k % 2 == 0 else 70) for k, x in enumerate(range(40, 222, 20))),
                        "none", "#ffffff", 8))
    elif i == 2:
        out += [heart(x, 56, 11, "#ffffff", 0) for x in range(44, 210, 38)]
    elif i == 3:
        out += [path(smooth_star(star_points(x, 55, 13, 6.5)), "#fff6c0", None, 0) for x in range(42, 214, 34)]
    elif i == 4:  # candy stripes
        out += [path("M%d 28 L%d 28 L%d 86 L%d 86 Z" % (x, x + 12, x - 14, x - 26), "#ffffff", None, 0, 'opacity="0.9"')
                for x in range(48, 224, 28)]
        out.append(path(band, "none", line_of(c), 5))
    else:  # little flowers
        for k, x in enumerate(range(44, 214, 42)):
            y = 54 + (5 if k % 2 else -5)
            out += [circle(x + 7 * math.cos(a), y + 7 * math.sin(a), 6, "#ffffff", None, 0)
                    for a in [j * 2 * math.pi / 5 for j in range(5)]]
            out.append(circle(x, y, 5, PAL["gold"], None, 0))
    return "".join(out)


PATTERNS = 6
for _i in range(PATTERNS):
    variant("pattern-%d" % _i, 240, 100, (lambda k: (lambda: pattern(k)))(_i))


def horn(i):
    if i == 0:  # unicorn horn
        c = "#fff0b0"
        d = "M130 4 L168 116 Q130 130 92 116 Z"
        bands = "".join(path("M%s %s Q130 %s %s %s" % (f(130 - w), f(y), f(y + 8), f(130 + w), f(y - 4)), "none",
                             PAL["gold"], 5) for y, w in ((36, 12), (62, 20), (90, 30)))
        return path(d, c, "auto", 5) + bands + shine(120, 70, 4, 20, 12, 0.7)
    if i == 1:  # two little devil horns
        c = PAL["rose"]
        return (path("M60 124 Q40 60 78 14 Q74 70 102 118 Z", c, "auto", 5)
                + path("M200 124 Q220 60 182 14 Q186 70 158 118 Z", c, "auto", 5)
                + shine(66, 80, 4, 14, 10, 0.6) + shine(194, 80, 4, 14, -10, 0.6))
    if i == 2:  # antennae
        c = PAL["lilac"]
        return (path("M100 126 Q92 70 62 40", "none", line_of(c), 8) + path("M160 126 Q168 70 198 40", "none", line_of(c), 8)
                + circle(58, 34, 20, PAL["pink"], "auto", 5) + circle(202, 34, 20, PAL["pink"], "auto", 5)
                + shine(52, 28, 6, 4) + shine(196, 28, 6, 4))
    if i == 4:  # little dino spikes
        c = PAL["mint"]
        return "".join(path("M%s 126 Q%s %s %s %s Q%s %s %s 126 Z" % (f(x - w), f(x - w * 0.3), f(126 - h * 0.6), f(x), f(126 - h),
                                                                     f(x + w * 0.3), f(126 - h * 0.6), f(x + w)), c, "auto", 5)
                       + shine(x - w * 0.3, 126 - h * 0.45, 3, h * 0.12, 15, 0.6)
                       for x, w, h in ((74, 30, 62), (130, 36, 96), (186, 30, 62)))
    if i == 5:  # curly ram horns
        c = PAL["lilac"]
        a = "M96 124 C70 120 44 96 48 64 C52 36 88 30 96 54 C102 74 78 82 72 66"
        b = "M164 124 C190 120 216 96 212 64 C208 36 172 30 164 54 C158 74 182 82 188 66"
        return (path(a, "none", line_of(c), 26) + path(a, "none", c, 17) + path(b, "none", line_of(c), 26)
                + path(b, "none", c, 17))
    c = "#e2b98f"  # antlers
    a = ("M92 126 Q84 80 60 50 M74 68 Q52 66 40 44 M64 56 Q66 30 54 12")
    b = ("M168 126 Q176 80 200 50 M186 68 Q208 66 220 44 M196 56 Q194 30 206 12")
    return path(a, "none", line_of(c), 20) + path(a, "none", c, 12) + path(b, "none", line_of(c), 20) + path(b, "none", c, 12)


HORNS = 6
for _i in range(HORNS):
    variant("Horn-%d" % _i, 260, 130, (lambda k: (lambda: horn(k)))(_i))


def decor(i):
    if i == 0:
        return cherry(80, 84, 28, 6)
    if i == 1:
        return strawberry(80, 66, 44, 6)
    if i == 2:
        return soft_star(80, 62, 52, PAL["yellow"], 6) + face(80, 66, 30, cheeks=False)
    if i == 3:
        return heart(80, 62, 44, PAL["rose"], 6) + shine(60, 44, 10, 6)
    if i == 4:  # a lollipop
        swirl = "M80 44 m-8 0 a8 8 0 1 1 16 0 a16 16 0 1 1 -32 0 a24 24 0 1 1 48 0"
        return (rect(75, 66, 10, 52, 5, "#ffffff", line_of(PAL["grey"]), 4) + circle(80, 44, 40, PAL["sky"], "auto", 6)
                + path(swirl, "none", "#ffffff", 7) + shine(62, 26, 9, 5))
    # a little doughnut
    ring = ('<path d="M80 6 a62 54 0 1 0 0.1 0 Z M80 47 a18 14 0 1 1 -0.1 0 Z" fill-rule="evenodd" fill="%s" '
            'stroke="%s" stroke-width="6" stroke-linejoin="round"/>')
    return (ring % (PAL["cake"], line_of(PAL["cake"]))
            + path(blob_path(80, 56, 54, 44, 8, 0.08), PAL["pink"], None, 0)
            + ellipse(80, 61, 19, 15, PAL["cake"], line_of(PAL["cake"]), 5)
            + sprinkles(80, 56, 48, 38, 14, 4, size=6) + ellipse(80, 61, 16, 12, PAL["cake"], None, 0))


DECORS = 6
for _i in range(DECORS):
    variant("Decor-%d" % _i, 160, 120, (lambda k: (lambda: decor(k)))(_i))


def eyes(i):
    if i == 4:  # in love: heart eyes
        return (heart(62, 40, 22, PAL["cherry"], 4) + heart(158, 40, 22, PAL["cherry"], 4)
                + shine(54, 32, 5, 3) + shine(150, 32, 5, 3)
                + ellipse(30, 70, 17, 10, "#ff8fb1", None, 0, 'opacity="0.55"')
                + ellipse(190, 70, 17, 10, "#ff8fb1", None, 0, 'opacity="0.55"')
                + path("M94 64 Q110 80 126 64", "none", INK, 8))
    if i == 5:  # cool sunglasses
        lens = "M%s 26 H%s Q%s 26 %s 40 Q%s 66 %s 66 Q%s 66 %s 40 Q%s 26 %s 26 Z"
        glasses = "".join(path(lens % (f(x - 38), f(x + 38), f(x + 44), f(x + 42), f(x + 36), f(x + 8), f(x - 36), f(x - 42),
                                      f(x - 44), f(x - 38)), "#6a4a8c", line_of("#6a4a8c"), 5) + shine(x - 18, 38, 12, 5, -15, 0.5)
                          for x in (62, 158))
        return (glasses + path("M100 36 Q110 30 120 36", "none", "#6a4a8c", 7)
                + path("M92 80 Q110 94 128 80", "none", INK, 8))
    moods = ["happy", "closed", "big", "wink"]
    return face(110, 40, 96, moods[i]) if i != 1 else face(110, 44, 96, "closed")


EYES = 6
for _i in range(EYES):
    variant("Eyes-%d" % _i, 220, 100, (lambda k: (lambda: eyes(k)))(_i))


def ear_pair(shape, c, inner):
    left = group([shape(c, inner)], "translate(0 0)")
    right = group([shape(c, inner)], "translate(460 0) scale(-1 1)")
    return left + right


def ear(i):
    if i == 0:  # cat
        def s(c, inner):
            return poly([(20, 146), (62, 6), (176, 116)], c, "auto", 7) + poly([(52, 124), (68, 40), (138, 108)], inner, None, 0)
        return ear_pair(s, "#d8cdf0", PAL["pink"])
    if i == 1:  # bear
        def s(c, inner):
            return circle(96, 76, 68, c, "auto", 7) + circle(96, 76, 38, inner, None, 0)
        return ear_pair(s, "#d9a882", PAL["pink"])
    if i == 2:  # bunny
        def s(c, inner):
            return (ellipse(100, 76, 44, 72, c, "auto", 7, 'transform="rotate(-24 100 76)"')
                    + ellipse(102, 80, 22, 50, inner, None, 0, 'transform="rotate(-24 102 80)"'))
        return ear_pair(s, "#ffffff", PAL["pink"])
    if i == 3:
        def s(c, inner):  # mouse
            return circle(90, 78, 70, c, "auto", 7) + circle(90, 78, 44, inner, None, 0)
        return ear_pair(s, PAL["grey"], PAL["pink"])
    if i == 4:
        def s(c, inner):  # fox: tall and pointed, with white insides and dark tips
            return (path("M26 148 Q30 60 70 6 Q120 60 168 124 Z", c, "auto", 7)
                    + path("M58 130 Q62 76 74 42 Q104 80 130 118 Z", inner, None, 0)
                    + path("M50 46 Q62 24 70 6 Q82 20 96 36 Q74 30 50 46 Z", shade(c, 0.45), None, 0))
        return ear_pair(s, "#ffb27a", "#fff6ee")
    def s(c, inner):  # puppy: floppy ears hanging at the sides
        return (path("M150 24 C90 10 30 30 24 90 C20 130 48 150 70 140 C100 126 120 80 160 56 Z", c, "auto", 7)
                + path("M120 40 C80 34 50 52 46 92 C44 116 58 124 70 118", "none", light(c, 0.35), 9))
    return ear_pair(s, "#c99a78", PAL["pink"])


EARS = 6
for _i in range(EARS):
    variant("Ear-%d" % _i, 460, 150, (lambda k: (lambda: ear(k)))(_i))


@frame("Bite", 140, 140)
def bite():
    # white, tinted by the scene to the background colour: a round bite with tooth scallops
    return path(blob_path(70, 70, 60, 60, 9, 0.07), "#ffffff", None, 0)


@frame("Bite-Rim", 180, 180, 100)
def bite_rim():
    # the tooth marks around a "Bite" cut (drawn 180/140 of its size, on its centre): a soft dark line
    # along the scallops, with a few nicks; what is bitten shows its own colour in "Bite-Band"
    ink = mix(PAL["cake"], PLUM, 0.55)
    nicks = "".join(ellipse(90 + 61 * math.cos(a), 90 + 61 * math.sin(a), 3.2 * k, 2.2 * k, ink, None, 0)
                    for a, k in ((0.5, 1), (1.6, 0.8), (2.9, 1.1), (4.0, 0.9), (5.2, 1)))
    return path(blob_path(90, 90, 60, 60, 9, 0.07), "none", ink, 5) + nicks


@frame("Bite-Band", 180, 180, 100)
def bite_band():
    # the bitten band's shape: uneven, wide where the teeth tore and thin between (only its shape
    # counts: the members that it falls on are drawn again in their own shade there)
    pts = []
    for i in range(72):
        a = 2 * math.pi * i / 72
        r = 60 * (1 + 0.07 * math.cos(9 * a)) + 9 + 6 * math.sin(3 * a + 0.7) + 3 * math.sin(7 * a + 2.1)
        pts.append((90 + r * math.cos(a), 90 + r * math.sin(a)))
    return path(smooth_closed(pts), "#ffffff", None, 0)


@frame("Plate", 540, 90)
def plate():
    c = PAL["lavender"]
    return (ellipse(270, 50, 262, 34, shade(c, 0.2), "auto", 6) + ellipse(270, 42, 262, 34, c, "auto", 6)
            + ellipse(270, 40, 210, 22, light(c, 0.55), None, 0))


def panel_card(m, w, h, drop, r, line_w, inset, inner_r, dash_w, gap):
    """A card w x h at m from the frame's corner: its shadow dropped below it, a lilac rim, and a
    dotted line inset from the frame's edge."""
    return (rect(m, m + drop, w, h, r, "#d9c9ef", None, 0) + rect(m, m, w, h, r, "#fffaff", PAL["lilac"], line_w)
            + rect(inset, inset, w + 2 * (m - inset), h + 2 * (m - inset), inner_r, "none", PAL["lavender"], dash_w,
                   'stroke-dasharray="2 %d"' % gap))


@frame("Panel", 260, 960, CANVAS_PPU)
def panel():
    return panel_card(10, 240, 934, 8, 60, 10, 30, 46, 6, 22)


@frame("Panel-Wide", 640, 1020, CANVAS_PPU)
def panel_wide():
    return panel_card(10, 620, 990, 10, 70, 12, 34, 54, 6, 22)


@frame("Panel-Grid", 916, 694, CANVAS_PPU)
def panel_grid():
    # the choice scene's panel of six variants a row, shown at 1.5 times this size
    return panel_card(8, 900, 674, 6, 48, 8, 24, 36, 4, 15)


@frame("Panel-Pair", 520, 760, CANVAS_PPU)
def panel_pair():
    # a side panel of two columns of variants
    return panel_card(10, 500, 734, 8, 60, 10, 30, 46, 6, 22)


# ---------------------------------------------------------------- scene 6 hangings

def balloon(c):
    return (path("M55 0 Q52 10 55 22", "none", PLUM, 3)
            + path("M55 120 Q40 136 56 146 Q70 156 54 160", "none", PLUM, 3)
            + path("M55 22 C96 22 104 64 98 84 C90 110 70 120 55 120 C40 120 20 110 12 84 C6 64 14 22 55 22 Z", c, "auto", 5)
            + poly([(48, 126), (55, 116), (62, 126)], c, "auto", 4) + shine(36, 54, 10, 18, 20, 0.6))


@frame("Balloon-1", 110, 160)
def balloon1():
    return balloon(PAL["pink"])


@frame("Balloon-2", 110, 160)
def balloon2():
    return balloon(PAL["sky"])


@frame("Star-1", 80, 80)
def star1():
    return path("M40 0 V10", "none", PLUM, 3) + soft_star(40, 46, 34, PAL["yellow"], 4)


@frame("Star-2", 80, 80)
def star2():
    return path("M40 0 V10", "none", PLUM, 3) + soft_star(40, 46, 34, PAL["mint"], 4)


# ---------------------------------------------------------------- buttons and pictograms

def arrow_right(cx, cy, s):
    return ("M%s %s H%s V%s L%s %s L%s %s V%s H%s Z"
            % (f(cx - s), f(cy - s * 0.32), f(cx + s * 0.05), f(cy - s * 0.8), f(cx + s), f(cy), f(cx + s * 0.05),
               f(cy + s * 0.8), f(cy + s * 0.32), f(cx - s)))


def replay_icon(cx, cy, s, sw):
    """A circular arrow going round clockwise, its head at the top left pointing on."""
    r = s * 0.72
    t0, t1 = math.radians(-40), math.radians(-140)
    x0, y0 = cx + r * math.cos(t0), cy + r * math.sin(t0)
    x1, y1 = cx + r * math.cos(t1), cy + r * math.sin(t1)
    arc = "M%s %s A%s %s 0 1 1 %s %s" % (f(x0), f(y0), f(r), f(r), f(x1), f(y1))
    tx, ty = -math.sin(t1), math.cos(t1)  # direction of travel at the end
    nx, ny = math.cos(t1), math.sin(t1)
    L, W = s * 0.42, s * 0.38
    head = poly([(x1 + tx * L, y1 + ty * L), (x1 + nx * W, y1 + ny * W), (x1 - nx * W, y1 - ny * W)],
                "#ffffff", PLUM, sw * 0.4)
    return path(arc, "none", PLUM, sw * 1.5) + path(arc, "none", "#ffffff", sw) + head


def house_path(cx, cy, s):
    return ("M%s %s L%s %s L%s %s V%s H%s V%s H%s V%s H%s Z"
            % (f(cx - s * 0.95), f(cy - s * 0.05), f(cx), f(cy - s * 0.9), f(cx + s * 0.95), f(cy - s * 0.05),
               f(cy + s * 0.85), f(cx + s * 0.25), f(cy + s * 0.3), f(cx - s * 0.25), f(cy + s * 0.85), f(cx - s * 0.7),
               f(cy - s * 0.05 + 0.001)))


def shield_path(cx, cy, s):
    return ("M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z"
            % (f(cx), f(cy - s), f(cx + s * 0.4), f(cy - s * 0.7), f(cx + s * 0.75), f(cy - s * 0.75), f(cx + s * 0.85),
               f(cy - s * 0.7), f(cx + s * 0.9), f(cy + s * 0.1), f(cx + s * 0.5), f(cy + s * 0.7), f(cx), f(cy + s),
               f(cx - s * 0.5), f(cy + s * 0.7), f(cx - s * 0.9), f(cy + s * 0.1), f(cx - s * 0.85), f(cy - s * 0.7),
               f(cx - s * 0.75), f(cy - s * 0.75), f(cx - s * 0.4), f(cy - s * 0.7), f(cx), f(cy - s)))


def check_path(cx, cy, s):
    return ("M%s %s L%s %s L%s %s" % (f(cx - s * 0.8), f(cy), f(cx - s * 0.2), f(cy + s * 0.6), f(cx + s * 0.85), f(cy - s * 0.6)))


def round_button(size, fill, icon):
    r = size / 2
    return button_disc(r, r, r * 0.96, fill) + icon(r, r, r)


def play_icon(cx, cy, r):
    return path("M%s %s L%s %s L%s %s Z" % (f(cx - r * 0.3), f(cy - r * 0.45), f(cx + r * 0.5), f(cy), f(cx - r * 0.3),
                                           f(cy + r * 0.45)), "#ffffff", PLUM, r * 0.07)


def forward_icon(cx, cy, r):
    return icon_ink(arrow_right(cx + r * 0.02, cy, r * 0.5), r * 0.06)


def replay_btn_icon(cx, cy, r):
    return replay_icon(cx + r * 0.05, cy + r * 0.05, r * 0.52, r * 0.16)


def home_icon(cx, cy, r):
    s = r * 0.52
    return (path("M%s %s L%s %s L%s %s" % (f(cx - s), f(cy), f(cx), f(cy - s * 0.9), f(cx + s), f(cy)), "none", PLUM, r * 0.2)
            + rect(cx - s * 0.7, cy - s * 0.15, s * 1.4, s * 1.05, s * 0.15, "#ffffff", PLUM, r * 0.06)
            + path("M%s %s L%s %s L%s %s" % (f(cx - s), f(cy), f(cx), f(cy - s * 0.9), f(cx + s), f(cy)), "none", "#ffffff", r * 0.12)
            + rect(cx - s * 0.2, cy + s * 0.3, s * 0.4, s * 0.6, s * 0.1, PAL["rose"], None, 0))


def star_icon(cx, cy, r):
    return path(smooth_star(star_points(cx, cy + r * 0.04, r * 0.55, r * 0.28)), "#fff3a0", PLUM, r * 0.06)


def shield_icon(cx, cy, r):
    return (path(shield_path(cx, cy, r * 0.55), "#ffffff", PLUM, r * 0.07)
            + path(check_path(cx, cy, r * 0.3), "none", PAL["green"], r * 0.12))


def check_icon(cx, cy, r):
    return path(check_path(cx, cy, r * 0.45), "none", PLUM, r * 0.3) + path(check_path(cx, cy, r * 0.45), "none", "#ffffff", r * 0.18)


@frame("Title-Play", 230, 230, CANVAS_PPU)
def title_play():
    return round_button(230, PAL["green"], play_icon)


@frame("Title-Privacy", 130, 130, CANVAS_PPU)
def title_privacy():
    return round_button(130, PAL["sky"], shield_icon)


@frame("Next", 200, 200)
def next_btn():
    return round_button(200, PAL["green"], forward_icon)


@frame("Replay", 200, 200, CANVAS_PPU)
def replay_btn():
    return round_button(200, PAL["gold"], replay_btn_icon)


@frame("Btn-Home", 200, 200, CANVAS_PPU)
def btn_home():
    return round_button(200, PAL["sky"], home_icon)


@frame("Btn-Rate", 200, 200, CANVAS_PPU)
def btn_rate():
    return round_button(200, PAL["rose"], star_icon)


@frame("Btn-Finish", 300, 170, CANVAS_PPU)
def btn_finish():
    c = PAL["green"]
    return (rect(10, 22, 280, 140, 70, shade(c, 0.35), None, 0) + rect(10, 10, 280, 140, 70, c, "#ffffff", 12)
            + rect(4, 4, 292, 152, 76, "none", line_of(c), 5) + shine(90, 40, 50, 10, 0, 0.45)
            + check_icon(150, 80, 90))


@frame("Btn-EatAgain", 400, 400, CANVAS_PPU)
def btn_eat_again():
    # a whole cupcake again: the cupcake with a small replay badge
    body = group([cupcake(0)], "translate(98 150) scale(0.6)")
    crm = group([cream(1)], "translate(84 78) scale(0.6)")
    badge = button_disc(300, 300, 78, PAL["gold"]) + replay_icon(302, 304, 44, 14)
    return button_disc(200, 200, 190, PAL["lilac"]) + body + crm + badge


def kind_button(fill, inner):
    return button_disc(100, 100, 96, fill) + inner


@frame("Btn-Horn", 200, 200, CANVAS_PPU)
def btn_horn():
    return kind_button(PAL["lilac"], group([horn(0)], "translate(-30 30) scale(1.0)"))


@frame("Btn-Cream", 200, 200, CANVAS_PPU)
def btn_cream():
    return kind_button(PAL["pink"], group([top(0)], "translate(30 42) scale(0.78)"))


@frame("Btn-Eye", 200, 200, CANVAS_PPU)
def btn_eye():
    return kind_button(PAL["sky"], group([rect(8, 0, 204, 100, 50, "#ffffff", None, 0, 'opacity="0.0"'), eyes(2)],
                                         "translate(34 72) scale(0.6)"))


@frame("Btn-Ear", 200, 200, CANVAS_PPU)
def btn_ear():
    return kind_button(PAL["mint"], group([ear(2)], "translate(-15 42) scale(0.5)")
                       + circle(100, 118, 44, "#ffffff", line_of(PAL["cream"]), 5) + face(100, 116, 36, mouth=False))


def choice(fill, inner):
    return tile(190, 190, fill) + inner


def fit(body, w, h, box, pad=0.12):
    """Places a drawing of w x h centred in a square box, keeping its shape."""
    inner = box * (1 - 2 * pad)
    s = min(inner / w, inner / h)
    return group([body], "translate(%s %s) scale(%s)" % (f((box - w * s) / 2), f((box - h * s) / 2 - box * 0.01), f(s)))


def head_blob(cx, cy, r):
    """A little cream head that shows where ears and horns go."""
    return path(blob_path(cx, cy, r, r * 0.8, 7, 0.05), "#fffaf2", line_of(PAL["cream"]), 6) + face(cx, cy + r * 0.05, r * 0.8, mouth=False)


TILE_COLORS = [PAL["pink"], PAL["sky"], PAL["mint"], PAL["yellow"], PAL["lilac"]]
P, S, M, Y, L = TILE_COLORS
# The tile of each variant, never the colour of what it shows (no pink piglet on pink).
TILES = {
    "horn": [P, S, M, Y, P, Y], "decor": [P, S, M, Y, Y, M], "eyes": [P, S, M, Y, L, P],
    "ear": [P, S, M, Y, L, M], "cupcake": [M, Y, L, P, S, L], "top": [Y, L, P, S, M, L],
    "char": [P, S, M, L, P, S], "pattern": [Y, L, P, S, M, Y], "cream": [None, M, Y, L, P, S, M],
}

for _i in range(6):
    variant("Choice-Horn-%d" % _i, 190, 190,
            (lambda k: (lambda: choice(TILES["horn"][k], fit(horn(k) + head_blob(130, 190, 90), 260, 250, 190))))(_i),
            CANVAS_PPU)
    variant("Choice-Decor-%d" % _i, 190, 190, (lambda k: (lambda: choice(TILES["decor"][k], fit(decor(k), 160, 120, 190))))(_i),
            CANVAS_PPU)
    variant("Choice-Eyes-%d" % _i, 190, 190,
            (lambda k: (lambda: choice(TILES["eyes"][k], fit(circle(110, 50, 50, "#fff4e0", None, 0, 'opacity="0"') + eyes(k), 220, 100, 190))))(_i),
            CANVAS_PPU)
    variant("Choice-Ear-%d" % _i, 190, 190,
            (lambda k: (lambda: choice(TILES["ear"][k], fit(group([ear(k)], "translate(0 0)") + head_blob(230, 200, 150), 460, 330, 190, 0.06))))(_i),
            CANVAS_PPU)
    # Cupcakes and creams sit on a tile two colours on, never on their own colour (pink on pink).
    variant("Choice-Cupcake-%d" % _i, 190, 190,
            (lambda k: (lambda: choice(TILES["cupcake"][k], fit(cupcake(k), 340, 300, 190))))(_i),
            CANVAS_PPU)
for _i in range(6):
    variant("Choice-Top-%d" % _i, 190, 190,
            (lambda k: (lambda: choice(TILES["top"][k], fit(top(k), 180, 130, 190))))(_i), CANVAS_PPU)
    variant("Choice-Char-%d" % _i, 190, 190, (lambda k: (lambda: choice(TILES["char"][k], fit(character(k), 140, 140, 190))))(_i),
            CANVAS_PPU)
    variant("Choice-Pattern-%d" % _i, 190, 190,
            (lambda k: (lambda: choice(TILES["pattern"][k], fit(pattern(k), 240, 100, 190, 0.1))))(_i), CANVAS_PPU)
for _i in range(1, len(CREAMS)):
    variant("Choice-Cream-%d" % _i, 190, 190,
            (lambda k: (lambda: choice(TILES["cream"][k], fit(cream(k), 390, 220, 190, 0.1))))(_i),
            CANVAS_PPU)


# ---------------------------------------------------------------- title (scene 0)

@frame("Title", 900, 220)
def title():
    letters = "Cupcake"
    colors = [PAL["rose"], PAL["gold"], PAL["teal"], PAL["lilac"], PAL["coral"], PAL["green"], PAL["blue"]]
    out = []
    x = 450 - 3 * 118
    for k, ch in enumerate(letters):
        y = 160 + (8 if k % 2 else -8)
        out.append(text(x + k * 118 + 4, y + 8, 190, ch, shade(colors[k], 0.45), shade(colors[k], 0.45), 34))
        out.append(text(x + k * 118, y, 190, ch, colors[k], "#ffffff", 30))
    return "".join(out)


@frame("Text-Yummy", 900, 200, CANVAS_PPU)
def text_yummy():
    return (text(454, 166, 150, "Yummy!", shade(PAL["rose"], 0.45), shade(PAL["rose"], 0.45), 28)
            + text(450, 160, 150, "Yummy!", PAL["rose"], "#ffffff", 24)
            + soft_star(60, 70, 34, PAL["yellow"], 5) + soft_star(840, 60, 30, PAL["mint"], 5))


@frame("Happy-Face", 300, 300)
def happy_face():
    # All gone: a round, licking-its-lips face with crumbs on its cheek.
    tongue = path("M128 196 Q150 236 172 196 Z", "#ff8fb1", INK, 4)
    crumbs = "".join(circle(x, y, r, PAL["golden"], None, 0) for x, y, r in ((222, 196, 7), (236, 180, 5), (214, 214, 4)))
    return (circle(150, 150, 130, PAL["yellow"], sw=8) + shine(105, 95, 40, 24)
            + face(150, 140, 110, "closed", mouth=False)
            + path("M96 176 Q150 250 204 176 Z", "#e0607e", INK, 6) + tongue + crumbs)


@frame("Title-Cake", 320, 320)
def title_cake():
    return group([liner(170, 125, 292, 300, 230, PAL["pink"], 9, 7), dome(170, 140, 10, 164, PAL["cake"], 7),
                  face(170, 208, 90, "big")], "translate(-10 22) scale(0.98 0.98)")


@frame("Title-Layer", 300, 140)
def title_layer():
    return (cream_swirl(150, 128, 290, 104, "#ffffff", 6, 2) + sprinkles(150, 92, 96, 18, 12, 2, size=6)
            + cherry(150, 26, 18))


# ---------------------------------------------------------------- backgrounds

def bg_frame(w, h, body):
    return body


def clouds(items):
    return "".join(path(blob_path(x, y, rx, ry, 6, 0.16, 0.5), "#ffffff", None, 0, 'opacity="%s"' % o) for x, y, rx, ry, o in items)


def wall_tiles(w, h, top, bottom, c, step=90):
    out = [rect(0, top, w, bottom - top, 0, c, None, 0)]
    for y in range(int(top) + step, int(bottom), step):
        out.append(line(0, y, w, y, light(c, 0.35), 5))
    for k, y in enumerate(range(int(top), int(bottom), step)):
        for x in range(-step // 2 if k % 2 else 0, w, step):
            out.append(line(x, y + 6, x, y + step - 6, light(c, 0.35), 5))
    return "".join(out)


def counter(w, top, h, c):
    return (rect(0, top, w, h, 0, c, None, 0) + rect(0, top - 18, w, 34, 14, light(c, 0.4), line_of(c), 6)
            + "".join(rect(x, top + 50, 300, h - 90, 30, "none", shade(c, 0.2), 6) + circle(x + 150, top + 90, 10, shade(c, 0.3), None, 0)
                      for x in range(60, w - 200, 380)))


def bunting(w, y, colors):
    out = ['<path d="M0 %d Q%d %d %d %d" fill="none" stroke="%s" stroke-width="5"/>' % (y, w / 2, y + 60, w, y, PLUM)]
    n = 18
    for i in range(n):
        x = (i + 0.5) * w / n
        yy = y + 60 * (1 - ((x - w / 2) / (w / 2)) ** 2) * 0.5 + 4
        out.append(poly([(x - 40, yy), (x + 40, yy), (x, yy + 70)], colors[i % len(colors)], "auto", 4))
    return "".join(out)


@frame("Kitchen-Bg", 2160, 1000, BACKGROUND_PPU)
def kitchen_bg():
    w, h = 2160, 1000
    # counter top lies at world y -3.2 (800 units from the top)
    out = [rect(0, 0, w, h, 0, "#fdf3e7", None, 0), wall_tiles(w, h, 0, 820, "#d8f1ea", 100)]
    # window with sky and curtains in the middle, behind the bowl; the egg box stands on a shelf above it
    wx, wy, ww, wh = 820, 306, 520, 210
    out.append(rect(wx, wy, ww, wh, 40, "#bfe6ff", "#ffffff", 22))
    out.append(clouds([(wx + 150, wy + 90, 80, 30, 0.95), (wx + 420, wy + 170, 90, 34, 0.9)]))
    out.append(circle(wx + 440, wy + 80, 42, "#fff0a0", None, 0))
    out.append(rect(wx, wy, ww, wh, 40, "none", line_of("#d8f1ea"), 6))
    out.append(line(wx + ww / 2, wy + 10, wx + ww / 2, wy + wh - 10, "#ffffff", 14))
    for x0, s_ in ((wx - 50, 1), (wx + ww + 50, -1)):
        out.append(path("M%d %d H%d Q%d %d %d %d H%d Q%d %d %d %d Z"
                        % (x0, wy - 20, x0 + s_ * 100, x0 + s_ * 50, wy + 110, x0 + s_ * 80, wy + wh + 10, x0,
                           x0 - s_ * 20, wy + 140, x0, wy - 20), PAL["pink"], "auto", 6))
    out.append(rect(700, 246, 760, 30, 15, PAL["wood"], "auto", 6))
    out.append(rect(wx - 30, wy + wh - 6, ww + 60, 26, 13, "#ffffff", line_of("#d8f1ea"), 6))
    out.append(counter(w, 820, 180, "#f7c6b8"))
    # hanging utensils at the far sides
    for x in (140, 2020):
        out.append(line(x, 0, x, 120, PLUM, 4))
        out.append(circle(x, 170, 50, PAL["steel"], "auto", 6) + line(x, 120, x, 220, shade(PAL["steel"], 0.3), 4))
    return "".join(out)


@frame("Moulds-Background", 2140, 1040, BACKGROUND_PPU)
def moulds_bg():
    w, h = 2140, 1040
    out = [rect(0, 0, w, h, 0, "#fff1f4", None, 0)]
    # soft stripes on the wall
    for x in range(0, w, 140):
        out.append(rect(x, 0, 70, 760, 0, "#ffe3ea", None, 0))
    out.append(bunting(w, 30, [PAL["pink"], PAL["yellow"], PAL["mint"], PAL["sky"], PAL["lilac"]]))
    out.append(counter(w, 760, 280, "#c9e6f7"))
    return "".join(out)


@frame("Oven-Bg", 2160, 1000, BACKGROUND_PPU)
def oven_bg():
    w, h = 2160, 1000
    out = [rect(0, 0, w, h, 0, "#fdf3e7", None, 0), wall_tiles(w, h, 0, 700, "#fde2c8", 100)]
    out.append(rect(0, 690, w, 310, 0, "#e6dcf5", None, 0) + line(0, 690, w, 690, line_of("#e6dcf5"), 6))
    out.append(rect(0, 890, w, 110, 0, "#cdb9e6", None, 0) + rect(0, 876, w, 30, 12, light("#cdb9e6", 0.4), line_of("#cdb9e6"), 6))
    for x, c in ((260, PAL["pink"]), (1900, PAL["mint"])):
        out.append(rect(x - 120, 120, 240, 200, 30, "#ffffff", line_of(c), 8) + rect(x - 100, 140, 200, 160, 20, c, None, 0))
        out.append(heart(x, 220, 36, "#ffffff", 0))
    return "".join(out)


@frame("Choice-Background", 2140, 1040, BACKGROUND_PPU)
def choice_bg():
    w, h = 2140, 1040
    out = [rect(0, 0, w, h, 0, "#f1e8ff", None, 0)]
    for x in range(0, w, 180):
        out.append(rect(x, 0, 90, 800, 0, "#e8dcff", None, 0))
    # a shop awning on top
    for i, x in enumerate(range(0, w, 150)):
        c = PAL["rose"] if i % 2 == 0 else "#ffffff"
        out.append(path("M%d 0 H%d V110 Q%d 160 %d 110 Z" % (x, x + 150, x + 75, x), c, line_of(PAL["rose"]), 5))
    out.append(rect(0, 800, w, 240, 0, "#ffd6e4", None, 0) + rect(0, 786, w, 30, 12, "#ffffff", line_of("#ffd6e4"), 6))
    for x, y, c in ((1150, 260, PAL["yellow"]), (1950, 330, PAL["mint"]), (1500, 180, PAL["sky"])):
        out.append(soft_star(x, y, 30, c, 5))
    return "".join(out)


@frame("Frosting-Background", 2140, 1040, BACKGROUND_PPU)
def frosting_bg():
    w, h = 2140, 1040
    out = [rect(0, 0, w, h, 0, "#e4f8ef", None, 0)]
    for k, y in enumerate(range(40, 800, 110)):
        for x in range(40 + (55 if k % 2 else 0), w, 110):
            out.append(circle(x, y, 14, "#ffffff", None, 0, 'opacity="0.8"'))
    out.append(rect(0, 800, w, 240, 0, "#ffe7c9", None, 0) + rect(0, 786, w, 30, 12, "#ffffff", line_of("#ffe7c9"), 6))
    return "".join(out)


@frame("Bg-Decoration", 1900, 1050, BACKGROUND_PPU)
def decoration_bg():
    # Drawn nearly white: the scene tints it, and the bites (plain background colour) must match the
    # middle where the cupcake stands; patterns stay at the edges.
    w, h = 1900, 1050
    out = [rect(0, 0, w, h, 0, "#ffffff", None, 0)]
    for x in list(range(40, 420, 95)) + list(range(1500, 1880, 95)):
        for k, y in enumerate(range(60, 1000, 95)):
            out.append(circle(x + (45 if k % 2 else 0), y, 12, "#ffd0dd", None, 0))
    out.append(rect(0, 890, w, 160, 0, "#ffe0ea", None, 0))
    return "".join(out)


@frame("Title-Background", 2140, 1040, BACKGROUND_PPU)
def title_bg():
    w, h = 2140, 1040
    out = ['<rect width="%d" height="%d" fill="url(#sky)"/>' % (w, h)]
    for i in range(16):
        a0 = math.radians(i * 22.5)
        a1 = math.radians(i * 22.5 + 11.25)
        cx, cy = 1070, 560
        if i % 2 == 0:
            out.append(poly([(cx, cy), (cx + 1600 * math.cos(a0), cy + 1600 * math.sin(a0)),
                             (cx + 1600 * math.cos(a1), cy + 1600 * math.sin(a1))], "#ffffff", None, 0, 'opacity="0.18"'))
    out.append(clouds([(260, 200, 150, 60, 0.95), (1850, 160, 170, 62, 0.95), (560, 110, 90, 34, 0.8), (1540, 300, 100, 40, 0.8)]))
    out.append(path("M0 820 Q300 700 640 790 Q1000 880 1300 770 Q1700 650 2140 800 V1040 H0 Z", "#bff0d4", line_of("#bff0d4"), 6))
    out.append(path("M0 900 Q400 820 900 900 Q1400 980 2140 880 V1040 H0 Z", "#ffd6e4", line_of("#ffd6e4"), 6))
    for x, y, c in ((180, 760, PAL["rose"]), (1960, 740, PAL["yellow"]), (380, 900, PAL["sky"]), (1740, 930, PAL["lilac"])):
        out.append(line(x, y, x, y + 150, "#ffffff", 16) + line(x, y, x, y + 150, PAL["rose"], 6, 'stroke-dasharray="10 12"'))
        out.append(circle(x, y, 52, c, "auto", 6) + path("M%d %d m-30 0 a30 30 0 1 1 30 30" % (x, y), "none", "#ffffff", 8))
    out.append(sprinkles(1070, 500, 1000, 420, 40, 11, size=10))
    return "".join(out)


DEFS = {
    "Glow": '<radialGradient id="g"><stop offset="0" stop-color="#fff4a0" stop-opacity="0.95"/>'
            '<stop offset="0.6" stop-color="#ffe27a" stop-opacity="0.45"/><stop offset="1" stop-color="#ffe27a" stop-opacity="0"/>'
            '</radialGradient>',
    "Title-Background": '<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#bfe4ff"/>'
                        '<stop offset="1" stop-color="#ffe3f0"/></linearGradient>',
}


# Scenery that must reach the screen's edges on every shape, from 4:3 to 21:9: drawn at its 16:9 size,
# then its edges reflected outwards by this many frame units (x and y a side, or left, right, top
# and bottom), so wider screens see more wall and floor and taller ones more wall above and counter
# below. The scene files size and place these sprites to match (every frame unit keeps its world
# size). The fridge and the pantry grow on their outer sides only.
EXTEND = {
    "Title-Background": (125, 155), "Kitchen-Bg": (120, 180), "Kitchen-Fridge": (0, 100, 170, 170),
    "Kitchen-Pantry": (100, 0, 170, 170), "Moulds-Background": (125, 155), "Oven-Bg": (120, 180),
    "Choice-Background": (125, 155), "Frosting-Background": (125, 155), "Bg-Decoration": (105, 122),
}
# Scenery whose foot or head holds things that would look wrong reflected (balloons on sticks,
# bunting): that edge is drawn out instead, a plain continuation of the ground or the wall.
DRAWN_OUT = {"Title-Background": {"bottom"}, "Moulds-Background": {"top"}}


def margins(name):
    m = EXTEND[name]
    return (m[0], m[0], m[1], m[1]) if len(m) == 2 else m


def mirrored(body, w, h, left, right, top, bottom, drawn_out=()):
    """The drawing of w x h, clipped to its frame, with reflections of it on all eight sides, placed
    left, top in from the corner of the bigger frame; each reflection meets the drawing edge to edge.
    drawn_out: the edges ("top", "bottom") beyond which a few of the drawing's rows are stretched
    out instead of reflected."""
    tile = ('<clipPath id="frame-clip"><rect width="%s" height="%s"/></clipPath>'
            '<g id="frame-tile" clip-path="url(#frame-clip)">%s</g>' % (f(w), f(h), body))
    columns = [c for c, m in ((-1, left), (0, 1), (1, right)) if m]
    rows = [r for r, m in ((-1, top and "top" not in drawn_out), (0, 1), (1, bottom and "bottom" not in drawn_out)) if m]
    uses = []
    for cy in rows:
        for cx in columns:
            tx, sx = {-1: (0, -1), 0: (0, 1), 1: (2 * w, -1)}[cx]
            ty, sy = {-1: (0, -1), 0: (0, 1), 1: (2 * h, -1)}[cy]
            uses.append('<use href="#frame-tile" xlink:href="#frame-tile" transform="translate(%s %s) scale(%d %d)"/>'
                        % (f(left + tx), f(top + ty), sx, sy))
    # A few rows from just inside the edge (it carries outlines) drawn out over the edge to the
    # frame's end: (edge, first row, where the stretch starts, its signed scale)
    strip = 4
    stretches = []
    if "bottom" in drawn_out:
        stretches.append(("foot", h - 40, top + h - 8, (8 + bottom) / strip))
    if "top" in drawn_out:
        stretches.append(("head", 4, top + 8, -(8 + top) / strip))
    for edge, row, start, scale in stretches:
        tile += ('<clipPath id="%s-clip"><rect y="%s" width="%s" height="%s"/></clipPath>'
                 '<g id="%s-tile" clip-path="url(#%s-clip)"><use href="#frame-tile" xlink:href="#frame-tile"/></g>'
                 % (edge, f(row), f(w), f(strip), edge, edge))
        for cx in columns:
            tx, sx = {-1: (0, -1), 0: (0, 1), 1: (2 * w, -1)}[cx]
            uses.append('<use href="#%s-tile" xlink:href="#%s-tile" transform="translate(%s %s) scale(%d %s) '
                        'translate(0 %s)"/>' % (edge, edge, f(left + tx), f(start), sx, f(scale), f(-row)))
    return tile, "".join(uses)


def render(name):
    w, h, ppu, fn = FRAMES[name]
    if name in EXTEND:
        left, right, top, bottom = margins(name)
        tile, body = mirrored(fn(), w, h, left, right, top, bottom, DRAWN_OUT.get(name, ()))
        return svg(w + left + right, h + top + bottom, body, ppu, DEFS.get(name, "") + tile)
    return svg(w, h, fn(), ppu, DEFS.get(name, ""))


def main():
    ap = argparse.ArgumentParser(description="Draws the game's sprite frames as SVG files.")
    ap.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "art"))
    ap.add_argument("--check", action="store_true", help="report frames whose SVG differs, write nothing")
    args = ap.parse_args()
    os.makedirs(args.out, exist_ok=True)
    stale = []
    for name in sorted(FRAMES):
        text_ = render(name)
        p = os.path.join(args.out, name + ".svg")
        old = open(p, encoding="utf-8").read() if os.path.exists(p) else None
        if old != text_:
            stale.append(name)
            if not args.check:
                with open(p, "w", encoding="utf-8") as out:
                    out.write(text_)
    if args.check:
        if stale:
            print("art out of date with draw_art.py: " + ", ".join(stale) + " (run scripts/art/draw_art.py)")
            return 1
        return 0
    print("%d frames, %d written" % (len(FRAMES), len(stale)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
