#!/usr/bin/env python3
"""tools/make-all is the one entry point for generated assets: every generator script in tools/ must be one of
its steps or be named as deliberately left out, so a new generator cannot be forgotten by the CI check."""
import importlib.machinery
import os
import sys
import types
import unittest

sys.dont_write_bytecode = True
ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
# Scripts of tools/ that are not generators of committed assets, or cannot run in the check (why in make-all).
NOT_STEPS = {"tools/make-all", "tools/make-level-recordings", "tools/make-tutorial-recordings",
             "tools/format-json", "tools/models/make_models.py", "tools/menus/make_vehicle_pictures.py"}
# Run by another step: the menu scripts by tools/menus/make_all.sh.
MENUS = "tools/menus/"


def make_all():
    loader = importlib.machinery.SourceFileLoader("make_all", os.path.join(ROOT, "tools", "make-all"))
    module = types.ModuleType(loader.name)
    module.__file__ = loader.path
    loader.exec_module(module)
    return module


class MakeAllTest(unittest.TestCase):
    def test_every_generator_is_a_step_or_left_out_on_purpose(self):
        steps = {part for step in make_all().STEPS for part in step if part.startswith("tools/")}
        generators = {f"tools/{name}" for name in os.listdir(os.path.join(ROOT, "tools")) if name.startswith("make-")}
        for name in os.listdir(os.path.join(ROOT, "tools", "menus")):
            if name.startswith("make_") and name.endswith(".py"):
                generators.add(MENUS + name)
        generators.add("tools/models/wire_models.py")
        with open(os.path.join(ROOT, "tools", "menus", "make_all.sh"), encoding="utf-8") as f:
            menu_script = f.read()
        for generator in sorted(generators - NOT_STEPS):
            with self.subTest(generator):
                if generator.startswith(MENUS) and generator != MENUS + "make_all.sh":
                    self.assertIn(os.path.basename(generator), menu_script, "not run by tools/menus/make_all.sh")
                else:
                    self.assertIn(generator, steps, "not a step of tools/make-all")


if __name__ == "__main__":
    unittest.main()
