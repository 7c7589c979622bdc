"""The settings prefabs: assets/prefabs/ui/settings_panel.json (the audio switches, the graphics menu and the
quality governor; placed in the interface of home and of every level), assets/prefabs/ui/scene_settings.json
(the presets, Load_Settings and the post-processing volume; placed in every scene). CONTROLS opens
assets/prefabs/ui/controls_panel.json, which make_controls_panel.py writes."""
import json, os
from menu_ui import *

PREFABS = os.path.join(os.environ.get("STUNTLINE_ROOT", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")),
                       "assets", "prefabs", "ui")

QUALITY_NAMES = ["Very Low", "Low", "Medium", "High", "Very High", "Ultra", "Ultra High", "Extream"]
RESOLUTION_NAMES = ["Full", "70 %", "50 %", "30 % x 40 %"]
AA_NAMES = ["Off", "2x MSAA", "4x MSAA", "8x MSAA"]
# (object name, caption, Settings_Menu handler); the object names are the menu's field names.
TOGGLES = [("displayFPS", "Frame time", "Set_Display_FPS"), ("bloomEffect", "Bloom", "Set_Bloom_Effect"),
           ("postEffects", "Post effects", "Set_Post_Effects"), ("fogEffect", "Fog", "Set_Fog_Effect"),
           ("dynamicResolution", "Dynamic resolution", "Set_Dynamic_Resolution"),
           ("vSync", "Vertical sync", "Set_vSync"), ("HDR", "HDR", "Set_HDR"), ("ghosts", "Ghosts", "Set_Ghosts")]
DROPDOWNS = [("qualityLevel", "Quality", QUALITY_NAMES, "Set_Quality_Level"),
             ("resolutionQuality", "Resolution", RESOLUTION_NAMES, "Set_Resolution_Quality"),
             ("antiAliasing", "Anti-aliasing", AA_NAMES, "Set_Anti_Aliasing")]

GRAPHICS_CARD = (1560, 900)


def write(name, data):
    with open(os.path.join(PREFABS, name), "w") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def backdrop():
    """Dims the game and keeps taps from reaching what lies under the panel."""
    return obj("Backdrop", fill(), image([0, 0, 0, 0.62], sprite="white"))


def audio_button(ui, name, x, glyph, caption, method):
    """A big square button with its glyph, its caption and the off mark drawn over the glyph."""
    return ui.button(name, at(0.5, 0.5, (x, -10), (300, 300)), BTN, None,
                     [call(".", "Setting", method)], radius=44, children=[
        obj("Glyph", rect((0, 0.3), (1, 1), (0, -10), (0, -20)), text(glyph, 150, color=TEXT, shadow=True)),
        obj("Caption", rect((0, 0), (1, 0.3), (0, 20), (-20, 0)), text(caption, 46, bold=True, shadow=True)),
        obj("Off", at(0.5, 0.62, (72, 44), (120, 120)), picture(CROSS), active=False),
    ])


def settings_card(ui):
    return obj("SettingsPanel", fill(), {"type": "ActiveSwitch"}, active=False, children=[
        backdrop(),
        obj("Card", at(0.5, 0.5, (0, 0), (1080, 760)), image(CARD, radius=44, shadow=40), children=[
            obj("Title", rect((0, 1), (1, 1), (0, -40), (-260, 110), pivot=(0.5, 1)),
                text("SETTINGS", 84, bold=True, shadow=True)),
            ui.round_button("CloseBt", 1, 1, (-80, -80), 120, DARK, "✕",
                            [call("SettingsPanel", "ActiveSwitch", "Hide")], size=56),
            audio_button(ui, "MusicBt", -200, "♫", "MUSIC", "MusicControll"),
            audio_button(ui, "SoundBt", 200, "♪", "SOUND", "SoundEffectControll"),
            ui.button("GraphicsBt", at(0.5, 0, (-250, 60), (440, 120), pivot=(0.5, 0)), ACCENT, "GRAPHICS",
                      [call("GraphicsPanel", "ActiveSwitch", "Show"),
                       call("SettingsPanel", "ActiveSwitch", "Hide")], size=50),
            ui.button("ControlsBt", at(0.5, 0, (250, 60), (440, 120), pivot=(0.5, 0)), PURPLE, "CONTROLS",
                      [call(".", "PrefabPanel", "Open")], size=50),
        ]),
    ])


def row(name, x, y, size, children):
    """One line of the graphics menu, its top-left corner `x`, `y` from the card's top-left."""
    return obj(name, rect((0, 1), (0, 1), (x, y), size, pivot=(0, 1)), image(ROW, radius=22), children=children)


def graphics_card(ui):
    width = GRAPHICS_CARD[0] / 2 - 90
    right = GRAPHICS_CARD[0] / 2 + 30
    rows = []
    # Left: the three drop-downs and a word on the governor; right: the eight switches.
    for i, (name, caption, options, handler) in enumerate(DROPDOWNS):
        rows.append(row(name + "Row", 60, -170 - i * 108, (width, 96), [
            obj("Caption", rect((0, 0), (0.42, 1), (24, 0), (-24, 0)), text(caption, 40, align="MiddleLeft")),
            obj(name, rect((0.42, 0), (1, 1), (-10, 0), (-30, -18)),
                {"type": "Dropdown", "fields": {"options": options, "fontSize": 38, "itemHeight": 76,
                                                "onValueChanged": [call(".", "Settings_Menu", handler)]}}),
        ]))
    rows.append(obj("Hint", rect((0, 1), (0, 1), (84, -500), (width - 48, 170), pivot=(0, 1)),
                    text("When the game runs below 20 frames a second for a while, it lowers the resolution, "
                         "then the quality.", 34, color=MUTED, align="UpperLeft", wrap=True)))
    for i, (name, caption, handler) in enumerate(TOGGLES):
        rows.append(row(name + "Row", right, -170 - i * 86, (width, 78), [
            obj("Caption", rect((0, 0), (0.75, 1), (24, 0), (-24, 0)), text(caption, 40, align="MiddleLeft")),
            obj(name, rect((0, 0), (1, 1), (-24, 0), (-48, -26)),
                {"type": "Toggle", "fields": {"onValueChanged": [call(".", "Settings_Menu", handler)]}}),
        ]))
    return obj("GraphicsPanel", fill(), {"type": "ActiveSwitch"}, active=False, children=[
        backdrop(),
        obj("Card", at(0.5, 0.5, (0, 0), GRAPHICS_CARD), image(CARD, radius=44, shadow=40), children=[
            obj("Title", rect((0, 1), (0.5, 1), (60, -40), (-60, 100), pivot=(0, 1)),
                text("GRAPHICS", 76, bold=True, shadow=True, align="MiddleLeft")),
            ui.button("BackBt", at(0, 0, (60, 50), (360, 120), pivot=(0, 0)), BTN, "◀ BACK",
                      [call("SettingsPanel", "ActiveSwitch", "Show"), call("GraphicsPanel", "ActiveSwitch", "Hide")],
                      size=48),
            ui.round_button("CloseBt", 1, 1, (-70, -70), 110, DARK, "✕",
                            [call("GraphicsPanel", "ActiveSwitch", "Hide")], size=52),
        ] + rows),
    ])


def menu_refs():
    f = {name: "GraphicsPanel/Card/%sRow/%s" % (name, name) for name, _, _ in TOGGLES}
    f.update({name: "GraphicsPanel/Card/%sRow/%s" % (name, name) for name, _, _, _ in DROPDOWNS})
    return f


def settings_panel():
    ui = Ui("Click")
    governor = {"PostProcess": "GraphicsPanel/Card/postEffectsRow/postEffects",
                "qualityLevel": "GraphicsPanel/Card/qualityLevelRow/qualityLevel",
                "ResolutionLevel": "GraphicsPanel/Card/resolutionQualityRow/resolutionQuality"}
    return obj("Settings", fill(),
               {"type": "Setting", "fields": {"MusicImg": "SettingsPanel/Card/MusicBt/Off",
                                              "SoundImg": "SettingsPanel/Card/SoundBt/Off"}},
               {"type": "Settings_Menu", "fields": menu_refs()},
               {"type": "PrefabPanel", "fields": {"prefab": "prefabs/ui/controls_panel.json", "parent": "."}},
               children=[
        click_source(),
        obj("FrameGovernor", {"type": "FramerateCounter"}, {"type": "FrameGovernor", "fields": governor}),
        settings_card(ui),
        graphics_card(ui),
    ])


def scene_settings():
    """First among a scene's objects: the presets store the player's starting quality before the governor
    or Load_Settings read it."""
    return obj("SceneSettings", children=[
        obj("GraphicsQuality", {"type": "GraphicsSetting"}),
        obj("Load_Settings", {"type": "Load_Settings"}, {"type": "FPS60"}),
        obj("PostProcessVolume", {"type": "PostProcessVolume"}),
    ])


write("settings_panel.json", settings_panel())
write("scene_settings.json", scene_settings())
print("settings prefabs written")
