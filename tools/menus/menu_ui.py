"""Building blocks for the menu scenes' interfaces (1920 x 1080 reference canvas) and 3D props."""

CARD = [0.1, 0.12, 0.17, 0.94]
ROW = [0, 0, 0, 0.22]
TEXT = [0.96, 0.97, 1, 1]
MUTED = [0.7, 0.74, 0.82, 1]
ACCENT = [1, 0.58, 0.1, 1]
GOLD = [1, 0.8, 0.22, 1]
BTN = [0.22, 0.26, 0.35, 1]
DARK = [0.1, 0.12, 0.17, 0.94]
PURPLE = [0.52, 0.36, 0.95, 1]
GREEN = [0.2, 0.7, 0.42, 1]
RED = [0.86, 0.26, 0.24, 1]
SHADOW = [0, 0, 0, 0.55]
TICK = "prefabs/ui/icons/tick.png"
CROSS = "prefabs/ui/icons/cross.png"
PICTURES = {k: "prefabs/menus/pictures/%s.png" % k for k in ("bike", "vespa", "ghostrider", "batman")}


def rect(amin, amax, pos=(0, 0), size=(0, 0), pivot=None):
    f = {"anchorMin": list(amin), "anchorMax": list(amax)}
    if pivot is not None:
        f["pivot"] = list(pivot)
    if tuple(pos) != (0, 0):
        f["anchoredPosition"] = list(pos)
    f["sizeDelta"] = list(size)
    return {"type": "RectTransform", "fields": f}


def fill():
    return rect((0, 0), (1, 1))


def at(ax, ay, pos, size, pivot=None):
    """Pinned to one anchor point of the parent."""
    return rect((ax, ay), (ax, ay), pos, size, pivot)


def obj(name, *comps, children=None, active=None, tag=None, **extra):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    o.update(extra)
    if comps:
        o["components"] = list(comps)
    if children:
        o["children"] = list(children)
    return o


def image(color, sprite="rounded", radius=24, shadow=0, **fields):
    f = {"sprite": sprite, "color": color}
    if sprite == "rounded":
        f["cornerRadius"] = radius
    if shadow:
        f["shadowSize"] = shadow
    f.update(fields)
    return {"type": "Image", "fields": f}


def picture(path, color=(1, 1, 1, 1), **fields):
    f = {"sprite": path, "color": list(color), "preserveAspect": True, "raycastTarget": False}
    f.update(fields)
    return {"type": "Image", "fields": f}


def text(value, size, align="MiddleCenter", color=TEXT, bold=False, shadow=False, **fields):
    f = {"text": value, "fontSize": size, "alignment": align, "color": color}
    if bold:
        f["fontStyle"] = "Bold"
    if shadow:
        f["shadowColor"] = SHADOW
        f["shadowOffset"] = [3, -4]
    f.update(fields)
    return {"type": "Text", "fields": f}


def call(target, component, method, arg=None):
    c = {"target": target, "component": component, "method": method}
    if arg is not None:
        c["arg"] = arg
    return c


class Ui:
    """Knows where the canvas's click sound sits, so every button clicks."""

    def __init__(self, click_path):
        self.click_path = click_path

    def button(self, name, rect_comp, color, label, calls, size=48, radius=None, shadow=12, children=(),
               active=None, label_color=TEXT, label_fields=None, **img):
        h = rect_comp["fields"]["sizeDelta"][1]
        r = radius if radius is not None else h / 2
        kids = []
        if label is not None:
            kids.append(obj("Label", fill(), text(label, size, color=label_color, bold=True, shadow=True,
                                                  **(label_fields or {}))))
        kids += list(children)
        clicks = list(calls) + [call(self.click_path, "AudioSource", "Play")]
        return obj(name, rect_comp, image(color, radius=r, shadow=shadow, **img),
                   {"type": "Button", "fields": {"onClick": clicks}}, children=kids, active=active)

    def round_button(self, name, ax, ay, pos, diameter, color, glyph, calls, size=64, active=None):
        return self.button(name, at(ax, ay, pos, (diameter, diameter)), color, glyph, calls, size=size,
                           active=active)


def click_source():
    return obj("Click", {"type": "AudioSource", "fields": {"clip": "sounds/ui_click.ogg", "playOnAwake": False,
                                                           "volume": 0.8}})


def music():
    return obj("MUSIC", {"type": "AudioSource", "fields": {"clip": "music/menu_loop.ogg", "loop": True,
                                                           "playOnAwake": True, "volume": 0.6}})


def store_objects():
    """A save store that wakes only when the scene is started directly (no store runs yet)."""
    return [obj("DataStoreFallback", {"type": "DataStoreFallback", "fields": {"store": "DataStore"}}),
            obj("DataStore", {"type": "DataStore"}, active=False)]


def star_pill(name, ax, ay, pos, label_name, width=330, value="0"):
    return obj(name, at(ax, ay, pos, (width, 110)), image(DARK, radius=55, shadow=16), children=[
        obj("Icon", rect((0, 0.5), (0, 0.5), (24, 0), (84, 96), pivot=(0, 0.5)),
            text("★", 66, color=GOLD)),
        obj(label_name, rect((0, 0), (1, 1), (54, 0), (-128, 0)),
            # A six-digit total shrinks to fit on one line instead of breaking onto a second.
            text(value, 56, align="MiddleLeft", bold=True, shadow=True, wrap=False, bestFit=True, minSize=28,
                 maxSize=56)),
    ])


def canvas_components(*extra, order=1):
    return [{"type": "Canvas", "fields": {"referenceResolution": [1920, 1080], "matchWidthOrHeight": 1,
                                          "sortingOrder": order}}] + list(extra)


# 3D props -----------------------------------------------------------------------------------------------

def mesh(shape, color, **fields):
    f = {"mesh": shape, "color": color}
    f.update(fields)
    return {"type": "MeshRenderer", "fields": f}


def part(name, shape, color, pos=(0, 0, 0), rot=None, scale=None, **fields):
    o = {"name": name, "position": [round(v, 3) for v in pos], "components": [mesh(shape, color, **fields)]}
    if rot:
        o["rotation"] = [round(v, 3) for v in rot]
    if scale is not None:
        o["scale"] = scale
    return o


def camera(name, pos, rot, fov=55, far=600, tag="MainCamera", children=(), clear="Skybox"):
    return obj(name, {"type": "Camera", "fields": {"fieldOfView": fov, "clearFlags": clear, "farClipPlane": far}},
               {"type": "AudioListener"}, tag=tag, position=list(pos), rotation=list(rot), children=list(children))


def sun(rot=(42, -35, 0), intensity=1.15, color=(1, 0.95, 0.86)):
    return obj("Sun", {"type": "Light", "fields": {"type": "Directional", "color": list(color),
                                                  "intensity": intensity, "shadows": True}}, rotation=list(rot))
