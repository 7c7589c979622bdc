// The tutorial's step rules on the real tutorial scene: its zones entered as the rider's body enters them,
// its buttons pressed with a finger, and what the player sees (prompt, freeze, highlights, panels) and what
// is stored.

#include "TutorialWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "engine/ui/Image.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/run/GameManage.h"
#include "game/state/DataStore.h"
#include "game/state/PrefKeys.h"
#include "game/state/SaveStore.h"

#include <gtest/gtest.h>

namespace tutorial_tests {
namespace {

// These tests ride nothing: EnterZone hands a zone to the rider's body trigger directly, so each
// step is reached by naming its zone and not by driving there. The order still matters, because a
// button stays locked until its zone or the countdown has taught it.
class TutorialStepsTest : public TutorialWorld {
protected:
    // Flips is static and would carry over from an earlier test in the same process. The brake
    // zone decides on it, so each test starts from zero.
    TutorialStepsTest() { game::GameManage::Flips = 0; }
    // Reads the record back from disk, apart from the copy in DataStore::saveData, so a reward
    // that was counted in memory but not written shows up.
    game::SaveData Saved() { return game::SaveStore(dataDir.path() / "Models.bin").Read().data; }
    /// From the accelerate step, through rotate and jump, to the flip prompt.
    void UpToTheFlipPrompt() {
        EnterZone("AccelerateTrigger");
        Click("RightBt");
        EnterZone("JumpTrigger");
        Click("BikeJump");
        EnterZone("FlipTriggers/FlipTrigger");
    }
    // False also when the object has no collider at all.
    bool ZoneColliderEnabled(const std::string& path) {
        auto* collider = Object(path).GetComponent<engine::Collider>();
        return collider && collider->enabled();
    }
};

TEST_F(TutorialStepsTest, TheCountdownShowsThreeTwoOneGoIn4Point8SecondsThenTeachesTheThrottle) {
    LoadScene(kTutorialScene);
    Step(1);
    EXPECT_TRUE(Shown("Canvas/StartCountdown"));
    EXPECT_FALSE(game::Motorcycle_Controller::GameStart);
    for (const char* button : {"AccelerateBt", "BrakeBt", "RightBt", "LeftBt", "BikeJump"}) {
        EXPECT_FALSE(Unlocked(button)) << button << " is locked until it is taught";
    }
    // One entry for each change of the label: empty text and repeats of the last entry are left
    // out, so a label that stays up for many frames counts once.
    std::vector<std::string> shown;
    const double start = engine->time().time();
    // The condition is also the sampler. StepUntil calls it before every frame, so no label that
    // lasts a frame is missed, and the label is read before GameStart ends the wait.
    ASSERT_TRUE(StepUntil([&] {
        const std::string label = tutorial().CountdownText->GetText();
        if (!label.empty() && (shown.empty() || shown.back() != label)) {
            shown.push_back(label);
        }
        return tutorial().GameStart;
    }, 8.0));
    // The start is taken one frame into the scene. With 0.1 s for six frames, the tolerance of
    // 0.05 s is about three frames.
    EXPECT_NEAR(engine->time().time() - start, 4.8, 0.05);
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "GO!"}));
    EXPECT_TRUE(game::Motorcycle_Controller::GameStart);
    EXPECT_FALSE(Shown("Canvas/StartCountdown"));
    EXPECT_EQ(Prompt(), "Hold Button to Accelerate");
    EXPECT_TRUE(HighlightShown("AccelerateBt"));
    EXPECT_TRUE(Unlocked("AccelerateBt"));
    EXPECT_FALSE(Unlocked("RightBt"));
    EXPECT_TRUE(Shown("Canvas/KeyHints/Hint0")) << "the keys that answer it beside the prompt";
    SetKey(engine::Key::UpArrow, true);
    // 0.3 s lies after the highlight's 0.2 s and before the prompt's 1 s. The next second brings
    // the total to 1.3 s, past both.
    Simulate(0.3);
    EXPECT_FALSE(HighlightShown("AccelerateBt")) << "gone 0.2 s after the press";
    Simulate(1.0);
    EXPECT_EQ(Prompt(), "") << "and the prompt 1 s after it";
    EXPECT_FALSE(Shown("Canvas/KeyHints/Hint0"));
}

TEST_F(TutorialStepsTest, TheFirstVisitCountsOneWithoutSkipButtonsAndTheSecondShowsBoth) {
    LoadScene(kTutorialScene);
    Step(1);
    EXPECT_EQ(prefs().GetInt(game::prefs::kTutorialCount, 0), 1);
    EXPECT_FALSE(Shown("Canvas/SkipButton1"));
    EXPECT_FALSE(Shown("Canvas/SkipButton2"));

    // The count lives in the preferences, which outlast the restart. That is why the second visit
    // reads 2 and not 1 again.
    RestartGame();
    LoadScene(kTutorialScene);
    Step(1);
    EXPECT_EQ(prefs().GetInt(game::prefs::kTutorialCount, 0), 2);
    EXPECT_TRUE(Shown("Canvas/SkipButton1"));
    EXPECT_TRUE(Shown("Canvas/SkipButton2"));
}

// The parameter is either the name of the skip button to click or "pass" for the whole lesson. All
// ways end in the same checks, so a reward changed for one of them fails here.
class TutorialRewardTest : public TutorialStepsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TutorialRewardTest, SkippingAndPassingGiveTheSameRewardSavedAtOnce) {
    const std::string way = GetParam();
    // With one visit already counted, this one is the second, and the skip buttons are there to be
    // clicked.
    prefs().SetInt(game::prefs::kTutorialCount, 1);
    StartAfterCountdown();
    const int hearts = game::DataStore::saveData.TotalHeart;
    ASSERT_FALSE(game::DataStore::saveData.isTutorialComplete);
    if (way == "pass") {
        UpToTheFlipPrompt();
        Press("RightBt");
        // The bike does not turn round here, so the flip is counted by hand. It has to be set
        // before the brake zone is entered: with zero flips that zone shows the failure panel in
        // place of the brake prompt.
        game::GameManage::Flips = 1;
        Release("RightBt");
        EnterZone("BreakTrigger");
        EXPECT_TRUE(Frozen());
        EXPECT_EQ(Prompt(), "Press Button to Brake Bike");
        Click("BrakeBt");
        EXPECT_FALSE(Frozen());
        // The win panel may come some time after the brake is pressed, so the test waits for it,
        // for at most 3 s of unscaled time.
        ASSERT_TRUE(StepUntil([&] { return Shown("Canvas/Win"); }, 3.0));
        EXPECT_FALSE(Shown("Canvas/RetryBt"));
        EXPECT_FALSE(game::Motorcycle_Controller::isControllable);
    } else {
        Click(way);
    }
    // The skip ways get here straight from the click, with no wait in between, which is what makes
    // "saved at once" a real check.
    EXPECT_TRUE(game::DataStore::saveData.isTutorialComplete);
    EXPECT_EQ(game::DataStore::saveData.TotalHeart, hearts + 3);
    const game::SaveData saved = Saved();
    EXPECT_TRUE(saved.isTutorialComplete) << "saved at once";
    EXPECT_EQ(saved.TotalHeart, hearts + 3);
}

INSTANTIATE_TEST_SUITE_P(Ways, TutorialRewardTest, ::testing::Values("SkipButton1", "SkipButton2", "pass"));

TEST_F(TutorialStepsTest, TheRotatePromptFreezesAndEitherRotateButtonAnswersIt) {
    for (const char* button : {"RightBt", "LeftBt"}) {
        SCOPED_TRACE(button);
        // A new game for each button, because the zone's collider is off after the first entry and
        // the prompt is already answered.
        RestartGame();
        StartAfterCountdown();
        EnterZone("AccelerateTrigger");
        EXPECT_TRUE(Frozen());
        EXPECT_EQ(Prompt(), "Press Button to Rotate Bike");
        EXPECT_TRUE(HighlightShown("RightBt") && HighlightShown("LeftBt"));
        EXPECT_TRUE(Unlocked("RightBt") && Unlocked("LeftBt"));
        EXPECT_TRUE(Shown("Canvas/RotateImage"));
        EXPECT_FALSE(ZoneColliderEnabled("AccelerateTrigger")) << "each zone fires once";
        Simulate(2.0);
        EXPECT_TRUE(Frozen()) << "the game waits for the player";
        Click(button);
        EXPECT_FALSE(Frozen());
        EXPECT_TRUE(tutorial().RightLeftCheck);
        // Just past the 1 s that the prompt and its picture stay up after the answer.
        Simulate(1.1);
        EXPECT_EQ(Prompt(), "");
        EXPECT_FALSE(Shown("Canvas/RotateImage"));
    }
}

TEST_F(TutorialStepsTest, WhileFrozenTheHighlightWaitsStandStillAndFinishOnceTheGameGoesOn) {
    StartAfterCountdown();
    EnterZone("AccelerateTrigger");
    Click("RightBt");
    // The jump prompt comes before the rotate highlights' 0.2 s and 1 s waits are over.
    EnterZone("JumpTrigger");
    // The click on the rotate button started the 0.2 s wait, and this freeze stops it. The 3 s
    // simulated next add nothing to scaled time.
    ASSERT_TRUE(Frozen());
    Simulate(3.0);
    EXPECT_TRUE(HighlightShown("RightBt")) << "0.2 s has not passed in scaled time";
    EXPECT_TRUE(HighlightShown("LeftBt"));
    Click("BikeJump");
    ASSERT_FALSE(Frozen());
    // 0.25 s passes the first wait of 0.2 s. The other highlight is due at 0.2 + 1 = 1.2 s, and
    // the further second below brings the total to 1.25 s.
    Simulate(0.25);
    EXPECT_FALSE(HighlightShown("RightBt")) << "the pressed button's highlight goes 0.2 s on";
    EXPECT_TRUE(HighlightShown("LeftBt")) << "the other's 1 s after that";
    Simulate(1.0);
    EXPECT_FALSE(HighlightShown("LeftBt"));
}

TEST_F(TutorialStepsTest, TheJumpPromptIsAnsweredOnceWithAPushAndTheRotateHighlightsGetTheirRings) {
    StartAfterCountdown();
    EnterZone("AccelerateTrigger");
    Click("RightBt");
    EXPECT_FALSE(Unlocked("BikeJump"));
    EnterZone("JumpTrigger");
    EXPECT_TRUE(Frozen());
    EXPECT_EQ(Prompt(), "Press Button to Jump Bike");
    EXPECT_TRUE(HighlightShown("BikeJump"));
    EXPECT_TRUE(Unlocked("BikeJump"));
    for (const char* button : {"RightBt", "LeftBt"}) {
        // Looks at the Image component's own enabled flag, which HighlightShown does not: that one
        // asks whether the object is active.
        EXPECT_TRUE(ComponentOf<engine::ui::Image>(std::string("RideControls/") + button + "/Highlight").enabled());
    }
    auto& chassis = ComponentOf<engine::Rigidbody>("Bike/Chassis");
    Click("BikeJump");
    EXPECT_FALSE(Frozen());
    EXPECT_TRUE(tutorial().IsJumpCheck);
    EXPECT_FALSE(HighlightShown("BikeJump"));
    // The speed is read 0.1 s after the tap, so that physics steps have run with the push while
    // the bike is still rising.
    Simulate(0.1);
    EXPECT_GT(chassis.velocity().y, 3.0) << "the push lifts the bike, m/s";
}

TEST_F(TutorialStepsTest, WhileTheFlipPromptIsUpTheLeftButtonDoesNothingAndTheRightOneResumes) {
    StartAfterCountdown();
    UpToTheFlipPrompt();
    EXPECT_TRUE(Frozen());
    EXPECT_EQ(Prompt(), "Hold Button to Flip Bike");
    EXPECT_TRUE(Shown("Canvas/FlipImage"));
    EXPECT_TRUE(HighlightShown("RightBt"));
    EXPECT_FALSE(tutorial().FlipTriggers->activeSelf()) << "the whole group of flip zones goes";
    Click("LeftBt");
    Simulate(1.0);
    EXPECT_TRUE(Frozen()) << "the left button is ignored";
    EXPECT_FALSE(tutorial().isLeftPress);
    // Pressed and not clicked: the game has to go on at the press itself, while the finger is
    // still down, since the player is told to hold.
    Press("RightBt");
    EXPECT_FALSE(Frozen());
    EXPECT_FALSE(tutorial().isHoldFlip);
    // Unlike the rotate step, where the button not pressed keeps its highlight for a second
    // longer, one 0.2 s wait covers both here.
    Simulate(0.3);
    EXPECT_FALSE(HighlightShown("RightBt") || HighlightShown("LeftBt")) << "both rotate highlights go together";
    Release("RightBt");
}

TEST_F(TutorialStepsTest, EachAcceleratePressClearsThePromptOneScaledSecondLaterWhateverItSaysThen) {
    StartAfterCountdown();
    Click("AccelerateBt");
    // Half of the first press's 1 s wait runs before the freeze. The 2 s simulated while frozen do
    // not count towards it.
    Simulate(0.5);
    EnterZone("AccelerateTrigger");
    Simulate(2.0);
    EXPECT_EQ(Prompt(), "Press Button to Rotate Bike") << "the wait stands still while frozen";
    Click("RightBt");
    // 0.5 s of the first press's wait is left; the rotate answer's own wait is 1 s.
    Simulate(0.6);
    // At 0.5 + 0.6 = 1.1 s the older wait is over, while the rotate answer's has run 0.6 s of its
    // 1 s. An empty prompt can therefore come from the accelerate press alone.
    EXPECT_EQ(Prompt(), "");
}

TEST_F(TutorialStepsTest, ZeroFlipsAtTheBrakeZoneShowFlipFailedWithoutFreezePromptOrReward) {
    StartAfterCountdown();
    UpToTheFlipPrompt();
    // A click answers the flip prompt without a turn of the bike, so Flips is still 0 at the brake
    // zone.
    Click("RightBt");
    EnterZone("BreakTrigger");
    EXPECT_TRUE(Shown("Canvas/FlipFailed"));
    EXPECT_FALSE(Frozen());
    EXPECT_NE(Prompt(), "Press Button to Brake Bike");
    EXPECT_FALSE(Unlocked("BrakeBt"));
    EXPECT_FALSE(game::Motorcycle_Controller::isControllable);
    EXPECT_FALSE(Shown("Canvas/FlipImage"));
    // As long as the passing test allows for the win panel, so a reward that came late would be
    // seen.
    Simulate(3.0);
    EXPECT_FALSE(game::DataStore::saveData.isTutorialComplete);
    EXPECT_EQ(game::DataStore::saveData.TotalHeart, 0);
    EXPECT_FALSE(Saved().isTutorialComplete);
}

TEST_F(TutorialStepsTest, ARiderWhoHasLostControlAtTheBrakeZoneGetsNoPromptAndNoFreeze) {
    StartAfterCountdown();
    UpToTheFlipPrompt();
    Click("RightBt");
    // A flip is counted so that the lost control is the single reason left for the zone to do
    // nothing. With zero flips the failure panel would show instead.
    game::GameManage::Flips = 1;
    game::Motorcycle_Controller::isControllable = false;
    EnterZone("BreakTrigger");
    EXPECT_FALSE(Frozen());
    EXPECT_FALSE(Shown("Canvas/FlipFailed"));
    EXPECT_NE(Prompt(), "Press Button to Brake Bike");
}

TEST_F(TutorialStepsTest, TheKeysAreLockedAndUnlockedWithTheirButtons) {
    StartAfterCountdown();
    auto& bike = ComponentOf<game::Motorcycle_Controller>("Bike");
    SetKey(engine::Key::D, true);
    SetKey(engine::Key::Space, true);
    SetKey(engine::Key::DownArrow, true);
    Step(2);
    EXPECT_FALSE(bike.right) << "the lean is not taught yet";
    EXPECT_FALSE(bike.brake);
    EXPECT_FALSE(bike.isJump);
    // The untaught keys are let go here so that D and Space go down afresh after their zones and
    // can answer the prompts.
    SetKey(engine::Key::D, false);
    SetKey(engine::Key::Space, false);
    SetKey(engine::Key::DownArrow, false);
    SetKey(engine::Key::UpArrow, true);
    Step(2);
    EXPECT_TRUE(bike.accelerate);

    EnterZone("AccelerateTrigger");
    SetKey(engine::Key::D, true);
    Step(1);
    EXPECT_FALSE(Frozen()) << "the key answers the prompt as the button does";
    // The prompt is answered within one frame; the bike's own input flags are read two frames
    // later.
    Step(2);
    EXPECT_TRUE(bike.right);
    EnterZone("JumpTrigger");
    SetKey(engine::Key::Space, true);
    Step(1);
    EXPECT_FALSE(Frozen());
    Step(2);
    EXPECT_TRUE(bike.isJump);
}

TEST_F(TutorialStepsTest, SkippingWhileAPromptHoldsTheGameArrivesInTheShowroomUnfrozen) {
    prefs().SetInt(game::prefs::kTutorialCount, 1);
    StartAfterCountdown();
    EnterZone("AccelerateTrigger");
    ASSERT_TRUE(Frozen());
    Click("SkipButton1");
    // The second tap comes while the first is still taking the player away. The total must stay at
    // 3 hearts and not reach 6.
    Click("SkipButton1");
    EXPECT_EQ(game::DataStore::saveData.TotalHeart, 3) << "a second tap while leaving pays nothing more";
    // StepUntil measures unscaled time, so this wait would end even if the game had stayed frozen.
    // Index 16 is the showroom.
    ASSERT_TRUE(StepUntil([&] { return engine->scenes().activeScene()->buildIndex() == 16; }, 10.0));
    // A time scale of 0 left behind would freeze the showroom too.
    EXPECT_EQ(engine->time().timeScale(), 1.0f);
}

}
}

namespace tutorial_tests {
namespace {

TEST_F(TutorialWorld, WithoutATutorialTheZonesAreIgnoredAndKeepTheirColliders) {
    constexpr int kSandboxScene = 21;
    LoadScene(kSandboxScene);
    Step(2);
    for (const char* name : {"AccelerateTrigger", "JumpTrigger", "FlipTrigger", "BreakTrigger"}) {
        SCOPED_TRACE(name);
        // The zones are made here, with nothing but the name and a trigger box. Each is then
        // entered through the same body trigger as in the tutorial.
        engine::GameObject& zone = engine->CreateGameObject(name);
        auto* box = zone.AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        EnterZone(name);
        // In the tutorial a zone's collider goes off once it has fired. Here nothing takes the
        // entry, so it stays on.
        EXPECT_TRUE(box->enabled());
        EXPECT_FALSE(Frozen());
    }
}

}
}
