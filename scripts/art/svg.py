# Drawing kit of the game's look: the pastel palette, soft outlines, friendly faces and the few shape
# helpers every frame is drawn with. Knows nothing of particular frames; draw_art.py uses it.
# Coordinates are SVG user units with y down: 100 units are one world unit (or 100 canvas units).

PLUM = "#5b3b58"  # outlines are fills darkened toward this
INK = "#4a3046"  # eyes and mouths

PAL = {
    "pink": "#ffb3c7", "rose": "#ff8fb1", "peach": "#ffcfa8", "coral": "#ff9e8a",
    "yellow": "#ffe48a", "butter": "#fff0a6", "gold": "#ffcf5c", "mint": "#a8e6cf",
    "green": "#8fd99a", "teal": "#8fd6d0", "sky": "#a6d8ff", "blue": "#8ec5ff",
    "lilac": "#cdb4ff", "lavender": "#e6dcff", "cream": "#fff6e6", "white": "#ffffff",
    "cake": "#f7cf8a", "golden": "#eeb25e", "choc": "#b27a5c", "chocdark": "#8f5b45",
    "cherry": "#ff6b81", "leaf": "#7fd38a", "grey": "#ddd6e6", "wood": "#e9b98c",
    "batter": "#fbe3a8", "steel": "#cfd8e6",
}


def hex_rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgb_hex(r, g, b):
    return "#%02x%02x%02x" % tuple(max(0, min(255, round(v))) for v in (r, g, b))


def mix(a, b, t):
    """Colour between a (t=0) and b (t=1)."""
    ra, rb = hex_rgb(a), hex_rgb(b)
    return rgb_hex(*(x + (y - x) * t for x, y in zip(ra, rb)))


def line_of(fill):
    """The soft outline colour of a fill."""
    return mix(fill, PLUM, 0.55) if fill.startswith("#") else PLUM


def shade(fill, t=0.18):
    return mix(fill, PLUM, t)


def light(fill, t=0.5):
    return mix(fill, "#ffffff", t)


def f(v):
    s = "%.1f" % v
    return s[:-2] if s.endswith(".0") else s


def _paint(fill, stroke, sw, extra):
    if stroke == "auto":
        stroke = line_of(fill) if fill not in ("none",) else PLUM
    out = ' fill="%s"' % fill
    if stroke and sw:
        out += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, f(sw))
    return out + (" " + extra if extra else "")


def path(d, fill, stroke="auto", sw=5, extra=""):
    return '<path d="%s"%s/>' % (d, _paint(fill, stroke, sw, extra))


def ellipse(cx, cy, rx, ry, fill, stroke="auto", sw=5, extra=""):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s"%s/>' % (f(cx), f(cy), f(rx), f(ry),
                                                            _paint(fill, stroke, sw, extra))


def circle(cx, cy, r, fill, stroke="auto", sw=5, extra=""):
    return ellipse(cx, cy, r, r, fill, stroke, sw, extra)


def rect(x, y, w, h, r, fill, stroke="auto", sw=5, extra=""):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s"%s/>' % (f(x), f(y), f(w), f(h), f(r),
                                                                   _paint(fill, stroke, sw, extra))


def line(x1, y1, x2, y2, color, sw=5, extra=""):
    return ('<path d="M%s %sL%s %s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"%s/>'
            % (f(x1), f(y1), f(x2), f(y2), color, f(sw), (" " + extra) if extra else ""))


def poly(points, fill, stroke="auto", sw=5, closed=True, extra=""):
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in points) + (" Z" if closed else "")
    return path(d, fill, stroke, sw, extra)


def group(items, transform="", extra=""):
    t = ' transform="%s"' % transform if transform else ""
    return "<g%s%s>%s</g>" % (t, (" " + extra) if extra else "", "".join(items))


def shine(cx, cy, rx, ry, rot=-25, opacity=0.55):
    """A soft white highlight that makes a flat shape read as round and glossy."""
    return ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#ffffff" opacity="%s" transform="rotate(%s %s %s)"/>'
            % (f(cx), f(cy), f(rx), f(ry), opacity, f(rot), f(cx), f(cy)))


def blob_path(cx, cy, rx, ry, bumps, depth, phase=0.0, steps=8):
    """Closed wavy outline around an ellipse: clouds, cream, lumps."""
    import math
    pts = []
    n = bumps * steps
    for i in range(n):
        a = 2 * math.pi * i / n
        k = 1 + depth * math.cos(bumps * a + phase)
        pts.append((cx + rx * k * math.cos(a), cy + ry * k * math.sin(a)))
    return smooth_closed(pts)


def smooth_closed(pts):
    """Catmull-Rom through closed points, as cubic segments."""
    n = len(pts)
    d = "M%s %s" % (f(pts[0][0]), f(pts[0][1]))
    for i in range(n):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += " C%s %s %s %s %s %s" % (f(c1[0]), f(c1[1]), f(c2[0]), f(c2[1]), f(p2[0]), f(p2[1]))
    return d + " Z"


def face(cx, cy, s, mood="happy", cheeks=True, mouth=True):
    """A friendly face centred at (cx, cy); s is the distance between the eyes."""
    e = s / 2
    r = s * 0.17
    out = []
    if cheeks:
        for dx in (-1, 1):
            out.append(ellipse(cx + dx * (e + r * 0.9), cy + r * 1.6, r * 1.05, r * 0.65, "#ff8fb1", None, 0,
                               'opacity="0.55"'))
    for dx in (-1, 1):
        x = cx + dx * e
        if mood == "closed" or (mood == "wink" and dx > 0):
            out.append('<path d="M%s %s Q%s %s %s %s" fill="none" stroke="%s" stroke-width="%s" '
                       'stroke-linecap="round"/>' % (f(x - r), f(cy + r * 0.3), f(x), f(cy - r * 1.1),
                                                     f(x + r), f(cy + r * 0.3), INK, f(r * 0.55)))
        else:
            ry = r * (1.25 if mood != "big" else 1.55)
            rx = r * (1.0 if mood != "big" else 1.25)
            out.append(ellipse(x, cy, rx, ry, INK, None, 0))
            out.append(circle(x - rx * 0.35, cy - ry * 0.4, rx * 0.42, "#ffffff", None, 0))
            if mood == "big":
                out.append(circle(x + rx * 0.35, cy + ry * 0.35, rx * 0.2, "#ffffff", None, 0))
    if mouth:
        w = s * 0.32
        my = cy + r * 1.5
        if mood in ("open", "big"):
            out.append(path("M%s %s Q%s %s %s %s Z" % (f(cx - w), f(my), f(cx), f(my + w * 1.5), f(cx + w), f(my)),
                            "#e0607e", INK, r * 0.35))
        else:
            out.append('<path d="M%s %s Q%s %s %s %s" fill="none" stroke="%s" stroke-width="%s" '
                       'stroke-linecap="round"/>' % (f(cx - w), f(my), f(cx), f(my + w * 0.9), f(cx + w), f(my),
                                                     INK, f(r * 0.5)))
    return "".join(out)


def svg(width, height, body, ppu=None, defs=""):
    """A whole SVG document of width x height user units."""
    attr = ' data-pixels-per-unit="%d"' % ppu if ppu else ""
    d = "<defs>%s</defs>" % defs if defs else ""
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="%s" height="%s" viewBox="0 0 %s %s"%s>%s%s</svg>\n'
            % (f(width), f(height), f(width), f(height), attr, d, body))
