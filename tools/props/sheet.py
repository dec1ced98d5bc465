#!/usr/bin/env python3
"""A contact sheet of every battle prop on a lane-coloured ground, for reviewing the art.

    sheet.py OUT.png [RSVG_CONVERT]
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import draw  # noqa: E402  (first: it puts tools/rig on the path)
import compose  # noqa: E402,I100

WIDTH, GAP = 1400, 14
SCENE_W, SCENE_H = 680, 180


def _scene():
    """The props at their drawn sizes beside the characters: a unit on its position marker with
    its bars and reload alert, its shot in flight, a frozen zombie with a critical mark, a coin on
    the ground and the explosion at its peak."""
    import generate as rig_frames  # noqa: E402  (tools/rig)
    frames = dict(rig_frames.frames())
    art = {path: text() for path, text in draw.pictures()}

    def put(svg_text, x, y):
        return compose.nested(svg_text, x, y)

    out = [f'<rect width="{SCENE_W}" height="{SCENE_H}" fill="#8a7a4a"/>',
           f'<rect y="120" width="{SCENE_W}" height="60" fill="#7a6a3e"/>']
    out.append(put(art["Battle/UnitPosition/Position"], 70, 128))
    out.append(put(frames["Units/Unit_01/Normal/Shoot/0"](), 0, 0))
    out.append(put(art["Battle/Bars/Frame"], 87, 26))
    out.append(compose.nested(art["Battle/Bars/Health"], 90, 29).replace('width="60"', 'width="40"', 1)
               .replace('viewBox="0 0 60 8"', 'viewBox="0 0 40 8"', 1))
    out.append(put(art["Battle/Alerts/Reload"], 150, 4))
    out.append(put(art["Bullets/Bullet_01"], 230, 84))
    out.append(put(frames["Enemies/Enemy_01/Walk/2"](), 250, 0))
    out.append(put(art["Effects/FreezeEffect"], 316, 14))
    out.append(put(art["Effects/Critical"], 300, -4))
    out.append(put(art["Effects/GoldDrop"], 470, 110))
    out.append(put(art["Effects/Explosion/4"], 480, -30))
    return f'<svg width="{SCENE_W}" height="{SCENE_H}" overflow="hidden">' + "".join(out) + "</svg>"


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    items, x, y, row_h, width = [], 0, 0, 0, 0
    for family in (draw.icons, draw.bullets, draw.effects, draw.gauges):
        # Each family starts a row; small pictures are doubled so bullets and bars stay readable.
        if x > 0:
            x, y, row_h = 0, y + row_h, 0
        for _, text in family.pictures():
            t = text()
            w, h = compose.size(t)
            zoom = 1 if max(w, h) >= 150 else 2
            cell_w, cell_h = w * zoom + GAP, h * zoom + GAP
            if x + cell_w > WIDTH and x > 0:
                x, y, row_h = 0, y + row_h, 0
            items.append(f'<g transform="translate({x + GAP // 2},{y + GAP // 2}) scale({zoom})">'
                         f'{compose.nested(t, 0, 0)}</g>')
            x += cell_w
            row_h = max(row_h, cell_h)
            width = max(width, x)
    items.append(f'<g transform="translate({GAP // 2},{y + row_h + GAP // 2}) scale(2)">{_scene()}</g>')
    height = y + row_h + 2 * SCENE_H + GAP
    doc = compose.document(width + GAP, height + GAP, items, background="#6f8a4a")
    rsvg = argv[2] if len(argv) == 3 else "rsvg-convert"
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as tmp:
        tmp.write(doc)
    try:
        subprocess.run([rsvg, "-o", argv[1], tmp.name], check=True)
    finally:
        os.unlink(tmp.name)
    print(f"contact sheet: {argv[1]}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
