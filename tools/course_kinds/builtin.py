"""The kinds levels 1-3 are built from: the gates, arches and sign every course has, kickers, bridges,
pools and spike pits, placed prefabs with field overrides, plain boxes and slabs, and the scenery and
backdrop layers of the themes (rolling waves, mesas, snow-capped peaks, scatter, clouds)."""
from course_kinds import CourseError, kind, need
from level_course import backdrop, bridge, finish, gate, scatter, spikes, surface, water, wave, wood_kicker
from level_json import box_collider, mesh, obj, prefab, track
from level_pieces import pit_walls, water_surface
from level_textures import tex

PLACE = ("x", "y", "dy", "z")


def height_at(course, entry, x):
    """An entry's height: `y` absolute, else the ground line at x raised by `dy`."""
    if "y" in entry:
        return entry["y"]
    if "dy" in entry:
        return course.height(x) + entry["dy"]
    return course.height(x)


def place(course, entry, where, z=0):
    x = need(entry, "x", where)
    return (x, height_at(course, entry, x), entry.get("z", z))


# ---------------------------------------------------------------------------------------------------------
# What every course has


@kind("gate", keys=("n", "x"))
def _gate(course, entry, where):
    n = need(entry, "n", where)
    if n not in (1, 2, 3):
        raise CourseError(f"{where}: a gate is number 1, 2 or 3, not {n!r}")
    try:
        return [gate(course, n, need(entry, "x", where))]
    except ValueError as e:
        raise CourseError(f"{where}: {e}") from None


@kind("finish", keys=("x",))
def _finish(course, entry, where):
    return [finish(course, need(entry, "x", where))]


@kind("start_arch", keys=PLACE)
def _start_arch(course, entry, where):
    return [prefab("prefabs/level/start_arch.json", name="StartArch", pos=place(course, entry, where))]


@kind("sign", keys=PLACE)
def _sign(course, entry, where):
    """The board by the start with the level's number and its name from the level rules."""
    entry = {"x": -3.0, **entry}
    return [prefab("prefabs/level/signboard.json", name="Signboard", pos=place(course, entry, where, z=3.6), patch=[
        {"path": "Board/Title", "components": [{"type": "TextMesh", "fields": {"text": f"LEVEL {course.level}"}}]},
        {"path": "Board/Subtitle", "components": [{"type": "TextMesh", "fields": {"text": course.title}}]}])]


# ---------------------------------------------------------------------------------------------------------
# Ridden pieces and hazards


@kind("wood_kicker", keys=("from", "lip", "height", "color"))
def _wood_kicker(course, entry, where):
    return wood_kicker(need(entry, "from", where), need(entry, "lip", where), entry.get("height", 4.1),
                       entry.get("color", (0.8, 0.56, 0.34, 1)))


@kind("bridge", keys=("from", "to", "pierDepth", "deck", "frame"))
def _bridge(course, entry, where):
    return bridge(need(entry, "from", where), need(entry, "to", where), entry.get("deck", [0.72, 0.5, 0.31, 1]),
                  entry.get("frame", [0.45, 0.3, 0.17, 1]), entry.get("pierDepth", 5.0))


@kind("water", keys=("name", "from", "to", "top", "bottom"))
def _water(course, entry, where):
    name, x0, x1 = entry.get("name", "Water"), need(entry, "from", where), need(entry, "to", where)
    top, bottom = need(entry, "top", where), need(entry, "bottom", where)
    pool = water(name, x0, x1, top, bottom)
    pool.setdefault("children", []).extend(water_surface(x0, x1, top, bottom))
    return [pool, pit_walls(name + "Walls", x0, x1, bottom, course.height(x0 - 0.05), course.height(x1 + 0.05))]


@kind("spikes", keys=("name", "from", "to", "floor", "opening"))
def _spikes(course, entry, where):
    opening = need(entry, "opening", where)
    if not (isinstance(opening, list) and len(opening) == 3):
        raise CourseError(f"{where}: \"opening\" is [near lip x, far lip x, lower lip height]")
    name, x0, x1, floor = (entry.get("name", "SpikePit"), need(entry, "from", where), need(entry, "to", where),
                           need(entry, "floor", where))
    near, far = (opening[0] + x0) / 2, (x1 + opening[1]) / 2
    return [spikes(name, x0, x1, floor, opening),
            pit_walls(name + "Walls", near, far, floor, course.height(opening[0]), course.height(opening[1]))]


@kind("prefab", keys=("prefab", "name", *PLACE, "rot", "scale", "fields", "patch"))
def _prefab(course, entry, where):
    """Any prefab, with component fields set on its root (checked against the component registry)."""
    extra = {}
    fields = entry.get("fields")
    if fields:
        course.check_fields(fields, where)
        extra["components"] = [{"type": t, "fields": f} for t, f in fields.items()]
    if "patch" in entry:
        extra["patch"] = entry["patch"]
    return [prefab(need(entry, "prefab", where), name=entry.get("name"), pos=place(course, entry, where),
                   rot=entry.get("rot"), scale=entry.get("scale"), **extra)]


@kind("box", keys=("name", *PLACE, "rot", "size", "color", "texture", "textureScale", "tag", "collider"))
def _box(course, entry, where):
    """A plain box: a floor, a ledge, a wall; solid when `collider` is true."""
    size = need(entry, "size", where)
    fields = {"size": size}
    if "texture" in entry:
        fields["texture"] = tex(entry["texture"])
    if "textureScale" in entry:
        fields["textureScale"] = entry["textureScale"]
    components = [mesh("Box", need(entry, "color", where), **fields)]
    if entry.get("collider"):
        components.append(box_collider(size))
    return [obj(need(entry, "name", where), tag=entry.get("tag"), pos=place(course, entry, where),
                rot=entry.get("rot"), components=components)]


@kind("slab", keys=("name", "points", "color", "depth", "thickness", "y", "z", "texture", "textureScale", "tag",
                    "collider", "shadows"))
def _slab(course, entry, where):
    """A shape drawn along its own surface line (a cliff, a ramp, a wall), solid when `collider` is true."""
    fields = {}
    if "texture" in entry:
        fields["texture"] = tex(entry["texture"])
    if "textureScale" in entry:
        fields["textureScale"] = entry["textureScale"]
    return [track(need(entry, "name", where), need(entry, "points", where), need(entry, "color", where),
                  depth=entry.get("depth", 5.0), thickness=entry.get("thickness", 4.0), z=entry.get("z", 0.0),
                  y=entry.get("y", 0.0), tag=entry.get("tag"), collider=entry.get("collider", False),
                  shadows=entry.get("shadows", True), **fields)]


# ---------------------------------------------------------------------------------------------------------
# Scenery


@kind("scatter", keys=("prefab", "count", "x", "z", "scale", "first", "on"))
def _scatter(course, entry, where):
    """Copies of a scenery prefab (prefabs/level/NAME.json) at random along x and z, turned at random. On the
    ground they keep out of the sections marked clear; `on` stands them on a backdrop layer instead."""
    on = entry.get("on")
    if on is not None and on not in course.layers:
        raise CourseError(f"{where}: no backdrop layer named {on!r} to stand on (layers: "
                          f"{', '.join(course.layers) or 'none'})")
    height = surface(course.layers[on]) if on is not None else None
    return scatter(course, need(entry, "prefab", where), need(entry, "count", where), need(entry, "x", where),
                   need(entry, "z", where), need(entry, "scale", where), avoid=() if on else course.clear,
                   height=height, first=entry.get("first", 0))


@kind("clouds", keys=("count", "x", "y", "z", "scale"))
def _clouds(course, entry, where):
    rng = course.rng
    y, z, scale = entry.get("y", (26, 40)), entry.get("z", (120, 170)), entry.get("scale", (1.5, 2.6))
    out = []
    for i in range(need(entry, "count", where)):
        x = rng.uniform(*need(entry, "x", where))
        out.append(prefab("prefabs/level/cloud.json", name=f"Cloud{i}",
                          pos=(x, rng.uniform(*y), rng.uniform(*z)), scale=rng.uniform(*scale)))
    return out


# ---------------------------------------------------------------------------------------------------------
# Backdrop layers: far slopes drawn as wide shapes behind the track; each returns its surface line too.

LAYER = ("name", "color", "z", "depth", "y", "thickness", "texture", "scale")


def layer(entry, where, points, default_texture="patches", default_scale=0.08):
    return backdrop(need(entry, "name", where), points, need(entry, "color", where), z=need(entry, "z", where),
                    depth=need(entry, "depth", where), y=entry.get("y", 0.0), thickness=entry.get("thickness", 30.0),
                    texture=entry.get("texture", default_texture), scale=entry.get("scale", default_scale))


@kind("wave", keys=(*LAYER, "x", "step", "base", "amp", "phase"), layer=True)
def _wave(course, entry, where):
    """Rolling hills or dunes: `base` + up to `amp` metres, a point every `step` metres or so."""
    x0, x1 = need(entry, "x", where)
    points = wave(x0, x1, need(entry, "step", where), need(entry, "base", where), need(entry, "amp", where),
                  course.rng, entry.get("phase", 0.0))
    return points, [layer(entry, where, points)]


@kind("mesas", keys=(*LAYER, "x", "width", "height", "gap"), layer=True)
def _mesas(course, entry, where):
    """Flat-topped rocks with steep sides, each `width` by `height` metres, `gap` metres apart."""
    rng = course.rng
    x, end = need(entry, "x", where)
    width, high, gap = entry.get("width", (18, 40)), entry.get("height", (14, 30)), entry.get("gap", (16, 40))
    points = []
    while x < end:
        w = rng.uniform(*width)
        h = rng.uniform(*high)
        points += [(x, 0), (x + 4, h * 0.7), (x + 6, h), (x + 6 + w, h), (x + 9 + w, h * 0.6), (x + 13 + w, 0)]
        x += w + rng.uniform(*gap)
    return points, [layer(entry, where, points, "rock", 0.12)]


@kind("peaks", keys=(*LAYER, "x", "valley", "height", "width", "gap", "snow"), layer=True)
def _peaks(course, entry, where):
    """A mountain range: peaks `height` metres high over valleys `valley` metres high; `snow` (colour, z,
    cap: the share of each slope it covers from the top) puts a cap on every peak."""
    rng = course.rng
    x, end = need(entry, "x", where)
    valleys, high = entry.get("valley", (12, 26)), entry.get("height", (38, 72))
    width, gap = entry.get("width", (22, 40)), entry.get("gap", (4, 10))
    snow = entry.get("snow")
    points, caps = [], []
    while x < end:
        valley, h, w = rng.uniform(*valleys), rng.uniform(*high), rng.uniform(*width)
        points += [(x, valley), (x + w, h)]
        nxt = rng.uniform(*valleys)
        wr = rng.uniform(*width)
        if snow:
            cap = snow.get("cap", 0.24)
            caps.append(track(f"Snow{len(caps)}", [(x + w - w * cap, h - (h - valley) * cap), (x + w, h + 0.2),
                                                   (x + w + wr * cap, h - (h - nxt) * cap)],
                              snow.get("color", [0.92, 0.93, 0.97, 1]), depth=snow.get("depth", 2),
                              z=snow.get("z", entry["z"] - 21), thickness=0.6, shadows=False))
        x += w + wr
        points.append((x, nxt))
        x += rng.uniform(*gap)
    return points, [layer(entry, where, points, "rock", 0.05), *caps]
