#!/usr/bin/env python3
"""The course translator (tools/make-levels): a committed course builds the committed scene, and a course
file with a mistake in it is refused with a message that names the mistake, never turned into a scene that
silently lacks what the designer meant."""
import copy
import json
import os
import shutil
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools"))
from course_kinds import CourseError  # noqa: E402
from level_translate import CONTENT, component_fields, course_levels, scene_of  # noqa: E402

FIELDS = {"AddForce": {"x", "y", "z", "obj"}, "MeshRenderer": {"mesh", "color"}}


class CourseTranslatorTest(unittest.TestCase):
    def setUp(self):
        self.content = tempfile.mkdtemp()
        shutil.copytree(os.path.join(CONTENT, "themes"), os.path.join(self.content, "themes"))
        os.makedirs(os.path.join(self.content, "courses"))
        with open(os.path.join(CONTENT, "courses", "level01.json"), encoding="utf-8") as f:
            self.course = json.load(f)

    def tearDown(self):
        shutil.rmtree(self.content)

    def build(self, course, fields=FIELDS):
        with open(os.path.join(self.content, "courses", f"level{course['level']:02d}.json"), "w") as f:
            json.dump(course, f)
        return scene_of(course["level"], fields=fields, content=self.content)

    def test_every_committed_course_builds_its_committed_scene(self):
        for level in course_levels():
            with self.subTest(level=level):
                with open(os.path.join(ROOT, "assets", "scenes", f"level{level:02d}.json"), encoding="utf-8") as f:
                    committed = json.load(f)
                self.assertEqual(scene_of(level), committed, "run tools/make-levels and commit the scene")
        self.assertGreaterEqual(len(course_levels()), 3)

    def test_a_field_override_uses_the_registry_names(self):
        course = copy.deepcopy(self.course)
        course["pieces"].append({"kind": "prefab", "prefab": "prefabs/hazards/force_pad.json", "name": "Pad",
                                 "x": 90, "fields": {"AddForce": {"z": 12}}})
        pad = next(o for o in self.build(course)["objects"] if o.get("name") == "Pad")
        self.assertEqual(pad["components"], [{"type": "AddForce", "fields": {"z": 12}}])
        self.assertEqual(pad["position"], [90, 0.0, 0])

    def test_mistakes_are_refused_with_what_is_wrong(self):
        def piece(entry):
            return lambda c: c["pieces"].append(entry)

        def drop_gate(n):
            return lambda c: c["pieces"].remove(next(p for p in c["pieces"] if p.get("n") == n))

        def move_gate(n, x):
            return lambda c: next(p for p in c["pieces"] if p.get("n") == n).update(x=x)

        force_pad = {"kind": "prefab", "prefab": "prefabs/hazards/force_pad.json", "x": 90}
        cases = [
            ("a field the component does not have", piece({**force_pad, "fields": {"AddForce": {"force": [0, 0, 1]}}}),
             "component 'AddForce' has no field 'force'"),
            ("a component the registry does not have", piece({**force_pad, "fields": {"AddForse": {"z": 1}}}),
             "no component 'AddForse'"),
            ("a kind nobody registered", piece({"kind": "trampoline", "x": 5}), "unknown kind 'trampoline'"),
            ("a key the kind does not read", piece({"kind": "wood_kicker", "from": 10, "lip": 20, "heigth": 3}),
             "has no key 'heigth'"),
            ("a key the kind needs", piece({"kind": "water", "from": 10, "to": 20, "top": 0}), "needs 'bottom'"),
            ("a gate missing", drop_gate(3), "needs gates 1, 2 and 3"),
            ("a gate on a slope", move_gate(2, 26.0), "gate 2 at 26.0 is not on flat ground"),
            ("a gate numbered 4", piece({"kind": "gate", "n": 4, "x": 380}), "a gate is number 1, 2 or 3"),
            ("scatter on no layer", lambda c: c["scenery"].append({"kind": "scatter", "prefab": "tree", "on": "Moon",
                                                                   "count": 1, "x": [0, 1], "z": [5, 6],
                                                                   "scale": [1, 1]}),
             "no backdrop layer named 'Moon'"),
            ("a layer among the pieces", piece({"kind": "wave", "name": "W", "x": [0, 10], "step": 5, "base": 0,
                                                "amp": 1, "color": [1, 1, 1, 1], "z": 50, "depth": 5}),
             "is a backdrop layer"),
            ("a pit of a style nobody draws", piece({"kind": "hazard_pit", "name": "P", "style": "lava", "from": 150,
                                                      "to": 155, "floor": -1.6, "opening": [148, 156, 1.2]}),
             "style is laser, shards or molten"),
            ("a ship lifting off out of its flight band", piece({"kind": "spaceship_segment", "x": 400, "lift": [6, 30],
                                                                 "band": [8, 28], "flight": [410, 500],
                                                                 "asteroids": []}),
             "outside the flight band"),
            ("scenery nobody makes", lambda c: c["scenery"].append({"kind": "kit_scatter", "item": "tree", "count": 1,
                                                                     "x": [0, 1], "z": [5, 6], "scale": [1, 1]}),
             "no scenery item 'tree'"),
            ("a ground line going back", lambda c: c["ground"].insert(2, [10, 0]), "x increasing"),
            ("a theme that does not exist", lambda c: c.update(theme="moon"), "themes/moon.json: cannot be read"),
            ("the wrong level number inside", lambda c: c.update(level=16), "no rules for level 16"),
        ]
        for what, damage, says in cases:
            with self.subTest(what):
                course = copy.deepcopy(self.course)
                damage(course)
                with self.assertRaises(CourseError) as raised:
                    self.build(course)
                self.assertIn(says, str(raised.exception))

    def test_the_committed_component_list_refuses_a_wrong_field_name(self):
        fields = component_fields()
        self.assertIsNotNone(fields, "assets/data/components.json is missing: run tools/make-all BUILD")
        course = copy.deepcopy(self.course)
        course["pieces"].append({"kind": "prefab", "prefab": "prefabs/hazards/force_pad.json", "x": 90,
                                 "fields": {"AddForce": {"z": 1}, "BoxCollider": {"isTriger": True}}})
        with self.assertRaises(CourseError) as raised:
            self.build(course, fields=fields)
        self.assertIn("component 'BoxCollider' has no field 'isTriger'", str(raised.exception))


if __name__ == "__main__":
    unittest.main()
