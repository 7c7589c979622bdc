"""Kinds of levels 8-11 (moonlit dunes, volcano, iron quarry, jungle ruins): glowing lava pools, solid kickers
of rock or steel, a volcano on the skyline, and the props that dress those courses (camp tents and lanterns,
ruined pillars, palms, mine headframes, ore carts)."""
from course_kinds import kind, need
from level_json import TRACK_DEPTH, box_collider, mesh, obj, track
from level_textures import tex

PLACE = ("x", "y", "dy", "z")


def height_at(course, entry, x):
    if "y" in entry:
        return entry["y"]
    return course.height(x) + entry.get("dy", 0.0)


# ---------------------------------------------------------------------------------------------------------
# Ridden pieces and hazards


@kind("lava", keys=("name", "from", "to", "top", "bottom", "color", "glow"))
def _lava(course, entry, where):
    """A pool of molten rock between two pit walls; touching it ends the run. It glows (an unlit surface and
    an orange light over it), so the danger reads at night and against dark rock."""
    x0, x1 = need(entry, "from", where), need(entry, "to", where)
    top, bottom = need(entry, "top", where), need(entry, "bottom", where)
    color = entry.get("color", [0.8, 0.2, 0.04, 1])
    glow = entry.get("glow", [0.75, 0.2, 0.02])
    name = entry.get("name", "Lava")
    # Drawn across the verges (z -9.5 to 16.5) like a pond; deadly only on the ridden strip.
    return [obj(name, tag="Die", pos=((x0 + x1) / 2, (top + bottom) / 2, 3.5), components=[
        mesh("Box", color, size=[x1 - x0, top - bottom, 26], emission=glow, castShadows=False, receiveShadows=False),
        box_collider([x1 - x0, top - bottom, TRACK_DEPTH], center=(0, 0, -3.5), trigger=True)], children=[
        obj("Glow", pos=(0, (top - bottom) / 2 + 2.5, -3.5), components=[
            {"type": "Light", "fields": {"type": "Point", "color": [1, 0.5, 0.15], "intensity": 3.5,
                                         "range": max(10.0, (x1 - x0) * 1.2)}}])])]


@kind("kicker", keys=("name", "from", "lip", "height", "y", "color", "texture", "tag"))
def _kicker(course, entry, where):
    """A solid kicker made for a flip, of rock or steel: it rises from `from` to a lip of about 20 degrees at
    `lip`, `height` metres over its foot (at `y`, else the ground line at `from`)."""
    x0, lip = need(entry, "from", where), need(entry, "lip", where)
    height = entry.get("height", 4.1)
    base = entry.get("y", course.height(x0))
    shape = [(0, 0), (4, 0.3), (8, 1.1), (12, 2.3), (15, 3.4), (17, 4.1)]
    k = height / 4.1
    points = [(x0 + dx * (lip - x0) / 17.6, dy * k) for dx, dy in shape] + [(lip, height), (lip, 0)]
    return [track(entry.get("name", "Kicker"), points, entry.get("color", [0.3, 0.27, 0.26, 1]), depth=4.2,
                  thickness=0.3, y=base, tag=entry.get("tag", "Ground"), collider=True,
                  texture=tex(entry.get("texture", "rock")), textureScale=[0.5, 0.5])]


# ---------------------------------------------------------------------------------------------------------
# Backdrop


@kind("volcano", keys=("name", "x", "height", "width", "color", "z", "depth", "crater"), layer=True)
def _volcano(course, entry, where):
    """A cone on the skyline with a glowing crater and lava running down its face towards the camera."""
    cx, h, w = need(entry, "x", where), need(entry, "height", where), entry.get("width", 160)
    z, depth = need(entry, "z", where), entry.get("depth", 40)
    rim = w * 0.09
    points = [(cx - w, 0), (cx - w * 0.55, h * 0.38), (cx - w * 0.3, h * 0.72), (cx - rim, h), (cx - rim * 0.5, h * 0.93),
              (cx + rim * 0.5, h * 0.93), (cx + rim, h * 0.98), (cx + w * 0.32, h * 0.7), (cx + w * 0.6, h * 0.34),
              (cx + w, 0)]
    crater = entry.get("crater", [0.9, 0.24, 0.04, 1])
    hot = [0.9, 0.24, 0.03]
    objects = [track(need(entry, "name", where), points, need(entry, "color", where), depth=depth, z=z, thickness=30.0,
                     shadows=False, texture=tex("rock"), textureScale=[0.05, 0.05]),
               track("CraterGlow", [(cx - rim * 0.5, h * 0.93 - 0.5), (cx, h * 0.95), (cx + rim * 0.5, h * 0.93 - 0.5)],
                     crater, depth=2, z=z - depth / 2 - 0.6, thickness=1.5, shadows=False, emission=hot, unlit=True)]
    # Lava streams: glowing ribbons down the near face, each a few steps that wander sideways as they fall.
    face = z - depth / 2 - 0.3
    for i, (dx, drift) in enumerate([(-0.3, -0.35), (0.45, 0.5)]):
        x, y = cx + dx * rim * 2, h * 0.9
        for step in range(4):
            length = h * 0.13
            objects.append(track(f"LavaStream{i}_{step}", [(x - 1.1, y), (x + 1.1, y)], crater, depth=0.4, z=face,
                                 thickness=length, shadows=False, emission=hot, unlit=True))
            x += drift * (1.5 + step)
            y -= length * 0.92
    return points, objects


# ---------------------------------------------------------------------------------------------------------
# The sky


@kind("sky", keys=("zenith", "horizon", "ground", "sunSize", "sunIntensity", "ambientSky", "ambientGround"))
def _sky(course, entry, where):
    """The sky's colours, the disc of the sun (or moon) and the ambient light for this level only (linear
    RGB); the renderer goes back to its own once the level is left."""
    names = {"zenith": "skyZenith", "horizon": "skyHorizon", "ground": "skyGround", "sunSize": "sunSize",
             "sunIntensity": "sunIntensity", "ambientSky": "ambientSky", "ambientGround": "ambientGround"}
    fields = {names[k]: v for k, v in entry.items() if k in names}
    return [obj("SceneLook", components=[{"type": "SceneLook", "fields": fields}])]


# ---------------------------------------------------------------------------------------------------------
# Props that dress a course (no colliders: nothing here is ridden or touched)


def placed(course, entry, where):
    x = need(entry, "x", where)
    return (x, height_at(course, entry, x), entry.get("z", 6.0))


@kind("tent", keys=(*PLACE, "name", "color", "size", "lamp"))
def _tent(course, entry, where):
    """A ridge tent seen end-on from the track, with a glowing lantern at its door."""
    w, h = entry.get("size", (3.2, 2.2))
    color = entry.get("color", [0.8, 0.35, 0.2, 1])
    parts = [obj("Canvas", components=[mesh("Track", color, profile=[[-w / 2, 0], [0, h], [w / 2, 0]], depth=3.4,
                                            thickness=0.05)]),
             obj("Door", pos=(0, 0, -1.72), components=[
                 mesh("Track", [c * 0.45 for c in color[:3]] + [1], profile=[[-w / 5, 0], [0, h * 0.55], [w / 5, 0]],
                      depth=0.02, thickness=0.02, castShadows=False)])]
    lamp = entry.get("lamp", [1.0, 0.75, 0.4])
    parts.append(obj("Lantern", pos=(w / 2 + 0.3, 1.1, -1.8), components=[
        mesh("Sphere", lamp + [1], radius=0.14, emission=[c * 3 for c in lamp], unlit=True)], children=[
        obj("Pole", pos=(0, -0.55, 0), components=[mesh("Box", [0.2, 0.2, 0.22, 1], size=[0.05, 1.1, 0.05])])]))
    return [obj(entry.get("name", "Tent"), pos=placed(course, entry, where), children=parts)]


@kind("campfire", keys=(*PLACE, "name"))
def _campfire(course, entry, where):
    """Logs, flames and an orange light that reaches the track."""
    logs = [obj(f"Log{i}", pos=(0, 0.12, 0), rot=(0, a, 90), components=[
        mesh("Cylinder", [0.3, 0.2, 0.12, 1], radius=0.1, height=1.1)]) for i, a in enumerate((0, 60, 120))]
    flames = [obj(f"Flame{i}", pos=(dx, 0.45 + 0.15 * i, 0), components=[
        mesh("Sphere", [1, 0.55, 0.15, 1], radius=0.32 - 0.08 * i, emission=[3, 1.3 - 0.3 * i, 0.2], unlit=True,
             castShadows=False)]) for i, dx in enumerate((0.0, 0.08, -0.05))]
    glow = obj("Glow", pos=(0, 1.2, 0), components=[
        {"type": "Light", "fields": {"type": "Point", "color": [1, 0.55, 0.22], "intensity": 4, "range": 12}}])
    return [obj(entry.get("name", "Campfire"), pos=placed(course, entry, where), children=[*logs, *flames, glow])]


@kind("ruins", keys=("name", "count", "x", "z", "scale", "color"))
def _ruins(course, entry, where):
    """Broken temple pillars and fallen blocks of mossy stone, at random along x and z (the clear sections
    kept free)."""
    rng = course.rng
    color = entry.get("color", [0.52, 0.54, 0.46, 1])
    moss = [0.24, 0.38, 0.18, 1]
    out = []
    for i in range(need(entry, "count", where)):
        for _ in range(20):
            x = rng.uniform(*need(entry, "x", where))
            if not any(a <= x <= b for a, b in course.clear):
                break
        z, s = rng.uniform(*need(entry, "z", where)), rng.uniform(*entry.get("scale", (0.8, 1.3)))
        y = course.height(x) - 0.05
        if rng.random() < 0.6:
            h = rng.uniform(2.0, 5.0) * s
            parts = [obj("Shaft", pos=(0, h / 2, 0), components=[
                         mesh("Cylinder", color, radius=0.45 * s, height=h, segments=10, texture=tex("rock"))]),
                     obj("Base", pos=(0, 0.2 * s, 0), components=[
                         mesh("Box", color, size=[1.3 * s, 0.4 * s, 1.3 * s], texture=tex("rock"))]),
                     obj("Moss", pos=(0, h * 0.35, -0.3 * s), components=[
                         mesh("Sphere", moss, radius=0.32 * s, segments=8)])]
            if rng.random() < 0.5:
                parts.append(obj("Capital", pos=(0, h + 0.2 * s, 0), components=[
                    mesh("Box", color, size=[1.2 * s, 0.4 * s, 1.2 * s], texture=tex("rock"))]))
        else:
            w = rng.uniform(1.2, 2.4) * s
            parts = [obj("Block", pos=(0, 0.45 * s, 0), rot=(0, rng.uniform(0, 40), rng.uniform(-8, 8)), components=[
                mesh("Box", color, size=[w, 0.9 * s, 1.1 * s], texture=tex("rock"))])]
        out.append(obj(f"{entry.get('name', 'Ruin')}{i}", pos=(x, y, z), children=parts))
    return out


@kind("palms", keys=("name", "count", "x", "z", "scale", "first"))
def _palms(course, entry, where):
    """Leaning palms: a ringed trunk and a crown of drooping fronds."""
    rng = course.rng
    out = []
    for i in range(entry.get("first", 0), entry.get("first", 0) + need(entry, "count", where)):
        for _ in range(20):
            x = rng.uniform(*need(entry, "x", where))
            if not any(a <= x <= b for a, b in course.clear):
                break
        z, s = rng.uniform(*need(entry, "z", where)), rng.uniform(*entry.get("scale", (0.9, 1.4)))
        lean = rng.uniform(-12, 12)
        trunk = [obj(f"Ring{k}", pos=(0, 0.6 * k + 0.3, 0), components=[
            mesh("Cylinder", [0.45 - 0.03 * (k % 2), 0.34, 0.22, 1], radius=0.16 - 0.01 * k, height=0.6,
                 segments=8)]) for k in range(8)]
        fronds = [obj(f"Frond{k}", pos=(0, 5.0, 0), rot=(0, k * 60 + rng.uniform(-10, 10), 0), children=[
            obj("Leaf", pos=(1.1, -0.25, 0), rot=(0, 0, -28), components=[
                mesh("Box", [0.2, 0.5, 0.16, 1], size=[2.4, 0.06, 0.55], castShadows=True)])]) for k in range(6)]
        out.append(obj(f"{entry.get('name', 'Palm')}{i}", pos=(x, course.height(x) - 0.05, z),
                       rot=(0, 0, lean), scale=s, children=[*trunk, *fronds]))
    return out
