"""Draws the quest panel's art as SVG in the look of the interface icons (a dark #2b1d0e rim,
a drop shadow, warm gradients, a gloss band and a white glint): the ten quest icons
Resources/Textures/Quests/quest_icon_NN (96 x 96, a coloured badge with the quest's symbol) and
the row board Resources/Textures/UI/Quests/Row (600 x 96, light so the game's tint colours it).
The build cooks the SVG; run this only to redraw them: python3 tools/quests/draw.py"""

import math
import os

INK = "#2b1d0e"
ROOT = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                    "Resources", "Textures")


def f(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


def grad(gid, top, mid, bottom):
    return (f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="0.5" stop-color="{mid}"/><stop offset="1" stop-color="{bottom}"/></linearGradient>')


GOLD = ("#fff27a", "#ffc928", "#f08a12")
ICE = ("#f2fdff", "#9fe4ff", "#3aa6e0")
STEEL = ("#f4f6f8", "#b9c2cc", "#6f7b88")
RED = ("#ff9a7a", "#e2452f", "#9c2216")
GREEN = ("#d8f58a", "#86c23a", "#4c7f1c")
GEM = ("#e6fbff", "#48c8ff", "#1663c7")
OLIVE = ("#a9c25a", "#6f8a2a", "#44571a")

# Badge colours per quest: top, middle, bottom of the gradient.
BADGES = {
    "01": ("#8fbf5a", "#5b8a2e", "#34561a"),
    "02": ("#e0a45a", "#b86f2a", "#7a4416"),
    "03": ("#9a8a72", "#6c5c46", "#443828"),
    "04": ("#8fd4f2", "#3d8fc6", "#1f5587"),
    "05": ("#9fb7d8", "#5a78a8", "#344c78"),
    "06": ("#c79be0", "#8a54b0", "#58307a"),
    "07": ("#f29a9a", "#c94a4a", "#8a2626"),
    "08": ("#86d2e6", "#2f8fb0", "#1a5a78"),
    "09": ("#f2cf6a", "#c9952a", "#8a5e14"),
    "10": ("#9ee07a", "#4ea83a", "#2a6a20"),
}


def star(cx, cy, outer, inner, n=5, turn=0.0):
    out = []
    for k in range(2 * n):
        r = outer if k % 2 == 0 else inner
        a = math.radians(turn + k * 180.0 / n)
        out.append(f"{f(cx + r * math.sin(a))},{f(cy - r * math.cos(a))}")
    return " ".join(out)


def inked(sil_id, fill):
    """The interface's silhouette look: shadow, thick ink outline, then the fill."""
    return (f'<use xlink:href="#{sil_id}" transform="translate(0,3)" fill="{INK}" stroke="{INK}" stroke-width="7" '
            f'stroke-linejoin="round" stroke-linecap="round" opacity="0.35"/>'
            f'<use xlink:href="#{sil_id}" fill="{INK}" stroke="{INK}" stroke-width="7" stroke-linejoin="round" '
            f'stroke-linecap="round"/><use xlink:href="#{sil_id}" fill="{fill}"/>')


# Each symbol: (defs, body) drawn in the 96 x 96 badge, centred about (48, 48).
def zombie():
    head = '<g id="s01"><path d="M28,30 Q28,16 48,16 Q68,16 68,30 L68,58 Q68,74 48,74 Q28,74 28,58 Z"/></g>'
    body = (inked("s01", "url(#green)") +
            '<path d="M31,28 Q34,20 48,19" stroke="#eaffc0" stroke-width="3" fill="none" stroke-linecap="round" opacity=".8"/>'
            f'<circle cx="40" cy="42" r="6" fill="#fffbd0" stroke="{INK}" stroke-width="2.5"/><circle cx="41" cy="43" r="2.4" fill="{INK}"/>'
            f'<circle cx="57" cy="40" r="4.5" fill="#fffbd0" stroke="{INK}" stroke-width="2.5"/><circle cx="57" cy="41" r="1.8" fill="{INK}"/>'
            f'<path d="M38,60 L42,56 L46,60 L50,56 L54,60 L58,56" stroke="{INK}" stroke-width="3" fill="none" stroke-linejoin="round"/>'
            # a red cross: the quest counts the fallen
            f'<g transform="translate(66,66) rotate(45)"><rect x="-13" y="-4" width="26" height="8" rx="3" fill="#e2452f" stroke="{INK}" stroke-width="2.5"/>'
            f'<rect x="-4" y="-13" width="8" height="26" rx="3" fill="#e2452f" stroke="{INK}" stroke-width="2.5"/></g>')
    return head, body


def flag():
    sil = ('<g id="s02"><rect x="30" y="16" width="6" height="58" rx="3"/>'
           '<path d="M36,18 Q50,12 58,20 Q66,26 76,20 L76,46 Q66,52 58,46 Q50,38 36,44 Z"/>'
           '<ellipse cx="48" cy="76" rx="26" ry="7"/></g>')
    body = (inked("s02", "url(#red)") +
            '<rect x="30" y="16" width="6" height="58" rx="3" fill="url(#steel)"/>'
            '<ellipse cx="48" cy="76" rx="26" ry="7" fill="url(#olive)"/>'
            f'<polygon points="{star(55, 32, 8, 3.4)}" fill="url(#gold)" stroke="{INK}" stroke-width="2"/>'
            '<path d="M40,20 Q50,15 56,21" stroke="#ffd0c0" stroke-width="3" fill="none" stroke-linecap="round" opacity=".8"/>')
    return sil, body


def mine():
    sil = ('<g id="s03"><ellipse cx="48" cy="62" rx="32" ry="13"/>'
           '<path d="M22,60 Q22,36 48,36 Q74,36 74,60 Z"/><rect x="42" y="24" width="12" height="14" rx="3"/></g>')
    studs = "".join(f'<circle cx="{x}" cy="{y}" r="2.6" fill="#6f7b88" stroke="{INK}" stroke-width="1.5"/>'
                    for x, y in ((24, 64), (36, 70), (48, 72), (60, 70), (72, 64)))
    body = (inked("s03", "url(#olive)") +
            '<path d="M22,60 Q22,36 48,36 Q74,36 74,60 Z" fill="url(#steel)" opacity=".55"/>'
            '<path d="M28,52 Q32,40 48,39" stroke="#ffffff" stroke-width="3" fill="none" stroke-linecap="round" opacity=".7"/>'
            f'<path d="M22,60 Q48,68 74,60" stroke="{INK}" stroke-width="2.5" fill="none"/>' + studs +
            f'<circle cx="48" cy="26" r="7" fill="#e2452f" stroke="{INK}" stroke-width="2.5"/>'
            '<circle cx="46" cy="24" r="2.2" fill="#ffd0c0"/>')
    return sil, body


def snowflake():
    arms = "".join(
        f'<g transform="rotate({a} 48 48)"><rect x="44.5" y="14" width="7" height="34" rx="3.5"/>'
        f'<path d="M38,22 L48,30 L58,22" stroke-width="6"/></g>' for a in (0, 60, 120, 180, 240, 300))
    sil = f'<g id="s04">{arms}<circle cx="48" cy="48" r="9"/></g>'
    body = (f'<use xlink:href="#s04" transform="translate(0,3)" fill="{INK}" stroke="{INK}" stroke-width="7" stroke-linejoin="round" opacity="0.35"/>'
            f'<use xlink:href="#s04" fill="{INK}" stroke="{INK}" stroke-width="7" stroke-linejoin="round" stroke-linecap="round"/>'
            '<use xlink:href="#s04" fill="url(#ice)" stroke="url(#ice)" stroke-width="0"/>'
            + "".join(f'<path d="M38,22 L48,30 L58,22" transform="rotate({a} 48 48)" fill="none" stroke="#bff0ff" '
                      f'stroke-width="3.5" stroke-linecap="round"/>' for a in (0, 60, 120, 180, 240, 300))
            + '<circle cx="45" cy="45" r="3" fill="#ffffff"/>')
    return sil, body


def plane():
    sil = ('<g id="s05"><path d="M14,50 Q14,42 24,42 L70,42 Q82,42 84,48 Q82,54 70,54 L24,54 Q14,54 14,50 Z"/>'
           '<path d="M40,42 L52,18 L60,18 L56,42 Z"/><path d="M40,54 L52,78 L60,78 L56,54 Z"/>'
           '<path d="M16,44 L12,30 L20,30 L28,42 Z"/></g>')
    body = (inked("s05", "url(#steel)") +
            '<path d="M24,45 L70,45" stroke="#ffffff" stroke-width="3" stroke-linecap="round" opacity=".8"/>'
            f'<circle cx="74" cy="48" r="3.5" fill="#3aa6e0" stroke="{INK}" stroke-width="2"/>'
            f'<path d="M30,60 L34,72" stroke="{INK}" stroke-width="0"/>'
            f'<g transform="translate(28,66)"><ellipse cx="0" cy="0" rx="4" ry="8" fill="url(#red)" stroke="{INK}" stroke-width="2.5"/></g>')
    return sil, body


def three_stars():
    sil = (f'<g id="s06"><polygon points="{star(48, 40, 22, 9.5)}"/><polygon points="{star(22, 62, 14, 6, turn=-12)}"/>'
           f'<polygon points="{star(74, 62, 14, 6, turn=12)}"/></g>')
    body = (inked("s06", "url(#gold)") +
            f'<polygon points="{star(46, 38, 11, 4.7)}" fill="#fffbd0" opacity=".45"/>'
            '<circle cx="41" cy="32" r="2.6" fill="#ffffff" opacity=".9"/>')
    return sil, body


def gift():
    sil = ('<g id="s07"><rect x="20" y="40" width="56" height="36" rx="4"/><rect x="16" y="30" width="64" height="14" rx="4"/>'
           '<path d="M48,30 Q36,12 28,20 Q24,28 48,30 Z"/><path d="M48,30 Q60,12 68,20 Q72,28 48,30 Z"/></g>')
    body = (inked("s07", "url(#red)") +
            '<rect x="43" y="30" width="10" height="46" fill="url(#gold)"/>'
            '<rect x="16" y="33" width="64" height="5" fill="#ffffff" opacity=".35"/>'
            f'<path d="M43,30 L43,76 M53,30 L53,76" stroke="{INK}" stroke-width="2"/>'
            '<path d="M48,30 Q38,17 31,22" stroke="#ffd7a0" stroke-width="3" fill="none" stroke-linecap="round"/>')
    return sil, body


def gem():
    sil = '<g id="s08"><polygon points="30,28 66,28 80,44 48,78 16,44"/></g>'
    body = (inked("s08", "url(#gem)") +
            f'<path d="M16,44 L80,44 M30,28 L38,44 L48,78 L58,44 L66,28 M38,44 L48,28 L58,44" stroke="{INK}" '
            'stroke-width="2" fill="none" stroke-linejoin="round" opacity=".55"/>'
            '<polygon points="32,30 46,30 38,42 20,42" fill="#ffffff" opacity=".55"/>')
    return sil, body


def big_star():
    sil = f'<g id="s09"><polygon points="{star(48, 50, 32, 14)}"/></g>'
    body = (inked("s09", "url(#gold)") +
            f'<polygon points="{star(45, 47, 16, 7)}" fill="#fffbd0" opacity=".45"/>'
            '<circle cx="38" cy="38" r="3.4" fill="#ffffff" opacity=".9"/>'
            f'<path d="M70,18 L72,24 L78,26 L72,28 L70,34 L68,28 L62,26 L68,24 Z" fill="#ffffff" stroke="{INK}" stroke-width="1.5"/>')
    return sil, body


def bolt():
    sil = '<g id="s10"><path d="M55,12 L22,54 L44,54 L36,84 L74,38 L52,38 L63,12 Z"/></g>'
    body = (inked("s10", "url(#gold)") +
            '<path d="M53,19 L32,47" stroke="#fffbd0" stroke-width="4" stroke-linecap="round" opacity=".9"/>')
    return sil, body


SYMBOLS = {"01": zombie, "02": flag, "03": mine, "04": snowflake, "05": plane,
           "06": three_stars, "07": gift, "08": gem, "09": big_star, "10": bolt}


def icon(qid):
    top, mid, bottom = BADGES[qid]
    sil, body = SYMBOLS[qid]()
    defs = "".join([
        grad("badge", top, mid, bottom), grad("gold", *GOLD), grad("ice", *ICE), grad("steel", *STEEL),
        grad("red", *RED), grad("green", *GREEN), grad("gem", *GEM), grad("olive", *OLIVE),
        '<linearGradient id="gloss" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffffff" stop-opacity="0.55"/>'
        '<stop offset="1" stop-color="#ffffff" stop-opacity="0.04"/></linearGradient>', sil])
    badge = (f'<rect x="5" y="8" width="86" height="84" rx="18" fill="{INK}" opacity=".35"/>'
             f'<rect x="5" y="4" width="86" height="84" rx="18" fill="url(#badge)" stroke="{INK}" stroke-width="5"/>'
             '<rect x="11" y="9" width="74" height="30" rx="12" fill="url(#gloss)"/>'
             '<rect x="8" y="7" width="80" height="78" rx="15" fill="none" stroke="#ffffff" stroke-opacity=".3" stroke-width="2"/>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="96" height="96" '
            f'viewBox="0 0 96 96">\n<defs>\n{defs}\n</defs>\n{badge}<g transform="translate(48 47) scale(0.86) translate(-48 -47)">{body}</g>\n</svg>\n')


def row():
    """The row board: near-white so the tint (blue for a met quest, grey otherwise) colours it."""
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="600" height="96" viewBox="0 0 600 96">\n<defs>\n'
            '<linearGradient id="board" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffffff"/>'
            '<stop offset="1" stop-color="#c8c8c8"/></linearGradient>\n</defs>\n'
            f'<rect x="3" y="7" width="594" height="86" rx="20" fill="{INK}" opacity=".35"/>'
            f'<rect x="3" y="3" width="594" height="86" rx="20" fill="url(#board)" stroke="{INK}" stroke-width="4"/>'
            '<path d="M24,7 H576 A16,16 0 0 1 592,22 Q300,14 8,22 A16,16 0 0 1 24,7 Z" fill="#ffffff" opacity=".35"/>'
            '<rect x="440" y="12" width="146" height="68" rx="14" fill="#000000" opacity=".22"/>'
            '<path d="M24,84 H576" stroke="#000000" stroke-opacity=".18" stroke-width="2" stroke-linecap="round"/>\n</svg>\n')


def write(rel, text):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(text)


def main():
    for qid in SYMBOLS:
        write(f"Quests/quest_icon_{qid}.svg", icon(qid))
    write("UI/Quests/Row.svg", row())


if __name__ == "__main__":
    main()
