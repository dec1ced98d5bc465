#!/usr/bin/env python3
"""Draws the battle's props and effects as SVG and cooks them like the hand-drawn art.

    draw.py SVG_DIR COOKED_DIR RSVG_CONVERT   writes SVG_DIR/<path>.svg (only changed files),
                                              SVG_DIR/props.txt (the list), and the PNGs
                                              COOKED_DIR/1x/Textures/<path>.png and
                                              COOKED_DIR/Textures/<path>.png (twice the size)
    draw.py --list                            prints the picture paths only

Paths are relative to Textures/: unit card icons, bullets, the coin, the critical mark, the freeze
overlay, the unit's bars and alerts, the lane position marker and the explosion's frames.
"""

import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import bullets  # noqa: E402
import effects  # noqa: E402
import gauges  # noqa: E402
import icons  # noqa: E402


def pictures():
    """Every (path, draw) pair; draw() returns the SVG text."""
    for family in (icons, bullets, effects, gauges):
        yield from family.pictures()


def _write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as old:
            if old.read() == text:
                return False
    except FileNotFoundError:
        os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)
    return True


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
        _write_if_changed(svg, draw())
        for zoom, base in ((1, os.path.join(cooked_dir, "1x")), (2, cooked_dir)):
            png = os.path.join(base, "Textures", path + ".png")
            if _stale(png, svg):
                jobs.append((svg, png, zoom))
    _write_if_changed(os.path.join(svg_dir, "props.txt"), "\n".join(paths) + "\n")

    def cook(job):
        svg, png, zoom = job
        os.makedirs(os.path.dirname(png), exist_ok=True)
        done = subprocess.run([rsvg, "-z", str(zoom), "-o", png, svg], capture_output=True, text=True)
        if done.returncode != 0:
            raise RuntimeError(f"rsvg-convert failed on {svg}: {done.stderr.strip()}")

    with ThreadPoolExecutor(max_workers=4) as pool:
        list(pool.map(cook, jobs))
    print(f"battle props: {len(jobs)} pictures cooked")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
