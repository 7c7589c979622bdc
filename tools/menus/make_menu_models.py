#!/usr/bin/env python3
"""Writes assets/prefabs/menus/display_{bike,vespa,ghostrider,batman}.json: visual-only copies of the four
riding vehicle templates (their meshes and colours, no physics, sound or controller) for the showroom and
the map. The model faces +z (the way a path mover turns it), with an Animator "Wheels" that spins the
wheels while enabled."""
import json, math, os, sys

ROOT = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SRC = os.path.join(ROOT, "assets", "prefabs", "vehicles")
OUT = os.path.join(ROOT, "assets", "prefabs", "menus")
SPEED = 5.0  # metres per second the showroom drives at; sets the wheels' turn rate

def visual(o):
    out = {"name": o["name"]}
    for key in ("position", "rotation", "scale"):
        if key in o:
            out[key] = o[key]
    comps = [c for c in o.get("components", []) if c["type"] == "MeshRenderer"]
    if comps:
        out["components"] = comps
    kids = [visual(c) for c in o.get("children", [])]
    kids = [k for k in kids if k is not None]
    if kids:
        out["children"] = kids
    if "components" not in out and "children" not in out:
        return None
    return out

def wheel_radius(o):
    # The wheel's collider: the same before and after the models replace the drawn tyre.
    for comp in o.get("components", []):
        if comp["type"] == "SphereCollider":
            return comp["fields"]["radius"]
    return 0.3

for key in ("bike", "vespa", "ghostrider", "batman"):
    src = json.load(open(os.path.join(SRC, key + ".json")))
    parts = [visual(c) for c in src["children"]]
    parts = [p for p in parts if p is not None]
    radius = max(wheel_radius(c) for c in src["children"] if c["name"].endswith("Wheel"))
    turn = 2 * math.pi * radius / SPEED
    prefab = {
        "name": src["name"],
        "components": [{
            "type": "Animator",
            "fields": {
                "defaultState": "Wheels",
                "states": [{
                    "name": "Wheels", "length": round(turn, 3), "loop": True,
                    "tracks": [
                        {"kind": "Rotate", "target": "Model/FrontWheel", "from": [0, 0, 0], "to": [0, 0, -360]},
                        {"kind": "Rotate", "target": "Model/RearWheel", "from": [0, 0, 0], "to": [0, 0, -360]},
                    ],
                }],
                "transitions": [],
            },
        }],
        "children": [{"name": "Model", "rotation": [0, -90, 0], "children": parts}],
    }
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "display_" + key + ".json"), "w") as f:
        json.dump(prefab, f, indent=2)
        f.write("\n")
print("written")
