#!/usr/bin/env python3
"""Draws a contact sheet of all characters, a few frames each, for looking at the art.

    contact.py OUT.png [RSVG_CONVERT]
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import compose  # noqa: E402
import generate  # noqa: E402

UNIT_FRAMES = ["Normal/Idle/0", "Normal/Shoot/0", "Normal/Shoot/1", "Normal/Reload/2", "Normal/Dead/5",
               "Upgrade/Idle/0", "Upgrade/Shoot/0"]
ENEMY_FRAMES = ["Idle/0", "Walk/0", "Walk/2", "Walk/4", "Walk/6", "Attack/1", "Attack/3", "Dead/5"]


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    drawn = dict(generate.frames())
    rows = []
    for path in drawn:
        parts = path.split("/")
        key = "/".join(parts[:2])
        if key not in rows:
            rows.append(key)
    w, h = generate.WIDTH, generate.HEIGHT
    elements = []
    for r, key in enumerate(rows):
        wanted = UNIT_FRAMES if key.startswith("Units") else ENEMY_FRAMES
        elements.append(f'<text x="6" y="{r * h + 18}" font-family="sans-serif" font-size="16" fill="#fff">{key.split("/")[1]}</text>')
        for col, frame in enumerate(wanted):
            elements.append(compose.nested(drawn[f"{key}/{frame}"](), col * w, r * h))
    doc = compose.document(8 * w, len(rows) * h, elements, background="#6a5a44")
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(doc)
    rsvg = argv[2] if len(argv) == 3 else "rsvg-convert"
    subprocess.run([rsvg, "-z", "0.75", "-o", argv[1], f.name], check=True)
    os.unlink(f.name)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
