"""The character generator draws every picture the battle looks up, and redraws nothing when
nothing changed."""

import json
import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

RIG = os.environ.get("HOLDLINE_RIG_DIR", os.path.join(os.path.dirname(__file__), "..", "..", "tools", "rig"))
RSVG = os.environ.get("RSVG_CONVERT", "rsvg-convert")

UNITS = [f"{i:02d}" for i in range(1, 9)]
ENEMIES = ["01", "02", "03", "04", "05", "06", "07", "09"]


def run(script, *args):
    done = subprocess.run([sys.executable, os.path.join(RIG, script), *args], capture_output=True, text=True)
    if done.returncode != 0:
        raise AssertionError(f"{script} failed: {done.stderr}")
    return done.stdout


def numbered(paths, folder):
    """The frame numbers found directly under a folder."""
    return sorted(int(p[len(folder) + 1:]) for p in paths
                  if p.startswith(folder + "/") and p[len(folder) + 1:].isdigit())


class GeneratorTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.out = os.path.join(cls.tmp.name, "Characters")
        run("generate.py", cls.out)
        with open(os.path.join(cls.out, "frames.txt"), encoding="utf-8") as f:
            cls.paths = f.read().split()

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_every_action_of_every_character_has_frames_numbered_from_zero(self):
        folders = [f"Units/Unit_{u}/{skin}/{a}" for u in UNITS for skin in ("Normal", "Upgrade")
                   for a in ("Idle", "Shoot", "Reload", "Dead")]
        folders += [f"Enemies/Enemy_{e}/{a}" for e in ENEMIES for a in ("Idle", "Walk", "Attack", "Dead")]
        for folder in folders:
            with self.subTest(folder=folder):
                frames = numbered(self.paths, folder)
                self.assertGreaterEqual(len(frames), 4)
                self.assertEqual(frames, list(range(len(frames))))

    def test_the_rock_and_signal_animations_have_the_frames_they_are_played_with(self):
        self.assertEqual(numbered(self.paths, "Enemies/Enemy_05/Attack/Rocks"), list(range(6)))
        self.assertEqual(numbered(self.paths, "Enemies/Enemy_09/Wifi"), list(range(10)))

    def test_the_listing_matches_the_files_and_each_file_is_a_sized_svg(self):
        on_disk = sorted(os.path.relpath(os.path.join(d, n), self.out)[:-4]
                         for d, _, names in os.walk(self.out) for n in names if n.endswith(".svg"))
        self.assertEqual(on_disk, sorted(self.paths))
        self.assertEqual(run("generate.py", "--list").split(), self.paths)
        for path in self.paths[::37]:
            root = ET.parse(os.path.join(self.out, path + ".svg")).getroot()
            self.assertGreater(float(root.get("width")), 0, path)

    def test_a_second_run_rewrites_and_cooks_nothing(self):
        # Cooking all frames takes a while; a few of them show the cooking and the packing.
        few = os.path.join(self.tmp.name, "few", "Characters")
        picked = ["Units/Unit_01/Normal/Idle/0", "Units/Unit_01/Upgrade/Dead/3", "Units/Unit_03/Normal/Shoot/0"]
        for path in picked:
            os.makedirs(os.path.dirname(os.path.join(few, path)), exist_ok=True)
            with open(os.path.join(self.out, path + ".svg"), encoding="utf-8") as src, \
                    open(os.path.join(few, path + ".svg"), "w", encoding="utf-8") as dst:
                dst.write(src.read())
        with open(os.path.join(few, "frames.txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(picked) + "\n")
        cooked = os.path.join(self.tmp.name, "cooked")
        # A frame cooked on its own by an older build goes: the game draws frames from atlases.
        stale = os.path.join(cooked, "Textures", "Characters", "Units", "Unit_03", "Normal", "Shoot", "0.png")
        os.makedirs(os.path.dirname(stale))
        open(stale, "wb").close()
        self.assertIn(" 4 cooked", run("cook.py", few, cooked, RSVG))
        atlas = os.path.join(cooked, "1x", "Textures", "Characters", "Atlases", "Unit_01.png")
        self.assertTrue(os.path.isfile(atlas))
        self.assertTrue(os.path.isfile(os.path.join(cooked, "Textures", "Characters", "Atlases", "Unit_03.png")))
        self.assertFalse(os.path.exists(stale))
        with open(atlas[:-4] + ".json", encoding="utf-8") as f:
            self.assertEqual(sorted(json.load(f)["frames"]), picked[:2])
        self.assertIn(" 0 changed", run("generate.py", self.out))
        self.assertIn(" 0 cooked", run("cook.py", few, cooked, RSVG))


if __name__ == "__main__":
    unittest.main()
