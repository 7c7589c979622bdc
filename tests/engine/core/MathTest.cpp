/*
 * Checks the conversion between Euler angles in degrees and quaternions, and the way a transform
 * carries points into the world. Results are compared within small tolerances, as the trigonometry
 * behind them rounds.
 */
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

namespace {

// Angles outside one turn must read back inside it: -90 becomes 270, and 725 is the same rotation
// as 5. The angles may differ from those put in, so the rotations are compared instead.
TEST(MathTest, EulerAnglesRoundTripAndReadInZeroTo360) {
    const engine::Vector3 cases[] = {{0, 0, 0}, {0, 0, 90}, {0, 0, -90}, {10, 20, 30}, {0, 0, 359.5f},
                                     {0, 0, 725}, {45, 0, 180}, {0, 180, 0}};
    for (const auto& degrees : cases) {
        const engine::Quaternion q = engine::QuaternionFromEuler(degrees);
        const engine::Vector3 back = engine::EulerFromQuaternion(q);
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(back[axis], 0.0f);
            EXPECT_LT(back[axis], 360.0f);
        }
        // Same rotation, whatever the angles it is read back as.
        const engine::Quaternion again = engine::QuaternionFromEuler(back);
        // A quaternion and its negative describe the same rotation, so the absolute value of the
        // dot product is 1 whenever both rotations agree.
        EXPECT_NEAR(std::abs(glm::dot(q, again)), 1.0f, 1e-5f) << degrees.x << "," << degrees.y << "," << degrees.z;
    }
    EXPECT_NEAR(engine::EulerFromQuaternion(engine::QuaternionFromEuler({0, 0, -90})).z, 270.0f, 1e-3f);
}

TEST(MathTest, WorldPlacementFollowsTheParents) {
    engine::GameObject parent("parent", nullptr);
    engine::GameObject child("child", nullptr);
    child.transform().SetLocalPosition({1, 0, 0});
    parent.transform().SetLocalPosition({0, 2, 0});
    parent.transform().SetLocalEulerAngles({0, 0, 90});
    // Without a scene, parent directly through the transform's owner for this pure check.
    const engine::Vector3 world = parent.transform().TransformPoint(child.transform().localPosition());
    EXPECT_NEAR(world.x, 0.0f, 1e-5f);
    EXPECT_NEAR(world.y, 3.0f, 1e-5f);
    EXPECT_NEAR(parent.transform().right().y, 1.0f, 1e-5f);
    // The short way from 350 to 10 crosses zero and is 20 degrees, whereas plain subtraction would
    // give -340.
    EXPECT_NEAR(engine::DeltaAngle(350.0f, 10.0f), 20.0f, 1e-5f);
}

}
