"""assets/prefabs/ui/achievements_screen.json and leaderboard_screen.json: the desktop game service's own
screens, opened over any scene from the home buttons, and achievement_toast.json, its unlock notice."""
import json, os
from menu_ui import *

PREFABS = os.path.join(os.environ.get("STUNTLINE_ROOT", os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")),
                       "assets", "prefabs", "ui")

# Identifier (the game's achievement name), title, one-line description, glyph, badge colour.
BRONZE = [0.72, 0.45, 0.24, 1]
SILVER = [0.7, 0.74, 0.8, 1]
PLATINUM = [0.55, 0.8, 0.85, 1]
DIAMOND = [0.45, 0.7, 1, 1]
ACHIEVEMENTS = [
    ("Welcome", "Welcome", "Start Stuntline for the first time.", "☺", GREEN),
    ("Robin", "Robin", "Take your seat on the bike.", "♞", GREEN),
    ("Bronze", "Bronze", "Launch the game once.", "●", BRONZE),
    ("Silver", "Silver", "Launch the game 10 times.", "●", SILVER),
    ("Gold", "Gold", "Launch the game 25 times.", "●", GOLD),
    ("Platinum", "Platinum", "Launch the game 50 times.", "◆", PLATINUM),
    ("Diamond", "Diamond", "Launch the game 100 times.", "◆", DIAMOND),
    ("Rider", "Rider", "Complete level 1.", "⚑", ACCENT),
    ("ProRider", "Pro Rider", "Complete level 5.", "⚑", ACCENT),
    ("MasterRider", "Master Rider", "Complete level 10.", "⚑", ACCENT),
    ("DarkRider", "Dark Rider", "Complete level 15.", "⚑", RED),
    ("Elsa", "Elsa", "Unlock the Vespa.", "♦", PURPLE),
    ("GhostBiker", "Ghost Biker", "Unlock the Inferno.", "♦", PURPLE),
    ("BatRider", "Bat Rider", "Unlock the Ironclad.", "♦", PURPLE),
    ("Biker", "Biker", "Collect 500 stars.", "★", GOLD),
    ("HeavyBiker", "Heavy Biker", "Collect 10,000 stars.", "★", GOLD),
    ("ProBiker", "Pro Biker", "Collect 25,000 stars.", "★", GOLD),
    ("MasterBiker", "Master Biker", "Collect 50,000 stars.", "★", GOLD),
    ("DarkBiker", "Dark Biker", "Collect 100,000 stars.", "★", RED),
]
LEADERBOARD_ROWS = 8
# Opaque, so the scene beneath does not show through the lists.
PANEL = [0.1, 0.12, 0.17, 1]


def save(name, prefab):
    with open(os.path.join(PREFABS, name), "w") as f:
        json.dump(prefab, f, indent=2, ensure_ascii=False)
        f.write("\n")


def screen(name, component, title, subtitle, body):
    """A full-screen panel above every scene canvas; its shade takes the touches meant for the scene."""
    ui = Ui("Click")
    return obj(name, *canvas_components(component, order=50), children=[
        click_source(),
        obj("Shade", fill(), image([0.02, 0.03, 0.06, 0.82], sprite="white")),
        obj("Panel", at(0.5, 0.5, (0, 0), (1800, 1020)), image(PANEL, radius=40, shadow=30), children=[
            obj("Title", at(0, 1, (60, -30), (1200, 100), pivot=(0, 1)),
                text(title, 72, align="MiddleLeft", bold=True, shadow=True)),
            obj("Subtitle", at(0, 1, (64, -120), (1200, 50), pivot=(0, 1)),
                text(subtitle, 34, align="MiddleLeft", color=MUTED)),
            ui.round_button("CloseBt", 1, 1, (-80, -80), 110, BTN, "✕", [call(".", component["type"], "Close")],
                            size=56),
        ] + body),
    ])


def achievement_row(ident, title, description, glyph, colour, column, row):
    x = 40 + column * 870
    y = -190 - row * 82
    return obj(ident, at(0, 1, (x, y), (850, 76), pivot=(0, 1)), image(ROW, radius=18), children=[
        obj("Icon", at(0, 0.5, (8, 0), (62, 62), pivot=(0, 0.5)), image(colour, radius=31), children=[
            obj("Glyph", fill(), text(glyph, 38, bold=True, raycastTarget=False)),
        ]),
        obj("Name", rect((0, 0.5), (0, 1), (88, 0), (480, 0), pivot=(0, 0.5)),
            text(title, 32, align="MiddleLeft", bold=True, wrap=False)),
        obj("Description", rect((0, 0), (0, 0.5), (88, 0), (560, 0), pivot=(0, 0.5)),
            text(description, 24, align="MiddleLeft", color=MUTED, wrap=False)),
        obj("Status", rect((1, 0), (1, 1), (-16, 0), (260, 0), pivot=(1, 0.5)),
            text("Locked", 26, align="MiddleRight", color=GOLD, wrap=False)),
        obj("Lock", fill(), image([0.02, 0.03, 0.06, 0.45], radius=18, raycastTarget=False)),
    ])


def achievements():
    rows = [achievement_row(*a, column=i // 10, row=i % 10) for i, a in enumerate(ACHIEVEMENTS)]
    body = [
        obj("Count", at(1, 1, (-170, -60), (420, 60), pivot=(1, 0.5)),
            text("0 / 19 unlocked", 36, align="MiddleRight", color=GOLD, bold=True)),
        obj("List", fill(), children=rows),
    ]
    return screen("AchievementsScreen", {"type": "AchievementsScreen",
                                         "fields": {"list": "Panel/List", "count": "Panel/Count"}},
                  "ACHIEVEMENTS", "Nineteen to earn on the road to Dark Biker.", body)


def leaderboard_row(i):
    y = -200 - i * 96
    return obj("Row%d" % i, at(0.5, 1, (0, y), (1400, 84), pivot=(0.5, 1)), image(ROW, radius=20), children=[
        obj("Current", fill(), image([1, 0.58, 0.1, 0.28], radius=20, raycastTarget=False), children=[
            obj("Now", at(1, 0.5, (-24, 0), (200, 60), pivot=(1, 0.5)),
                text("CURRENT", 28, align="MiddleRight", color=ACCENT, bold=True)),
        ]),
        obj("Rank", at(0, 0.5, (30, 0), (140, 70), pivot=(0, 0.5)),
            text("#%d" % (i + 1), 40, align="MiddleLeft", bold=True, color=GOLD)),
        obj("Star", at(0, 0.5, (190, 0), (60, 70), pivot=(0, 0.5)), text("★", 42, color=GOLD)),
        obj("Score", at(0, 0.5, (260, 0), (400, 70), pivot=(0, 0.5)),
            text("0", 44, align="MiddleLeft", bold=True, shadow=True)),
        obj("Date", at(1, 0.5, (-260, 0), (360, 70), pivot=(1, 0.5)),
            text("", 32, align="MiddleRight", color=MUTED)),
    ])


def leaderboard():
    body = [
        obj("Rows", fill(), children=[leaderboard_row(i) for i in range(LEADERBOARD_ROWS)]),
        obj("Empty", at(0.5, 0.5, (0, 0), (1400, 120)),
            text("No scores yet. Finish a level to post your stars.", 44, color=MUTED), active=False),
    ]
    return screen("LeaderboardScreen", {"type": "LeaderboardScreen",
                                        "fields": {"board": "TopRider", "rows": "Panel/Rows",
                                                   "empty": "Panel/Empty"}},
                  "TOP RIDER", "Your best star totals.", body)


def toast():
    """A notice at the top right, under the corner buttons and clear of home's title; nothing in it takes
    touches, so play goes on beneath."""
    return obj("AchievementToast", *canvas_components({"type": "UnlockToast", "fields": {
        "label": "Pill/Label", "duration": 2.5}}, order=60), children=[
        obj("Pill", at(1, 1, (-36, -190), (700, 110), pivot=(1, 1)),
            image(PANEL, radius=55, shadow=20, raycastTarget=False), children=[
                obj("Star", at(0, 0.5, (30, 0), (80, 90), pivot=(0, 0.5)), text("★", 64, color=GOLD)),
                obj("Label", rect((0, 0), (1, 1), (40, 0), (-160, 0)),
                    text("Achievement unlocked", 42, bold=True, shadow=True, wrap=False, bestFit=True,
                         minSize=24, maxSize=42)),
            ]),
    ])


if __name__ == "__main__":
    save("achievements_screen.json", achievements())
    save("leaderboard_screen.json", leaderboard())
    save("achievement_toast.json", toast())
