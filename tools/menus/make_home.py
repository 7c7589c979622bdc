"""assets/scenes/home.json (build index 19) and assets/scenes/unlock.json (the vehicle-unlock panel)."""
import json, os, random
from menu_ui import *
import daily_rewards_ui

SCENES = os.path.join(os.environ.get("STUNTLINE_ROOT", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")), "assets", "scenes")


def save(name, scene):
    with open(os.path.join(SCENES, name), "w") as f:
        json.dump(scene, f, indent=2)
        f.write("\n")


def landscape(seed, ground_color=(0.47, 0.6, 0.32, 1)):
    """Rolling hills behind a sandy riding strip, scattered trees."""
    rnd = random.Random(seed)
    objs = [
        obj("Ground", mesh("Track", [0.62, 0.5, 0.34, 1], depth=16, thickness=6,
                           profile=[[-60, 0], [-20, 0.2], [0, 0], [30, 0.3], [60, 0]]), position=[0, 0, 4]),
        obj("Meadow", mesh("Box", list(ground_color), size=[400, 1, 300], castShadows=False),
            position=[0, -0.5, 150]),
        obj("HillsNear", mesh("Track", [0.4, 0.55, 0.3, 1], depth=40, thickness=4, castShadows=False,
                              profile=[[-90, 0], [-50, 7], [-20, 3], [10, 9], [40, 4], [80, 11], [120, 2]]),
            position=[0, 0, 45]),
        obj("HillsFar", mesh("Track", [0.36, 0.48, 0.4, 1], depth=60, thickness=4, castShadows=False,
                             profile=[[-160, 0], [-100, 22], [-60, 12], [-10, 28], [40, 14], [90, 30],
                                      [160, 8]]),
            position=[0, 0, 110]),
    ]
    trees = []
    for i in range(26):
        x = rnd.uniform(-45, 45)
        z = rnd.uniform(14, 40)
        kind = rnd.choice(["tree", "pine", "tree"])
        s = round(rnd.uniform(0.8, 1.3), 2)
        trees.append({"prefab": "prefabs/menus/%s.json" % kind, "name": "Tree%d" % i,
                      "position": [round(x, 2), 0, round(z, 2)], "scale": s})
    for i in range(8):
        trees.append({"prefab": "prefabs/menus/rock.json", "name": "Rock%d" % i,
                      "position": [round(rnd.uniform(-30, 30), 2), 0, round(rnd.uniform(6, 12), 2)],
                      "scale": round(rnd.uniform(0.6, 1.4), 2)})
    objs.append(obj("Props", children=trees))
    return objs


def game_service_objects():
    """The game-services glue; the first one survives scene loads and later copies remove themselves."""
    return [obj("GameService", {"type": "GameService"}, tag="GameService")]


def add_daily_rewards(ui, canvas, debug):
    """The daily-reward button and panel; the panel last, so it covers the screen when open."""
    canvas["children"].append(daily_rewards_ui.daily_button(ui))
    canvas["children"].append(daily_rewards_ui.daily_rewards(ui, debug))
    canvas["children"].append(obj("Notifications", {"type": "TestNotifications"}))


def add_player_notice(ui, canvas):
    """A panel telling the player, once, that a progress file could not be read and where it was kept."""
    canvas["components"].append({"type": "PlayerNotice", "fields": {
        "Panel": "Canvas/PlayerNotice", "Message": "Canvas/PlayerNotice/Box/Message"}})
    canvas["children"].append(obj("PlayerNotice", fill(), image([0, 0, 0, 0.6], sprite="white"), active=False,
                                  children=[
        obj("Box", at(0.5, 0.5, (0, 0), (1500, 620)), image(DARK, radius=40, shadow=20), children=[
            obj("Message", rect((0, 0), (1, 1), (0, 80), (-120, -240)),
                text("", 44, color=TEXT, wrap=True)),
            ui.button("OkBt", at(0.5, 0, (0, 60), (360, 140), pivot=(0.5, 0)), ACCENT, "OK",
                      [call("Canvas", "PlayerNotice", "Close")], size=56),
        ]),
    ]))


def home(debug=False):
    ui = Ui("Canvas/Click")
    # The unlock panel's scene goes by build index; SceneLink sits on its button.
    unlock_bt = ui.button("UnlockBt", at(0, 0, (770, 110), (300, 140), pivot=(0, 0)), BTN, "UNLOCKS",
                          [call("Canvas/UnlockBt", "SceneLink", "LoadScreen")], size=48)
    unlock_bt["components"].append({"type": "SceneLink", "fields": {"SceneNo": 22}})
    canvas = obj("Canvas", *canvas_components({"type": "SceneLoad"}), tag="Canvas", children=[
        click_source(),
        obj("Shade", rect((0, 0), (0.62, 1)), image([0.02, 0.03, 0.06, 0.0], sprite="white",
                                                    raycastTarget=False)),
        obj("Title", at(0, 1, (110, -80), (1060, 200), pivot=(0, 1)),
            text("STUNTLINE", 160, align="MiddleLeft", color=ACCENT, bold=True, shadow=True,
                 shadowOffset=[5, -7])),
        obj("Subtitle", at(0, 1, (118, -262), (1060, 70), pivot=(0, 1)),
            text("Flip it. Land it. Beat the clock.", 46, align="MiddleLeft", color=TEXT, shadow=True)),
        ui.button("PlayBt", at(1, 0, (-110, 110), (600, 200), pivot=(1, 0)), ACCENT, "PLAY ▶",
                  [call("Canvas", "SceneLoad", "Loading")], size=88, shadow=20),
        ui.button("ShowroomBt", at(0, 0, (110, 110), (300, 140), pivot=(0, 0)), BTN, "GARAGE",
                  [call("Canvas", "SceneLoad", "PlayerLoad")], size=48),
        ui.button("MapBt", at(0, 0, (440, 110), (300, 140), pivot=(0, 0)), BTN, "MAP",
                  [call("Canvas", "SceneLoad", "MapLoad")], size=48),
        unlock_bt,
        ui.button("SettingsBt", at(1, 1, (-100, -100), (130, 130)), DARK, "⚙",
                  [call("Canvas/Settings/SettingsPanel", "ActiveSwitch", "Show")], size=76),
        ui.button("AchievementsBt", at(1, 1, (-260, -100), (130, 130)), DARK, "★",
                  [call("Canvas", "SceneLoad", "OpenAcchivements")], size=72, label_color=GOLD),
        ui.button("LeaderboardBt", at(1, 1, (-420, -100), (130, 130)), DARK, None,
                  [call("Canvas", "SceneLoad", "OpenLeaderBoard")], children=[
                      obj("BarL", rect((0.26, 0.28), (0.38, 0.56)), image(TEXT, radius=4, raycastTarget=False)),
                      obj("BarM", rect((0.44, 0.28), (0.56, 0.74)), image(GOLD, radius=4, raycastTarget=False)),
                      obj("BarR", rect((0.62, 0.28), (0.74, 0.48)), image(TEXT, radius=4, raycastTarget=False)),
                  ]),
    ])
    add_daily_rewards(ui, canvas, debug)
    add_player_notice(ui, canvas)
    canvas["children"].append({"prefab": "prefabs/ui/settings_panel.json"})
    objects = [{"prefab": "prefabs/ui/scene_settings.json"},
        camera("Main Camera", (0.6, 2.1, -7.2), (3, -4, 0), fov=50),
        sun((24, -50, 0), 1.2, (1, 0.86, 0.7)),
    ] + landscape(19) + [
        obj("Ramp", mesh("Track", [0.56, 0.36, 0.2, 1], depth=2.4, thickness=0.3,
                         profile=[[0, 0], [3.2, 1.1], [3.6, 1.25], [3.7, 0]]), position=[-2.4, 0, 0.4]),
        obj("Jump", position=[3.3, 2.2, -0.2], rotation=[0, 108, 0], children=[
            {"prefab": "prefabs/menus/display_bike.json", "rotation": [-20, 0, 0]},
        ]),
        obj("Dust", {"type": "ParticleSystem", "fields": {
            "startLifetime": [0.8, 1.4], "startSpeed": [0.6, 1.6], "startSize": [0.3, 0.7], "endSize": 2.2,
            "startColor": [0.78, 0.66, 0.5, 0.55], "endColor": [0.78, 0.66, 0.5, 0], "rateOverTime": 18,
            "shape": "Sphere", "radius": 0.4, "gravityModifier": -0.02, "simulationSpace": "World"}},
            position=[1.2, 1.25, 0.4]),
        music(),
        canvas,
        {"prefab": "prefabs/ui/loading_screen.json"},
    ] + store_objects() + game_service_objects()
    return {"format": 1, "name": "Home", "objects": objects}


# The prize wheel's sectors, by index: 3 or less is hearts, 4 or more stars.
WHEEL_PRIZES = [1, 500, 2, 1000, 3, 250, 1, 2000]
WHEEL_COLORS = [[0.93, 0.33, 0.3, 1], [0.25, 0.55, 0.95, 1], [0.98, 0.7, 0.2, 1], [0.35, 0.75, 0.45, 1],
                [0.62, 0.4, 0.92, 1], [0.2, 0.72, 0.78, 1], [0.95, 0.5, 0.22, 1], [0.85, 0.3, 0.6, 1]]
WHEEL_X = -500
WHEEL_SIZE = 620


def wheel(ui):
    """The prize wheel of the unlock screen, on the object named "FortuneWheel"."""
    n = len(WHEEL_PRIZES)
    step = 360 // n
    half = WHEEL_SIZE / 2
    parts = []
    for i, prize in enumerate(WHEEL_PRIZES):
        glyph, glyph_color = ("♥", RED) if prize <= 3 else ("★", GOLD)
        parts.append(obj("Part%d" % i, fill(), {"type": "WheelPart", "fields": {
            "valueText": "Canvas/FortuneWheel/Wheel/Parts/Part%d/Chip/Value" % i}}, children=[
            obj("Chip", at(0.5, 1, (0, -112), (176, 176)), image(WHEEL_COLORS[i], radius=88, shadow=10,
                                                                 raycastTarget=False), children=[
                obj("Glyph", rect((0, 0.5), (1, 1), (0, -4), (0, 0)), text(glyph, 58, color=glyph_color,
                                                                           shadow=True)),
                obj("Value", rect((0, 0), (1, 0.55), (0, 8), (0, 0)), text(str(prize), 44, bold=True, shadow=True)),
            ]),
        ]))
    spokes = [obj("Spoke%d" % i, fill(), rotation=[0, 0, -(i + 0.5) * step], children=[
        obj("Line", at(0.5, 0.5, (0, half / 2), (6, half - 20)), image([1, 1, 1, 0.35], sprite="white",
                                                                       raycastTarget=False)),
        obj("Dot", at(0.5, 1, (0, -14), (26, 26)), image(TEXT, radius=13, raycastTarget=False),
            {"type": "DotForSound"}),
    ]) for i in range(n)]
    config = {"type": "OrvaneWheelConfig", "fields": {
        "prizes": WHEEL_PRIZES, "tingSound": "sounds/wheel_tick.ogg", "speedMultiplier": 5, "duration": 5,
        "animationCurve": [[0, 0], [0.2, 0.42], [0.45, 0.76], [0.7, 0.93], [1, 1]]}}
    fields = {
        "spinButton": "Canvas/SpinBt", "SpinAdButton": "Canvas/SpinAdBt",
        "coinsText": "Canvas/CoinsPill/CoinsText", "heartText": "Canvas/HeartPill/HeartText",
        "selectedText": "Canvas/FortuneWheel/Selected/SelectedText", "IMG": "Canvas/FortuneWheel/Selected/SelectedIcon",
        "CoinImg": "prefabs/ui/icons/star.png", "HeartImg": "prefabs/ui/icons/heart.png",
        "wheelToRotate": "Canvas/FortuneWheel/Wheel", "wheelPartsParent": "Canvas/FortuneWheel/Wheel/Parts",
        "winParticles": "Canvas/WinStars", "winParticlesHeart": "Canvas/WinHearts",
        "NextButton": "Canvas/NextBt", "Home": "Canvas/HomeBt",
        "Player1": "Canvas/VespaCard/VespaButton", "Player2": "Canvas/GhostRiderCard/GhostRiderButton",
        "Player3": "Canvas/BatManCard/BatManButton", "NextSprite": "Canvas/NextBt/NextSprite",
        "InternetCheck": "Canvas/WheelInternetCheck",
    }
    spin = [call("Canvas/FortuneWheel", "OrvaneWheel", "onClickSpinNow")]
    return [
        obj("FortuneWheel", at(0.5, 0.5, (WHEEL_X, 10), (WHEEL_SIZE, WHEEL_SIZE)),
            {"type": "OrvaneWheel", "fields": fields}, config, children=[
            obj("Rim", at(0.5, 0.5, (0, 0), (WHEEL_SIZE + 40, WHEEL_SIZE + 40)),
                image(DARK, radius=half + 20, shadow=40, raycastTarget=False)),
            obj("Wheel", fill(), children=[
                obj("Face", fill(), image([0.16, 0.19, 0.27, 1], radius=half, raycastTarget=False)),
                obj("Spokes", fill(), children=spokes),
                obj("Parts", fill(), children=parts),
            ]),
            obj("Hub", at(0.5, 0.5, (0, 0), (120, 120)), image(ACCENT, radius=60, shadow=12, raycastTarget=False),
                {"type": "SetSortOrder", "fields": {"layerID": 8}}, children=[
                obj("Star", fill(), text("★", 64, color=TEXT, shadow=True))]),
            obj("Pointer", at(0.5, 1, (0, 40), (110, 110)), text("▼", 88, color=GOLD, shadow=True)),
            obj("Selected", at(0.5, 0.5, (0, 0), (10, 10)), children=[
                obj("SelectedIcon", at(0.5, 0.5, (110, 350), (56, 56)), picture(TICK), active=False),
                obj("SelectedText", at(0.5, 0.5, (230, 350), (170, 60)), text("", 44, color=GOLD, bold=True,
                                                                              align="MiddleLeft", shadow=True)),
            ]),
        ]),
        ui.button("SpinBt", at(0.5, 0.5, (WHEEL_X, -400), (420, 110)), ACCENT, "FREE SPIN", spin, size=52),
        ui.button("SpinAdBt", at(0.5, 0.5, (WHEEL_X, -400), (420, 110)), PURPLE, "▶ SPIN AGAIN", spin, size=48,
                  active=False),
        obj("NextFreeSpin", at(0.5, 0.5, (WHEEL_X, -490), (600, 50)), text("", 36, color=MUTED),
            {"type": "TimerForSpin", "fields": {"timerText": "Canvas/NextFreeSpin"}}),
        obj("WinStars", fill(), active=False, children=[
            obj("Burst", at(0.5, 0.5, (WHEEL_X, 10), (900, 300)), text("★  ★  ★", 150, color=GOLD, shadow=True))]),
        obj("WinHearts", fill(), active=False, children=[
            obj("Burst", at(0.5, 0.5, (WHEEL_X, 10), (900, 300)), text("♥  ♥  ♥", 150, color=RED, shadow=True))]),
        obj("WheelInternetCheck", fill(), {"type": "ActiveSwitch"}, active=False, children=[
            obj("Backdrop", fill(), image([0, 0, 0, 0.5], sprite="white")),
            obj("Card", at(0.5, 0.5, (0, 0), (1040, 420)), image(CARD, radius=40, shadow=36), children=[
                obj("Title", rect((0, 1), (1, 1), (0, -40), (-60, 110), pivot=(0.5, 1)),
                    text("No connection", 64, color=ACCENT, bold=True, shadow=True)),
                obj("Message", rect((0, 1), (1, 1), (0, -150), (-100, 100), pivot=(0.5, 1)),
                    text("Connect to the internet to watch the video.", 40, color=MUTED)),
                ui.button("OkBt", at(0.5, 0, (0, 40), (380, 110), pivot=(0.5, 0)), ACCENT, "OK",
                          [call("Canvas/WheelInternetCheck", "ActiveSwitch", "Hide")], size=52),
            ]),
        ]),
    ]


def unlock():
    ui = Ui("Canvas/Click")
    cards = []
    rows = [("Vespa", "VESPA", 1, 10000, "vespa"), ("GhostRider", "INFERNO", 2, 30000, "ghostrider"),
            ("BatMan", "IRONCLAD", 3, 50000, "batman")]
    for i, (field, title, num, price, pic) in enumerate(rows):
        # Beside the prize wheel, at 62 % of their full size.
        x = 140 + i * 330
        cards.append(obj(field + "Card", at(0.5, 0.5, (x, -10), (500, 720)), image(CARD, radius=40, shadow=30),
                         scale=0.62, children=[
            obj("PictureBack", at(0.5, 1, (0, -36), (420, 236), pivot=(0.5, 1)),
                image([1, 1, 1, 0.07], radius=30, raycastTarget=False)),
            obj("Picture", at(0.5, 1, (0, -44), (400, 220), pivot=(0.5, 1)), picture(PICTURES[pic])),
            obj("Name", at(0.5, 1, (0, -290), (460, 70), pivot=(0.5, 1)), text(title, 52, bold=True, shadow=True)),
            obj("Price", at(0.5, 1, (0, -356), (460, 50), pivot=(0.5, 1)),
                text("★ %d" % price, 38, color=GOLD)),
            obj(field, at(0.5, 1, (0, -428), (420, 40), pivot=(0.5, 1)),
                {"type": "Slider", "fields": {"interactable": False, "showHandle": False, "maxValue": price,
                                              "trackColor": [1, 1, 1, 0.14], "fillColor": ACCENT}}),
            obj(field + "Text", at(0.5, 1, (0, -472), (420, 60), pivot=(0.5, 1)),
                text("0%", 44, bold=True)),
            ui.button(field + "Button", at(0.5, 0, (0, 36), (380, 116), pivot=(0.5, 0)), PURPLE, None,
                      [call("Canvas", "PlayerUnlock", "SelectVehicle", num)], children=[
                          obj(field + "Bt", fill(), text("Unlock", 50, bold=True, shadow=True)),
                          obj(field + "BtImg", at(1, 1, (-6, -6), (64, 64)), picture(TICK), active=False),
                      ]),
        ]))
    fields = {
        "GhostRider": "Canvas/GhostRiderCard/GhostRider", "BatMan": "Canvas/BatManCard/BatMan",
        "Vespa": "Canvas/VespaCard/Vespa",
        "GhostRiderText": "Canvas/GhostRiderCard/GhostRiderText", "BatManText": "Canvas/BatManCard/BatManText",
        "VespaText": "Canvas/VespaCard/VespaText",
        "GhostRiderBt": "Canvas/GhostRiderCard/GhostRiderButton/GhostRiderBt",
        "BatManBt": "Canvas/BatManCard/BatManButton/BatManBt",
        "VespaBt": "Canvas/VespaCard/VespaButton/VespaBt",
        "GhostRiderBtImg": "Canvas/GhostRiderCard/GhostRiderButton/GhostRiderBtImg",
        "BatManBtImg": "Canvas/BatManCard/BatManButton/BatManBtImg",
        "VespaBtImg": "Canvas/VespaCard/VespaButton/VespaBtImg",
    }
    canvas = obj("Canvas", *canvas_components({"type": "SceneLoad"}, {"type": "PlayerUnlock", "fields": fields}),
                 tag="Canvas", children=[
        click_source(),
        obj("Shade", fill(), image([0.02, 0.03, 0.06, 0.35], sprite="white", raycastTarget=False)),
        ui.round_button("HomeBt", 0, 1, (100, -100), 130, DARK, "◀", [call("Canvas", "SceneLoad", "HomeLoad")],
                        size=60),
        obj("Title", at(0.5, 1, (470, -150), (1000, 100)), text("UNLOCK VEHICLES", 72, bold=True, shadow=True)),
        obj("Hint", at(0.5, 1, (470, -215), (1000, 50)),
            text("Collect stars in the levels to unlock faster rides.", 32, color=MUTED)),
        star_pill("CoinsPill", 1, 1, (-230, -70), "CoinsText"),
        obj("HeartPill", at(1, 1, (-530, -70), (230, 110)), image(DARK, radius=55, shadow=16), children=[
            obj("Icon", rect((0, 0.5), (0, 0.5), (24, 0), (84, 96), pivot=(0, 0.5)), text("♥", 66, color=RED)),
            obj("HeartText", rect((0, 0), (1, 1), (54, 0), (-128, 0)),
                text("0", 56, align="MiddleLeft", bold=True, shadow=True)),
        ]),
        ui.button("NextBt", at(1, 0, (-110, 90), (380, 130), pivot=(1, 0)), ACCENT, None,
                  [call("Canvas", "SceneLoad", "MapLoad")], children=[
                      obj("NextLabel", rect((0, 0), (0.72, 1)), text("PLAY", 54, bold=True, shadow=True)),
                      obj("NextSprite", rect((0.62, 0), (1, 1)), text("▶", 60, shadow=True)),
                  ]),
    ] + cards + wheel(ui))
    # The store first: the wheel reads the totals when it is created.
    objects = store_objects() + [camera("Main Camera", (0, 2.4, -9.5), (6, 0, 0), fov=50), sun((30, -40, 0), 1.1)] + \
        landscape(22) + [music(), canvas, {"prefab": "prefabs/ui/loading_screen.json"},
                          {"prefab": "prefabs/services/ads_manager.json"}, {"prefab": "prefabs/ui/scene_settings.json"}]
    return {"format": 1, "name": "Unlock", "objects": objects}


save("home.json", home())
# The test build of home: the daily panel with its test buttons.
daily_rewards_ui.save_day_entry(os.path.join(SCENES, ".."))
with open(os.path.join(SCENES, "..", "..", "tests", "data", "scenes", "home_test.json"), "w") as f:
    json.dump(home(debug=True), f, indent=2)
    f.write("\n")
save("unlock.json", unlock())
print("home, unlock written")
