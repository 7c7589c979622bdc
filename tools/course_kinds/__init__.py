"""The kinds of piece, scenery and backdrop layer a course or theme file may name. Every module in this folder
is imported and registers its kinds with @kind; a kind turns one entry of a course file into scene objects.
A module of its own per author keeps additions from touching anyone else's file."""
import importlib
import os
import pkgutil

KINDS = {}
# Keys every entry may carry besides its kind's own: the kind itself and a designer's note.
COMMON_KEYS = ("kind", "what")


class CourseError(ValueError):
    """A course, theme or rules file the translator cannot build; the message names the file and entry."""


class Kind:
    def __init__(self, name, build, keys, layer):
        self.name, self.build, self.keys, self.layer = name, build, set(keys) | set(COMMON_KEYS), layer


def kind(name, keys=(), layer=False):
    """Registers a kind under `name`. `keys` are the entry keys it reads (any other key is refused, so a typo
    cannot be silently ignored). A backdrop `layer` returns (surface line, objects) so that scatter can stand
    on it; any other kind returns a list of objects."""
    def register(build):
        if name in KINDS:
            raise CourseError(f"course kind {name!r} is registered twice ({KINDS[name].build.__module__} and "
                              f"{build.__module__})")
        KINDS[name] = Kind(name, build, keys, layer)
        return build
    return register


def lookup(entry, where):
    if not isinstance(entry, dict) or not isinstance(entry.get("kind"), str):
        raise CourseError(f"{where}: an entry needs a \"kind\": {entry!r}")
    found = KINDS.get(entry["kind"])
    if found is None:
        raise CourseError(f"{where}: unknown kind {entry['kind']!r} (known: {', '.join(sorted(KINDS))})")
    unknown = sorted(set(entry) - found.keys)
    if unknown:
        raise CourseError(f"{where}: kind {found.name!r} has no key {', '.join(map(repr, unknown))} "
                          f"(it reads: {', '.join(sorted(found.keys - set(COMMON_KEYS)))})")
    return found


def need(entry, key, where):
    if key not in entry:
        raise CourseError(f"{where}: kind {entry['kind']!r} needs {key!r}")
    return entry[key]


def _load_all():
    for module in sorted(m.name for m in pkgutil.iter_modules([os.path.dirname(os.path.abspath(__file__))])):
        importlib.import_module(f"{__name__}.{module}")


_load_all()
