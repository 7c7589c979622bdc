/*
 * Teaches the controls through a chain of locked buttons, zone calls and latches. Start locks the
 * five buttons and runs the countdown, which unlocks Accelerate. The zone methods then freeze time
 * and prompt for one control each, and the press handlers set latches that Update turns into a
 * resume. Coroutines clear highlights and texts in scaled time, so they move on only after that
 * resume. The brake step ends the tutorial, where the class-wide flip count decides between Over
 * and a saved Win.
 */
#include "game/run/Tutorial.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/run/FindTagged.h"
#include "game/run/GameManage.h"
#include "game/run/OptionalRefs.h"
#include "game/run/SceneLoad.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"

namespace game {

namespace {

/// The first child of a control button: the hint shown while the button is taught.
engine::GameObject* HighlightOf(engine::GameObject* button) {
    return button && button->childCount() > 0 ? button->GetChild(0) : nullptr;
}

void SetUnlocked(engine::GameObject* button, bool unlocked) {
    if (auto* events = button ? button->GetComponent<engine::ui::PointerEvents>() : nullptr) {
        events->SetEnabled(unlocked);
    }
}

// A missing button, or one without the pointer-event component, counts as locked, so its key does
// nothing either.
bool IsUnlocked(engine::GameObject* button) {
    auto* events = button ? button->GetComponent<engine::ui::PointerEvents>() : nullptr;
    return events && events->enabled();
}

void ShowHighlight(engine::GameObject* button) {
    SetObjectActive(HighlightOf(button), true);
}

void EnableHighlightImage(engine::GameObject* button) {
    engine::GameObject* highlight = HighlightOf(button);
    if (auto* image = highlight ? highlight->GetComponent<engine::ui::Image>() : nullptr) {
        image->SetEnabled(true);
    }
}

void SetAnimatorEnabled(engine::Animator* animator, bool enabled) {
    if (animator) {
        animator->SetEnabled(enabled);
    }
}

}

void Tutorial::Describe(engine::TypeBuilder<Tutorial>& type) {
    using T = Tutorial;
    type.Field("Accelerate", &T::Accelerate)
        .Field("Brake", &T::Brake)
        .Field("RightBt", &T::RightBt)
        .Field("LeftBt", &T::LeftBt)
        .Field("Jump", &T::Jump)
        .Field("StartCountdown", &T::StartCountdown)
        .Field("CountDownAnimator", &T::CountDownAnimator)
        .Field("CountdownTime", &T::CountdownTime)
        .Field("CountdownText", &T::CountdownText)
        .Field("quickRL", &T::quickRL)
        .Field("TutorialTips", &T::TutorialTips)
        .Field("Win", &T::Win)
        .Field("Over", &T::Over)
        .Field("RetryBt", &T::RetryBt)
        .Field("RigidBody", &T::RigidBody)
        .Field("FlipTriggers", &T::FlipTriggers)
        .Field("FlipFailed", &T::FlipFailed)
        .Field("RtLtAnim", &T::RtLtAnim)
        .Field("FlipImage", &T::FlipImage)
        .Field("RotateImage", &T::RotateImage)
        .Field("SkipButton1", &T::SkipButton1)
        .Field("SkipButton2", &T::SkipButton2)
        .Method("AcceleratePress", &T::AcceleratePress)
        .Method("RightBtPress", &T::RightBtPress)
        .Method("LeftBtPress", &T::LeftBtPress)
        .Method("JumpPress", &T::JumpPress)
        .Method("BrakePress", &T::BrakePress)
        .Method("Skip", &T::Skip)
        .Method("AccelerateTriggerFn", &T::AccelerateTriggerFn)
        .Method("JumpTriggerFn", &T::JumpTriggerFn)
        .Method("FlipTriggerFn", &T::FlipTriggerFn)
        .Method("BreakTriggerFn", &T::BreakTriggerFn);
}

void Tutorial::Start() {
    for (engine::GameObject* button : {Brake.get(), Accelerate.get(), RightBt.get(), LeftBt.get(), Jump.get()}) {
        SetUnlocked(button, false);
    }
    StartCoroutine(GameTimer());
    engine::Preferences& preferences = engine().preferences();
    // The count includes this visit: the first one stores 1 and leaves the skip buttons as they
    // are, the second stores 2 and shows them.
    const int visits = preferences.GetInt(prefs::kTutorialCount, 0) + 1;
    preferences.SetInt(prefs::kTutorialCount, visits);
    if (visits >= 2) {
        SetObjectActive(SkipButton1, true);
        SetObjectActive(SkipButton2, true);
    }
}

void Tutorial::OnDestroy() {
    // A skip taken while a prompt holds the game frozen must not carry the freeze into the next scene.
    if (engine().time().timeScale() == 0.0f) {
        engine().time().SetTimeScale(1.0f);
    }
}

void Tutorial::SetTimeScale(float scale) {
    engine().time().SetTimeScale(scale);
}

// One number takes 0.2 + 1.0 + 0.2 = 1.4 s, so the default 3 take 4.2 s; 0.1 s of blank label and
// 0.5 s of "GO!" bring the start to about 4.8 s. CountdownTime itself is used up, and a value of
// zero or less goes straight to "GO!".
engine::Routine Tutorial::GameTimer() {
    SetObjectActive(StartCountdown, true);
    GameStart = false;
    Motorcycle_Controller::GameStart = false;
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
    GameStart = true;
    Motorcycle_Controller::GameStart = true;
    SetObjectActive(StartCountdown, false);
    ShowHighlight(Accelerate);
    SetUnlocked(Accelerate, true);
    SetLabel(TutorialTips, "Hold Button to Accelerate");
}

// The accelerate prompt does not freeze the game, so this handler needs no latch and starts the
// hiding routines itself.
void Tutorial::AcceleratePress() {
    StartCoroutine(Delay(HighlightOf(Accelerate)));
    StartCoroutine(DelayText());
}

void Tutorial::AccelerateTriggerFn() {
    SetAnimatorEnabled(RtLtAnim, true);
    SetTimeScale(0.0f);
    ShowHighlight(RightBt);
    SetUnlocked(RightBt, true);
    ShowHighlight(LeftBt);
    SetUnlocked(LeftBt, true);
    SetObjectActive(RotateImage, true);
    SetLabel(TutorialTips, "Press Button to Rotate Bike");
}

void Tutorial::RightBtPress() {
    isRightPress = true;
    // A right press answers the flip prompt, so it also lifts the hold on left presses. In the
    // rotate step the flag is already false.
    isHoldFlip = false;
    StartCoroutine(Delay(HighlightOf(RightBt), HighlightOf(LeftBt)));
}

void Tutorial::LeftBtPress() {
    // During the flip prompt only the right button counts. Returning before the latch is set keeps
    // the game frozen.
    if (isHoldFlip) {
        return;
    }
    isLeftPress = true;
    StartCoroutine(Delay(HighlightOf(LeftBt), HighlightOf(RightBt)));
}

engine::Routine Tutorial::Delay(engine::Ref<engine::GameObject> first, engine::Ref<engine::GameObject> second) {
    // Copied before the first wait, so a flip zone that sets quickRL meanwhile does not change how
    // this press hides its highlights. Without it the pressed side goes at 0.2 s and the other at
    // 1.2 s.
    const bool together = quickRL;
    co_await engine::WaitForSeconds(0.2f);
    if (together) {
        SetObjectActive(first, false);
        SetObjectActive(second, false);
        co_return;
    }
    SetObjectActive(first, false);
    co_await engine::WaitForSeconds(1.0f);
    SetObjectActive(second, false);
}

void Tutorial::JumpTriggerFn() {
    SetTimeScale(0.0f);
    ShowHighlight(Jump);
    SetUnlocked(Jump, true);
    SetLabel(TutorialTips, "Press Button to Jump Bike");
    // With the animator off, nothing here drives the rotate highlights any more. Their images are
    // enabled so that the flip prompt, which only activates the right highlight's object, has an
    // image to show.
    SetAnimatorEnabled(RtLtAnim, false);
    EnableHighlightImage(RightBt);
    EnableHighlightImage(LeftBt);
}

void Tutorial::JumpPress() {
    isJumpPress = true;
}

void Tutorial::BrakePress() {
    isBreakPress = true;
}

void Tutorial::FlipTriggerFn() {
    // The rotate step left its latch and RightLeftCheck set. Both must be cleared: with the check
    // still true Update would ignore the flip press, and with an old latch it would resume at
    // once, before the player answers.
    isRightPress = false;
    isLeftPress = false;
    RightLeftCheck = false;
    isHoldFlip = true;
    quickRL = true;
    // No unlock is needed here, because the rotate step has already unlocked the right button.
    ShowHighlight(RightBt);
    SetTimeScale(0.0f);
    SetLabel(TutorialTips, "Hold Button to Flip Bike");
    SetObjectActive(FlipImage, true);
    SetObjectActive(FlipTriggers, false);
}

// Without a flip the rider loses control and time keeps running, so the brake is neither prompted
// nor unlocked. With a flip the prompt comes only while the vehicle is still controllable.
void Tutorial::BreakTriggerFn() {
    if (GameManage::Flips <= 0) {
        SetObjectActive(FlipFailed, true);
        Motorcycle_Controller::isControllable = false;
    } else if (Motorcycle_Controller::isControllable) {
        SetTimeScale(0.0f);
        ShowHighlight(Brake);
        SetUnlocked(Brake, true);
        SetLabel(TutorialTips, "Press Button to Brake Bike");
    }
    SetObjectActive(FlipImage, false);
}

// Keys are read first, so a key press resumes the game in the same frame. Answering a prompt
// relies on Update running while the time scale is 0.
void Tutorial::Update() {
    AnswerKeys();
    if (!RightLeftCheck && (isRightPress || isLeftPress)) {
        SetTimeScale(1.0f);
        RightLeftCheck = true;
        StartCoroutine(DelayText());
    }
    // isJumpPress is not cleared again, so IsJumpCheck is what limits the push to a single time.
    if (!IsJumpCheck && isJumpPress) {
        if (RigidBody) {
            RigidBody->AddForce({kJumpPushX, kJumpPushY, 0.0f}, engine::ForceMode::Force);
        }
        SetTimeScale(1.0f);
        IsJumpCheck = true;
        SetObjectActive(HighlightOf(Jump), false);
        StartCoroutine(DelayText());
    }
    if (!IsBreakCheck && isBreakPress) {
        SetTimeScale(1.0f);
        IsBreakCheck = true;
        StartCoroutine(Delay2());
        StartCoroutine(DelayText());
    }
}

// The keys are read each frame, even while every button is locked. A key held since before its
// button was unlocked is therefore no new press; it must be released and pressed again.
void Tutorial::AnswerKeys() {
    // A key does what its button does, and only while the button is unlocked.
    const ControlPresses pressed = m_keys.Read(engine().input(), m_options.Read(engine().preferences()).bindings);
    if (pressed.accelerate && IsUnlocked(Accelerate)) {
        AcceleratePress();
    }
    if (pressed.right && IsUnlocked(RightBt)) {
        RightBtPress();
    }
    if (pressed.left && IsUnlocked(LeftBt)) {
        LeftBtPress();
    }
    if (pressed.jump && IsUnlocked(Jump)) {
        JumpPress();
    }
    if (pressed.brake && IsUnlocked(Brake)) {
        BrakePress();
    }
}

// Shared by all the steps, so it clears both picture hints whichever one was shown.
engine::Routine Tutorial::DelayText() {
    co_await engine::WaitForSeconds(1.0f);
    SetLabel(TutorialTips, "");
    SetObjectActive(FlipImage, false);
    SetObjectActive(RotateImage, false);
}

engine::Routine Tutorial::Delay(engine::Ref<engine::GameObject> object) {
    co_await engine::WaitForSeconds(0.2f);
    SetObjectActive(object, false);
}

// The result comes 1.5 s after the brake press, and the flips are counted at that moment. Control
// is taken away before either panel shows; the Over branch returns early, so nothing is saved or
// rewarded there.
engine::Routine Tutorial::Delay2() {
    co_await engine::WaitForSeconds(0.5f);
    SetObjectActive(HighlightOf(Brake), false);
    co_await engine::WaitForSeconds(1.0f);
    if (GameManage::Flips <= 0) {
        Motorcycle_Controller::isControllable = false;
        SetObjectActive(Over, true);
        co_return;
    }
    SetObjectActive(RetryBt, false);
    Motorcycle_Controller::isControllable = false;
    SetObjectActive(Win, true);
    Complete();
}

// The hearts are added to the running total, so 5 become 8, and the record is saved in the same
// call.
void Tutorial::Complete() {
    DataStore::saveData.isTutorialComplete = true;
    DataStore::saveData.TotalHeart += kRewardHearts;
    DataStore::Save();
}

// Completion is saved before the scene flow is looked up, so it stands even when no SceneLoad is
// found.
void Tutorial::Skip() {
    Complete();
    if (auto* flow = FindTagged<SceneLoad>(engine(), "Canvas")) {
        flow->TutorialComplete();
    }
}

}
