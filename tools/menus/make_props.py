"""Map and backdrop props: assets/prefabs/menus/{tree,pine,rock,level_gate}.json."""
import json, os
from menu_ui import obj, part, mesh

OUT = os.path.join(os.environ.get("STUNTLINE_ROOT", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")), "assets", "prefabs", "menus")
TRUNK = [0.4, 0.27, 0.16, 1]
LEAF = [0.22, 0.48, 0.2, 1]
PINE = [0.14, 0.36, 0.2, 1]
STONE = [0.52, 0.52, 0.55, 1]

def save(name, o):
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(o, f, indent=2)
        f.write("\n")

save("tree", obj("Tree", children=[
    part("Trunk", "Cylinder", TRUNK, (0, 1.2, 0), radius=0.22, height=2.4),
    part("Crown", "Sphere", LEAF, (0, 3.3, 0), radius=1.6),
    part("Crown2", "Sphere", [0.26, 0.54, 0.22, 1], (0.6, 2.8, -0.4), radius=1.0),
]))
save("pine", obj("Pine", children=[
    part("Trunk", "Cylinder", TRUNK, (0, 0.8, 0), radius=0.18, height=1.6),
    part("Low", "Capsule", PINE, (0, 2.2, 0), radius=1.1, height=2.6),
    part("High", "Capsule", [0.16, 0.4, 0.22, 1], (0, 3.6, 0), radius=0.7, height=2.0),
]))
save("rock", obj("Rock", children=[
    part("Stone", "Sphere", STONE, (0, 0.2, 0), scale=[1.4, 0.8, 1.1], radius=0.7, segments=10),
    part("Pebble", "Sphere", [0.46, 0.46, 0.5, 1], (0.8, 0.05, 0.3), radius=0.35, segments=8),
]))
# A start gate: two posts, a beam and a sign whose TextMesh ("Sign/Number") shows the level number.
save("level_gate", obj("Gate", children=[
    part("Pad", "Cylinder", [0.55, 0.5, 0.42, 1], (0, 0.03, 0), radius=2.2, height=0.08, castShadows=False),
    part("PostL", "Box", [0.95, 0.95, 0.97, 1], (-1.3, 1.4, 0), size=[0.18, 2.8, 0.18]),
    part("PostR", "Box", [0.95, 0.95, 0.97, 1], (1.3, 1.4, 0), size=[0.18, 2.8, 0.18]),
    part("Beam", "Box", [1, 0.58, 0.1, 1], (0, 2.85, 0), size=[2.9, 0.3, 0.22]),
    obj("Sign", position=[0, 3.55, 0], children=[
        part("Board", "Box", [0.1, 0.12, 0.17, 1], (0, 0, 0), size=[1.3, 1.0, 0.12]),
        obj("Number", {"type": "TextMesh", "fields": {"text": "1", "characterSize": 0.8, "fontSize": 10,
                                                       "anchor": "MiddleCenter", "alignment": "Center",
                                                       "fontStyle": "Bold", "color": [1, 0.8, 0.22, 1]}},
            position=[0, 0, -0.07]),
    ]),
    part("FlagPole", "Cylinder", [0.75, 0.77, 0.8, 1], (1.9, 2.0, 0.6), radius=0.04, height=4.0),
    part("Flag", "Box", [0.86, 0.26, 0.24, 1], (2.35, 3.6, 0.6), size=[0.85, 0.55, 0.03]),
]))
print("props written")
