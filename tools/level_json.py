"""Building blocks of scene and prefab JSON for tools/make-levels: objects, renderers, tracks, colliders,
interface elements, particle bursts, and the writer that keeps the project's JSON layout."""
import json
import os
import subprocess

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
PIECES = os.path.join(ROOT, "assets", "prefabs", "level")

IN_PLANE = 56  # position z, rotation x and y frozen
TRACK_DEPTH = 5.0  # metres of ridden strip along z
VEHICLES = ["prefabs/vehicles/bike.json", "prefabs/vehicles/vespa.json", "prefabs/vehicles/ghostrider.json",
            "prefabs/vehicles/batman.json"]


# ---------------------------------------------------------------------------------------------------------
# JSON building blocks


def obj(name, pos=None, rot=None, scale=None, tag=None, active=None, components=None, children=None, **extra):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = [round(v, 3) for v in pos]
    if rot is not None:
        o["rotation"] = [round(v, 2) for v in rot]
    if scale is not None:
        o["scale"] = [round(v, 3) for v in scale] if isinstance(scale, (list, tuple)) else round(scale, 3)
    o.update(extra)
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def mesh(shape, color, **fields):
    return {"type": "MeshRenderer", "fields": {"mesh": shape, "color": [round(c, 3) for c in color], **fields}}


def prefab(path, name=None, pos=None, rot=None, scale=None, **extra):
    o = {"prefab": path}
    if name:
        o["name"] = name
    if pos is not None:
        o["position"] = [round(v, 3) for v in pos]
    if rot is not None:
        o["rotation"] = [round(v, 2) for v in rot]
    if scale is not None:
        o["scale"] = [round(v, 3) for v in scale] if isinstance(scale, (list, tuple)) else round(scale, 3)
    o.update(extra)
    return o


def profile_of(points):
    return [[round(x, 3), round(y, 3)] for x, y in points]


def track(name, points, color, depth=TRACK_DEPTH, thickness=4.0, z=0.0, tag=None, collider=False, shadows=True,
          y=0.0, **fields):
    comps = [mesh("Track", color, profile=profile_of(points), depth=depth, thickness=thickness,
                  castShadows=shadows, **fields)]
    if collider:
        comps.append({"type": "TrackCollider"})
    return obj(name, pos=(0, y, z), tag=tag, components=comps)


def box_collider(size, center=(0, 0, 0), trigger=False):
    fields = {"size": list(size)}
    if any(center):
        fields["center"] = list(center)
    if trigger:
        fields["isTrigger"] = True
    return {"type": "BoxCollider", "fields": fields}


def kill_plane(x0, x1, top=-25.0, depth=200.0):
    """A deep trigger tagged "Die" under a whole course: a rider who leaves the world falls into it and the
    run ends, instead of falling for ever with the clock running."""
    return obj("KillPlane", tag="Die", pos=((x0 + x1) / 2, top - depth / 2, 0), components=[
        box_collider([x1 - x0, depth, 60.0], trigger=True)])


def burst(name, colors, count, speed, lifetime, size, gravity=0.4, shape="Sphere", extra=None, at=(0, 0, 0)):
    """A one-shot spray of particles; several colours as several systems under one root, `at` from it."""
    systems = []
    for i, color in enumerate(colors):
        fields = {"duration": 1.0, "looping": False, "playOnAwake": True, "startLifetime": lifetime,
                  "startSpeed": speed, "startSize": size, "startColor": color,
                  "endColor": [color[0], color[1], color[2], 0], "endSize": 0.4, "gravityModifier": gravity,
                  "drag": 0.6, "rateOverTime": 0, "bursts": [{"time": 0, "count": count}],
                  "maxParticles": count, "shape": shape, "radius": 0.2, "additive": True, "seed": 11 + 7 * i}
        if extra:
            fields.update(extra)
        systems.append(obj(f"Spray{i}", pos=at if any(at) else None,
                           components=[{"type": "ParticleSystem", "fields": fields}]))
    return obj(name, children=systems)


def write(path, data):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False)
    subprocess.run([os.path.join(ROOT, "tools", "format-json"), path], check=True)


def ui(name, anchor_min, anchor_max, pos=(0, 0), size=(0, 0), pivot=None, components=(), children=None, **extra):
    fields = {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "sizeDelta": list(size)}
    if any(pos):
        fields["anchoredPosition"] = list(pos)
    if pivot:
        fields["pivot"] = list(pivot)
    return obj(name, components=[{"type": "RectTransform", "fields": fields}, *components], children=children,
               **extra)


def label(text, size, color, bold=False, shadow=True):
    fields = {"text": text, "fontSize": size, "alignment": "MiddleCenter", "color": color}
    if bold:
        fields["fontStyle"] = "Bold"
    if shadow:
        fields.update({"shadowColor": [0, 0, 0, 0.55], "shadowOffset": [3, -4]})
    return {"type": "Text", "fields": fields}


# ---------------------------------------------------------------------------------------------------------
# Pits


def pit_catcher(opening, floor, origin, margin=0.3):
    """A deadly volume filling a pit up to `margin` metres below its lower lip, placed under the pit's own
    object at `origin` (world x, y): any wheel or limb that gets into the pit, or hangs over its edge into
    it, ends the run, so nothing that falls in or sticks at the lip can sit there. `opening` is the world x
    of the near and far lips and the lower lip's height."""
    x0, x1, lip = opening
    top = lip - margin
    return prefab("prefabs/hazards/limb_catcher.json", name="Catcher",
                  pos=((x0 + x1) / 2 - origin[0], (floor + top) / 2 - origin[1], 0),
                  scale=(x1 - x0, top - floor, TRACK_DEPTH))
