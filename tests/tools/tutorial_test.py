"""The tutorial generator writes the shipped pictures and the overlay template, always the same
bytes; the template holds the eight lessons in order, each step's pictures are shipped, and nothing
in the overlay takes a touch."""

import filecmp
import json
import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
TOOL = os.path.join(ROOT, "tools", "tutorial", "draw.py")
PICTURES = os.path.join(ROOT, "Resources", "Textures", "UI", "Tutorial")
TEMPLATE = os.path.join(ROOT, "Resources", "Prefabs", "Tutorials", "Tutorial Root.json")


def walk(node):
    yield node
    for child in node.get("children", []):
        yield from walk(child)


class TutorialTest(unittest.TestCase):
    def test_generator_writes_the_shipped_pictures_and_template(self):
        with tempfile.TemporaryDirectory() as out:
            subprocess.run([sys.executable, "-B", TOOL, out], check=True)
            pictures = sorted(n for n in os.listdir(out) if n.endswith(".svg"))
            self.assertEqual(sorted(os.listdir(PICTURES)), pictures, "shipped but not drawn, or the reverse")
            for name in pictures:
                self.assertTrue(filecmp.cmp(os.path.join(out, name), os.path.join(PICTURES, name), shallow=False),
                                f"{name} is not the generator's output")
                ET.parse(os.path.join(out, name))
            self.assertTrue(filecmp.cmp(os.path.join(out, "Tutorial Root.json"), TEMPLATE, shallow=False),
                            "Tutorial Root.json is not the generator's output")

    def test_template_holds_the_eight_lessons_and_takes_no_touch(self):
        with open(TEMPLATE) as f:
            root = json.load(f)
        tutorials = next(c for c in root["children"] if c["name"] == "Tutorials")
        self.assertEqual([c["name"] for c in tutorials["children"]], [f"Tutorial_{n}" for n in range(8)])
        build = tutorials["children"][0]["children"]
        self.assertEqual(len(build), 5, "the build-unit lesson's steps 0..4")
        self.assertTrue(any(n["name"] == "ToUnitBuildPos" for n in walk(build[3])))
        shipped = {f"Textures/UI/Tutorial/{n[:-4]}" for n in os.listdir(PICTURES)}
        for node in walk(root):
            for comp in node.get("components", []):
                self.assertFalse(comp.get("raycastTarget", False), node["name"])
                if comp["type"] == "Picture":
                    self.assertIn(comp["picture"], shipped, node["name"])


if __name__ == "__main__":
    unittest.main()
