#!/usr/bin/env python3
"""Puts the models of assets/models/ on the vehicle prefabs (assets/prefabs/vehicles/*.json) and on the
menus' display copies (assets/prefabs/menus/display_*.json). Only looks change: on every body the children
that are nothing but a MeshRenderer are replaced by one "Model" child (and a "Glow" child where the vehicle
has glowing paint); colliders, bodies, joints, lights and tuning are left as they are. Safe to run again."""
import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

# Linear RGBA liveries of the rider; the machines carry their own colours in the model files.
LIVERY = {
    "bike": dict(suit=[0.12, 0.22, 0.55, 1], helmet=[0.95, 0.95, 0.97, 1], head="mx",
                 lamp=dict(position=[0.6, 0.14, 0], radius=0.05)),
    "vespa": dict(suit=[0.85, 0.45, 0.15, 1], helmet=[0.45, 0.78, 0.7, 1], head="road",
                  lamp=dict(position=[0.5, 0.33, 0], radius=0.045)),
    "ghostrider": dict(suit=[0.08, 0.08, 0.09, 1], helmet=[0.85, 0.82, 0.75, 1], head="road",
                       lamp=dict(position=[0.64, 0.16, 0], radius=0.06), glow=[2.4, 0.8, 0.05]),
    "batman": dict(suit=[0.1, 0.1, 0.12, 1], helmet=[0.1, 0.1, 0.12, 1], head="road",
                   lamp=dict(position=[0.66, 0.15, 0], radius=0.04), glow=[1.6, 1.1, 0.1]),
}
WHITE = [1, 1, 1, 1]


def renderer(model, color=WHITE, smoothness=0.3, emission=None, shadows=True):
    fields = {"mesh": "Model", "model": "models/%s.glb" % model, "color": color, "smoothness": smoothness}
    if emission:
        fields["emission"] = emission
    if not shadows:
        fields["castShadows"] = False
    return {"type": "MeshRenderer", "fields": fields}


def visual_only(o):
    return not o.get("children") and o.get("components") and all(c["type"] == "MeshRenderer" for c in o["components"])


def dress(body, looks):
    """Replaces the body's plain visual children by the given (name, MeshRenderer) children."""
    kept = [c for c in body.get("children", []) if not visual_only(c)]
    body["children"] = kept + [{"name": name, "components": [component]} for name, component in looks]


def find(root, path):
    o = root
    for name in path.split("/"):
        o = next(c for c in o.get("children", []) if c["name"] == name)
    return o


def wire(prefab, key, base):
    v = LIVERY[key]
    suit, helmet = v["suit"], v["helmet"]
    glow = [("Glow", renderer(key + "_glow", emission=v["glow"], shadows=False))] if "glow" in v else []
    chassis = find(prefab, base + "Chassis")
    dress(chassis, [("Model", renderer(key + "_chassis", smoothness=0.6))] + glow)
    lamp = next((c for c in chassis["children"] if c["name"] == "HeadLight"), None)
    if lamp:
        lamp["position"] = v["lamp"]["position"]
        for c in lamp["components"]:
            if c["type"] == "MeshRenderer":
                c["fields"]["radius"] = v["lamp"]["radius"]
                c["fields"]["castShadows"] = False
    dress(find(prefab, base + "FrontFork"), [("Model", renderer(key + "_fork", smoothness=0.6))])
    dress(find(prefab, base + "RearFork"), [("Model", renderer(key + "_swingarm", smoothness=0.5))])
    wheel_glow = [("Glow", renderer(key + "_wheel_glow", emission=v["glow"], shadows=False))] \
        if os.path.exists(os.path.join(ROOT, "assets", "models", key + "_wheel_glow.glb")) else []
    for w in ("FrontWheel", "RearWheel"):
        dress(find(prefab, base + w), [("Model", renderer(key + "_wheel", smoothness=0.4))] + wheel_glow)
    r = base + "Rider/"
    dress(find(prefab, r + "Hips"), [("Model", renderer("rider_hips", suit))])
    dress(find(prefab, r + "Torso"), [("Model", renderer("rider_torso", suit))])
    dress(find(prefab, r + "Head"), [("Model", renderer("rider_head_" + v["head"], helmet, smoothness=0.85))])
    for side in "LR":
        dress(find(prefab, r + "Arm" + side), [("Model", renderer("rider_arm", suit))])
        dress(find(prefab, r + "Hand" + side), [("Model", renderer("rider_hand", suit))])
        dress(find(prefab, r + "Leg" + side), [("Model", renderer("rider_leg", suit))])
        dress(find(prefab, r + "Foot" + side), [("Model", renderer("rider_foot", WHITE, smoothness=0.5))])


def main():
    files = []
    for key in LIVERY:
        for path, base in ((os.path.join("vehicles", key + ".json"), ""),
                           (os.path.join("menus", "display_%s.json" % key), "Model/")):
            full = os.path.join(ROOT, "assets", "prefabs", path)
            with open(full, encoding="utf-8") as f:
                prefab = json.load(f)
            wire(prefab, key, base)
            with open(full, "w", encoding="utf-8") as f:
                json.dump(prefab, f)
            files.append(full)
    subprocess.run([os.path.join(ROOT, "tools", "format-json"), *files], check=True)


if __name__ == "__main__":
    sys.exit(main())
