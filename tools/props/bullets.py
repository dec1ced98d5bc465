"""The units' shots, one picture per unit and skin, flying to the right (the nose at the right
edge): a rifle round, a flame puff, a submachine-gun round (a piercing beam when upgraded), a
rocket, a magnum round, a spread of shotgun pellets, a sniper tracer and a heavy machine-gun
round. The upgraded skins burn hotter: blue-white tracers and bigger, brighter shapes."""

from common import INK, Canvas, darken, f, glow  # first: puts tools/rig on the path

import cast  # noqa: E402

BRASS, COPPER, STEEL = "#e8b040", "#c8703a", "#9aa4ac"
TRACER, HOT_TRACER = "#ffb020", "#7ae8ff"


def _fade(c, colour):
    """A left-to-right fade from transparent to a colour."""
    gid = f"fade{colour.lstrip('#')}"
    c.defs.setdefault(gid, f'<linearGradient id="{gid}" x1="0" y1="0" x2="1" y2="0">'
                           f'<stop offset="0" stop-color="{colour}" stop-opacity="0"/>'
                           f'<stop offset="1" stop-color="{colour}" stop-opacity="0.95"/></linearGradient>')
    return f"url(#{gid})"


def _round(c, x, y, length, r, casing, tracer, trail):
    """A bullet: a glowing streak behind a rounded slug with a dark rim."""
    out = [f'<rect x="{f(x - trail)}" y="{f(y - r * 0.8)}" width="{f(trail + length * 0.4)}" height="{f(r * 1.6)}" '
           f'rx="{f(r * 0.8)}" fill="{_fade(c, tracer)}"/>',
           f'<ellipse cx="{f(x + length * 0.5)}" cy="{f(y)}" rx="{f(length * 0.9)}" ry="{f(r * 2.2)}" fill="{glow(c, tracer)}" opacity="0.6"/>']
    nose = (f"M{f(x)},{f(y - r)} H{f(x + length * 0.55)} Q{f(x + length)},{f(y - r)} {f(x + length)},{f(y)} "
            f"Q{f(x + length)},{f(y + r)} {f(x + length * 0.55)},{f(y + r)} H{f(x)} Z")
    out.append(f'<path d="{nose}" fill="{c.grad(casing, 0.45, 0.35)}" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>')
    out.append(f'<rect x="{f(x + length * 0.12)}" y="{f(y - r * 0.55)}" width="{f(length * 0.5)}" height="{f(r * 0.45)}" '
               f'rx="{f(r * 0.2)}" fill="#ffffff" opacity="0.55"/>')
    return "".join(out)


def rifle(hot):
    c = Canvas()
    c.add(_round(c, 22, 8, 14, 3.2, BRASS, HOT_TRACER if hot else TRACER, 20))
    return c.svg(40, 16)


def smg(hot):
    c = Canvas()
    if not hot:
        c.add(_round(c, 14, 6, 11, 2.6, COPPER, TRACER, 14))
        return c.svg(28, 12)
    # The upgraded gun fires a beam that runs across the whole lane.
    c.add(f'<rect x="0" y="2" width="300" height="16" rx="8" fill="{glow(c, HOT_TRACER)}"/>')
    c.add(f'<rect x="0" y="5" width="300" height="10" rx="5" fill="{_fade(c, "#3ac8ff")}"/>')
    c.add(f'<rect x="0" y="8" width="300" height="4" rx="2" fill="{_fade(c, "#ffffff")}"/>')
    c.add(f'<circle cx="290" cy="10" r="8" fill="#e8fbff" stroke="{INK}" stroke-width="2"/>')
    return c.svg(300, 20)


def magnum(hot):
    c = Canvas()
    c.add(_round(c, 18, 9, 18, 4.4, "#d0d4d8" if not hot else "#ffd870", HOT_TRACER if hot else TRACER, 20))
    return c.svg(40, 18)


def machine_gun(hot):
    c = Canvas()
    c.add(_round(c, 24, 8, 18, 4.0, BRASS, HOT_TRACER if hot else "#ff6a20", 24))
    return c.svg(44, 16)


def sniper(hot):
    """A long thin tracer with a small bright head."""
    c = Canvas()
    colour = HOT_TRACER if hot else "#ffe080"
    c.add(f'<rect x="0" y="2" width="120" height="8" rx="4" fill="{_fade(c, colour)}" opacity="0.7"/>')
    c.add(f'<rect x="10" y="4.5" width="110" height="3" rx="1.5" fill="{_fade(c, "#ffffff")}"/>')
    c.add(_round(c, 104, 6, 14, 2.4, STEEL if not hot else "#e0f4ff", colour, 0))
    return c.svg(120, 12)


def shotgun(hot):
    """A spread of pellets, each with a short streak."""
    c = Canvas()
    colour = HOT_TRACER if hot else TRACER
    spots = [(26, 6), (32, 14), (24, 22), (16, 10), (14, 19)] + ([(34, 4), (30, 26)] if hot else [])
    for x, y in spots:
        c.add(f'<rect x="{x - 14}" y="{y - 2}" width="16" height="4" rx="2" fill="{_fade(c, colour)}"/>')
    for x, y in spots:
        c.add(f'<circle cx="{x}" cy="{y}" r="3.4" fill="{c.grad("#8a9098", 0.5, 0.3)}" stroke="{INK}" stroke-width="1.6"/>'
              f'<circle cx="{x - 1}" cy="{y - 1}" r="1.1" fill="#ffffff" opacity="0.8"/>')
    return c.svg(40, 30)


def flame(hot):
    """A tongue of fire licking to the right: layered lobes, yellow inside red (white in blue when
    upgraded)."""
    c = Canvas()
    layers = ([("#2a60ff", 1.0), ("#5ac8ff", 0.78), ("#e8fbff", 0.5)] if hot
              else [("#e8401a", 1.0), ("#ff9a1a", 0.78), ("#ffe860", 0.5)])
    c.add(f'<ellipse cx="44" cy="22" rx="34" ry="20" fill="{glow(c, layers[1][0])}" opacity="0.7"/>')
    for colour, s in layers:
        # A round head at the right, tongues streaming back to the left above and below.
        y = lambda d: f(22 + d * s)  # noqa: E731
        d = (f"M{f(70 - 4 * (1 - s))},22 "
             f"C{f(70)},{y(-14)} {f(56)},{y(-19)} {f(44)},{y(-15)} "
             f"Q{f(34)},{y(-20)} {f(22 + (1 - s) * 14)},{y(-17)} Q{f(30)},{y(-11)} {f(26 + (1 - s) * 12)},{y(-8)} "
             f"Q{f(14)},{y(-7)} {f(4 + (1 - s) * 24)},{y(-2)} Q{f(16)},{y(3)} {f(18 + (1 - s) * 14)},{y(8)} "
             f"Q{f(28)},{y(12)} {f(24 + (1 - s) * 12)},{y(17)} Q{f(38)},{y(19)} {f(46)},{y(15)} "
             f"C{f(58)},{y(19)} {f(70)},{y(13)} {f(70 - 4 * (1 - s))},22 Z")
        rim = f' stroke="{INK}" stroke-width="2.4" stroke-linejoin="round"' if s == 1.0 else ""
        c.add(f'<path d="{d}" fill="{colour}"{rim}/>')
    return c.svg(76, 44)


def rocket(hot):
    """A finned rocket with its exhaust plume behind it."""
    c = Canvas()
    body = "#6a7a48" if not hot else "#8a2a2a"
    tip = "#c83a2a" if not hot else "#ffd040"
    c.add(f'<ellipse cx="14" cy="14" rx="14" ry="9" fill="{glow(c, "#ffb020")}"/>')
    c.add(f'<path d="M2,14 L16,8 L16,20 Z" fill="#ffe060" opacity="0.9"/>')
    for k, (x, r) in enumerate(((6, 5), (0, 3.6))):
        c.add(f'<circle cx="{x}" cy="{14 + (k * 2 - 1) * 2}" r="{r}" fill="#d8d0c0" opacity="0.6"/>')
    fins = f"M18,6 L26,10 L26,18 L18,22 L21,14 Z"
    c.add(f'<path d="{fins}" fill="{darken(body, 0.25)}" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>')
    c.add(f'<rect x="20" y="9" width="30" height="10" rx="3" fill="{c.grad(body, 0.4, 0.35)}" stroke="{INK}" stroke-width="2"/>')
    c.add(f'<path d="M50,9 Q64,14 50,19 Z" fill="{c.grad(tip, 0.4, 0.3)}" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>')
    c.add(f'<rect x="30" y="9" width="4" height="10" fill="{INK}" opacity="0.45"/>')
    c.add(f'<rect x="22" y="10.5" width="26" height="2.5" rx="1.2" fill="#ffffff" opacity="0.45"/>')
    return c.svg(62, 28)


BY_WEAPON = {"rifle": rifle, "flamethrower": flame, "smg": smg, "rocket": rocket, "magnum": magnum,
             "shotgun": shotgun, "sniper": sniper, "machine_gun": machine_gun}


def pictures():
    for uid in sorted(cast.UNITS):
        draw = BY_WEAPON[cast.UNITS[uid][0]["weapon"]]
        yield f"Bullets/Bullet_{uid}", lambda d=draw: d(False)
        yield f"Bullets/Bullet_{uid}_Upgrade", lambda d=draw: d(True)
