"""Translates a course file (content/courses/levelNN.json) and the theme it names (content/themes/) into the
level's scene. The course holds the ridden ground line, the sections, the pieces placed along it and its
own scenery; the theme holds the colours, the sun and the backdrop layers with their scenery. The level's
name and music come from the level rules (assets/data/levels.json). Every entry is built by its kind
(tools/course_kinds/); a kind, a key or a component field that does not exist is refused."""
import json
import os

from course_kinds import CourseError, lookup
from level_course import DEFAULT_MUSIC, Course, scene_for
from level_json import ROOT

CONTENT = os.path.join(ROOT, "content")
RULES = os.path.join(ROOT, "assets", "data", "levels.json")
COMPONENTS = os.path.join(ROOT, "assets", "data", "components.json")


def read_json(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except OSError as e:
        raise CourseError(f"{os.path.relpath(path, ROOT)}: cannot be read ({e.strerror})") from None
    except json.JSONDecodeError as e:
        raise CourseError(f"{os.path.relpath(path, ROOT)}: not JSON ({e})") from None


def course_path(level, content=CONTENT):
    return os.path.join(content, "courses", f"level{level:02d}.json")


def course_levels(content=CONTENT):
    """The level numbers that have a course file, in order."""
    found = []
    for name in os.listdir(os.path.join(content, "courses")):
        if name.startswith("level") and name.endswith(".json") and name[5:-5].isdigit():
            found.append(int(name[5:-5]))
    return sorted(found)


def level_rules(level, rules_file=RULES):
    rules = read_json(rules_file)
    for entry in rules.get("levels", []):
        if entry.get("level") == level:
            return entry
    raise CourseError(f"assets/data/levels.json: no rules for level {level}")


def component_fields(listing=COMPONENTS):
    """Component type -> its field names, as the game's component registry exports them (written by
    `stuntline --list-components`); None before that list exists."""
    if not os.path.exists(listing):
        return None
    listed = read_json(listing)
    return {c["type"]: set(c["fields"]) for c in listed.get("components", [])}


def theme_of(name, where, content=CONTENT):
    """The theme file read into the keys the scene builders use."""
    theme = read_json(os.path.join(content, "themes", f"{name}.json"))
    look = {}
    track, verge, sun = theme.get("track", {}), theme.get("verge", {}), theme.get("sun", {})
    try:
        look["track"] = track["color"]
        if "texture" in track:
            look["track_texture"] = track["texture"]
        look["verge"], look["verge_back"] = verge["color"], verge.get("backColor", verge["color"])
        if "texture" in verge:
            look["verge_texture"] = verge["texture"]
        if "kerb" in theme:
            look["kerb"] = theme["kerb"]["color"]
        look["sun"], look["sun_intensity"], look["sun_rotation"] = sun["color"], sun["intensity"], sun["rotation"]
    except KeyError as e:
        raise CourseError(f"content/themes/{name}.json (theme of {where}): needs {e.args[0]!r}") from None
    return look, theme.get("backdrop", []), theme.get("scenery", [])


class LevelCourse(Course):
    """A course being translated: what the kinds read besides the ground line."""

    def __init__(self, level, data, look, rules, fields):
        super().__init__(f"level{level}", data["ground"], look)
        self.level = level
        self.title = rules.get("name", f"LEVEL {level}")
        self.clear = [(s["from"], s["to"]) for s in data.get("sections", []) if s.get("clear")]
        self.layers = {}
        self.fields = fields

    def check_fields(self, overrides, where):
        if self.fields is None:
            raise CourseError(f"{where}: field overrides need the component list assets/data/components.json")
        for component, fields in overrides.items():
            if component not in self.fields:
                raise CourseError(f"{where}: no component {component!r} in the component registry")
            unknown = sorted(set(fields) - self.fields[component])
            if unknown:
                raise CourseError(f"{where}: component {component!r} has no field "
                                  f"{', '.join(map(repr, unknown))} (fields: {', '.join(sorted(self.fields[component]))})")


def build(course, entries, where):
    objects = []
    for i, entry in enumerate(entries):
        at = f"{where}[{i}]"
        found = lookup(entry, at)
        if found.layer:
            raise CourseError(f"{at}: {found.name!r} is a backdrop layer; it belongs in a theme's \"backdrop\"")
        objects += found.build(course, entry, at)
    return objects


def build_layers(course, entries, where):
    """Layers are made in the order given (they share the course's random stream) and written nearest first."""
    made = []
    for i, entry in enumerate(entries):
        at = f"{where}[{i}]"
        found = lookup(entry, at)
        if not found.layer:
            raise CourseError(f"{at}: {found.name!r} is not a backdrop layer")
        points, objects = found.build(course, entry, at)
        course.layers[entry["name"]] = points
        made.append((entry["z"], objects))
    return [o for _, objects in sorted(made, key=lambda m: m[0]) for o in objects]


def scene_of(level, fields=None, content=CONTENT, rules_file=RULES):
    """The scene of one level, from its course file; `fields` (component -> field names) defaults to the
    committed component list."""
    where = f"content/courses/level{level:02d}.json"
    data = read_json(course_path(level, content))
    if data.get("level") != level:
        raise CourseError(f"{where}: says it is level {data.get('level')!r}")
    for key in ("theme", "ground", "pieces"):
        if key not in data:
            raise CourseError(f"{where}: needs {key!r}")
    ground = data["ground"]
    if len(ground) < 2 or any(b[0] < a[0] for a, b in zip(ground, ground[1:])):
        raise CourseError(f"{where}: the ground line needs two or more [x, y] points with x increasing")
    rules = level_rules(level, rules_file)
    look, backdrop, theme_scenery = theme_of(data["theme"], where, content)
    overrides = data.get("look", {})
    backdrop, theme_scenery = overrides.get("backdrop", backdrop), overrides.get("scenery", theme_scenery)
    course = LevelCourse(level, data, look, rules, fields if fields is not None else component_fields())
    course.marks["Start"] = data.get("start", 0.0)
    objects = build(course, data["pieces"], f"{where} pieces")
    gates = sorted(k for k in course.marks if k.startswith("Checkpoint"))
    if gates != ["Checkpoint1", "Checkpoint2", "Checkpoint3"] or not any(o.get("name") == "Finish" for o in objects):
        raise CourseError(f"{where}: a course needs gates 1, 2 and 3 and a finish")
    objects += build(course, data.get("scenery", []), f"{where} scenery")
    objects += build_layers(course, backdrop, f"{where} backdrop")
    objects += build(course, theme_scenery, f"{where} theme scenery")
    return scene_for(course, level, objects, rules.get("music", DEFAULT_MUSIC))
