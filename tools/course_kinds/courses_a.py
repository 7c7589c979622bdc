"""Kinds of the autumn forest, sunset coast, old town and frozen pass courses: a kicker standing on raised
ground, a pool of any colour, scenery in a colour of its own (autumn crowns, palms, snowy pines), the sea as a
flat backdrop and rows of town houses behind the street."""
from course_kinds import CourseError, kind, need
from course_kinds.builtin import LAYER, height_at, layer
from level_course import scatter, surface, water, wood_kicker
import os

from level_json import PIECES, mesh, obj
from level_textures import TEX, noise, png, tex

FACADE = "town_facade"


def facade_texture(seed=71):
    """One bay of a plastered house front, a tile 3 m wide and one storey high: a window with a pale frame
    in the middle of rough plaster. Grey, so the house's colour tints it."""
    plaster, grain = noise(8, seed), noise(64, seed + 1)
    rows = []
    for y in range(TEX):
        row = []
        for x in range(TEX):
            u, v = x / TEX, y / TEX
            value = 0.9 + 0.06 * (plaster(x, y) - 0.5) + 0.05 * (grain(x, y) - 0.5)
            if 0.3 <= u <= 0.7 and 0.22 <= v <= 0.78:
                value = 0.8
                if 0.33 <= u <= 0.67 and 0.26 <= v <= 0.74:
                    value = 0.16 + 0.05 * (v - 0.26) + (0.04 if abs(u - 0.5) < 0.012 or abs(v - 0.5) < 0.012 else 0)
            g = max(0, min(255, int(value * 255)))
            row.append((g, g, g))
        rows.append(row)
    return rows


def write_facade():
    path = os.path.join(PIECES, "textures", f"{FACADE}.png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    png(path, facade_texture())


@kind("raised_kicker", keys=("from", "lip", "height", "color", "y", "dy"))
def _raised_kicker(course, entry, where):
    """The wooden flip kicker, standing on the ground line at its foot (or at `y`/`dy`): for a kicker on a
    plateau or a ledge."""
    x0 = need(entry, "from", where)
    base = height_at(course, entry, x0)
    pieces = wood_kicker(x0, need(entry, "lip", where), entry.get("height", 4.1),
                         entry.get("color", (0.8, 0.56, 0.34, 1)))
    for piece in pieces:
        x, y, z = piece.get("position", [0, 0, 0])
        piece["position"] = [x, round(y + base, 3), z]
    return pieces


@kind("pool", keys=("name", "from", "to", "top", "bottom", "color"))
def _pool(course, entry, where):
    """A deadly pool like `water`, in the colour of its place (a harbour, a canal, a frozen lake)."""
    pool = water(entry.get("name", "Pool"), need(entry, "from", where), need(entry, "to", where),
                 need(entry, "top", where), need(entry, "bottom", where))
    pool["components"][0]["fields"]["color"] = [round(c, 3) for c in need(entry, "color", where)]
    return [pool]


@kind("tinted_scatter", keys=("prefab", "count", "x", "z", "scale", "first", "on", "parts"))
def _tinted_scatter(course, entry, where):
    """Scatter whose copies have some parts changed: `parts` maps a part's path inside the prefab to its
    new `color` and, optionally, `position` and `scale` (a broadleaf tree turned into a palm, a pine with
    snow on its top tier)."""
    on = entry.get("on")
    if on is not None and on not in course.layers:
        raise CourseError(f"{where}: no backdrop layer named {on!r} to stand on")
    height = surface(course.layers[on]) if on is not None else None
    out = scatter(course, need(entry, "prefab", where), need(entry, "count", where), need(entry, "x", where),
                  need(entry, "z", where), need(entry, "scale", where), avoid=() if on else course.clear,
                  height=height, first=entry.get("first", 0))
    patch = []
    for path, change in need(entry, "parts", where).items():
        item = {"path": path}
        for key in ("position", "scale"):
            if key in change:
                item[key] = change[key]
        if "color" in change:
            item["components"] = [{"type": "MeshRenderer", "fields": {"color": change["color"]}}]
        patch.append(item)
    for copy in out:
        copy["patch"] = patch
    return out


@kind("flat", keys=(*LAYER, "x", "base"), layer=True)
def _flat(course, entry, where):
    """A level expanse at `base` metres: the sea, a frozen lake, a plain."""
    x0, x1 = need(entry, "x", where)
    points = [(x0, need(entry, "base", where)), (x1, entry["base"])]
    return points, [layer(entry, where, points)]


@kind("houses", keys=("name", "x", "z", "y", "width", "storeys", "depth", "colors", "roof"),
      layer=True)
def _houses(course, entry, where):
    """A row of town houses: plastered fronts in the given colours with a window in every bay (3 m wide,
    one storey of 3 m high), each house its own width and number of storeys, under a tiled roof band."""
    rng = course.rng
    x, end = need(entry, "x", where)
    base, z, depth = entry.get("y", 0.0), need(entry, "z", where), entry.get("depth", 8.0)
    colors = need(entry, "colors", where)
    roof = entry.get("roof", [0.5, 0.22, 0.16, 1])
    write_facade()
    houses, roofline = [], []
    while x < end:
        w = rng.uniform(*entry.get("width", (6, 11)))
        storeys = rng.randint(*entry.get("storeys", (2, 4)))
        h = storeys * 3.0
        bays = max(1, round(w / 3.0))
        parts = [obj("Front", pos=(0, h / 2, 0), components=[
                     mesh("Box", colors[rng.randrange(len(colors))], size=[w, h, depth], texture=tex(FACADE),
                          textureScale=[bays, storeys], castShadows=False)]),
                 obj("Roof", pos=(0, h + 0.35, 0), components=[
                     mesh("Box", roof, size=[w + 0.4, 0.7, depth + 0.4], castShadows=False)])]
        houses.append(obj(f"{need(entry, 'name', where)}{len(houses)}", pos=(x + w / 2, base, z), children=parts))
        roofline += [(x, base + h), (x + w, base + h)]
        x += w + rng.uniform(0.0, 0.6)
    return roofline, houses
