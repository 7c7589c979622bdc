"""The level map: assets/prefabs/menus/map_landscape.json (the 3D valley with 15 level gates, the camera
poses and vehicle points), assets/prefabs/menus/map_canvas.json (the level panel with LevelSelection), and
the scenes assets/scenes/map.json (17) and quickmap.json (18) that put them together."""
import json, math, os, random
from menu_ui import *

PREFABS = os.path.join(os.environ.get("STUNTLINE_ROOT", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")), "assets", "prefabs", "menus")
SCENES = os.path.join(os.environ.get("STUNTLINE_ROOT", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")), "assets", "scenes")
LEVELS = 15
GRASS = [0.42, 0.6, 0.3, 1]
SAND = [0.78, 0.66, 0.46, 1]
# The place of the level in view, in the camera rig's frame; the parked vehicle; the vehicle's point.
PLACE_IN_RIG = (-1.4, -5.0, 12.5)
PARK_IN_RIG = (-5.0, -5.0, 10.5)
POINT_FROM_PLACE = (0.0, 0.0, -2.0)
LENS_PITCH = 19


def place(i):
    return (round(6.5 * math.sin(i * 1.1), 2), round(1.1 + 0.8 * math.sin(i * 0.7), 2), i * 16.0)


def add(a, b):
    return [round(a[k] + b[k], 3) for k in range(3)]


def landscape():
    rnd = random.Random(17)
    places = [place(i) for i in range(LEVELS)]
    kids = [
        obj("Meadow", mesh("Box", GRASS, size=[500, 1, 700], castShadows=False), position=[0, -0.5, 200]),
        obj("Lake", mesh("Box", [0.24, 0.48, 0.72, 1], size=[26, 0.1, 30], smoothness=0.95, castShadows=False),
            position=[-24, 0.02, 70]),
        obj("Pond", mesh("Box", [0.24, 0.48, 0.72, 1], size=[18, 0.1, 22], smoothness=0.95, castShadows=False),
            position=[22, 0.02, 168]),
    ]
    # Ridges on both sides of the valley and mountains at its end.
    for side, x in (("West", -48), ("East", 48)):
        kids.append(obj("Ridge" + side, mesh("Track", [0.36, 0.52, 0.3, 1], depth=30, thickness=4,
                                               castShadows=False,
                                               profile=[[-60, 0], [-10, 9], [40, 5], [90, 14], [140, 7],
                                                        [190, 16], [240, 8], [300, 12], [340, 0]]),
                        position=[x, 0, 0], rotation=[0, -90, 0]))
    # Rolling green hills close the valley behind the last level, so its view ends on a skyline of hills and
    # trees instead of the mountains' flat grey face.
    kids.append(obj("HillsEnd", mesh("Track", [0.37, 0.55, 0.3, 1], depth=24, thickness=4, castShadows=False,
                                     profile=[[-90, 0], [-60, 9], [-38, 14], [-20, 10], [-6, 15], [8, 11],
                                              [22, 17], [38, 12], [60, 15], [90, 0]]),
                    position=[0, 0, 272]))
    kids.append(obj("Mountains", mesh("Track", [0.5, 0.58, 0.68, 1], depth=60, thickness=4, castShadows=False,
                                      profile=[[-200, 0], [-120, 48], [-70, 26], [-20, 62], [40, 30], [100, 56],
                                               [200, 0]]),
                    position=[0, 0, 330]))
    gates, poses, points, mesas, roads = [], [], [], [], []
    for i, p in enumerate(places):
        mesa_h = p[1] + 1.0
        mesas.append(obj("Mesa%d" % (i + 1), mesh("Cylinder", [0.46, 0.64, 0.32, 1], radius=6.2, height=mesa_h,
                                                  segments=40),
                         position=[p[0] - 1.5, round(p[1] - mesa_h / 2, 3), p[2] - 1.0]))
        gate = {"prefab": "prefabs/menus/level_gate.json", "name": "Gate%d" % (i + 1), "position": list(p),
                "patch": [{"path": "Sign/Number", "components": [{"type": "TextMesh",
                                                                    "fields": {"text": str(i + 1)}}]}]}
        gates.append(gate)
        rig = add(p, [-PLACE_IN_RIG[k] for k in range(3)])
        poses.append(obj("L%d" % (i + 1), position=rig))
        points.append(obj("B%d" % (i + 1), position=add(p, POINT_FROM_PLACE)))
        if i + 1 < LEVELS:
            q = places[i + 1]
            a = add(p, (0, 0, 1.5))
            b = add(q, (0, 0, -3.5))
            d = [b[k] - a[k] for k in range(3)]
            horiz = math.hypot(d[0], d[2])
            yaw = math.degrees(math.atan2(-d[2], d[0]))
            pitch = math.degrees(math.atan2(d[1], horiz))
            length = math.sqrt(horiz * horiz + d[1] * d[1])
            mid = [round((a[k] + b[k]) / 2, 3) for k in range(3)]
            mid[1] = round(mid[1] - 0.18, 3)
            roads.append(obj("Road%d" % (i + 1), mesh("Box", SAND, size=[round(length, 3), 0.4, 2.4]),
                             position=mid, rotation=[0, round(yaw, 2), round(pitch, 2)]))
    # Trees and rocks, kept off the road and the level places.
    props = []
    def clear_of_route(x, z):
        for i, p in enumerate(places):
            if math.hypot(x - p[0], z - p[2]) < 9:
                return False
            if i + 1 < LEVELS:
                q = places[i + 1]
                t = max(0, min(1, (z - p[2]) / (q[2] - p[2])))
                rx = p[0] + t * (q[0] - p[0])
                if p[2] <= z <= q[2] and abs(x - rx) < 4.5:
                    return False
        for cx, cz, r in ((-24, 70, 17), (22, 168, 13)):
            if math.hypot(x - cx, z - cz) < r:
                return False
        return True
    n = 0
    while n < 110:
        x, z = rnd.uniform(-40, 40), rnd.uniform(-10, 250)
        if not clear_of_route(x, z):
            continue
        kind = rnd.choice(["tree", "pine", "pine", "tree", "rock"])
        props.append({"prefab": "prefabs/menus/%s.json" % kind, "name": "Prop%d" % n,
                      "position": [round(x, 2), 0, round(z, 2)],
                      "rotation": [0, round(rnd.uniform(0, 360), 1), 0], "scale": round(rnd.uniform(0.8, 1.4), 2)})
        n += 1
    # A wood along the hills' foot, from its own seed so the valley's props stay where they were.
    far = random.Random(29)
    for k in range(36):
        x, z = far.uniform(-45, 45), far.uniform(252, 262)
        props.append({"prefab": "prefabs/menus/%s.json" % far.choice(["tree", "pine", "pine"]),
                      "name": "Prop%d" % (n + k), "position": [round(x, 2), 0, round(z, 2)],
                      "rotation": [0, round(far.uniform(0, 360), 1), 0], "scale": round(far.uniform(1.0, 1.6), 2)})
    kids += [obj("Mesas", children=mesas), obj("Roads", children=roads), obj("Gates", children=gates),
             obj("Props", children=props), obj("Poses", children=poses), obj("BikePoints", children=points)]
    return obj("Landscape", children=kids)


def rig():
    vehicles = []
    for name, key in (("Bike", "bike"), ("Vespa", "vespa"), ("GhostRider", "ghostrider"), ("BatMan", "batman")):
        vehicles.append({"prefab": "prefabs/menus/display_%s.json" % key, "name": name,
                         "position": list(PARK_IN_RIG), "rotation": [0, 90, 0],
                         "components": [{"type": "Animator", "enabled": False}]})
    first = add(place(0), [-PLACE_IN_RIG[k] for k in range(3)])
    sparks = {"type": "ParticleSystem", "fields": {
        "duration": 1.0, "looping": False, "playOnAwake": True, "rateOverTime": 0,
        "bursts": [{"time": 0, "count": 70}, {"time": 0.15, "count": 40}],
        "startLifetime": [0.5, 1.1], "startSpeed": [2.5, 6.0], "startSize": [0.12, 0.3], "endSize": 0.2,
        "startColor": [1, 0.8, 0.3, 1], "endColor": [1, 0.4, 0.1, 0], "gravityModifier": 0.5, "drag": 0.6,
        "shape": "Sphere", "radius": 0.4, "additive": True, "simulationSpace": "World", "maxParticles": 200}}
    gate_x = PLACE_IN_RIG[0]
    point_z = PLACE_IN_RIG[2] + POINT_FROM_PLACE[2]
    return obj("CameraRig", position=first, children=[
        obj("Lens", {"type": "Camera", "fields": {"fieldOfView": 50, "clearFlags": "Skybox", "farClipPlane": 700}},
            {"type": "AudioListener"}, tag="MainCamera", rotation=[LENS_PITCH, 0, 0]),
        obj("Vehicles", children=vehicles),
        obj("Particle", sparks, active=False, position=[gate_x, PLACE_IN_RIG[1] + 0.6, point_z]),
        # Lights up the gate's sign as the level starts; its short range keeps the glare off the vehicle.
        obj("GateLight", {"type": "Light", "fields": {"type": "Point", "color": [1, 0.82, 0.45],
                                                      "intensity": 0, "range": 2.2}},
            tag="TreePoint", position=[gate_x, PLACE_IN_RIG[1] + 3.6, PLACE_IN_RIG[2] - 0.5]),
    ])


def row(name, y, caption, children, active=None, solid=False):
    # A row that can hide sits over a placeholder row, so it is drawn opaque.
    back = [0.075, 0.09, 0.13, 1] if solid else ROW
    return obj(name, at(0.5, 1, (0, y), (580, 96), pivot=(0.5, 1)), image(back, radius=28, raycastTarget=False),
               active=active, children=[obj("Caption", rect((0, 0), (0.22, 1), (24, 0)),
                                            text(caption, 34, align="MiddleLeft", color=MUTED))] + children)


def check(name):
    return obj(name, rect((1, 0.5), (1, 0.5), (-18, 0), (68, 68), pivot=(1, 0.5)), picture(TICK))


def marker(name, label):
    return obj(name, fill(), image(ACCENT, radius=24, raycastTarget=False), active=False, children=[
        obj("Label", rect((0, 0), (1, 1), (0, 0), (-12, 0)),
            text(label, 32, bold=True, bestFit=True, minSize=18, maxSize=32, wrap=False))])


def canvas():
    ui = Ui("Click")
    board_anim = {"type": "Animator", "fields": {
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "length": 0, "tracks": []},
            {"name": "UpDown", "length": 0.5, "tracks": [
                {"kind": "Move", "target": ".", "from": [0, 150, 0], "to": [0, 0, 0], "duration": 0.45,
                 "ease": "OutBack"},
                {"kind": "Fade", "target": ".", "from": 0, "to": 1, "duration": 0.25},
            ]},
        ],
        "transitions": [{"from": "Any", "to": "UpDown", "trigger": "UpDown"}],
    }}
    pictures = []
    for i, (name, key) in enumerate((("Bike", "bike"), ("Vespa", "vespa"), ("GhostRider", "ghostrider"),
                                     ("Batman", "batman"))):
        pictures.append(obj(name, rect((0.06 + i * 0.225, 0.05), (0.06 + (i + 1) * 0.225 - 0.02, 0.95)),
                            picture(PICTURES[key], color=(0.5, 0.5, 0.5, 1))))
    panel = obj("Panel", at(1, 0.5, (-200, -30), (640, 720), pivot=(1, 0.5)), image(CARD, radius=40, shadow=30),
                children=[
        obj("Heading", at(0.5, 1, (0, -24), (540, 60), pivot=(0.5, 1)),
            text("GOALS  ·  YOUR BEST", 34, bold=True, color=MUTED)),
        row("TimeRow", -96, "Time", [
            obj("Timer", rect((0.22, 0), (0.52, 1)), text("--:--", 36, bold=True, wrap=False)),
            obj("Slash", rect((0.52, 0), (0.56, 1)), text("/", 36, color=MUTED)),
            obj("TimeNeed", rect((0.56, 0), (0.86, 1)), text("00:40.00", 32, color=MUTED, wrap=False)),
            check("TimerCheck")]),
        row("NoFlips", -204, "Flips", [
            obj("None", rect((0.22, 0), (1, 1), (-24, 0)), text("none needed", 34, color=MUTED))]),
        row("NoRide", -312, "Ride", [
            obj("Any", rect((0.22, 0), (1, 1), (-24, 0)), text("any vehicle", 34, color=MUTED))]),
        row("FlipBox", -204, "Flips", solid=True, children=[
            obj("FlipHave", rect((0.22, 0), (0.55, 1)), text("0", 40, align="MiddleRight", bold=True)),
            obj("Slash", rect((0.55, 0), (0.62, 1)), text("/", 40, color=MUTED)),
            obj("FlipNeed", rect((0.62, 0), (0.8, 1)), text("1", 40, align="MiddleLeft", color=MUTED)),
            check("FlipCheck")]),
        row("PlayerBox", -312, "Ride", solid=True, children=[
            obj("Value", rect((0.26, 0.16), (0.84, 0.84)), children=[
                marker("BikeNeed", "MOTO X"), marker("VespaNeed", "VESPA"),
                marker("GhostRiderNeed", "INFERNO"), marker("BatmanNeed", "IRONCLAD")]),
            check("PlayerBoxCheck")]),
        row("StarsRow", -420, "Stars", [
            obj("Glyph", rect((0.26, 0), (0.36, 1)), text("★", 44, color=GOLD)),
            obj("StarsHave", rect((0.36, 0), (0.9, 1)), text("0", 40, align="MiddleLeft", bold=True))]),
        obj("FinishedCaption", at(0.5, 1, (0, -534), (580, 40), pivot=(0.5, 1)),
            text("Finished with", 30, color=MUTED)),
        obj("Finished", at(0.5, 0, (0, 16), (600, 118), pivot=(0.5, 0)), children=pictures),
    ])
    fields = {
        "LevelBoard": "LevelBoard", "Particle": None,
        "Select": "Select", "Locked": "Select/Locked",
        "NavMenu1": "PreBt", "NavMenu2": "NextBt", "NavMenu3": "HomeBt", "NavMenu4": "GarageBt",
        "TotalStars": "Stars/TotalStars",
        "Timer": "Panel/TimeRow/Timer", "TimeNeed": "Panel/TimeRow/TimeNeed",
        "StarsHave": "Panel/StarsRow/StarsHave",
        "FlipNeed": "Panel/FlipBox/FlipNeed", "FlipHave": "Panel/FlipBox/FlipHave",
        "TimerCheck": "Panel/TimeRow/TimerCheck", "FlipCheck": "Panel/FlipBox/FlipCheck",
        "PlayerBoxCheck": "Panel/PlayerBox/PlayerBoxCheck",
        "RightCheck": TICK, "WrongCheck": CROSS,
        "FlipBox": "Panel/FlipBox",
        "Bike": "Panel/Finished/Bike", "Vespa": "Panel/Finished/Vespa",
        "GhostRider": "Panel/Finished/GhostRider", "Batman": "Panel/Finished/Batman",
        "PlayerBox": "Panel/PlayerBox",
        "BikeNeed": "Panel/PlayerBox/Value/BikeNeed", "VespaNeed": "Panel/PlayerBox/Value/VespaNeed",
        "GhostRiderNeed": "Panel/PlayerBox/Value/GhostRiderNeed", "BatmanNeed": "Panel/PlayerBox/Value/BatmanNeed",
    }
    del fields["Particle"]
    select = ui.button("Select", at(0, 0, (780, 60), (460, 150), pivot=(0.5, 0)), ACCENT, "START ▶",
                       [call(".", "LevelSelection", "LevelSelect")], size=62, shadow=20, children=[
                           obj("Locked", fill(), image([0.12, 0.13, 0.17, 1], radius=75), active=False, children=[
                               obj("Label", fill(), text("LOCKED", 54, bold=True, color=MUTED))])])
    return obj("Canvas", *canvas_components({"type": "SceneLoad"}, {"type": "LevelSelection", "fields": fields}),
               tag="Canvas", children=[
        click_source(),
        ui.round_button("HomeBt", 0, 1, (100, -100), 130, DARK, "⌂", [call(".", "SceneLoad", "HomeLoad")], size=70),
        star_pill("Stars", 0, 1, (370, -100), "TotalStars", width=340),
        obj("LevelBoard", at(0.5, 1, (0, -100), (480, 130)), image(DARK, radius=65, shadow=16),
            {"type": "CanvasGroup"}, board_anim, children=[
                obj("Title", fill(), text("Level 1", 70, bold=True, shadow=True))]),
        ui.button("GarageBt", at(1, 1, (-190, -100), (300, 120)), BTN, "GARAGE",
                  [call(".", "SceneLoad", "PlayerLoad")], size=44),
        ui.round_button("PreBt", 0, 0.5, (100, -20), 150, DARK, "◀", [call(".", "LevelSelection", "PreLevel")],
                        size=64),
        ui.round_button("NextBt", 1, 0.5, (-100, -20), 150, DARK, "▶", [call(".", "LevelSelection", "NextLevel")],
                        size=64),
        panel,
        select,
    ])


def scene(name):
    refs = {
        "Lpose": ["Landscape/Poses/L%d" % (i + 1) for i in range(LEVELS)],
        "BikePos": ["Landscape/BikePoints/B%d" % (i + 1) for i in range(LEVELS)],
        "MainCamera": "CameraRig",
        "Vehicls": ["CameraRig/Vehicles/" + v for v in ("Bike", "Vespa", "GhostRider", "BatMan")],
        "Particle": "CameraRig/Particle",
    }
    return {"format": 1, "name": name, "objects": [
        sun((40, 30, 0), 1.15),
        {"prefab": "prefabs/menus/map_landscape.json"},
        rig(),
        music(),
        {"prefab": "prefabs/menus/map_canvas.json", "components": [{"type": "LevelSelection", "fields": refs}]},
        {"prefab": "prefabs/ui/loading_screen.json"},
    ] + store_objects() + [{"prefab": "prefabs/ui/scene_settings.json"}]}


def save(path, value):
    with open(path, "w") as f:
        json.dump(value, f, indent=2)
        f.write("\n")


save(os.path.join(PREFABS, "map_landscape.json"), landscape())
save(os.path.join(PREFABS, "map_canvas.json"), canvas())
save(os.path.join(SCENES, "map.json"), scene("Map"))
save(os.path.join(SCENES, "quickmap.json"), scene("QuickMap"))
print("map written")
