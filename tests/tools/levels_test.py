"""The level generator writes the shipped document, always the same bytes, and the levels it grows
keep the designer's promises: a gentle start, each enemy kind debuting and featured where the
curve says, each unit's unlock level featuring the enemies it answers, a steadily growing field
and a hard variant that is harder in every respect."""

import os
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET

LEVELS = os.environ.get("HOLDLINE_LEVELS_DIR",
                        os.path.join(os.path.dirname(__file__), "..", "..", "tools", "levels"))
sys.path.insert(0, LEVELS)

import curve  # noqa: E402
import generate  # noqa: E402


def run(*args):
    return subprocess.run([sys.executable, "-B", os.path.join(LEVELS, "generate.py"), *args],
                          capture_output=True, text=True)


def read(path):
    """(normal, hard): per level a dict of its numbers and its enemies as (step time, kind, lane)."""
    root = ET.parse(path).getroot()
    lists = []
    for holder, element in (("Levels", "Level"), ("ListLevelDataHard", "LevelData")):
        records = []
        for level in root.find(holder).findall(element):
            enemies, waves = [], 0
            for wave in level.find("Waves").findall("Wave"):
                waves += 1
                for sequence in wave.find("Sequences").findall("Sequence"):
                    for enemy in sequence.find("Enemies").findall("Enemy"):
                        enemies.append((float(sequence.findtext("Time")), enemy.findtext("EnemyID"),
                                        int(enemy.findtext("Lane"))))
            records.append({name: int(level.findtext(name)) for name in (
                "NumberOfLanes", "NumberOfPositionsCanBuildUnitInLane",
                "NumberOfUnitsAllowedDead", "InitialGold")} | {"waves": waves, "enemies": enemies})
        lists.append(records)
    return lists


def share(record, kinds):
    kinds = set(kinds)
    return sum(1 for _, k, _ in record["enemies"] if k in kinds) / len(record["enemies"])


def threat(record, level):
    """In level-1 walkers' hit points: the game grows every enemy's health with the level."""
    cost = dict(curve.COST, **{generate.JAMMER: 2.5})
    growth = curve.ENEMY_HEALTH_GROWTH ** (level - 1)
    return sum(cost[k] for _, k, _ in record["enemies"]) * growth


class LevelGeneratorTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.normal, cls.hard = read(generate.DOCUMENT)
        cls.unlocks = generate.unit_unlocks()
        root = ET.parse(generate.UNIT_DOCUMENT).getroot()
        cls.prices = {u.findtext("UnitID"): int(u.findtext("Price")) for u in root.iter("Unit")}

    def test_the_shipped_document_is_what_the_curve_gives_and_generating_is_repeatable(self):
        done = run("--check")
        self.assertEqual(done.returncode, 0, done.stderr)
        with tempfile.TemporaryDirectory() as tmp:
            a, b = os.path.join(tmp, "a.xml"), os.path.join(tmp, "b.xml")
            for out in (a, b):
                self.assertEqual(run(out).returncode, 0)
            with open(a, "rb") as fa, open(b, "rb") as fb:
                self.assertEqual(fa.read(), fb.read())

    def test_forty_levels_of_each_difficulty_with_known_enemies_on_real_lanes(self):
        self.assertEqual(len(self.normal), 40)
        self.assertEqual(len(self.hard), 40)
        kinds = set(generate.enemy_kinds())
        for name, records in (("normal", self.normal), ("hard", self.hard)):
            for level, record in enumerate(records, 1):
                with self.subTest(name=name, level=level):
                    self.assertGreaterEqual(record["waves"], 2)
                    for time, kind, lane in record["enemies"]:
                        self.assertIn(kind, kinds)
                        self.assertTrue(1 <= lane <= record["NumberOfLanes"])
                        self.assertGreater(time, 0)

    def test_the_first_levels_are_gentle(self):
        first, second = self.normal[0], self.normal[1]
        self.assertEqual(first["NumberOfLanes"], 3)
        self.assertEqual({k for _, k, _ in first["enemies"]}, {"01"})
        self.assertLessEqual(len(first["enemies"]), 10)
        self.assertGreaterEqual(first["InitialGold"], 2 * self.prices["01"])
        self.assertEqual({k for _, k, _ in second["enemies"]}, {"01", "02"})
        self.assertLess(len(second["enemies"]), len(self.normal[2]["enemies"]))

    def test_each_kind_debuts_at_its_level_and_is_featured_there(self):
        for kind, level in curve.DEBUTS.items():
            with self.subTest(kind=kind):
                first = next(i for i, r in enumerate(self.normal, 1)
                             if any(k == kind for _, k, _ in r["enemies"]))
                self.assertEqual(first, level)
                if level > 1:
                    debut = self.normal[level - 1]
                    self.assertGreater(share(debut, [kind]), 0.04)
                    if kind != generate.JAMMER:
                        self.assertEqual(debut["enemies"][0][1], kind, "it opens the battle")

    def test_each_unit_unlock_level_features_the_enemies_that_unit_answers(self):
        for uid, level in self.unlocks.items():
            answered = [k for k in curve.ANSWERS[uid] if k != generate.JAMMER]
            with self.subTest(unit=uid, level=level):
                here = share(self.normal[level - 1], answered)
                neighbours = [share(self.normal[i - 1], answered)
                              for i in (level - 1, level + 1) if 1 <= i <= 40]
                self.assertGreater(here, 1.3 * max(neighbours))
                if generate.JAMMER in curve.ANSWERS[uid]:
                    jammers = [sum(1 for _, k, _ in self.normal[i - 1]["enemies"] if k == "09")
                               for i in (level - 1, level, level + 1)]
                    self.assertGreater(jammers[1], max(jammers[0], jammers[2]))

    def test_the_field_the_gold_the_losses_and_the_threat_grow_steadily(self):
        for field in ("NumberOfLanes", "NumberOfPositionsCanBuildUnitInLane",
                      "NumberOfUnitsAllowedDead", "InitialGold", "waves"):
            values = [r[field] for r in self.normal]
            with self.subTest(field=field):
                self.assertEqual(values, sorted(values))
                self.assertGreater(values[-1], values[0])
        self.assertEqual(self.normal[-1]["NumberOfLanes"], 5)
        # The budget never falls and grows over the game; each level's enemies spend it to within
        # the rounding of one enemy (the jammers come on top of it).
        budget = [generate.linear(curve.THREAT, level) for level in range(1, 41)]
        self.assertEqual(budget, sorted(budget))
        self.assertGreater(budget[-1], 4 * budget[0])
        for level, record in enumerate(self.normal, 1):
            crowd = dict(record, enemies=[e for e in record["enemies"] if e[1] != generate.JAMMER])
            one = max(curve.COST.values()) * curve.ENEMY_HEALTH_GROWTH ** (level - 1)
            with self.subTest(level=level):
                self.assertLessEqual(abs(threat(crowd, level) - budget[level - 1]), one)

    def test_every_hard_level_is_the_same_field_made_harder(self):
        for level, (normal, hard) in enumerate(zip(self.normal, self.hard), 1):
            with self.subTest(level=level):
                for field in ("NumberOfLanes", "NumberOfPositionsCanBuildUnitInLane", "waves"):
                    self.assertEqual(hard[field], normal[field])
                self.assertLess(hard["InitialGold"], normal["InitialGold"])
                self.assertLess(hard["NumberOfUnitsAllowedDead"], normal["NumberOfUnitsAllowedDead"])
                self.assertGreater(len(hard["enemies"]), len(normal["enemies"]))
                self.assertGreater(threat(hard, level), 1.2 * threat(normal, level))


if __name__ == "__main__":
    unittest.main()
