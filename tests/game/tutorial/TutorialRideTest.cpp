// The course is built for a new player: one who holds the throttle when told, taps a rotate button, taps
// jump, holds the forward lean from the flip prompt until the bike has come round and taps the brake lands
// the flip on the main bike and passes, with the touch buttons and with the keys alike. One who ignores
// the flip prompt reaches the brake zone without a flip.

#include "TutorialWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/run/GameManage.h"
#include "game/state/DataStore.h"
#include "game/state/SaveStore.h"

#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace tutorial_tests {
namespace {

enum class Hands { Touch, Keys };

struct Rider {
    Hands hands = Hands::Touch;
    /// Leans forward for the flip when told to.
    bool flips = true;
};

class TutorialRideTest : public TutorialWorld {
protected:
    void Hold(const char* button, engine::Key key, bool down) {
        if (rider.hands == Hands::Touch) {
            if (down) {
                Press(button);
            } else {
                Release(button);
            }
        } else {
            SetKey(key, down);
            Step(1);
        }
    }
    void Tap(const char* button, engine::Key key) {
        Hold(button, key, true);
        Hold(button, key, false);
    }

    Ending Ride() {
        const bool trace = std::getenv("STUNTLINE_TUTORIAL_TRACE") != nullptr;
        LoadScene(kTutorialScene);
        bool throttle = false, leaning = false, levelling = false;
        const char* levelLean = nullptr;
        double leanSince = 0.0, nextTrace = 0.0;
        const double end = engine->time().unscaledTime() + 120.0;
        while (engine->time().unscaledTime() < end) {
            if (Shown("Canvas/Win")) {
                return Ending::Passed;
            }
            if (Shown("Canvas/FlipFailed")) {
                return Ending::NoFlipAtBrakeZone;
            }
            if (Shown("Canvas/Over")) {
                return Ending::OverWithoutFlip;
            }
            if (Shown("Canvas/Crashed")) {
                return Ending::Crashed;
            }
            const std::string prompt = Prompt();
            if (!throttle && tutorial().GameStart && Unlocked("AccelerateBt")) {
                Hold("AccelerateBt", engine::Key::UpArrow, true);
                throttle = true;
            }
            if (Frozen() && prompt == "Press Button to Rotate Bike") {
                Tap("RightBt", engine::Key::D);
            } else if (Frozen() && prompt == "Press Button to Jump Bike") {
                Tap("BikeJump", engine::Key::Space);
            } else if (Frozen() && prompt == "Hold Button to Flip Bike") {
                if (rider.flips) {
                    Hold("RightBt", engine::Key::D, true);
                    leaning = true;
                    leanSince = engine->time().time();
                } else {
                    Tap("LeftBt", engine::Key::A);
                    Tap("RightBt", engine::Key::D);
                    levelling = true;
                }
            } else if (Frozen() && prompt == "Press Button to Brake Bike") {
                if (throttle) {
                    Hold("AccelerateBt", engine::Key::UpArrow, false);
                    throttle = false;
                }
                Tap("BrakeBt", engine::Key::DownArrow);
            }
            // The bike has come round, or the flip is given up after a long try.
            if (leaning && (game::GameManage::Flips >= 1 || engine->time().time() - leanSince > 6.0)) {
                Hold("RightBt", engine::Key::D, false);
                leaning = false;
            }
            // Instead of the flip, keeps the bike level: leans against the way it has turned.
            if (levelling) {
                const float z = ComponentOf<engine::Rigidbody>("Bike/Chassis").transform().eulerAngles().z;
                const char* wanted = z > 12.0f && z < 180.0f ? "RightBt" : z >= 180.0f && z < 348.0f ? "LeftBt" : nullptr;
                if (wanted != levelLean) {
                    if (levelLean) {
                        Hold(levelLean, levelLean[0] == 'R' ? engine::Key::D : engine::Key::A, false);
                    }
                    if (wanted) {
                        Hold(wanted, wanted[0] == 'R' ? engine::Key::D : engine::Key::A, true);
                    }
                    levelLean = wanted;
                }
            }
            if (trace && engine->time().time() >= nextTrace) {
                nextTrace += 0.25;
                auto& chassis = ComponentOf<engine::Rigidbody>("Bike/Chassis");
                const engine::Vector3 p = chassis.transform().position();
                std::printf("t %.2f x %.2f y %.2f z %.1f vx %.2f flips %d prompt '%s'%s\n", engine->time().time(), p.x,
                            p.y, chassis.transform().eulerAngles().z, chassis.velocity().x, game::GameManage::Flips,
                            prompt.c_str(), leaning ? " leaning" : "");
            }
            Step(1);
        }
        return Ending::Stuck;
    }

    Rider rider;
};

TEST_F(TutorialRideTest, ANewPlayerWhoDoesWhatThePromptsSayLandsTheFlipAndPasses) {
    for (Hands hands : {Hands::Touch, Hands::Keys}) {
        SCOPED_TRACE(hands == Hands::Touch ? "touch buttons" : "keys");
        RestartGame();
        game::GameManage::Flips = 0;
        rider = {hands, true};
        EXPECT_STREQ(ToString(Ride()), ToString(Ending::Passed));
        EXPECT_GE(game::GameManage::Flips, 1);
        EXPECT_TRUE(game::DataStore::saveData.isTutorialComplete);
    }
}

TEST_F(TutorialRideTest, APlayerWhoDoesNotLeanForTheFlipReachesTheBrakeZoneWithoutOne) {
    game::GameManage::Flips = 0;
    rider = {Hands::Touch, false};
    EXPECT_STREQ(ToString(Ride()), ToString(Ending::NoFlipAtBrakeZone));
    EXPECT_EQ(game::GameManage::Flips, 0);
    EXPECT_FALSE(Frozen()) << "no freeze without a flip";
    EXPECT_FALSE(game::Motorcycle_Controller::isControllable);
    EXPECT_FALSE(game::DataStore::saveData.isTutorialComplete);
}

}
}
