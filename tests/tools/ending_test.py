"""The ending generator writes the shipped pages and the overlay template, always the same bytes;
the template shows every page, in order, each a picture the cooker can read, drawn for any screen
shape."""

import filecmp
import json
import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
TOOL = os.path.join(ROOT, "tools", "ending", "draw.py")
PAGES = os.path.join(ROOT, "Resources", "Textures", "UI", "Ending")
TEMPLATE = os.path.join(ROOT, "Resources", "Prefabs", "UI", "Ending.json")


class EndingTest(unittest.TestCase):
    def test_generator_writes_the_shipped_pages_and_template(self):
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, "-B", TOOL, out], check=True)
            pages = sorted(n for n in os.listdir(out) if n.endswith(".svg"))
            self.assertGreaterEqual(len(pages), 4)
            self.assertEqual(sorted(os.listdir(PAGES)), pages, "pages shipped but not drawn, or the reverse")
            for name in pages:
                self.assertTrue(filecmp.cmp(os.path.join(out, name), os.path.join(PAGES, name), shallow=False),
                                f"{name} is not the generator's output")
                root = ET.parse(os.path.join(out, name)).getroot()
                # Drawn around the 1280 x 720 canvas, out to 21:9 and 4:3.
                self.assertEqual((root.get("width"), root.get("height"), root.get("viewBox")),
                                 ("1680", "960", "-200 -120 1680 960"), name)
            self.assertTrue(filecmp.cmp(os.path.join(out, "Ending.json"), TEMPLATE, shallow=False),
                            "Ending.json is not the generator's output")
            with open(TEMPLATE) as f:
                template = json.load(f)
            sequences = next(c for c in template["children"] if c["name"] == "Sequences")
            shown = [next(comp["picture"] for comp in page["components"] if comp["type"] == "Picture")
                     for page in sequences["children"]]
            self.assertEqual(shown, [f"Textures/UI/Ending/{name[:-4]}" for name in pages])


if __name__ == "__main__":
    unittest.main()
