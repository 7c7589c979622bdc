#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Prefab.h"

#include <vector>

namespace engine::ui {
class Button;
class Image;
class ScrollRect;
class Text;
}

namespace game {

class DailyRewards;
class DailyRewardUI;

/// The daily-reward panel: the list of days, claim and close, what was won, the countdown and its clock,
/// the totals. Sits on the object of `DailyRewards`.
class DailyRewardsInterface : public engine::Component {
public:
    /// the panel's root
    engine::Ref<engine::GameObject> canvas;
    /// the day-entry template
    engine::PrefabRef dailyRewardPrefab;
    /// the list's content object
    engine::Ref<engine::GameObject> dailyRewardsGroup;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<engine::GameObject> panelReward;
    engine::Ref<engine::ui::Text> textReward;
    engine::Ref<engine::ui::Image> imageReward;
    engine::Ref<engine::ui::Button> buttonClaim;
    engine::Ref<engine::ui::Button> buttonClose;
    engine::Ref<engine::ui::Button> buttonCloseWindow;
    engine::Ref<engine::ui::Button> buttonCloseReward;
    engine::Ref<engine::ui::Text> textTimeDue;
    engine::Ref<engine::ui::Text> TotalStar;
    engine::Ref<engine::ui::Text> TotalHeart;
    engine::Ref<engine::GameObject> MinuteHand;
    engine::Ref<engine::GameObject> HourHand;
    engine::Ref<engine::GameObject> SecondHand;
    /// reference pixels between two stacked day entries
    float entrySpacing = 14.0f;
    /// the no-connection notice
    engine::Ref<engine::GameObject> InternetCheck;
    bool isDebug = false;
    engine::Ref<engine::GameObject> panelDebug;
    engine::Ref<engine::ui::Button> buttonAdvanceDay;
    engine::Ref<engine::ui::Button> buttonAdvanceHour;
    engine::Ref<engine::ui::Button> buttonReset;
    engine::Ref<engine::ui::Button> buttonReloadScene;

    bool readyToClaim = false;
    bool ClockStop = false;
    std::vector<engine::Ref<DailyRewardUI>> dailyRewardsUI;

    static void Describe(engine::TypeBuilder<DailyRewardsInterface>& type);

    /// The button that opens the panel: the panel with a network connection, else the no-connection notice.
    void RewardOpen();
    void UpdateUI();
    void OnApplicationFocus(bool focused) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    DailyRewards* Rewards() const;
    bool Online() const;
    void OnInitialize(bool error);
    void OnClaimPrize(int day);
    void Claim();
    void CloseReward();
    void Hide();
    void AdvanceDay();
    void AdvanceHour();
    void ResetDebug();
    void ReloadScene();
    void SnapToCurrentDay();
    void CheckTimeDifference();
    void ShowTotals();
    void TurnClockHands();
    engine::Routine CountDown();
    /// Wires a button to an operation of this panel, for as long as the panel lives.
    /// Places a day entry below the ones before it, and grows the list's content to hold it.
    void StackEntry(engine::GameObject& entry, int index);
    void Wire(engine::ui::Button* button, void (DailyRewardsInterface::*operation)());

    bool m_counting = false;
};

} // namespace game
