#!/usr/bin/env python3
"""Draws the four battlefield backdrops as SVG: Resources/Textures/Background/bg_stage_1..4.svg.

Each backdrop is 1680 x 960 design px; the 1280 x 720 design canvas sits in its middle (x 200..1480,
y 120..840), so screens up to 21:9 wide and 4:3 tall fill with field instead of bars. Coordinates
below are the canvas band's (y down, 0..720; the picture's viewBox starts at y -120): the horizon
behind the HUD (0..130), the lane field (130..600), kept calm so the characters stand out, and the
ground under the card bar (600..720). Above and below, the sky and the ground go on for 120 px
(where a tall screen's HUD and card bar sit). The barricade stands at the canvas's left edge.

Run: python3 tools/backdrops/backdrops.py [OUT_DIR]   (the output is committed; the build cooks it)
"""
import math
import os
import random
import sys

W, H = 1680, 720
PAD = 120  # sky above and ground below the canvas band, for screens up to 4:3
X0 = 200  # left edge of the design canvas inside the backdrop
FIELD_TOP, FIELD_BOTTOM = 128, 600
INK = "#2b1d0e"

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "Resources", "Textures", "Background")


def grad(gid, stops, vertical=True, y1=0, y2=1, units=None):
    attrs = f'x1="0" y1="{y1}" x2="0" y2="{y2}"' if vertical else 'x1="0" y1="0" x2="1" y2="0"'
    if units:
        attrs += f' gradientUnits="{units}"'
    s = "".join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a is not None else "") + "/>"
                for o, c, a in stops)
    return f'<linearGradient id="{gid}" {attrs}>{s}</linearGradient>'


def hills(y, amp, step, rng, fill, stroke=None, opacity=None):
    pts = [f"M0,{H}", f"L0,{y}"]
    x = 0
    while x < W:
        nx = x + step * rng.uniform(0.7, 1.3)
        cy = y - amp * rng.uniform(0.4, 1.0)
        pts.append(f"Q{(x + nx) / 2:.0f},{cy:.0f} {nx:.0f},{y + rng.uniform(-4, 4):.0f}")
        x = nx
    pts.append(f"L{W},{H} Z")
    extra = f' stroke="{stroke}" stroke-width="3"' if stroke else ""
    extra += f' opacity="{opacity}"' if opacity else ""
    return f'<path d="{" ".join(pts)}" fill="{fill}"{extra}/>'


def sandbags(fill_id, x=X0):
    """The barricade the units defend, two staggered columns down the field."""
    out = []
    y = FIELD_TOP - 18
    row = 0
    while y < FIELD_BOTTOM - 10:
        for col in range(2):
            bx = x + 4 + col * 40 + (20 if row % 2 else 0)
            out.append(f'<rect x="{bx}" y="{y}" width="46" height="28" rx="13" fill="url(#{fill_id})" '
                       f'stroke="{INK}" stroke-width="2.5"/>')
            out.append(f'<path d="M{bx + 10},{y + 14} H{bx + 36}" stroke="{INK}" stroke-opacity=".35" '
                       f'stroke-width="1.6" stroke-linecap="round"/>')
        y += 26
        row += 1
    return "".join(out)


def scatter(rng, n, draw, x_min=X0 - 200, x_max=W, y_min=FIELD_TOP + 14, y_max=FIELD_BOTTOM - 10):
    return "".join(draw(rng.uniform(x_min, x_max), rng.uniform(y_min, y_max), rng) for _ in range(n))


def tuft(color):
    def draw(x, y, rng):
        s = rng.uniform(0.7, 1.2)
        return (f'<path d="M{x:.0f},{y:.0f} l{-4 * s:.1f},{-9 * s:.1f} M{x:.0f},{y:.0f} l0,{-11 * s:.1f} '
                f'M{x:.0f},{y:.0f} l{4 * s:.1f},{-9 * s:.1f}" stroke="{color}" stroke-width="2" '
                f'stroke-linecap="round" fill="none"/>')
    return draw


def blot(color, rx=(6, 14), opacity=0.35):
    def draw(x, y, rng):
        r = rng.uniform(*rx)
        return f'<ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{r:.0f}" ry="{r * 0.45:.0f}" fill="{color}" opacity="{opacity}"/>'
    return draw


def bottom_band(top, mid, low, rim):
    return (grad("band", [(0, top, None), (0.15, mid, None), (1, low, None)], y1=FIELD_BOTTOM, y2=H,
                 units="userSpaceOnUse"),
            f'<rect x="0" y="{FIELD_BOTTOM}" width="{W}" height="{H + PAD - FIELD_BOTTOM}" fill="url(#band)"/>'
            f'<path d="M0,{FIELD_BOTTOM + 40} Q{W / 2},{FIELD_BOTTOM + 20} {W},{FIELD_BOTTOM + 44} V{H + PAD} H0 Z" '
            f'fill="{low}" opacity=".55"/>'
            f'<rect x="0" y="{FIELD_BOTTOM - 5}" width="{W}" height="9" fill="{rim}" stroke="{INK}" stroke-width="1.5"/>')


def field_shade():
    """Darkens the far left behind the barricade and the field's top edge a little."""
    return (grad("shadeL", [(0, "#000", 0.35), (0.12, "#000", 0.12), (0.2, "#000", 0)], vertical=False),
            f'<rect x="0" y="{FIELD_TOP}" width="{W}" height="{FIELD_BOTTOM - FIELD_TOP}" fill="url(#shadeL)"/>')


def svg(defs, body):
    # The sky deepens towards the zenith above the canvas band, and the ground darkens below it.
    defs = [*defs, grad("zenith", [(0, "#000", 0.22), (1, "#000", 0)], y1=-PAD, y2=0, units="userSpaceOnUse"),
            grad("deep", [(0, "#000", 0), (1, "#000", 0.25)], y1=H, y2=H + PAD, units="userSpaceOnUse")]
    edges = (f'<rect x="0" y="{-PAD}" width="{W}" height="{PAD}" fill="url(#zenith)"/>'
             f'<rect x="0" y="{H}" width="{W}" height="{PAD}" fill="url(#deep)"/>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H + 2 * PAD}" '
            f'viewBox="0 {-PAD} {W} {H + 2 * PAD}">\n'
            f'<defs>\n{"".join(defs)}\n</defs>\n{body}\n{edges}\n</svg>\n')


def bag_grad(light, mid, dark):
    return grad("bag", [(0, light, None), (0.55, mid, None), (1, dark, None)])


def stage(sky, ground, bag, band, extra_defs=()):
    """The parts every backdrop shares: its sky and ground gradients (offset, colour pairs), the
    barricade's bag colours, the band under the card bar. Returns the defs, the sky, the field and
    what is drawn over the field's details (shade, barricade, band)."""
    defs = [grad("sky", [(o, c, None) for o, c in sky], y1=0, y2=FIELD_TOP, units="userSpaceOnUse"),
            grad("ground", [(o, c, None) for o, c in ground], y1=FIELD_TOP, y2=FIELD_BOTTOM,
                 units="userSpaceOnUse"),
            bag_grad(*bag), *extra_defs]
    band_def, band_body = bottom_band(*band)
    shade_def, shade = field_shade()
    defs += [band_def, shade_def]
    sky_body = f'<rect y="{-PAD}" width="{W}" height="{FIELD_TOP + PAD}" fill="url(#sky)"/>'
    field = f'<rect x="0" y="{FIELD_TOP}" width="{W}" height="{FIELD_BOTTOM - FIELD_TOP}" fill="url(#ground)"/>'
    return defs, sky_body, field, shade + sandbags("bag") + band_body


def cloud(x, y, s, fill="#ffffff", shade="#d6e6f0"):
    parts = [(0, 0, 34), (30, -14, 38), (64, -4, 32), (92, 6, 24), (-28, 8, 24)]
    body = "".join(f'<circle cx="{x + dx * s:.0f}" cy="{y + dy * s:.0f}" r="{r * s:.0f}"/>' for dx, dy, r in parts)
    return (f'<g fill="{shade}" transform="translate(0,{5 * s:.0f})">{body}</g>'
            f'<g fill="{fill}">{body}</g>')


# ---------------------------------------------------------------- 1: meadow

def meadow():
    rng = random.Random(1)
    defs, sky, field, front = stage(
        [(0, "#5fb6e6"), (1, "#d3eef3")],
        [(0, "#8ab24c"), (0.5, "#7ca340"), (1, "#6a8f34")],
        ("#ecd7a2", "#cfb47a", "#9a7c48"), ("#6c8a34", "#56742a", "#3c5420", "#a7b0b5"))
    body = [sky,
            cloud(330, 40, 0.6), cloud(900, 30, 0.5), cloud(1420, 46, 0.55),
            hills(96, 40, 260, rng, "#b8d6dc", opacity=".9"),
            hills(112, 26, 90, rng, "#5f8a34", stroke="#47702a"),
            # a farmhouse and a windmill on the far hills
            '<g transform="translate(1180,70)"><rect x="0" y="18" width="46" height="30" fill="#efe2c4" stroke="#2b1d0e" stroke-width="2.5"/>'
            '<path d="M-6,20 L23,0 L52,20 Z" fill="#c8502e" stroke="#2b1d0e" stroke-width="2.5" stroke-linejoin="round"/>'
            '<rect x="17" y="30" width="12" height="18" fill="#7a4e26"/></g>',
            '<g transform="translate(560,46)"><path d="M6,70 L12,16 H20 L26,70 Z" fill="#e8dcc0" stroke="#2b1d0e" stroke-width="2.5"/>'
            '<g stroke="#2b1d0e" stroke-width="2" fill="#f6f1e4"><path d="M16,16 L-10,-4 L-6,-9 Z"/><path d="M16,16 L38,-8 L42,-3 Z"/>'
            '<path d="M16,16 L40,36 L35,40 Z"/><path d="M16,16 L-6,40 L-10,35 Z"/></g><circle cx="16" cy="16" r="4" fill="#2b1d0e"/></g>',
            field,
            hills(FIELD_TOP + 2, 14, 70, rng, "#5f8a34", stroke="#47702a").replace(f"L0,{H}", f"L0,{FIELD_TOP + 8}", 1)
            .replace(f"M0,{H}", f"M0,{FIELD_TOP + 8}").replace(f"L{W},{H} Z", f"L{W},{FIELD_TOP + 8} Z"),
            scatter(rng, 60, blot("#c9b27a", (5, 12), 0.3)),
            scatter(rng, 170, tuft("#5d8a2e")),
            scatter(rng, 70, tuft("#a9cc62")),
            scatter(rng, 26, lambda x, y, r: f'<circle cx="{x:.0f}" cy="{y:.0f}" r="3" fill="{r.choice(["#fff4c2", "#f7d34a", "#f3a6b8"])}" stroke="#2b1d0e" stroke-width="1"/>'),
            front]
    return svg(defs, "\n".join(body))


# ---------------------------------------------------------------- 2: desert town

def adobe(x, base, w, h, rng, wall="#e3b77a", dark="#b98548"):
    out = [f'<rect x="{x}" y="{base - h}" width="{w}" height="{h}" fill="{wall}" stroke="{INK}" stroke-width="2.5"/>',
           f'<rect x="{x - 3}" y="{base - h - 5}" width="{w + 6}" height="7" fill="{dark}" stroke="{INK}" stroke-width="2"/>']
    for i in range(max(1, w // 22)):
        wx = x + 7 + i * 22
        if wx + 9 < x + w:
            out.append(f'<path d="M{wx},{base - h + 14} h9 v12 h-9 Z" fill="#5a3a1e" stroke="{INK}" stroke-width="1.5"/>')
    if rng.random() < 0.5:
        out.append(f'<path d="M{x + w / 2 - 7},{base} v-15 a7,7 0 0 1 14,0 v15 Z" fill="#6a4424" stroke="{INK}" stroke-width="1.5"/>')
    return "".join(out)


def palm(x, base, s=1.0):
    trunk = f'<path d="M{x},{base} Q{x - 6 * s},{base - 30 * s} {x + 4 * s},{base - 58 * s}" stroke="{INK}" stroke-width="{8 * s:.0f}" fill="none" stroke-linecap="round"/>' \
            f'<path d="M{x},{base} Q{x - 6 * s},{base - 30 * s} {x + 4 * s},{base - 58 * s}" stroke="#9a6a38" stroke-width="{4.5 * s:.1f}" fill="none" stroke-linecap="round"/>'
    top_x, top_y = x + 4 * s, base - 58 * s
    leaves = ""
    for a in (-160, -120, -60, -20, 20):
        r = math.radians(a)
        ex, ey = top_x + math.cos(r) * 30 * s, top_y + math.sin(r) * 16 * s + 10 * s
        leaves += (f'<path d="M{top_x:.0f},{top_y:.0f} Q{(top_x + ex) / 2:.0f},{top_y - 14 * s:.0f} {ex:.0f},{ey:.0f} '
                   f'Q{(top_x + ex) / 2:.0f},{top_y - 4 * s:.0f} {top_x:.0f},{top_y:.0f} Z" fill="#5f8a34" stroke="{INK}" stroke-width="2"/>')
    return trunk + leaves


def desert():
    rng = random.Random(2)
    defs, sky, field, front = stage(
        [(0, "#f0b66a"), (0.6, "#f7d9a0"), (1, "#fbe9c4")],
        [(0, "#e0bd80"), (0.5, "#d6b071"), (1, "#c89c5c")],
        ("#c9d3a0", "#9fae6c", "#6f7e44"), ("#b48a4c", "#9a7340", "#6e5030", "#a08a6a"))
    town = []
    x = 40
    while x < W - 60:
        w = rng.randint(50, 90)
        h = rng.randint(34, 64)
        town.append(adobe(x, FIELD_TOP + 4, w, h, rng))
        x += w + rng.randint(6, 40)
        if rng.random() < 0.35 and x < W - 40:
            town.append(palm(x + 8, FIELD_TOP + 4, rng.uniform(0.8, 1.1)))
            x += 30
    # a domed tower above the roofs
    tower = (f'<g transform="translate(980,0)"><rect x="0" y="30" width="40" height="{FIELD_TOP - 26}" fill="#e9c48a" stroke="{INK}" stroke-width="2.5"/>'
             f'<path d="M-4,32 Q20,-6 44,32 Z" fill="#5aa0a8" stroke="{INK}" stroke-width="2.5"/><path d="M20,6 v-10" stroke="{INK}" stroke-width="2.5"/>'
             f'<path d="M14,48 h12 v16 h-12 Z" fill="#5a3a1e"/></g>')
    body = [sky,
            '<circle cx="1320" cy="48" r="30" fill="#fff3cf" opacity=".9"/>',
            hills(86, 30, 300, rng, "#e8c48e", opacity=".8"),
            tower, "".join(town),
            field,
            f'<rect x="0" y="{FIELD_TOP}" width="{W}" height="8" fill="#b98548" opacity=".5"/>',
            scatter(rng, 40, lambda x, y, r: f'<path d="M{x:.0f},{y:.0f} q{r.uniform(20, 60):.0f},-6 {r.uniform(60, 140):.0f},0" stroke="#c29558" stroke-width="3" fill="none" stroke-linecap="round" opacity=".45"/>'),
            scatter(rng, 50, blot("#a87c44", (3, 7), 0.5)),
            scatter(rng, 10, lambda x, y, r: f'<path d="M{x:.0f},{y:.0f} l8,-4 l6,6 l10,-2" stroke="#a07040" stroke-width="2" fill="none" opacity=".55"/>'),
            scatter(rng, 7, lambda x, y, r: f'<g transform="translate({x:.0f},{y:.0f})"><path d="M0,0 v-16 M0,-8 h-6 v-6 M0,-10 h6 v-5" stroke="{INK}" stroke-width="5" stroke-linecap="round" fill="none"/>'
                                            f'<path d="M0,0 v-16 M0,-8 h-6 v-6 M0,-10 h6 v-5" stroke="#6f9a40" stroke-width="3" stroke-linecap="round" fill="none"/></g>',
                    y_min=FIELD_TOP + 30),
            front]
    return svg(defs, "\n".join(body))


# ---------------------------------------------------------------- 3: snowy outskirts

def pine(x, base, s, snow=True):
    out = f'<rect x="{x - 3 * s:.0f}" y="{base - 10 * s:.0f}" width="{6 * s:.0f}" height="{10 * s:.0f}" fill="#5a3a1e"/>'
    for i, (w, h) in enumerate([(22, 20), (17, 18), (11, 16)]):
        y = base - 8 * s - i * 13 * s
        out += (f'<path d="M{x - w * s:.0f},{y:.0f} L{x:.0f},{y - h * s:.0f} L{x + w * s:.0f},{y:.0f} Z" '
                f'fill="#2f5a44" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>')
        if snow:
            out += (f'<path d="M{x - w * 0.55 * s:.0f},{y - h * 0.45 * s:.0f} L{x:.0f},{y - h * s:.0f} '
                    f'L{x + w * 0.55 * s:.0f},{y - h * 0.45 * s:.0f} Q{x:.0f},{y - h * 0.3 * s:.0f} {x - w * 0.55 * s:.0f},{y - h * 0.45 * s:.0f} Z" fill="#f4f8fb"/>')
    return out


def cottage(x, base, w, h):
    return (f'<rect x="{x}" y="{base - h}" width="{w}" height="{h}" fill="#b47a4a" stroke="{INK}" stroke-width="2.5"/>'
            f'<path d="M{x - 8},{base - h + 2} L{x + w / 2},{base - h - 24} L{x + w + 8},{base - h + 2} Z" fill="#7a4a3a" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>'
            f'<path d="M{x - 8},{base - h + 2} L{x + w / 2},{base - h - 24} L{x + w + 8},{base - h + 2} Q{x + w / 2},{base - h - 8} {x - 8},{base - h + 2} Z" fill="#f4f8fb" stroke="{INK}" stroke-width="1.5"/>'
            f'<rect x="{x + w / 2 - 7}" y="{base - h + 10}" width="14" height="12" fill="#ffd66a" stroke="{INK}" stroke-width="1.5"/>'
            f'<rect x="{x + w - 14}" y="{base - h - 20}" width="8" height="14" fill="#8a5a4a" stroke="{INK}" stroke-width="1.5"/>')


def snow():
    rng = random.Random(3)
    defs, sky, field, front = stage(
        [(0, "#8fa9c4"), (1, "#dfe8ef")],
        [(0, "#d2dde6"), (0.5, "#c6d3de"), (1, "#b4c3d0")],
        ("#e4dcc8", "#c2b89c", "#8e846a"), ("#7d8c9a", "#66757f", "#48535c", "#b9c4cc"))
    trees = []
    x = 20
    while x < W:
        if rng.random() < 0.16:
            trees.append(cottage(x, FIELD_TOP + 2, 52, 30))
            x += 80
        else:
            trees.append(pine(x, FIELD_TOP + 4, rng.uniform(1.0, 1.5)))
            x += rng.randint(26, 48)
    body = [sky,
            hills(80, 46, 280, rng, "#c6d2de", opacity=".95"),
            hills(100, 20, 120, rng, "#e6edf3", stroke="#a8b8c6"),
            "".join(trees),
            field,
            f'<rect x="0" y="{FIELD_TOP}" width="{W}" height="6" fill="#9fb0c0" opacity=".6"/>',
            scatter(rng, 22, lambda x, y, r: f'<ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{r.uniform(30, 70):.0f}" ry="{r.uniform(8, 14):.0f}" fill="#a8bccd" opacity=".45"/>'),
            scatter(rng, 40, lambda x, y, r: f'<ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{r.uniform(10, 22):.0f}" ry="4" fill="#eef3f7" opacity=".7"/>'),
            scatter(rng, 18, lambda x, y, r: "".join(f'<ellipse cx="{x + i * 14:.0f}" cy="{y + (i % 2) * 6:.0f}" rx="3" ry="2" fill="#93a6b8" opacity=".7"/>' for i in range(6))),
            scatter(rng, 60, tuft("#7c8e6a")),
            # a broken fence half in the snow along the horizon
            "".join(f'<path d="M{fx},{FIELD_TOP + 16} v-18" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>'
                    f'<path d="M{fx},{FIELD_TOP + 16} v-18" stroke="#8a6a4a" stroke-width="3" stroke-linecap="round"/>'
                    for fx in range(640, 1040, 36)),
            f'<path d="M636,{FIELD_TOP + 4} H1040" stroke="#8a6a4a" stroke-width="3"/>',
            front]
    return svg(defs, "\n".join(body))


# ---------------------------------------------------------------- 4: ruined city at night

def ruin(x, base, w, h, rng):
    # a jagged top where the floors broke away
    top = [(x, base - h)]
    steps = rng.randint(3, 5)
    for i in range(1, steps):
        top.append((x + w * i / steps, base - h + rng.uniform(-10, 28)))
    top.append((x + w, base - h + rng.uniform(0, 30)))
    d = f"M{x},{base} " + " ".join(f"L{px:.0f},{py:.0f}" for px, py in top) + f" L{x + w},{base} Z"
    out = [f'<path d="{d}" fill="#2c2f46" stroke="#121326" stroke-width="2.5" stroke-linejoin="round"/>']
    for row in range(int(h // 18)):
        for col in range(int(w // 16)):
            wx, wy = x + 6 + col * 16, base - h + 22 + row * 18
            if wy > base - 10 or wx > x + w - 12:
                continue
            lit = rng.random()
            color = "#ffcf6a" if lit < 0.18 else ("#1a1b2c" if lit < 0.8 else "#3d4160")
            out.append(f'<rect x="{wx:.0f}" y="{wy:.0f}" width="8" height="10" fill="{color}"/>')
    return "".join(out)


def night():
    rng = random.Random(4)
    defs, sky, field, front = stage(
        [(0, "#0f1430"), (0.7, "#2a2f5a"), (1, "#4a3f66")],
        [(0, "#5e6274"), (0.5, "#575b6c"), (1, "#4c5060")],
        ("#b9b096", "#958b70", "#635c48"), ("#3e4152", "#33364a", "#22243a", "#7a7f90"),
        extra_defs=['<radialGradient id="fire" cx="0.5" cy="0.6" r="0.5"><stop offset="0" stop-color="#ffb04a" stop-opacity="0.55"/>'
            '<stop offset="1" stop-color="#ff7a2a" stop-opacity="0"/></radialGradient>'])
    stars = "".join(f'<circle cx="{rng.uniform(0, W):.0f}" cy="{rng.uniform(4, 70):.0f}" r="{rng.uniform(0.8, 1.8):.1f}" fill="#fff8dc" opacity="{rng.uniform(0.5, 1):.2f}"/>'
                    for _ in range(70))
    skyline = []
    x = -10
    while x < W:
        w = rng.randint(50, 110)
        h = rng.randint(50, 105)
        skyline.append(ruin(x, FIELD_TOP + 4, w, h, rng))
        x += w + rng.randint(-6, 14)
    body = [sky, stars,
            '<circle cx="1240" cy="44" r="26" fill="#f6efcf"/>'
            '<circle cx="1232" cy="40" r="5" fill="#dcd3ae"/><circle cx="1248" cy="54" r="3.5" fill="#dcd3ae"/>',
            hills(92, 26, 200, rng, "#1b1f3a", opacity=".9"),
            "".join(skyline),
            field,
            f'<rect x="0" y="{FIELD_TOP}" width="{W}" height="10" fill="#2c2f46" opacity=".6"/>',
            # faded lane paint of the old road and cracks in the asphalt
            "".join(f'<rect x="{lx}" y="{FIELD_TOP + 226}" width="60" height="6" rx="3" fill="#b8b08a" opacity=".22"/>' for lx in range(0, W, 120)),
            scatter(rng, 30, lambda x, y, r: f'<path d="M{x:.0f},{y:.0f} l{r.uniform(8, 16):.0f},{r.uniform(-6, 6):.0f} l{r.uniform(6, 14):.0f},{r.uniform(-8, 8):.0f} m-8,0 l{r.uniform(4, 10):.0f},{r.uniform(4, 10):.0f}" stroke="#3a3d4e" stroke-width="2" fill="none" stroke-linecap="round"/>'),
            scatter(rng, 45, lambda x, y, r: f'<path d="M{x:.0f},{y:.0f} l5,-5 l6,2 l2,4 Z" fill="#6e7184" stroke="#2c2f40" stroke-width="1.2"/>'),
            scatter(rng, 12, blot("#44475a", (14, 30), 0.6)),
            # embers glowing at the foot of the ruins
            "".join(f'<ellipse cx="{fx}" cy="{FIELD_TOP + 6}" rx="70" ry="40" fill="url(#fire)"/>' for fx in (420, 880, 1330)),
            front]
    return svg(defs, "\n".join(body))


STAGES = (meadow, desert, snow, night)


def main(out=OUT):
    os.makedirs(out, exist_ok=True)
    for i, draw in enumerate(STAGES, start=1):
        with open(os.path.join(out, f"bg_stage_{i}.svg"), "w") as f:
            f.write(draw())


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else OUT)
