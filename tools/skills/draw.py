#!/usr/bin/env python3
"""Draws the battle skills' art as SVG sources under Resources/Textures/Skills, in the look of the
battle props (dark #2b1d0e rims, drop shadows, warm gradients, gloss and glints); the build cooks
them like the rest of the hand-made art (cmake/Assets.cmake).

    draw.py [TEXTURES_DIR]   writes <TEXTURES_DIR>/Skills/<path>.svg (default: Resources/Textures)
    draw.py --list           prints the picture paths only

Pictures (under Textures/Skills/):
    Skill_NN/Skill_NN_Icon      card icons, 100 x 100: mine, snowflake, plane with rockets
    skill_locked                the locked card's icon
    Skill_01/SkillAnimation/N   0-19 the armed mine, its light blinking; 20-32 its blast (200 x 200)
    Skill_02/FreezeCircle       the freeze circle, 400 x 400 (the game scales it to the radius)
    Skill_03/Marker             the strike zone, 250 x 60 (stretched with the strike's width)
    Skill_03/Airplane           the bomber, 240 x 100, nose to the right
    Skill_03/SkillAnimation/N   0-4 the falling rocket with a flickering flame; 5-16 its blast
"""

import math
import os
import sys

_HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(_HERE), "props"))

from common import INK, Canvas, darken, f, gloss, lighten, mix, rimmed  # noqa: E402 (puts tools/rig on the path)

import effects  # noqa: E402
import icons  # noqa: E402

MINE_ARMED = 20  # frames 0-19 loop while the mine waits
MINE_LAST = 32
ROCKET_FLIGHT = 5  # frames 0-4 (the game loops 0-3)
ROCKET_LAST = 16


# ------------------------------------------------------------------ pieces

def mine(cx, cy, w, light):
    """A land mine seen from the front: a dished steel body, a pressure cap and a red light whose
    brightness is light (0..1)."""
    h = w * 0.36
    body = (f'path d="M{f(cx - w / 2)},{f(cy)} Q{f(cx - w / 2)},{f(cy - h)} {f(cx)},{f(cy - h)} '
            f'Q{f(cx + w / 2)},{f(cy - h)} {f(cx + w / 2)},{f(cy)} Z"')
    out = [f'<ellipse cx="{f(cx)}" cy="{f(cy + 2)}" rx="{f(w * 0.56)}" ry="{f(w * 0.09)}" fill="{INK}" opacity="0.35"/>']
    c = Canvas()
    out.append(rimmed(c, body, "#6b7a4a", rim=3.5, shadow=0))
    out.append(f'<rect x="{f(cx - w * 0.46)}" y="{f(cy - h * 0.42)}" width="{f(w * 0.92)}" height="{f(h * 0.16)}" '
               f'fill="{darken("#6b7a4a", 0.35)}"/>')
    cap = f'rect x="{f(cx - w * 0.16)}" y="{f(cy - h - w * 0.1)}" width="{f(w * 0.32)}" height="{f(w * 0.13)}" rx="{f(w * 0.04)}"'
    out.append(rimmed(c, cap, "#9aa39a", rim=3, shadow=0))
    lamp = mix("#5a1010", "#ff3a2a", light)
    out.append(f'<circle cx="{f(cx)}" cy="{f(cy - h * 0.62)}" r="{f(w * 0.07)}" fill="{lamp}" stroke="{INK}" stroke-width="2"/>')
    if light > 0.5:
        out.append(f'<circle cx="{f(cx)}" cy="{f(cy - h * 0.62)}" r="{f(w * 0.2 * light)}" fill="#ff5a3a" opacity="{f(0.35 * light)}"/>')
    out.append(f'<path d="M{f(cx - w * 0.3)},{f(cy - h * 0.7)} Q{f(cx - w * 0.15)},{f(cy - h * 0.92)} {f(cx)},{f(cy - h * 0.95)}" '
               f'stroke="#ffffff" stroke-width="3" fill="none" stroke-linecap="round" opacity="0.55"/>')
    return "".join(out), c


def snowflake(cx, cy, r, stroke=6):
    arms = []
    for k in range(6):
        a = math.radians(k * 60)
        x, y = cx + r * math.sin(a), cy - r * math.cos(a)
        arms.append(f'M{f(cx)},{f(cy)} L{f(x)},{f(y)}')
        for side in (-1, 1):
            b = a + side * math.radians(40)
            mx, my = cx + r * 0.55 * math.sin(a), cy - r * 0.55 * math.cos(a)
            arms.append(f'M{f(mx)},{f(my)} L{f(mx + r * 0.3 * math.sin(b))},{f(my - r * 0.3 * math.cos(b))}')
    d = " ".join(arms)
    return (f'<path d="{d}" stroke="{INK}" stroke-width="{f(stroke + 4)}" stroke-linecap="round" fill="none"/>'
            f'<path d="{d}" stroke="#e8fbff" stroke-width="{f(stroke)}" stroke-linecap="round" fill="none"/>')


def rocket(c, cx, cy, length, flame):
    """A rocket pointing down with its nose at the bottom; flame (0..1) sizes the exhaust."""
    w = length * 0.26
    top, nose = cy - length / 2, cy + length / 2
    out = []
    fl = length * (0.35 + 0.25 * flame)
    out.append(f'<path d="M{f(cx - w * 0.4)},{f(top)} Q{f(cx)},{f(top - fl)} {f(cx + w * 0.4)},{f(top)} Z" '
               f'fill="#ff9a1a" stroke="{INK}" stroke-width="2.5"/>')
    out.append(f'<path d="M{f(cx - w * 0.2)},{f(top)} Q{f(cx)},{f(top - fl * 0.6)} {f(cx + w * 0.2)},{f(top)} Z" fill="#fff27a"/>')
    for side in (-1, 1):
        fin = [(cx + side * w / 2, top + length * 0.12), (cx + side * w * 1.05, top - length * 0.02),
               (cx + side * w / 2, top + length * 0.34)]
        out.append(f'<polygon points="{" ".join(f"{f(x)},{f(y)}" for x, y in fin)}" fill="#c83a2a" stroke="{INK}" '
                   f'stroke-width="2.5" stroke-linejoin="round"/>')
    body = (f'path d="M{f(cx - w / 2)},{f(top)} L{f(cx + w / 2)},{f(top)} L{f(cx + w / 2)},{f(nose - w * 0.7)} '
            f'Q{f(cx)},{f(nose + w * 0.3)} {f(cx - w / 2)},{f(nose - w * 0.7)} Z"')
    out.append(rimmed(c, body, c.grad("#a8b0b8", 0.35, 0.35), rim=3, shadow=0))
    out.append(f'<rect x="{f(cx - w / 2)}" y="{f(top + length * 0.42)}" width="{f(w)}" height="{f(length * 0.08)}" fill="#c83a2a"/>')
    out.append(f'<line x1="{f(cx - w * 0.2)}" y1="{f(top + 4)}" x2="{f(cx - w * 0.2)}" y2="{f(nose - w)}" '
               f'stroke="#ffffff" stroke-width="2.5" stroke-linecap="round" opacity="0.6"/>')
    return "".join(out)


def plane_shape(c, x, y, s):
    """A stubby bomber facing right, its tail at x and its belly line near y; s scales it."""
    def p(px, py):
        return f"{f(x + px * s)},{f(y + py * s)}"
    out = []
    wing_back = f'polygon points="{p(70, 6)} {p(120, 6)} {p(96, -34)} {p(80, -34)}"'
    out.append(rimmed(c, wing_back, darken("#5a7a3a", 0.25), rim=3, shadow=0))
    fuselage = (f'path d="M{p(0, -20)} L{p(30, -8)} L{p(170, -10)} Q{p(206, -6)} {p(208, 6)} '
                f'Q{p(206, 20)} {p(170, 24)} L{p(30, 20)} L{p(6, 10)} Z"')
    out.append(rimmed(c, fuselage, c.grad("#6b8a44", 0.35, 0.3), rim=3.5, shadow=3))
    tail = f'polygon points="{p(2, -20)} {p(10, -44)} {p(30, -44)} {p(40, -8)}"'
    out.append(rimmed(c, tail, "#5a7a3a", rim=3, shadow=0))
    out.append(f'<path d="M{p(150, -8)} Q{p(176, -20)} {p(192, -2)} L{p(160, -2)} Z" fill="#8ad8f8" stroke="{INK}" stroke-width="2.5"/>')
    wing = f'polygon points="{p(70, 10)} {p(124, 10)} {p(104, 44)} {p(86, 44)}"'
    out.append(rimmed(c, wing, "#6b8a44", rim=3, shadow=0))
    out.append(f'<circle cx="{f(x + 96 * s)}" cy="{f(y + 22 * s)}" r="{f(8 * s)}" fill="#f4f0e6" stroke="{INK}" stroke-width="2"/>')
    out.append(f'<circle cx="{f(x + 96 * s)}" cy="{f(y + 22 * s)}" r="{f(4 * s)}" fill="#c83a2a"/>')
    out.append(f'<path d="M{p(40, -4)} L{p(160, -6)}" stroke="#ffffff" stroke-width="{f(3 * s)}" stroke-linecap="round" opacity="0.45"/>')
    out.append(f'<rect x="{f(x + 206 * s)}" y="{f(y - 16 * s)}" width="{f(5 * s)}" height="{f(44 * s)}" rx="2" fill="{INK}" opacity="0.55"/>')
    return "".join(out)


def badge(c, top, bottom):
    return icons._badge(c, top, bottom)


# ------------------------------------------------------------------ pictures

def mine_frame(i):
    c = Canvas()
    if i < MINE_ARMED:
        light = 0.5 + 0.5 * math.cos(2 * math.pi * i / MINE_ARMED)
        art, parts = mine(100, 150, 70, light)
        c.defs.update(parts.defs)
        c.add(art)
    elif i < MINE_LAST:
        c.body.append(_inner(effects.explosion(i - MINE_ARMED)))
    return c.svg(200, 200)


def rocket_frame(i):
    c = Canvas()
    if i < ROCKET_FLIGHT:
        flame = (0.2, 1.0, 0.55, 0.85, 0.4)[i]
        # Tilted toward its landing point (150 to the right over its fall).
        c.add(f'<g transform="rotate(-17 100 100)">{rocket(c, 100, 100, 66, flame)}</g>')
    else:
        c.body.append(_inner(effects.explosion(i - ROCKET_FLIGHT)))
    return c.svg(200, 200)


def _inner(svg_text):
    """The drawing of a 200 x 200 picture, to be nested in another of the same size."""
    return svg_text.replace("<svg ", '<svg x="0" y="0" ', 1)


def icon_mine():
    c = Canvas()
    c.add(badge(c, "#c9b27a", "#6b5a34"))
    art, parts = mine(50, 72, 66, 1.0)
    c.defs.update(parts.defs)
    c.add(art)
    c.add(icons._badge_top(c))
    return c.svg(100, 100)


def icon_freeze():
    c = Canvas()
    c.add(badge(c, "#a8e8ff", "#2a78b8"))
    c.add(f'<circle cx="50" cy="48" r="34" fill="#e8fbff" opacity="0.3" stroke="#ffffff" stroke-width="3"/>')
    c.add(snowflake(50, 48, 28, 5))
    c.add(icons._badge_top(c))
    return c.svg(100, 100)


def icon_strike():
    c = Canvas()
    c.add(badge(c, "#ffcf7a", "#b8501a"))
    c.add(f'<g transform="translate(4,6)">{plane_shape(c, 8, 26, 0.4)}</g>')
    for k, x in enumerate((34, 54, 74)):
        c.add(f'<g transform="rotate(-17 {x} {66 + k * 4})">{rocket(c, x, 66 + k * 4, 30, 0.6)}</g>')
    c.add(icons._badge_top(c))
    return c.svg(100, 100)


def locked():
    return icons.lock_icon()


def freeze_circle():
    c = Canvas()
    c.defs["frost"] = ('<radialGradient id="frost" cx="0.5" cy="0.5" r="0.5">'
                       '<stop offset="0" stop-color="#e8fbff" stop-opacity="0.15"/>'
                       '<stop offset="0.75" stop-color="#8ad8f8" stop-opacity="0.35"/>'
                       '<stop offset="1" stop-color="#4aa8e0" stop-opacity="0.6"/></radialGradient>')
    c.add('<circle cx="200" cy="200" r="194" fill="url(#frost)" stroke="#2a6a9a" stroke-width="8"/>')
    c.add('<circle cx="200" cy="200" r="184" fill="none" stroke="#ffffff" stroke-width="5" stroke-dasharray="22 16" opacity="0.8"/>')
    for k in range(8):
        a = math.radians(k * 45 + 22.5)
        x, y = 200 + 150 * math.cos(a), 200 + 150 * math.sin(a)
        c.add(f'<g opacity="0.7">{snowflake(x, y, 16, 3)}</g>')
    c.add(f'<g opacity="0.85">{snowflake(200, 200, 46, 6)}</g>')
    return c.svg(400, 400)


def marker():
    c = Canvas()
    c.add('<rect x="6" y="14" width="238" height="34" rx="17" fill="#c83a2a" opacity="0.28" stroke="#c83a2a" '
          'stroke-width="3" stroke-dasharray="14 8"/>')
    for x in range(30, 230, 40):
        c.add(f'<path d="M{x - 8},{22} L{x + 4},{31} L{x - 8},{40}" stroke="#ffffff" stroke-width="4" fill="none" '
              f'stroke-linecap="round" stroke-linejoin="round" opacity="0.8"/>')
    for x in (10, 240):
        c.add(f'<rect x="{x - 5}" y="4" width="10" height="54" rx="4" fill="#ffc928" stroke="{INK}" stroke-width="3"/>')
    return c.svg(250, 60)


def airplane():
    c = Canvas()
    c.add(plane_shape(c, 16, 56, 1.0))
    return c.svg(240, 100)


def pictures():
    yield "Skill_01/Skill_01_Icon", icon_mine
    yield "Skill_02/Skill_02_Icon", icon_freeze
    yield "Skill_03/Skill_03_Icon", icon_strike
    yield "skill_locked", locked
    for i in range(MINE_LAST + 1):
        yield f"Skill_01/SkillAnimation/{i}", lambda i=i: mine_frame(i)
    yield "Skill_02/FreezeCircle", freeze_circle
    yield "Skill_03/Marker", marker
    yield "Skill_03/Airplane", airplane
    for i in range(ROCKET_LAST + 1):
        yield f"Skill_03/SkillAnimation/{i}", lambda i=i: rocket_frame(i)


def main(argv):
    if argv[1:] == ["--list"]:
        for path, _ in pictures():
            print(path)
        return 0
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.dirname(_HERE)), "Resources", "Textures")
    for path, draw in pictures():
        target = os.path.join(root, "Skills", path + ".svg")
        os.makedirs(os.path.dirname(target), exist_ok=True)
        with open(target, "w", encoding="utf-8") as out:
            out.write(draw())
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
