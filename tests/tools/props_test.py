"""The props generator draws a sized SVG and both cooked densities for every picture, one per
unit weapon and skin, and cooks nothing again when nothing changed."""

import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

PROPS = os.environ.get("HOLDLINE_PROPS_DIR", os.path.join(os.path.dirname(__file__), "..", "..", "tools", "props"))
RSVG = os.environ.get("RSVG_CONVERT", "rsvg-convert")


def draw(*args):
    done = subprocess.run([sys.executable, "-B", os.path.join(PROPS, "draw.py"), *args], capture_output=True, text=True)
    if done.returncode != 0:
        raise AssertionError(f"draw.py failed: {done.stderr}")
    return done.stdout


class PropsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.svg = os.path.join(cls.tmp.name, "Props")
        cls.cooked = os.path.join(cls.tmp.name, "cooked")
        cls.first = draw(cls.svg, cls.cooked, RSVG)
        cls.paths = draw("--list").split()

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_each_unit_has_icons_and_both_bullets_and_the_explosion_is_numbered_from_zero(self):
        for uid in (f"{i:02d}" for i in range(1, 9)):
            for path in (f"Characters/Units/Unit_{uid}/Icon", f"Characters/Units/Unit_{uid}/IconLock",
                         f"Bullets/Bullet_{uid}", f"Bullets/Bullet_{uid}_Upgrade"):
                self.assertIn(path, self.paths)
        frames = sorted(int(p.rsplit("/", 1)[1]) for p in self.paths if p.startswith("Effects/Explosion/"))
        self.assertEqual(frames, list(range(12)))
        self.assertEqual(len(self.paths), len(set(self.paths)))

    def test_every_picture_is_a_sized_svg_cooked_at_both_densities(self):
        for path in self.paths:
            with self.subTest(path=path):
                root = ET.parse(os.path.join(self.svg, path + ".svg")).getroot()
                self.assertGreater(float(root.get("width")), 0)
                self.assertGreater(float(root.get("height")), 0)
                for base in (os.path.join(self.cooked, "1x"), self.cooked):
                    self.assertTrue(os.path.isfile(os.path.join(base, "Textures", path + ".png")))
        self.assertIn(f" {2 * len(self.paths)} pictures cooked", self.first)

    def test_a_second_run_cooks_nothing(self):
        self.assertIn(" 0 pictures cooked", draw(self.svg, self.cooked, RSVG))


if __name__ == "__main__":
    unittest.main()
