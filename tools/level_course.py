"""The pieces a course is built from, shared by tools/make-levels (which translates the course files of
content/ into level scenes) and tools/make-tutorial: the ground's surface line and heights on it, verges,
scenery scattered by a seeded generator, pools, spike pits, gates, arches, backdrop layers, kickers and
bridges, and the scene around them (camera, sun, music, interface)."""
import math
import random

from level_json import TRACK_DEPTH, VEHICLES, box_collider, kill_plane, mesh, obj, pit_catcher, prefab, track
from level_pieces import FLIP_EFFECTS
from level_textures import tex

DEFAULT_MUSIC = "music/level_loop.ogg"


class Course:
    """One level: the ground's surface line, the pieces along it and the look around it."""

    def __init__(self, name, ground, theme):
        self.name = name
        self.ground = ground  # [(x, y)] of the ridden surface, x increasing
        self.theme = theme
        self.objects = []
        self.marks = {}
        self.rng = random.Random(name)

    def height(self, x):
        return surface(self.ground)(x)

    def flat(self, x, span=1.0):
        """The surface is flat around x (for a spawn mark or a gate)."""
        return abs(self.height(x - span) - self.height(x + span)) < 0.01


def verges(course, theme):
    """Grass in front of and behind the ridden strip, on the same line."""
    front = track("VergeFront", course.ground, theme["verge"], depth=7.0, z=-TRACK_DEPTH / 2 - 3.5, y=-0.03,
                  thickness=4.0, texture=tex(theme.get("verge_texture", "grass")))
    back = track("VergeBack", course.ground, theme["verge_back"], depth=14.0, z=TRACK_DEPTH / 2 + 7.0, y=-0.03,
                 thickness=4.0, texture=tex(theme.get("verge_texture", "grass")))
    # Dark kerbs along both sides of the ridden strip: the riding line reads against any verge colour.
    kerb = theme.get("kerb", [0.16, 0.12, 0.1, 1])
    kerbs = [track("Kerb" + side, course.ground, kerb, depth=0.35, z=sign * (TRACK_DEPTH / 2 - 0.17), y=0.035,
                   thickness=0.6, shadows=False) for side, sign in (("Front", -1), ("Back", 1))]
    return [front, back, *kerbs]


def surface(points):
    """Height of a surface line at x."""
    def at(x):
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            if x0 <= x <= x1 and x1 > x0:
                return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
        return points[0][1] if x < points[0][0] else points[-1][1]
    return at


def scatter(course, kind, count, x_range, z_range, scale_range, avoid=(), height=None, first=0):
    out = []
    height = height or (lambda x: course.height(x) - 0.05)
    for i in range(first, first + count):
        for _ in range(20):
            x = course.rng.uniform(*x_range)
            if any(a <= x <= b for a, b in avoid):
                continue
            break
        z = course.rng.uniform(*z_range)
        s = course.rng.uniform(*scale_range)
        y = height(x)
        out.append(prefab(f"prefabs/level/{kind}.json", name=f"{kind.capitalize()}{i}", pos=(x, y, z),
                          rot=(0, course.rng.uniform(0, 360), 0), scale=s))
    return out


def clouds(course, count, x_range):
    out = []
    for i in range(count):
        x = course.rng.uniform(*x_range)
        out.append(prefab("prefabs/level/cloud.json", name=f"Cloud{i}",
                          pos=(x, course.rng.uniform(26, 40), course.rng.uniform(120, 170)),
                          scale=course.rng.uniform(1.5, 2.6)))
    return out


def water(name, x0, x1, top, bottom):
    """A pool between two pit walls; touching it ends the run."""
    # Drawn across the verges too (z -9.5 to 16.5); deadly only on the ridden strip.
    return obj(name, tag="Die", pos=((x0 + x1) / 2, (top + bottom) / 2, 3.5), components=[
        mesh("Box", [0.05, 0.2, 0.34, 1], size=[x1 - x0, top - bottom, 26], smoothness=0.97, castShadows=False),
        box_collider([x1 - x0, top - bottom, TRACK_DEPTH], center=(0, 0, -3.5), trigger=True)])


def spikes(name, x0, x1, floor, opening):
    """A row of steel spikes on a pit floor; the rider's body touching them ends the run."""
    teeth = []
    n = int((x1 - x0) / 0.7)
    for i in range(n):
        for k, z in enumerate((-1.6, 0.0, 1.6)):
            teeth.append(obj(f"Spike{i}_{k}", pos=(-(x1 - x0) / 2 + 0.35 + i * 0.7 + (0.2 if k == 1 else 0), 0.0, z),
                             rot=(0, 0, 45), components=[
                                 mesh("Box", [0.6, 0.62, 0.66, 1], size=[0.5, 0.5, 1.2], smoothness=0.85)]))
    return obj(name, tag="Die", pos=((x0 + x1) / 2, floor, 0), components=[
        box_collider([x1 - x0, 0.8, TRACK_DEPTH], center=(0, 0.1, 0))], children=[*teeth, pit_catcher(opening, floor, ((x0 + x1) / 2, floor))])


def save_store():
    """A save store for a scene started directly (--scene N); first in the scene, so that it has read the
    record before the run manager looks at it. When the start-up scene's store runs it stays off, so the
    record in memory (a heart spent on a continue) is not read again from the file."""
    return [obj("DataStoreFallback", components=[{"type": "DataStoreFallback", "fields": {"store": "DataStore"}}]),
            obj("DataStore", active=False, components=[{"type": "DataStore"}])]


def scene_for(course, level, pieces, music_clip=DEFAULT_MUSIC):
    theme = course.theme
    marks = obj("Marks", children=[obj(n, pos=(x, course.height(x) + 0.02, 0)) for n, x in course.marks.items()])
    canvas = {"prefab": "prefabs/ui/level_hud.json", "components": [
        {"type": "GameManage", "fields": {"JumpParticle": FLIP_EFFECTS,
                                          "FinishPaticle": "prefabs/level/fx_finish_confetti.json",
                                          "NewRecordPr": "prefabs/level/fx_new_record.json"}},
        {"type": "PlayerSelect", "fields": {"Player": VEHICLES, "PlayerStartPos": "Marks/Start",
                                            "PlayerStartPos1": "Marks/Checkpoint1",
                                            "PlayerStartPos2": "Marks/Checkpoint2",
                                            "PlayerStartPos3": "Marks/Checkpoint3"}}]}
    # A piece may give the camera more to do (the spaceship's flight camera); `camera_extra` lists it.
    camera = obj("Main Camera", tag="MainCamera", pos=(course.marks["Start"], 0.8, -11), components=[
        {"type": "CameraFollow2D"}, {"type": "AudioListener"}, *getattr(course, "camera_extra", [])], children=[
        obj("Lens", pos=(2.2, 1.6, 0), rot=(7, 0, 0), components=[
            {"type": "Camera", "fields": {"fieldOfView": 55, "clearFlags": "Skybox", "farClipPlane": 600}}])])
    sun = obj("Sun", rot=theme["sun_rotation"], components=[
        {"type": "Light", "fields": {"type": "Directional", "color": theme["sun"], "intensity": theme["sun_intensity"],
                                     "shadows": True}}])
    music = obj("MUSIC", components=[{"type": "AudioSource", "fields": {
        "clip": music_clip, "loop": True, "playOnAwake": True, "volume": 0.45}}])
    ground = track("Ground", course.ground, theme["track"], tag="Ground", collider=True, thickness=6.0,
                   texture=tex(theme.get("track_texture", "grain")))
    objects = [*save_store(), {"prefab": "prefabs/ui/loading_screen.json"},
               {"prefab": "prefabs/services/ads_manager.json"},
               camera, sun, music, ground, kill_plane(course.ground[0][0] - 200, course.ground[-1][0] + 200),
               *verges(course, theme), *pieces, marks, canvas,
               {"prefab": "prefabs/controls/ride_buttons.json"}]
    return {"format": 1, "name": f"Level{level}", "objects": objects}


def gate(course, n, x):
    if not (course.flat(x, 1.0) and course.flat(x + 4, 1.5)):
        raise ValueError(f"{course.name}: gate {n} at {x} is not on flat ground")
    course.marks[f"Checkpoint{n}"] = x + 4.0
    return prefab("prefabs/level/checkpoint_gate.json", name=f"Checkpoint{n}", pos=(x, course.height(x), 0))


def finish(course, x):
    return prefab("prefabs/level/finish_arch.json", name="Finish", pos=(x, course.height(x), 0))


def backdrop(name, points, color, z, depth, y=0.0, thickness=30.0, texture="patches", scale=0.08):
    return track(name, points, color, depth=depth, z=z, y=y, thickness=thickness, shadows=False,
                 texture=tex(texture), textureScale=[scale, scale])


def wave(x0, x1, step, base, amp, rng, phase=0.0):
    pts = []
    x = x0
    while x <= x1:
        pts.append((x, base + amp * (0.55 + 0.45 * math.sin(x / 23.0 + phase)) * rng.uniform(0.75, 1.15)))
        x += step * rng.uniform(0.7, 1.3)
    return pts


def wood_kicker(x0, lip, height=4.1, color=(0.8, 0.56, 0.34, 1)):
    """A wooden kicker made for a flip: it rises over 17.6 m to a lip of about 20 degrees."""
    shape = [(0, 0), (4, 0.3), (8, 1.1), (12, 2.3), (15, 3.4), (17, 4.1)]
    k = height / 4.1
    points = [(x0 + dx * (lip - x0) / 17.6, dy * k) for dx, dy in shape] + [(lip, height), (lip, 0)]
    kicker = track("WoodKicker", points, list(color), depth=3.6, thickness=0.2, tag="wood", collider=True,
                   texture=tex("planks"), textureScale=[1.5, 1])
    struts = []
    for i, f in enumerate((0.45, 0.7, 0.98)):
        x = x0 + f * (lip - x0)
        h = surface(points[:-1])(x)
        struts += [obj(f"Strut{i}{side}", pos=(x, h / 2, z), components=[
            mesh("Box", [0.45, 0.31, 0.18, 1], size=[0.25, h, 0.25])]) for side, z in (("F", -1.6), ("B", 1.6))]
    return [kicker, obj("KickerStruts", children=struts)]


def bridge(x0, x1, deck_color, frame_color, pier_depth):
    """A plank bridge (the "wood" surface) with rails and piers."""
    deck = track("WoodBridge", [(x0, 0), (x1, 0)], deck_color, depth=4.0, thickness=0.35, tag="wood",
                 collider=True, y=0.01, texture=tex("planks"), textureScale=[1.5, 1])
    mid, length = (x0 + x1) / 2, x1 - x0
    parts = [obj(f"Rail{s}", pos=(mid, 1.0, z), components=[mesh("Box", frame_color, size=[length, 0.12, 0.12])])
             for s, z in (("Front", -2.1), ("Back", 2.1))]
    n = int(length / 4) + 1
    for i in range(n):
        x = x0 + 0.5 + i * (length - 1) / (n - 1)
        parts += [obj(f"Post{i}{s}", pos=(x, 0.5, z), components=[mesh("Box", frame_color, size=[0.14, 1.0, 0.14])])
                  for s, z in (("F", -2.1), ("B", 2.1))]
        if i % 2 == 1:
            parts.append(obj(f"Pier{i}", pos=(x, -pier_depth / 2, 0), components=[
                mesh("Box", frame_color, size=[0.4, pier_depth, 3.6])]))
    return [deck, obj("BridgeFrame", children=parts)]
