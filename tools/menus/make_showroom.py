"""assets/scenes/showroom.json (build index 16): the garage where the four vehicles drive along a closed path
and the one on show stops at the "StopBike" mark."""
import json, os
from menu_ui import *

SCENES = os.path.join(os.environ.get("STUNTLINE_ROOT", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")), "assets", "scenes")
VEHICLES = [  # object name, prefab, title, tagline, stats 0..1 (speed, air spin, grip), price
    ("Bike", "bike", "MOTO X", "The all-rounder. Free and always ready.", (0.6, 0.7, 0.75), 0),
    ("Vespa", "vespa", "VESPA", "Light and quick off the line.", (0.9, 0.75, 0.55), 10000),
    ("GhostRider", "ghostrider", "INFERNO", "Long, low and blazing at night.", (0.75, 0.5, 0.8), 30000),
    ("BatMan", "batman", "IRONCLAD", "Armoured, heavy, unstoppable.", (0.7, 0.55, 0.95), 50000),
]
STOP_X = -1.05
PATH = [[-7.5, 0, 0], [11, 0, 0], [13, 0, 2], [13, 0, 8], [11, 0, 10], [-11, 0, 10], [-13, 0, 8], [-13, 0, 2]]


def studio():
    floor = [0.09, 0.1, 0.12, 1]
    wall = [0.11, 0.12, 0.15, 1]
    objs = [
        obj("Floor", mesh("Box", floor, size=[60, 0.2, 30], smoothness=0.5), position=[0, -0.1, 8]),
        obj("Road", mesh("Box", [0.08, 0.08, 0.09, 1], size=[60, 0.02, 1.5], smoothness=0.5,
                         castShadows=False), position=[0, 0.005, 0]),
        obj("RoadLineFront", mesh("Box", [0.9, 0.9, 0.92, 1], size=[60, 0.025, 0.06], castShadows=False),
            position=[0, 0.006, -0.72]),
        obj("RoadLineBack", mesh("Box", [0.9, 0.9, 0.92, 1], size=[60, 0.025, 0.06], castShadows=False),
            position=[0, 0.006, 0.72]),
        obj("Turntable", mesh("Cylinder", [0.17, 0.18, 0.22, 1], radius=2.3, height=0.05, smoothness=0.9),
            position=[STOP_X - 0.15, 0.03, 0]),
        obj("TurntableGlow", mesh("Cylinder", [1, 0.58, 0.1, 1], radius=2.36, height=0.03,
                                  emission=[0.8, 0.4, 0.06], castShadows=False),
            position=[STOP_X - 0.15, 0.015, 0]),
        obj("BackWall", mesh("Box", wall, size=[60, 14, 0.4]), position=[0, 7, 5.2]),
        obj("StripLow", mesh("Box", [1, 0.6, 0.2, 1], size=[60, 0.08, 0.05], emission=[3, 1.6, 0.4],
                             castShadows=False), position=[0, 1.1, 4.98]),
        obj("StripHigh", mesh("Box", [0.5, 0.7, 1, 1], size=[60, 0.05, 0.05], emission=[0.8, 1.2, 2.2],
                              castShadows=False), position=[0, 3.4, 4.98]),
        obj("Ceiling", mesh("Box", wall, size=[60, 0.3, 30], castShadows=False), position=[0, 6.5, 8]),
    ]
    for i, x in enumerate([-5.2, 5.2]):
        objs.append(obj("Pillar%d" % i, mesh("Box", [0.2, 0.21, 0.25, 1], size=[0.7, 6.5, 0.7]),
                        position=[x, 3.25, 1.6]))
        objs.append(obj("PillarLight%d" % i, mesh("Box", [1, 0.6, 0.2, 1], size=[0.06, 5.5, 0.72],
                                                  emission=[1.2, 0.6, 0.12], castShadows=False),
                        position=[x + (0.36 if x < 0 else -0.36), 3.25, 1.6]))
    for i, (x, z) in enumerate([(-3.5, -1.0), (1.5, -1.5), (-1.2, 2.5)]):
        objs.append(obj("Spot%d" % i, {"type": "Light", "fields": {"type": "Point", "color": [1, 0.93, 0.84],
                                                                   "intensity": 1.6, "range": 8}},
                        position=[x, 4.2, z]))
    return objs


def vehicles():
    kids = []
    for name, key, *_ in VEHICLES:
        kids.append({"prefab": "prefabs/menus/display_%s.json" % key, "name": name, "position": PATH[0],
                     "components": [
                         {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
                         {"type": "BoxCollider", "enabled": False,
                          "fields": {"center": [0, 0.5, 0], "size": [0.3, 0.3, 0.3]}},
                         {"type": "PathFollower", "fields": {"path": "Track", "endOfPathInstruction": "Stop",
                                                             "speed": 5, "anim": "Vehicles/" + name}},
                     ]})
    return obj("Vehicles", children=kids)


def stat_row(label, value, y):
    return obj(label.replace(" ", ""), at(0.5, 1, (0, y), (540, 56), pivot=(0.5, 1)), children=[
        obj("Caption", rect((0, 0), (0.36, 1)), text(label, 34, align="MiddleLeft", color=MUTED)),
        obj("Track", rect((0.38, 0.3), (1, 0.7)), image([1, 1, 1, 0.12], radius=12, raycastTarget=False)),
        obj("Fill", rect((0.38, 0.3), (0.38 + 0.62 * value, 0.7)), image(ACCENT, radius=12, raycastTarget=False)),
    ])


def board():
    pages = []
    for i, (name, key, title, tagline, stats, price) in enumerate(VEHICLES):
        pages.append(obj("Page%d" % i, fill(), active=(i == 0), children=[
            obj("Number", at(0, 1, (40, -36), (200, 50), pivot=(0, 1)),
                text("%d / 4" % (i + 1), 32, align="MiddleLeft", color=MUTED)),
            obj("Name", at(0.5, 1, (0, -80), (560, 100), pivot=(0.5, 1)),
                text(title, 76, bold=True, shadow=True, color=ACCENT if i == 0 else TEXT, wrap=False,
                     bestFit=True, minSize=40, maxSize=76)),
            obj("Tagline", at(0.5, 1, (0, -180), (540, 100), pivot=(0.5, 1)),
                text(tagline, 34, color=MUTED)),
            stat_row("Speed", stats[0], -300),
            stat_row("Air spin", stats[1], -370),
            stat_row("Grip", stats[2], -440),
            obj("Price", at(0.5, 0, (0, 30), (540, 60), pivot=(0.5, 0)),
                text("Free" if price == 0 else "★ %d" % price, 40, bold=True, color=GOLD)),
        ]))
    anim = {"type": "Animator", "fields": {
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "length": 0, "tracks": []},
            {"name": "UpDown", "length": 1.0, "tracks": [
                {"kind": "Move", "target": ".", "from": [0, 0, 0], "to": [0, -90, 0], "duration": 0.3,
                 "ease": "InQuad"},
                {"kind": "Fade", "target": ".", "from": 1, "to": 0, "duration": 0.3, "ease": "InQuad"},
                {"kind": "Move", "target": ".", "start": 0.5, "from": [0, 90, 0], "to": [0, 0, 0],
                 "duration": 0.45, "ease": "OutBack"},
                {"kind": "Fade", "target": ".", "start": 0.5, "from": 0, "to": 1, "duration": 0.3},
            ]},
        ],
        "transitions": [{"from": "Any", "to": "UpDown", "trigger": "UpDown"}],
    }}
    return obj("LevelBoard", at(1, 0.5, (-150, 30), (620, 600), pivot=(1, 0.5)),
               image(CARD, radius=40, shadow=30), {"type": "CanvasGroup"}, anim, children=pages)


def overlay(name, card_size, children, active=False):
    return obj(name, fill(), active=active, children=[
        obj("Backdrop", fill(), image([0, 0, 0, 0.6], sprite="white")),
        obj("Card", at(0.5, 0.5, (0, 0), card_size), image(CARD, radius=40, shadow=36), children=children),
    ])


def canvas():
    ui = Ui("Canvas/Click")
    vs = "Canvas"
    buy_ui = overlay("BuyUi", (1000, 760), [
        obj("Title", at(0.5, 1, (0, -40), (900, 100), pivot=(0.5, 1)),
            text("UNLOCK VEHICLE", 68, bold=True, shadow=True)),
        obj("BeforeUnlockBuyUi", fill(), children=[
            obj("PictureBack", at(0.5, 1, (0, -140), (520, 250), pivot=(0.5, 1)),
                image([1, 1, 1, 0.07], radius=30, raycastTarget=False)),
            obj("BuyUiPlayer", at(0.5, 1, (0, -148), (480, 234), pivot=(0.5, 1)), picture(PICTURES["vespa"])),
            obj("PriceRow", at(0.5, 1, (0, -408), (600, 70), pivot=(0.5, 1)), children=[
                obj("Caption", rect((0, 0), (0.5, 1)), text("Price ★", 40, align="MiddleRight", color=MUTED)),
                obj("BuyUiPlayerStar", rect((0.5, 0), (1, 1), (20, 0)),
                    text("10000", 52, align="MiddleLeft", bold=True, color=GOLD)),
            ]),
            obj("HaveRow", at(0.5, 1, (0, -474), (600, 60), pivot=(0.5, 1)), children=[
                obj("Caption", rect((0, 0), (0.5, 1)), text("You have ★", 36, align="MiddleRight", color=MUTED)),
                obj("TotalStarBuyUi", rect((0.5, 0), (1, 1), (20, 0)),
                    text("0", 40, align="MiddleLeft", bold=True)),
            ]),
        ]),
        obj("AfterUnlockBuyUi", fill(), active=False, children=[
            obj("Done", at(0.5, 0.5, (0, 20), (900, 160)), text("UNLOCKED!", 110, bold=True, color=GOLD,
                                                                  shadow=True)),
        ]),
        ui.button("UnlockBuyUiBt", at(0.5, 0, (140, 40), (400, 120), pivot=(0.5, 0)), GREEN, "BUY",
                  [call(vs, "VehicleSelection", "BuyFn")], size=52),
        ui.button("CloseBt", at(0.5, 0, (-200, 40), (240, 120), pivot=(0.5, 0)), BTN, "CLOSE",
                  [call("Canvas/BuyUi", "ActiveSwitch", "Hide")], size=44),
    ])
    buy_ui["components"] = [fill(), {"type": "ActiveSwitch"}]
    not_enough = overlay("NotEnoughUI", (900, 520), [
        obj("Title", at(0.5, 1, (0, -50), (800, 100), pivot=(0.5, 1)),
            text("NOT ENOUGH STARS", 64, bold=True, color=RED, shadow=True)),
        obj("Body", at(0.5, 1, (0, -170), (760, 160), pivot=(0.5, 1)),
            text("Win levels and spin the prize wheel to collect more stars.", 40, color=MUTED)),
        ui.button("OkBt", at(0.5, 0, (0, 40), (340, 120), pivot=(0.5, 0)), ACCENT, "OK",
                  [call("Canvas/NotEnoughUI", "ActiveSwitch", "Hide")], size=52),
    ])
    not_enough["components"] = [fill(), {"type": "ActiveSwitch"}]
    fields = {
        "Vehicle": ["Vehicles/" + v[0] for v in VEHICLES],
        "LevelBoard": "Canvas/LevelBoard",
        "TotalStar": "Canvas/Stars/TotalStar",
        "TotalStarBuyUi": "Canvas/BuyUi/Card/BeforeUnlockBuyUi/HaveRow/TotalStarBuyUi",
        "BuyUi": "Canvas/BuyUi",
        "AllPlayerImg": [PICTURES["vespa"], PICTURES["ghostrider"], PICTURES["batman"]],
        "BuyUiPlayer": "Canvas/BuyUi/Card/BeforeUnlockBuyUi/BuyUiPlayer",
        "BuyUiPlayerStar": "Canvas/BuyUi/Card/BeforeUnlockBuyUi/PriceRow/BuyUiPlayerStar",
        "NotEnoughUI": "Canvas/NotEnoughUI",
        "Select": "Canvas/Select",
        "Buy": "Canvas/Buy",
        "CoinNeed": "Canvas/CoinNeed",
        "UnlockBuyUiBt": "Canvas/BuyUi/Card/UnlockBuyUiBt",
        "BeforeUnlockBuyUi": "Canvas/BuyUi/Card/BeforeUnlockBuyUi",
        "AfterUnlockBuyUi": "Canvas/BuyUi/Card/AfterUnlockBuyUi",
    }
    bottom_x = 615
    return obj("Canvas", *canvas_components({"type": "SceneLoad"}, {"type": "VehicleSelection", "fields": fields}),
               tag="Canvas", children=[
        click_source(),
        ui.round_button("HomeBt", 0, 1, (100, -100), 130, DARK, "◀", [call(vs, "SceneLoad", "HomeLoad")], size=60),
        obj("Title", at(0.5, 1, (0, -100), (900, 120)), text("GARAGE", 84, bold=True, shadow=True)),
        star_pill("Stars", 1, 1, (-210, -100), "TotalStar", width=360),
        board(),
        ui.round_button("PreBt", 0, 0.5, (100, 60), 150, DARK, "◀", [call(vs, "VehicleSelection", "PreVehicle")],
                        size=64),
        ui.round_button("NextBt", 0, 0.5, (1060, 60), 150, DARK, "▶", [call(vs, "VehicleSelection", "NextVehicle")],
                        size=64),
        ui.button("Select", at(0, 0, (bottom_x, 70), (480, 150), pivot=(0.5, 0)), ACCENT, "SELECT ▶",
                  [call(vs, "VehicleSelection", "SelectFn")], size=60, shadow=20),
        ui.button("Buy", at(0, 0, (bottom_x, 70), (480, 150), pivot=(0.5, 0)), PURPLE, "BUY",
                  [call(vs, "VehicleSelection", "unlockFn")], size=60, shadow=20, active=False),
        obj("CoinNeed", at(0, 0, (bottom_x, 250), (340, 90), pivot=(0.5, 0)), image(DARK, radius=45, shadow=12),
            active=False, children=[
                obj("Content", fill(), children=[
                    obj("Price", rect((0.3, 0), (1, 1), (-10, 0)), text("10000", 48, align="MiddleLeft",
                                                                          bold=True, color=GOLD)),
                    obj("Icon", rect((0, 0), (0.3, 1)), text("★", 56, color=GOLD)),
                ]),
            ]),
        buy_ui,
        not_enough,
    ])


def scene():
    objects = [
        camera("Main Camera", (0.5, 1.75, -5.4), (10, 0, 0), fov=50, far=200),
        sun((50, -30, 0), 0.55, (1, 0.95, 0.9)),
    ] + studio() + [
        obj("Track", {"type": "PathCreator", "fields": {"points": PATH, "type": "Polyline", "closed": True}}),
        obj("StopMark", {"type": "BoxCollider", "fields": {"isTrigger": True, "size": [0.1, 1.5, 2.0]}},
            tag="StopBike", position=[STOP_X, 0.5, 0]),
        vehicles(),
        music(),
        canvas(),
        {"prefab": "prefabs/ui/loading_screen.json"},
    ] + store_objects() + [{"prefab": "prefabs/ui/scene_settings.json"}]
    return {"format": 1, "name": "Showroom", "objects": objects}


with open(os.path.join(SCENES, "showroom.json"), "w") as f:
    json.dump(scene(), f, indent=2)
    f.write("\n")
print("showroom written")
