#pragma once

#include "engine/core/Engine.h"
#include "game/state/Level.h"
#include "game/state/TimeSpan.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Animator;
}
namespace engine::ui {
class Image;
class Text;
}

namespace game {

/// The level run manager, on the interface root tagged "Canvas" of a level scene: the start countdown, the
/// requirements panel, the run clock and the star and flip counters, the banking of stars at the finish, the
/// continue after a crash and the triple reward. Does nothing at creation and start while the tutorial is
/// not complete.
class GameManage : public engine::Component {
public:
    // Class-wide run state; keeps its values across scene loads until someone resets it.
    /// The run clock, ticks of 100 ns.
    static inline TimeSpan timePlaying{0};
    /// `timePlaying` in the clock form "mm:ss.ff".
    static inline std::string CurrentClock;
    /// Stars won in the run so far; changes only when a count-up settles.
    static inline std::int32_t Stars = 0;
    /// Flips done in the run.
    static inline std::int32_t Flips = 0;

    static void Describe(engine::TypeBuilder<GameManage>& type);

    // Counters.
    engine::Ref<engine::ui::Text> Clock;
    engine::Ref<engine::ui::Text> Star;
    engine::Ref<engine::ui::Text> Flip;
    engine::Ref<engine::ui::Text> FinishStar;
    /// The counters' objects, each with an Animator that pulses while its bool "Play" is true.
    engine::Ref<engine::GameObject> StarObj;
    engine::Ref<engine::GameObject> FlipObj;
    /// Flip effects; the riding components pick one at random.
    std::vector<engine::PrefabRef> JumpParticle;
    /// Seconds of scaled time the clock has run in this run.
    float elapsedTime = 0.0f;
    /// The star count-up: where it started, where it is, where it ends.
    float InitialNumber = 0.0f;
    float CurrentNumber = 0.0f;
    float TargetNumber = 0.0f;
    /// Count-ups per second of scaled time: each takes 1 / AnimTime s whatever its size.
    float AnimTime = 1.5f;
    bool isNumberUpdate = false;

    // Run state.
    /// Level 1-15 read from "CurrentLevel" at creation.
    int CurrentLevel = 1;
    /// Copy of the record's TotalHeart taken at start.
    int TotalHearts = 0;
    /// The number the countdown shows.
    int CountdownTime = 3;

    // Countdown, requirements, continue and level details.
    engine::Ref<engine::ui::Text> ClockComplete;
    engine::Ref<engine::ui::Text> Heart;
    engine::Ref<engine::ui::Text> CountdownText;
    engine::Ref<engine::ui::Text> LevelRequiremtnsTime;
    engine::Ref<engine::ui::Text> LevelRequiremtnsFlips;
    engine::Ref<engine::GameObject> StartCountdown;
    engine::Ref<engine::GameObject> HeartIcon;
    engine::Ref<engine::GameObject> VideoIcon;
    engine::Ref<engine::GameObject> X3;
    engine::Ref<engine::GameObject> ContinueUI;
    engine::Ref<engine::GameObject> InternetCheck;
    engine::Ref<engine::GameObject> LevelRequiremtns;
    engine::Ref<engine::GameObject> FlipBox;
    engine::Ref<engine::GameObject> RequirmentsFlipBox;
    engine::Ref<engine::GameObject> BikeNeedRq;
    engine::Ref<engine::GameObject> VespaNeedRq;
    engine::Ref<engine::GameObject> GhostRiderNeedRq;
    engine::Ref<engine::GameObject> BatmanNeedRq;
    engine::Ref<engine::GameObject> LevelDetailsUI;
    /// Triggers "FadeIn" and "FadeOut".
    engine::Ref<engine::Animator> CountDownAnimator;
    /// Trigger "FadeOut".
    engine::Ref<engine::Animator> LevelDetailsAnim;

    // The finish panel, filled by the rider-body trigger at the finish.
    engine::Ref<engine::ui::Text> LevelDetails;
    engine::Ref<engine::ui::Text> TimeNeed;
    /// The rider's own time beside the limit on the details panel; follows the clock, so it holds the
    /// time the run ended with.
    engine::Ref<engine::ui::Text> RunTime;
    engine::Ref<engine::ui::Text> FlipHave;
    engine::Ref<engine::ui::Text> FlipNeed;
    engine::Ref<engine::ui::Image> TimeImage;
    engine::Ref<engine::ui::Image> FlipImage;
    engine::Ref<engine::ui::Image> PlayerBoxCheck;
    /// Sprites (an Image's `sprite`) of the tick and the cross.
    std::string RightImg = "white";
    std::string WrongImg = "white";
    engine::Ref<engine::GameObject> PlayerBox;
    engine::Ref<engine::GameObject> BikeNeed;
    engine::Ref<engine::GameObject> VespaNeed;
    engine::Ref<engine::GameObject> GhostRiderNeed;
    engine::Ref<engine::GameObject> BatmanNeed;
    engine::PrefabRef FinishPaticle;
    engine::PrefabRef NewRecordPr;

    /// Awards `s` stars to the run: a count-up to Stars + s, and "Play" on StarObj.
    void updateStars(int s);
    /// Shows the flip count `s` at once and pulses FlipObj for 0.5 s of scaled time.
    void updateFlips(int s);
    /// A successful finish: shows the final clock, counts up to Stars + s and banks s + Stars into the
    /// record's TotalStars, then saves.
    void updateStarsFinish(int s);
    /// Banks the run's stars without the finish award, then saves.
    void finish();
    /// The triple-reward button: hides X3 and asks the advertising manager for the triple-reward
    /// advertisement.
    void X3But();
    /// The triple-reward advertisement closed: the level's stars become three times the run's stars.
    void X3Reward();
    /// The continue button: a heart, else an advertisement, else the no-connection notice.
    void ContinuePress();
    /// Fades the level details panel out and deactivates it after 1 s of scaled time.
    void LevelDetailsFn();

    /// Shows the countdown from `startValue` (3 for a fresh run, 0 for a resumed one), then "GO!", and
    /// sets Motorcycle_Controller::GameStart. All waits in scaled time.
    engine::Routine CountDown(int startValue);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    /// The clock's colour as the scene gives it, restored while the limit is still far.
    std::optional<engine::Color> m_clockColour;
    /// Settles a running count-up, then starts one from Stars to `target`.
    void StartCountUp(std::int64_t target);
    /// Stars as they will be once a running count-up has ended.
    std::int32_t SettledStars() const;
    void AdvanceClock(float dt);
    /// The clock turns red from `kClockWarning` before the level's time limit on.
    void TintClock();
    void AdvanceCountUp(float dt);
    void SetCounterPulse(engine::GameObject* counter, bool play);
    void ShowRequirements();
    /// The level record of CurrentLevel, or null (logged) when the record has no such entry.
    Level* LevelRecord();
    engine::Routine StopFlipPulse();
    engine::Routine HideLevelDetails();
};

}
