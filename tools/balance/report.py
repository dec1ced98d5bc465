#!/usr/bin/env python3
"""Writes the balance report from the table of `holdline-sim --balance --hard`.

    report.py TABLE.csv [--md docs/balance.md] [--svg docs/balance.svg]

The report holds the table with each normal level beside its hard variant and a chart (SVG,
drawn here) of the bot's stars, units lost and game time per level. Python standard library only."""

import argparse
import csv
import os
import sys
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
DOCS = os.path.normpath(os.path.join(HERE, "..", "..", "docs"))
NORMAL, HARD = "#2f6db5", "#c8452c"
MIN_TIME, MAX_TIME = 60, 240  # the normal levels' target, seconds of game time (app/Balance.h)
TIME_GROUP = 10  # later levels longer: the normal levels' mean time by this many levels grows


def read(path):
    """{mode: {level: row}} with numbers converted."""
    table = {"normal": {}, "hard": {}}
    with open(path, newline="", encoding="utf-8") as f:
        for row in csv.DictReader(f):
            for key in ("level", "seeds", "bot_wins", "min_stars"):
                row[key] = int(row[key])
            for key in ("mean_stars", "mean_units_lost", "mean_game_time"):
                row[key] = float(row[key])
            table[row["mode"]][row["level"]] = row
    return table


def harder(normal, hard):
    return hard["mean_stars"] < normal["mean_stars"] or \
        hard["mean_units_lost"] > normal["mean_units_lost"]


# ---------------------------------------------------------------- chart


def chart(table):
    levels = sorted(table["normal"])
    width, left, right = 1100, 70, 20
    panel_h, gap, top = 170, 72, 70
    panels = [("Stars (mean over seeds)", "mean_stars", 3, [0, 1, 2, 3], ""),
              ("Units lost (mean)", "mean_units_lost", None, None, ""),
              ("Game time (mean)", "mean_game_time", None, None, " s")]
    height = top + len(panels) * (panel_h + gap) - gap + 48
    slot = (width - left - right) / max(1, len(levels))
    bar = slot * 0.38
    out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'viewBox="0 0 {width} {height}" font-family="DejaVu Sans, Arial, sans-serif">',
           f'<rect width="{width}" height="{height}" fill="white"/>',
           f'<text x="{left}" y="26" font-size="19" font-weight="bold">Holdline balance: the '
           'reference bot on every level</text>',
           f'<rect x="{width - 330}" y="14" width="14" height="14" fill="{NORMAL}"/>',
           f'<text x="{width - 310}" y="26" font-size="14">normal</text>',
           f'<rect x="{width - 240}" y="14" width="14" height="14" fill="{HARD}"/>',
           f'<text x="{width - 220}" y="26" font-size="14">hard</text>',
           f'<text x="{width - 170}" y="26" font-size="14" fill="#555">seeds: '
           f'{table["normal"][levels[0]]["seeds"] if levels else 0}</text>']
    for i, (title, key, fixed_max, ticks, unit) in enumerate(panels):
        y0 = top + i * (panel_h + gap)
        values = [table[m][lv][key] for m in ("normal", "hard") for lv in levels
                  if lv in table[m]]
        vmax = fixed_max or nice_max(max(values + [1]))
        ticks = ticks or [vmax * t / 4 for t in range(5)]
        base = y0 + panel_h

        def y(v):
            return base - panel_h * min(v, vmax) / vmax

        out.append(f'<text x="{left}" y="{y0 - 10}" font-size="15" font-weight="bold">'
                   f'{escape(title)}</text>')
        if key == "mean_stars":
            out.append(f'<text x="{width - right}" y="{y0 - 10}" font-size="13" '
                       'text-anchor="end" fill="#555">n/5 over a bar: seeds won, where not all'
                       '</text>'.replace("n/5", f"n/{table['normal'][levels[0]]['seeds']}"))
        if key == "mean_game_time":
            out.append(f'<rect x="{left}" y="{y(MAX_TIME):.1f}" width="{width - left - right}" '
                       f'height="{y(MIN_TIME) - y(MAX_TIME):.1f}" fill="#e6f3e3" stroke="none"/>')
            out.append(f'<text x="{width - right}" y="{y0 - 10}" font-size="13" '
                       f'text-anchor="end" fill="#3c7a35">green band: the normal levels\' '
                       f'target, {MIN_TIME}-{MAX_TIME} s</text>')
        for t in ticks:
            out.append(f'<line x1="{left}" x2="{width - right}" y1="{y(t):.1f}" y2="{y(t):.1f}" '
                       'stroke="#ddd"/>')
            out.append(f'<text x="{left - 6}" y="{y(t) + 4:.1f}" font-size="12" '
                       f'text-anchor="end">{t:g}{unit}</text>')
        for j, lv in enumerate(levels):
            x = left + j * slot + slot * 0.1
            for k, mode in enumerate(("normal", "hard")):
                row = table[mode].get(lv)
                if not row:
                    continue
                v = row[key]
                colour = NORMAL if mode == "normal" else HARD
                h = max(0.0, base - y(v))
                out.append(f'<rect x="{x + k * bar:.1f}" y="{base - h:.1f}" width="{bar:.1f}" '
                           f'height="{h:.1f}" fill="{colour}"><title>{mode} {lv}: {v:g}'
                           '</title></rect>')
                if key == "mean_stars" and row["bot_wins"] < row["seeds"]:
                    # Lost seeds: marked under the bar.
                    out.append(f'<text x="{x + k * bar + bar / 2:.1f}" y="{base - h - 3:.1f}" '
                               f'font-size="10" text-anchor="middle" fill="{colour}">'
                               f'{row["bot_wins"]}/{row["seeds"]}</text>')
            if lv == 1 or lv % 5 == 0:
                out.append(f'<text x="{left + j * slot + slot / 2:.1f}" y="{base + 16}" '
                           f'font-size="12" text-anchor="middle">{lv}</text>')
        out.append(f'<line x1="{left}" x2="{width - right}" y1="{base}" y2="{base}" '
                   'stroke="#333"/>')
        out.append(f'<text x="{(left + width - right) / 2}" y="{base + 34}" font-size="12" '
                   'text-anchor="middle" fill="#555">level</text>')
    out.append("</svg>")
    return "\n".join(out) + "\n"


def nice_max(v):
    """The smallest round top (four grid steps of 1, 2, 2.5 or 5 times a power of ten) over v."""
    tops = sorted(step * scale * 4 for step in (1, 2, 2.5, 5) for scale in (0.1, 1, 10, 100, 1000))
    return next((t for t in tops if t >= v), v)


# ---------------------------------------------------------------- report


def decade(rows, first, last):
    times = [r["mean_game_time"] for lv, r in rows.items() if first <= lv <= last]
    return sum(times) / len(times) if times else 0


def missed(table):
    """The rows that miss a target, as holdline-sim --balance names them."""
    out = []
    for mode in ("normal", "hard"):
        for lv, r in sorted(table[mode].items()):
            name = f"{mode} {lv}"
            if r["no_input_outcome"] != "defeat":
                out.append(f"{name} not lost with no input")
            if mode == "normal":
                if r["bot_wins"] < r["seeds"]:
                    out.append(f'{name} won {r["bot_wins"]}/{r["seeds"]}')
                elif not MIN_TIME <= r["mean_game_time"] <= MAX_TIME:
                    out.append(f'{name} takes {r["mean_game_time"]:.0f} s')
            elif lv in table["normal"] and not harder(table["normal"][lv], r):
                out.append(f"{name} is no harder than normal")
    means = group_means(table["normal"])
    if any(b <= a for a, b in zip(means, means[1:])):
        out.append(f"normal time by {TIME_GROUP} levels does not grow ("
                   + ", ".join(f"{m:.0f}" for m in means) + " s)")
    return out


def group_means(rows):
    """The mean game time of each group of TIME_GROUP levels, in level order."""
    groups = {}
    for lv, r in rows.items():
        groups.setdefault((lv - 1) // TIME_GROUP, []).append(r["mean_game_time"])
    return [sum(t) / len(t) for _, t in sorted(groups.items())]



def report(table, csv_name, svg_name):
    normal, hard = table["normal"], table["hard"]
    levels = sorted(normal)
    seeds = normal[levels[0]]["seeds"] if levels else 0
    won = sum(1 for lv in levels if normal[lv]["bot_wins"] == normal[lv]["seeds"])
    one_star = sum(1 for lv in levels if normal[lv]["min_stars"] >= 1)
    no_input = sum(1 for m in table.values() for r in m.values() if r["no_input_outcome"] != "defeat")
    harder_n = sum(1 for lv in levels if lv in hard and harder(normal[lv], hard[lv]))
    in_time = sum(1 for lv in levels if MIN_TIME <= normal[lv]["mean_game_time"] <= MAX_TIME)
    hard_wins = sum(r["bot_wins"] for r in hard.values())
    hard_battles = sum(r["seeds"] for r in hard.values())
    means = group_means(normal)
    lines = [
        "# Balance report",
        "",
        "The reference bot (`holdline-sim --bot basic`, the same touches a player makes) and a run "
        f"with no input play every level of `Resources/Data/Levels/LevelData.xml` on {seeds} "
        "seeds each, normal and hard. Each battle is a fresh player's: the store holds only the "
        "progress of one who has reached the level (its units unlocked), no permanent upgrades.",
        "",
        "## Targets",
        "",
        f"- The bot wins every normal level on every seed with at least one star: "
        f"{won}/{len(levels)} levels won on every seed, {one_star}/{len(levels)} with at least "
        "one star on every seed.",
        f"- No level is won with no input: {no_input} level(s) that are not lost with no input.",
        f"- Each hard level is harder for the bot than its normal level (fewer stars or more "
        f"units lost): {harder_n}/{len(levels)}. The bot wins {hard_wins} of {hard_battles} hard "
        "battles.",
        f"- A normal level takes the bot one to four minutes of game time ({MIN_TIME}-{MAX_TIME} s), "
        f"longer for later levels: {in_time}/{len(levels)} in the window; the mean by ten levels "
        "is " + ", ".join(f"{a}-{b}: {decade(normal, a, b):.0f} s"
                          for a, b in ((1, 10), (11, 20), (21, 30), (31, 40)))
        + (", growing." if all(b > a for a, b in zip(means, means[1:])) else ", not growing."),
        "",
        "",
        "Missed: " + (", ".join(missed(table)) or "none") + ".",
        "",
        f"![The bot's stars, units lost and game time per level]({svg_name})",
        "",
        "## Reading it",
        "",
        "- The bot plays a fresh player: no permanent upgrades, only the units unlocked by the "
        "level. The game grows every enemy's health by 5 % a level, so the curve counts its budget "
        "in hit points and a later level holds fewer, tougher enemies; a player who has bought "
        "upgrades with the stars of the levels before finds the later levels easier than the bot "
        "does.",
        "- A hard level is its normal level's own steps with more enemies joining them, less gold "
        "and fewer losses allowed. Where the bot wins both without a loss, three stars each, the "
        "table cannot show the difference and marks it **no**.",
        "- Game time counts from the battle scene's load (the level title included) to the end "
        "of the battle, at normal speed.",
        "",
        "## Table",
        "",
        "Wins are out of the seeds; stars are the minimum and the mean over the seeds (a lost "
        "battle counts 0); lost is the mean of units lost; time is the mean game time in seconds; "
        "no input is the outcome with nobody playing.",
        "",
        "| Level | Normal wins | stars min / mean | lost | time | no input "
        "| Hard wins | stars min / mean | lost | time | no input | harder |",
        "|---:|---:|---:|---:|---:|---|---:|---:|---:|---:|---|---|",
    ]
    for lv in levels:
        n, h = normal[lv], hard.get(lv)
        cells = [str(lv), f'{n["bot_wins"]}/{n["seeds"]}', f'{n["min_stars"]} / {n["mean_stars"]:.2f}',
                 f'{n["mean_units_lost"]:.1f}', f'{n["mean_game_time"]:.0f}', n["no_input_outcome"]]
        if h:
            cells += [f'{h["bot_wins"]}/{h["seeds"]}', f'{h["min_stars"]} / {h["mean_stars"]:.2f}',
                      f'{h["mean_units_lost"]:.1f}', f'{h["mean_game_time"]:.0f}',
                      h["no_input_outcome"], "yes" if harder(n, h) else "**no**"]
        else:
            cells += ["-"] * 6
        lines.append("| " + " | ".join(cells) + " |")
    lines += [
        "",
        "## Regenerating",
        "",
        "The levels are grown by `tools/levels` from the designer's curve (`tools/levels/curve.py`); "
        "after changing the curve or the game:",
        "",
        "```",
        "python3 tools/levels/generate.py",
        "cmake --build build/release -j 4 --target holdline-sim",
        f"build/release/holdline-sim --balance --hard --seeds {seeds} --out docs/{csv_name}",
        f"python3 tools/balance/report.py docs/{csv_name}",
        "```",
        "",
        "`--balance` runs each battle in a child process of its own (a fresh temporary store), "
        "up to eight at a time (`--jobs N`), and exits with 5 when a target is missed. A level "
        "document can be tried before it is shipped: write it into a folder as "
        "`Data/Levels/LevelData.xml` and add `--overlay FOLDER`.",
        "",
    ]
    return "\n".join(lines)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("table")
    parser.add_argument("--md", default=os.path.join(DOCS, "balance.md"))
    parser.add_argument("--svg", default=os.path.join(DOCS, "balance.svg"))
    args = parser.parse_args()
    table = read(args.table)
    if not table["normal"]:
        sys.exit(f"{args.table} holds no normal level")
    with open(args.svg, "w", encoding="utf-8", newline="\n") as f:
        f.write(chart(table))
    svg_rel = os.path.relpath(args.svg, os.path.dirname(os.path.abspath(args.md)))
    with open(args.md, "w", encoding="utf-8", newline="\n") as f:
        f.write(report(table, os.path.basename(args.table), svg_rel))
    return 0


if __name__ == "__main__":
    sys.exit(main())
