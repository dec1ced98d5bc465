"""Draws the result banners (victory, defeat) as SVG under Resources/Textures/UI/Dialog/LevelComplete:
a ribbon in the look of the dialog header with the word in thick rimmed block letters. The build
cooks the SVG; run this only to redraw them: python3 tools/banners/draw.py"""

import os

INK = "#2b1d0e"
# Block letters on an 8 x 12 grid (y down), as polylines; "z" closes a line.
LETTERS = {
    "V": [[(0, 0), (4, 12), (8, 0)]],
    "I": [[(1, 0), (1, 12)]],
    "C": [[(8, 2.5), (6, 0), (2, 0), (0, 2), (0, 10), (2, 12), (6, 12), (8, 9.5)]],
    "T": [[(0, 0), (8, 0)], [(4, 0), (4, 12)]],
    "O": [[(2, 0), (6, 0), (8, 2), (8, 10), (6, 12), (2, 12), (0, 10), (0, 2), "z"]],
    "R": [[(0, 12), (0, 0), (6, 0), (8, 2), (8, 4), (6, 6), (0, 6)], [(4, 6), (8, 12)]],
    "Y": [[(0, 0), (4, 6), (8, 0)], [(4, 6), (4, 12)]],
    "D": [[(0, 0), (5, 0), (8, 3), (8, 9), (5, 12), (0, 12), "z"]],
    "E": [[(8, 0), (0, 0), (0, 12), (8, 12)], [(0, 6), (6, 6)]],
    "F": [[(8, 0), (0, 0), (0, 12)], [(0, 6), (6, 6)]],
    "A": [[(0, 12), (4, 0), (8, 12)], [(1.6, 7.6), (6.4, 7.6)]],
}
WIDTH = {"I": 2}


def f(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


def word_path(word, x0, y0, unit, gap):
    d, x = [], x0
    for ch in word:
        for line in LETTERS[ch]:
            pts = [p for p in line if p != "z"]
            seg = "M" + " L".join(f"{f(x + px * unit)},{f(y0 + py * unit)}" for px, py in pts)
            d.append(seg + (" Z" if "z" in line else ""))
        x += (WIDTH.get(ch, 8) + gap) * unit
    return " ".join(d), x - gap * unit - x0


def banner(word, band, tail, letters, shine):
    w, h = 640, 170
    unit, gap = 5.2, 3.2
    _, width = word_path(word, 0, 0, unit, gap)
    x0 = (w - width) / 2
    y0 = 50
    d, _ = word_path(word, x0, y0, unit, gap)
    stroke = unit * 2.6
    band_path = "M70,34 Q320,14 570,34 L570,124 Q320,104 70,124 Z"
    left_tail = "M6,56 L100,56 L100,146 L6,146 L34,101 Z"
    right_tail = "M634,56 L540,56 L540,146 L634,146 L606,101 Z"
    parts = [
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">',
        "<defs>",
        f'<linearGradient id="band" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{band[0]}"/>'
        f'<stop offset="0.5" stop-color="{band[1]}"/><stop offset="1" stop-color="{band[2]}"/></linearGradient>',
        f'<linearGradient id="tail" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{tail[0]}"/>'
        f'<stop offset="1" stop-color="{tail[1]}"/></linearGradient>',
        f'<linearGradient id="ink" x1="0" y1="{y0}" x2="0" y2="{y0 + 12 * unit}" gradientUnits="userSpaceOnUse">'
        f'<stop offset="0" stop-color="{letters[0]}"/><stop offset="0.45" stop-color="{letters[1]}"/>'
        f'<stop offset="1" stop-color="{letters[2]}"/></linearGradient>',
        "</defs>",
    ]
    for tail_path in (left_tail, right_tail):
        parts.append(f'<path d="{tail_path}" transform="translate(3,6)" fill="{INK}" opacity=".35"/>')
        parts.append(f'<path d="{tail_path}" fill="url(#tail)" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
    parts.append(f'<path d="M70,112 L100,146 L100,116 Z M570,112 L540,146 L540,116 Z" fill="{tail[1]}" '
                 f'stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    parts.append(f'<path d="{band_path}" transform="translate(0,8)" fill="{INK}" opacity=".35"/>')
    parts.append(f'<path d="{band_path}" fill="url(#band)" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')
    parts.append(f'<path d="M80,42 Q320,22 560,42" fill="none" stroke="{shine}" stroke-width="4" '
                 f'stroke-linecap="round" opacity=".8"/>')
    line = 'fill="none" stroke-linecap="round" stroke-linejoin="round"'
    parts.append(f'<path d="{d}" transform="translate(2,6)" {line} stroke="{INK}" stroke-width="{f(stroke + 8)}" opacity=".4"/>')
    parts.append(f'<path d="{d}" {line} stroke="{INK}" stroke-width="{f(stroke + 8)}"/>')
    parts.append(f'<path d="{d}" {line} stroke="url(#ink)" stroke-width="{f(stroke)}"/>')
    parts.append(f'<path d="{d}" transform="translate(-1.5,-2)" {line} stroke="#ffffff" stroke-width="2.5" opacity=".55"/>')
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def main():
    root = os.path.join(os.path.dirname(__file__), "..", "..", "Resources", "Textures", "UI", "Dialog",
                        "LevelComplete")
    os.makedirs(root, exist_ok=True)
    art = {
        "victory": banner("VICTORY", ("#ffd25a", "#f3a21f", "#c86e0c"), ("#d88a1c", "#9a500a"),
                          ("#fffbe0", "#ffe066", "#f5a81a"), "#fff2b0"),
        "defeat": banner("DEFEAT", ("#a7b0b8", "#6d7780", "#454d55"), ("#7a3030", "#4e1a1a"),
                         ("#ffe6e0", "#ff8a70", "#c8361e"), "#e6ecf0"),
    }
    for name, svg in art.items():
        with open(os.path.join(root, name + ".svg"), "w") as out:
            out.write(svg)


if __name__ == "__main__":
    main()
