"""Arms, carried gear and worn gear. Torso items are drawn in the torso's frame (hip at the
origin, neck at (0, -torso_h)); arms and weapons in the character's local frame."""

import math

from svg import INK, darken, f, group, lighten, polar, pts, rotate, shape, stroke_line, two_bone
import weapons

BACK_ITEMS = ("backpack", "tank", "radio", "bomb_pack", "hunch")


def has_back(item):
    return item in BACK_ITEMS


def back_item(item, ch, pose):
    c = ch["canvas"]
    w, h = ch["torso_w"], ch["torso_h"]
    x0 = -w / 2
    if item == "backpack":
        return [shape(f'rect x="{f(x0 - 9)}" y="{f(-h + 4)}" width="14" height="{f(h * 0.72)}" rx="4"', c.grad("#6a6a34", 0.3, 0.3)),
                f'<rect x="{f(x0 - 8)}" y="{f(-h * 0.45)}" width="10" height="6" rx="2" fill="#4e4e24" stroke="{INK}" stroke-width="1.5"/>']
    if item == "tank":
        out = []
        for dx in (-4, 3):
            out.append(shape(f'rect x="{f(x0 - 12 + dx)}" y="{f(-h - 2)}" width="11" height="{f(h * 0.95)}" rx="5.5"', c.grad("#d8402a", 0.35, 0.3)))
        out.append(f'<rect x="{f(x0 - 16)}" y="{f(-h * 0.7)}" width="20" height="3.5" fill="#555" stroke="{INK}" stroke-width="1.2"/>')
        return out
    if item == "radio":
        tip = (x0 - 6 + pose.get("sway", 0) * 3, -h - 48)
        return [f'<path d="M{f(x0 - 6)},{f(-h + 2)} Q{f(x0 - 7)},{f(-h - 24)} {f(tip[0])},{f(tip[1])}" fill="none" stroke="{INK}" stroke-width="4.2" stroke-linecap="round"/>',
                f'<path d="M{f(x0 - 6)},{f(-h + 2)} Q{f(x0 - 7)},{f(-h - 24)} {f(tip[0])},{f(tip[1])}" fill="none" stroke="#b8b8b8" stroke-width="1.8" stroke-linecap="round"/>',
                shape(f'circle cx="{f(tip[0])}" cy="{f(tip[1])}" r="3.8"', "#ff3a2a" if pose.get("blink", 0) > 0.5 else "#7a1a14", 2),
                shape(f'rect x="{f(x0 - 13)}" y="{f(-h + 1)}" width="18" height="{f(h * 0.7)}" rx="3"', c.grad("#5a6470", 0.3, 0.3)),
                f'<rect x="{f(x0 - 10)}" y="{f(-h + 6)}" width="8" height="5" fill="#8ef07a" stroke="{INK}" stroke-width="1.2"/>',
                f'<circle cx="{f(x0 - 6)}" cy="{f(-h * 0.35)}" r="2.3" fill="#333" stroke="{INK}" stroke-width="1"/>']
    if item == "bomb_pack":
        light = "#ff2a1a" if pose.get("blink", 0) > 0.5 else "#6a1410"
        out = [shape(f'rect x="{f(x0 - 16)}" y="{f(-h - 4)}" width="20" height="{f(h * 0.9)}" rx="5"', c.grad("#e8c020", 0.3, 0.3))]
        for i in range(3):
            y = -h + 2 + i * h * 0.26
            out.append(f'<path d="M{f(x0 - 15)},{f(y + 6)} l8,-6 h5 l-8,6 Z M{f(x0 - 5)},{f(y + 6)} l8,-6 h2 v2 l-5,4 Z" fill="{INK}"/>')
        out.append(shape(f'circle cx="{f(x0 - 6)}" cy="{f(-h - 6)}" r="4"', light, 2))
        return out
    if item == "hunch":
        return [shape(f'ellipse cx="{f(x0 + 2)}" cy="{f(-h * 0.78)}" rx="{f(w * 0.42)}" ry="{f(h * 0.32)}"', c.grad(ch["skin"], 0.2, 0.3))]
    return []


def torso_item(item, ch, pose):
    c = ch["canvas"]
    w, h = ch["torso_w"], ch["torso_h"]
    if item == "vest":
        vc = ch.get("vest_colour", darken(ch["shirt"], 0.3))
        out = [shape(f'path d="M{f(-w / 2 + 2)},-5 L{f(-w / 2 + 3)},{f(-h + 5)} L{f(w / 2 - 3)},{f(-h + 5)} L{f(w / 2)},-5 Z"', c.grad(vc, 0.25, 0.3), 2.2)]
        for dx in (w * 0.02, w * 0.28):
            out.append(shape(f'rect x="{f(dx)}" y="{f(-h * 0.48)}" width="{f(w * 0.22)}" height="{f(h * 0.28)}" rx="2"', darken(vc, 0.15), 1.5))
        return out
    if item == "ammo_belt":
        out = [f'<path d="M{f(-w / 2 + 2)},{f(-h + 3)} L{f(w / 2 - 1)},{f(-8)}" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>',
               f'<path d="M{f(-w / 2 + 2)},{f(-h + 3)} L{f(w / 2 - 1)},{f(-8)}" stroke="#6a4a22" stroke-width="5" stroke-linecap="round"/>']
        for i in range(5):
            t = 0.12 + i * 0.18
            x = -w / 2 + 2 + (w - 3) * t
            y = -h + 3 + (h - 11) * t
            out.append(f'<rect x="{f(x - 1.6)}" y="{f(y - 5)}" width="3.2" height="6" rx="1.2" fill="#f0c040" stroke="{INK}" stroke-width="0.9" transform="rotate(-40 {f(x)} {f(y)})"/>')
        return out
    if item == "dynamite":
        out = []
        for i in range(4):
            x = -w / 2 + 3 + i * (w - 6) / 4
            out.append(shape(f'rect x="{f(x)}" y="{f(-h * 0.62)}" width="{f((w - 6) / 4 - 0.5)}" height="{f(h * 0.38)}" rx="1.5"', c.grad("#d8281c", 0.3, 0.25), 1.6))
        out.append(shape(f'rect x="{f(-w / 2 + 1)}" y="{f(-h * 0.47)}" width="{f(w - 2)}" height="4" rx="1"', "#3a3a3a", 1.3))
        out.append(f'<path d="M{f(w * 0.2)},{f(-h * 0.62)} q4,-8 10,-6" fill="none" stroke="{INK}" stroke-width="1.8"/>')
        tip = (w * 0.2 + 10, -h * 0.62 - 6)
        size = 5 if pose.get("spark", 0) > 0.5 else 3
        ray = " ".join(f"M{f(tip[0])},{f(tip[1])} l{f(size * math.cos(a))},{f(size * math.sin(a))}"
                       for a in (k * math.pi / 4 for k in range(8)))
        out.append(f'<path d="{ray}" stroke="#ffd040" stroke-width="1.6" stroke-linecap="round"/>'
                   f'<circle cx="{f(tip[0])}" cy="{f(tip[1])}" r="1.8" fill="#fff6c0"/>')
        return out
    if item == "lava":
        return [f'<path d="M{f(-w * 0.3)},{f(-h * 0.85)} l6,8 l-3,6 l7,7 M{f(w * 0.15)},{f(-h * 0.7)} l-4,7 l6,5 M{f(-w * 0.1)},{f(-h * 0.35)} l5,4 l-2,6" '
                f'fill="none" stroke="#ff9a1a" stroke-width="2.4" stroke-linecap="round" stroke-linejoin="round"/>']
    if item == "bloat":
        return [shape(f'circle cx="{f(w * 0.3)}" cy="{f(-h * 0.35)}" r="4"', "#b8e84a", 1.5),
                shape(f'circle cx="{f(w * 0.05)}" cy="{f(-h * 0.7)}" r="3"', "#b8e84a", 1.5),
                shape(f'circle cx="{f(w * 0.38)}" cy="{f(-h * 0.62)}" r="2.4"', "#b8e84a", 1.3)]
    if item == "stripes":
        return [f'<rect x="{f(-w / 2 + 2)}" y="{f(-h * 0.42)}" width="{f(w - 3)}" height="4" fill="#d8e84a" stroke="{INK}" stroke-width="1.2"/>']
    if item == "shoulder_pad":
        return [shape(f'ellipse cx="{f(0)}" cy="{f(-h + 5)}" rx="{f(w * 0.36)}" ry="6"', c.grad("#ffd23a", 0.4, 0.35), 2)]
    return []


def _hand(p, ch, glove):
    colour = glove or ch["skin"]
    return shape(f'circle cx="{f(p[0])}" cy="{f(p[1])}" r="{f(ch["arm_w"] * 0.62)}"', colour, 2.2)


def _claw(p, ch, angle):
    tip = polar(p, angle, 7)
    out = [_hand(p, ch, None)]
    for da in (-25, 0, 25):
        q = polar(p, angle + da, 8)
        out.append(f'<path d="M{f(p[0])},{f(p[1])} L{f(q[0])},{f(q[1])}" stroke="{INK}" stroke-width="4.4" stroke-linecap="round"/>'
                   f'<path d="M{f(p[0])},{f(p[1])} L{f(q[0])},{f(q[1])}" stroke="{ch["skin"]}" stroke-width="2.2" stroke-linecap="round"/>')
    del tip
    return out


def _zombie_arm(ch, shoulder, angle, elbow, shade):
    ua, fa = ch["upper_arm"], ch["fore_arm"]
    e = polar(shoulder, angle, ua)
    hnd = polar(e, angle + elbow, fa)
    sleeve = darken(ch.get("sleeve", ch["shirt"]), shade)
    skin = darken(ch["skin"], shade)
    out = [stroke_line([shoulder, e, hnd], ch["arm_w"], skin)]
    if ch.get("sleeve_len", 0.6) > 0:
        mid = (shoulder[0] + (e[0] - shoulder[0]) * ch.get("sleeve_len", 0.6) * 1.4,
               shoulder[1] + (e[1] - shoulder[1]) * ch.get("sleeve_len", 0.6) * 1.4)
        out.append(stroke_line([shoulder, mid], ch["arm_w"] + 2, sleeve))
    out.extend(_claw(hnd, dict(ch, skin=skin), angle + elbow))
    return out, hnd


def arms(ch, pose, sk):
    sh = sk["shoulder"]
    if ch["kind"] == "zombie":
        back, hb = _zombie_arm(ch, (sh[0] - 2, sh[1]), pose.get("arm_b", 80), pose.get("elbow_b", 10), 0.22)
        front, hf = _zombie_arm(ch, sh, pose.get("arm_f", 90), pose.get("elbow_f", 10), 0)
        if ch.get("carries_rock") and pose.get("rock", 0) > 0:
            mid = ((hb[0] + hf[0]) / 2, (hb[1] + hf[1]) / 2 - 10)
            front = weapons.rock(ch["canvas"], mid, 16) + front
        return {"back": back, "front": front}
    return weapons.held(ch, pose, sk)
