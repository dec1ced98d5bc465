"""The home panel's small pictures: the level badges, the star ratings, the dock and its square
buttons, the free-reward gift and the alert mark. Each function returns (path, svg text); paths are
under Resources/Textures/."""
from svg import GLOSS, INK, document, f, star_points, vgrad


def _badge(name, face, edge, ring):
    """A round medal of 72 px: shadow, dark rim, a darker edge ring, the lit face, gloss, glint."""
    defs = [vgrad("face", face), vgrad("edge", edge), GLOSS]
    body = [
        '<circle cx="37" cy="40" r="32" fill="#2b1d0e" opacity=".35"/>',
        f'<circle cx="36" cy="36" r="32" fill="url(#edge)" stroke="{INK}" stroke-width="4"/>',
        '<circle cx="36" cy="33" r="26" fill="url(#face)"/>',
        f'<circle cx="36" cy="33" r="26" fill="none" stroke="{ring}" stroke-width="2.5" opacity=".8"/>',
        '<ellipse cx="36" cy="21" rx="19" ry="9" fill="url(#gloss)"/>',
        '<circle cx="22" cy="19" r="3" fill="#ffffff" opacity=".85"/>',
    ]
    return f"UI/Menu/Buttons/{name}.svg", document(72, 76, defs, body)


def level_button():
    return _badge("BG_LevelButton", [(0, "#ffe27a"), (0.5, "#ffb22e"), (1, "#e27d0c")],
                  [(0, "#e27d0c"), (1, "#8a4404")], "#fff2b8")


def level_button_locked():
    return _badge("BG_LevelButton_Inactive", [(0, "#c9cfd2"), (0.5, "#9aa3a8"), (1, "#70797e")],
                  [(0, "#6b757c"), (1, "#3d4448")], "#e4eaee")


def stars(count):
    """Three stars in a shallow arc, the first `count` gold, the rest empty sockets (76 x 30)."""
    defs = [vgrad("gold", [(0, "#fff3a0"), (0.5, "#ffd23a"), (1, "#f29a0c")]),
            vgrad("dark", [(0, "#6a5a48"), (1, "#3a2e22")])]
    body = []
    for i, (cx, cy, r) in enumerate([(16, 14, 12), (38, 12, 14), (60, 14, 12)]):
        fill = "url(#gold)" if i < count else "url(#dark)"
        pts = star_points(cx, cy + 2, r, r * 0.48)
        body.append(f'<polygon points="{pts}" transform="translate(0,2)" fill="{INK}" opacity=".35"/>')
        body.append(f'<polygon points="{pts}" fill="{fill}" stroke="{INK}" stroke-width="2.6" '
                    f'stroke-linejoin="round"/>')
        if i < count:
            body.append(f'<circle cx="{f(cx - r * 0.25)}" cy="{f(cy - r * 0.1)}" r="{f(r * 0.16)}" '
                        f'fill="#ffffff" opacity=".85"/>')
    return f"UI/Menu/Stars/{count}.svg", document(76, 30, defs, body)


def menu_button():
    """The dock's square button, 104 x 104: olive plate with a rim, gloss and glint."""
    defs = [vgrad("face", [(0, "#a9bd4e"), (0.55, "#6f8a2a"), (1, "#4a5f1a")]),
            vgrad("edge", [(0, "#55691f"), (1, "#2f3c0e")]), GLOSS]
    body = [
        '<rect x="6" y="10" width="94" height="92" rx="20" fill="#2b1d0e" opacity=".35"/>',
        f'<rect x="4" y="4" width="96" height="94" rx="20" fill="url(#edge)" stroke="{INK}" stroke-width="4"/>',
        '<rect x="10" y="9" width="84" height="80" rx="15" fill="url(#face)"/>',
        '<rect x="10" y="9" width="84" height="80" rx="15" fill="none" stroke="#d6e48a" '
        'stroke-opacity=".5" stroke-width="2"/>',
        '<rect x="16" y="12" width="72" height="28" rx="12" fill="url(#gloss)"/>',
        '<circle cx="22" cy="20" r="3.5" fill="#ffffff" opacity=".85"/>',
    ]
    return "UI/Menu/Buttons/BG_MenuButton.svg", document(104, 104, defs, body)


def dock():
    """The bar under the map, 1680 x 112 (wide enough for a 21:9 screen; the middle 1280 are what a 16:9
    one shows): the upper bar's olive metal, with a steel trim on top."""
    defs = [vgrad("bar", [(0, "#6f8a2a"), (0.45, "#55681f"), (1, "#3c4a14")]),
            vgrad("trim", [(0, "#c9d1d6"), (1, "#6b767d")]),
            '<radialGradient id="rivet" cx="0.35" cy="0.3" r="0.8"><stop offset="0" stop-color="#e4eaee"/>'
            '<stop offset="1" stop-color="#6b757c"/></radialGradient>']
    body = [f'<rect x="-4" y="14" width="1688" height="104" fill="url(#bar)" stroke="{INK}" stroke-width="4"/>']
    for cx, cy, rx, ry in [(40, 84, 70, 12), (290, 60, 80, 14), (530, 86, 100, 12), (840, 58, 90, 10),
                           (1130, 88, 90, 12), (1380, 62, 80, 13), (1620, 80, 70, 12)]:
        body.append(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#3c4a14" opacity=".35"/>')
    body.append('<rect x="-4" y="0" width="1688" height="16" fill="url(#trim)" stroke="#2b1d0e" stroke-width="3"/>')
    x = 25.0
    while x < 1680:
        body.append(f'<circle cx="{f(x)}" cy="9.3" r="3.6" fill="#2b1d0e" opacity=".45"/>'
                    f'<circle cx="{f(x)}" cy="8" r="3.6" fill="url(#rivet)" stroke="#2b1d0e" stroke-width="1.26"/>')
        x += 77.5
    return "UI/Menu/Dock.svg", document(1680, 112, defs, body)


def gift():
    """The free reward: a wrapped crate with a red ribbon, 72 x 72."""
    defs = [vgrad("box", [(0, "#ffd86b"), (1, "#d98a12")]), vgrad("lid", [(0, "#ffe79a"), (1, "#e9a224")]),
            vgrad("rib", [(0, "#ff6a5a"), (1, "#b8261c")]), GLOSS]
    body = [
        '<rect x="10" y="34" width="54" height="34" rx="4" fill="#2b1d0e" opacity=".35"/>',
        f'<rect x="9" y="30" width="54" height="34" rx="4" fill="url(#box)" stroke="{INK}" stroke-width="3.5"/>',
        f'<rect x="5" y="20" width="62" height="14" rx="4" fill="url(#lid)" stroke="{INK}" stroke-width="3.5"/>',
        f'<rect x="30" y="20" width="12" height="44" fill="url(#rib)" stroke="{INK}" stroke-width="3"/>',
        f'<path d="M36,20 C26,6 12,10 18,18 C22,22 30,21 36,20 Z" fill="url(#rib)" stroke="{INK}" stroke-width="3" '
        'stroke-linejoin="round"/>',
        f'<path d="M36,20 C46,6 60,10 54,18 C50,22 42,21 36,20 Z" fill="url(#rib)" stroke="{INK}" stroke-width="3" '
        'stroke-linejoin="round"/>',
        '<rect x="9" y="22" width="56" height="6" rx="3" fill="url(#gloss)"/>',
        '<circle cx="14" cy="38" r="2.5" fill="#ffffff" opacity=".8"/>',
    ]
    return "UI/Menu/Icon_Gift.svg", document(72, 72, defs, body)


def alert():
    """The red alert mark with a white '!', 36 x 36."""
    defs = [vgrad("red", [(0, "#ff7a6a"), (1, "#c8261a")])]
    body = [
        '<circle cx="18.5" cy="20" r="15" fill="#2b1d0e" opacity=".35"/>',
        f'<circle cx="18" cy="18" r="15" fill="url(#red)" stroke="{INK}" stroke-width="3"/>',
        '<rect x="15.5" y="8" width="5" height="13" rx="2.5" fill="#ffffff"/>',
        '<circle cx="18" cy="26" r="2.8" fill="#ffffff"/>',
    ]
    return "UI/Menu/Icon_Alert.svg", document(36, 36, defs, body)


def pictures():
    return [level_button(), level_button_locked(), *[stars(n) for n in range(4)], menu_button(), dock(),
            gift(), alert()]
