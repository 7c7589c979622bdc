// No pit of levels 1-3 can hold a vehicle with the clock running: whatever part of the vehicle or rider
// touches the deadly pit ends the run, once, on every vehicle, whether it drops in wheels first or is
// braked to the lip and rolls in.

#include "HazardScene.h"

#include "engine/core/Input.h"
#include "game/riding/Motorcycle_Controller.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using game::Motorcycle_Controller;

struct Pit {
    const char* name;
    int level;
    /// Metres: the near lip's x, the far side's x, the floor's height.
    float lip, far, floor;
};

// As tools/make-levels lays the courses out.
constexpr Pit kPits[] = {{"Level1SpikePit", 1, 148.0f, 156.5f, -1.6f},
                         {"Level1Pond", 1, 262.6f, 277.3f, -3.0f},
                         {"Level2SpikePit", 2, 208.0f, 217.5f, -1.8f},
                         {"Level3SpikeChasm", 3, 289.0f, 304.0f, -2.5f}};
const char* const kVehicles[] = {"main bike", "Vespa", "GhostRider", "BatMan"};
// The root names of the vehicle templates, by vehicle number.
const char* const kTemplates[] = {"Bike", "Vespa", "GhostRider", "BatMan"};

class PitTrapTest : public hazards_test::HazardScene, public testing::WithParamInterface<Pit> {
protected:
    /// The run has ended the way the player sees it: the crash, then the game-over panel.
    void ExpectTheRunEnds(const char* how) {
        EXPECT_TRUE(SimulateUntil(6.0, [] { return Motorcycle_Controller::crash; }))
            << how << ": the vehicle sits in the pit with the clock running";
        EXPECT_TRUE(SimulateUntil(2.5, [&] { return PanelShown("Over"); })) << how << ": no game-over panel";
    }
};

TEST_P(PitTrapTest, AVehicleDroppingInWheelsFirstEndsTheRun) {
    const Pit pit = GetParam();
    for (int vehicle = 0; vehicle < 4; ++vehicle) {
        SCOPED_TRACE(kVehicles[vehicle]);
        RestartGame();
        StartLevel(pit.level, vehicle);
        ASSERT_TRUE(WaitForGo());
        ASSERT_EQ(Rider()->name().rfind(kTemplates[vehicle], 0), 0u) << "rides " << Rider()->name();
        // Level over the middle of the pit, a little above its lip.
        PlaceVehicle((pit.lip + pit.far) / 2.0f, SurfaceBelow(pit.lip - 0.5f) + 0.5f);
        ExpectTheRunEnds("dropped in");
    }
}

TEST_P(PitTrapTest, AVehicleBrakedToTheLipThatRollsInEndsTheRun) {
    const Pit pit = GetParam();
    for (int vehicle = 0; vehicle < 4; ++vehicle) {
        SCOPED_TRACE(kVehicles[vehicle]);
        RestartGame();
        StartLevel(pit.level, vehicle);
        ASSERT_TRUE(WaitForGo());
        ASSERT_EQ(Rider()->name().rfind(kTemplates[vehicle], 0), 0u) << "rides " << Rider()->name();
        // Standing on the approach just before the lip, along its slope, held on the brake.
        const float rearX = pit.lip - 2.6f;
        const float frontX = pit.lip - 1.2f;
        const float rear = SurfaceBelow(rearX);
        const float front = SurfaceBelow(frontX);
        const float slope = std::atan2(front - rear, frontX - rearX) * 57.2958f;
        PlaceVehicle((rearX + frontX) / 2.0f, std::max(rear, front) + 0.08f, slope);
        // Less than the half second after which a held brake reverses.
        SetKey(engine::Key::DownArrow, true);
        Simulate(0.4);
        SetKey(engine::Key::DownArrow, false);
        ASSERT_FALSE(Motorcycle_Controller::crash) << "crashed before reaching the lip";
        // Eased over the lip on the throttle, then nothing held.
        SetKey(engine::Key::UpArrow, true);
        SimulateUntil(3.0, [&] { return Chassis().transform().position().x > pit.lip; });
        SetKey(engine::Key::UpArrow, false);
        ExpectTheRunEnds("rolled in");
    }
}

INSTANTIATE_TEST_SUITE_P(EachLevel, PitTrapTest, testing::ValuesIn(kPits),
                         [](const testing::TestParamInfo<Pit>& p) { return std::string(p.param.name); });

}
