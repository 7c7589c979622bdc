"""Course kinds of levels 12-15: the night city, the glacier caves, the steel works and the launch site with
its flight into space. Backdrop layers (star wall, skyline, ice ridges, factory halls, a ringed planet, a dark
apron), scenery made here rather than from prefab files (street lamps, neon signs, ice crystals and spires,
barrels, girders, radar dishes), deadly pits (laser, ice shards, molten steel), props that react to the rider
(crates let fall, a rolling shutter, a drop hammer, party lights) and the spaceship segment. Heights come
from the course's ground line unless an entry gives `y` or `dy`."""
import random

import level_textures
from course_kinds import CourseError, kind, need
from level_course import backdrop, surface
from level_json import TRACK_DEPTH, box_collider, mesh, obj, pit_catcher, prefab, track
from level_textures import TEX, grey, noise, tex

HAZARDS = "prefabs/hazards/"
DARK = [0.16, 0.17, 0.2, 1]


def height_at(course, entry, x):
    if "y" in entry:
        return entry["y"]
    return course.height(x) + entry.get("dy", 0.0)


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
# Written by tools/make-levels with the builtin textures (after them, so their seeds stay as they were).
for _name, _build in TEXTURES.items():
    level_textures.TEXTURES.setdefault(_name, _build)


# ---------------------------------------------------------------------------------------------------------
# Backdrop layers; each returns its base line (for scatter standing on it) and its objects.

LAYER = ("name", "color", "z", "depth", "y")


def flat_line(entry):
    x0, x1 = entry["x"]
    return [(x0, entry.get("y", 0.0)), (x1, entry.get("y", 0.0))]


@kind("star_wall", keys=(*LAYER, "x", "height", "scale", "moon", "moonColor"), layer=True)
def _star_wall(course, entry, where):
    """A far wall of stars behind everything, unlit, so the sky reads as night over any horizon; a moon on it."""
    x0, x1 = need(entry, "x", where)
    width, height = x1 - x0, entry.get("height", 420.0)
    z, scale = need(entry, "z", where), entry.get("scale", 0.012)
    name = need(entry, "name", where)
    out = [obj(name, pos=((x0 + x1) / 2, entry.get("y", 120.0), z), components=[
        mesh("Box", need(entry, "color", where), size=[width, height, 1.0], texture=tex("stars"),
             textureScale=[width * scale, height * scale], unlit=True, castShadows=False, receiveShadows=False)])]
    if "moon" in entry:
        mx, my, r = entry["moon"]
        out.append(obj(name + "Moon", pos=(mx, my, z - 5), components=[
            mesh("Sphere", entry.get("moonColor", [0.95, 0.95, 0.88, 1]), radius=r, segments=32, unlit=True,
                 emission=[0.4, 0.4, 0.36], castShadows=False, receiveShadows=False)]))
    return [(x0, 0.0), (x1, 0.0)], out


@kind("city_skyline", keys=(*LAYER, "x", "tall", "width", "gap", "colors", "seed"), layer=True)
def _skyline(course, entry, where):
    """Tower blocks with lit windows: unlit boxes so the windows glow at night; a few red roof beacons."""
    name = need(entry, "name", where)
    rng = random.Random(entry.get("seed", name))
    x, x1 = need(entry, "x", where)
    z0 = need(entry, "z", where)
    towers = []
    i = 0
    while x < x1:
        w = rng.uniform(*entry.get("width", (10, 24)))
        h = rng.uniform(*entry.get("tall", (18, 60)))
        tint = rng.choice(need(entry, "colors", where))
        z = z0 + rng.uniform(-6, 6)
        towers.append(obj(f"Tower{i}", pos=(x + w / 2, h / 2 - 2, z), components=[
            mesh("Box", tint, size=[w, h, 10], texture=tex("windows"), textureScale=[w / 14, h / 28], unlit=True,
                 castShadows=False, receiveShadows=False)]))
        if rng.random() < 0.35:
            towers.append(obj(f"Beacon{i}", pos=(x + w / 2, h - 1.4, z - 5.2), components=[
                mesh("Sphere", [1, 0.2, 0.25, 1], radius=0.6, emission=[4, 0.5, 0.6], unlit=True, castShadows=False)]))
        x += w + rng.uniform(*entry.get("gap", (1, 6)))
        i += 1
    return flat_line(entry), [obj(name, children=towers)]


@kind("ice_ridges", keys=(*LAYER, "x", "low", "high", "cap", "texture", "scale", "seed"), layer=True)
def _ridges(course, entry, where):
    """Sharp ridges of ice (troughs `low`, peaks `high` metres), each peak with a bright cap."""
    name = need(entry, "name", where)
    rng = random.Random(entry.get("seed", name))
    x, x1 = need(entry, "x", where)
    z, depth = need(entry, "z", where), need(entry, "depth", where)
    pts = []
    while x < x1:
        rise = rng.uniform(8, 18)
        pts += [(x, rng.uniform(*need(entry, "low", where))), (x + rise, rng.uniform(*need(entry, "high", where)))]
        x += rise + rng.uniform(8, 18)
    out = [backdrop(name, pts, need(entry, "color", where), z=z, depth=depth, texture=entry.get("texture", "ice"),
                    scale=entry.get("scale", 0.06))]
    if "cap" in entry:
        # Each cap follows both slopes of its peak a quarter of the way down to the troughs either side.
        caps = []
        for i in range(1, len(pts) - 1, 2):
            (xa, ya), (xp, yp), (xb, yb) = pts[i - 1], pts[i], pts[i + 1]
            caps.append(track(f"Cap{i // 2}", [(xp - (xp - xa) * 0.25, yp - (yp - ya) * 0.25), (xp, yp + 0.2),
                                                (xp + (xb - xp) * 0.25, yp - (yp - yb) * 0.25)], entry["cap"], depth=2,
                              z=z - depth / 2 - 1, thickness=0.6, shadows=False))
        out.append(obj(name + "Caps", children=caps))
    return pts, out


@kind("factory_halls", keys=(*LAYER, "x", "hall", "roof", "chimney", "seed"), layer=True)
def _halls(course, entry, where):
    """Factory halls with saw-tooth roofs and tall chimneys, each chimney banded red and glowing at the top."""
    name = need(entry, "name", where)
    rng = random.Random(entry.get("seed", name))
    x, x1 = need(entry, "x", where)
    z0 = need(entry, "z", where)
    hall, roof, chimney = need(entry, "hall", where), need(entry, "roof", where), need(entry, "chimney", where)
    parts = []
    i = 0
    while x < x1:
        w, h = rng.uniform(20, 40), rng.uniform(10, 22)
        z = z0 + rng.uniform(-4, 4)
        parts.append(obj(f"Hall{i}", pos=(x + w / 2, h / 2 - 1, z), components=[
            mesh("Box", hall, size=[w, h, 16], texture=tex("plate"), textureScale=[w / 8, h / 8], castShadows=False)]))
        for k in range(int(w / 6)):
            parts.append(obj(f"Roof{i}_{k}", pos=(x + 3 + k * 6, h + 1.2, z), rot=(0, 0, 24), components=[
                mesh("Box", roof, size=[6.4, 0.6, 16], castShadows=False)]))
        if rng.random() < 0.7:
            ch = rng.uniform(28, 48)
            cx = x + rng.uniform(4, w - 4)
            parts += [
                obj(f"Chimney{i}", pos=(cx, ch / 2, z + 4), components=[
                    mesh("Cylinder", chimney, radius=1.6, height=ch, segments=14, castShadows=False)]),
                obj(f"Band{i}", pos=(cx, ch - 3, z + 4), components=[
                    mesh("Cylinder", [0.85, 0.15, 0.1, 1], radius=1.65, height=1.2, segments=14, castShadows=False)]),
                obj(f"Glow{i}", pos=(cx, ch + 0.3, z + 4), components=[
                    mesh("Sphere", [1, 0.5, 0.15, 1], radius=1.5, emission=[3.5, 1.3, 0.3], unlit=True,
                         castShadows=False)])]
        x += w + rng.uniform(4, 14)
        i += 1
    return flat_line(entry), [obj(name, children=parts)]


@kind("ringed_planet", keys=("name", "color", "z", "x", "y", "radius", "emission", "ring"), layer=True)
def _planet(course, entry, where):
    """A big planet and its ring hanging in the far sky."""
    x, y, r = need(entry, "x", where), need(entry, "y", where), need(entry, "radius", where)
    return [(x - r, y), (x + r, y)], [obj(need(entry, "name", where), pos=(x, y, need(entry, "z", where)), children=[
        obj("Globe", components=[mesh("Sphere", need(entry, "color", where), radius=r, segments=32,
                                      emission=entry.get("emission", [0.2, 0.2, 0.3]), castShadows=False)]),
        obj("Ring", rot=(72, 0, 18), components=[mesh("Cylinder", entry.get("ring", [0.8, 0.7, 0.6, 1]), radius=r * 1.7,
                                                      height=0.4, segments=40, unlit=True, castShadows=False)])])]


@kind("apron", keys=(*LAYER, "x", "texture", "scale"), layer=True)
def _apron(course, entry, where):
    """A flat ground between the verges and the backdrop, so no sky shows under the scenery."""
    points = flat_line(entry)
    scale = entry.get("scale", 0.1)
    return points, [track(need(entry, "name", where), points, need(entry, "color", where), depth=need(entry, "depth", where),
                          z=need(entry, "z", where), y=-0.3, thickness=1.0, shadows=False,
                          texture=tex(entry.get("texture", "grain")), textureScale=[scale, scale])]


# ---------------------------------------------------------------------------------------------------------
# Scenery made here


def street_lamp(rng, entry):
    glow = entry.get("glow", [1, 0.8, 0.45, 1])
    pole = [0.2, 0.21, 0.24, 1]
    return obj("Lamp", children=[
        obj("Pole", pos=(0, 2.5, 0), components=[mesh("Cylinder", pole, radius=0.09, height=5.0)]),
        obj("Arm", pos=(-0.5, 4.95, 0), components=[mesh("Box", pole, size=[1.1, 0.1, 0.1])]),
        obj("Bulb", pos=(-1.0, 4.8, 0), components=[mesh("Sphere", glow, radius=0.25,
                                                         emission=[glow[0] * 4, glow[1] * 4, glow[2] * 4],
                                                         unlit=True, castShadows=False)])])


def neon_sign(rng, entry):
    color = rng.choice(entry["colors"])
    w, h = rng.uniform(2, 4), rng.uniform(0.8, 1.6)
    return obj("Neon", children=[
        obj("Post", pos=(0, 1.5, 0.1), components=[mesh("Box", DARK, size=[0.15, 3.0, 0.15])]),
        obj("Panel", pos=(0, 3.0 + h / 2, 0), components=[
            mesh("Box", color, size=[w, h, 0.12], emission=[color[0] * 0.5, color[1] * 0.5, color[2] * 0.5],
                 unlit=True, castShadows=False)])])


def crystal(rng, entry):
    color = entry.get("color", [0.6, 0.85, 1, 1])
    parts = []
    for k in range(rng.randint(2, 4)):
        h = rng.uniform(1.0, 3.2)
        parts.append(obj(f"Shard{k}", pos=(rng.uniform(-0.6, 0.6), h * 0.4, rng.uniform(-0.4, 0.4)),
                         rot=(rng.uniform(-18, 18), rng.uniform(0, 90), rng.uniform(-18, 18)), components=[
                             mesh("Box", color, size=[0.35, h, 0.35], smoothness=0.95,
                                  emission=[color[0] * 0.35, color[1] * 0.45, color[2] * 0.6])]))
    return obj("Crystal", children=parts)


def ice_spire(rng, entry):
    h = rng.uniform(6, 14)
    return obj("Spire", children=[obj("Body", pos=(0, h / 2, 0), rot=(0, 45, 0), components=[
        mesh("Cylinder", entry.get("color", [0.78, 0.9, 0.98, 1]), radius=rng.uniform(0.8, 1.6), height=h, segments=6,
             smoothness=0.9)])])


def barrel(rng, entry):
    color = rng.choice(entry.get("colors", [[0.75, 0.2, 0.12, 1], [0.2, 0.35, 0.6, 1], [0.85, 0.65, 0.1, 1]]))
    return obj("Barrel", children=[obj("Drum", pos=(0, 0.6, 0), components=[
        mesh("Cylinder", color, radius=0.45, height=1.2, segments=14, smoothness=0.5)])])


def girder(rng, entry):
    color = entry.get("color", [0.85, 0.5, 0.1, 1])
    h = rng.uniform(5, 9)
    parts = [obj(f"Leg{k}", pos=(dx, h / 2, 0), components=[mesh("Box", color, size=[0.3, h, 0.3])])
             for k, dx in enumerate((-1.5, 1.5))]
    parts.append(obj("Top", pos=(0, h, 0), components=[mesh("Box", color, size=[3.6, 0.4, 0.4])]))
    for k in range(int(h / 1.6)):
        parts.append(obj(f"Brace{k}", pos=(0, 0.8 + k * 1.6, 0), rot=(0, 0, 38 if k % 2 else -38), components=[
            mesh("Box", color, size=[3.4, 0.12, 0.12])]))
    return obj("Girder", children=parts)


def radar(rng, entry):
    return obj("Radar", children=[
        obj("Mast", pos=(0, 2, 0), components=[mesh("Cylinder", [0.8, 0.8, 0.82, 1], radius=0.2, height=4)]),
        obj("Dish", pos=(0, 4.6, 0), rot=(0, 0, 35), components=[
            mesh("Cylinder", [0.92, 0.92, 0.95, 1], radius=1.8, height=0.2, segments=20, smoothness=0.7)])])


MADE = {"lamp": street_lamp, "neon": neon_sign, "crystal": crystal, "spire": ice_spire, "barrel": barrel,
        "girder": girder, "radar": radar}


@kind("kit_scatter", keys=("item", "count", "x", "z", "scale", "first", "on", "turn", "colors", "glow", "color"))
def _kit_scatter(course, entry, where):
    """Copies of a piece of scenery made here (`item`: lamp, neon, crystal, spire, barrel, girder, radar) at
    random along x and z; on the ground they keep out of the sections marked clear, `on` stands them on a
    backdrop layer. `turn` false keeps them facing the camera."""
    item = need(entry, "item", where)
    if item not in MADE:
        raise CourseError(f"{where}: no scenery item {item!r} (items: {', '.join(sorted(MADE))})")
    on = entry.get("on")
    if on is not None and on not in course.layers:
        raise CourseError(f"{where}: no backdrop layer named {on!r} to stand on")
    height = surface(course.layers[on]) if on is not None else (lambda x: course.height(x) - 0.05)
    avoid = () if on else course.clear
    rng = course.rng
    x0, x1 = need(entry, "x", where)
    out = []
    for i in range(need(entry, "count", where)):
        for _ in range(20):
            x = rng.uniform(x0, x1)
            if not any(a <= x <= b for a, b in avoid):
                break
        z = rng.uniform(*need(entry, "z", where))
        scale = rng.uniform(*need(entry, "scale", where))
        made = MADE[item](rng, entry)
        made["name"] = f"{made['name']}{entry.get('first', 0) + i}"
        made["position"] = [round(x, 3), round(height(x), 3), round(z, 3)]
        made["rotation"] = [0, round(rng.uniform(-25, 25), 2) if entry.get("turn", True) else 0, 0]
        made["scale"] = round(scale, 3)
        out.append(made)
    return out


@kind("cave_roof", keys=("spans", "above", "thickness", "z", "depth", "color", "icicle"))
def _cave_roof(course, entry, where):
    """The roof of each cave span: a slab whose underside follows the ground `above` metres up, with icicles
    hanging from it; drawn only, casting no shadow, so the caves stay lit the way ice is."""
    out = []
    rng = random.Random("roof")
    above, thickness = need(entry, "above", where), need(entry, "thickness", where)
    for i, (x0, x1) in enumerate(need(entry, "spans", where)):
        n = max(2, int((x1 - x0) / 6))
        xs = [x0 + (x1 - x0) * k / n for k in range(n + 1)]
        pts = [(x, course.height(x) + above + thickness + rng.uniform(-0.8, 0.8)) for x in xs]
        out.append(track(f"CaveRoof{i}", pts, need(entry, "color", where), depth=need(entry, "depth", where),
                         z=need(entry, "z", where), thickness=thickness, shadows=False, texture=tex("ice"),
                         textureScale=[0.08, 0.08]))
        icicles = []
        for k in range(int((x1 - x0) / 2.5)):
            x = rng.uniform(x0 + 2, x1 - 2)
            length = rng.uniform(0.8, 3.0)
            icicles.append(obj(f"Icicle{k}", pos=(x, course.height(x) + above - length / 2 + 0.3, rng.uniform(-2.0, 14.0)),
                               components=[mesh("Cylinder", entry.get("icicle", [0.75, 0.9, 1.0, 1]),
                                                radius=rng.uniform(0.12, 0.3), height=length, segments=5,
                                                smoothness=0.95, emission=[0.12, 0.2, 0.3], castShadows=False)]))
        out.append(obj(f"CaveIcicles{i}", children=icicles))
    return out


@kind("ice_arches", keys=("name", "at", "height", "color", "deep"))
def _ice_arches(course, entry, where):
    """The mouths of the caves: an ice pillar behind the track with an overhang and icicles over it. Nothing
    stands on the camera's side, where it would hide the rider."""
    out = []
    name = entry.get("name", "IceArch")
    ice, deep = entry.get("color", [0.72, 0.88, 0.98, 1]), entry.get("deep", [0.45, 0.68, 0.9, 1])
    rng = random.Random(name)
    h = entry.get("height", 11.0)
    for i, x in enumerate(need(entry, "at", where)):
        parts = [obj("Pillar", pos=(0, h / 2, TRACK_DEPTH / 2 + 2.2), components=[
            mesh("Box", deep, size=[3.2, h, 2.4], texture=tex("ice"), textureScale=[1, h / 3], smoothness=0.9)]),
            obj("Overhang", pos=(0, h + 0.8, 1.0), rot=(0, 0, rng.uniform(-6, 6)), components=[
                mesh("Box", ice, size=[6.0, 1.8, TRACK_DEPTH + 3.0], texture=tex("ice"), textureScale=[2, 1],
                     smoothness=0.9)])]
        for k in range(7):
            length = rng.uniform(0.8, 2.6)
            parts.append(obj(f"Icicle{k}", pos=(rng.uniform(-2.6, 2.6), h - length / 2, -TRACK_DEPTH / 2 + 0.6 + k * 0.9),
                             components=[mesh("Cylinder", ice, radius=0.16, height=length, segments=5, smoothness=0.95,
                                              emission=[0.1, 0.18, 0.28])]))
        out.append(obj(f"{name}{i}", pos=(x, course.height(x), 0), children=parts))
    return out


# ---------------------------------------------------------------------------------------------------------
# Pieces


@kind("glow_box", keys=("name", "x", "y", "dy", "z", "rot", "size", "color", "emission", "unlit", "collider", "tag"))
def _glow_box(course, entry, where):
    """A box standing on the line at x (a billboard, a sign, a pad), lit from within by `emission`."""
    size = need(entry, "size", where)
    x = need(entry, "x", where)
    fields = {"size": size}
    if "emission" in entry:
        fields["emission"] = entry["emission"]
    if entry.get("unlit"):
        fields["unlit"] = True
    components = [mesh("Box", need(entry, "color", where), **fields)]
    if entry.get("collider"):
        components.append(box_collider(size))
    return [obj(need(entry, "name", where), tag=entry.get("tag"), pos=(x, height_at(course, entry, x) + size[1] / 2,
                                                                          entry.get("z", 0.0)),
                rot=entry.get("rot"), components=components)]


@kind("hazard_pit", keys=("name", "style", "from", "to", "floor", "opening", "color"))
def _hazard_pit(course, entry, where):
    """A deadly pit floor (tag "Die"): `style` laser (glowing bars), shards (ice) or molten (a glowing pool),
    with the catcher that ends the run of anything that gets into the pit, so nobody can sit in it."""
    x0, x1, floor = need(entry, "from", where), need(entry, "to", where), need(entry, "floor", where)
    opening = need(entry, "opening", where)
    if not (isinstance(opening, list) and len(opening) == 3):
        raise CourseError(f"{where}: \"opening\" is [near lip x, far lip x, lower lip height]")
    name = need(entry, "name", where)
    color = entry.get("color", [1, 0.12, 0.2, 1])
    style = entry.get("style", "laser")
    parts = []
    if style == "laser":
        for i in range(int((x1 - x0) / 1.1)):
            parts.append(obj(f"Beam{i}", pos=(-(x1 - x0) / 2 + 0.55 + i * 1.1, 0.25, 0), components=[
                mesh("Box", color, size=[0.12, 0.5, TRACK_DEPTH + 1], emission=[c * 5 for c in color[:3]],
                     unlit=True, castShadows=False)]))
    elif style == "shards":
        rng = random.Random(name)
        for i in range(int((x1 - x0) / 0.8)):
            for k, z in enumerate((-1.7, -0.5, 0.7, 1.8)):
                h = rng.uniform(0.7, 1.5)
                parts.append(obj(f"Shard{i}_{k}", pos=(-(x1 - x0) / 2 + 0.4 + i * 0.8 + rng.uniform(-0.2, 0.2), h / 2, z),
                                 rot=(rng.uniform(-12, 12), 45, rng.uniform(-12, 12)), components=[
                                     mesh("Cylinder", color, radius=0.22, height=h, segments=4, smoothness=0.95,
                                          emission=[color[0] * 0.3, color[1] * 0.4, color[2] * 0.5])]))
    elif style == "molten":
        parts.append(obj("Melt", pos=(0, 0.3, 3.5), components=[
            mesh("Box", color, size=[x1 - x0, 0.6, 12], emission=[c * 3 for c in color[:3]], unlit=True,
                 castShadows=False)]))
    else:
        raise CourseError(f"{where}: a hazard pit's style is laser, shards or molten, not {style!r}")
    if style != "shards":
        parts.append(obj("Glow", pos=(0, 1.2, -2), components=[
            {"type": "Light", "fields": {"type": "Point", "color": color[:3], "intensity": 3, "range": (x1 - x0) + 4}}]))
    catcher = pit_catcher(opening, floor, ((x0 + x1) / 2, floor))
    return [obj(name, tag="Die", pos=((x0 + x1) / 2, floor, 0), components=[
        box_collider([x1 - x0, 0.8, TRACK_DEPTH], center=(0, 0.1, 0))], children=[*parts, catcher])]


@kind("party_lights", keys=("name", "at", "dy", "z", "beats"))
def _party_lights(course, entry, where):
    """Point lights over a stretch that jump about and change colour, each on its own beat (seconds)."""
    beats = entry.get("beats", [0.5])
    name = entry.get("name", "PartyLight")
    return [prefab(HAZARDS + "party_light.json", name=f"{name}{i}", pos=(x, course.height(x) + entry.get("dy", 6.0),
                                                                          entry.get("z", 1.0)),
                   components=[{"type": "PointLightAnim", "fields": {"timeLimit": beats[i % len(beats)]}}])
            for i, x in enumerate(need(entry, "at", where))]


@kind("crate_drop", keys=("name", "x", "z", "count", "ahead", "hang", "color"))
def _crate_drop(course, entry, where):
    """Crates hung over the back verge; the rider passing x switches their gravity on (RigidBodySet) and they
    tumble down behind the track, off the ridden strip."""
    name = entry.get("name", "CrateDrop")
    x, z = need(entry, "x", where), entry.get("z", 4.2)
    base, hang, ahead = course.height(x), entry.get("hang", 5.0), entry.get("ahead", 6.0)
    crates = []
    count = entry.get("count", 4)
    for i in range(count):
        crates.append(obj(f"{name}Crate{i}", pos=(x + ahead + 1.25 * i, base + hang + 0.4 * (i % 2), z), components=[
            {"type": "Rigidbody", "fields": {"mass": 6, "useGravity": False, "isKinematic": False, "constraints": 8}},
            box_collider([1.1, 1.1, 1.1]),
            mesh("Box", entry.get("color", [0.7, 0.5, 0.26, 1]), size=[1.1, 1.1, 1.1], texture=tex("planks"))]))
    beam = obj(f"{name}Beam", pos=(x + ahead + 1.25 * (count - 1) / 2, base + hang + 1.6, z), components=[
        mesh("Box", DARK, size=[1.25 * count + 1, 0.25, 0.3])])
    trigger = obj(name, pos=(x, base, 0), components=[
        box_collider([0.8, 40.0, TRACK_DEPTH], center=(0, 18.0, 0), trigger=True),
        {"type": "RigidBodySet", "fields": {"obj": [c["name"] for c in crates], "Gravity": True}}])
    return [trigger, beam, *crates]


@kind("rolling_shutter", keys=("name", "x", "height", "trigger", "time", "color"))
def _shutter(course, entry, where):
    """A deadly shutter across the track that rolls up (NewPos) once the rider passes a trigger `trigger`
    metres before it, taking `time` seconds: closed to anyone who gets there before it has opened."""
    name = entry.get("name", "Shutter")
    x = need(entry, "x", where)
    base, h = course.height(x), entry.get("height", 5.0)
    door = obj(f"{name}Door", tag="Die", pos=(x, base + h / 2, 0), components=[
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
        box_collider([0.5, h, TRACK_DEPTH]),
        mesh("Box", entry.get("color", [0.85, 0.6, 0.1, 1]), size=[0.5, h, TRACK_DEPTH + 0.6], texture=tex("plate"),
             textureScale=[TRACK_DEPTH / 2, h / 2]),
        {"type": "AudioSource", "fields": {"clip": "sounds/tyre_metal.ogg", "playOnAwake": False, "volume": 0.7}}])
    frame = [obj(f"{name}Post{s}", pos=(x, base + (h + 2) / 2, z), components=[mesh("Box", DARK, size=[0.7, h + 2, 0.5])])
             for s, z in (("F", -TRACK_DEPTH / 2 - 0.6), ("B", TRACK_DEPTH / 2 + 0.6))]
    frame += [obj(f"{name}Lintel", pos=(x, base + h + 2.2, 0), components=[mesh("Box", DARK, size=[0.9, 0.6, TRACK_DEPTH + 1.8])]),
              obj(f"{name}Lamp", pos=(x - 0.5, base + h + 2.2, -TRACK_DEPTH / 2 - 0.6), components=[
                  mesh("Sphere", [0.2, 1, 0.3, 1], radius=0.25, emission=[0.6, 3, 0.8], unlit=True)])]
    ahead = entry.get("trigger", 40.0)
    # Tall, so that a rider flying over the trigger's spot opens the shutter all the same.
    trigger = obj(name, pos=(x - ahead, course.height(x - ahead), 0), components=[
        box_collider([0.8, 40.0, TRACK_DEPTH], center=(0, 18.0, 0), trigger=True),
        {"type": "NewPos", "fields": {"obj": f"{name}Door", "pos": [x, base + h / 2 + h + 1.5, 0],
                                      "PosTime": entry.get("time", 1.0), "isMove": True, "PlayAudio": True}}])
    return [trigger, door, *frame]


@kind("drop_hammer", keys=("name", "x", "up", "trigger", "time"))
def _drop_hammer(course, entry, where):
    """A steam hammer (tag "Die") that slams onto the track just behind the rider (NewPos on a trigger
    `trigger` metres past it) and then stands there."""
    name = entry.get("name", "Hammer")
    x = need(entry, "x", where)
    base = course.height(x)
    orange = [0.85, 0.5, 0.1, 1]
    head = obj(f"{name}Head", tag="Die", pos=(x, base + entry.get("up", 6.5), 0), components=[
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
        box_collider([2.4, 1.8, TRACK_DEPTH]),
        mesh("Box", [0.3, 0.3, 0.33, 1], size=[2.4, 1.8, TRACK_DEPTH], smoothness=0.6, texture=tex("plate"),
             textureScale=[1.2, 0.9]),
        {"type": "AudioSource", "fields": {"clip": "sounds/impact.ogg", "playOnAwake": False, "volume": 0.8}}],
        children=[obj("Stripe", pos=(0, -0.7, -TRACK_DEPTH / 2 - 0.02), components=[
            mesh("Box", [0.95, 0.75, 0.1, 1], size=[2.4, 0.3, 0.04])])])
    # The frame stands behind the track and reaches over it, so nothing on the camera's side hides the rider.
    frame = [obj(f"{name}Column{s}", pos=(x + dx, base + 5, TRACK_DEPTH / 2 + 0.9), components=[
        mesh("Box", orange, size=[0.6, 10, 0.6])]) for s, dx in (("L", -1.5), ("R", 1.5))]
    frame.append(obj(f"{name}Crown", pos=(x, base + 10.2, 0.6), components=[
        mesh("Box", orange, size=[3.8, 0.8, TRACK_DEPTH + 1.4])]))
    frame.append(obj(f"{name}Rod", pos=(x, base + 9.0, 0), components=[
        mesh("Cylinder", [0.62, 0.64, 0.68, 1], radius=0.25, height=2.4, smoothness=0.8)]))
    past = entry.get("trigger", 4.0)
    trigger = obj(name, pos=(x + past, course.height(x + past), 0), components=[
        box_collider([0.8, 40.0, TRACK_DEPTH], center=(0, 18.0, 0), trigger=True),
        {"type": "NewPos", "fields": {"obj": f"{name}Head", "pos": [x, base + 0.9, 0], "PosTime": entry.get("time", 0.35),
                                      "isMove": True, "PlayAudio": True}}])
    return [trigger, head, *frame]


@kind("launch_gantry", keys=("name", "x", "z", "height"))
def _gantry(course, entry, where):
    """The launch tower behind the pad: a red lattice with a swing arm and a warning lamp on top."""
    x = need(entry, "x", where)
    h = entry.get("height", 30.0)
    white, red = [0.9, 0.9, 0.92, 1], [0.85, 0.15, 0.12, 1]
    parts = [obj(f"Leg{k}", pos=(dx, h / 2, dz), components=[mesh("Box", red, size=[0.4, h, 0.4])])
             for k, (dx, dz) in enumerate(((-1.6, -1.6), (1.6, -1.6), (-1.6, 1.6), (1.6, 1.6)))]
    for k in range(int(h / 3)):
        parts.append(obj(f"Ring{k}", pos=(0, 1.5 + 3 * k, -1.6), rot=(0, 0, 40 if k % 2 else -40), components=[
            mesh("Box", white, size=[4.2, 0.15, 0.15])]))
    parts += [obj("Lamp", pos=(0, h + 0.5, 0), components=[
        mesh("Sphere", [1, 0.15, 0.1, 1], radius=0.5, emission=[5, 0.6, 0.4], unlit=True)]),
        obj("Arm", pos=(4.5, h * 0.55, 0), components=[mesh("Box", white, size=[7, 0.5, 0.8])])]
    return [obj(entry.get("name", "Gantry"), pos=(x, course.height(x), entry.get("z", 8.0)), children=parts)]


@kind("spaceship_segment", keys=("x", "lift", "band", "flight", "hide", "asteroids", "asteroidScale"))
def _spaceship_segment(course, entry, where):
    """The ship waiting on its pad at x, the flight band between the two limit volumes over `flight` (x from,
    to) and the asteroids in it. The rider drives in, LAUNCH (or Space) lifts the ship to `lift` ([dx from the
    pad, y]); it then flies on at 6 m/s, steered up and down inside `band` ([bottom, top] world y)."""
    x = need(entry, "x", where)
    lift, band, flight = need(entry, "lift", where), need(entry, "band", where), need(entry, "flight", where)
    if not band[0] < lift[1] < band[1]:
        raise CourseError(f"{where}: the lift-off height {lift[1]} is outside the flight band {band}")
    # The flight camera: idle (no target) while the bike rides, then handed the ship's target at the launch,
    # when it pulls back to the ship's 28 m and, coming after the ride camera, places the view itself.
    course.camera_extra = [{"type": "SmoothFollow", "fields": {"distance": 11, "height": 1.5, "heightDamping": 3,
                                                              "rotationDamping": 0}}]
    out = [prefab(HAZARDS + "spaceship.json", name="Spaceship", pos=(x, course.height(x) + 0.45, 0), components=[
        {"type": "ShipControl", "fields": {"Pos": [x + lift[0], lift[1], 0], "Cam1": "Main Camera",
                                           "BikeControl": "RideControls",
                                           "BikeControl2": entry.get("hide", "Gantry")}}])]
    length = flight[1] - flight[0]
    mid = flight[0] + length / 2
    # The limit prefabs are 6 m bands; their inner edges lie on the band's bottom and top.
    out += [prefab(HAZARDS + "ship_limit_up.json", name="LimitUp", pos=(mid, band[1] + 3, 0), scale=(length, 1, 1)),
            prefab(HAZARDS + "ship_limit_down.json", name="LimitDown", pos=(mid, band[0] - 3, 0), scale=(length, 1, 1))]
    for i, (ax, ay) in enumerate(need(entry, "asteroids", where)):
        out.append(prefab(HAZARDS + "space_object.json", name=f"Asteroid{i}", pos=(ax, ay, 0),
                          scale=entry.get("asteroidScale", 1.0)))
    return out


@kind("sky_finish", keys=("x", "band"))
def _sky_finish(course, entry, where):
    """The finish arch hung across the flight band, its volume tagged "Finish" stretched over the band."""
    x, (y0, y1) = need(entry, "x", where), need(entry, "band", where)
    # The arch's volume is 10 m tall from its foot.
    return [prefab("prefabs/level/finish_arch.json", name="Finish", pos=(x, y0 - 2, 0), scale=(1, (y1 - y0 + 4) / 10, 1))]
