#!/usr/bin/env python3
"""Draws the battle's props and effects as SVG and cooks them like the hand-drawn art.

    draw.py SVG_DIR COOKED_DIR RSVG_CONVERT   writes SVG_DIR/<path>.svg (only changed files),
                                              SVG_DIR/props.txt (the list), and the PNGs
                                              COOKED_DIR/1x/Textures/<path>.png and
                                              COOKED_DIR/Textures/<path>.png (twice the size)
    draw.py --list                            prints the picture paths only

Paths are relative to Textures/: unit card icons, bullets, the coin, the critical mark, the freeze
overlay, the unit's bars and alerts, the lane position marker, the explosion's frames, and the
menu panels' enemy cards, statistic icons, bar steps, frames and rows.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bullets  # noqa: E402  (first: its common module puts tools/rig on the path)
import cook  # noqa: E402
import effects  # noqa: E402
import gauges  # noqa: E402
import generate as rig_frames  # noqa: E402
import icons  # noqa: E402
import panels  # noqa: E402


def pictures():
    """Every (path, draw) pair; draw() returns the SVG text."""
    for family in (icons, bullets, effects, gauges, panels):
        yield from family.pictures()


def _stale(target, source):
    try:
        return os.path.getmtime(source) > os.path.getmtime(target)
    except OSError:
        return True


def main(argv):
    if argv[1:] == ["--list"]:
        for path, _ in pictures():
            print(path)
        return 0
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    svg_dir, cooked_dir, rsvg = argv[1:]
    paths, jobs = [], []
    for path, draw in pictures():
        paths.append(path)
        svg = os.path.join(svg_dir, path + ".svg")
        rig_frames.write_if_changed(svg, draw())
        for zoom, base in ((1, os.path.join(cooked_dir, "1x")), (2, cooked_dir)):
            png = os.path.join(base, "Textures", path + ".png")
            if _stale(png, svg):
                jobs.append((svg, png, zoom))
    rig_frames.write_if_changed(os.path.join(svg_dir, "props.txt"), "\n".join(paths) + "\n")

    cook.render(jobs, rsvg)
    print(f"battle props: {len(jobs)} pictures cooked")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
