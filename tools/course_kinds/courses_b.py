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
    color = entry.get("color", [0.95, 0.3, 0.05, 1])
    glow = entry.get("glow", [1.5, 0.42, 0.05])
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
    crater = entry.get("crater", [1.0, 0.36, 0.06, 1])
    hot = [1.8, 0.55, 0.08]
    objects = [track(need(entry, "name", where), points, need(entry, "color", where), depth=depth, z=z, thickness=30.0,
                     shadows=False, texture=tex("rock"), textureScale=[0.05, 0.05]),
               track("CraterGlow", [(cx - rim * 0.5, h * 0.93 - 0.5), (cx, h * 0.95), (cx + rim * 0.5, h * 0.93 - 0.5)],
                     crater, depth=2, z=z - depth / 2 - 0.6, thickness=1.5, shadows=False, emission=hot, unlit=True)]
    # Lava streams: glowing ribbons down the near face, each a few steps that wander sideways as they fall.
    face = z - depth / 2 - 0.3
    for i, (dx, drift) in enumerate([(-0.35, -1.0), (0.2, 0.8), (0.6, 1.4)]):
        x, y = cx + dx * rim * 2, h * 0.9
        for step in range(5):
            length = h * 0.12
            objects.append(track(f"LavaStream{i}_{step}", [(x - 1.4, y), (x + 1.4, y)], crater, depth=0.4, z=face,
                                 thickness=length, shadows=False, emission=hot, unlit=True))
            x += drift * (1.5 + step)
            y -= length * 0.92
    return points, objects
