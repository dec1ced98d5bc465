#!/usr/bin/env python3
"""Grows the level document (normal and hard lists) from the designer's curve in curve.py.

    generate.py            writes Resources/Data/Levels/LevelData.xml
    generate.py OUT        writes OUT instead
    generate.py --check    exits 1 when the document on disk differs from what the curve gives
    generate.py --summary  prints one line per level (field, gold, losses, waves, enemy kinds)

Deterministic: the same curve always writes the same bytes."""

import argparse
import math
import os
import random
import sys
import xml.etree.ElementTree as ET

import curve

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.normpath(os.path.join(HERE, "..", "..", "Resources"))
DOCUMENT = os.path.join(RESOURCES, "Data", "Levels", "LevelData.xml")
UNIT_DOCUMENT = os.path.join(RESOURCES, "Data", "Characters", "UnitData.xml")
ENEMY_DOCUMENT = os.path.join(RESOURCES, "Data", "Characters", "EnemyData.xml")
JAMMER = "09"


def linear(points, level):
    """The curve's value at the level, straight between control points, flat past the ends."""
    if level <= points[0][0]:
        return points[0][1]
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        if level <= x1:
            return y0 + (y1 - y0) * (level - x0) / (x1 - x0)
    return points[-1][1]


def step(points, level):
    """The value of the last control point at or below the level (0 below the first)."""
    value = 0
    for x, y in points:
        if level >= x:
            value = y
    return value


def half_up(x):
    return int(math.floor(x + 0.5))


def unit_unlocks():
    """Unit id -> UnlockAtLevel, from the unit catalogue."""
    root = ET.parse(UNIT_DOCUMENT).getroot()
    return {u.findtext("UnitID"): int(u.findtext("UnlockAtLevel")) for u in root.iter("Unit")}


def unit_reaches():
    """Unit id -> (UnlockAtLevel, Range), from the unit catalogue."""
    root = ET.parse(UNIT_DOCUMENT).getroot()
    return {u.findtext("UnitID"): (int(u.findtext("UnlockAtLevel")), float(u.findtext("Range")))
            for u in root.iter("Unit")}


def enemy_reach(kind):
    root = ET.parse(ENEMY_DOCUMENT).getroot()
    return next(float(e.findtext("Range")) for e in root.iter("Enemy")
                if e.findtext("EnemyID") == kind)


def enemy_kinds():
    root = ET.parse(ENEMY_DOCUMENT).getroot()
    return [e.findtext("EnemyID") for e in root.iter("Enemy")]


def check_curve(unlocks, kinds):
    """The curve must speak of exactly the catalogues' units and enemies."""
    problems = []
    if set(curve.DEBUTS) != set(kinds):
        problems.append(f"DEBUTS names {sorted(curve.DEBUTS)}, the enemy catalogue {sorted(kinds)}")
    if set(curve.ANSWERS) != set(unlocks):
        problems.append(f"ANSWERS names {sorted(curve.ANSWERS)}, the unit catalogue {sorted(unlocks)}")
    for uid, answered in curve.ANSWERS.items():
        for kind in answered:
            if curve.DEBUTS.get(kind, curve.LEVELS + 1) > unlocks.get(uid, 0):
                problems.append(f"unit {uid} (level {unlocks.get(uid)}) answers {kind}, "
                                f"which has not debuted by then")
    for kind, level in curve.DEBUTS.items():
        if not 1 <= level <= curve.LEVELS:
            problems.append(f"enemy {kind} debuts at level {level}, outside 1..{curve.LEVELS}")
    if problems:
        sys.exit("curve.py disagrees with the catalogues:\n  " + "\n  ".join(problems))


# ---------------------------------------------------------------- one level


class Plan:
    """What one record is made of, before its waves are drawn."""

    def __init__(self, level, hard, unlocks):
        h = curve.HARD if hard else None
        self.level = level
        self.hard = hard
        self.lanes = step(curve.LANES, level)
        self.positions = step(curve.POSITIONS, level)
        self.waves = step(curve.WAVES, level)
        gold = linear(curve.GOLD, level)
        dead = half_up(linear(curve.ALLOWED_DEAD, level))
        threat = linear(curve.THREAT, level)
        gap = linear(curve.SEQUENCE_GAP, level)
        self.first_step = linear(curve.FIRST_STEP, level)
        self.wave_break = linear(curve.WAVE_BREAK, level)
        group = linear(curve.GROUP, level)
        if h:
            gold *= linear(h["gold"], level)
            dead = min(dead - 1, max(h["min_allowed_dead"], half_up(dead * h["allowed_dead"])))
            threat = threat * h["threat"] + h["extra_threat"]
            gap = max(h["min_gap"], gap * h["gap"])
        self.gold = half_up(gold / 10) * 10
        self.allowed_dead = dead
        self.threat = threat
        self.gap = gap
        self.group = min(group, self.lanes)
        # The hard variant already meets the kinds that debut a few levels later, but none that
        # stops out of the reach of every unit the player has by then.
        seen = level + curve.HARD["early_kinds"] if hard else level
        reach = max(r for at, r in unit_reaches().values() if at <= level)
        self.kinds = [k for k, d in curve.DEBUTS.items()
                      if d <= seen and k != JAMMER and (d <= level or enemy_reach(k) < reach)]
        self.debut = [k for k, d in curve.DEBUTS.items() if d == level]
        self.featured = sorted({k for uid, at in unlocks.items() if at == level
                                for k in curve.ANSWERS[uid]})

    def jammers(self):
        if self.level < curve.DEBUTS[JAMMER]:
            return 0
        extra = curve.HARD["jammers"] if self.hard else 0
        if JAMMER in self.featured or JAMMER in self.debut:
            return curve.JAMMERS_FEATURED + extra
        return step(curve.JAMMERS_AFTER, self.level) + extra

    def counts(self):
        """Enemy kind -> how many. The featured and debuting kinds take their shares of the
        budget first; then every kind met so far shares the rest by weight; each kind's budget
        buys budget / COST enemies."""
        fixed = {}
        featured = [k for k in self.featured if k != JAMMER]
        for k in featured:
            fixed[k] = self.threat * curve.FEATURED_SHARE / len(featured)
        for k in self.debut:
            if k != JAMMER:
                fixed[k] = max(fixed.get(k, 0), self.threat * curve.DEBUT_SHARE)
        weights = {}
        for k in self.kinds:
            ramp = min(1.0, (self.level - curve.DEBUTS[k] + 1) / curve.RAMP_LEVELS)
            w = curve.WEIGHT[k] * max(ramp, 0.25)
            if k == "01":
                w *= linear(curve.WALKER_FADE, self.level)
                if self.hard:
                    w *= curve.HARD["walker_weight"]
            weights[k] = w
        rest = self.threat - sum(fixed.values())
        wsum = sum(weights.values())
        budget = {k: fixed.get(k, 0) + rest * weights[k] / wsum for k in self.kinds}
        # The game grows every enemy's health with the level number; the budget is counted in
        # hit points of level-1 walkers, so the grown enemies come fewer.
        growth = curve.ENEMY_HEALTH_GROWTH ** (self.level - 1)
        enemies = {k: b / (curve.COST[k] * growth) for k, b in budget.items()}
        counts = largest_remainder(enemies, half_up(sum(enemies.values())))
        jammers = self.jammers()
        if jammers:
            counts[JAMMER] = jammers
        return {k: n for k, n in counts.items() if n > 0}


def largest_remainder(shares, total):
    floors = {k: int(math.floor(v)) for k, v in shares.items()}
    left = total - sum(floors.values())
    for k in sorted(shares, key=lambda k: (-(shares[k] - floors[k]), k))[:left]:
        floors[k] += 1
    return floors


def split(total, parts):
    """total into parts, later parts larger (the last wave is the biggest)."""
    weights = [1 + 0.25 * i for i in range(parts)]
    shares = {i: total * w / sum(weights) for i, w in enumerate(weights)}
    counts = largest_remainder(shares, total)
    return [max(1, counts[i]) for i in range(parts)]


def draw_level(plan, rng):
    """The record's waves: lists of steps (time, [(kind, lane), ...])."""
    counts = plan.counts()
    jammers = counts.pop(JAMMER, 0)
    crowd = [k for k in sorted(counts) for _ in range(counts[k])]
    rng.shuffle(crowd)
    # A debuting kind opens the battle alone, so the player meets it before the crowd.
    for k in plan.debut:
        if k in crowd:
            crowd.remove(k)
            crowd.insert(0, k)
    if len(crowd) < plan.waves:
        # An empty wave would stop the timetable in the game.
        sys.exit(f"curve.py gives level {plan.level} {len(crowd)} enemies for {plan.waves} waves")
    sizes = split(len(crowd), plan.waves)
    waves, at = [], 0
    for n in sizes:
        waves.append(crowd[at:at + n])
        at += n
    # At most one jammer per wave, from the last wave backwards, in the middle of the wave.
    for i in range(jammers):
        wave = waves[-1 - (i % len(waves))]
        wave.insert(len(wave) // 2, JAMMER)

    used = {lane: 0 for lane in range(1, plan.lanes + 1)}

    def lanes_for(size):
        order = sorted(used, key=lambda lane: (used[lane], rng.random()))
        picked = order[:size]
        for lane in picked:
            used[lane] += 1
        return picked

    record = []
    for w, enemies in enumerate(waves):
        steps, i = [], 0
        while i < len(enemies):
            whole = int(plan.group)
            size = whole + (1 if rng.random() < plan.group - whole else 0)
            size = max(1, min(size, plan.lanes, len(enemies) - i))
            if w == 0 and i == 0 and plan.debut and enemies[0] in plan.debut:
                size = 1
            group = enemies[i:i + size]
            i += size
            if not steps:
                time = plan.first_step if w == 0 else plan.wave_break
            else:
                time = plan.gap * (0.75 + 0.25 * len(group))
            steps.append((round(time, 1), list(zip(group, lanes_for(len(group))))))
        record.append(steps)
    return record


def harden(normal, waves, plan, rng):
    """The hard record: the normal level's own steps, quicker, with the hard plan's extra enemies
    joining them (spread over the battle, on lanes the step leaves free) and its extra jammers in
    waves that have none. The battle's opening step stays as it is (a debut comes alone)."""
    have = {}
    for steps in waves:
        for _, enemies in steps:
            for kind, _ in enemies:
                have[kind] = have.get(kind, 0) + 1
    want = plan.counts()
    extra = [k for k in sorted(want) if k != JAMMER
             for _ in range(max(0, want[k] - have.get(k, 0)))]
    rng.shuffle(extra)
    record = []
    for w, steps in enumerate(waves):
        record.append([(time if i == 0 else round(max(curve.HARD["min_gap"],
                                                      time * curve.HARD["gap"]), 1),
                        list(enemies)) for i, (time, enemies) in enumerate(steps)])
    slots = [(w, i) for w, steps in enumerate(record) for i in range(len(steps))
             if (w, i) != (0, 0) or not plan.debut]
    used = {lane: 0 for lane in range(1, plan.lanes + 1)}
    for steps in record:
        for _, enemies in steps:
            for _, lane in enemies:
                used[lane] += 1
    for n, kind in enumerate(extra):
        w, i = slots[(n * len(slots)) // len(extra)]
        enemies = record[w][i][1]
        taken = {lane for _, lane in enemies}
        free = [lane for lane in used if lane not in taken] or list(used)
        lane = min(free, key=lambda lane: (used[lane], rng.random()))
        used[lane] += 1
        enemies.append((kind, lane))
    jammers = want.get(JAMMER, 0) - have.get(JAMMER, 0)
    for steps in reversed(record):
        if jammers <= 0:
            break
        if any(kind == JAMMER for _, enemies in steps for kind, _ in enemies):
            continue
        _, enemies = steps[len(steps) // 2]
        enemies.append((JAMMER, min(used, key=lambda lane: (used[lane], lane))))
        jammers -= 1
    return record


def build(unlocks):
    """(normal records, hard records): each (plan, waves). A hard record is its normal record
    made harder, so that it is the same level."""
    normal, hard = [], []
    for level in range(1, curve.LEVELS + 1):
        plan = Plan(level, False, unlocks)
        waves = draw_level(plan, random.Random(f"{curve.SEED}-{level}-normal"))
        normal.append((plan, waves))
        tough = Plan(level, True, unlocks)
        hard.append((tough, harden(plan, waves, tough,
                                   random.Random(f"{curve.SEED}-{level}-hard"))))
    return normal, hard


# ---------------------------------------------------------------- the document


def number(x):
    return f"{x:g}"


def write_record(out, plan, waves, element, indent):
    p = " " * indent
    out.append(f"{p}<{element}>")
    for name, value in (("LevelIndex", plan.level), ("NumberOfLanes", plan.lanes),
                        ("NumberOfPositionsCanBuildUnitInLane", plan.positions),
                        ("NumberOfUnitsAllowedDead", plan.allowed_dead),
                        ("InitialGold", plan.gold)):
        out.append(f"{p}  <{name}>{value}</{name}>")
    out.append(f"{p}  <Waves>")
    for steps in waves:
        out.append(f"{p}    <Wave>")
        out.append(f"{p}      <Sequences>")
        for time, enemies in steps:
            out.append(f"{p}        <Sequence>")
            out.append(f"{p}          <Time>{number(time)}</Time>")
            out.append(f"{p}          <Enemies>")
            for kind, lane in enemies:
                out.append(f"{p}            <Enemy>")
                out.append(f"{p}              <EnemyID>{kind}</EnemyID>")
                out.append(f"{p}              <Lane>{lane}</Lane>")
                out.append(f"{p}            </Enemy>")
            out.append(f"{p}          </Enemies>")
            out.append(f"{p}        </Sequence>")
        out.append(f"{p}      </Sequences>")
        out.append(f"{p}    </Wave>")
    out.append(f"{p}  </Waves>")
    out.append(f"{p}</{element}>")


def document(normal, hard):
    out = ['<?xml version="1.0" encoding="utf-8"?>',
           '<LevelDataCollection xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" '
           'xmlns:xsd="http://www.w3.org/2001/XMLSchema">',
           "  <Levels>"]
    for plan, waves in normal:
        write_record(out, plan, waves, "Level", 4)
    out.append("  </Levels>")
    out.append("  <ListLevelDataHard>")
    for plan, waves in hard:
        write_record(out, plan, waves, "LevelData", 4)
    out.append("  </ListLevelDataHard>")
    out.append("</LevelDataCollection>")
    return "\n".join(out) + "\n"


def summary(normal, hard):
    lines = []
    for records, name in ((normal, "normal"), (hard, "hard")):
        for plan, waves in records:
            kinds = {}
            for steps in waves:
                for _, enemies in steps:
                    for kind, _ in enemies:
                        kinds[kind] = kinds.get(kind, 0) + 1
            steps = sum(len(s) for s in waves)
            mix = " ".join(f"{k}:{kinds[k]}" for k in sorted(kinds))
            lines.append(f"{name:6} {plan.level:2}  lanes {plan.lanes} x {plan.positions:2}  "
                         f"gold {plan.gold:3}  losses {plan.allowed_dead:2}  waves {len(waves)} "
                         f"steps {steps:2}  enemies {sum(kinds.values()):3}  {mix}")
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out", nargs="?", default=DOCUMENT)
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--summary", action="store_true")
    args = parser.parse_args()

    unlocks = unit_unlocks()
    check_curve(unlocks, enemy_kinds())
    normal, hard = build(unlocks)
    if args.summary:
        print(summary(normal, hard))
        return 0
    text = document(normal, hard)
    if args.check:
        with open(args.out, encoding="utf-8") as f:
            if f.read() != text:
                print(f"{args.out} is not what curve.py gives; run tools/levels/generate.py",
                      file=sys.stderr)
                return 1
        return 0
    with open(args.out, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
