"""The shop's templates: the shop panel, its card, the payment overlay with its method page, card
form and loading indicator, and the notice. Run from the repository root: python3 tools/shop/shop_prefabs.py"""
import json
P = "Resources/Prefabs/UI/"

def node(name, pos=None, comps=None, children=None, **kw):
    n = {"name": name, "layer": "UI"}
    if pos is not None: n["position"] = pos
    n.update(kw)
    if comps: n["components"] = comps
    if children: n["children"] = children
    return n

def pic(path, size, depth, **kw):
    d = {"type": "Picture", "picture": path, "size": size, "depth": depth}; d.update(kw); return d

def label(text, size, depth, font="Fonts/Title", fs=32, color="#ffffff", outline="#5a3308", ow=3, **kw):
    d = {"type": "Label", "text": text, "font": font, "fontSize": fs, "size": size, "depth": depth,
         "color": color, "outlineColor": outline, "outlineWidth": ow}; d.update(kw); return d

def save(path, obj):
    with open(P + path + ".json", "w") as f: json.dump(obj, f, indent=2); f.write("\n")

WHITE = "Textures/UI/White"
# ---------------- card
save("Product", node("Product", comps=[{"type": "ProductController"}, {"type": "BoxCollider2D", "size": [250, 240]}], children=[
    node("BG", [0, 0], [pic("Textures/UI/Shop/Card", [250, 240], 1)]),
    node("Icon", [0, 36], [pic("Textures/UI/Menu/ProductsIcon/Gem_Pack_01", [130, 130], 2)]),
    node("Amount", [0, -44], children=[
        node("IconType", [-46, 0], [pic("Textures/UI/gem_icon", [42, 42], 3)]),
        node("ValueLabel", [45, 0], [label("0", [130, 44], 3, fs=34, alignment=0)]),
    ]),
    node("Price", [0, -88], [pic("Textures/UI/Button_Green", [170, 52], 2)], children=[
        node("PriceLabel", [0, 2], [label("$0", [150, 44], 3, fs=30, outline="#1f5a12")]),
    ]),
]))

# ---------------- method page
def method_button(name, x, picture, text, outline):
    return node(name, [x, -150], [pic(picture, [200, 72], 3), {"type": "Button"}], children=[
        node("Label", [0, 3], [label(text, [180, 56], 4, fs=30, outline=outline)])])

save("Dialogs/PaymentMethodPage", node("ChosingPage", [0, 707], [{"type": "Shop_ChosingPage"}], children=[
    node("Frame", [0, 0], [pic("Textures/UI/Dialog_Frame", [720, 460], 1), {"type": "BoxCollider2D", "size": [720, 460]}]),
    node("Header", [0, 218], [pic("Textures/UI/Dialog_Header", [440, 76], 2)], children=[
        node("Title", [0, 4], [label("Choose Payment", [400, 56], 3, fs=34)])]),
    node("Icon", [-150, 40], [pic("Textures/UI/Menu/ProductsIcon/Gem_Pack_01", [170, 170], 3)]),
    node("GemRow", [110, 80], children=[
        node("GemIcon", [-60, 0], [pic("Textures/UI/gem_icon", [56, 56], 3)]),
        node("Current_Gem", [40, 0], [label("0", [160, 60], 3, fs=44, alignment=0)])]),
    node("StarRow", [110, 80], active=False, children=[
        node("StarIcon", [-60, 0], [pic("Textures/UI/star_icon", [56, 56], 3)]),
        node("Current_Star", [40, 0], [label("0", [160, 60], 3, fs=44, alignment=0)])]),
    node("Current_Price", [110, 0], [label("$0", [240, 60], 3, fs=44, color="#4a3414", ow=0)]),
    method_button("Btn_Credit", -225, "Textures/UI/Button_Orange", "Card", "#5a3308"),
    method_button("Btn_PayPal", 0, "Textures/UI/Button_Green", "PayPal", "#1f5a12"),
    method_button("Btn_CashApp", 225, "Textures/UI/Button_Green", "Cash App", "#1f5a12"),
]))

# ---------------- card form
# Above the method page (its own panel) and below the loading indicator. The frame hangs lower
# than the method page's so the taller form stays inside a 720-high screen.
FIELD = "Textures/UI/Shop/Input_Field"  # one picture per width (tools/shop/shop_art.py)
INK = "#4a3414"

def field(name, x, y, w, caption, hint, content=0, limit=0):
    return node(name + "Field", [x, y], children=[
        node("Caption", [0, 42], [label(caption, [w, 28], 3, font="Fonts/Body", fs=22, color=INK, ow=0, alignment=0)]),
        node(name, [0, 0], [pic(f"{FIELD}_{w}", [w, 56], 3),
                            {"type": "TextInput", "placeholder": hint, "contentType": content,
                             "characterLimit": limit, "placeholderColor": [0.55, 0.48, 0.36, 1]}], children=[
            node("Text", [0, 0], [label("", [w - 28, 44], 4, font="Fonts/Body", fs=26, color="#2b1d08", ow=0, alignment=0, overflow=1)])])])

def form_button(name, x, picture, text, outline):
    return node(name, [x, -266], [pic(picture, [220, 66], 3), {"type": "Button"}], children=[
        node("Label", [0, 3], [label(text, [200, 52], 4, fs=30, outline=outline)])])

save("Dialogs/PaymentCardPage", node("CreditPage", [0, 707], [{"type": "Panel", "depth": 31, "alpha": 0}, {"type": "Shop_CreditPage"}], children=[
    # 9-sliced so the header band and the rim keep the method page's proportions; it takes the
    # touches between the form's widgets, which would reach the method page's buttons beneath.
    node("Frame", [0, -58], [pic("Textures/UI/Dialog_Frame", [720, 580], 1, borderMin=[40, 50], borderMax=[40, 110], raycastTarget=True), {"type": "BoxCollider2D", "size": [720, 580]}]),
    node("Header", [0, 220], [pic("Textures/UI/Dialog_Header", [440, 76], 2)], children=[
        node("Title", [0, 4], [label("Card Details", [400, 56], 3, fs=34)])]),
    field("input_FirstName", -160, 74, 300, "First name", "John"),
    field("input_LastName", 160, 74, 300, "Last name", "Smith"),
    field("input_Email", 0, -12, 620, "E-mail", "name@example.com"),
    field("input_CardNumber", -130, -98, 360, "Card number", "16 digits", content=1, limit=16),
    field("input_CVC", 120, -98, 110, "CVC", "123", content=2, limit=3),
    field("input_Date", 250, -98, 120, "Expiry", "MM/YY", limit=7),
    field("input_Address", 0, -184, 620, "Address", "Street, city, ZIP"),
    form_button("btn_Back", -160, "Textures/UI/Button_Orange", "Back", "#5a3308"),
    form_button("btn_Submit", 160, "Textures/UI/Button_Green", "Submit", "#1f5a12"),
    # Over the overlay's own close button, which this form covers.
    node("CloseButton", [330, 233], [pic("Textures/UI/Button_Round_Orange", [76, 76], 6), {"type": "Button", "target": "PaymentOverlay", "message": "ClosePayment"}], children=[
        node("Icon", [0, 2], [pic("Textures/UI/Icon_Close", [44, 44], 7)])]),
]))

# ---------------- waiting page: a payment page open in the player's browser
SHADE = [1680, 960]
WAITING = node("WaitingPage", [0, 7], [{"type": "Panel", "depth": 35}, {"type": "Shop_WaitingPage"}], children=[
    node("WaitView", [0, 0], active=False, children=[
        node("WaitShade", [0, -7], [pic(WHITE, SHADE, 0, color=[0, 0, 0, 0.7], raycastTarget=True), {"type": "BoxCollider2D", "size": SHADE}]),
        node("Frame", [0, 0], [pic("Textures/UI/Dialog_Frame", [720, 460], 1)]),
        node("Header", [0, 218], [pic("Textures/UI/Dialog_Header", [480, 80], 2)], children=[
            node("Title", [0, 4], [label("Waiting for payment", [440, 56], 3, fs=32)])]),
        node("WaitSpinner", [0, 104], [pic("Textures/UI/Shop/Spinner", [84, 84], 2, color=[0.45, 0.28, 0.08, 1])]),
        node("WaitHint", [0, 24], [label("Finish the payment in your browser.", [640, 70], 3, font="Fonts/Body", fs=26, color="#4a3414", ow=0, multiLine=True)]),
        node("AddressBox", [-60, -44], [pic(WHITE, [520, 48], 2, color=[1, 1, 1, 0.55])], children=[
            node("WaitAddress", [0, 0], [label("", [500, 40], 3, font="Fonts/Body", fs=22, color="#1f3f73", ow=0, overflow=1)])]),
        node("Btn_CopyAddress", [262, -44], [pic("Textures/UI/Button_Orange", [108, 52], 3), {"type": "Button"}], children=[
            node("Label", [0, 2], [label("Copy", [96, 44], 4, fs=26, outline="#5a3308")])]),
        node("Btn_CancelWait", [0, -142], [pic("Textures/UI/Button_Red", [220, 72], 3), {"type": "Button"}], children=[
            node("Label", [0, 3], [label("Cancel", [200, 56], 4, fs=30, outline="#6a1010")])]),
    ]),
])

# ---------------- overlay
save("Dialogs/PaymentOverlay", node("PaymentOverlay", [0, 48], [{"type": "Panel", "depth": 30, "alpha": 0}, {"type": "Shop_PaymentOverlay"}], children=[
    node("Body", [0, 0], active=False, children=[
        node("CloseButton", [330, 240], [pic("Textures/UI/Button_Round_Orange", [76, 76], 6), {"type": "Button", "target": "PaymentOverlay", "message": "ClosePayment"}], children=[
            node("Icon", [0, 2], [pic("Textures/UI/Icon_Close", [44, 44], 7)])])]),
    node("BlackPanel_BlockTouch", [0, 0], [pic(WHITE, SHADE, 0, color=[0, 0, 0, 0.65], raycastTarget=True), {"type": "BoxCollider2D", "size": SHADE}], active=False),
    node("Loading", [0, 0], [{"type": "Panel", "depth": 40, "alpha": 0}], children=[
        node("LoadingShade", [0, 0], [pic(WHITE, SHADE, 0, color=[0, 0, 0, 0.7], raycastTarget=True)], active=False),
        node("LoadingLabel", [0, -90], [label("Please wait...", [400, 50], 2, fs=30, outline="#000000", ow=2)], active=False),
        node("Spinner", [0, 10], [pic("Textures/UI/Shop/Spinner", [110, 110], 1)], active=False)]),
    {"prefab": "UI/Dialogs/PaymentMethodPage"},
    {"prefab": "UI/Dialogs/PaymentCardPage"},
    WAITING,
]))

# ---------------- notice
# The notice drops from the top edge of the real screen, whatever its shape.
save("Dialogs/ShopNotice", node("ShopNotice", [0, 268], [{"type": "Panel", "depth": 50, "alpha": 0}, {"type": "ScreenAnchor", "edge": "Top", "size": [760, 72]}], children=[
    node("Reporter", [0, 300], [{"type": "Shop_Reporter"}], children=[
        node("View", [0, 0], active=False, children=[
            node("Back", [0, 0], [pic(WHITE, [744, 60], 0, color=[0.12, 0.09, 0.05, 0.92])]),
            node("BG", [0, 0], [pic("Textures/UI/Panel_Dark", [760, 72], 1, borderMin=[20, 20], borderMax=[20, 20])]),
            node("Label", [0, 2], [label("", [720, 56], 2, font="Fonts/Body", fs=30, outline="#000000", ow=2)])])])]))

# ---------------- panel
PROD = [("Gem_Pack_01", 40), ("Gem_Pack_02", 220), ("Gem_Pack_03", 480), ("Gem_Pack_04", 1000),
        ("Star_Pack_01", 500), ("Star_Pack_02", 2800), ("Star_Pack_03", 6000), ("Star_Pack_04", 13000)]
save("Panels/ShopPanel", node("ShopPanel", [0, 0], [{"type": "Panel", "depth": 5}, {"type": "ShopPanelController"}], children=[
    node("Board", [0, -48], [pic("Textures/UI/Panel_Dark", [1202, 538], 0, borderMin=[20, 20], borderMax=[20, 20])]),
    node("Products", [0, -48], [{"type": "Grid", "cellWidth": 270, "cellHeight": 256, "maxPerLine": 4, "arrangement": 0, "pivot": [0.5, 0.5]}]),
    # Shown instead of the cards when the catalogue could not be read.
    node("EmptyNotice", [0, -48], [label("No packs are on sale right now. Please try again later.", [900, 60], 2, font="Fonts/Body", fs=30, color="#f3e6c4", outline="#1c1408", ow=2)], active=False),
    node("ContactUs", [568, 185], [pic("Textures/UI/Button_Round_Blue", [64, 64], 2), {"type": "Button"}, {"type": "Main_ContactUs"}], children=[
        node("Label", [0, 3], [label("@", [50, 50], 3, fs=34, outline="#123a66")])]),
    node("IAPManager", [0, 0], [{"type": "IAPManager", "prod": [{"prodID": i, "prodValue": v} for i, v in PROD]}]),
    node("PaymentManager", [0, 0], [{"type": "Shop_PaymentManager"}]),
    {"prefab": "UI/Dialogs/PaymentOverlay"},
    {"prefab": "UI/Dialogs/ShopNotice"},
]))
