"""Battle effects: the gold coin enemies drop, the critical-hit mark, the ice that covers a frozen
character (filled from the bottom up by the game) and the explosion's frames."""

import math
import random

from common import INK, Canvas, f, glow, gloss, mix, pts, rimmed, star_points

GOLD = ('<linearGradient id="gold" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff27a"/>'
        '<stop offset="0.5" stop-color="#ffc928"/><stop offset="1" stop-color="#f08a12"/></linearGradient>')
EXPLOSION_FRAMES = 12


def coin():
    c = Canvas()
    c.defs["gold"] = GOLD
    c.add(rimmed(c, 'circle cx="32" cy="30" r="26"', "#c87a10", rim=4, shadow=4))
    c.add('<circle cx="32" cy="28" r="23" fill="url(#gold)"/>')
    c.add(f'<circle cx="32" cy="28" r="16.5" fill="none" stroke="#c87a10" stroke-width="3"/>')
    c.add(f'<polygon points="{pts(star_points(32, 28.5, 11, 4.8, 5))}" fill="#f0a018" stroke="#b86a08" '
          f'stroke-width="1.6" stroke-linejoin="round"/>')
    c.add(f'<ellipse cx="30" cy="15" rx="15" ry="7" fill="{gloss(c)}" opacity="0.8"/>')
    c.add('<circle cx="20" cy="17" r="3" fill="#ffffff" opacity="0.9"/>')
    return c.svg(64, 64)


def critical():
    """A jagged red burst with a white lightning mark in its middle."""
    c = Canvas()
    burst = pts(star_points(48, 44, 42, 26, 10, 8))
    c.add(f'<polygon points="{burst}" transform="translate(0,4)" fill="{INK}" opacity="0.35"/>')
    c.add(f'<polygon points="{burst}" fill="{c.grad("#f0301a", 0.35, 0.3)}" stroke="{INK}" stroke-width="4" '
          f'stroke-linejoin="round"/>')
    c.add(f'<polygon points="{pts(star_points(48, 44, 30, 20, 10, 26))}" fill="{c.grad("#ffb020", 0.4, 0.2)}"/>')
    bolt = [(53, 18), (36, 48), (47, 48), (41, 72), (62, 38), (50, 38), (57, 18)]
    c.add(f'<polygon points="{pts(bolt)}" fill="#ffffff" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>')
    c.add(f'<polygon points="{pts(star_points(48, 44, 42, 26, 10, 8))}" fill="none" stroke="#ffffff" '
          f'stroke-opacity="0.35" stroke-width="2" stroke-linejoin="round" transform="translate(48,44) scale(0.9) translate(-48,-44)"/>')
    return c.svg(96, 92)


def freeze():
    """A block of ice the size of a standing character, light and see-through, with facets."""
    c = Canvas()
    ice = ('<linearGradient id="ice" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#e8fbff" stop-opacity="0.6"/>'
           '<stop offset="0.6" stop-color="#8ad8f8" stop-opacity="0.42"/><stop offset="1" stop-color="#4aa8e0" stop-opacity="0.6"/>'
           '</linearGradient>')
    c.defs["ice"] = ice
    outline = [(14, 22), (34, 6), (72, 4), (96, 18), (104, 60), (100, 118), (84, 136), (26, 136), (8, 116), (4, 60)]
    c.add(f'<polygon points="{pts(outline)}" fill="url(#ice)" stroke="#2a6a9a" stroke-width="3.5" stroke-linejoin="round"/>')
    for a, b, cc in (((34, 6), (44, 40), (14, 22)), ((72, 4), (64, 44), (96, 18)), ((4, 60), (30, 70), (8, 116)),
                     ((104, 60), (80, 78), (100, 118)), ((26, 136), (52, 110), (84, 136))):
        c.add(f'<polygon points="{pts([a, b, cc])}" fill="#ffffff" opacity="0.28"/>')
    c.add(f'<polyline points="{pts([(44, 40), (64, 44), (80, 78), (52, 110), (30, 70), (44, 40)])}" fill="none" '
          f'stroke="#ffffff" stroke-opacity="0.6" stroke-width="2" stroke-linejoin="round"/>')
    c.add('<path d="M22,30 L34,16 M20,44 L24,38" stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity="0.85"/>')
    for x, y, s in ((84, 30, 7), (20, 96, 5), (88, 104, 6)):
        arms = "".join(f'<line x1="{f(x)}" y1="{f(y)}" x2="{f(x + s * math.sin(math.radians(k * 60)))}" '
                       f'y2="{f(y - s * math.cos(math.radians(k * 60)))}"/>' for k in range(6))
        c.add(f'<g stroke="#ffffff" stroke-width="1.8" stroke-linecap="round" opacity="0.9">{arms}</g>')
    return c.svg(108, 140)


def _puff(cx, cy, r, fill, rim=True):
    stroke = f' stroke="{INK}" stroke-width="3"' if rim else ""
    return f'<circle cx="{f(cx)}" cy="{f(cy)}" r="{f(r)}" fill="{fill}"{stroke}/>'


def explosion(i, n=EXPLOSION_FRAMES):
    """Frame i: a white flash swells into an orange fireball of puffs (0-4), which darkens into
    rising smoke with flying debris and fades out (5-11)."""
    c = Canvas()
    size, cx, cy = 200, 100, 112
    t = i / (n - 1)
    rng = random.Random(7)
    lobes = [(rng.uniform(0, 360), rng.uniform(0.55, 1.0), rng.uniform(0.45, 0.7)) for _ in range(9)]
    grow = 1 - (1 - min(1.0, t / 0.4)) ** 2  # fast out, then held
    radius = 18 + 62 * grow
    rise = 30 * max(0.0, t - 0.35)
    heat = max(0.0, 1 - t / 0.65)  # 1: white-hot, 0: burnt out
    fade = 1.0 if t < 0.6 else max(0.0, 1 - (t - 0.6) / 0.4)
    if i <= 2:
        c.add(f'<circle cx="{cx}" cy="{cy}" r="{f(radius * 1.7)}" fill="{glow(c, "#fff4b0")}"/>')
    if t < 0.5:
        ring = 30 + 140 * t
        c.add(f'<circle cx="{cx}" cy="{cy}" r="{f(ring)}" fill="none" stroke="#ffffff" '
              f'stroke-width="{f(8 * (1 - t * 2) + 1)}" opacity="{f(0.7 * (1 - t * 2))}"/>')
    outer = mix("#3a2e2a", "#e8401a", heat ** 0.5)
    middle = mix("#5a4a42", "#ff9a1a", heat ** 0.5)
    inner = mix("#ffb020", "#fff6c0", heat)
    group = []
    for layer, colour, scale in ((0, outer, 1.0), (1, middle, 0.72), (2, inner, 0.45)):
        if layer == 2 and heat <= 0.3:
            continue
        for a, d, r in lobes:
            rad = math.radians(a)
            px = cx + math.cos(rad) * radius * d * 0.55 * scale
            py = cy - rise * (1 + d) + math.sin(rad) * radius * d * 0.4 * scale
            group.append(_puff(px, py, radius * r * scale, colour, rim=(layer == 0)))
        group.append(_puff(cx, cy - rise * 1.5, radius * 0.55 * scale, colour, rim=False))
    c.add(f'<g opacity="{f(fade)}">' + "".join(group) + "</g>")
    if 2 <= i <= 9:
        for k in range(7):
            a = math.radians(rng.uniform(200, 340))
            dist = radius * 0.6 + 90 * (t - 0.15)
            x, y = cx + math.cos(a) * dist, cy + math.sin(a) * dist + 40 * t * t
            c.add(f'<rect x="{f(x - 3.5)}" y="{f(y - 3.5)}" width="7" height="7" fill="#4a3a2e" stroke="{INK}" '
                  f'stroke-width="1.5" transform="rotate({f(k * 40 + i * 30)} {f(x)} {f(y)})" opacity="{f(fade)}"/>')
    if 1 <= i <= 5:
        for k in range(8):
            a = math.radians(k * 45 + 20)
            r0, r1 = radius * 0.9, radius * 0.9 + 28 * (1 - t)
            c.add(f'<line x1="{f(cx + math.cos(a) * r0)}" y1="{f(cy + math.sin(a) * r0)}" x2="{f(cx + math.cos(a) * r1)}" '
                  f'y2="{f(cy + math.sin(a) * r1)}" stroke="#fff27a" stroke-width="4" stroke-linecap="round"/>')
    return c.svg(size, size)


def pictures():
    yield "Effects/GoldDrop", coin
    yield "Effects/Critical", critical
    yield "Effects/FreezeEffect", freeze
    for i in range(EXPLOSION_FRAMES):
        yield f"Effects/Explosion/{i}", lambda i=i: explosion(i)
