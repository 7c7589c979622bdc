"""Makes the vehicle and rider models, assets/models/*.glb, with Blender:

    blender -b --factory-startup --python tools/models/make_models.py

Each piece is drawn where it sits on the vehicle, then moved into the frame of the physics body it rides on,
read from the vehicle prefabs (assets/prefabs/vehicles/*.json): grips on the hand joints, pegs under the
foot joints, the axle on the wheel joint. Afterwards run tools/models/wire_models.py to put them in the
prefabs. The .glb files are committed; the game and its tests never need Blender."""
import json
import math
import os
import sys

import bpy
from mathutils import Matrix, Vector

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.environ.get("STUNTLINE_MODELS_OUT", os.path.join(ROOT, "assets", "models"))

# An empty file first: the modules below make their materials as they load.
bpy.ops.wm.read_factory_settings(use_empty=True)
import rider  # noqa: E402
import vehicles  # noqa: E402
import wheels  # noqa: E402

KEYS = ["bike", "vespa", "ghostrider", "batman"]


class Frames:
    """Places of the prefab's bodies (position, turn about z in degrees) in the vehicle's frame."""

    def __init__(self, key):
        with open(os.path.join(ROOT, "assets", "prefabs", "vehicles", key + ".json"), encoding="utf-8") as f:
            self.prefab = json.load(f)
        self.objects = {}

        def walk(o, path):
            here = path + "/" + o["name"] if path else o["name"]
            self.objects[here] = o
            for child in o.get("children", []):
                walk(child, here)

        for child in self.prefab["children"]:
            walk(child, "")

    def place(self, path):
        o = self.objects[path]
        pos = Vector(o.get("position", [0, 0, 0]))
        rot = o.get("rotation", [0, 0, 0])
        return pos, rot[2]

    def matrix(self, path):
        pos, rz = self.place(path)
        return Matrix.Translation(pos) @ Matrix.Rotation(math.radians(rz), 4, "Z")

    def local(self, path, point):
        """A point of the vehicle's frame in the body's frame."""
        return self.matrix(path).inverted() @ Vector(point)

    def world(self, path, point):
        return self.matrix(path) @ Vector(point)

    def anchor(self, path, joint_index, to):
        """A joint's pivot (anchor on the owner) in the vehicle's frame, for the joint on `path` to `to`."""
        joints = [c for c in self.objects[path]["components"] if c["type"] in ("HingeJoint", "ConfigurableJoint")]
        for j in joints:
            if j["fields"].get("connectedBody") == to:
                return self.world(path, j["fields"].get("anchor", [0, 0, 0]))
        raise KeyError(path + " has no joint to " + to)

    def wheel_radius(self):
        for c in self.objects["FrontWheel"]["components"]:
            if c["type"] in ("SphereCollider", "CylinderCollider"):
                return c["fields"]["radius"]
        raise SystemExit("the front wheel has no round collider")


class Geometry:
    """What the bodywork is drawn round, in the chassis frame."""

    def __init__(self, frames):
        chassis = frames.matrix("Chassis").inverted()

        def c(point):
            return chassis @ Vector(point)

        self.FA = c(frames.place("FrontWheel")[0])
        self.RA = c(frames.place("RearWheel")[0])
        self.r = frames.wheel_radius()
        hand = c(frames.place("Rider/HandL")[0])
        foot = c(frames.place("Rider/FootL")[0])
        self.G, self.gz = Vector((hand.x, hand.y, 0)), abs(hand.z)
        self.P, self.pz = Vector((foot.x, foot.y, 0)), abs(foot.z)


def export(piece, path_in_prefab, frames, name, report):
    to_local = None
    if path_in_prefab != "Chassis":
        to_local = frames.matrix(path_in_prefab).inverted() @ frames.matrix("Chassis")
    tris = piece.export(os.path.join(OUT, name + ".glb"), to_local)
    report.append((name, tris))


def make_vehicle(key, report):
    frames = Frames(key)
    g = Geometry(frames)
    chassis, fork, arm, glow = vehicles.STYLES[key](g)
    export(chassis, "Chassis", frames, key + "_chassis", report)
    export(fork, "FrontFork", frames, key + "_fork", report)
    export(arm, "RearFork", frames, key + "_swingarm", report)
    if glow is not None:
        export(glow, "Chassis", frames, key + "_glow", report)
    wheel = {
        "bike": lambda: wheels.spoked("bike_wheel", g.r, vehicles.BLACK, vehicles.CHROME),
        "vespa": lambda: wheels.cast("vespa_wheel", g.r, vehicles.ALLOY, tyre=0.045, holes=True, disc=False),
        "ghostrider": lambda: wheels.spoked("ghostrider_wheel", g.r, vehicles.CHROME, vehicles.CHROME, tyre=0.05,
                                            width=1.4, spokes=28),
        "batman": lambda: wheels.cast("batman_wheel", g.r, vehicles.DARK, tyre=0.06, width=1.6, arms=6),
    }[key]()
    tris = wheel.export(os.path.join(OUT, key + "_wheel.glb"))
    report.append((key + "_wheel", tris))
    if key == "ghostrider":
        rim = wheels.Piece("ghostrider_wheel_glow")
        rim.ring((0, 0, 0), g.r - 0.1, 0.013, bpy.data.materials["chopper_flame"], 20, 3, z_scale=2.6)
        report.append(("ghostrider_wheel_glow", rim.export(os.path.join(OUT, "ghostrider_wheel_glow.glb"))))


def make_rider(report):
    """One set for every vehicle: the ragdoll is the same on each (checked here)."""
    frames = Frames("bike")
    for key in KEYS[1:]:
        other = Frames(key)
        for part in ("Torso", "Head", "ArmL", "HandL", "LegL", "FootL"):
            a = frames.local("Rider/Hips", frames.place("Rider/" + part)[0])
            b = other.local("Rider/Hips", other.place("Rider/" + part)[0])
            if (a - b).length > 1e-4 or frames.place("Rider/" + part)[1] != other.place("Rider/" + part)[1]:
                raise SystemExit("the rider of %s differs from the bike's at %s: make its own set" % (key, part))

    def local(body, point):
        return frames.local("Rider/" + body, point)

    shoulder = frames.anchor("Rider/ArmL", 0, "Rider/Torso")
    elbow = frames.anchor("Rider/ArmL", 1, "Rider/HandL")
    hip = frames.anchor("Rider/LegL", 0, "Rider/Hips")
    ankle = frames.anchor("Rider/LegL", 1, "Rider/FootL")
    neck = frames.anchor("Rider/Head", 0, "Rider/Torso")
    waist = frames.anchor("Rider/Torso", 0, "Rider/Hips")

    def flat(v):
        return Vector((v.x, v.y, 0.0))

    # Knee: forward and up of the hip-ankle line, so thigh and shin are the same length.
    h, a = flat(local("LegL", hip)), flat(local("LegL", ankle))
    half = (a - h).length / 2
    side = (a - h).normalized()
    up = Vector((-side.y, side.x, 0)) if side.y < 0 else Vector((side.y, -side.x, 0))
    if up.x < 0:
        up = -up
    knee = (h + a) / 2 + up * math.sqrt(max(0.36 ** 2 - half ** 2, 0.0))
    pieces = [
        ("rider_hips", rider.hips()),
        ("rider_torso", rider.torso(flat(local("Torso", neck)), flat(local("Torso", waist)))),
        ("rider_head_mx", rider.head("mx")),
        ("rider_head_road", rider.head("road")),
        ("rider_arm", rider.arm(flat(local("ArmL", shoulder)), flat(local("ArmL", elbow)))),
        ("rider_hand", rider.hand(flat(local("HandL", elbow)))),
        ("rider_leg", rider.leg(h, knee, a)),
        ("rider_foot", rider.foot(flat(local("FootL", ankle)))),
    ]
    for name, piece in pieces:
        report.append((name, piece.export(os.path.join(OUT, name + ".glb"))))


def main():
    os.makedirs(OUT, exist_ok=True)
    report = []
    for key in KEYS:
        make_vehicle(key, report)
    make_rider(report)
    total = 0
    for name, tris in report:
        size = os.path.getsize(os.path.join(OUT, name + ".glb"))
        total += size
        print("model %-24s %5d triangles %7d bytes" % (name, tris, size))
    print("models total %d bytes" % total)


main()
