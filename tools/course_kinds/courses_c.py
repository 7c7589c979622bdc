"""Course kinds of levels 12-15: the night city, the glacier caves, the steel works and the launch site with
its flight into space. Backdrops (skyline, star field, ice ridges, chimneys, the launch gantry), deadly pieces
(a laser pit, a drop hammer), props that react to the rider (crates let fall, a press, a gate that opens) and
the spaceship segment. Heights come from the course's ground line unless a piece gives `y`."""
import math
import random

from level_json import TRACK_DEPTH, box_collider, mesh, obj, prefab, track
from level_textures import TEX, grey, noise, tex

HAZARDS = "prefabs/hazards/"
STEEL, DARK = [0.62, 0.64, 0.68, 1], [0.16, 0.17, 0.2, 1]


class Ctx:
    """What a kind needs of the course being built: its ground, marks and a seeded random source."""

    def __init__(self, levels, course, theme, data, level):
        self.levels = levels
        self.course = course
        self.theme = theme
        self.data = data
        self.level = level
        self.rng = random.Random(f"courses_c{level}")

    def height(self, x):
        return self.course.height(x)

    def y_of(self, p, default_dy=0.0):
        return p["y"] if "y" in p else self.height(p["x"]) + p.get("dy", default_dy)

    def backdrop(self, name, points, color, z, depth, y=0.0, thickness=30.0, texture="patches", scale=0.08):
        return self.levels.backdrop(name, points, color, z, depth, y=y, thickness=thickness, texture=texture,
                                    scale=scale)


# ---------------------------------------------------------------------------------------------------------
# Textures (grey; the renderer tints them with the mesh colour)


def texture_windows(seed):
    """Office windows at night: a grid of panes, most dark, some lit, on a dark wall."""
    rng = random.Random(seed)
    cols, rows_n = 8, 16
    lit = [[rng.random() < 0.3 for _ in range(cols)] for _ in range(rows_n)]
    shade = [[rng.uniform(0.65, 1.0) for _ in range(cols)] for _ in range(rows_n)]
    w, h = TEX // cols, TEX // rows_n
    rows = []
    for y in range(TEX):
        row = []
        for x in range(TEX):
            cx, cy = x // w, y // h
            inside = 3 <= x % w < w - 3 and 3 <= y % h < h - 4
            v = (shade[cy][cx] if lit[cy][cx] else 0.1) if inside else 0.03
            row.append(grey(v))
        rows.append(row)
    return rows


def texture_stars(seed):
    """A night sky: black with scattered stars of a few sizes."""
    rng = random.Random(seed)
    img = [[0.0] * TEX for _ in range(TEX)]
    for _ in range(260):
        x, y, v = rng.randrange(TEX), rng.randrange(TEX), rng.uniform(0.35, 1.0)
        img[y][x] = max(img[y][x], v)
        if v > 0.9:
            for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                img[(y + dy) % TEX][(x + dx) % TEX] = max(img[(y + dy) % TEX][(x + dx) % TEX], v * 0.5)
    return [[grey(v) for v in row] for row in img]


def texture_ice(seed):
    """Glacier ice: long cracks and soft bands over a bright ground."""
    a, b = noise(6, seed), noise(40, seed + 1)
    rng = random.Random(seed + 2)
    cracks = [(rng.uniform(0, TEX), rng.uniform(0, TEX), rng.uniform(-0.6, 0.6)) for _ in range(14)]
    rows = []
    for y in range(TEX):
        row = []
        for x in range(TEX):
            v = 0.88 + 0.1 * (a(x, y) - 0.5) + 0.06 * (b(x, y) - 0.5)
            for cx, cy, s in cracks:
                d = abs((y - cy) - s * (x - cx))
                if d < 0.9 and abs(x - cx) < 40:
                    v -= 0.22
            row.append(grey(v))
        rows.append(row)
    return rows


def texture_plate(seed):
    """Steel floor plate: a diamond tread with rust blotches."""
    a = noise(10, seed)
    rows = []
    for y in range(TEX):
        row = []
        for x in range(TEX):
            u, w = (x + y) % 32, (x - y) % 32
            tread = 0.08 if (abs(u - 16) < 2 and w % 16 < 8) or (abs(w - 16) < 2 and u % 16 >= 8) else 0.0
            v = 0.78 + tread + 0.14 * (a(x, y) - 0.5)
            row.append(grey(v))
        rows.append(row)
    return rows


TEXTURES = {"windows": texture_windows, "stars": texture_stars, "ice": texture_ice, "plate": texture_plate}


# ---------------------------------------------------------------------------------------------------------
# Backdrops


def wave_backdrop(ctx, b):
    pts = ctx.levels.wave(b["x"][0], b["x"][1], b["step"], b["base"], b["amp"], ctx.rng, b.get("phase", 0.0))
    out = [ctx.backdrop(b["name"], pts, b["color"], b["z"], b["depth"], y=b.get("y", 0.0),
                        texture=b.get("texture", "patches"), scale=b.get("scale", 0.08))]
    ctx.course.__dict__.setdefault("backdrop_lines", {})[b["name"]] = pts
    return out


def night_sky(ctx, b):
    """A far wall of stars behind everything, unlit, so the sky reads as night over any horizon."""
    x0, x1 = b["x"]
    width, height = x1 - x0, b.get("height", 420.0)
    return [obj(b.get("name", "NightSky"), pos=((x0 + x1) / 2, b.get("y", 120.0), b.get("z", 420.0)), components=[
        mesh("Box", b["color"], size=[width, height, 1.0], texture=tex("stars"),
             textureScale=[width * b.get("scale", 0.012), height * b.get("scale", 0.012)], unlit=True,
             castShadows=False, receiveShadows=False)])] + moon(b)


def moon(b):
    if "moon" not in b:
        return []
    x, y, r = b["moon"]
    return [obj(b.get("name", "NightSky") + "Moon", pos=(x, y, b.get("z", 420.0) - 5), components=[
        mesh("Sphere", b.get("moonColor", [0.95, 0.95, 0.88, 1]), radius=r, segments=32, unlit=True,
             emission=[0.4, 0.4, 0.36], castShadows=False, receiveShadows=False)])]


def skyline(ctx, b):
    """Tower blocks with lit windows: unlit boxes so the windows glow at night; a few roof beacons."""
    rng = random.Random(b.get("seed", b["name"]))
    x, x1 = b["x"]
    towers = []
    i = 0
    while x < x1:
        w = rng.uniform(*b.get("width", (10, 24)))
        h = rng.uniform(*b.get("tall", (18, 60)))
        tint = rng.choice(b["colors"])
        z = b["z"] + rng.uniform(-6, 6)
        towers.append(obj(f"Tower{i}", pos=(x + w / 2, h / 2 - 2, z), components=[
            mesh("Box", tint, size=[w, h, 10], texture=tex("windows"), textureScale=[w / 14, h / 28], unlit=True,
                 castShadows=False, receiveShadows=False)]))
        if rng.random() < 0.35:
            towers.append(obj(f"Beacon{i}", pos=(x + w / 2, h - 1.4, z - 5.2), components=[
                mesh("Sphere", [1, 0.2, 0.25, 1], radius=0.6, emission=[4, 0.5, 0.6], unlit=True,
                     castShadows=False)]))
        x += w + rng.uniform(*b.get("gap", (1, 6)))
        i += 1
    return [obj(b["name"], children=towers)]


def ridges(ctx, b):
    """Sharp ice ridges with bright edges (a peak line and a thin cap along it)."""
    rng = random.Random(b.get("seed", b["name"]))
    x, x1 = b["x"]
    pts = []
    while x < x1:
        rise = rng.uniform(8, 18)
        pts += [(x, rng.uniform(*b["low"])), (x + rise, rng.uniform(*b["high"]))]
        x += rise + rng.uniform(8, 18)
    out = [ctx.backdrop(b["name"], pts, b["color"], b["z"], b["depth"], texture=b.get("texture", "ice"),
                        scale=b.get("scale", 0.06))]
    if "cap" in b:
        # Each peak's cap follows both slopes a quarter of the way down to the troughs either side.
        caps = []
        for i in range(1, len(pts) - 1, 2):
            (xa, ya), (xp, yp), (xb, yb) = pts[i - 1], pts[i], pts[i + 1]
            caps.append(track(f"Cap{i // 2}", [(xp - (xp - xa) * 0.25, yp - (yp - ya) * 0.25), (xp, yp + 0.2),
                                                (xp + (xb - xp) * 0.25, yp - (yp - yb) * 0.25)], b["cap"], depth=2,
                              z=b["z"] - b["depth"] / 2 - 1, thickness=0.6, shadows=False))
        out.append(obj(b["name"] + "Caps", children=caps))
    return out


def chimneys(ctx, b):
    """Factory halls with saw-tooth roofs and tall chimneys, each chimney topped with a warm glow."""
    rng = random.Random(b.get("seed", b["name"]))
    x, x1 = b["x"]
    parts = []
    i = 0
    while x < x1:
        w, h = rng.uniform(20, 40), rng.uniform(10, 22)
        z = b["z"] + rng.uniform(-4, 4)
        parts.append(obj(f"Hall{i}", pos=(x + w / 2, h / 2 - 1, z), components=[
            mesh("Box", b["hall"], size=[w, h, 16], texture=tex("plate"), textureScale=[w / 8, h / 8],
                 castShadows=False)]))
        teeth = int(w / 6)
        for k in range(teeth):
            parts.append(obj(f"Roof{i}_{k}", pos=(x + 3 + k * 6, h + 1.2, z), rot=(0, 0, 24), components=[
                mesh("Box", b["roof"], size=[6.4, 0.6, 16], castShadows=False)]))
        if rng.random() < 0.7:
            ch = rng.uniform(28, 48)
            cx = x + rng.uniform(4, w - 4)
            parts.append(obj(f"Chimney{i}", pos=(cx, ch / 2, z + 4), components=[
                mesh("Cylinder", b["chimney"], radius=1.6, height=ch, segments=14, castShadows=False)]))
            parts.append(obj(f"Band{i}", pos=(cx, ch - 3, z + 4), components=[
                mesh("Cylinder", [0.85, 0.15, 0.1, 1], radius=1.65, height=1.2, segments=14, castShadows=False)]))
            parts.append(obj(f"Glow{i}", pos=(cx, ch + 0.3, z + 4), components=[
                mesh("Sphere", [1, 0.5, 0.15, 1], radius=1.5, emission=[3.5, 1.3, 0.3], unlit=True,
                     castShadows=False)]))
        x += w + rng.uniform(4, 14)
        i += 1
    return [obj(b["name"], children=parts)]


def planet(ctx, b):
    """A big planet and its ring hanging in the far sky."""
    x, y, z, r = b["x"], b["y"], b["z"], b["radius"]
    return [obj(b.get("name", "Planet"), pos=(x, y, z), children=[
        obj("Globe", components=[mesh("Sphere", b["color"], radius=r, segments=32, emission=b.get("emission", [0.2, 0.2, 0.3]),
                                      castShadows=False)]),
        obj("Ring", rot=(72, 0, 18), components=[mesh("Cylinder", b.get("ring", [0.8, 0.7, 0.6, 1]), radius=r * 1.7,
                                                      height=0.4, segments=40, unlit=True, castShadows=False)])])]


def floor(ctx, b):
    """A flat dark apron between the verges and the backdrop, so no sky shows under the scenery."""
    x0, x1 = b["x"]
    return [track(b["name"], [(x0, 0), (x1, 0)], b["color"], depth=b["depth"], z=b["z"], y=b.get("y", -0.3),
                  thickness=1.0, shadows=False, texture=tex(b.get("texture", "grain")),
                  textureScale=[b.get("scale", 0.1), b.get("scale", 0.1)])]


BACKDROPS = {"floor": floor, "wave": wave_backdrop, "night_sky": night_sky, "skyline": skyline, "ridges": ridges,
             "chimneys": chimneys, "planet": planet}


# ---------------------------------------------------------------------------------------------------------
# Scenery


def scatter(ctx, s, avoid):
    """Scenery made here (not a prefab file): street lamps, ice crystals, barrels, girders."""
    make = SCATTER[s["prefab"]]
    rng = ctx.rng
    out = []
    x0, x1 = s.get("x", [ctx.course.ground[0][0] + 10, ctx.course.ground[-1][0] - 10])
    for i in range(s["count"]):
        for _ in range(20):
            x = rng.uniform(x0, x1)
            if not any(a <= x <= b for a, b in avoid):
                break
        z = rng.uniform(*s["z"])
        sc = rng.uniform(*s["scale"])
        base = ctx.height(x) - 0.05 if "on" not in s else ctx.levels.surface(ctx.course.backdrop_lines[s["on"]])(x)
        o = make(rng, s)
        o["name"] = f"{o['name']}{s.get('first', 0) + i}"
        o["position"] = [round(x, 3), round(base, 3), round(z, 3)]
        o["rotation"] = [0, round(rng.uniform(-25, 25) if s.get("turn", True) else 0, 2), 0]
        o["scale"] = round(sc, 3)
        out.append(o)
    return out


def street_lamp(rng, s):
    glow = s.get("glow", [1, 0.8, 0.45, 1])
    return obj("Lamp", children=[
        obj("Pole", pos=(0, 2.5, 0), components=[mesh("Cylinder", [0.2, 0.21, 0.24, 1], radius=0.09, height=5.0)]),
        obj("Arm", pos=(-0.5, 4.95, 0), components=[mesh("Box", [0.2, 0.21, 0.24, 1], size=[1.1, 0.1, 0.1])]),
        obj("Bulb", pos=(-1.0, 4.8, 0), components=[mesh("Sphere", glow, radius=0.25,
                                                         emission=[glow[0] * 4, glow[1] * 4, glow[2] * 4],
                                                         unlit=True, castShadows=False)])])


def neon_sign(rng, s):
    color = rng.choice(s["colors"])
    w, h = rng.uniform(2, 4), rng.uniform(0.8, 1.6)
    return obj("Neon", children=[
        obj("Post", pos=(0, 1.5, 0.1), components=[mesh("Box", DARK, size=[0.15, 3.0, 0.15])]),
        obj("Panel", pos=(0, 3.0 + h / 2, 0), components=[
            mesh("Box", color, size=[w, h, 0.12], emission=[color[0] * 0.5, color[1] * 0.5, color[2] * 0.5], unlit=True,
                 castShadows=False)])])


def crystal(rng, s):
    color = s.get("color", [0.6, 0.85, 1, 1])
    parts = []
    for k in range(rng.randint(2, 4)):
        h = rng.uniform(1.0, 3.2)
        parts.append(obj(f"Shard{k}", pos=(rng.uniform(-0.6, 0.6), h * 0.4, rng.uniform(-0.4, 0.4)),
                         rot=(rng.uniform(-18, 18), rng.uniform(0, 90), rng.uniform(-18, 18)), components=[
                             mesh("Box", color, size=[0.35, h, 0.35], smoothness=0.95,
                                  emission=[color[0] * 0.35, color[1] * 0.45, color[2] * 0.6])]))
    return obj("Crystal", children=parts)


def ice_spire(rng, s):
    h = rng.uniform(6, 14)
    return obj("Spire", children=[obj("Body", pos=(0, h / 2, 0), rot=(0, 45, 0), components=[
        mesh("Cylinder", s.get("color", [0.78, 0.9, 0.98, 1]), radius=rng.uniform(0.8, 1.6), height=h, segments=6,
             smoothness=0.9)])])


def barrel(rng, s):
    color = rng.choice(s.get("colors", [[0.75, 0.2, 0.12, 1], [0.2, 0.35, 0.6, 1], [0.85, 0.65, 0.1, 1]]))
    return obj("Barrel", children=[obj("Drum", pos=(0, 0.6, 0), components=[
        mesh("Cylinder", color, radius=0.45, height=1.2, segments=14, smoothness=0.5)])])


def girder(rng, s):
    h = rng.uniform(5, 9)
    parts = [obj(f"Leg{k}", pos=(dx, h / 2, 0), components=[mesh("Box", s.get("color", [0.85, 0.5, 0.1, 1]),
                                                                   size=[0.3, h, 0.3])]) for k, dx in enumerate((-1.5, 1.5))]
    parts.append(obj("Top", pos=(0, h, 0), components=[mesh("Box", s.get("color", [0.85, 0.5, 0.1, 1]),
                                                           size=[3.6, 0.4, 0.4])]))
    for k in range(int(h / 1.6)):
        parts.append(obj(f"Brace{k}", pos=(0, 0.8 + k * 1.6, 0), rot=(0, 0, 38 if k % 2 else -38), components=[
            mesh("Box", s.get("color", [0.85, 0.5, 0.1, 1]), size=[3.4, 0.12, 0.12])]))
    return obj("Girder", children=parts)


def radar(rng, s):
    return obj("Radar", children=[
        obj("Mast", pos=(0, 2, 0), components=[mesh("Cylinder", [0.8, 0.8, 0.82, 1], radius=0.2, height=4)]),
        obj("Dish", pos=(0, 4.6, 0), rot=(0, 0, 35), components=[
            mesh("Cylinder", [0.92, 0.92, 0.95, 1], radius=1.8, height=0.2, segments=20, smoothness=0.7)])])


SCATTER = {"cc_lamp": street_lamp, "cc_neon": neon_sign, "cc_crystal": crystal, "cc_spire": ice_spire,
           "cc_barrel": barrel, "cc_girder": girder, "cc_radar": radar}


def scenery_none(ctx, s):
    return []


def cave_roof(ctx, s):
    """The roof of each cave: a slab whose underside follows the ground `above` metres up, with icicles
    hanging from it; drawn only, and casting no shadow, so the caves stay lit like ice does."""
    out = []
    rng = random.Random("roof")
    for i, (x0, x1) in enumerate(s["spans"]):
        n = max(2, int((x1 - x0) / 6))
        pts = [(x0 + (x1 - x0) * k / n, ctx.height(x0 + (x1 - x0) * k / n) + s["above"] + s["thickness"] +
                rng.uniform(-0.8, 0.8)) for k in range(n + 1)]
        out.append(track(f"CaveRoof{i}", pts, s["color"], depth=s["depth"], z=s["z"], thickness=s["thickness"],
                         shadows=False, texture=tex("ice"), textureScale=[0.08, 0.08]))
        icicles = []
        for k in range(int((x1 - x0) / 2.5)):
            x = rng.uniform(x0 + 2, x1 - 2)
            ln = rng.uniform(0.8, 3.0)
            y = ctx.height(x) + s["above"] - ln / 2 + 0.3
            icicles.append(obj(f"Icicle{k}", pos=(x, y, rng.uniform(-2.0, 14.0)), components=[
                mesh("Cylinder", s.get("icicle", [0.75, 0.9, 1.0, 1]), radius=rng.uniform(0.12, 0.3), height=ln,
                     segments=5, smoothness=0.95, emission=[0.12, 0.2, 0.3], castShadows=False)]))
        out.append(obj(f"CaveIcicles{i}", children=icicles))
    return out


SCENERY = {"cave_roof": cave_roof}


# ---------------------------------------------------------------------------------------------------------
# Pieces


def block(ctx, p):
    """A plain block: scenery, a wall or a platform (`collider`, `tag`), `size` in metres, centred at x."""
    size = p["size"]
    y = ctx.y_of(p) + (size[1] / 2 if "y" not in p else 0.0)
    comps = [mesh("Box", p["color"], size=size, **p.get("look", {}))]
    if p.get("collider"):
        comps.append(box_collider(size, trigger=p.get("trigger", False)))
    return [obj(p["name"], tag=p.get("tag"), pos=(p["x"], y, p.get("z", 0.0)), rot=p.get("rot"), components=comps)]


def laser_pit(ctx, p):
    """A pit floored with red laser bars that end the run, and the catcher that keeps anyone from sitting in it."""
    x0, x1, floor = p["from"], p["to"], p["floor"]
    color = p.get("color", [1, 0.12, 0.2, 1])
    style = p.get("style", "laser")
    bars = []
    if style == "laser":
        n = int((x1 - x0) / 1.1)
        for i in range(n):
            bars.append(obj(f"Beam{i}", pos=(-(x1 - x0) / 2 + 0.55 + i * 1.1, 0.25, 0), components=[
                mesh("Box", color, size=[0.12, 0.5, TRACK_DEPTH + 1], emission=[color[0] * 5, color[1] * 5, color[2] * 5],
                     unlit=True, castShadows=False)]))
    elif style == "shards":
        rng = random.Random(p["name"])
        n = int((x1 - x0) / 0.8)
        for i in range(n):
            for k, z in enumerate((-1.7, -0.5, 0.7, 1.8)):
                h = rng.uniform(0.7, 1.5)
                bars.append(obj(f"Shard{i}_{k}", pos=(-(x1 - x0) / 2 + 0.4 + i * 0.8 + rng.uniform(-0.2, 0.2), h / 2, z),
                                rot=(rng.uniform(-12, 12), 45, rng.uniform(-12, 12)), components=[
                                    mesh("Cylinder", color, radius=0.22, height=h, segments=4, smoothness=0.95,
                                         emission=[color[0] * 0.3, color[1] * 0.4, color[2] * 0.5])]))
    else:  # molten: a glowing pool across the pit floor
        bars.append(obj("Melt", pos=(0, 0.3, 3.5), components=[
            mesh("Box", color, size=[x1 - x0, 0.6, 12], emission=[color[0] * 3, color[1] * 3, color[2] * 3], unlit=True,
                 castShadows=False)]))
    if style != "shards":
        bars.append(obj("Glow", pos=(0, 1.2, -2), components=[
            {"type": "Light", "fields": {"type": "Point", "color": color[:3], "intensity": 3, "range": (x1 - x0) + 4}}]))
    catcher = ctx.levels.pit_catcher(tuple(p["opening"]), floor, ((x0 + x1) / 2, floor))
    return [obj(p["name"], tag="Die", pos=((x0 + x1) / 2, floor, 0), components=[
        box_collider([x1 - x0, 0.8, TRACK_DEPTH], center=(0, 0.1, 0))], children=[*bars, catcher])]


def party_lights(ctx, p):
    """Flashing coloured lights over a stretch, each jumping about and changing colour on its own beat."""
    out = []
    for i, x in enumerate(p["at"]):
        out.append(prefab(HAZARDS + "party_light.json", name=f"{p.get('name', 'PartyLight')}{i}",
                          pos=(x, ctx.height(x) + p.get("dy", 6.0), p.get("z", 1.0)),
                          components=[{"type": "PointLightAnim", "fields": {"timeLimit": p.get("beats", [0.5])[i % len(p.get("beats", [0.5]))]}}]))
    return out


def crate_drop(ctx, p):
    """Crates hung over the back verge; the rider passing the trigger switches their gravity on and they tumble
    down behind the track."""
    name = p.get("name", "CrateDrop")
    x, z = p["x"], p.get("z", 4.2)
    base = ctx.height(x)
    crates = []
    for i in range(p.get("count", 4)):
        cx = x + p.get("ahead", 6.0) + 1.25 * i
        crates.append(obj(f"{name}Crate{i}", pos=(cx, base + p.get("hang", 5.0) + 0.4 * (i % 2), z), components=[
            {"type": "Rigidbody", "fields": {"mass": 6, "useGravity": False, "isKinematic": False, "constraints": 8}},
            box_collider([1.1, 1.1, 1.1]),
            mesh("Box", p.get("color", [0.7, 0.5, 0.26, 1]), size=[1.1, 1.1, 1.1], texture=tex("planks"))]))
    beam = obj(f"{name}Beam", pos=(x + p.get("ahead", 6.0) + 1.25 * (len(crates) - 1) / 2, base + p.get("hang", 5.0) + 1.6, z),
               components=[mesh("Box", DARK, size=[1.25 * len(crates) + 1, 0.25, 0.3])])
    trigger = obj(name, pos=(x, base, 0), components=[
        box_collider([0.8, 3.0, TRACK_DEPTH], center=(0, 1.5, 0), trigger=True),
        {"type": "RigidBodySet", "fields": {"obj": [c["name"] for c in crates], "Gravity": True}}])
    return [trigger, beam, *crates]


def shutter(ctx, p):
    """A deadly shutter across the track that rolls up as the rider comes near (NewPos on a trigger ahead)."""
    name = p.get("name", "Shutter")
    x, base = p["x"], ctx.height(p["x"])
    h = p.get("height", 5.0)
    door = obj(f"{name}Door", tag="Die", pos=(x, base + h / 2, 0), components=[
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
        box_collider([0.5, h, TRACK_DEPTH]),
        mesh("Box", p.get("color", [0.85, 0.6, 0.1, 1]), size=[0.5, h, TRACK_DEPTH + 0.6], texture=tex("plate"),
             textureScale=[TRACK_DEPTH / 2, h / 2]),
        {"type": "AudioSource", "fields": {"clip": p.get("sound", "sounds/tyre_metal.ogg"), "playOnAwake": False,
                                           "volume": 0.7}}])
    frame = [obj(f"{name}Post{s}", pos=(x, base + (h + 2) / 2, zz), components=[
        mesh("Box", DARK, size=[0.7, h + 2, 0.5])]) for s, zz in (("F", -TRACK_DEPTH / 2 - 0.6), ("B", TRACK_DEPTH / 2 + 0.6))]
    frame.append(obj(f"{name}Lintel", pos=(x, base + h + 2.2, 0), components=[
        mesh("Box", DARK, size=[0.9, 0.6, TRACK_DEPTH + 1.8])]))
    lamp = [0.2, 1, 0.3, 1]
    frame.append(obj(f"{name}Lamp", pos=(x - 0.5, base + h + 2.2, -TRACK_DEPTH / 2 - 0.6), components=[
        mesh("Sphere", lamp, radius=0.25, emission=[0.6, 3, 0.8], unlit=True)]))
    ahead = p.get("trigger", 40.0)
    # Tall, so that a rider flying over the trigger's spot opens the shutter all the same.
    trigger = obj(name, pos=(x - ahead, ctx.height(x - ahead), 0), components=[
        box_collider([0.8, 40.0, TRACK_DEPTH], center=(0, 18.0, 0), trigger=True),
        {"type": "NewPos", "fields": {"obj": f"{name}Door", "pos": [x, base + h / 2 + h + 1.5, 0], "PosTime": p.get("time", 1.0),
                                      "isMove": True, "PlayAudio": True}}])
    return [trigger, door, *frame]


def drop_hammer(ctx, p):
    """A steam hammer that slams onto the track just behind the rider (NewPos on a trigger past it)."""
    name = p.get("name", "Hammer")
    x, base = p["x"], ctx.height(p["x"])
    up, down = base + p.get("up", 6.5), base + 0.9
    head = obj(f"{name}Head", tag="Die", pos=(x, up, 0), components=[
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
        box_collider([2.4, 1.8, TRACK_DEPTH]),
        mesh("Box", [0.3, 0.3, 0.33, 1], size=[2.4, 1.8, TRACK_DEPTH], smoothness=0.6, texture=tex("plate"),
             textureScale=[1.2, 0.9]),
        {"type": "AudioSource", "fields": {"clip": "sounds/impact.ogg", "playOnAwake": False, "volume": 0.8}}],
        children=[obj("Stripe", pos=(0, -0.7, -TRACK_DEPTH / 2 - 0.02), components=[
            mesh("Box", [0.95, 0.75, 0.1, 1], size=[2.4, 0.3, 0.04])])])
    frame = [obj(f"{name}Column{s}", pos=(x, base + 5, zz), components=[mesh("Box", [0.85, 0.5, 0.1, 1], size=[0.6, 10, 0.6])])
             for s, zz in (("F", -TRACK_DEPTH / 2 - 0.7), ("B", TRACK_DEPTH / 2 + 0.7))]
    frame.append(obj(f"{name}Crown", pos=(x, base + 10.2, 0), components=[
        mesh("Box", [0.85, 0.5, 0.1, 1], size=[3.2, 0.8, TRACK_DEPTH + 2.4])]))
    past = p.get("trigger", 4.0)
    trigger = obj(name, pos=(x + past, ctx.height(x + past), 0), components=[
        box_collider([0.8, 4.0, TRACK_DEPTH], center=(0, 2.0, 0), trigger=True),
        {"type": "NewPos", "fields": {"obj": f"{name}Head", "pos": [x, down, 0], "PosTime": p.get("time", 0.35),
                                      "isMove": True, "PlayAudio": True}}])
    return [trigger, head, *frame]


def gantry(ctx, p):
    """The launch tower beside the pad: a lattice tower with red lamps and a swing arm."""
    x, base = p["x"], ctx.height(p["x"])
    h = p.get("height", 30.0)
    white, red = [0.9, 0.9, 0.92, 1], [0.85, 0.15, 0.12, 1]
    parts = [obj(f"Leg{k}", pos=(dx, h / 2, dz), components=[mesh("Box", red, size=[0.4, h, 0.4])])
             for k, (dx, dz) in enumerate(((-1.6, -1.6), (1.6, -1.6), (-1.6, 1.6), (1.6, 1.6)))]
    for k in range(int(h / 3)):
        parts.append(obj(f"Ring{k}", pos=(0, 1.5 + 3 * k, -1.6), rot=(0, 0, 40 if k % 2 else -40), components=[
            mesh("Box", white, size=[4.2, 0.15, 0.15])]))
    parts.append(obj("Lamp", pos=(0, h + 0.5, 0), components=[
        mesh("Sphere", [1, 0.15, 0.1, 1], radius=0.5, emission=[5, 0.6, 0.4], unlit=True)]))
    parts.append(obj("Arm", pos=(4.5, h * 0.55, 0), components=[mesh("Box", white, size=[7, 0.5, 0.8])]))
    return [obj(p.get("name", "Gantry"), pos=(x, base, p.get("z", 8.0)), children=parts)]


def spaceship_segment(ctx, p):
    """The launch pad, the ship waiting on it, the flight band between the two limits, the asteroids and the
    finish hung in the sky at the end of the flight. The ship rides at 6 m/s; the finish volume stands
    across the whole band so the rider's body flies through it."""
    x, base = p["x"], ctx.height(p["x"])
    lift = p["lift"]  # [dx, y] of the lift-off point from the pad
    band = p["band"]  # [bottom, top] of the flight band, world y
    flight = p["flight"]  # [x0, x1] of the limit volumes
    out = [prefab(HAZARDS + "spaceship.json", name="Spaceship", pos=(x, base + 0.45, 0), components=[
        {"type": "ShipControl", "fields": {"Pos": [x + lift[0], lift[1], 0], "Cam1": "Main Camera",
                                           "BikeControl": "RideControls", "BikeControl2": p.get("hide", "Gantry")}}])]
    length = flight[1] - flight[0]
    mid = flight[0] + length / 2
    out += [prefab(HAZARDS + "ship_limit_up.json", name="LimitUp", pos=(mid, band[1] + 3, 0), scale=(length, 1, 1)),
            prefab(HAZARDS + "ship_limit_down.json", name="LimitDown", pos=(mid, band[0] - 3, 0), scale=(length, 1, 1))]
    for i, (ax, ay) in enumerate(p["asteroids"]):
        out.append(prefab(HAZARDS + "space_object.json", name=f"Asteroid{i}", pos=(ax, ay, 0),
                          scale=p.get("asteroidScale", 1.0)))
    return out


def sky_finish(ctx, p):
    """The finish arch hung at flight height: the volume tagged "Finish" stretched over the flight band."""
    x, y0, y1 = p["x"], p["band"][0], p["band"][1]
    h = y1 - y0 + 4
    return [prefab("prefabs/level/finish_arch.json", name="Finish", pos=(x, y0 - 2, 0), scale=(1, h / 4.8, 1))]


def ice_arch(ctx, p):
    """Arches of ice over the track, the mouths of the caves, with icicles hanging from each lintel."""
    out = []
    ice, deep = p.get("color", [0.72, 0.88, 0.98, 1]), p.get("deep", [0.45, 0.68, 0.9, 1])
    rng = random.Random(p.get("name", "IceArch"))
    for i, x in enumerate(p["at"]):
        base = ctx.height(x)
        h = p.get("height", 11.0)
        # Only the back wall stands: a pillar on the camera's side would hide the rider.
        parts = [obj("Pillar", pos=(0, h / 2, TRACK_DEPTH / 2 + 2.2), components=[
            mesh("Box", deep, size=[3.2, h, 2.4], texture=tex("ice"), textureScale=[1, h / 3], smoothness=0.9)])]
        parts.append(obj("Overhang", pos=(0, h + 0.8, 1.0), rot=(0, 0, rng.uniform(-6, 6)), components=[
            mesh("Box", ice, size=[6.0, 1.8, TRACK_DEPTH + 3.0], texture=tex("ice"), textureScale=[2, 1],
                 smoothness=0.9)]))
        for k in range(7):
            ln = rng.uniform(0.8, 2.6)
            parts.append(obj(f"Icicle{k}", pos=(rng.uniform(-2.6, 2.6), h - ln / 2, -TRACK_DEPTH / 2 + 0.6 + k * 0.9),
                             components=[mesh("Cylinder", ice, radius=0.16, height=ln, segments=5, smoothness=0.95,
                                              emission=[0.1, 0.18, 0.28])]))
        out.append(obj(f"{p.get('name', 'IceArch')}{i}", pos=(x, base, 0), children=parts))
    return out


PIECES = {"ice_arch": ice_arch, "block": block, "laser_pit": laser_pit, "party_lights": party_lights, "crate_drop": crate_drop,
          "shutter": shutter, "drop_hammer": drop_hammer, "gantry": gantry, "spaceship_segment": spaceship_segment,
          "sky_finish": sky_finish}


def finish_scene(ctx, scene):
    """Scene-wide touches a theme asks for: the music and how far the camera sees."""
    for o in scene["objects"]:
        if o.get("name") == "MUSIC" and "music" in ctx.theme:
            o["components"][0]["fields"]["clip"] = ctx.theme["music"]
        if o.get("name") == "Ground" and "track_texture" in ctx.theme:
            o["components"][0]["fields"]["texture"] = tex(ctx.theme["track_texture"])
        if o.get("name") == "Main Camera" and "farClip" in ctx.theme:
            o["children"][0]["components"][0]["fields"]["farClipPlane"] = ctx.theme["farClip"]
