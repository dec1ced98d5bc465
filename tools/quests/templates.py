"""Writes the quest panel, its row and the free reward dialog as object templates under
Resources/Prefabs/UI (QuestItem, Panels/QuestPanel, Dialogs/FreeRewardDialog). The layouts are
data: edit here and rerun, or edit the JSON by hand: python3 tools/quests/templates.py"""

import json
import os

ROOT = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                    "Resources", "Prefabs", "UI")
INK = "#2b1d0e"
BROWN = "#4a3418"


def obj(name, pos=None, comps=None, children=None, active=None):
    o = {"name": name, "layer": "UI"}
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = list(pos)
    o["components"] = comps or []
    if children:
        o["children"] = children
    return o


def pic(path, size, depth, **extra):
    c = {"type": "Picture", "picture": path, "size": list(size), "depth": depth}
    c.update(extra)
    return c


def label(text, size, depth, font_size, color="#ffffff", outline=INK, width=3, font="Fonts/Title", **extra):
    c = {"type": "Label", "text": text, "font": font, "fontSize": font_size, "size": list(size),
         "depth": depth, "color": color}
    if outline:
        c["outlineColor"] = outline
        c["outlineWidth"] = width
    c.update(extra)
    return c


def button(target, message, **extra):
    c = {"type": "Button", "target": target, "message": message}
    c.update(extra)
    return c


def amount(name, icon, label_name, pos, font_size=30, icon_size=40, width=110, depth=4):
    """An icon with its value to the right."""
    return obj(name, pos, children=[
        obj("Icon", (-width / 2 - icon_size / 2 + 6, 2), [pic(icon, (icon_size, icon_size), depth)]),
        obj(label_name, (8, 0), [label("--", (width, icon_size), depth + 1, font_size, alignment=0)]),
    ])


def quest_item():
    return obj("QuestItem", None, [
        {"type": "QuestItemController"},
        {"type": "BoxCollider2D", "size": [600, 96]},
    ], [
        obj("BG", (0, 0), [pic("Textures/UI/Quests/Row", (600, 96), 1),
                           {"type": "BoxCollider2D", "size": [600, 96]}]),
        obj("Icon", (-246, 2), [pic("Textures/Quests/quest_icon_01", (80, 80), 3)]),
        obj("QuestName", (-22, 20), [label("Quest", (356, 40), 4, 28, alignment=0, overflow=1)]),
        obj("ProgressBar", (-22, -20), [pic("Textures/UI/Battle/Progress_Back", (356, 32), 3),
                                        {"type": "Slider", "value": 0}], [
            obj("Foreground", (0, 0), [pic("Textures/UI/Battle/Progress_Fill", (340, 20), 4,
                                           fillMethod=1, fillOrigin=0, fillAmount=0)]),
        ]),
        obj("ProgressValue", (-22, -20), [label("0/0", (340, 30), 6, 22, width=2)]),
        amount("Stars", "Textures/UI/Icon_Star", "StarValueLabel", (226, 17), font_size=28, icon_size=36,
               width=84),
        amount("Gems", "Textures/UI/Icon_Gem", "GemValueLabel", (226, -19), font_size=28, icon_size=36,
               width=84),
        obj("ClaimTag", (-246, -34), [pic("Textures/UI/Button_Green", (92, 32), 7),
                                      {"type": "TweenScale", "duration": 0.5, "style": 2,
                                       "from": [1, 1, 1], "to": [1.12, 1.12, 1]}], [
            obj("Label", (0, 1), [label("Claim!", (84, 28), 8, 20, width=2)]),
        ], active=False),
    ])


def quest_panel():
    # The two columns of rows (1252 wide at full size) are drawn at 0.95, so the rows one touches keep
    # clear of the screen's safe band (3 % of its width) at the sides.
    scale = 0.95
    list_quests = obj("ListQuests", (0, -48), [{"type": "Grid", "cellWidth": 626, "cellHeight": 106,
                                                "maxPerLine": 5, "arrangement": 1, "pivot": [0.5, 0.5]}])
    list_quests["scale"] = [scale, scale, 1]
    return obj("QuestPanel", (0, 0), [{"type": "Panel", "depth": 5}, {"type": "QuestPanelController"}], [
        obj("Board", (0, -48), [pic("Textures/UI/Panel_Dark", (1202, 538), 0, borderMin=[20, 20],
                                    borderMax=[20, 20])]),
        list_quests,
    ])


def offer(name, pos, caption, title):
    return obj(name, pos, children=[
        obj("Caption", (0, 120), [label(caption, (320, 40), 2, 28, color=BROWN, outline=None)]),
        obj("Card", (0, -10), [pic("Textures/UI/Panel_Dark", (300, 200), 1, borderMin=[20, 20],
                                   borderMax=[20, 20])]),
        obj("Values", (0, -10), children=[
            amount("Gems", "Textures/UI/Icon_Gem", "GemValueLabel", (-4, 40), font_size=40, icon_size=64,
                   width=130, depth=3),
            amount("Stars", "Textures/UI/Icon_Star", "StarValueLabel", (-4, -42), font_size=40, icon_size=64,
                   width=130, depth=3),
        ]),
        obj("Title", (0, -10), [label(title, (260, 120), 3, 30, multiLine=True)], active=False),
    ])


def free_reward_dialog():
    return obj("FreeRewardDialog", (0, 0), [{"type": "FreeRewardDialog"}, {"type": "Panel", "depth": 50}], [
        obj("Frame", (0, -10), [pic("Textures/UI/Dialog_Frame", (780, 520), 0)]),
        obj("Header", (0, 240), [pic("Textures/UI/Dialog_Header", (480, 80), 2)], [
            obj("Title", (0, 4), [label("Free Reward", (400, 56), 3, 36, outline="#5a3308")]),
        ]),
        offer("RandomReward", (-180, 0), "Every 15 minutes", "Come back soon"),
        offer("ShareFacebookReward", (180, 0), "Share with friends", "Shared today, thanks!"),
        obj("Button_GetRandomReward", (-180, -178), [
            pic("Textures/UI/Button_Green", (250, 80), 2),
            button("FreeRewardDialog", "GetRewardButton_OnClick", disabledPicture="Textures/UI/Button_Grey",
                   disabledColor="#ffffff"),
        ], [obj("ButtonGetStatusLabel", (0, 2), [label("Get", (220, 60), 3, 36)])]),
        obj("Button_ShareFacebook", (180, -178), [
            pic("Textures/UI/Button_Orange", (250, 80), 2),
            button("FreeRewardDialog", "GetFacebookShareRewardButton_OnClick",
                   disabledPicture="Textures/UI/Button_Grey", disabledColor="#ffffff"),
        ], [obj("Label", (0, 2), [label("Share", (220, 60), 3, 36)])]),
        obj("CloseButton", (352, 222), [pic("Textures/UI/Button_Round_Orange", (72, 72), 4),
                                        button("FreeRewardDialog", "Close")], [
            obj("Icon", (0, 1), [pic("Textures/UI/Icon_Close", (40, 40), 5)]),
        ]),
    ])


def write(rel, tree):
    path = os.path.join(ROOT, rel + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        out.write(json.dumps(tree, indent=2, ensure_ascii=False) + "\n")


def main():
    write("QuestItem", quest_item())
    write("Panels/QuestPanel", quest_panel())
    write("Dialogs/FreeRewardDialog", free_reward_dialog())


if __name__ == "__main__":
    main()
