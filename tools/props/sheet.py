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
    height = y + row_h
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
