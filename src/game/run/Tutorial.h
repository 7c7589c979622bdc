#pragma once

#include "engine/core/Engine.h"
#include "game/riding/controls/ControlOptions.h"
#include "game/run/TutorialKeys.h"

namespace engine {
class Animator;
class Rigidbody;
}
namespace engine::ui {
class Text;
}

namespace game {

/// The tutorial, on the interface root tagged "Canvas" of the tutorial scene: a start countdown, then the
/// controls one at a time. Zones on the track (fired by the rider's body) freeze the game, show a prompt
/// and a highlight on the taught button and unlock it; the player's press resumes the game. Winning or
/// skipping marks the tutorial complete and gives 3 hearts. Every wait is in scaled time, so it stands
/// still while the game is frozen.
class Tutorial : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<Tutorial>& type);

    /// The five control buttons. Each carries a pointer-event component, which is how a button is locked;
    /// its first child is its highlight.
    engine::Ref<engine::GameObject> Accelerate, Brake, RightBt, LeftBt, Jump;
    engine::Ref<engine::GameObject> StartCountdown;
    /// Triggers "FadeIn" and "FadeOut" on the countdown label.
    engine::Ref<engine::Animator> CountDownAnimator;
    /// Seconds left in the countdown.
    int CountdownTime = 3;
    engine::Ref<engine::ui::Text> CountdownText;
    /// The countdown has ended; mirrors Motorcycle_Controller::GameStart.
    bool GameStart = false;
    /// The rotate (or flip) prompt has been answered.
    bool RightLeftCheck = false;
    bool IsJumpCheck = false;
    bool IsBreakCheck = false;
    /// Latches set by the press handlers, read every frame.
    bool isRightPress = false, isLeftPress = false, isJumpPress = false, isBreakPress = false;
    /// While set, presses of the left button are ignored.
    bool isHoldFlip = false;
    /// A rotate press hides both rotate highlights together, 0.2 s later.
    bool quickRL = false;
    /// The prompt line.
    engine::Ref<engine::ui::Text> TutorialTips;
    engine::Ref<engine::GameObject> Win;
    /// Shown when the tutorial ends without a flip.
    engine::Ref<engine::GameObject> Over;
    /// Hidden when the tutorial is passed.
    engine::Ref<engine::GameObject> RetryBt;
    /// The body that gets the jump push.
    engine::Ref<engine::Rigidbody> RigidBody;
    /// The group of flip zones; deactivated when the first one fires.
    engine::Ref<engine::GameObject> FlipTriggers;
    /// Shown when the rider reaches the brake zone without a flip.
    engine::Ref<engine::GameObject> FlipFailed;
    /// Animates the two rotate highlights during the rotate step.
    engine::Ref<engine::Animator> RtLtAnim;
    /// Picture hints of the flip and the rotate step.
    engine::Ref<engine::GameObject> FlipImage, RotateImage;
    /// Shown from the second visit on.
    engine::Ref<engine::GameObject> SkipButton1, SkipButton2;

    // The zones on the track (called by the rider's body trigger).
    void AccelerateTriggerFn();
    void JumpTriggerFn();
    void FlipTriggerFn();
    void BreakTriggerFn();

    // Bound to the buttons' presses; keys reach them too while their button is unlocked.
    void AcceleratePress();
    void RightBtPress();
    void LeftBtPress();
    void JumpPress();
    void BrakePress();
    /// Bound to both skip buttons: complete, reward, save, then on to the vehicle selection.
    void Skip();

    /// Push of the jump prompt, newtons in world axes, for one physics step.
    static constexpr float kJumpPushX = 2000.0f;
    static constexpr float kJumpPushY = 10000.0f;
    /// Hearts for passing or skipping.
    static constexpr int kRewardHearts = 3;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Routine GameTimer();
    engine::Routine DelayText();
    engine::Routine Delay(engine::Ref<engine::GameObject> object);
    engine::Routine Delay(engine::Ref<engine::GameObject> first, engine::Ref<engine::GameObject> second);
    engine::Routine Delay2();
    void SetTimeScale(float scale);
    void Complete();
    void AnswerKeys();

    TutorialKeys m_keys;
    ControlOptionsReader m_options{"Tutorial"};
};

}
