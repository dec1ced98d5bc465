"""The parametric body: a skeleton posed by joint angles and drawn as outlined cartoon parts.

Local frame: the origin is on the ground under the character, +x is the way it faces, y grows
downward (SVG). Angles of limbs are measured from straight down, positive toward +x.
"""

from svg import INK, Canvas, darken, f, group, lighten, polar, pts, rotate, shape, stroke_line, two_bone
import gear
import heads


def skeleton(ch, pose):
    """Joint positions of a character in a pose, with the lower foot put on the ground."""
    p = lambda k: pose.get(k, 0.0)
    thigh, shin, foot = ch["thigh"], ch["shin"], ch["foot"]
    hip = (p("shift"), -(thigh + shin + foot) + p("bob"))
    legs = {}
    for side in ("b", "f"):
        knee = polar(hip, p("thigh_" + side), thigh)
        ankle = polar(knee, p("thigh_" + side) + p("knee_" + side), shin)
        legs[side] = (knee, ankle)
    if pose.get("grounded", True):
        drop = -foot - max(legs["b"][1][1], legs["f"][1][1])
        hip = (hip[0], hip[1] + drop)
        legs = {s: tuple((x, y + drop) for x, y in legs[s]) for s in legs}
    lean = p("lean")
    up = lambda dx, dy: (hip[0] + rotate((dx, dy), lean)[0], hip[1] + rotate((dx, dy), lean)[1])
    th = ch["torso_h"]
    return {
        "hip": hip, "legs": legs, "lean": lean,
        "shoulder": up(ch.get("shoulder_x", 1.0), -th + 6),
        "neck": up(1.0, -th),
        "head": up(2.0 + ch.get("head_x", 0.0), -th - ch["head_r"] * 0.82),
    }


def _leg(ch, hip, knee, ankle, shade):
    pants = darken(ch["pants"], shade)
    boots = darken(ch["boots"], shade)
    out = [stroke_line([hip, knee, ankle], ch["leg_w"], pants)]
    if ch.get("torn_leg") and shade == 0:
        out.append(f'<polygon points="{pts([(knee[0] - 4, knee[1] + 2), (knee[0] + 5, knee[1] + 1), (knee[0], knee[1] + 6)])}" fill="{ch["skin"]}"/>')
    fx = ch["foot_len"]
    out.append(shape(f'path d="M{f(ankle[0] - 5)},{f(ankle[1] - 3)} L{f(ankle[0] + 4)},{f(ankle[1] - 3)} '
                     f'Q{f(ankle[0] + fx)},{f(ankle[1] - 1)} {f(ankle[0] + fx)},{f(ankle[1] + ch["foot"])} '
                     f'L{f(ankle[0] - 6)},{f(ankle[1] + ch["foot"])} Z"', ch["canvas"].grad(boots, 0.25, 0.2)))
    return out


def _torso(ch, pose):
    """The torso in its own frame: hip at the origin, neck at (0, -torso_h)."""
    c = ch["canvas"]
    w, h = ch["torso_w"], ch["torso_h"]
    belly = ch.get("belly", 0.0)
    out = []
    body = (f'path d="M{f(-w / 2)},0 L{f(-w / 2 + 1)},{f(-h + 6)} Q{f(-w / 2 + 2)},{f(-h)} {f(-w / 2 + 9)},{f(-h)} '
            f'L{f(w / 2 - 7)},{f(-h)} Q{f(w / 2)},{f(-h)} {f(w / 2)},{f(-h + 7)} '
            f'Q{f(w / 2 + 3 + belly)},{f(-h * 0.45)} {f(w / 2 + belly * 0.6)},0 Z"')
    if ch.get("torn"):
        out.append(shape(body, c.grad(ch["skin"], 0.2, 0.25)))
        hem = [(-w / 2, -h * 0.28), (-w / 2 + w * 0.2, -h * 0.12), (-w / 2 + w * 0.38, -h * 0.3),
               (-w / 2 + w * 0.55, -h * 0.08), (-w / 2 + w * 0.75, -h * 0.26), (w / 2 + belly * 0.8, -h * 0.1)]
        top = [(w / 2 + belly * 0.5, -h * 0.5), (w / 2, -h + 7), (w / 2 - 7, -h), (-w / 2 + 9, -h), (-w / 2 + 1, -h + 6)]
        out.append(shape(f'polygon points="{pts(hem + top)}"', c.grad(ch["shirt"], 0.2, 0.3)))
        rip = [(w * 0.05, -h * 0.62), (w * 0.22, -h * 0.5), (w * 0.1, -h * 0.42)]
        out.append(f'<polygon points="{pts(rip)}" fill="{ch["skin"]}" stroke="{INK}" stroke-width="1.5"/>')
    else:
        out.append(shape(body, c.grad(ch["shirt"], 0.3, 0.3)))
    out.append(f'<path d="M{f(-w / 2 + 4)},{f(-h + 5)} Q{f(-w / 2 + 3)},{f(-h * 0.5)} {f(-w / 2 + 4)},{f(-6)}" '
               f'fill="none" stroke="#ffffff" stroke-opacity="0.3" stroke-width="2.5" stroke-linecap="round"/>')
    if "belt" in ch:
        out.append(shape(f'rect x="{f(-w / 2 - 0.5)}" y="-6" width="{f(w + 1 + belly * 0.6)}" height="6" rx="2"', ch["belt"], 2))
        out.append(f'<rect x="{f(w * 0.12)}" y="-5.5" width="5" height="5" rx="1" fill="#e8c050" stroke="{INK}" stroke-width="1.2"/>')
    for item in ch.get("gear", []):
        out.extend(gear.torso_item(item, ch, pose))
    return out


def draw(ch, pose, canvas):
    """Draws a character in a pose into a canvas (returns the elements in the local frame)."""
    ch = dict(ch, canvas=canvas)
    sk = skeleton(ch, pose)
    hip, lean = sk["hip"], sk["lean"]
    torso_tf = f"translate({f(hip[0])},{f(hip[1])}) rotate({f(lean)})"
    out = []
    for item in ch.get("gear", []):
        if gear.has_back(item):
            out.append(group(gear.back_item(item, ch, pose), torso_tf))
    arms = gear.arms(ch, pose, sk)
    out.extend(arms["back"])
    kb, ab = sk["legs"]["b"]
    out.extend(_leg(ch, hip, kb, ab, 0.22))
    kf, af = sk["legs"]["f"]
    out.append(group(_torso(ch, pose), torso_tf))
    out.extend(_leg(ch, hip, kf, af, 0))
    head_tf = f"translate({f(sk['head'][0])},{f(sk['head'][1])}) rotate({f(lean + pose.get('head', 0.0))})"
    out.append(group(heads.head(ch, pose), head_tf))
    out.extend(arms["front"])
    return out
