"""The balance report drawn from a run's table: the chart is well-formed SVG with a bar for each
level and mode, its scales are round and hold every value, and the report marks the hard levels
that are no harder than their normal ones."""

import os
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

TOOLS = os.environ.get("HOLDLINE_BALANCE_DIR",
                       os.path.join(os.path.dirname(__file__), "..", "..", "tools", "balance"))
sys.path.insert(0, TOOLS)

import report  # noqa: E402

TABLE = """level,mode,seeds,bot_wins,min_stars,mean_stars,mean_units_lost,mean_game_time,no_input_outcome
1,normal,5,5,3,3.00,0.00,90.0,defeat
2,normal,5,5,2,2.40,1.20,250.0,defeat
1,hard,5,3,0,1.20,2.00,120.0,defeat
2,hard,5,5,3,3.00,0.00,400.0,victory 1/5
"""


class BalanceReportTest(unittest.TestCase):
    def test_scales_are_round_tops_over_the_values(self):
        for value, top in ((0.5, 0.8), (3.2, 4), (5.6, 8), (7, 8), (290, 400), (430, 800)):
            with self.subTest(value=value):
                self.assertEqual(report.nice_max(value), top)

    def test_the_report_and_its_chart(self):
        with tempfile.TemporaryDirectory() as tmp:
            table = os.path.join(tmp, "balance.csv")
            with open(table, "w", encoding="utf-8") as f:
                f.write(TABLE)
            md, svg = os.path.join(tmp, "balance.md"), os.path.join(tmp, "balance.svg")
            sys.argv = ["report.py", table, "--md", md, "--svg", svg]
            self.assertEqual(report.main(), 0)
            chart = ET.parse(svg).getroot()
            bars = [r for r in chart.iter("{http://www.w3.org/2000/svg}rect")
                    if r.find("{http://www.w3.org/2000/svg}title") is not None]
            self.assertEqual(len(bars), 3 * 4, "three panels, two levels, two modes")
            for bar in bars:
                self.assertGreaterEqual(float(bar.get("height")), 0)
            with open(md, encoding="utf-8") as f:
                text = f.read()
        rows = [line for line in text.splitlines() if line.startswith("| 1 |") or
                line.startswith("| 2 |")]
        self.assertEqual(len(rows), 2)
        self.assertTrue(rows[0].endswith("| yes |"), rows[0])
        self.assertTrue(rows[1].endswith("| **no** |"), rows[1])
        self.assertIn("normal 2 takes 250 s", text)
        self.assertIn("hard 2 not lost with no input", text)
        self.assertIn("hard 2 is no harder than normal", text)
        self.assertIn("](balance.svg)", text)

    def test_later_levels_must_take_longer(self):
        for times, missed in (([120, 150, 180, 210], False), ([167, 172, 164, 135], True),
                              ([150, 150], True)):
            table = {"normal": {}, "hard": {}}
            for g, t in enumerate(times):
                for i in range(1, report.TIME_GROUP + 1):
                    lv = g * report.TIME_GROUP + i
                    table["normal"][lv] = {"level": lv, "seeds": 5, "bot_wins": 5, "min_stars": 3,
                                           "mean_stars": 3.0, "mean_units_lost": 0.0,
                                           "mean_game_time": float(t),
                                           "no_input_outcome": "defeat"}
            with self.subTest(times=times):
                named = [m for m in report.missed(table) if "does not grow" in m]
                self.assertEqual(bool(named), missed, named)
                if missed:
                    self.assertIn(", ".join(str(t) for t in times) + " s", named[0])


if __name__ == "__main__":
    unittest.main()
