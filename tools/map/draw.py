#!/usr/bin/env python3
"""Draws the home panel's art and the level map's layout.

Writes the map tiles, the level badges, the star ratings, the dock, its buttons and the badges
(SVG under Resources/Textures/UI/Menu), and the map's content template with the forty slots
(Resources/Prefabs/UI/Menu/LevelMap.json). The output is committed; the build cooks the SVG.

Run: python3 tools/map/draw.py [OUT_ROOT]   (OUT_ROOT defaults to Resources/)
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import terrain  # noqa: E402
import widgets  # noqa: E402
from layout import MAP_LEFT, TILE_OVERLAP, TILE_STEP, TILES, slots  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "Resources")


def level_map():
    """The scroll view's content: the tiles, then the slots named by level number."""
    h = 2 * terrain.MAP_HALF_HEIGHT
    w = TILE_STEP + TILE_OVERLAP
    tiles = [{"name": f"Tile_{i + 1}", "layer": "UI",
              "position": [MAP_LEFT + i * TILE_STEP + w / 2, 0],
              "components": [{"type": "Picture", "picture": f"Textures/UI/Menu/Map/Tile_{i + 1}",
                              "size": [w, h], "depth": 0}]} for i in range(TILES)]
    slot_nodes = [{"name": str(n + 1), "layer": "UI", "position": [x, y]} for n, (x, y) in enumerate(slots())]
    return {"name": "Content", "layer": "UI", "position": [-54, 0],
            "children": tiles + [{"name": "LevelButtons", "layer": "UI", "children": slot_nodes}]}


def write(root, rel, text):
    path = os.path.join(root, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(text)


def main(argv):
    root = argv[1] if len(argv) > 1 else ROOT
    for rel, svg in terrain.tiles() + widgets.pictures():
        write(root, os.path.join("Textures", rel), svg)
    write(root, os.path.join("Prefabs", "UI", "Menu", "LevelMap.json"), json.dumps(level_map(), indent=2) + "\n")


if __name__ == "__main__":
    main(sys.argv)
