"""Heads, faces and headgear, drawn about the head's centre with the face toward +x."""

from svg import INK, darken, f, lighten, pts, shape


def _star(cx, cy, r, fill="#ffd23a"):
    import math
    p = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        p.append((cx + rr * math.cos(a), cy - rr * math.sin(a)))
    return f'<polygon points="{pts(p)}" fill="{fill}" stroke="{INK}" stroke-width="1.3" stroke-linejoin="round"/>'


def _dome(c, r, colour, left, right, top, bulge=None):
    """A crown over the head from one rim point to another (in head radii), top high."""
    lx = left[0] if bulge is None else bulge
    return shape(f'path d="M{f(r * left[0])},{f(r * left[1])} Q{f(r * lx)},{f(-r * top)} {f(r * 0.08)},{f(-r * top * 0.97)} '
                 f'Q{f(r * 0.98)},{f(-r * top * 0.9)} {f(r * right[0])},{f(r * right[1])} Z"', c.grad(colour, 0.3, 0.3))


def _soldier_face(ch, r):
    eye_x, eye_y = r * 0.42, -r * 0.05
    out = [
        f'<ellipse cx="{f(eye_x)}" cy="{f(eye_y)}" rx="3.6" ry="4.2" fill="#ffffff" stroke="{INK}" stroke-width="1.6"/>',
        f'<circle cx="{f(eye_x + 1.4)}" cy="{f(eye_y + 0.5)}" r="2" fill="{INK}"/>',
        f'<path d="M{f(eye_x - 4)},{f(eye_y - 8.5)} L{f(eye_x + 4.5)},{f(eye_y - 6.2)}" stroke="{INK}" stroke-width="2.4" stroke-linecap="round"/>',
        f'<path d="M{f(r * 0.86)},{f(r * 0.0)} Q{f(r * 1.12)},{f(r * 0.22)} {f(r * 0.84)},{f(r * 0.36)}" '
        f'fill="{ch["skin"]}" stroke="{INK}" stroke-width="1.8" stroke-linejoin="round"/>',
        f'<path d="M{f(r * 0.4)},{f(r * 0.6)} Q{f(r * 0.6)},{f(r * 0.66)} {f(r * 0.78)},{f(r * 0.55)}" fill="none" stroke="{INK}" stroke-width="1.8" stroke-linecap="round"/>',
    ]
    if ch.get("beard"):
        out.append(f'<path d="M{f(-r * 0.2)},{f(r * 0.35)} Q{f(r * 0.3)},{f(r * 1.05)} {f(r * 0.85)},{f(r * 0.5)} '
                   f'Q{f(r * 0.5)},{f(r * 0.78)} {f(r * 0.05)},{f(r * 0.3)} Z" fill="{ch["beard"]}" stroke="{INK}" stroke-width="1.5"/>')
    return out


def _zombie_face(ch, r, pose):
    jaw = pose.get("jaw", 0.3)
    glow = ch.get("eye", "#f6ee4a")
    eye_x, eye_y = r * 0.45, -r * 0.1
    out = [
        f'<ellipse cx="{f(eye_x)}" cy="{f(eye_y)}" rx="4.4" ry="4" fill="{darken(ch["skin"], 0.45)}"/>',
        f'<circle cx="{f(eye_x + 0.8)}" cy="{f(eye_y)}" r="2.8" fill="{glow}" stroke="{INK}" stroke-width="1.2"/>',
        f'<circle cx="{f(eye_x + 1.2)}" cy="{f(eye_y)}" r="0.9" fill="#c0201a"/>',
        f'<path d="M{f(eye_x - 5)},{f(eye_y - 5)} L{f(eye_x + 4)},{f(eye_y - 7)}" stroke="{INK}" stroke-width="2" stroke-linecap="round"/>',
    ]
    # An open, toothy mouth whose lower jaw drops with the pose.
    top, low = r * 0.42, r * 0.5 + jaw * r * 0.42
    out.append(f'<path d="M{f(r * 0.22)},{f(top)} L{f(r * 0.98)},{f(top - 2)} L{f(r * 0.9)},{f(low)} '
               f'Q{f(r * 0.5)},{f(low + 2)} {f(r * 0.26)},{f(top + 3)} Z" fill="#4a0e10" stroke="{INK}" stroke-width="1.8" stroke-linejoin="round"/>')
    for i in range(3):
        x = r * (0.35 + 0.2 * i)
        out.append(f'<rect x="{f(x)}" y="{f(top - 1.5)}" width="2.6" height="3.2" fill="#f2ecd0" stroke="{INK}" stroke-width="0.8"/>')
    out.append(f'<path d="M{f(-r * 0.55)},{f(-r * 0.45)} l3,3 m0,-3 l-3,3 m4,-1 l5,4" stroke="{darken(ch["skin"], 0.5)}" stroke-width="1.3" fill="none"/>')
    return out


def _headgear(ch, r):
    kind = ch.get("hat")
    c = ch["canvas"]
    hc = ch.get("hat_colour", "#5e7a2a")
    out = []
    if kind == "helmet":
        out.append(shape(f'path d="M{f(-r * 1.08)},{f(-r * 0.12)} Q{f(-r * 1.05)},{f(-r * 1.32)} {f(r * 0.05)},{f(-r * 1.3)} '
                         f'Q{f(r * 1.1)},{f(-r * 1.25)} {f(r * 1.02)},{f(-r * 0.5)} L{f(r * 1.3)},{f(-r * 0.42)} '
                         f'L{f(r * 1.25)},{f(-r * 0.28)} L{f(-r * 1.15)},{f(-r * 0.02)} Z"', c.grad(hc, 0.35, 0.3)))
        out.append(f'<path d="M{f(-r * 0.6)},{f(-r * 0.95)} Q{f(-r * 0.1)},{f(-r * 1.18)} {f(r * 0.4)},{f(-r * 1.05)}" fill="none" stroke="#ffffff" stroke-opacity="0.45" stroke-width="2.5" stroke-linecap="round"/>')
        if ch.get("goggles"):
            out.append(shape(f'rect x="{f(-r * 0.2)}" y="{f(-r * 0.55)}" width="{f(r * 0.95)}" height="{f(r * 0.38)}" rx="3"', "#7ad0e8", 1.8))
    elif kind == "beret":
        out.append(_dome(c, r, hc, (-0.95, -0.35), (0.75, -0.6), 1.3, bulge=-1.3))
        out.append(shape(f'rect x="{f(-r * 0.98)}" y="{f(-r * 0.5)}" width="{f(r * 1.7)}" height="4" rx="2"', darken(hc, 0.35), 1.5))
    elif kind == "cap":
        out.append(_dome(c, r, hc, (-1.0, -0.3), (0.9, -0.45), 1.22))
        out.append(shape(f'path d="M{f(r * 0.55)},{f(-r * 0.5)} L{f(r * 1.55)},{f(-r * 0.42)} L{f(r * 1.5)},{f(-r * 0.28)} L{f(r * 0.5)},{f(-r * 0.3)} Z"', darken(hc, 0.2), 1.8))
    elif kind == "boonie":
        out.append(_dome(c, r, hc, (-0.85, -0.45), (0.85, -0.5), 1.27))
        out.append(shape(f'ellipse cx="{f(0)}" cy="{f(-r * 0.45)}" rx="{f(r * 1.45)}" ry="{f(r * 0.2)}"', darken(hc, 0.15), 2))
        for x in (-0.6, 0.1, 0.7):
            out.append(f'<path d="M{f(r * x)},{f(-r * 1.1)} l-3,-5 m4,5 l2,-6" stroke="#4c6a24" stroke-width="2.2" stroke-linecap="round"/>')
    elif kind == "bandana":
        out.append(shape(f'path d="M{f(-r * 1.0)},{f(-r * 0.2)} Q{f(-r * 1.0)},{f(-r * 1.2)} {f(r * 0.1)},{f(-r * 1.15)} '
                         f'Q{f(r * 0.95)},{f(-r * 1.05)} {f(r * 0.95)},{f(-r * 0.35)} L{f(-r * 0.95)},{f(-r * 0.1)} Z"', c.grad(hc, 0.25, 0.3)))
        out.append(shape(f'path d="M{f(-r * 0.95)},{f(-r * 0.3)} l-9,4 l3,-8 Z"', darken(hc, 0.1), 1.8))
    elif kind == "gasmask":
        out.append(_dome(c, r, hc, (-1.02, -0.1), (1.02, -0.35), 1.22))
        out.append(shape(f'circle cx="{f(r * 0.45)}" cy="{f(-r * 0.1)}" r="{f(r * 0.3)}"', "#a8e0f0", 2))
        out.append(shape(f'rect x="{f(r * 0.6)}" y="{f(r * 0.25)}" width="{f(r * 0.65)}" height="{f(r * 0.55)}" rx="3"', "#3a3a3a", 2))
        out.append(f'<circle cx="{f(r * 1.02)}" cy="{f(r * 0.52)}" r="2" fill="#888"/>')
    elif kind == "hood":
        out.append(shape(f'path d="M{f(-r * 1.2)},{f(r * 0.8)} Q{f(-r * 1.35)},{f(-r * 1.35)} {f(r * 0.1)},{f(-r * 1.3)} '
                         f'Q{f(r * 1.1)},{f(-r * 1.2)} {f(r * 0.95)},{f(-r * 0.45)} Q{f(r * 0.1)},{f(-r * 0.7)} {f(-r * 0.3)},{f(r * 0.9)} Z"', c.grad(hc, 0.25, 0.3)))
    elif kind == "hardhat":
        out.append(_dome(c, r, hc, (-0.95, -0.45), (0.95, -0.5), 1.33))
        out.append(shape(f'rect x="{f(-r * 1.15)}" y="{f(-r * 0.6)}" width="{f(r * 2.4)}" height="4.5" rx="2"', darken(hc, 0.15), 1.8))
    elif kind == "flames":
        for i, (x, hgt) in enumerate(((-0.7, 1.6), (-0.1, 2.1), (0.5, 1.7))):
            out.append(f'<path d="M{f(r * (x - 0.35))},{f(-r * 0.6)} Q{f(r * (x - 0.45))},{f(-r * hgt * 0.8)} {f(r * (x + 0.1))},{f(-r * hgt)} '
                       f'Q{f(r * (x + 0.05))},{f(-r * hgt * 0.7)} {f(r * (x + 0.45))},{f(-r * 0.6)} Z" fill="{c.grad("#ffb020", 0.4, 0.1)}" stroke="#c23a10" stroke-width="2"/>')
    elif kind == "hair":
        hc = ch.get("hat_colour", "#3a2a1a")
        out.append(f'<path d="M{f(-r * 0.95)},{f(-r * 0.1)} Q{f(-r * 1.1)},{f(-r * 1.2)} {f(r * 0.1)},{f(-r * 1.1)} l-2,-5 l6,4 '
                   f'Q{f(r * 0.85)},{f(-r * 0.95)} {f(r * 0.8)},{f(-r * 0.55)} Q{f(r * 0.2)},{f(-r * 0.8)} {f(-r * 0.5)},{f(-r * 0.4)} Z" '
                   f'fill="{hc}" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>')
    if ch.get("upgrade") and kind in ("helmet", "beret", "cap", "boonie", "bandana", "gasmask"):
        out.append(_star(-r * 0.05, -r * 0.8, 5.2))
    return out


def head(ch, pose):
    r = ch["head_r"]
    c = ch["canvas"]
    zombie = ch["kind"] == "zombie"
    out = [shape(f'path d="M{f(-r)},{f(-r * 0.1)} Q{f(-r)},{f(-r * 1.05)} {f(0)},{f(-r * 1.02)} '
                 f'Q{f(r * 0.95)},{f(-r)} {f(r * 0.98)},{f(0)} L{f(r * 0.95)},{f(r * 0.55)} '
                 f'Q{f(r * 0.8)},{f(r * 0.98)} {f(r * 0.1)},{f(r * 0.95)} Q{f(-r * 0.85)},{f(r * 0.85)} {f(-r)},{f(-r * 0.1)} Z"',
                 c.grad(ch["skin"], 0.25, 0.25))]
    out.append(shape(f'ellipse cx="{f(-r * 0.2)}" cy="{f(r * 0.05)}" rx="3.2" ry="4.5"', darken(ch["skin"], 0.12), 1.8))
    out.extend(_zombie_face(ch, r, pose) if zombie else _soldier_face(ch, r))
    out.extend(_headgear(ch, r))
    return out
