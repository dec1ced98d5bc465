"""The map's scenery, drawn at an SVG point (X, Y) where the object stands (its foot), in the
house look: dark rims, a shadow ellipse at the foot, a lighter top."""
from svg import INK, f, star_points

KINDS = {
    "grass": [("tree", 5), ("pine", 3), ("bush", 4), ("rock", 2), ("tuft", 5), ("tent", 1), ("fence", 1)],
    "desert": [("cactus", 4), ("rock", 3), ("dune", 4), ("barrel", 1), ("sandbags", 1), ("tuft_dry", 3)],
    "snow": [("snowpine", 6), ("mound", 4), ("rock_snow", 2)],
    "city": [("ruin", 4), ("lamp", 2), ("fire", 2), ("crack", 3), ("barrel", 1)],
}
MARGIN = {"tree": 62, "pine": 58, "snowpine": 60, "ruin": 74, "tent": 70, "fence": 60, "lamp": 48,
          "cactus": 50, "dune": 60, "tuft": 36, "tuft_dry": 36, "crack": 42, "mound": 52}

# How far a kind rises above its foot (map px), so its body keeps off the road too.
HEIGHT = {"tree": 80, "pine": 70, "snowpine": 72, "ruin": 90, "tent": 40, "lamp": 64, "cactus": 46,
          "fire": 52, "camp": 120}


def pick(biome, rng):
    kinds = KINDS[biome]
    total = sum(w for _, w in kinds)
    r = rng.uniform(0, total)
    for k, w in kinds:
        r -= w
        if r <= 0:
            return k
    return kinds[-1][0]


def _shadow(X, Y, rx):
    return f'<ellipse cx="{f(X)}" cy="{f(Y)}" rx="{f(rx)}" ry="{f(rx * 0.32)}" fill="{INK}" opacity=".28"/>'


def tree(X, Y, rng):
    s = rng.uniform(0.85, 1.2)
    r = 22 * s
    return (_shadow(X, Y, 24 * s)
            + f'<rect x="{f(X - 4 * s)}" y="{f(Y - 22 * s)}" width="{f(8 * s)}" height="{f(22 * s)}" fill="#7a4e26" stroke="{INK}" stroke-width="2.5"/>'
            f'<circle cx="{f(X)}" cy="{f(Y - 22 * s - r * 0.7)}" r="{f(r)}" fill="#4f8a2a" stroke="{INK}" stroke-width="3"/>'
            f'<circle cx="{f(X - r * 0.25)}" cy="{f(Y - 22 * s - r * 0.95)}" r="{f(r * 0.6)}" fill="#6fae3a"/>'
            f'<circle cx="{f(X - r * 0.4)}" cy="{f(Y - 22 * s - r * 1.2)}" r="{f(r * 0.16)}" fill="#ffffff" opacity=".5"/>')


def _pine(X, Y, s, dark, light, snow):
    out = [_shadow(X, Y, 20 * s),
           f'<rect x="{f(X - 3.5 * s)}" y="{f(Y - 12 * s)}" width="{f(7 * s)}" height="{f(12 * s)}" fill="#6a4220" stroke="{INK}" stroke-width="2.5"/>']
    for i, (w, h) in enumerate([(24, 26), (19, 22), (13, 18)]):
        base = Y - 10 * s - i * 14 * s
        pts = f"{f(X - w * s)},{f(base)} {f(X)},{f(base - h * s * 1.25)} {f(X + w * s)},{f(base)}"
        out.append(f'<polygon points="{pts}" fill="{dark}" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>')
        cap = snow if snow else light
        cpts = f"{f(X - w * s * 0.45)},{f(base - h * s * 0.7)} {f(X)},{f(base - h * s * 1.2)} {f(X + w * s * 0.3)},{f(base - h * s * 0.78)}"
        out.append(f'<polygon points="{cpts}" fill="{cap}" opacity=".9"/>')
    return "".join(out)


def pine(X, Y, rng):
    return _pine(X, Y, rng.uniform(0.85, 1.15), "#2f6b32", "#4f9a4a", None)


def snowpine(X, Y, rng):
    return _pine(X, Y, rng.uniform(0.85, 1.2), "#2c5a40", "#4f9a4a", "#ffffff")


def bush(X, Y, rng):
    s = rng.uniform(0.8, 1.2)
    return (_shadow(X, Y, 20 * s)
            + f'<path d="M{f(X - 20 * s)},{f(Y)} a{f(10 * s)},{f(10 * s)} 0 0 1 {f(8 * s)},{f(-14 * s)} '
            f'a{f(12 * s)},{f(12 * s)} 0 0 1 {f(22 * s)},{f(-2 * s)} a{f(9 * s)},{f(9 * s)} 0 0 1 {f(10 * s)},{f(16 * s)} Z" '
            f'fill="#5a9430" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
            f'<circle cx="{f(X - 4 * s)}" cy="{f(Y - 12 * s)}" r="{f(5 * s)}" fill="#7cbc48"/>')


def _rock(X, Y, rng, fill, top, cap=None):
    s = rng.uniform(0.7, 1.2)
    out = _shadow(X, Y, 18 * s) + (
        f'<path d="M{f(X - 17 * s)},{f(Y)} L{f(X - 12 * s)},{f(Y - 14 * s)} L{f(X + 2 * s)},{f(Y - 20 * s)} '
        f'L{f(X + 15 * s)},{f(Y - 10 * s)} L{f(X + 17 * s)},{f(Y)} Z" fill="{fill}" stroke="{INK}" '
        f'stroke-width="3" stroke-linejoin="round"/>'
        f'<path d="M{f(X - 10 * s)},{f(Y - 12 * s)} L{f(X + 2 * s)},{f(Y - 17 * s)} L{f(X + 8 * s)},{f(Y - 11 * s)} Z" fill="{top}"/>')
    if cap:
        out += (f'<path d="M{f(X - 13 * s)},{f(Y - 12 * s)} L{f(X + 2 * s)},{f(Y - 20 * s)} L{f(X + 15 * s)},{f(Y - 10 * s)} '
                f'Q{f(X)},{f(Y - 12 * s)} {f(X - 13 * s)},{f(Y - 12 * s)} Z" fill="{cap}"/>')
    return out


def rock(X, Y, rng):
    return _rock(X, Y, rng, "#9a958a", "#c2bdb0")


def rock_snow(X, Y, rng):
    return _rock(X, Y, rng, "#8a96a0", "#b4c0c8", "#ffffff")


def tuft(X, Y, rng, colour="#4f7f26"):
    s = rng.uniform(0.8, 1.3)
    return (f'<path d="M{f(X)},{f(Y)} l{f(-5 * s)},{f(-11 * s)} M{f(X)},{f(Y)} l0,{f(-14 * s)} M{f(X)},{f(Y)} '
            f'l{f(5 * s)},{f(-11 * s)}" stroke="{colour}" stroke-width="2.6" stroke-linecap="round" fill="none"/>')


def tuft_dry(X, Y, rng):
    return tuft(X, Y, rng, "#9a7a3a")


def tent(X, Y, rng):
    st = f'stroke="{INK}" stroke-width="3" stroke-linejoin="round"'
    return (_shadow(X + 6, Y, 38)
            + f'<polygon points="{f(X - 30)},{f(Y)} {f(X - 8)},{f(Y - 36)} {f(X + 34)},{f(Y - 36)} {f(X + 42)},{f(Y)}" '
            f'fill="#5f7a2a" {st}/>'
            f'<path d="M{f(X - 4)},{f(Y - 33)} H{f(X + 32)}" stroke="#8aa83e" stroke-width="3" stroke-linecap="round"/>'
            f'<polygon points="{f(X - 30)},{f(Y)} {f(X - 8)},{f(Y - 36)} {f(X + 14)},{f(Y)}" fill="#7d9a3a" {st}/>'
            f'<polygon points="{f(X - 15)},{f(Y)} {f(X - 8)},{f(Y - 20)} {f(X - 1)},{f(Y)}" fill="#2f3c12"/>')


def fence(X, Y, rng):
    out = [_shadow(X, Y, 34)]
    for i in range(4):
        px = X - 30 + i * 20
        out.append(f'<rect x="{f(px - 3)}" y="{f(Y - 22)}" width="6" height="22" rx="2" fill="#8a5a2a" stroke="{INK}" stroke-width="2"/>')
    for ry in (-17, -8):
        out.append(f'<rect x="{f(X - 34)}" y="{f(Y + ry)}" width="68" height="5" rx="2" fill="#a8733a" stroke="{INK}" stroke-width="2"/>')
    return "".join(out)


def cactus(X, Y, rng):
    s = rng.uniform(0.8, 1.2)
    g, st = "#5a9a3a", f'stroke="{INK}" stroke-width="3" stroke-linejoin="round" stroke-linecap="round"'
    return (_shadow(X, Y, 16 * s)
            + f'<path d="M{f(X - 10 * s)},{f(Y - 18 * s)} v{f(-10 * s)} M{f(X + 10 * s)},{f(Y - 24 * s)} v{f(-12 * s)}" '
            f'stroke="{INK}" stroke-width="{f(11 * s)}" stroke-linecap="round"/>'
            f'<path d="M{f(X - 10 * s)},{f(Y - 18 * s)} v{f(-10 * s)} M{f(X + 10 * s)},{f(Y - 24 * s)} v{f(-12 * s)}" '
            f'stroke="{g}" stroke-width="{f(6 * s)}" stroke-linecap="round"/>'
            f'<path d="M{f(X - 10 * s)},{f(Y - 17 * s)} H{f(X + 10 * s)} M{f(X + 10 * s)},{f(Y - 22 * s)} H{f(X)}" '
            f'stroke="{g}" stroke-width="{f(6 * s)}" stroke-linecap="round"/>'
            f'<rect x="{f(X - 6 * s)}" y="{f(Y - 44 * s)}" width="{f(12 * s)}" height="{f(44 * s)}" rx="{f(6 * s)}" fill="{g}" {st}/>'
            f'<rect x="{f(X - 3 * s)}" y="{f(Y - 40 * s)}" width="{f(3 * s)}" height="{f(30 * s)}" rx="1.5" fill="#8fcf5a"/>')


def dune(X, Y, rng):
    s = rng.uniform(0.8, 1.4)
    return (f'<path d="M{f(X - 44 * s)},{f(Y)} Q{f(X - 10 * s)},{f(Y - 22 * s)} {f(X + 44 * s)},{f(Y)} Z" fill="#ecd394" '
            f'stroke="#b58f4e" stroke-width="2.5" opacity=".9"/>'
            f'<path d="M{f(X - 20 * s)},{f(Y - 8 * s)} Q{f(X)},{f(Y - 16 * s)} {f(X + 24 * s)},{f(Y - 4 * s)}" fill="none" '
            f'stroke="#fff3c8" stroke-width="2" opacity=".8"/>')


def barrel(X, Y, rng):
    return (_shadow(X, Y, 14)
            + f'<rect x="{f(X - 11)}" y="{f(Y - 30)}" width="22" height="30" rx="4" fill="#6a8a2a" stroke="{INK}" stroke-width="3"/>'
            f'<path d="M{f(X - 11)},{f(Y - 20)} H{f(X + 11)} M{f(X - 11)},{f(Y - 10)} H{f(X + 11)}" stroke="{INK}" stroke-width="2"/>'
            f'<rect x="{f(X - 7)}" y="{f(Y - 28)}" width="4" height="24" rx="2" fill="#9aba4a"/>')


def sandbags(X, Y, rng):
    out = [_shadow(X, Y, 34)]
    for row, (n, y0) in enumerate([(3, -12), (2, -24)]):
        for i in range(n):
            bx = X - 30 + i * 22 + row * 11
            out.append(f'<rect x="{f(bx)}" y="{f(Y + y0)}" width="24" height="13" rx="6" fill="#d8c08a" stroke="{INK}" stroke-width="2.5"/>')
    return "".join(out)


def mound(X, Y, rng):
    s = rng.uniform(0.8, 1.4)
    return (f'<path d="M{f(X - 34 * s)},{f(Y)} Q{f(X - 6 * s)},{f(Y - 24 * s)} {f(X + 34 * s)},{f(Y)} Z" fill="#ffffff" '
            f'stroke="#a9bcc8" stroke-width="2.5"/>'
            f'<path d="M{f(X - 14 * s)},{f(Y - 10 * s)} Q{f(X)},{f(Y - 16 * s)} {f(X + 14 * s)},{f(Y - 8 * s)}" fill="none" '
            f'stroke="#d6e6f0" stroke-width="3"/>')


def ruin(X, Y, rng):
    w = rng.uniform(44, 70)
    h = rng.uniform(50, 86)
    cut = rng.uniform(0.2, 0.5)
    top = f"L{f(X + w / 2)},{f(Y - h * (1 - cut))} L{f(X + w * 0.15)},{f(Y - h * (1 - cut * 0.4))} L{f(X)},{f(Y - h)} L{f(X - w / 2)},{f(Y - h)}"
    out = [_shadow(X, Y, w * 0.6),
           f'<path d="M{f(X - w / 2)},{f(Y)} L{f(X + w / 2)},{f(Y)} {top} Z" fill="#3b3f48" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>']
    for r in range(3):
        for c in range(2):
            wy = Y - 14 - r * 20
            if wy < Y - h * (1 - cut) + 6 and c == 1:
                continue
            if wy < Y - h + 10:
                continue
            lit = rng.random() < 0.45
            out.append(f'<rect x="{f(X - w / 2 + 8 + c * (w / 2))}" y="{f(wy - 10)}" width="{f(w / 2 - 16)}" height="10" '
                       f'fill="{"#ffd25a" if lit else "#23262c"}" opacity="{".95" if lit else "1"}"/>')
    return "".join(out)


def lamp(X, Y, rng):
    return (_shadow(X, Y, 10)
            + f'<circle cx="{f(X + 8)}" cy="{f(Y - 58)}" r="22" fill="#ffe28a" opacity=".25"/>'
            f'<path d="M{f(X)},{f(Y)} V{f(Y - 58)} H{f(X + 10)}" fill="none" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
            f'<circle cx="{f(X + 10)}" cy="{f(Y - 55)}" r="5" fill="#ffe88a" stroke="{INK}" stroke-width="2"/>')


def fire(X, Y, rng):
    return (f'<circle cx="{f(X)}" cy="{f(Y - 26)}" r="26" fill="#ff9a3a" opacity=".25"/>'
            + barrel(X, Y, rng).replace("#6a8a2a", "#4a4e56").replace("#9aba4a", "#6a6e76")
            + f'<path d="M{f(X - 9)},{f(Y - 30)} Q{f(X - 8)},{f(Y - 46)} {f(X - 2)},{f(Y - 52)} Q{f(X)},{f(Y - 42)} {f(X + 4)},{f(Y - 48)} '
            f'Q{f(X + 10)},{f(Y - 40)} {f(X + 9)},{f(Y - 30)} Z" fill="#ffb02e" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>'
            f'<path d="M{f(X - 4)},{f(Y - 30)} Q{f(X - 2)},{f(Y - 40)} {f(X + 1)},{f(Y - 42)} Q{f(X + 5)},{f(Y - 36)} {f(X + 4)},{f(Y - 30)} Z" fill="#fff07a"/>')


def crack(X, Y, rng):
    return (f'<path d="M{f(X - 22)},{f(Y)} l10,-4 l6,5 l9,-6 l8,4" fill="none" stroke="#2a2d33" stroke-width="3" '
            f'stroke-linecap="round" stroke-linejoin="round"/>')


def camp(X, Y, rng):
    """Where the road starts: the player's flag with its star above a sandbag wall."""
    star = star_points(X + 30, Y - 96, 9, 4.3)
    return (sandbags(X, Y, rng)
            + f'<rect x="{f(X - 3)}" y="{f(Y - 120)}" width="6" height="110" rx="3" fill="#c9d1d6" stroke="{INK}" stroke-width="2.5"/>'
            f'<circle cx="{f(X)}" cy="{f(Y - 122)}" r="5" fill="#ffd23a" stroke="{INK}" stroke-width="2"/>'
            f'<path d="M{f(X + 3)},{f(Y - 116)} Q{f(X + 30)},{f(Y - 124)} {f(X + 60)},{f(Y - 112)} L{f(X + 60)},{f(Y - 80)} '
            f'Q{f(X + 30)},{f(Y - 92)} {f(X + 3)},{f(Y - 82)} Z" fill="#6f8a2a" stroke="{INK}" stroke-width="3" stroke-linejoin="round"/>'
            f'<polygon points="{star}" fill="#ffd23a" stroke="{INK}" stroke-width="1.8" stroke-linejoin="round"/>')


def lair(X, Y, rng):
    """Where the road ends: the zombies' lair, a broken bunker glowing red."""
    return (f'<circle cx="{f(X)}" cy="{f(Y - 40)}" r="70" fill="#ff3a2a" opacity=".18"/>'
            + _shadow(X, Y, 60)
            + f'<path d="M{f(X - 56)},{f(Y)} L{f(X - 48)},{f(Y - 62)} L{f(X - 20)},{f(Y - 78)} L{f(X - 4)},{f(Y - 66)} L{f(X + 18)},{f(Y - 84)} '
            f'L{f(X + 50)},{f(Y - 64)} L{f(X + 56)},{f(Y)} Z" fill="#2e3138" stroke="{INK}" stroke-width="3.5" stroke-linejoin="round"/>'
            f'<path d="M{f(X - 22)},{f(Y)} Q{f(X)},{f(Y - 52)} {f(X + 22)},{f(Y)} Z" fill="#1a0c0a" stroke="{INK}" stroke-width="3"/>'
            f'<circle cx="{f(X - 7)}" cy="{f(Y - 22)}" r="3.5" fill="#ff4a3a"/><circle cx="{f(X + 7)}" cy="{f(Y - 22)}" r="3.5" fill="#ff4a3a"/>'
            f'<path d="M{f(X - 40)},{f(Y - 50)} l12,-6 M{f(X + 30)},{f(Y - 60)} l10,8" stroke="#5a5e66" stroke-width="3"/>')


_DRAW = {k: v for k, v in globals().items() if callable(v) and not k.startswith("_") and k not in ("pick", "draw", "f", "star_points")}


def draw(kind, X, Y, rng):
    return _DRAW[kind](X, Y, rng)
