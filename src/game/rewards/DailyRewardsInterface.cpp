/*
 * Drives the daily-reward panel from the state held by the DailyRewards component on the same
 * object. Start builds one entry per day and wires the buttons, while OnEnable subscribes to the
 * clock and claim callbacks. Once the clock is ready, UpdateUI marks each day and a coroutine
 * checks the remaining time every frame until a day can be claimed. `readyToClaim` pauses that
 * check and `ClockStop` parks the clock hands; UpdateUI sets both, so it has to run after any
 * change to the reward state or the test shift.
 */
#include "game/rewards/DailyRewardsInterface.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/rewards/DailyRewardUI.h"
#include "game/rewards/DailyRewards.h"
#include "game/services/OrvaneNotifications.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"

namespace game {

namespace {
// Tolerates an unassigned reference, so optional parts of the panel can be left out.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

void TurnHand(const engine::Ref<engine::GameObject>& hand, float degrees) {
    if (hand) {
        hand->transform().SetLocalEulerAngles({0.0f, 0.0f, degrees});
    }
}
} // namespace

void DailyRewardsInterface::Describe(engine::TypeBuilder<DailyRewardsInterface>& type) {
    type.Field("canvas", &DailyRewardsInterface::canvas)
        .Field("dailyRewardPrefab", &DailyRewardsInterface::dailyRewardPrefab)
        .Field("dailyRewardsGroup", &DailyRewardsInterface::dailyRewardsGroup)
        .Field("scrollRect", &DailyRewardsInterface::scrollRect)
        .Field("panelReward", &DailyRewardsInterface::panelReward)
        .Field("textReward", &DailyRewardsInterface::textReward)
        .Field("imageReward", &DailyRewardsInterface::imageReward)
        .Field("buttonClaim", &DailyRewardsInterface::buttonClaim)
        .Field("buttonClose", &DailyRewardsInterface::buttonClose)
        .Field("buttonCloseWindow", &DailyRewardsInterface::buttonCloseWindow)
        .Field("buttonCloseReward", &DailyRewardsInterface::buttonCloseReward)
        .Field("textTimeDue", &DailyRewardsInterface::textTimeDue)
        .Field("TotalStar", &DailyRewardsInterface::TotalStar)
        .Field("TotalHeart", &DailyRewardsInterface::TotalHeart)
        .Field("MinuteHand", &DailyRewardsInterface::MinuteHand)
        .Field("HourHand", &DailyRewardsInterface::HourHand)
        .Field("SecondHand", &DailyRewardsInterface::SecondHand)
        .Field("InternetCheck", &DailyRewardsInterface::InternetCheck)
        .Field("entrySpacing", &DailyRewardsInterface::entrySpacing)
        .Field("isDebug", &DailyRewardsInterface::isDebug)
        .Field("panelDebug", &DailyRewardsInterface::panelDebug)
        .Field("buttonAdvanceDay", &DailyRewardsInterface::buttonAdvanceDay)
        .Field("buttonAdvanceHour", &DailyRewardsInterface::buttonAdvanceHour)
        .Field("buttonReset", &DailyRewardsInterface::buttonReset)
        .Field("buttonReloadScene", &DailyRewardsInterface::buttonReloadScene)
        .Method("RewardOpen", &DailyRewardsInterface::RewardOpen);
}

// Looked up again on each call. UpdateUI and the button operations that need it use the result
// without a check, so DailyRewards has to be on this object.
DailyRewards* DailyRewardsInterface::Rewards() const { return GetComponent<DailyRewards>(); }

bool DailyRewardsInterface::Online() const {
    return engine().application().internetReachability() != engine::NetworkReachability::NotReachable;
}

void DailyRewardsInterface::Awake() { Show(canvas, false); }

void DailyRewardsInterface::OnEnable() {
    if (DailyRewards* rewards = Rewards()) {
        // The callbacks are stored in another component and hold a raw `this`. The weak token is
        // tested first, so a call that comes after this panel is gone does nothing.
        std::weak_ptr<void> alive = lifetime();
        rewards->onClaimPrize = [this, alive](int day) {
            if (!alive.expired()) {
                OnClaimPrize(day);
            }
        };
        rewards->onInitialize = [this, alive](bool error, const std::string&) {
            if (!alive.expired()) {
                OnInitialize(error);
            }
        };
    }
}

// Clears both callback slots, so a claim or a clock result that arrives while the panel is
// disabled does not reach it. OnEnable fills them again.
void DailyRewardsInterface::OnDisable() {
    if (DailyRewards* rewards = Rewards()) {
        rewards->onClaimPrize = nullptr;
        rewards->onInitialize = nullptr;
    }
}

void DailyRewardsInterface::Start() {
    DailyRewards* rewards = Rewards();
    if (!rewards) {
        engine::Log::Error("DailyRewardsInterface needs DailyRewards on the same object");
        return;
    }
    if (dailyRewardsGroup) {
        // Days count from 1 while positions count from 0, hence `d` for the entry's day and reward
        // but `d - 1` for stacking.
        for (int d = 1; d <= static_cast<int>(rewards->rewards.size()); ++d) {
            engine::GameObject* entry =
                engine().Instantiate(dailyRewardPrefab, {0, 0, 0}, {1, 0, 0, 0}, dailyRewardsGroup.get());
            DailyRewardUI* ui = entry ? entry->GetComponent<DailyRewardUI>() : nullptr;
            if (!ui) {
                engine::Log::Error("The day-entry template has no DailyRewardUI");
                // Each day uses the same template, so the remaining ones would fail in the same
                // way.
                break;
            }
            entry->SetName("Day" + std::to_string(d));
            entry->transform().SetLocalScale({1, 1, 1});
            StackEntry(*entry, d - 1);
            ui->day = d;
            ui->reward = rewards->GetReward(d);
            // The day and reward are assigned first, so that they are in place when the entry
            // initializes itself.
            ui->Initialize();
            dailyRewardsUI.emplace_back(ui);
        }
    }
    Show(panelDebug, isDebug);
    Wire(buttonClaim, &DailyRewardsInterface::Claim);
    Wire(buttonCloseReward, &DailyRewardsInterface::CloseReward);
    Wire(buttonClose, &DailyRewardsInterface::Hide);
    Wire(buttonCloseWindow, &DailyRewardsInterface::Hide);
    if (isDebug) {
        Wire(buttonAdvanceDay, &DailyRewardsInterface::AdvanceDay);
        Wire(buttonAdvanceHour, &DailyRewardsInterface::AdvanceHour);
        Wire(buttonReset, &DailyRewardsInterface::ResetDebug);
        Wire(buttonReloadScene, &DailyRewardsInterface::ReloadScene);
    }
    ShowTotals();
    // The device clock is ready before the panel's first frame; the list is built only now.
    if (rewards->isInitialized) {
        UpdateUI();
        SnapToCurrentDay();
    }
}

// With an entry height of 100 and the default spacing of 14, the step is 114. Entry 0 goes to y =
// -7 and entry 1 to y = -121, while the content height becomes 114 and then 228. The height is set
// from the index alone, so entries must be stacked in ascending order for the last one to leave
// the full height.
void DailyRewardsInterface::StackEntry(engine::GameObject& entry, int index) {
    auto* rect = entry.GetComponent<engine::ui::RectTransform>();
    auto* content = dailyRewardsGroup ? dailyRewardsGroup->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (!rect) {
        return;
    }
    float step = rect->sizeDelta.y + entrySpacing;
    rect->anchoredPosition.y = -step * float(index) - entrySpacing / 2;
    if (content) {
        content->sizeDelta.y = step * float(index + 1);
    }
}

// Takes a member function pointer so that one listener body serves all the buttons. A button that
// is not assigned is skipped, and each call adds another listener, so a button should be wired
// once.
void DailyRewardsInterface::Wire(engine::ui::Button* button, void (DailyRewardsInterface::*operation)()) {
    if (!button) {
        return;
    }
    std::weak_ptr<void> alive = lifetime();
    button->onClick.AddListener([this, alive, operation] {
        if (!alive.expired()) {
            (this->*operation)();
        }
    });
}

void DailyRewardsInterface::RewardOpen() {
    if (Online()) {
        Show(canvas, true);
    } else {
        Show(InternetCheck, true);
    }
}

// On an error nothing is shown and the countdown is not started. Otherwise the day states are
// brought up to date before `availableReward` is read below.
void DailyRewardsInterface::OnInitialize(bool error) {
    if (error) {
        return;
    }
    UpdateUI();
    engine::Preferences& prefs = engine().preferences();
    // The flag is read here and set to 1 only further down. The first successful start therefore
    // leaves the panel closed, and later starts may open it by themselves. Setting it earlier
    // would open the panel on the first start too.
    if (prefs.GetInt(prefs::kFirstReward, 0) == 1) {
        if (!Online()) {
            Show(InternetCheck, true);
        } else if (Rewards()->availableReward > 0 || Rewards()->keepOpen) {
            Show(canvas, true);
        }
    }
    prefs.SetInt(prefs::kFirstReward, 1);
    SnapToCurrentDay();
    CheckTimeDifference();
    // onInitialize can be called more than once; this keeps a single countdown coroutine running.
    if (!m_counting) {
        m_counting = true;
        StartCoroutine(CountDown());
    }
}

engine::Routine DailyRewardsInterface::CountDown() {
    // The time base advances its own clock every frame; the panel follows it.
    while (true) {
        co_await engine::NextFrame();
        CheckTimeDifference();
    }
}

// Runs the reward check first, then derives the entries, buttons and flags from its result. Safe
// to repeat, as it only rewrites what is displayed.
void DailyRewardsInterface::UpdateUI() {
    DailyRewards* rewards = Rewards();
    rewards->CheckRewards();
    ClockStop = false;
    bool claimable = rewards->availableReward > 0;
    for (const auto& entry : dailyRewardsUI) {
        if (!entry) {
            continue;
        }
        // The available day is tested before the claimed ones. With lastReward 3 and
        // availableReward 4, days 1 to 3 are claimed, day 4 is available and the rest are not yet.
        // An availableReward of 0 matches no entry, since days start at 1.
        if (entry->day == rewards->availableReward) {
            entry->state = DailyRewardUI::DailyRewardState::UNCLAIMED_AVAILABLE;
        } else if (entry->day <= rewards->lastReward) {
            entry->state = DailyRewardUI::DailyRewardState::CLAIMED;
        } else {
            entry->state = DailyRewardUI::DailyRewardState::UNCLAIMED_UNAVAILABLE;
        }
        entry->Refresh();
    }
    // Claim and close take turns: while a day can be claimed only the claim button is active,
    // otherwise only the close button.
    if (buttonClaim) {
        buttonClaim->gameObject().SetActive(claimable);
    }
    if (buttonClose) {
        buttonClose->gameObject().SetActive(!claimable);
    }
    if (claimable) {
        ClockStop = true;
        SnapToCurrentDay();
        if (textTimeDue) {
            textTimeDue->SetText("You can claim your reward!");
        }
    }
    // While this is true CheckTimeDifference returns at once, which leaves the claim text above in
    // place.
    readyToClaim = claimable;
}

void DailyRewardsInterface::SnapToCurrentDay() {
    if (!scrollRect || dailyRewardsUI.empty()) {
        return;
    }
    int count = static_cast<int>(dailyRewardsUI.size());
    // lastReward is also the zero-based index of the day after it: once day 3 is claimed, index 3
    // is day 4. In a list of 7 that gives 1 - 3/6 = 0.5. After day 7 the index is held at 6, which
    // gives 0, the bottom. A single entry takes 1 and avoids dividing by zero.
    int index = std::min(Rewards()->lastReward, count - 1);
    // 1 is the top of the list here, where day 1 is.
    float position = count > 1 ? 1.0f - float(index) / float(count - 1) : 1.0f;
    scrollRect->SetVerticalNormalizedPosition(position);
}

void DailyRewardsInterface::CheckTimeDifference() {
    if (readyToClaim) {
        return;
    }
    auto left = Rewards()->GetTimeDifference();
    if (left.count() > 0) {
        if (textTimeDue) {
            textTimeDue->SetText("Come back in " + DailyRewards::GetFormattedTime(left) + " for your next reward");
        }
    } else {
        // UpdateUI has the last word on this flag: it overwrites it with whether the rules really
        // offer a day.
        readyToClaim = true;
        UpdateUI();
        SnapToCurrentDay();
    }
}

void DailyRewardsInterface::Update() {
    if (Rewards() && Rewards()->isInitialized) {
        TurnClockHands();
    }
}

void DailyRewardsInterface::TurnClockHands() {
    if (ClockStop) {
        TurnHand(HourHand, 0);
        TurnHand(MinuteHand, 0);
        TurnHand(SecondHand, 0);
        return;
    }
    // With 3 h 25 min 10 s left, 12310 seconds, the hour hand turns to -90 degrees, the minute
    // hand to -150 and the second hand to 60. The hands move in whole units, and time already run
    // out counts as zero.
    long long seconds = std::chrono::duration_cast<std::chrono::seconds>(Rewards()->GetTimeDifference()).count();
    seconds = std::max(0LL, seconds);
    TurnHand(HourHand, -30.0f * float(seconds / 3600 % 24));
    TurnHand(MinuteHand, -6.0f * float(seconds / 60 % 60));
    TurnHand(SecondHand, 6.0f * float(seconds % 60));
}

void DailyRewardsInterface::Claim() {
    Rewards()->ClaimPrize();
    readyToClaim = false;
    UpdateUI();
    // Replaces the claim text with the countdown at once instead of on the next frame. It has to
    // follow UpdateUI, which refreshes `readyToClaim`.
    CheckTimeDifference();
}

void DailyRewardsInterface::OnClaimPrize(int day) {
    Show(panelReward, true);
    Reward reward = Rewards()->GetReward(day);
    // A reward without a sprite leaves the image that is already there.
    if (imageReward && !reward.sprite.empty()) {
        imageReward->SetSprite(reward.sprite);
    }
    if (textReward) {
        // An amount below 1 is left out of the sentence, so only the unit is named.
        textReward->SetText(reward.reward >= 1 ? "You got " + std::to_string(reward.reward) + " " + reward.unit + "!"
                                               : "You got " + reward.unit + "!");
    }
    // The payment is already in the save data when this callback runs, so the totals include it.
    ShowTotals();
}

void DailyRewardsInterface::ShowTotals() {
    if (TotalStar) {
        TotalStar->SetText(std::to_string(DataStore::saveData.TotalStars));
    }
    if (TotalHeart) {
        TotalHeart->SetText(std::to_string(DataStore::saveData.TotalHeart));
    }
}

void DailyRewardsInterface::CloseReward() {
    Show(panelReward, false);
    Show(canvas, Rewards()->keepOpen);
}

void DailyRewardsInterface::Hide() { Show(canvas, false); }

void DailyRewardsInterface::AdvanceDay() {
    // The shift goes into `debugTime` and not into `now`, so the running clock is untouched;
    // ShiftedNow adds the two.
    Rewards()->debugTime += std::chrono::hours(24);
    UpdateUI();
}

void DailyRewardsInterface::AdvanceHour() {
    Rewards()->debugTime += std::chrono::hours(1);
    UpdateUI();
}

// Removes the stored values of this list's instance and also clears the copies in memory, because
// deleting the keys does not change those. The refresh comes last so that it works on the cleared
// state.
void DailyRewardsInterface::ResetDebug() {
    DailyRewards* rewards = Rewards();
    engine::Preferences& prefs = engine().preferences();
    prefs.DeleteKey(rewards->Key(prefs::kLastReward));
    prefs.DeleteKey(rewards->Key(prefs::kLastRewardTime));
    prefs.DeleteKey(rewards->Key(prefs::kDebugTime));
    rewards->debugTime = std::chrono::microseconds(0);
    rewards->lastRewardTime.reset();
    readyToClaim = false;
    UpdateUI();
}

void DailyRewardsInterface::ReloadScene() {
    if (engine::Scene* scene = engine().scenes().activeScene()) {
        engine().scenes().LoadScene(scene->buildIndex());
    }
}

void DailyRewardsInterface::OnApplicationFocus(bool focused) {
    DailyRewards* rewards = Rewards();
    // Only losing focus matters here, and only once the clock is set; before that the remaining
    // time would mean nothing.
    if (focused || !rewards || !rewards->isInitialized) {
        return;
    }
    const std::string& title = engine().application().productName();
    if (readyToClaim) {
        // A reward that is already waiting gets its reminder after one minute.
        OrvaneNotifications::SendNotification(title, "Claim Your Reward", 0, 1, 0, "", "",
                                              "Opened from Orvane Notification");
        return;
    }
    long long seconds = std::chrono::duration_cast<std::chrono::seconds>(rewards->GetTimeDifference()).count();
    seconds = std::max(0LL, seconds);
    // The hours are not wrapped at 24: 90061 seconds are passed as 25, 1 and 1.
    OrvaneNotifications::SendNotification(title, "Claim Your Reward", int(seconds / 3600), int(seconds / 60 % 60),
                                          int(seconds % 60), "", "", "Opened from Daily Reward Notification");
}

} // namespace game
