/*
 * Runs a level from the countdown to the live counters. Awake reads the level number, restores
 * clock and flips when a checkpoint is set, and starts CountDown, which raises
 * Motorcycle_Controller::GameStart; Update then advances the clock until a crash or the finish.
 * Star awards pass through StartCountUp, and AdvanceCountUp animates the label and commits Stars
 * only on arrival, so code that needs the full total in between has to ask SettledStars. Clock,
 * flips and stars are static and outlive the scene.
 */
#include "game/run/GameManage.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/LevelTables.h"
#include "game/riding/BodyTrigger.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/run/CountUp.h"
#include "game/run/LevelNumber.h"
#include "game/run/OptionalRefs.h"
#include "game/run/RunClock.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"

#include <cmath>

namespace game {

namespace {

/// How long before the time limit the clock warns, and its colour then.
constexpr TimeSpan kClockWarning = std::chrono::seconds(5);
const engine::Color kClockWarningColour{1.0f, 0.27f, 0.25f, 1.0f};

}

void GameManage::Describe(engine::TypeBuilder<GameManage>& type) {
    type.Field("Clock", &GameManage::Clock)
        .Field("Star", &GameManage::Star)
        .Field("Flip", &GameManage::Flip)
        .Field("FinishStar", &GameManage::FinishStar)
        .Field("StarObj", &GameManage::StarObj)
        .Field("FlipObj", &GameManage::FlipObj)
        .Field("JumpParticle", &GameManage::JumpParticle)
        .Field("elapsedTime", &GameManage::elapsedTime)
        .Field("InitialNumber", &GameManage::InitialNumber)
        .Field("CurrentNumber", &GameManage::CurrentNumber)
        .Field("TargetNumber", &GameManage::TargetNumber)
        .Field("AnimTime", &GameManage::AnimTime)
        .Field("isNumberUpdate", &GameManage::isNumberUpdate)
        .Field("CurrentLevel", &GameManage::CurrentLevel)
        .Field("TotalHearts", &GameManage::TotalHearts)
        .Field("CountdownTime", &GameManage::CountdownTime)
        .Field("ClockComplete", &GameManage::ClockComplete)
        .Field("Heart", &GameManage::Heart)
        .Field("CountdownText", &GameManage::CountdownText)
        .Field("LevelRequiremtnsTime", &GameManage::LevelRequiremtnsTime)
        .Field("LevelRequiremtnsFlips", &GameManage::LevelRequiremtnsFlips)
        .Field("StartCountdown", &GameManage::StartCountdown)
        .Field("HeartIcon", &GameManage::HeartIcon)
        .Field("VideoIcon", &GameManage::VideoIcon)
        .Field("X3", &GameManage::X3)
        .Field("ContinueUI", &GameManage::ContinueUI)
        .Field("InternetCheck", &GameManage::InternetCheck)
        .Field("LevelRequiremtns", &GameManage::LevelRequiremtns)
        .Field("FlipBox", &GameManage::FlipBox)
        .Field("RequirmentsFlipBox", &GameManage::RequirmentsFlipBox)
        .Field("BikeNeedRq", &GameManage::BikeNeedRq)
        .Field("VespaNeedRq", &GameManage::VespaNeedRq)
        .Field("GhostRiderNeedRq", &GameManage::GhostRiderNeedRq)
        .Field("BatmanNeedRq", &GameManage::BatmanNeedRq)
        .Field("LevelDetailsUI", &GameManage::LevelDetailsUI)
        .Field("CountDownAnimator", &GameManage::CountDownAnimator)
        .Field("LevelDetailsAnim", &GameManage::LevelDetailsAnim)
        .Field("LevelDetails", &GameManage::LevelDetails)
        .Field("TimeNeed", &GameManage::TimeNeed)
        .Field("RunTime", &GameManage::RunTime)
        .Field("FlipHave", &GameManage::FlipHave)
        .Field("FlipNeed", &GameManage::FlipNeed)
        .Field("TimeImage", &GameManage::TimeImage)
        .Field("FlipImage", &GameManage::FlipImage)
        .Field("PlayerBoxCheck", &GameManage::PlayerBoxCheck)
        .Field("RightImg", &GameManage::RightImg)
        .Field("WrongImg", &GameManage::WrongImg)
        .Field("PlayerBox", &GameManage::PlayerBox)
        .Field("BikeNeed", &GameManage::BikeNeed)
        .Field("VespaNeed", &GameManage::VespaNeed)
        .Field("GhostRiderNeed", &GameManage::GhostRiderNeed)
        .Field("BatmanNeed", &GameManage::BatmanNeed)
        .Field("FinishPaticle", &GameManage::FinishPaticle)
        .Field("NewRecordPr", &GameManage::NewRecordPr)
        .Method("updateStars", &GameManage::updateStars)
        .Method("updateFlips", &GameManage::updateFlips)
        .Method("updateStarsFinish", &GameManage::updateStarsFinish)
        .Method("finish", &GameManage::finish)
        .Method("X3But", &GameManage::X3But)
        .Method("X3Reward", &GameManage::X3Reward)
        .Method("ContinuePress", &GameManage::ContinuePress)
        .Method("LevelDetailsFn", &GameManage::LevelDetailsFn);
}

void GameManage::Awake() {
    // Start has the same guard: while the tutorial is not complete, GameStart is left as it was
    // and no countdown runs.
    if (!DataStore::saveData.isTutorialComplete) {
        return;
    }
    // The flag is static and may still be true from an earlier run; left so, the clock would run
    // during the countdown.
    Motorcycle_Controller::GameStart = false;
    engine::Preferences& preferences = engine().preferences();
    CurrentLevel = ClampLevelNumber(preferences.GetInt(prefs::kCurrentLevel, 1), "GameManage");
    int startValue = 3;
    if (preferences.GetInt(prefs::kCheckpoint, 0) != 0) {
        // If no time was stored, the default is the static clock, which still holds its value from
        // before the scene load.
        const std::string stored = preferences.GetString(prefs::kCheckpointTime, FormatTimeSpan(timePlaying));
        const std::optional<TimeSpan> parsed = ParseTimeSpan(stored);
        // The run must still start: a damaged or negative stored clock resumes at zero.
        if (!parsed || parsed->count() < 0) {
            engine::Log::Warning("GameManage: \"CheckpointTime\" '" + engine::Preferences::Excerpt(stored) +
                                 "' is not a run time; the run resumes at 00:00.00");
        }
        const TimeSpan resumed = parsed && parsed->count() >= 0 ? *parsed : TimeSpan{0};
        // AdvanceClock adds to elapsedTime and derives timePlaying from it, so the seconds must be
        // restored here. Setting timePlaying alone would last only until the next clock step.
        elapsedTime = static_cast<float>(std::chrono::duration<double>(resumed).count());
        timePlaying = RunTimeFromSeconds(elapsedTime);
        CurrentClock = ClockForm(timePlaying);
        SetLabel(Clock, CurrentClock);
        SetLabel(RunTime, CurrentClock);
        TintClock();
        Flips = preferences.GetInt(prefs::kFlips, 0);
        SetLabel(Flip, std::to_string(Flips));
        // Zero skips the numbers in CountDown, so a resumed run goes straight to "GO!".
        startValue = 0;
    }
    StartCoroutine(CountDown(startValue));
}

void GameManage::Start() {
    if (!DataStore::saveData.isTutorialComplete) {
        return;
    }
    // A snapshot: later changes to the record don't reach this copy or the icons chosen from it.
    TotalHearts = DataStore::saveData.TotalHeart;
    SetLabel(Heart, std::to_string(TotalHearts));
    // No heart left: a continue costs an advertisement.
    SetObjectActive(HeartIcon, TotalHearts > 0);
    SetObjectActive(VideoIcon, TotalHearts <= 0);
    ShowRequirements();
    SetObjectActive(LevelRequiremtns, true);
}

void GameManage::ShowRequirements() {
    // Levels count from 1 and the tables from 0, so level 15 reads entry 14. The clamp comes
    // before the subtraction, which keeps the unsigned index from wrapping at level 0.
    const auto index = static_cast<std::size_t>(ClampLevelNumber(CurrentLevel, "GameManage") - 1);
    SetLabel(LevelRequiremtnsTime, ClockForm(LevelTables::TimeNeedLevel[index]));
    const int flipsNeeded = LevelTables::FlipNeedLevels[index];
    SetLabel(LevelRequiremtnsFlips, std::to_string(flipsNeeded));
    SetObjectActive(FlipBox, flipsNeeded > 0);
    SetObjectActive(RequirmentsFlipBox, flipsNeeded > 0);
    const Level* record = LevelRecord();
    // Without a record the panel falls back to kAnyVehicle, so it can still be filled in.
    const int vehicle = record ? record->PlayerNeed : SaveData::kAnyVehicle;
    SetObjectActive(BikeNeedRq, vehicle == 0);
    SetObjectActive(VespaNeedRq, vehicle == 1);
    SetObjectActive(GhostRiderNeedRq, vehicle == 2);
    SetObjectActive(BatmanNeedRq, vehicle == 3);
}

Level* GameManage::LevelRecord() {
    const int index = CurrentLevel - 1;
    std::vector<Level>& levels = DataStore::saveData.levels;
    // The record may hold fewer levels than CurrentLevel asks for, so its size is checked here
    // instead of relying on the clamp in Awake.
    if (index < 0 || static_cast<std::size_t>(index) >= levels.size()) {
        engine::Log::Error("GameManage: the progress record has no level " + std::to_string(CurrentLevel));
        return nullptr;
    }
    // Points into the vector itself: writes change the saved data in memory, and the pointer must
    // not be kept across anything that resizes the list.
    return &levels[static_cast<std::size_t>(index)];
}

engine::Routine GameManage::CountDown(int startValue) {
    SetObjectActive(StartCountdown, true);
    CountdownTime = startValue;
    // Each number takes 0.2 + 1.0 + 0.2 = 1.4 s. From 3 that makes 4.2 s, and with the 0.1 s and
    // 0.5 s waits below GameStart comes after about 4.8 s; from 0 it comes after about 0.6 s.
    while (CountdownTime > 0) {
        SetAnimatorTrigger(CountDownAnimator, "FadeIn");
        co_await engine::WaitForSeconds(0.2f);
        SetLabel(CountdownText, std::to_string(CountdownTime));
        co_await engine::WaitForSeconds(1.0f);
        --CountdownTime;
        SetAnimatorTrigger(CountDownAnimator, "FadeOut");
        co_await engine::WaitForSeconds(0.2f);
    }
    SetLabel(CountdownText, "");
    co_await engine::WaitForSeconds(0.1f);
    SetAnimatorTrigger(CountDownAnimator, "FadeIn");
    SetLabel(CountdownText, "GO!");
    co_await engine::WaitForSeconds(0.5f);
    SetAnimatorTrigger(CountDownAnimator, "FadeOut");
    // The run begins here, while the countdown object stays up for one more second to let its fade
    // play.
    Motorcycle_Controller::GameStart = true;
    co_await engine::WaitForSeconds(1.0f);
    SetObjectActive(StartCountdown, false);
}

void GameManage::Update() {
    const float dt = engine().time().deltaTime();
    AdvanceClock(dt);
    AdvanceCountUp(dt);
}

void GameManage::AdvanceClock(float dt) {
    // The clock stands still before "GO!", after a crash and after the finish, so its labels keep
    // the last time.
    if (Motorcycle_Controller::crash || !Motorcycle_Controller::GameStart || BodyTrigger::finish) {
        return;
    }
    elapsedTime += dt;
    timePlaying = RunTimeFromSeconds(elapsedTime);
    CurrentClock = ClockForm(timePlaying);
    SetLabel(Clock, CurrentClock);
    SetLabel(RunTime, CurrentClock);
    TintClock();
}

void GameManage::TintClock() {
    if (!Clock) {
        return;
    }
    // Taken once, before the first SetColor below; read later, it could already be the warning
    // colour.
    if (!m_clockColour) {
        m_clockColour = Clock->color;
    }
    const auto index = static_cast<std::size_t>(ClampLevelNumber(CurrentLevel, "GameManage") - 1);
    // With a limit of 60 s the warning starts at exactly 55 s and stays on once the limit has
    // passed.
    const bool near = timePlaying + kClockWarning >= LevelTables::TimeNeedLevel[index];
    Clock->SetColor(near ? kClockWarningColour : *m_clockColour);
}

void GameManage::AdvanceCountUp(float dt) {
    if (!isNumberUpdate || CurrentNumber == TargetNumber) {
        return;
    }
    // Stars changes only on this arrival. Until then the award exists just as TargetNumber.
    if (StepCountUp(CurrentNumber, InitialNumber, TargetNumber, AnimTime, dt)) {
        Stars = static_cast<std::int32_t>(std::lround(TargetNumber));
        isNumberUpdate = false;
        SetCounterPulse(StarObj, false);
    }
    SetLabel(Star, std::to_string(std::lround(CurrentNumber)));
    // The finish label shows the committed Stars, so it keeps the old total while the last award
    // counts up and changes on the frame that settles it.
    if (BodyTrigger::finish) {
        SetLabel(FinishStar, std::to_string(Stars));
    }
}

// With 10 stars and an award of 5 still counting, this gives 15, so a further award of 3 aims at
// 18 and not at 13.
std::int32_t GameManage::SettledStars() const {
    return isNumberUpdate ? static_cast<std::int32_t>(std::lround(TargetNumber)) : Stars;
}

void GameManage::StartCountUp(std::int64_t target) {
    // A count-up still running is settled first, so that no award is lost.
    Stars = SettledStars();
    isNumberUpdate = true;
    // Starts from the settled total, so the shown number jumps ahead if an earlier count-up was
    // cut short.
    InitialNumber = CurrentNumber = static_cast<float>(Stars);
    TargetNumber = static_cast<float>(ClampStars(target));
    SetCounterPulse(StarObj, true);
    // A count-up of nothing would never reach its end and pulse for ever.
    if (TargetNumber == CurrentNumber) {
        isNumberUpdate = false;
        SetCounterPulse(StarObj, false);
    }
}

// A counter that is null or has no Animator is passed over; the pulse is only decoration.
void GameManage::SetCounterPulse(engine::GameObject* counter, bool play) {
    if (auto* animator = counter ? counter->GetComponent<engine::Animator>() : nullptr) {
        animator->SetBool("Play", play);
    }
}

void GameManage::updateStars(int s) {
    // Widened to 64 bits before adding, since a sum past the 32-bit range would overflow before
    // ClampStars could limit it.
    StartCountUp(static_cast<std::int64_t>(SettledStars()) + s);
}

// Changes the label only; the static Flips is left to the caller.
void GameManage::updateFlips(int s) {
    SetLabel(Flip, std::to_string(s));
    SetCounterPulse(FlipObj, true);
    StartCoroutine(StopFlipPulse());
}

engine::Routine GameManage::StopFlipPulse() {
    co_await engine::WaitForSeconds(0.5f);
    // Looked up after the wait, so that no raw pointer is held across the suspension.
    auto* animator = FlipObj ? FlipObj->GetComponent<engine::Animator>() : nullptr;
    if (animator && animator->GetBool("Play")) {
        animator->SetBool("Play", false);
    }
}

void GameManage::LevelDetailsFn() {
    SetAnimatorTrigger(LevelDetailsAnim, "FadeOut");
    StartCoroutine(HideLevelDetails());
}

engine::Routine GameManage::HideLevelDetails() {
    // Gives the "FadeOut" trigger set by LevelDetailsFn time to play; deactivating the panel at
    // once would cut it off.
    co_await engine::WaitForSeconds(1.0f);
    SetObjectActive(LevelDetailsUI, false);
}

}
