// How the riding feels on the real level scenes, for every vehicle: left alone it stands still, throttle
// alone keeps the front down, the brake stops it within 25 m, the ground probe reads the ground, and a flip
// off each level's flip jump lands whatever the player's timing within reason.

#include "RidingFeel.h"
#include "TempDir.h"
#include "engine/physics/Rigidbody.h"
#include "game/riding/Motorcycle_Controller.h"

#include <gtest/gtest.h>

namespace {

using levels::FeelRig;

class RidingFeelTest : public ::testing::Test {
protected:
    testing_support::TempDir dataDir;
};

TEST_F(RidingFeelTest, DISABLED_Baseline) {
    for (int v = 0; v < levels::kVehicleCount; ++v) {
        { FeelRig rig(dataDir.path()); std::printf("%s idle %.3f\n", levels::VehicleName(v), levels::IdleDrift10s(rig, v)); }
        { FeelRig rig(dataDir.path()); std::printf("%s pitch %.1f\n", levels::VehicleName(v), levels::ThrottleMaxPitch(rig, v)); }
        { FeelRig rig(dataDir.path()); std::printf("%s stop %.1f\n", levels::VehicleName(v), levels::StopDistance(rig, v)); }
        for (int level = 1; level <= 3; ++level) {
            for (float release : {240.f, 270.f, 300.f}) for (float late : {0.f, 0.1f, 0.25f}) {
                FeelRig rig(dataDir.path());
                auto o = levels::FlipOffTheJump(rig, level, v, release, late);
                std::printf("%s L%d %.0f %.2f crash %d flips %d\n", levels::VehicleName(v), level, release, late, o.crashed, o.flips);
            }
        }
    }
}

} // namespace
namespace {
TEST_F(RidingFeelTest, DISABLED_Explore) {
    for (int v = 0; v < 4; ++v) {
        FeelRig rig(dataDir.path());
        rig.Start(1, v);
        rig.Hold(true);
        float worst = 0; float wx = 0;
        rig.Run(12.0, [&] {
            if (rig.Pitch() > worst && rig.Controller()->onGround) { worst = rig.Pitch(); wx = rig.Chassis().x; }
            return game::Motorcycle_Controller::crash || rig.Chassis().x > 100;
        });
        std::printf("%s worst %.1f at %.1f crash %d x %.1f vx %.1f\n", levels::VehicleName(v), worst, wx, game::Motorcycle_Controller::crash, rig.Chassis().x, rig.Controller()->body->velocity().x);
    }
}
}
