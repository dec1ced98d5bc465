"""The map generator writes the shipped home-panel art and the level map's content, always the
same bytes; the forty slots lie inside the drawn map and far enough apart for their buttons."""

import filecmp
import json
import math
import os
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
TOOL = os.path.join(ROOT, "tools", "map", "draw.py")
SHIPPED = os.path.join(ROOT, "Resources")


class MapTest(unittest.TestCase):
    def test_generator_writes_the_shipped_files(self):
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, "-B", TOOL, out], check=True)
            written = []
            for folder, _, files in os.walk(out):
                written += [os.path.relpath(os.path.join(folder, name), out) for name in files]
            self.assertIn(os.path.join("Prefabs", "UI", "Menu", "LevelMap.json"), written)
            self.assertEqual(len([w for w in written if w.endswith(".svg")]), 14)
            for rel in written:
                self.assertTrue(filecmp.cmp(os.path.join(out, rel), os.path.join(SHIPPED, rel), shallow=False),
                                f"{rel} is not the generator's output")

    def test_forty_slots_inside_the_map_and_apart(self):
        with open(os.path.join(SHIPPED, "Prefabs", "UI", "Menu", "LevelMap.json")) as f:
            content = json.load(f)
        slots = [c for c in content["children"] if c["name"] == "LevelButtons"][0]["children"]
        self.assertEqual([s["name"] for s in slots], [str(n) for n in range(1, 41)])
        pos = [s["position"] for s in slots]
        # Seen through the 1280 px view between content positions -54 and -2229.
        self.assertGreaterEqual(pos[0][0] - 54, -640 + 60)
        self.assertLessEqual(pos[-1][0] - 2229, 640 - 60)
        for (ax, ay), (bx, by) in zip(pos, pos[1:]):
            self.assertGreater(bx, ax)
            self.assertGreaterEqual(math.hypot(bx - ax, by - ay), 80)
        for x, y in pos:
            self.assertLess(abs(y), 270 - 60)


if __name__ == "__main__":
    unittest.main()
