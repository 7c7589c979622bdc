"""The daily-reward panel of the home screen and its day-entry prefab."""
import json, os
from menu_ui import *

HEART = "prefabs/ui/icons/heart.png"
STAR = "prefabs/ui/icons/star.png"
ENTRY = "prefabs/ui/daily_reward_day.json"
ENTRY_HEIGHT = 120

# Seven days of hearts (below 100) and stars (100 and more).
REWARDS = [("Hearts", 1, HEART), ("Stars", 250, STAR), ("Hearts", 2, HEART), ("Stars", 500, STAR),
           ("Hearts", 3, HEART), ("Stars", 1000, STAR), ("Hearts", 5, HEART)]

# Public time services answering with `datetime` / `currentDateTime` in these forms.
CLOCKS = [
    {"name": "worldtimeapi", "url": "https://worldtimeapi.org/api/timezone/Etc/UTC",
     "timeFormat": "yyyy-MM-dd'T'HH:mm:ss.FFFFFFFK"},
    {"name": "worldclockapi", "url": "https://worldclockapi.com/api/json/utc/now",
     "timeFormat": "yyyy-MM-dd'T'HH:mmK"},
]


def day_entry():
    """One row of the list; DailyRewardsInterface stacks them under the list's content."""
    return obj("DailyReward", rect((0, 1), (1, 1), (0, 0), (-24, ENTRY_HEIGHT - 14), pivot=(0.5, 1)),
               image(ROW, radius=22), {"type": "DailyRewardUI", "fields": {
                   "showRewardName": True, "textDay": "Day", "textReward": "Amount",
                   "imageRewardBackground": ".", "imageReward": "Picture", "ClaimAvailable": "Glow",
                   "CheckBox": "Check", "right": TICK, "wrong": CROSS}}, children=[
        obj("Glow", fill(), image([0.2, 0.7, 0.42, 0.45], radius=22, raycastTarget=False), active=False),
        obj("Day", rect((0, 0), (0, 1), (30, 0), (180, 0), pivot=(0, 0.5)),
            text("Day 1", 44, align="MiddleLeft", bold=True, shadow=True)),
        obj("Picture", rect((0, 0.5), (0, 0.5), (230, 0), (80, 80), pivot=(0, 0.5)), picture(HEART)),
        obj("Amount", rect((0, 0), (1, 1), (340, 0), (-460, 0), pivot=(0, 0.5)),
            text("1", 44, align="MiddleLeft", color=TEXT)),
        obj("Check", rect((1, 0.5), (1, 0.5), (-30, 0), (70, 70), pivot=(1, 0.5)), picture(CROSS)),
    ])


def save_day_entry(assets):
    with open(os.path.join(assets, ENTRY), "w") as f:
        json.dump(day_entry(), f, indent=2)
        f.write("\n")


def hand(name, length, width, color):
    return obj(name, rect((0.5, 0.5), (0.5, 0.5), (0, 0), (width, length), pivot=(0.5, 0.08)),
               image(color, radius=width / 2, raycastTarget=False))


def heart_pill(name, ax, ay, pos, label_name, width=240):
    return obj(name, at(ax, ay, pos, (width, 96)), image(DARK, radius=48, shadow=10), children=[
        obj("Icon", rect((0, 0.5), (0, 0.5), (20, 0), (64, 64), pivot=(0, 0.5)), picture(HEART)),
        obj(label_name, rect((0, 0), (1, 1), (44, 0), (-100, 0)),
            text("0", 48, align="MiddleLeft", bold=True, shadow=True)),
    ])


def debug_panel(ui):
    bt = lambda name, x, label: ui.button(name, at(0.5, 0, (x, 60), (250, 90)), PURPLE, label, [], size=34)
    return obj("DebugPanel", rect((0, 0), (1, 0), (0, -130), (0, 130), pivot=(0.5, 0)), children=[
        bt("AdvanceDayBt", -405, "+1 DAY"), bt("AdvanceHourBt", -135, "+1 HOUR"),
        bt("ResetBt", 135, "RESET"), bt("ReloadBt", 405, "RELOAD")])


def daily_rewards(ui, debug=False):
    """The panel object, under the home canvas: hidden until opened or a day is waiting."""
    me = "Canvas/DailyRewards"
    p = me + "/Panel/Window"
    window = obj("Window", at(0.5, 0.5, (0, 40 if debug else 0), (1320, 840)), image(CARD, radius=40, shadow=30),
                 children=[
        obj("Title", rect((0, 1), (1, 1), (50, -30), (-100, 110), pivot=(0, 1)),
            text("DAILY REWARDS", 60, align="MiddleLeft", color=ACCENT, bold=True, shadow=True)),
        star_pill("Stars", 1, 1, (-290, -85), "TotalStar", width=280),
        heart_pill("Hearts", 1, 1, (-560, -85), "TotalHeart", width=220),
        ui.button("CloseWindowBt", at(1, 1, (-70, -85), (100, 100)), BTN, "✕", [], size=52),
        obj("List", rect((0, 0), (0, 1), (40, 150), (720, -320), pivot=(0, 0)), image([0, 0, 0, 0.18], radius=26),
            {"type": "ScrollRect", "fields": {"content": p + "/List/Content"}}, children=[
                obj("Content", rect((0, 1), (1, 1), (0, -12), (0, ENTRY_HEIGHT * len(REWARDS)), pivot=(0.5, 1))),
            ]),
        obj("Clock", rect((1, 0.5), (1, 0.5), (-290, 90), (330, 330)), image([0.93, 0.94, 0.97, 1], sprite="circle"),
            children=[
                obj("Rim", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (300, 300)), image(DARK, sprite="circle"), children=[
                    obj("Face", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (280, 280)),
                        image([0.96, 0.97, 1, 1], sprite="circle")),
                ]),
                hand("HourHand", 80, 16, DARK),
                hand("MinuteHand", 115, 10, BTN),
                hand("SecondHand", 125, 5, RED),
                obj("Pin", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (26, 26)), image(ACCENT, sprite="circle")),
            ]),
        obj("TimeDue", rect((1, 0.5), (1, 0.5), (-290, -150), (520, 130)),
            text("", 38, color=TEXT, shadow=True, wrap=True)),
        ui.button("ClaimBt", at(1, 0, (-290, 90), (420, 130)), GREEN, "CLAIM", [], size=56, active=False),
        ui.button("CloseBt", at(1, 0, (-290, 90), (420, 130)), BTN, "CLOSE", [], size=56),
        obj("RewardPanel", fill(), image([0.05, 0.06, 0.09, 0.97], radius=40), active=False, children=[
            obj("Picture", at(0.5, 0.5, (0, 130), (220, 220)), picture(HEART)),
            obj("Message", at(0.5, 0.5, (0, -60), (1100, 120)),
                text("", 76, color=GOLD, bold=True, shadow=True)),
            ui.button("CloseRewardBt", at(0.5, 0.5, (0, -240), (360, 130)), ACCENT, "OK", [], size=60),
        ]),
    ] + ([debug_panel(ui)] if debug else []))
    fields = {
        "canvas": me + "/Panel", "dailyRewardPrefab": ENTRY, "dailyRewardsGroup": p + "/List/Content",
        "scrollRect": p + "/List", "panelReward": p + "/RewardPanel", "textReward": p + "/RewardPanel/Message",
        "imageReward": p + "/RewardPanel/Picture", "buttonClaim": p + "/ClaimBt", "buttonClose": p + "/CloseBt",
        "buttonCloseWindow": p + "/CloseWindowBt", "buttonCloseReward": p + "/RewardPanel/CloseRewardBt",
        "textTimeDue": p + "/TimeDue", "TotalStar": p + "/Stars/TotalStar", "TotalHeart": p + "/Hearts/TotalHeart",
        "MinuteHand": p + "/Clock/MinuteHand", "HourHand": p + "/Clock/HourHand",
        "SecondHand": p + "/Clock/SecondHand", "InternetCheck": me + "/InternetCheck", "isDebug": debug,
    }
    if debug:
        d = p + "/DebugPanel/"
        fields.update({"panelDebug": p + "/DebugPanel", "buttonAdvanceDay": d + "AdvanceDayBt",
                       "buttonAdvanceHour": d + "AdvanceHourBt", "buttonReset": d + "ResetBt",
                       "buttonReloadScene": d + "ReloadBt"})
    rewards = {"type": "DailyRewards", "fields": {
        "instanceId": 0, "isSingleton": False, "useCloudClock": True, "cloudClockList": CLOCKS, "maxRetries": 3,
        "rewards": [{"unit": u, "reward": n, "sprite": s} for u, n, s in REWARDS],
        "keepOpen": False, "resetPrize": True}}
    return obj("DailyRewards", fill(), rewards, {"type": "DailyRewardsInterface", "fields": fields}, children=[
        obj("Panel", fill(), image([0, 0, 0, 0.62], sprite="white"), children=[window]),
        obj("InternetCheck", fill(), image([0, 0, 0, 0.62], sprite="white"), {"type": "ActiveSwitch"},
            active=False, children=[
            obj("Notice", at(0.5, 0.5, (0, 0), (900, 420)), image(CARD, radius=40, shadow=30), children=[
                obj("Message", rect((0, 0.4), (1, 1), (0, 0), (-60, 0)),
                    text("No Internet Connection", 60, bold=True, shadow=True)),
                ui.button("InternetOkBt", at(0.5, 0, (0, 100), (300, 120)), ACCENT, "OK",
                          [call(me + "/InternetCheck", "ActiveSwitch", "Hide")], size=56),
            ]),
        ]),
    ])


def daily_button(ui):
    """The home screen's button that opens the panel."""
    return ui.button("DailyRewardBt", at(0, 1, (110, -400), (300, 120), pivot=(0, 1)), GOLD, "DAILY",
                     [call("Canvas/DailyRewards", "DailyRewardsInterface", "RewardOpen")], size=48,
                     label_color=DARK)
