#!/usr/bin/env python3
"""Draws the ending's illustrated pages and writes the overlay template that shows them.

Pages (1680 x 960 around the 1280 x 720 canvas, so a 21:9 phone or a 4:3 tablet sees the scene to its
edges; the look of the title screen: dusk skies, a silhouetted city, sandbags and
crates with dark #2b1d0e rims, warm gradients, a vignette):
  Page_1  the last wave breaks: soldiers cheer on the barricade under searchlights, the city burns
  Page_2  dawn: the sun climbs over the quiet ruins, the flag stands on the barricade
  Page_3  home: the column marches down the road to the Town Center camp
  Page_4  the end: the flag on the hill under a golden sky, a medal with the star
Captions are labels of the template (the game's own font), not part of the pictures.

Output: Resources/Textures/UI/Ending/Page_<n>.svg (the build cooks them) and
Resources/Prefabs/UI/Ending.json. Run: python3 tools/ending/draw.py [OUT_DIR]   (the output is
committed; with OUT_DIR both go there instead, for the test that compares them)
"""
import json
import math
import os
import random
import sys

W, H = 1280, 720  # the canvas, in whose coordinates the scenes are laid out
X0, Y0, FW, FH = -200, -120, 1680, 960  # the drawn area around it
X1, Y1 = X0 + FW, Y0 + FH
INK = "#2b1d0e"
ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "Resources")
PAGES_DIR = os.path.join(ROOT, "Textures", "UI", "Ending")
TEMPLATE = os.path.join(ROOT, "Prefabs", "UI", "Ending.json")

CAPTIONS = [
    "The last wave broke against the line.",
    "At dawn the city fell silent. The flag still stood.",
    "The soldiers marched home to the Town Center.",
    "The line held. Thank you, Commander!",
]


def n(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


def lin(gid, stops, y1=0, y2=1, units=None):
    extra = f' gradientUnits="{units}"' if units else ""
    s = "".join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a is not None else "") + "/>"
                for o, c, a in stops)
    return f'<linearGradient id="{gid}" x1="0" y1="{y1}" x2="0" y2="{y2}"{extra}>{s}</linearGradient>'


def rad(gid, stops, cx=0.5, cy=0.5, r=0.5):
    s = "".join(f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops)
    return f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}">{s}</radialGradient>'


COMMON_DEFS = [
    lin("bag", [(0, "#c9a670", None), (0.55, "#8f6d42", None), (1, "#5a4226", None)]),
    lin("crate", [(0, "#9a6a36", None), (1, "#5e3c1c", None)]),
    lin("flag", [(0, "#7a9030", None), (1, "#4a5a1c", None)]),
    lin("gold", [(0, "#fff27a", None), (0.5, "#ffc928", None), (1, "#f08a12", None)]),
    lin("beam", [(0, "#fff2c0", 0.3), (1, "#fff2c0", 0)], y1=1, y2=0),
    lin("smoke", [(0, "#2a2030", 0.55), (1, "#2a2030", 0)], y1=1, y2=0),
    rad("vig", [(0, "#000000", 0), (0.7, "#000000", 0), (1, "#0a0510", 0.55)], cy=0.45, r=0.75),
    rad("puff", [(0, "#241a2a", 0.8), (0.55, "#241a2a", 0.5), (1, "#2a2030", 0)]),
    rad("fire", [(0, "#fff1a0", 0.95), (0.4, "#ff9a2a", 0.7), (1, "#ff4a1a", 0)]),
]


def svg(defs, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{FW}" height="{FH}" viewBox="{X0} {Y0} {FW} {FH}">\n<defs>\n' + "\n".join(COMMON_DEFS + defs) +
            "\n</defs>\n" + "\n".join(body) + f'\n{full_rect("url(#vig)")}\n</svg>\n')


def full_rect(fill):
    return f'<rect x="{X0}" y="{Y0}" width="{FW}" height="{FH}" fill="{fill}"/>'


# ---------------------------------------------------------------- scenery pieces

def stars(rng, count, top, bottom, opacity=1.0):
    """`count` stars over the canvas' width between top and bottom, as many again per area beyond it (and
    above it when the band starts at the canvas' top)."""
    out = []
    top = Y0 if top <= 0 else top
    count = round(count * FW * (bottom - top) / (W * (bottom - max(top, 0))))
    for _ in range(count):
        out.append(f'<circle cx="{n(rng.uniform(X0, X1))}" cy="{n(rng.uniform(top, bottom))}" '
                   f'r="{n(rng.uniform(0.7, 1.8))}" fill="#ffffff" opacity="{n(rng.uniform(0.3, 0.8) * opacity)}"/>')
    return out


def skyline(rng, base, lo, hi, fill, windows=None, ruined=0.0, x0=X0 - 30):
    """A row of buildings standing on y = base; ruined buildings get broken tops."""
    out, x = [], x0
    while x < X1 + 30:
        w = rng.uniform(40, 110)
        top = base - rng.uniform(lo, hi)
        if rng.random() < ruined:
            pts = [(x, base), (x, top + rng.uniform(10, 40))]
            steps = rng.randint(3, 6)
            for i in range(1, steps + 1):
                pts.append((x + w * i / steps, top + rng.uniform(0, 45)))
            pts.append((x + w, base))
        else:
            pts = [(x, base), (x, top), (x + w, top), (x + w, base)]
            if rng.random() < 0.25:  # an antenna or a chimney
                cx = x + w * rng.uniform(0.3, 0.7)
                out.append(f'<rect x="{n(cx)}" y="{n(top - 26)}" width="4" height="26" fill="{fill}"/>')
        out.append('<polygon points="' + " ".join(f"{n(a)},{n(b)}" for a, b in pts) + f'" fill="{fill}"/>')
        if windows:
            for wy in range(int(top + 14), int(base - 12), 22):
                for wx in range(int(x + 8), int(x + w - 10), 18):
                    if rng.random() < 0.22:
                        out.append(f'<rect x="{wx}" y="{wy}" width="7" height="9" fill="{windows}" '
                                   f'opacity="{n(rng.uniform(0.5, 0.9))}"/>')
        x += w + rng.uniform(-6, 8)
    return out


def hills(rng, y, amp, step, fill, stroke=None):
    pts = [f"M{X0 - 10},{Y1}", f"L{X0 - 10},{y}"]
    x = X0 - 10
    while x < X1 + 10:
        nx = x + step * rng.uniform(0.7, 1.3)
        pts.append(f"Q{n((x + nx) / 2)},{n(y - amp * rng.uniform(0.4, 1.0))} {n(nx)},{n(y + rng.uniform(-4, 4))}")
        x = nx
    pts.append(f"L{X1 + 10},{Y1} Z")
    extra = f' stroke="{stroke}" stroke-width="3"' if stroke else ""
    return f'<path d="{" ".join(pts)}" fill="{fill}"{extra}/>'


def sandbags(x0, x1, y, rows, rng):
    out = []
    for r in range(rows):
        yy = y + r * 30
        x = x0 - (40 if r % 2 else 0)
        while x < x1:
            w = rng.uniform(82, 96)
            out.append(f'<rect x="{n(x)}" y="{n(yy)}" width="{n(w)}" height="40" rx="19" fill="url(#bag)" '
                       f'stroke="{INK}" stroke-width="3"/>')
            out.append(f'<path d="M{n(x + 16)},{n(yy + 12)} Q{n(x + w / 2)},{n(yy + 6)} {n(x + w - 16)},{n(yy + 12)}" '
                       f'stroke="#f2d9a6" stroke-width="3" fill="none" stroke-linecap="round" opacity=".55"/>')
            x += w - 4
    return out


def crate(x, y, s):
    return (f'<rect x="{n(x)}" y="{n(y)}" width="{n(s)}" height="{n(s * 0.8)}" rx="3" fill="url(#crate)" '
            f'stroke="{INK}" stroke-width="3"/>'
            f'<rect x="{n(x + 6)}" y="{n(y + 6)}" width="{n(s - 12)}" height="{n(s * 0.8 - 12)}" fill="none" '
            f'stroke="{INK}" stroke-width="2" opacity=".6"/>'
            f'<path d="M{n(x + 6)},{n(y + 6)} L{n(x + s - 6)},{n(y + s * 0.8 - 6)}" stroke="{INK}" stroke-width="2" opacity=".6"/>')


def flag(x, base, height, wave=0.0, scale=1.0):
    top = base - height
    fw, fh = 120 * scale, 62 * scale
    d = (f"M{n(x + 4)},{n(top + 4)} Q{n(x + fw * 0.35)},{n(top - 10 * scale - wave)} {n(x + fw * 0.6)},{n(top + 8 * scale)} "
         f"T{n(x + fw)},{n(top + 6 * scale)} L{n(x + fw - 6 * scale)},{n(top + fh)} "
         f"Q{n(x + fw * 0.6)},{n(top + fh - 14 * scale + wave)} {n(x + fw * 0.35)},{n(top + fh + 4 * scale)} "
         f"T{n(x + 4)},{n(top + fh - 6 * scale)} Z")
    cx, cy, r = x + fw * 0.42, top + fh * 0.45, 16 * scale
    star = " ".join(f"{n(cx + (r if i % 2 == 0 else r * 0.42) * math.sin(i * math.pi / 5))},"
                    f"{n(cy - (r if i % 2 == 0 else r * 0.42) * math.cos(i * math.pi / 5))}" for i in range(10))
    return (f'<rect x="{n(x - 3 * scale)}" y="{n(top - 8 * scale)}" width="{n(8 * scale)}" height="{n(height + 8 * scale)}" '
            f'fill="#b9a27a" stroke="{INK}" stroke-width="3"/>'
            f'<circle cx="{n(x + 1)}" cy="{n(top - 10 * scale)}" r="{n(7 * scale)}" fill="url(#gold)" stroke="{INK}" stroke-width="2.5"/>'
            f'<path d="{d}" fill="url(#flag)" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
            f'<polygon points="{star}" fill="url(#gold)" stroke="{INK}" stroke-width="2"/>')


def soldier(x, base, s=1.0, fill="#1e1622", arm_up=False, rifle=True, step=0.0, outline=False):
    """A helmeted soldier's silhouette standing on y = base (feet), facing right; outlined in ink
    (for daylight pages) the shape is drawn once more under itself with a wide dark stroke."""
    parts = soldier_parts(x, base, s, fill, arm_up, rifle, step)
    if not outline:
        return parts
    return [f'<g stroke="{INK}" stroke-width="6" stroke-linejoin="round">' + "".join(parts) + "</g>"] + parts


def soldier_parts(x, base, s, fill, arm_up, rifle, step):
    h = 118 * s
    head_y = base - h + 18 * s
    out = [
        # legs (a stride when step != 0)
        f'<path d="M{n(x - 8 * s)},{n(base - 46 * s)} L{n(x - 12 * s - step * s)},{n(base)} L{n(x - 2 * s - step * s)},{n(base)} '
        f'L{n(x)},{n(base - 30 * s)} L{n(x + 4 * s + step * s)},{n(base)} L{n(x + 14 * s + step * s)},{n(base)} '
        f'L{n(x + 10 * s)},{n(base - 46 * s)} Z" fill="{fill}"/>',
        # body
        f'<path d="M{n(x - 14 * s)},{n(base - 44 * s)} Q{n(x - 16 * s)},{n(head_y + 22 * s)} {n(x)},{n(head_y + 16 * s)} '
        f'Q{n(x + 16 * s)},{n(head_y + 22 * s)} {n(x + 14 * s)},{n(base - 44 * s)} Z" fill="{fill}"/>',
        # head and helmet
        f'<circle cx="{n(x)}" cy="{n(head_y + 4 * s)}" r="{n(10 * s)}" fill="{fill}"/>',
        f'<path d="M{n(x - 17 * s)},{n(head_y)} Q{n(x)},{n(head_y - 24 * s)} {n(x + 17 * s)},{n(head_y)} Z" fill="{fill}"/>',
    ]
    if arm_up:
        out.append(f'<path d="M{n(x + 8 * s)},{n(head_y + 22 * s)} L{n(x + 24 * s)},{n(head_y - 10 * s)}" stroke="{fill}" '
                   f'stroke-width="{n(9 * s)}" stroke-linecap="round"/>')
        if rifle:
            out.append(f'<path d="M{n(x + 14 * s)},{n(head_y + 2 * s)} L{n(x + 34 * s)},{n(head_y - 44 * s)}" stroke="{fill}" '
                       f'stroke-width="{n(6 * s)}" stroke-linecap="round"/>')
    elif rifle:
        out.append(f'<path d="M{n(x - 10 * s)},{n(head_y + 24 * s)} L{n(x + 4 * s)},{n(head_y + 40 * s)}" stroke="{fill}" '
                   f'stroke-width="{n(8 * s)}" stroke-linecap="round"/>')
        out.append(f'<path d="M{n(x - 6 * s)},{n(head_y + 50 * s)} L{n(x + 12 * s)},{n(head_y - 4 * s)}" stroke="{fill}" '
                   f'stroke-width="{n(5 * s)}" stroke-linecap="round"/>')
    return out


def smoke_column(x, base, w, h, opacity=1.0, seed=0):
    """Puffs rising from a fire and drifting right as they thin out."""
    rng = random.Random(seed or int(x))
    out, steps = [], 9
    for i in range(steps):
        t = i / (steps - 1)
        cx = x + t * t * w * 1.6 + rng.uniform(-8, 8)
        cy = base - t * h
        r = w * (0.35 + 0.5 * t) * rng.uniform(0.85, 1.15)
        out.append(f'<circle cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}" fill="url(#puff)" opacity="{n(opacity * (1 - 0.8 * t))}"/>')
    return "".join(out)


def beam(x, y, angle, spread=40):
    a = math.radians(angle)
    l = 900
    dx, dy = math.sin(a) * l, -math.cos(a) * l
    px, py = math.cos(a) * spread, math.sin(a) * spread
    return (f'<polygon points="{n(x - 8)},{n(y)} {n(x + 8)},{n(y)} {n(x + dx + px)},{n(y + dy + py)} '
            f'{n(x + dx - px)},{n(y + dy - py)}" fill="url(#beam)"/>')


# ---------------------------------------------------------------- pages

def page_1():
    rng = random.Random(11)
    defs = [lin("sky", [(0, "#120f26", None), (0.4, "#2e1d44", None), (0.7, "#7a2e4a", None), (0.88, "#d8543a", None),
                        (1, "#ff8a3a", None)], y1=0, y2=560, units="userSpaceOnUse"),
            lin("city", [(0, "#2c1c36", None), (1, "#3a2238", None)]),
            lin("far", [(0, "#6a3452", None), (1, "#8a3e4e", None)]),
            lin("ground", [(0, "#3a2f22", None), (1, "#14100a", None)], y1=520, y2=720, units="userSpaceOnUse")]
    b = [full_rect("url(#sky)")]
    b += stars(rng, 70, 0, 260)
    b += [beam(180, 560, -24), beam(1100, 560, 22), beam(640, 600, -6, 30)]
    b += skyline(rng, 520, 60, 150, "url(#far)", ruined=0.3)
    for x in (260, 720, 1010):
        b.append(f'<circle cx="{x}" cy="{505}" r="{rng.randint(70, 110)}" fill="url(#fire)" opacity=".8"/>')
        b.append(smoke_column(x, 500, 120, 420, 0.9))
    b += skyline(rng, 540, 40, 200, "url(#city)", windows="#ffb347", ruined=0.45)
    b.append(f'<rect x="{X0}" y="530" width="{FW}" height="{Y1 - 530}" fill="url(#ground)"/>')
    # burst of the last explosion far off, and sparks
    b.append(f'<circle cx="930" cy="470" r="150" fill="url(#fire)" opacity=".55"/>')
    for _ in range(30):
        x, y = rng.uniform(780, 1080), rng.uniform(330, 520)
        b.append(f'<circle cx="{n(x)}" cy="{n(y)}" r="{n(rng.uniform(1.5, 3.2))}" fill="#ffd27a" opacity="{n(rng.uniform(.5, .9))}"/>')
    # fallen enemies far out on the field
    for x in (820, 930, 1060, 1160):
        b.append(f'<ellipse cx="{x}" cy="{rng.randint(566, 590)}" rx="{rng.randint(24, 34)}" ry="8" fill="#1a1418" opacity=".85"/>')
    # the barricade with its defenders, cheering
    b += sandbags(X0 - 20, 700, 560, 9, rng)
    for i, x in enumerate((80, 170, 275, 380, 490, 600)):
        b += soldier(x, 566, 1.05, arm_up=(i % 2 == 0), step=0)
    b.append(crate(700, 560, 90))
    b.append(crate(760, 610, 80))
    b.append(flag(640, 566, 230, wave=4, scale=1.0))
    return svg(defs, b)


def page_2():
    rng = random.Random(22)
    defs = [lin("sky", [(0, "#3a4a8a", None), (0.35, "#8a6aa0", None), (0.62, "#f2a26a", None), (0.82, "#ffd27a", None),
                        (1, "#fff1c0", None)], y1=0, y2=560, units="userSpaceOnUse"),
            rad("sun", [(0, "#fffbe0", 1), (0.6, "#ffe08a", 1), (1, "#ffb04a", 1)], cy=0.4, r=0.6),
            rad("glow", [(0, "#fff1c0", 0.85), (0.5, "#ffc27a", 0.35), (1, "#ff9a4a", 0)]),
            lin("city", [(0, "#5a4060", None), (1, "#6a4858", None)]),
            lin("far", [(0, "#a07a96", None), (1, "#c08a86", None)]),
            lin("ground", [(0, "#6a5a3e", None), (1, "#2a2216", None)], y1=520, y2=720, units="userSpaceOnUse")]
    b = [full_rect("url(#sky)")]
    b += stars(rng, 20, 0, 120, 0.5)
    b.append('<circle cx="760" cy="520" r="380" fill="url(#glow)"/>')
    b.append('<circle cx="760" cy="500" r="96" fill="url(#sun)"/>')
    # sun rays
    for i in range(14):
        a = math.radians(-90 + (i - 6.5) * 12)
        b.append(f'<path d="M760,500 L{n(760 + math.cos(a - .04) * 900)},{n(500 + math.sin(a - .04) * 900)} '
                 f'L{n(760 + math.cos(a + .04) * 900)},{n(500 + math.sin(a + .04) * 900)} Z" fill="#fff6d0" opacity=".12"/>')
    for cx, cy, rx in ((200, 240, 180), (1010, 200, 220), (560, 330, 140)):
        b.append(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="14" fill="#b86a7a" opacity=".45"/>')
        b.append(f'<ellipse cx="{cx + 10}" cy="{cy + 8}" rx="{rx - 20}" ry="5" fill="#ffe0a0" opacity=".5"/>')
    b += skyline(rng, 520, 60, 150, "url(#far)", ruined=0.3)
    b.append(smoke_column(300, 500, 70, 300, 0.35))
    b.append(smoke_column(1040, 500, 60, 260, 0.3))
    b += skyline(rng, 540, 40, 200, "url(#city)", ruined=0.5)
    b.append(f'<rect x="{X0}" y="530" width="{FW}" height="{Y1 - 530}" fill="url(#ground)"/>')
    # long morning shadows and the quiet barricade with its flag
    b += sandbags(300, 980, 590, 4, rng)
    b.append(crate(200, 620, 90))
    b.append(crate(1000, 615, 96))
    b.append(crate(1060, 570, 70))
    b.append(flag(620, 596, 300, wave=-3, scale=1.25))
    # a helmet left on the sandbags, and a soldier resting
    b.append(f'<path d="M420,596 Q450,556 480,596 Z" fill="#5a6a2a" stroke="{INK}" stroke-width="3"/>')
    b += soldier(860, 596, 1.0, fill="#2a2030", rifle=True)
    return svg(defs, b)


def page_3():
    rng = random.Random(33)
    defs = [lin("sky", [(0, "#5aa0e0", None), (0.6, "#a8d4f0", None), (1, "#e6f2e0", None)], y1=0, y2=460,
                units="userSpaceOnUse"),
            lin("hill1", [(0, "#8fbf5a", None), (1, "#5e9a3a", None)]),
            lin("hill2", [(0, "#6faa44", None), (1, "#3e7a2a", None)]),
            lin("road", [(0, "#d9bf8a", None), (1, "#b89460", None)]),
            lin("tent", [(0, "#7a9030", None), (1, "#4a5a1c", None)]),
            lin("truck", [(0, "#7a8a3a", None), (1, "#4a5a22", None)]),
            rad("sun", [(0, "#fffbe0", 1), (0.6, "#fff0a0", 1), (1, "#ffe070", 1)])]
    b = [full_rect("url(#sky)")]
    b.append('<circle cx="1060" cy="110" r="56" fill="url(#sun)"/>')
    for cx, cy, s in ((220, 130, 1.0), (640, 90, 0.8), (900, 200, 0.7)):
        for dx, dy, r in ((0, 0, 38), (40, -14, 46), (86, 0, 36), (40, 10, 40)):
            b.append(f'<circle cx="{n(cx + dx * s)}" cy="{n(cy + dy * s)}" r="{n(r * s)}" fill="#ffffff" opacity=".95"/>')
    b.append('<path d="M-210,420 L-130,350 L-40,390 L140,330 L250,380 L420,300 L560,370 L720,310 L880,380 L1040,300 '
             'L1180,360 L1290,330 L1390,370 L1490,320 L1490,460 L-210,460 Z" fill="#8aa0b8"/>')
    b.append('<path d="M420,300 L450,318 L400,318 Z M1040,300 L1070,318 L1012,318 Z" fill="#ffffff"/>')
    b.append(hills(rng, 440, 40, 220, "url(#hill1)"))
    # the Town Center: barracks and houses at the end of the road
    b.append(f'<rect x="760" y="360" width="260" height="90" fill="#efe2c2" stroke="{INK}" stroke-width="3"/>')
    b.append(f'<path d="M740,362 L790,330 L990,330 L1040,362 Z" fill="#9aa4ae" stroke="{INK}" stroke-width="3"/>')
    for wx in (784, 836, 888, 940):
        b.append(f'<rect x="{wx}" y="382" width="30" height="26" fill="#5a8ab8" stroke="{INK}" stroke-width="2.5"/>')
    for hx in (420, 480, 1070):
        b.append(f'<rect x="{hx}" y="390" width="48" height="40" fill="#efe2c2" stroke="{INK}" stroke-width="2.5"/>')
        b.append(f'<path d="M{hx - 6},392 L{hx + 24},368 L{hx + 54},392 Z" fill="#c8503a" stroke="{INK}" stroke-width="2.5"/>')
    b.append(flag(700, 440, 150, wave=3, scale=0.8))
    b.append(hills(rng, 520, 30, 260, "url(#hill2)"))
    # the road home
    b.append(f'<path d="M560,450 Q600,450 640,450 L1016,{Y1} L213,{Y1} Z" fill="url(#road)" stroke="#8a6a3e" stroke-width="2"/>')
    # tents beside the road
    for tx, ty, s in ((120, 560, 1.0), (1080, 580, 1.1)):
        b.append(f'<path d="M{tx},{ty} L{tx + 90 * s},{ty - 100 * s} L{tx + 180 * s},{ty} Z" fill="url(#tent)" '
                 f'stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
        b.append(f'<path d="M{n(tx + 70 * s)},{ty} L{n(tx + 90 * s)},{n(ty - 60 * s)} L{n(tx + 110 * s)},{ty} Z" fill="#2e3a12"/>')
    # the column marching home, with its truck
    b.append('<ellipse cx="770" cy="612" rx="130" ry="12" fill="#2a3a12" opacity=".35"/>')
    for _ in range(90):
        gx, gy = rng.uniform(X0, X1), rng.uniform(540, Y1 - 5)
        if 560 - (gy - 450) * 0.89 - 20 < gx < 640 + (gy - 450) * 0.97 + 20:  # the road
            continue
        b.append(f'<path d="M{n(gx)},{n(gy)} l-4,-10 M{n(gx)},{n(gy)} l0,-13 M{n(gx)},{n(gy)} l5,-9" '
                 f'stroke="#3e7a2a" stroke-width="2.2" stroke-linecap="round"/>')
    b.append(f'<rect x="660" y="520" width="150" height="70" rx="8" fill="url(#truck)" stroke="{INK}" stroke-width="3"/>')
    b.append(f'<path d="M810,540 L860,540 L880,570 L880,590 L810,590 Z" fill="url(#truck)" stroke="{INK}" stroke-width="3"/>')
    b.append(f'<path d="M822,548 L852,548 L866,568 L822,568 Z" fill="#9ac4e0" stroke="{INK}" stroke-width="2"/>')
    for wx in (700, 780, 850):
        b.append(f'<circle cx="{wx}" cy="594" r="18" fill="#2a2420" stroke="{INK}" stroke-width="3"/>'
                 f'<circle cx="{wx}" cy="594" r="7" fill="#8a8070"/>')
    for i, x in enumerate((430, 490, 550, 610)):
        b += soldier(x, 596 - i * 10, 0.95 - i * 0.06, fill="#5e7a2a", step=6 if i % 2 else -6, outline=True)
    for i, x in enumerate((360, 300)):
        b += soldier(x, 602 + i * 4, 1.02 + i * 0.05, fill="#5e7a2a", step=-6 if i % 2 else 6, outline=True)
    b.append(crate(1000, 640, 80))
    return svg(defs, b)


def page_4():
    rng = random.Random(44)
    defs = [lin("sky", [(0, "#2a1c4a", None), (0.35, "#7a3a6a", None), (0.6, "#e07a3a", None), (0.8, "#ffc46a", None),
                        (1, "#fff0b0", None)], y1=0, y2=620, units="userSpaceOnUse"),
            rad("glow", [(0, "#fff3c0", 0.9), (0.5, "#ffc27a", 0.35), (1, "#ff9a4a", 0)]),
            lin("hill", [(0, "#4a3c2c", None), (1, "#1a140e", None)]),
            lin("ribbon", [(0, "#d8443a", None), (1, "#8a1e1a", None)]),
            lin("shield", [(0, "#dfe6ec", None), (0.5, "#9aa6b2", None), (1, "#6a7480", None)]),
            lin("olive", [(0, "#8aa03a", None), (1, "#4a5a1c", None)])]
    b = [full_rect("url(#sky)")]
    b += stars(rng, 50, 0, 220)
    b.append('<circle cx="640" cy="520" r="520" fill="url(#glow)"/>')
    for i in range(18):
        a = math.radians(-90 + (i - 8.5) * 10)
        b.append(f'<path d="M640,520 L{n(640 + math.cos(a - .03) * 1000)},{n(520 + math.sin(a - .03) * 1000)} '
                 f'L{n(640 + math.cos(a + .03) * 1000)},{n(520 + math.sin(a + .03) * 1000)} Z" fill="#fff6d0" opacity=".1"/>')
    b += skyline(rng, 560, 30, 110, "#5a3a56", ruined=0.4)
    b.append(f'<path d="M-210,{Y1} L-210,650 Q-110,614 -10,600 Q320,520 640,500 Q960,520 1290,600 Q1390,614 1490,650 '
             f'L1490,{Y1} Z" fill="url(#hill)" '
             f'stroke="{INK}" stroke-width="3"/>')
    # the medal: a ribbon and a shield with the star, in the look of the title's crest
    cy, R = 178, 78
    # laurels: two branches rising from under the medal
    for a0, a1 in ((262, 128), (278, 412)):
        for k in range(8):
            deg = a0 + (a1 - a0) * k / 7
            a = math.radians(deg)
            lx, ly = 640 + math.cos(a) * (R + 22), cy - math.sin(a) * (R + 22)
            tx, ty = -math.sin(a), -math.cos(a)  # the circle's tangent, in screen axes
            rot = math.degrees(math.atan2(-tx, ty))
            b.append(f'<ellipse cx="{n(lx)}" cy="{n(ly)}" rx="9" ry="20" transform="rotate({n(rot)} {n(lx)} {n(ly)})" '
                     f'fill="url(#olive)" stroke="{INK}" stroke-width="3"/>')
    b.append(f'<path d="M592,{Y0 - 10} L688,{Y0 - 10} L672,{cy - 60} L640,{cy - 78} L608,{cy - 60} Z" fill="url(#ribbon)" stroke="{INK}" '
             f'stroke-width="4" stroke-linejoin="round"/>')
    b.append(f'<path d="M616,{Y0 - 10} L630,{Y0 - 10} L626,{cy - 74} L614,{cy - 66} Z" fill="#ffe08a" opacity=".8"/>')
    b.append(f'<path d="M650,{Y0 - 10} L664,{Y0 - 10} L666,{cy - 66} L654,{cy - 74} Z" fill="#ffe08a" opacity=".8"/>')
    b.append(f'<circle cx="640" cy="{cy}" r="{R}" fill="url(#gold)" stroke="{INK}" stroke-width="6"/>')
    b.append(f'<circle cx="640" cy="{cy}" r="{R - 18}" fill="url(#olive)" stroke="{INK}" stroke-width="4"/>')
    r = 46
    star = " ".join(f"{n(640 + (r if i % 2 == 0 else r * 0.42) * math.sin(i * math.pi / 5))},"
                    f"{n(cy + 2 - (r if i % 2 == 0 else r * 0.42) * math.cos(i * math.pi / 5))}" for i in range(10))
    b.append(f'<polygon points="{star}" fill="url(#gold)" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    b.append(f'<path d="M588,{cy - 40} Q604,{cy - 64} 640,{cy - 68}" stroke="#ffffff" stroke-width="6" fill="none" '
             f'stroke-linecap="round" opacity=".6"/>')
    # the hill with the flag and the squad saluting it
    b.append(flag(640, 508, 170, wave=3, scale=0.95))
    for x, s in ((470, 0.95), (540, 1.0), (760, 1.0), (830, 0.95)):
        b += soldier(x, 512 + abs(x - 640) * 0.09, s, fill="#1a1418", arm_up=x > 700, rifle=x < 700)
    b += sandbags(X0 - 60, 300, 630, 7, rng)
    b += sandbags(980, X1 + 60, 630, 7, rng)
    return svg(defs, b)


# ---------------------------------------------------------------- template

def node(name, pos=None, comps=(), children=(), active=None):
    d = {"name": name, "layer": "Ending"}
    if active is not None:
        d["active"] = active
    if pos is not None:
        d["position"] = list(pos)
    if comps:
        d["components"] = list(comps)
    if children:
        d["children"] = list(children)
    return d


def label(text, size, w, h, depth, **kw):
    d = {"type": "Label", "text": text, "font": "Fonts/Title", "fontSize": size, "size": [w, h], "depth": depth,
         "color": "#ffffff", "outlineColor": INK, "outlineWidth": 3}
    d.update(kw)
    return d


def template(count):
    pages = []
    for i in range(count):
        # The caption sits on a band across the bottom, which follows the screen's bottom edge.
        caption = [node("CaptionBand", (0, 0), [{"type": "Picture", "picture": "Textures/UI/White", "size": [FW, 96],
                                                 "color": [0.08, 0.05, 0.03, 0.62], "depth": 1}]),
                   node("Caption", (0, 0), [label(CAPTIONS[i], 36, 1100, 60, 3)])]
        if i == count - 1:
            caption.append(node("TheEnd", (0, 86), [label("THE END", 64, 600, 90, 3, color="#ffd84a",
                                                         outlineColor="#5a3308", outlineWidth=4)]))
        pages.append(node(f"Sequence_{i + 1}", None, [
            {"type": "Panel", "depth": 2},
            {"type": "Picture", "picture": f"Textures/UI/Ending/Page_{i + 1}", "size": [FW, FH], "depth": 0}],
            [node("CaptionRow", (0, -300), [{"type": "ScreenAnchor", "edge": "Bottom", "margin": 0,
                                             "size": [W, 96]}], caption)]))
    return node("Ending", (0, 0), [{"type": "EndingController"}, {"type": "Panel", "depth": 0}], [
        node("Camera", (0, 0, -10), [{"type": "Camera", "orthographicSize": 360, "depth": 60,
                                      "cullingMask": ["Ending"]}]),
        node("BlackPanel", None, [{"type": "Panel", "depth": 1},
                                  {"type": "Picture", "picture": "Textures/UI/White", "size": [2560, 1440],
                                   "color": [0, 0, 0, 1], "raycastTarget": True}]),
        node("BlockTouch", None, [{"type": "Panel", "depth": 20},
                                  {"type": "Widget", "size": [2560, 1440], "raycastTarget": True}], active=False),
        node("Sequences", None, [], pages),
        node("NextSequenceButton", (520, -292), [
            {"type": "Panel", "depth": 10},
            {"type": "ScreenAnchor", "edge": "BottomRight"},
            {"type": "Picture", "picture": "Textures/UI/Button_Green", "size": [190, 76], "depth": 1},
            {"type": "Button", "target": "Ending", "message": "NextButton_OnClick"}], [
            node("Label", (-16, 2), [label("Next", 34, 120, 56, 3)]),
            node("Icon", (58, 2), [{"type": "Picture", "picture": "Textures/UI/Icon_Play", "size": [40, 40],
                                    "depth": 2}])]),
    ])


def main():
    pages_dir, template_file = PAGES_DIR, TEMPLATE
    if len(sys.argv) > 1:
        pages_dir, template_file = sys.argv[1], os.path.join(sys.argv[1], "Ending.json")
    os.makedirs(pages_dir, exist_ok=True)
    pages = [page_1, page_2, page_3, page_4]
    for i, page in enumerate(pages):
        with open(os.path.join(pages_dir, f"Page_{i + 1}.svg"), "w") as f:
            f.write(page())
    with open(template_file, "w") as f:
        f.write(json.dumps(template(len(pages)), indent=2) + "\n")


if __name__ == "__main__":
    main()
