"""assets/prefabs/ui/controls_panel.json: the controls panel, opened over any scene from the settings panel's
CONTROLS button. Left: the touch layout (left-handed, button size) and tilt steering (on/off, sensitivity,
calibration); right: the keys and gamepad button of each riding action, each slot a button that waits for
the next key, and a reset."""
import json, os
from menu_ui import *

PREFABS = os.path.join(os.environ.get("STUNTLINE_ROOT", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")),
                       "assets", "prefabs", "ui")
PANEL = [0.1, 0.12, 0.17, 1]
ACTIONS = [("accelerate", "THROTTLE"), ("brake", "BRAKE"), ("leanBack", "LEAN BACK"),
           ("leanForward", "LEAN FORWARD"), ("jump", "JUMP")]
# Slot columns: two keys, then the gamepad's button.
COLUMNS = [("Key1", "KEY"), ("Key2", "KEY"), ("Pad", "PAD")]
SIZES = [("SizeSmall", "SMALL"), ("SizeMedium", "MEDIUM"), ("SizeLarge", "LARGE")]
COMPONENT = "ControlsPanel"


def save(name, prefab):
    with open(os.path.join(PREFABS, name), "w") as f:
        json.dump(prefab, f, indent=2, ensure_ascii=False)
        f.write("\n")


def cap(name):
    """CamelCase object names from the stored action names: accelerate -> Accelerate."""
    return name[0].upper() + name[1:]


def label_at(name, x, y, width, value, size=40, color=TEXT, align="MiddleLeft", bold=False, height=90):
    return obj(name, at(0, 1, (x, y), (width, height), pivot=(0, 0.5)), text(value, size, align=align, color=color,
                                                                            bold=bold))


def toggle_row(name, title, y, method):
    """A whole-row switch: the title on the left, the drawn switch at the right end."""
    return obj(name, at(0, 1, (60, y), (780, 96), pivot=(0, 0.5)), image(ROW, radius=48),
               {"type": "Toggle", "fields": {"onValueChanged": [call(".", COMPONENT, method)], "onColor": ACCENT}},
               children=[obj("Label", rect((0, 0), (1, 1), (30, 0), (-200, 0), pivot=(0, 0.5)),
                             text(title, 40, align="MiddleLeft", bold=True))])


def touch_column(ui):
    parts = [label_at("TouchTitle", 60, -190, 780, "TOUCH AND TILT", 36, MUTED, bold=True, height=60),
             toggle_row("LeftHandedToggle", "LEFT-HANDED", -270, "SetLeftHanded"),
             label_at("SizeTitle", 90, -380, 280, "BUTTON SIZE", 34, bold=True)]
    for i, (name, title) in enumerate(SIZES):
        parts.append(ui.button(name, at(0, 1, (382 + i * 154, -380), (146, 84), pivot=(0, 0.5)), BTN, title,
                               [call(".", COMPONENT, "SetButtonSize", i)], size=24, shadow=6))
    parts += [toggle_row("TiltToggle", "TILT TO LEAN", -490, "SetTiltControl"),
              label_at("SensitivityTitle", 90, -600, 420, "TILT SENSITIVITY", 40, bold=True),
              label_at("SensitivityValue", 660, -600, 180, "1.0\u00d7", 40, ACCENT, align="MiddleRight", bold=True),
              obj("SensitivitySlider", at(0, 1, (90, -680), (750, 60), pivot=(0, 0.5)),
                  {"type": "Slider", "fields": {"minValue": 0.5, "maxValue": 2.0, "value": 1.0, "fillColor": ACCENT,
                                                "onValueChanged": [call(".", COMPONENT, "SetTiltSensitivity")]}}),
              ui.button("CalibrateBt", at(0, 1, (60, -800), (400, 100), pivot=(0, 0.5)), BTN, "CALIBRATE",
                        [call(".", COMPONENT, "Calibrate")], size=40),
              obj("CalibrateHint", at(0, 1, (480, -800), (370, 110), pivot=(0, 0.5)),
                  text("Hold the device as you ride, then press", 30, align="MiddleLeft", color=MUTED, wrap=True))]
    return parts


def keys_column(ui):
    left, top = 930, -190
    parts = [label_at("KeysTitle", left, top, 800, "KEYS AND GAMEPAD", 36, MUTED, bold=True, height=60)]
    for c, (_, title) in enumerate(COLUMNS):
        parts.append(label_at(f"Column{c}", left + 340 + c * 170, top - 60, 160, title, 30, MUTED, align="MiddleCenter",
                              bold=True, height=50))
    for a, (action, title) in enumerate(ACTIONS):
        y = top - 140 - a * 104
        parts.append(label_at(f"{cap(action)}Title", left, y, 330, title, 38, bold=True))
        for c, (column, _) in enumerate(COLUMNS):
            slot = a * len(COLUMNS) + c
            parts.append(ui.button(f"{cap(action)}{column}", at(0, 1, (left + 340 + c * 170, y), (160, 88),
                                                                 pivot=(0, 0.5)), BTN, "\u2014",
                                   [call(".", COMPONENT, "Listen", slot)], size=36, shadow=6,
                                   label_fields={"bestFit": True, "minSize": 20, "maxSize": 36}))
    parts += [obj("StickNote", at(0, 1, (left, -830), (830, 50), pivot=(0, 0.5)),
                  text("The gamepad's left stick always steers and throttles too.", 28, align="MiddleLeft",
                       color=MUTED)),
              ui.button("ResetKeysBt", at(0, 1, (left, -910), (420, 90), pivot=(0, 0.5)), BTN, "RESET KEYS",
                        [call(".", COMPONENT, "ResetKeys")], size=38)]
    return parts


def slot_labels():
    return [f"Card/{cap(action)}{column}/Label" for action, _ in ACTIONS for column, _ in COLUMNS]


def panel():
    ui = Ui("Click")
    component = {"type": COMPONENT, "fields": {
        "leftHanded": "Card/LeftHandedToggle", "tilt": "Card/TiltToggle",
        "sizeButtons": [f"Card/{name}" for name, _ in SIZES], "sensitivity": "Card/SensitivitySlider",
        "sensitivityLabel": "Card/SensitivityValue", "slots": slot_labels(), "status": "Card/Status",
        "chosenColor": ACCENT, "otherColor": BTN}}
    return obj("ControlsPanel", *canvas_components(component, order=60), children=[
        click_source(),
        obj("Shade", fill(), image([0.02, 0.03, 0.06, 0.82], sprite="white")),
        obj("Card", at(0.5, 0.5, (0, 0), (1800, 1020)), image(PANEL, radius=40, shadow=30), children=[
            obj("Title", at(0, 1, (60, -30), (1200, 100), pivot=(0, 1)),
                text("CONTROLS", 72, align="MiddleLeft", bold=True, shadow=True)),
            ui.round_button("CloseBt", 1, 1, (-80, -80), 110, BTN, "\u2715", [call(".", COMPONENT, "Close")], size=56),
            *touch_column(ui), *keys_column(ui),
            obj("Status", at(0, 0, (60, 40), (1680, 56), pivot=(0, 0)),
                text("", 32, align="MiddleCenter", color=GOLD, bold=True)),
        ]),
    ])


def main():
    save("controls_panel.json", panel())


if __name__ == "__main__":
    main()
