"""The level pieces of tools/make-levels, each a prefab under assets/prefabs/level/: the checkpoint gate, the
start and finish arches, the signboard, the falling rock, scenery and the particle effects."""
from level_json import IN_PLANE, TRACK_DEPTH, box_collider, burst, mesh, obj, prefab, profile_of
from level_textures import tex

GOLD = [1.0, 0.78, 0.2, 1]
# Pools and pits are dressed across the verges too: from the front verge to the back one, metres of z.
DRESS_NEAR, DRESS_FAR = -9.5, 16.5
FOAM = [0.86, 0.93, 0.96, 1]
PIT_ROCK = [0.52, 0.47, 0.42, 1]


def water_surface(x0, x1, top, bottom):
    """The dressing of a pool, in the pool's own frame (its centre at mid-depth, z 3.5 off the track): a
    bright rippled surface a little above the dark body and a foam line where it meets each wall. Visual
    only: the pool's own trigger decides what touches the water."""
    width, half = x1 - x0, (top - bottom) / 2
    return [
        obj("Surface", pos=(0, half + 0.01, 0), components=[
            mesh("Box", [0.26, 0.52, 0.7, 1], size=[width, 0.04, DRESS_FAR - DRESS_NEAR], smoothness=0.98,
                 castShadows=False, texture=tex("ripples"), textureScale=[width / 6, 4])]),
        *[obj(f"Foam{side}", pos=(x, half + 0.03, 0), components=[
            mesh("Box", FOAM, size=[0.35, 0.06, DRESS_FAR - DRESS_NEAR], smoothness=0.4, castShadows=False)])
          for side, x in (("Near", -width / 2 + 0.17), ("Far", width / 2 - 0.17))],
    ]


def pit_walls(name, x0, x1, floor, near_lip, far_lip, color=PIT_ROCK):
    """Rock faces on both walls of a pit, from its floor up to each lip, across the verges, so the pit reads
    as a hole cut in the ground rather than green blocks. Visual only, no colliders."""
    walls = []
    for side, x, lip in (("Near", x0, near_lip), ("Far", x1, far_lip)):
        height = lip - floor
        if height <= 0.05:
            continue
        walls.append(obj(f"Wall{side}", pos=(x, floor + height / 2 - 0.02, (DRESS_NEAR + DRESS_FAR) / 2),
                         components=[mesh("Box", color, size=[0.5, height, DRESS_FAR - DRESS_NEAR], smoothness=0.15,
                                          texture=tex("rock"), textureScale=[(DRESS_FAR - DRESS_NEAR) / 5,
                                                                             max(1, height / 3)])]))
    return obj(name, children=walls)

def checkpoint_gate():
    """A gate across the track: its banner turns green, lamps light and a chime plays when passed."""
    post = [0.93, 0.93, 0.95, 1]
    stripe = [0.85, 0.12, 0.1, 1]
    front, back = -TRACK_DEPTH / 2 - 0.4, TRACK_DEPTH / 2 + 0.4
    children = []
    for side, z in (("Front", front), ("Back", back)):
        children.append(obj(f"Post{side}", pos=(0, 1.9, z), components=[
            mesh("Cylinder", post, radius=0.11, height=3.8, smoothness=0.6)]))
        for k in range(3):
            children.append(obj(f"Stripe{side}{k}", pos=(0, 0.5 + 1.1 * k, z), components=[
                mesh("Cylinder", stripe, radius=0.12, height=0.4)]))
        children.append(obj(f"Cap{side}", pos=(0, 3.9, z), components=[
            mesh("Sphere", GOLD, radius=0.18, smoothness=0.8)]))
    children.append(obj("Beam", pos=(0, 3.72, 0), components=[
        mesh("Box", post, size=[0.14, 0.14, back - front], smoothness=0.6)]))
    # The banner hangs from the beam on the camera's side; it is the part that changes colour.
    # It flies from the front post towards the way the rider goes, clear of the post.
    children.append(obj("Banner", pos=(1.3, 3.3, front), components=[
        mesh("Box", [0.95, 0.45, 0.08, 1], size=[2.3, 0.56, 0.06], smoothness=0.3)]))
    children.append(obj("Label", pos=(1.3, 3.3, front - 0.05), components=[
        {"type": "TextMesh", "fields": {"text": "CHECKPOINT", "characterSize": 0.32, "anchor": "MiddleCenter",
                                        "alignment": "Center", "fontStyle": "Bold", "color": [1, 1, 1, 1]}}]))
    lamps = [obj("Glow", pos=(0, 2.6, -1.0), components=[
        {"type": "Light", "fields": {"type": "Point", "color": [0.35, 1, 0.45], "intensity": 4, "range": 9}}])]
    for side, z in (("Front", front), ("Back", back)):
        lamps.append(obj(f"Lamp{side}", pos=(0, 3.95, z), components=[
            mesh("Sphere", [0.4, 1, 0.5, 1], radius=0.24, emission=[1.2, 4.0, 1.5], unlit=True)]))
    children.append(obj("Light", active=False, children=lamps))
    passed = {"name": "Passed", "length": 0.8, "tracks": [
        {"kind": "Pulse", "target": "Banner", "from": 1, "to": 1.2, "duration": 0.4, "ease": "InOutSine"},
        {"kind": "Pulse", "target": "Label", "from": 1, "to": 1.2, "duration": 0.4, "ease": "InOutSine"},
        {"kind": "Pulse", "target": "Light", "from": 1, "to": 1.3, "start": 0.4, "duration": 0.4}]}
    return obj("Checkpoint", components=[
        {"type": "Checkpoint", "fields": {"activatedColor": [0.2, 0.9, 0.3, 1], "objectToChangeColor": "Banner",
                                          "Light": "Light", "Particle": "prefabs/level/fx_checkpoint_burst.json"}},
        box_collider([1.2, 9, TRACK_DEPTH], center=(0, 4.5, 0), trigger=True),
        {"type": "AudioSource", "fields": {"clip": "sounds/checkpoint_chime.ogg", "playOnAwake": False,
                                           "volume": 0.9}},
        {"type": "Animator", "enabled": False, "fields": {"states": [passed], "transitions": []}},
    ], children=children)


def finish_arch():
    """The finish: a chequered arch over the track and the volume tagged "Finish" that judges the run."""
    white, black, frame = [0.95, 0.95, 0.96, 1], [0.08, 0.08, 0.1, 1], [0.16, 0.17, 0.21, 1]
    front, back = -TRACK_DEPTH / 2 - 0.5, TRACK_DEPTH / 2 + 0.5
    children = []
    for side, z in (("Front", front), ("Back", back)):
        children.append(obj(f"Tower{side}", pos=(0, 2.3, z), components=[
            mesh("Box", frame, size=[0.4, 4.6, 0.4], smoothness=0.5)]))
        children.append(obj(f"Beacon{side}", pos=(0, 4.8, z), components=[
            mesh("Sphere", [1, 0.35, 0.1, 1], radius=0.24, emission=[4, 1.2, 0.3], unlit=True)]))
    children.append(obj("Roof", pos=(0, 4.45, 0), components=[
        mesh("Box", frame, size=[0.36, 0.3, back - front + 0.4])]))
    # The board faces the camera: chequers either side of the sign.
    tiles = []
    tile = 0.3
    for r in range(3):
        for c in range(12):
            if 3 <= c <= 8:
                continue
            tiles.append(obj(f"Tile{r}_{c}", pos=((c - 5.5) * tile, (r - 1) * tile, 0), components=[
                mesh("Box", white if (r + c) % 2 == 0 else black, size=[tile, tile, 0.06], castShadows=False)]))
    tiles.append(obj("Sign", components=[mesh("Box", [0.85, 0.12, 0.1, 1], size=[6 * tile, 3 * tile, 0.07])]))
    tiles.append(obj("Label", pos=(0, 0, -0.05), components=[
        {"type": "TextMesh", "fields": {"text": "FINISH", "characterSize": 0.55, "anchor": "MiddleCenter",
                                        "alignment": "Center", "fontStyle": "Bold", "color": [1, 1, 1, 1]}}]))
    children.append(obj("Board", pos=(0, 3.85, front - 0.25), children=tiles))
    for side, z in (("Front", front - 0.7), ("Back", back + 0.7)):
        children.append(obj(f"Flag{side}", pos=(1.2, 1.2, z), children=[
            obj("Pole", components=[mesh("Cylinder", [0.8, 0.8, 0.82, 1], radius=0.05, height=2.4)]),
            obj("Cloth", pos=(0.4, 0.9, 0), components=[mesh("Box", [1, 0.8, 0.15, 1], size=[0.8, 0.5, 0.03])])]))
    return obj("Finish", tag="Finish", components=[
        box_collider([1.5, 10, TRACK_DEPTH + 1], center=(0, 5, 0), trigger=True)], children=children)


def start_arch():
    """The start line: a green banner over the track, just ahead of the start mark."""
    post, stripe = [0.93, 0.93, 0.95, 1], [0.1, 0.55, 0.25, 1]
    front, back = -TRACK_DEPTH / 2 - 0.4, TRACK_DEPTH / 2 + 0.4
    children = []
    for side, z in (("Front", front), ("Back", back)):
        children.append(obj(f"Post{side}", pos=(0, 1.9, z), components=[
            mesh("Cylinder", post, radius=0.11, height=3.8, smoothness=0.6)]))
        for k in range(3):
            children.append(obj(f"Stripe{side}{k}", pos=(0, 0.5 + 1.1 * k, z), components=[
                mesh("Cylinder", stripe, radius=0.12, height=0.4)]))
        children.append(obj(f"Cap{side}", pos=(0, 3.9, z), components=[mesh("Sphere", GOLD, radius=0.18)]))
    children.append(obj("Beam", pos=(0, 3.72, 0), components=[
        mesh("Box", post, size=[0.14, 0.14, back - front], smoothness=0.6)]))
    children.append(obj("Banner", pos=(1.15, 3.3, front), components=[
        mesh("Box", [0.12, 0.62, 0.3, 1], size=[2.0, 0.56, 0.06])]))
    children.append(obj("Label", pos=(1.15, 3.3, front - 0.05), components=[
        {"type": "TextMesh", "fields": {"text": "START", "characterSize": 0.36, "anchor": "MiddleCenter",
                                        "alignment": "Center", "fontStyle": "Bold", "color": [1, 1, 1, 1]}}]))
    return obj("StartArch", children=children)


def signboard():
    """A wooden sign by the track; scenes set its two lines of text."""
    wood, board = [0.45, 0.31, 0.18, 1], [0.62, 0.44, 0.27, 1]
    return obj("Signboard", children=[
        obj("PostL", pos=(-1.3, 1.1, 0), components=[mesh("Box", wood, size=[0.16, 2.2, 0.16])]),
        obj("PostR", pos=(1.3, 1.1, 0), components=[mesh("Box", wood, size=[0.16, 2.2, 0.16])]),
        obj("Board", pos=(0, 1.75, -0.1), components=[
            mesh("Box", board, size=[3.2, 1.2, 0.1], texture=tex("planks"), textureScale=[0.6, 1])], children=[
            obj("Title", pos=(0, 0.2, -0.07), components=[
                {"type": "TextMesh", "fields": {"text": "LEVEL", "characterSize": 0.42, "anchor": "MiddleCenter",
                                                "alignment": "Center", "fontStyle": "Bold",
                                                "color": [1, 0.97, 0.9, 1]}}]),
            obj("Subtitle", pos=(0, -0.28, -0.07), components=[
                {"type": "TextMesh", "fields": {"text": "", "characterSize": 0.24, "anchor": "MiddleCenter",
                                                "alignment": "Center", "color": [1, 0.92, 0.75, 1]}}])])])


def sign(level, name, x=-3.0):
    return prefab("prefabs/level/signboard.json", name="Signboard", pos=(x, 0, 3.6), patch=[
        {"path": "Board/Title", "components": [{"type": "TextMesh", "fields": {"text": f"LEVEL {level}"}}]},
        {"path": "Board/Subtitle", "components": [{"type": "TextMesh", "fields": {"text": name}}]}])


def falling_rock():
    """A boulder held on a ledge; the rider's body entering the volume below it lets it fall."""
    rock = [0.47, 0.4, 0.36, 1]
    lumps = [obj("Core", components=[mesh("Sphere", rock, radius=1.0, segments=10, smoothness=0.1)]),
             obj("Lump0", pos=(0.45, 0.35, -0.2), components=[mesh("Sphere", [0.52, 0.45, 0.4, 1], radius=0.6,
                                                                    segments=8, smoothness=0.1)]),
             obj("Lump1", pos=(-0.5, -0.2, -0.3), components=[mesh("Sphere", [0.42, 0.36, 0.33, 1], radius=0.65,
                                                                     segments=8, smoothness=0.1)])]
    return obj("FallingRock", tag="RockFall", components=[
        {"type": "Rigidbody", "fields": {"mass": 60, "isKinematic": True, "useGravity": False,
                                         "constraints": IN_PLANE, "angularDrag": 0.4, "maxAngularVelocity": 12}},
        {"type": "SphereCollider", "fields": {"radius": 1.1}},
        # The release volume reaches down to the track a little before the ledge.
        box_collider([3.0, 9.0, TRACK_DEPTH], center=(-5.5, -6.0, 0), trigger=True),
    ], children=lumps)


def broadleaf_tree():
    return obj("Tree", children=[
        obj("Trunk", pos=(0, 1.3, 0), components=[mesh("Cylinder", [0.4, 0.27, 0.16, 1], radius=0.22, height=2.6)]),
        obj("Crown", pos=(0, 3.4, 0), components=[mesh("Sphere", [0.24, 0.5, 0.2, 1], radius=1.6, segments=14)]),
        obj("CrownTop", pos=(0.5, 4.4, -0.3), components=[mesh("Sphere", [0.3, 0.58, 0.24, 1], radius=1.0,
                                                                  segments=12)]),
        obj("CrownSide", pos=(-0.8, 3.0, -0.4), components=[mesh("Sphere", [0.2, 0.44, 0.18, 1], radius=1.0,
                                                                   segments=12)])])


def pine_tree():
    green = [0.13, 0.3, 0.2, 1]
    tiers = []
    for i, (w, h, y) in enumerate([(1.6, 2.2, 1.2), (1.25, 1.9, 2.5), (0.85, 1.6, 3.6)]):
        tri = profile_of([(-w, 0), (0, h), (w, 0)])
        for j, turn in enumerate((0, 90)):
            tiers.append(obj(f"Tier{i}{j}", pos=(0, y, 0), rot=(0, turn, 0), components=[
                mesh("Track", [green[0] + 0.03 * i, green[1] + 0.04 * i, green[2] + 0.02 * i, 1], profile=tri,
                     depth=0.9 * w, thickness=0.05)]))
    return obj("Pine", children=[
        obj("Trunk", pos=(0, 0.8, 0), components=[mesh("Cylinder", [0.33, 0.22, 0.14, 1], radius=0.16, height=1.6)]),
        *tiers])


def cactus():
    green = [0.26, 0.5, 0.28, 1]
    return obj("Cactus", children=[
        obj("Stem", pos=(0, 1.5, 0), components=[mesh("Capsule", green, radius=0.3, height=3.0)]),
        obj("ArmL", pos=(-0.55, 1.4, 0), rot=(0, 0, 90), components=[mesh("Capsule", green, radius=0.2, height=0.9)]),
        obj("ArmLUp", pos=(-0.8, 1.9, 0), components=[mesh("Capsule", green, radius=0.2, height=1.1)]),
        obj("ArmR", pos=(0.5, 1.9, 0), rot=(0, 0, 90), components=[mesh("Capsule", green, radius=0.18, height=0.8)]),
        obj("ArmRUp", pos=(0.72, 2.3, 0), components=[mesh("Capsule", green, radius=0.18, height=0.9)])])


def bush():
    return obj("Bush", children=[
        obj("A", pos=(0, 0.35, 0), components=[mesh("Sphere", [0.25, 0.5, 0.2, 1], radius=0.6, segments=10)]),
        obj("B", pos=(0.55, 0.25, 0.1), components=[mesh("Sphere", [0.3, 0.56, 0.22, 1], radius=0.45, segments=10)]),
        obj("C", pos=(-0.5, 0.22, 0.1), components=[mesh("Sphere", [0.22, 0.46, 0.19, 1], radius=0.42,
                                                           segments=10)])])


def boulder():
    return obj("Boulder", children=[
        obj("A", pos=(0, 0.3, 0), scale=(1.4, 0.8, 1.0), components=[
            mesh("Sphere", [0.5, 0.48, 0.45, 1], radius=0.7, segments=9, smoothness=0.1)]),
        obj("B", pos=(0.7, 0.2, 0.2), scale=(1.0, 0.7, 1.0), components=[
            mesh("Sphere", [0.44, 0.42, 0.4, 1], radius=0.45, segments=8, smoothness=0.1)])])


def cloud():
    white = [1, 1, 1, 1]
    puffs = [(0, 0, 3.0), (3.2, -0.6, 2.2), (-3.0, -0.8, 2.0), (1.2, 1.4, 2.2), (-1.5, 1.0, 1.8)]
    return obj("Cloud", children=[obj(f"Puff{i}", pos=(x, y, 0), components=[
        mesh("Sphere", white, radius=r, segments=12, emission=[0.35, 0.37, 0.4], castShadows=False,
             receiveShadows=False)]) for i, (x, y, r) in enumerate(puffs)])


def fence():
    wood = [0.55, 0.38, 0.22, 1]
    parts = [obj(f"Post{i}", pos=(i * 2.0, 0.5, 0), components=[mesh("Box", wood, size=[0.14, 1.0, 0.14])])
             for i in range(5)]
    parts += [obj(f"Rail{k}", pos=(4.0, 0.35 + 0.4 * k, 0), components=[mesh("Box", wood, size=[8.2, 0.1, 0.06])])
              for k in range(2)]
    return obj("Fence", children=parts)


EFFECTS = {
    "fx_checkpoint_burst": lambda: burst("CheckpointBurst", [[0.4, 1, 0.45, 1], [1, 0.95, 0.5, 1]], 60, [3, 7],
                                         [0.6, 1.1], [0.2, 0.4], extra={"simulationSpace": "World"},
                                         at=(0, 2.6, 0)),
    "fx_flip_stars": lambda: burst("FlipStars", [[1, 0.85, 0.25, 1], [1, 1, 0.8, 1]], 36, [1.5, 3.5], [0.5, 0.9],
                                   [0.1, 0.22], gravity=0.2),
    "fx_flip_sparks": lambda: burst("FlipSparks", [[0.4, 0.85, 1, 1], [0.9, 0.5, 1, 1]], 36, [1.5, 3.5],
                                    [0.5, 0.9], [0.1, 0.22], gravity=0.2),
    "fx_finish_confetti": lambda: burst("FinishConfetti", [[1, 0.3, 0.25, 1], [0.3, 0.8, 1, 1], [1, 0.85, 0.2, 1],
                                                           [0.45, 1, 0.45, 1]], 45, [4, 9], [1.2, 2.0],
                                        [0.12, 0.22], gravity=0.6, shape="Cone",
                                        extra={"angle": 35, "simulationSpace": "World"}),
    "fx_new_record": lambda: burst("NewRecord", [[1, 0.8, 0.2, 1], [1, 1, 0.9, 1]], 60, [1.5, 3.0], [0.8, 1.4],
                                   [0.06, 0.16], gravity=0.1),
}
FLIP_EFFECTS = ["prefabs/level/fx_flip_stars.json", "prefabs/level/fx_flip_sparks.json"]


# Every piece by its file name under assets/prefabs/level/.
PREFABS = {"checkpoint_gate": checkpoint_gate, "finish_arch": finish_arch, "falling_rock": falling_rock,
           "start_arch": start_arch, "signboard": signboard, "tree": broadleaf_tree, "pine": pine_tree,
           "cactus": cactus, "bush": bush, "boulder": boulder, "cloud": cloud, "fence": fence, **EFFECTS}
