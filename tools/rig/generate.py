#!/usr/bin/env python3
"""Draws every character frame the battle looks up as SVG files.

    generate.py OUT_DIR          writes OUT_DIR/<path>.svg for each frame (only files whose
                                 text changed are rewritten) and OUT_DIR/frames.txt, the list
    generate.py --list           prints the frame paths only

Paths are relative to Textures/Characters: Units/Unit_NN/Normal|Upgrade/<Action>/<frame> and
Enemies/Enemy_NN/<Action>/<frame>, plus the rock and signal pictures two enemies play.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import cast  # noqa: E402
import poses  # noqa: E402
import rig  # noqa: E402
import weapons  # noqa: E402
from svg import INK, Canvas, f, group  # noqa: E402

WIDTH, HEIGHT, GROUND = 240, 160, 150


def _character_svg(ch, pose, facing_left):
    c = Canvas()
    body = rig.draw(ch, pose, c)
    fall, lift, pivot = pose.get("fall", 0.0), pose.get("lift", 0.0), pose.get("pivot", 0.0)
    body = group(body, f"translate(0,{f(-lift)}) rotate({f(fall)} {f(pivot)} 0)")
    width = ch["torso_w"] * (1.2 if pose.get("fall", 0) else 1.0)
    shadow = (f'<ellipse cx="{f(pivot * abs(fall) / 45)}" cy="0" rx="{f(width * 0.9 + abs(fall) * 0.35)}" ry="4.5" '
              f'fill="{INK}" opacity="0.3"/>')
    mirror = "scale(-1,1)" if facing_left else ""
    origin = WIDTH // 2
    c.add(group([shadow, body], f"translate({origin},{GROUND}) {mirror}"))
    return c.svg(WIDTH, HEIGHT)


def _rock_svg(i):
    """A thrown rock tumbling, with a dust trail behind it (it flies to the left)."""
    c = Canvas()
    turn = i * 60
    trail = "".join(f'<circle cx="{f(40 + k * 9)}" cy="{f(32 + math.sin(i + k) * 2)}" r="{f(7 - k * 1.3)}" '
                    f'fill="#c8b8a0" opacity="{f(0.55 - k * 0.1)}"/>' for k in range(4))
    c.add(trail)
    c.add(group(weapons.rock(c, (0, 0), 13), f"translate(30,30) rotate({turn})"))
    return c.svg(64, 60)


def _wifi_svg(i):
    """The jammer's signal: arcs that light up outward from the antenna tip, then fade."""
    c = Canvas()
    out = [f'<circle cx="32" cy="50" r="5" fill="#ff3a2a" stroke="{INK}" stroke-width="2"/>']
    for k in range(3):
        lit = max(0.0, 1.0 - abs(i / 3.0 - k - 0.5) / 1.5)
        r = 12 + k * 10
        d = f"M{f(32 - r * 0.75)},{f(50 - r * 0.66)} A{r},{r} 0 0 1 {f(32 + r * 0.75)},{f(50 - r * 0.66)}"
        out.append(f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="7" stroke-linecap="round" opacity="{f(0.25 + 0.75 * lit)}"/>'
                   f'<path d="{d}" fill="none" stroke="#8aff5a" stroke-width="3.6" stroke-linecap="round" opacity="{f(0.2 + 0.8 * lit)}"/>')
    c.add("".join(out))
    return c.svg(64, 60)


def frames():
    """Every (path, svg text) the generator draws."""
    for uid in sorted(cast.UNITS):
        for skin in ("Normal", "Upgrade"):
            ch = cast.unit(uid, skin == "Upgrade")
            for action, n in poses.UNIT_FRAMES.items():
                for i in range(n):
                    yield (f"Units/Unit_{uid}/{skin}/{action}/{i}",
                           lambda ch=ch, a=action, i=i, n=n: _character_svg(ch, poses.unit_pose(ch, a, i, n), False))
    for eid in sorted(cast.ENEMIES):
        ch = cast.enemy(eid)
        for action, n in poses.ENEMY_FRAMES.items():
            for i in range(n):
                yield (f"Enemies/Enemy_{eid}/{action}/{i}",
                       lambda ch=ch, a=action, i=i, n=n: _character_svg(ch, poses.enemy_pose(ch, a, i, n), True))
    for i in range(6):
        yield f"Enemies/Enemy_05/Attack/Rocks/{i}", lambda i=i: _rock_svg(i)
    for i in range(10):
        yield f"Enemies/Enemy_09/Wifi/{i}", lambda i=i: _wifi_svg(i)


def write_if_changed(path, text):
    """Writes text to path unless the file already holds it (so its time stamp, and the cooking
    that follows it, stay put); returns whether it wrote."""
    try:
        with open(path, encoding="utf-8") as old:
            if old.read() == text:
                return False
    except FileNotFoundError:
        os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)
    return True


def write(out_dir):
    """Writes the frames; returns how many files changed."""
    changed = 0
    paths = []
    for path, draw in frames():
        paths.append(path)
        target = os.path.join(out_dir, path + ".svg")
        changed += write_if_changed(target, draw())
    write_if_changed(os.path.join(out_dir, "frames.txt"), "\n".join(paths) + "\n")
    return changed


def main(argv):
    if argv[1:] == ["--list"]:
        for path, _ in frames():
            print(path)
        return 0
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    print(f"character frames: {write(argv[1])} changed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
