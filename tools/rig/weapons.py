"""Units' weapons and the arms that hold them. Each weapon is drawn in its own frame: the
trigger hand at the origin, the barrel along +x."""

import math

from svg import INK, darken, f, group, lighten, polar, pts, rotate, shape, stroke_line, two_bone

METAL = "#3c3f46"
WOOD = "#8a5326"
GOLD = "#ffd23a"


def _box(c, x, y, w, h, colour, rx=2, outline=2.2):
    return shape(f'rect x="{f(x)}" y="{f(y)}" width="{f(w)}" height="{f(h)}" rx="{f(rx)}"', c.grad(colour, 0.35, 0.3), outline)


def _poly(c, points, colour, outline=2.2):
    return shape(f'polygon points="{pts(points)}"', c.grad(colour, 0.3, 0.3), outline)


def _flash(c, at, size, colours=("#fff6b0", "#ffb020", "#ff5a10")):
    x, y = at
    spikes = []
    for i in range(10):
        a = i * math.pi / 5
        r = size * (1.0 if i % 2 == 0 else 0.45) * (1.25 if i == 0 else 1.0)
        spikes.append((x + size * 0.55 + r * math.cos(a), y + r * math.sin(a) * 0.75))
    return [f'<circle cx="{f(x + size * 0.5)}" cy="{f(y)}" r="{f(size * 1.3)}" fill="{c.radial(colours[0], colours[1])}" opacity="0.7"/>',
            f'<polygon points="{pts(spikes)}" fill="{colours[1]}" stroke="{colours[2]}" stroke-width="1.5" stroke-linejoin="round"/>',
            f'<ellipse cx="{f(x + size * 0.45)}" cy="{f(y)}" rx="{f(size * 0.5)}" ry="{f(size * 0.3)}" fill="{colours[0]}"/>']


def _rifle(c, ch, pose):
    el = [_poly(c, [(-17, -1), (-3, -4), (-2, 3), (-17, 6)], "#4a4a4a"),
          _box(c, -3, -6, 28, 9, METAL),
          _box(c, 24, -4, 18, 4, "#2a2c30", 1.5, 1.8),
          _box(c, 16, -5, 10, 7, "#5a5a52", 2, 1.8),
          _box(c, 4, -10, 12, 4, "#2a2c30", 1, 1.6),
          _poly(c, [(-1, 3), (3, 3), (1, 10), (-3, 10)], "#2a2c30", 1.8)]
    mag = [_poly(c, [(0, 0), (6, 0), (8, 11), (2, 12)], "#2e3034", 2)]
    return dict(el=el, front=(20, 3), muzzle=(43, -2), mag=mag, mag_at=(7, 3), flash=9)


def _shotgun(c, ch, pose):
    pump = pose.get("pump", 0.0) * -7
    el = [_poly(c, [(-19, -2), (-2, -4), (-1, 3), (-19, 7)], WOOD),
          _box(c, -3, -5, 18, 8, METAL),
          _box(c, 14, -5, 30, 3.6, "#2a2c30", 1.5, 1.8),
          _box(c, 14, -1.5, 26, 3.2, "#2a2c30", 1.5, 1.6),
          _box(c, 17 + pump, -2.5, 12, 6, WOOD, 2.5, 1.8),
          _poly(c, [(-1, 3), (3, 3), (1, 9), (-3, 9)], "#2a2c30", 1.8)]
    return dict(el=el, front=(23 + pump, 2), muzzle=(45, -3), mag=[], mag_at=(6, 3), flash=12)


def _sniper(c, ch, pose):
    el = [_poly(c, [(-20, -2), (-3, -4), (-2, 3), (-14, 4), (-20, 8)], "#5a6a30"),
          _box(c, -3, -5, 26, 8, "#4a5a2a"),
          _box(c, 22, -3.5, 36, 3.4, "#2a2c30", 1.5, 1.8),
          _box(c, 56, -4.5, 7, 5, "#2a2c30", 1, 1.6),
          _box(c, 2, -13, 18, 6, "#2a2c30", 3, 1.8),
          shape('circle cx="20" cy="-10" r="3.4"', "#7ad0e8", 1.6),
          _poly(c, [(-1, 3), (3, 3), (1, 9), (-3, 9)], "#2a2c30", 1.8)]
    mag = [_box(c, 0, 0, 6, 7, "#2e3034", 1.5, 1.8)]
    return dict(el=el, front=(18, 3), muzzle=(64, -2), mag=mag, mag_at=(8, 3), flash=8)


def _rocket(c, ch, pose):
    loaded = pose.get("loaded", 1.0) > 0.5
    el = []
    if loaded:
        el += [_poly(c, [(40, -14), (48, -14), (56, -9), (48, -4), (40, -4)], "#6a7a3a", 2),
               _poly(c, [(52, -11.5), (57, -9), (52, -6.5)], "#d83a20", 1.5)]
    el += [_box(c, -26, -16, 68, 14, "#5d6b3b", 5),
           _box(c, -30, -17, 7, 16, "#3a4426", 2.5),
           _box(c, 38, -17.5, 6, 17, "#3a4426", 2.5),
           _box(c, 6, -23, 10, 7, "#2a2c30", 1.5, 1.8),
           _box(c, -20, -12, 14, 4, "#e0d040", 1, 1.2),
           _poly(c, [(-2, -3), (3, -3), (2, 7), (-3, 7)], "#2a2c30", 1.8),
           _poly(c, [(16, -3), (21, -3), (20, 6), (15, 6)], "#2a2c30", 1.8)]
    mag = [_poly(c, [(0, -5), (8, -5), (16, 0), (8, 5), (0, 5)], "#6a7a3a", 2)]
    return dict(el=el, front=(18, 5), muzzle=(46, -9), mag=mag if not loaded else [], mag_at=(20, -9),
                flash=14, backblast=(-31, -9))


def _machine_gun(c, ch, pose):
    el = [_poly(c, [(-18, -3), (-3, -5), (-2, 4), (-18, 7)], "#4a4038"),
          _box(c, -3, -8, 30, 12, METAL, 3),
          _box(c, 26, -6, 22, 7, "#2a2c30", 2, 1.8)]
    for i in range(4):
        el.append(f'<circle cx="{f(30 + i * 5)}" cy="-2.5" r="1.3" fill="#111"/>')
    el += [_box(c, 47, -4.5, 12, 4, "#2a2c30", 1, 1.6),
           _box(c, 4, 4, 14, 10, "#5a5a30", 2, 2),
           _poly(c, [(-1, 4), (3, 4), (1, 11), (-3, 11)], "#2a2c30", 1.8)]
    step = pose.get("belt", 0) * 3
    for i in range(4):
        el.append(f'<rect x="{f(6 + ((i * 3.5 + step) % 12))}" y="13" width="2.5" height="5" fill="#f0c040" stroke="{INK}" stroke-width="0.8"/>')
    return dict(el=el, front=(26, 2), muzzle=(60, -2.5), mag=[_box(c, 0, 0, 14, 10, "#5a5a30", 2, 2)], mag_at=(4, 4), flash=12,
                hide_mag_when_out=True)


def _flamethrower(c, ch, pose):
    el = [_box(c, -8, -6, 30, 9, "#8a8a90", 3),
          _box(c, 20, -4.5, 18, 5, "#3a3a3a", 1.5, 1.8),
          _poly(c, [(37, -6), (44, -7.5), (44, 3.5), (37, 2)], "#5a5a5a", 1.8),
          _box(c, 4, 2, 8, 5, "#d8402a", 1.5, 1.6),
          _poly(c, [(-1, 3), (3, 3), (1, 10), (-3, 10)], "#2a2c30", 1.8),
          f'<path d="M-8,0 Q-22,14 -30,-2" fill="none" stroke="{INK}" stroke-width="5.5" stroke-linecap="round"/>'
          f'<path d="M-8,0 Q-22,14 -30,-2" fill="none" stroke="#444" stroke-width="3" stroke-linecap="round"/>']
    if pose.get("flash", 0) <= 0:  # the pilot light
        el.append(f'<ellipse cx="47" cy="-2" rx="3.5" ry="2.4" fill="#4ad0ff" stroke="#1a70c0" stroke-width="1"/>')
    return dict(el=el, front=(24, 1), muzzle=(45, -2), mag=[], mag_at=(6, 3), flash=0, flame=True)


def _grenade_launcher(c, ch, pose):
    el = [_poly(c, [(-17, -2), (-3, -4), (-2, 3), (-17, 6)], "#3a3a40"),
          _box(c, -3, -7, 14, 10, "#4a5a6a", 3),
          shape('ellipse cx="11" cy="-1" rx="9" ry="8"', c.grad("#7a8a98", 0.35, 0.3), 2.2),
          _box(c, 18, -7, 24, 10, "#3a4048", 3),
          _box(c, 40, -8, 5, 12, "#2a2c30", 1.5, 1.8),
          _poly(c, [(-1, 3), (3, 3), (1, 10), (-3, 10)], "#2a2c30", 1.8)]
    for a in range(0, 360, 72):
        x, y = 11 + 4.5 * math.cos(math.radians(a + pose.get("drum", 0) * 72)), -1 + 4.5 * math.sin(math.radians(a + pose.get("drum", 0) * 72))
        el.append(f'<circle cx="{f(x)}" cy="{f(y)}" r="1.7" fill="#222"/>')
    mag = [shape('ellipse cx="0" cy="0" rx="4" ry="4"', "#6a8a3a", 1.6)]
    return dict(el=el, front=(28, 4), muzzle=(46, -2), mag=mag, mag_at=(44, -2), flash=13, hide_mag_when_in=True)


def _smg(c, ch, pose):
    el = [f'<path d="M-3,-3 L-15,-3 L-15,4" fill="none" stroke="{INK}" stroke-width="4.5" stroke-linecap="round" stroke-linejoin="round"/>'
          f'<path d="M-3,-3 L-15,-3 L-15,4" fill="none" stroke="#5a5c62" stroke-width="2" stroke-linecap="round" stroke-linejoin="round"/>',
          _box(c, -3, -6, 22, 9, "#4a4c54", 2.5),
          _box(c, 18, -4, 10, 4, "#2a2c30", 1.5, 1.8),
          _box(c, 26, -5, 5, 6, "#2a2c30", 1.5, 1.6),
          _poly(c, [(-1, 3), (3, 3), (1, 10), (-3, 10)], "#2a2c30", 1.8)]
    mag = [_box(c, 0, 0, 5, 13, "#2e3034", 1.5, 2)]
    return dict(el=el, front=(15, 3), muzzle=(31, -2), mag=mag, mag_at=(8, 3), flash=8)


def _magnum(c, ch, pose):
    el = [_poly(c, [(-2, -1), (4, -1), (3, 10), (-4, 9)], WOOD, 2),
          _box(c, -1, -6, 10, 8, "#9aa0a8", 3),
          shape('ellipse cx="5" cy="-2" rx="4.5" ry="3.6"', c.grad("#c8ccd2", 0.4, 0.3), 1.8),
          _box(c, 8, -6, 18, 5, "#b8bec6", 1.5, 1.8),
          _box(c, 22, -8, 3, 3, "#2a2c30", 0.5, 1.2)]
    return dict(el=el, front=(1, 6), muzzle=(27, -3.5), mag=[], mag_at=(5, -2), flash=11)


WEAPONS = {"rifle": _rifle, "shotgun": _shotgun, "sniper": _sniper, "rocket": _rocket,
           "machine_gun": _machine_gun, "flamethrower": _flamethrower,
           "grenade_launcher": _grenade_launcher, "smg": _smg, "magnum": _magnum}


def _flame_jet(c, muzzle, power):
    x, y = muzzle
    n = min(56.0, 30 + 18 * power)  # stays inside the frame
    return [f'<path d="M{f(x)},{f(y - 3)} Q{f(x + n * 0.5)},{f(y - 14 * power - 4)} {f(x + n)},{f(y - 6)} '
            f'Q{f(x + n + 8)},{f(y + 2)} {f(x + n)},{f(y + 8)} Q{f(x + n * 0.5)},{f(y + 12 * power + 4)} {f(x)},{f(y + 3)} Z" '
            f'fill="{c.grad("#ffd040", 0.4, 0.2)}" stroke="#d2401a" stroke-width="2.4" stroke-linejoin="round"/>',
            f'<path d="M{f(x)},{f(y - 1.5)} Q{f(x + n * 0.45)},{f(y - 6)} {f(x + n * 0.7)},{f(y)} Q{f(x + n * 0.45)},{f(y + 5)} {f(x)},{f(y + 1.5)} Z" fill="#fff6c0"/>']


def rock(c, centre, r):
    x, y = centre
    p = [(x - r, y), (x - r * 0.6, y - r * 0.85), (x + r * 0.3, y - r), (x + r, y - r * 0.3), (x + r * 0.8, y + r * 0.7), (x - r * 0.3, y + r * 0.9)]
    return [shape(f'polygon points="{pts(p)}"', c.grad("#9a8a78", 0.35, 0.35), 2.6),
            f'<path d="M{f(x - r * 0.3)},{f(y - r * 0.4)} l{f(r * 0.4)},{f(r * 0.2)} l{f(r * 0.1)},{f(r * 0.4)}" fill="none" stroke="{INK}" stroke-width="1.6"/>']


def held(ch, pose, sk):
    """The weapon, the arms holding it and any shot effect."""
    c = ch["canvas"]
    wpn = WEAPONS[ch["weapon"]](c, ch, pose)
    lean = sk["lean"]
    aim = pose.get("aim", 0.0)
    gx, gy = ch.get("grip", (8, 7))
    base = rotate((gx, gy), lean)
    rad = math.radians(-aim)
    recoil = pose.get("recoil", 0.0)
    pivot = (sk["shoulder"][0] + base[0] - recoil * math.cos(rad), sk["shoulder"][1] + base[1] - recoil * math.sin(rad))
    k = ch.get("weapon_scale", 1.0)
    to_world = lambda p: (pivot[0] + rotate((p[0] * k, p[1] * k), -aim)[0], pivot[1] + rotate((p[0] * k, p[1] * k), -aim)[1])
    tf = f"translate({f(pivot[0])},{f(pivot[1])}) rotate({f(-aim)}) scale({f(k)})"

    out_mag = pose.get("mag_out", 0.0) > 0.5
    el = list(wpn["el"])
    if wpn["mag"] and not out_mag and not wpn.get("hide_mag_when_in"):
        el.insert(len(el) - 1, group(wpn["mag"], f"translate({f(wpn['mag_at'][0])},{f(wpn['mag_at'][1])})"))
    if ch.get("upgrade"):
        el.append(f'<rect x="0" y="-3.5" width="20" height="2.5" rx="1" fill="{GOLD}" stroke="{INK}" stroke-width="0.9"/>')
    fx = []
    flash = pose.get("flash", 0.0)
    if flash > 0:
        big = 1.3 if ch.get("upgrade") else 1.0
        if wpn.get("flame"):
            fx += _flame_jet(c, wpn["muzzle"], flash * big)
        else:
            fx += _flash(c, wpn["muzzle"], wpn["flash"] * flash * big, wpn.get("flash_colours", ("#fff6b0", "#ffb020", "#ff5a10")))
        if "backblast" in wpn:
            bx, by = wpn["backblast"]
            fx.append(f'<circle cx="{f(bx - 8)}" cy="{f(by)}" r="{f(10 * flash)}" fill="{c.radial("#d8d0c0", "#b0a898")}" opacity="0.85"/>')
    if pose.get("smoke", 0) > 0:
        mx, my = wpn["muzzle"]
        s = pose["smoke"]
        fx.append(f'<circle cx="{f(mx + 6 + 8 * (1 - s))}" cy="{f(my - 6 * (1 - s))}" r="{f(4 + 5 * (1 - s))}" fill="#d8d4cc" opacity="{f(0.6 * s)}" stroke="{INK}" stroke-opacity="{f(0.3 * s)}" stroke-width="1"/>')

    ua, fa = ch["upper_arm"], ch["fore_arm"]
    sleeve = ch.get("sleeve", ch["shirt"])
    glove = ch.get("glove")
    rear = to_world((0, 0))
    back_sh = (sk["shoulder"][0] - 3, sk["shoulder"][1] + 1)
    back_el = two_bone(back_sh, rear, ua, fa, 1.0)
    back = [stroke_line([back_sh, back_el, rear], ch["arm_w"], darken(sleeve, 0.22)),
            shape(f'circle cx="{f(rear[0])}" cy="{f(rear[1])}" r="{f(ch["arm_w"] * 0.62)}"', darken(glove or ch["skin"], 0.2), 2.2)]

    hand_t = pose.get("hand", 0.0)
    fg = to_world(wpn["front"])
    rp = (sk["hip"][0] + 8, sk["hip"][1] - 2)  # the ammunition pouch on the belt
    target = (fg[0] + (rp[0] - fg[0]) * hand_t, fg[1] + (rp[1] - fg[1]) * hand_t)
    elbow = two_bone(sk["shoulder"], target, ua, fa, 1.0)
    front = [group(el, tf), group(fx, tf), stroke_line([sk["shoulder"], elbow, target], ch["arm_w"], sleeve)]
    if out_mag and wpn["mag"] and hand_t > 0.2:  # the fresh magazine (or rocket) in the hand
        front.append(group(wpn["mag"], f"translate({f(target[0] - 3)},{f(target[1] - 1)}) rotate({f(-aim - 20)}) scale({f(k * 1.15)})"))
    if ch.get("upgrade"):
        front.append(shape(f'circle cx="{f(sk["shoulder"][0])}" cy="{f(sk["shoulder"][1])}" r="5.5"', c.grad(GOLD, 0.4, 0.35), 2))
    front.append(shape(f'circle cx="{f(target[0])}" cy="{f(target[1])}" r="{f(ch["arm_w"] * 0.62)}"', glove or ch["skin"], 2.2))
    return {"back": back, "front": front}
