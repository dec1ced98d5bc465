"""The backdrop generator writes the shipped battlefields, always the same bytes; each is a picture
wider and taller than the design canvas (1680 x 960) that the cooker can read."""

import filecmp
import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
TOOL = os.path.join(ROOT, "tools", "backdrops", "backdrops.py")
SHIPPED = os.path.join(ROOT, "Resources", "Textures", "Background")


class BackdropsTest(unittest.TestCase):
    def test_generator_writes_the_shipped_backdrops(self):
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, "-B", TOOL, out], check=True)
            names = sorted(os.listdir(out))
            self.assertEqual(names, [f"bg_stage_{i}.svg" for i in range(1, 5)])
            for name in names:
                self.assertTrue(filecmp.cmp(os.path.join(out, name), os.path.join(SHIPPED, name),
                                            shallow=False), f"{name} is not the generator's output")
                root = ET.parse(os.path.join(out, name)).getroot()
                self.assertEqual((root.get("width"), root.get("height")), ("1680", "960"), name)


if __name__ == "__main__":
    unittest.main()
