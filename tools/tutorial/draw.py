#!/usr/bin/env python3
"""Draws the tutorial's pictures and writes the overlay template that shows the eight lessons.

Pictures (the interface's look: dark #2b1d0e rims, a drop shadow, warm gradients, a gloss band):
  Hand    a gloved pointing hand, the fingertip at the top left (the picture's pivot)
  Ring    the tap ring pulsing under the fingertip
  Arrow   a chunky arrow pointing up, its tip at the top (the pivot)
  Bubble  the parchment note that carries a step's text
Texts are labels of the template (the game's own font), not part of the pictures.

Layout of the template "Tutorials/Tutorial Root": its own camera above the dialogs and below the
door transition, a child "Tutorials" with "Tutorial_0".."Tutorial_7", each holding its steps in
order. A step's "Arrows" (hand, ring, arrow) point at what the step teaches; a step that names an
object in `follow` keeps its arrows on that object. Nothing in the overlay catches a touch.

Output: Resources/Textures/UI/Tutorial/<name>.svg (the build cooks them) and
Resources/Prefabs/Tutorials/Tutorial Root.json. Run: python3 tools/tutorial/draw.py [OUT_DIR]
(the output is committed; with OUT_DIR both go there instead, for the test that compares them)
"""
import json
import os
import sys

INK = "#2b1d0e"
LAYER = "Tutorial"
ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "Resources")
PICTURES_DIR = os.path.join(ROOT, "Textures", "UI", "Tutorial")
TEMPLATE_DIR = os.path.join(ROOT, "Prefabs", "Tutorials")
TEXTURES = "Textures/UI/Tutorial/"

HAND_W, HAND_H, HAND_TIP = 120, 150, (30, 8)
ARROW_W, ARROW_H = 90, 120
BUBBLE_W, BUBBLE_H = 600, 150


def svg(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f"<defs>{defs}</defs>\n{body}\n</svg>\n")


def gradient(gid, stops, vertical=True):
    x2, y2 = ("0", "1") if vertical else ("1", "0")
    s = "".join(f'<stop offset="{o}" stop-color="{c}"/>' for o, c in stops)
    return f'<linearGradient id="{gid}" x1="0" y1="0" x2="{x2}" y2="{y2}">{s}</linearGradient>'


def rimmed(d, fill, rim=5, shadow=(3, 5), extra=""):
    sx, sy = shadow
    return (f'<path d="{d}" transform="translate({sx},{sy})" fill="{INK}" opacity=".35"/>'
            f'<path d="{d}" fill="{fill}" stroke="{INK}" stroke-width="{rim}" stroke-linejoin="round" {extra}/>')


def hand():
    # Index finger up and a little to the left, the fist below it, a cuff at the wrist.
    finger = "M22,18 Q22,6 32,6 Q42,6 42,18 L44,70 L24,74 Z"
    fist = ("M20,66 Q14,64 12,74 L14,104 Q18,124 40,130 L78,130 Q100,124 104,100 L104,78 "
            "Q104,66 94,66 Q86,66 84,74 Q84,62 74,62 Q66,62 64,70 Q64,60 54,60 Q44,60 44,70 Z")
    thumb = "M20,92 Q4,86 6,74 Q8,64 20,70 L34,82 Z"
    cuff = "M34,126 L88,126 Q96,126 96,134 L96,142 Q96,148 88,148 L34,148 Q26,148 26,142 L26,134 Q26,126 34,126 Z"
    defs = (gradient("skin", [("0", "#ffe4c2"), ("0.6", "#f6c28e"), ("1", "#d9955c")]) +
            gradient("cuff", [("0", "#6fb8ff"), ("1", "#2f6fc0")]))
    body = [
        rimmed(fist, "url(#skin)"),
        rimmed(thumb, "url(#skin)", shadow=(0, 0)),
        rimmed(finger, "url(#skin)", shadow=(2, 3)),
        '<path d="M64,70 L64,86 M84,74 L84,88" stroke="#b8763f" stroke-width="3" stroke-linecap="round"/>',
        '<path d="M27,22 Q28,12 34,11" fill="none" stroke="#ffffff" stroke-width="4" stroke-linecap="round" opacity=".7"/>',
        '<path d="M26,10 Q32,4 38,8 L36,16 Q32,13 28,16 Z" fill="#fff2e6" stroke="#b8763f" stroke-width="1.5"/>',
        rimmed(cuff, "url(#cuff)", rim=4, shadow=(0, 3)),
        '<path d="M36,131 L86,131" stroke="#bfe0ff" stroke-width="3" stroke-linecap="round"/>',
    ]
    return svg(HAND_W, HAND_H, "".join(body), defs)


def ring():
    body = ('<circle cx="50" cy="50" r="40" fill="none" stroke="#2b1d0e" stroke-width="12" opacity=".35"/>'
            '<circle cx="50" cy="50" r="40" fill="none" stroke="#ffe066" stroke-width="7"/>'
            '<circle cx="50" cy="50" r="26" fill="#fff6c8" opacity=".35"/>')
    return svg(100, 100, body)


def arrow():
    d = "M45,6 L84,52 L62,52 L62,112 L28,112 L28,52 L6,52 Z"
    defs = gradient("arrow", [("0", "#fff27a"), ("0.5", "#ffc928"), ("1", "#e8870f")])
    body = [rimmed(d, "url(#arrow)", rim=6),
            '<path d="M45,20 L70,46 M36,58 L36,104" fill="none" stroke="#ffffff" stroke-width="4" '
            'stroke-linecap="round" opacity=".6"/>']
    return svg(ARROW_W, ARROW_H, "".join(body), defs)


def bubble():
    w, h = BUBBLE_W, BUBBLE_H
    d = (f"M24,8 L{w - 24},8 Q{w - 6},8 {w - 6},26 L{w - 6},{h - 30} Q{w - 6},{h - 12} {w - 24},{h - 12} "
         f"L24,{h - 12} Q6,{h - 12} 6,{h - 30} L6,26 Q6,8 24,8 Z")
    defs = (gradient("paper", [("0", "#fffaf0"), ("0.55", "#fbe8c0"), ("1", "#efc98a")]) +
            gradient("band", [("0", "#ffffff"), ("1", "#ffffff")]))
    body = [rimmed(d, "url(#paper)", rim=5),
            f'<path d="M30,20 L{w - 30},20" stroke="#ffffff" stroke-width="5" stroke-linecap="round" opacity=".7"/>',
            f'<path d="M22,{h - 24} L{w - 22},{h - 24}" stroke="#c9934f" stroke-width="3" stroke-linecap="round" opacity=".6"/>',
            # a small "!" badge on the left corner
            f'<circle cx="30" cy="30" r="22" transform="translate(0,3)" fill="{INK}" opacity=".35"/>',
            f'<circle cx="30" cy="30" r="22" fill="#ff7a3a" stroke="{INK}" stroke-width="4"/>',
            f'<path d="M30,18 L30,33" stroke="#ffffff" stroke-width="6" stroke-linecap="round"/>',
            f'<circle cx="30" cy="42" r="3.5" fill="#ffffff"/>']
    return svg(w, h, "".join(body), defs)


PICTURES = {"Hand": hand, "Ring": ring, "Arrow": arrow, "Bubble": bubble}


# ---------------------------------------------------------------- template

def obj(name, position=None, components=None, children=None, active=True, rotation=None):
    o = {"name": name, "layer": LAYER}
    if not active:
        o["active"] = False
    if position is not None:
        o["position"] = list(position)
    if rotation is not None:
        o["rotation"] = [0, 0, rotation]
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def picture(name, size, depth, pivot=None, position=(0, 0), rotation=None, extra=None):
    c = {"type": "Picture", "picture": TEXTURES + name, "size": list(size), "depth": depth}
    if pivot:
        c["pivot"] = [round(pivot[0], 4), round(pivot[1], 4)]
    comps = [c] + (extra or [])
    return obj(name, position, comps, rotation=rotation)


def pulse(lo, hi, duration):
    return {"type": "TweenScale", "from": [lo, lo, 1], "to": [hi, hi, 1], "duration": duration, "style": 2}


def arrows(kind, at=(0, 0), rotation=None):
    """The pointer: a tapping hand with its ring, or an arrow, its point at the object's origin."""
    parts = []
    if kind == "hand":
        tip = (HAND_TIP[0] / HAND_W, 1 - HAND_TIP[1] / HAND_H)
        parts.append(picture("Ring", (90, 90), 2, extra=[pulse(0.6, 1.15, 0.7)]))
        parts.append(picture("Hand", (HAND_W, HAND_H), 3, pivot=tip, extra=[pulse(0.92, 1.06, 0.7)]))
    else:
        parts.append(picture("Arrow", (ARROW_W, ARROW_H), 3, pivot=(0.5, 1.0), position=(0, -16),
                             extra=[pulse(0.9, 1.08, 0.6)]))
    return obj("Arrows", at, children=parts, rotation=rotation)


def note(text, at):
    label = {"type": "Label", "text": text, "font": "Fonts/Title", "fontSize": 28,
             "size": [BUBBLE_W - 110, BUBBLE_H - 40], "multiLine": True, "depth": 2,
             "color": "#3a2410"}
    return obj("Bubble", at, [{"type": "Picture", "picture": TEXTURES + "Bubble",
                               "size": [BUBBLE_W, BUBBLE_H], "depth": 1}],
               children=[obj("Text", (22, 4), [label])])


def step(index, text=None, bubble_at=(0, 0), pointer=None, follow="", offset=(0, 0), extra=None):
    comps = [{"type": "Panel", "depth": 1}]
    if follow:
        comps.append({"type": "TutorialStep", "follow": follow, "offset": list(offset)})
    children = []
    if pointer:
        children.append(pointer)
    if text:
        children.append(note(text, bubble_at))
    children += extra or []
    return obj(f"Step_{index}", components=comps, children=children)


CARD = "UnitSelectGrid/#0"
LESSONS = [
    # 0 build a unit: the level button on the map, a pause while the level starts, then the card
    [
        step(0, "Your first battle! Tap level 1 on the map.", (60, -150), arrows("hand"),
             follow="LevelSelect_1", offset=(6, -14)),
        step(1),
        step(2, "Zombies are coming! Touch a soldier in the bar below.", (120, 195),
             arrows("hand", rotation=180), follow=CARD, offset=(0, 40)),
        step(3, "Keep your finger down and drag it onto a lane...", (120, 195),
             arrows("hand", rotation=180), follow=CARD, offset=(0, 40),
             extra=[obj("ToUnitBuildPos", (-40, 20))]),
        step(4, "Now drop it on a glowing spot!", (120, 195)),
    ],
    # 1 reload: the arrow is put under the empty unit by the battle
    [step(0, "Out of ammo! Tap the soldier to reload.", (0, 220), arrows("hand"))],
    # 2 units may fall: the lost-units counter of the battle screen
    [step(0, "Soldiers can fall. Lose too many and the battle is lost!", (160, 40),
          arrows("arrow"), follow="UnitsDead", offset=(0, -26))],
    # 3 upgrade in battle: the arrow is put under the unit by the battle
    [step(0, "Hold your finger on a soldier to upgrade it!", (0, 220), arrows("hand"))],
    # 4 upgrade in the unit panel: the units button, then a statistic's upgrade button
    [
        step(0, "Stars make your soldiers stronger. Open Units!", (0, 0),
             arrows("hand", rotation=180), follow="UnitButton", offset=(0, 30)),
        step(1, "Tap an upgrade button to raise a statistic.", (-330, -290), arrows("hand"),
             follow="UnitPanel/Stats/#0/Button", offset=(4, -10)),
    ],
    # 5 free reward: the badge on the home panel, then the dialog's button
    [
        step(0, "A free gift is waiting for you! Tap it.", (-180, -120),
             arrows("hand", rotation=180), follow="FreeReward", offset=(0, 30)),
        step(1, "Tap to collect your free reward.", (0, 290), arrows("hand"),
             follow="Button_GetRandomReward", offset=(4, -10)),
    ],
    # 6 a new enemy: its button on the battle screen
    [step(0, "A new enemy! Tap it to see what it can do.", (0, 60), arrows("hand"),
          follow="NewEnemy", offset=(10, -40))],
    # 7 back to the menu after a victory
    [step(0, "Well done! Go to the menu to make your soldiers stronger.", (0, 290),
          arrows("hand"), follow="MenuButton", offset=(4, -10))],
]


def template():
    lessons = [obj(f"Tutorial_{n}", children=steps) for n, steps in enumerate(LESSONS)]
    return obj("Tutorial Root", (0, 0), [{"type": "Panel", "depth": 0}], children=[
        obj("Camera", (0, 0, -10), [{"type": "Camera", "orthographicSize": 360, "depth": 70,
                                      "cullingMask": [LAYER]}]),
        obj("Tutorials", children=lessons),
    ])


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else None
    pictures_dir = out or PICTURES_DIR
    template_dir = out or TEMPLATE_DIR
    os.makedirs(pictures_dir, exist_ok=True)
    os.makedirs(template_dir, exist_ok=True)
    for name, draw in PICTURES.items():
        with open(os.path.join(pictures_dir, name + ".svg"), "w") as f:
            f.write(draw())
    with open(os.path.join(template_dir, "Tutorial Root.json"), "w") as f:
        json.dump(template(), f, indent=2)
        f.write("\n")


if __name__ == "__main__":
    main()
