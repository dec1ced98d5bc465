"""Art of the shop: the pack pictures (a heap of gems or stars that grows with the pack), the
currency icons of the cards, the card's backing, the loading spinner and the card form's entry
field.
Run from the repository root: python3 tools/shop/shop_art.py"""

import os
import re
import shutil

UI = "Resources/Textures/UI"
ICONS = os.path.join(UI, "Menu/ProductsIcon")
_INNER = re.compile(r"<svg[^>]*>(.*)</svg>", re.S)


def _svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')


def _inner(path, prefix):
    text = open(path).read()
    inner = _INNER.search(text).group(1)
    # Ids must stay unique when one picture is drawn several times.
    return re.sub(r'(id="|url\(#|xlink:href="#)', lambda m: m.group(1) + prefix, inner)


# Positions (x, y, size) of the pieces of a heap, back to front; a bigger pack shows more.
HEAPS = [
    [(48, 40, 64)],
    [(22, 46, 58), (78, 46, 58), (48, 24, 66)],
    [(10, 62, 52), (98, 62, 52), (30, 34, 58), (72, 34, 58), (50, 66, 60)],
    [(4, 74, 48), (108, 74, 48), (20, 42, 54), (86, 42, 54), (52, 16, 56), (32, 80, 52),
     (76, 80, 52)],
]


def _pack(kind, tier):
    src = os.path.join(UI, "Icon_Gem.svg" if kind == "Gem" else "Icon_Star.svg")
    glow = "#7fe0ff" if kind == "Gem" else "#ffe27a"
    parts = [f'<defs><radialGradient id="glow" cx="0.5" cy="0.6" r="0.5">'
             f'<stop offset="0" stop-color="{glow}" stop-opacity="0.75"/>'
             f'<stop offset="1" stop-color="{glow}" stop-opacity="0"/></radialGradient></defs>',
             '<ellipse cx="80" cy="96" rx="78" ry="62" fill="url(#glow)"/>',
             '<ellipse cx="80" cy="140" rx="62" ry="10" fill="#000000" opacity="0.22"/>']
    for i, (x, y, s) in enumerate(HEAPS[tier]):
        k = s / 64
        parts.append(f'<g transform="translate({x} {y}) scale({k:.3f})">{_inner(src, f"p{i}")}</g>')
    return _svg(160, 160, "\n".join(parts))


def _card():
    return _svg(260, 250, """<defs>
<linearGradient id="face" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#fff4d6"/><stop offset="1" stop-color="#f0d9a0"/></linearGradient>
<linearGradient id="rim" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#c98a2c"/><stop offset="1" stop-color="#8a5514"/></linearGradient>
</defs>
<rect x="6" y="10" width="248" height="236" rx="26" fill="#000000" opacity="0.25"/>
<rect x="4" y="4" width="252" height="236" rx="26" fill="url(#rim)"/>
<rect x="12" y="12" width="236" height="220" rx="20" fill="url(#face)"/>
<rect x="20" y="18" width="220" height="40" rx="16" fill="#ffffff" opacity="0.45"/>""")


def _spinner():
    dots = []
    for i in range(12):
        opacity = 0.15 + 0.85 * i / 11
        dots.append(f'<circle cx="60" cy="14" r="9" fill="#ffffff" opacity="{opacity:.2f}" '
                    f'transform="rotate({i * 30} 60 60)"/>')
    return _svg(120, 120, "\n".join(dots))


# Widths of the card form's entry fields: each has its own picture, drawn at its size, so the rim
# keeps its width without slicing.
FIELD_WIDTHS = (110, 120, 300, 360, 620)


def _field(w):
    return _svg(w, 56, f"""<defs>
<linearGradient id="well" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#e8dcb8"/><stop offset="1" stop-color="#fffaea"/></linearGradient>
</defs>
<rect x="1" y="1" width="{w - 2}" height="54" rx="12" fill="#8a5a1c"/>
<rect x="4" y="4" width="{w - 8}" height="48" rx="9" fill="url(#well)"/>
<rect x="6" y="5" width="{w - 12}" height="6" rx="3" fill="#000000" opacity="0.10"/>""")


def main():
    os.makedirs(ICONS, exist_ok=True)
    for kind in ("Gem", "Star"):
        for tier in range(4):
            with open(os.path.join(ICONS, f"{kind}_Pack_0{tier + 1}.svg"), "w") as out:
                out.write(_pack(kind, tier))
    shutil.copyfile(os.path.join(UI, "Icon_Gem.svg"), os.path.join(UI, "gem_icon.svg"))
    shutil.copyfile(os.path.join(UI, "Icon_Star.svg"), os.path.join(UI, "star_icon.svg"))
    os.makedirs(os.path.join(UI, "Shop"), exist_ok=True)
    with open(os.path.join(UI, "Shop/Card.svg"), "w") as out:
        out.write(_card())
    with open(os.path.join(UI, "Shop/Spinner.svg"), "w") as out:
        out.write(_spinner())
    for w in FIELD_WIDTHS:
        with open(os.path.join(UI, f"Shop/Input_Field_{w}.svg"), "w") as out:
            out.write(_field(w))


if __name__ == "__main__":
    main()
