#!/usr/bin/env python3
"""Packs the generated character frames into one atlas per character and cooks it into PNGs.

    cook.py SVG_DIR COOKED_DIR RSVG_CONVERT

Per character (a unit with both skins, an enemy with its effect pictures), for the paths in
SVG_DIR/frames.txt: COOKED_DIR/1x/Textures/Characters/Atlases/<Name>.png (once per design pixel),
COOKED_DIR/Textures/Characters/Atlases/<Name>.png (twice it) and 1x/.../Atlases/<Name>.json, the
frame rectangles in design pixels (multiply by two for the 2x atlas), remade only when one of its
SVGs is newer. The game draws every frame from its atlas, so no frame is cooked on its own; frame
PNGs an earlier cook left are removed. The atlases' own SVGs go to CharacterAtlases/ beside
SVG_DIR.
"""

import json
import os
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import compose  # noqa: E402

ATLAS_WIDTH = 1920  # design pixels; eight 240-pixel frames a row


def _stale(target, sources):
    try:
        t = os.path.getmtime(target)
    except OSError:
        return True
    return any(os.path.getmtime(s) > t for s in sources)


def _cooked(cooked_dir, rel, zoom):
    base = os.path.join(cooked_dir, "1x") if zoom == 1 else cooked_dir
    return os.path.join(base, "Textures", "Characters", rel + ".png")


def _character(path):
    parts = path.split("/")
    return parts[1]  # Unit_NN or Enemy_NN


def _atlas(svg_dir, cooked_dir, name, paths):
    texts = [open(os.path.join(svg_dir, p + ".svg"), encoding="utf-8").read() for p in paths]
    sizes = [compose.size(t) for t in texts]
    pos, width, height = compose.shelf_pack(sizes, ATLAS_WIDTH)
    doc = compose.document(width, height, [compose.nested(t, x, y) for t, (x, y) in zip(texts, pos)])
    out_dir = os.path.join(cooked_dir, "1x", "Textures", "Characters", "Atlases")
    os.makedirs(out_dir, exist_ok=True)
    svg_path = os.path.join(os.path.dirname(os.path.abspath(svg_dir)), "CharacterAtlases", name + ".svg")
    os.makedirs(os.path.dirname(svg_path), exist_ok=True)
    with open(svg_path, "w", encoding="utf-8") as f:
        f.write(doc)
    index = {"picture": "Textures/Characters/Atlases/" + name, "width": width, "height": height,
             "frames": {p: [x, y, w, h] for p, (x, y), (w, h) in zip(paths, pos, sizes)}}
    with open(os.path.join(out_dir, name + ".json"), "w", encoding="utf-8") as f:
        json.dump(index, f, separators=(",", ":"), sort_keys=True)
    return svg_path


def render(jobs, rsvg):
    """Runs rsvg-convert for each (svg, png, zoom) job, four at a time; a failure names the file."""
    def run(job):
        svg, png, zoom = job
        os.makedirs(os.path.dirname(png), exist_ok=True)
        done = subprocess.run([rsvg, "-z", str(zoom), "-o", png, svg], capture_output=True, text=True)
        if done.returncode != 0:
            raise RuntimeError(f"rsvg-convert failed on {svg}: {done.stderr.strip()}")

    with ThreadPoolExecutor(max_workers=4) as pool:
        list(pool.map(run, jobs))


def main(argv):
    if len(argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    svg_dir, cooked_dir, rsvg = argv[1:]
    paths = open(os.path.join(svg_dir, "frames.txt"), encoding="utf-8").read().split()
    for rel in paths:
        for zoom in (1, 2):
            try:
                os.remove(_cooked(cooked_dir, rel, zoom))
            except FileNotFoundError:
                pass
    jobs = []
    groups = {}
    for rel in paths:
        groups.setdefault(_character(rel), []).append(rel)
    for name, members in sorted(groups.items()):
        atlas_png = os.path.join(cooked_dir, "Textures", "Characters", "Atlases", name + ".png")
        # The packer's own code counts too: a new layout or index format repacks.
        sources = [os.path.join(svg_dir, p + ".svg") for p in members] + [__file__, compose.__file__]
        if _stale(atlas_png, sources) or _stale(_cooked(cooked_dir, "Atlases/" + name, 1), sources):
            svg = _atlas(svg_dir, cooked_dir, name, members)
            jobs += [(svg, _cooked(cooked_dir, "Atlases/" + name, z), z) for z in (1, 2)]

    render(jobs, rsvg)
    print(f"character pictures: {len(jobs)} cooked")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
