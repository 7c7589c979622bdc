#include "engine/audio/Spatialization.h"

#include <gtest/gtest.h>

namespace {

using engine::LinearRolloff;
using engine::Quaternion;
using engine::Spatialize;
using engine::Vector3;

TEST(SpatializationTest, LinearRolloffFallsFromMinToMax) {
    struct Case {
        float distance, min, max, gain;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 11.0f, 1.0f},
        {1.0f, 1.0f, 11.0f, 1.0f},
        {6.0f, 1.0f, 11.0f, 0.5f},
        {8.5f, 1.0f, 11.0f, 0.25f},
        {11.0f, 1.0f, 11.0f, 0.0f},
        {500.0f, 1.0f, 11.0f, 0.0f},
        // No room between the two: full up to min, silent beyond.
        {2.0f, 2.0f, 2.0f, 1.0f},
        {2.1f, 2.0f, 2.0f, 0.0f},
        {3.0f, 5.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.distance << " in " << c.min << ".." << c.max);
        EXPECT_FLOAT_EQ(LinearRolloff(c.distance, c.min, c.max), c.gain);
    }
}

TEST(SpatializationTest, TwoDSoundsIgnoreThePlace) {
    const Quaternion identity(1.0f, 0.0f, 0.0f, 0.0f);
    auto place = Spatialize(Vector3(300.0f, 0.0f, 0.0f), Vector3(0.0f), identity, 0.0f, 1.0f, 10.0f);
    EXPECT_FLOAT_EQ(place.attenuation, 1.0f);
    EXPECT_EQ(place.direction, Vector3(0.0f));
}

TEST(SpatializationTest, ThreeDSoundsComeFromTheSourceAsTheListenerFacesIt) {
    const Quaternion identity(1.0f, 0.0f, 0.0f, 0.0f);
    // Listener at x = 2 looking down +z; source 4 m to its right.
    auto place = Spatialize(Vector3(6.0f, 0.0f, 0.0f), Vector3(2.0f, 0.0f, 0.0f), identity, 1.0f, 2.0f, 6.0f);
    EXPECT_FLOAT_EQ(place.attenuation, 0.5f);
    EXPECT_NEAR(place.direction.x, 1.0f, 1e-6f);
    EXPECT_NEAR(place.direction.z, 0.0f, 1e-6f);

    // Turned a quarter about +y, the listener faces +x: the same source is straight ahead.
    const Quaternion turned = engine::QuaternionFromEuler(Vector3(0.0f, 90.0f, 0.0f));
    ASSERT_NEAR(glm::length((turned * Vector3(0, 0, 1)) - Vector3(1, 0, 0)), 0.0f, 1e-5f);
    place = Spatialize(Vector3(6.0f, 0.0f, 0.0f), Vector3(2.0f, 0.0f, 0.0f), turned, 1.0f, 2.0f, 6.0f);
    EXPECT_NEAR(place.direction.z, 1.0f, 1e-5f);
    EXPECT_NEAR(place.direction.x, 0.0f, 1e-5f);
}

TEST(SpatializationTest, HalfBlendIsHalfWayAndASourceOnTheListenerHasNoDirection) {
    const Quaternion identity(1.0f, 0.0f, 0.0f, 0.0f);
    auto place = Spatialize(Vector3(-20.0f, 0.0f, 0.0f), Vector3(0.0f), identity, 0.5f, 1.0f, 10.0f);
    EXPECT_FLOAT_EQ(place.attenuation, 0.5f);
    EXPECT_LT(place.direction.x, 0.0f);
    EXPECT_GT(place.direction.z, 0.0f);
    EXPECT_NEAR(glm::length(place.direction), 1.0f, 1e-5f);

    place = Spatialize(Vector3(1.0f), Vector3(1.0f), identity, 1.0f, 1.0f, 10.0f);
    EXPECT_FLOAT_EQ(place.attenuation, 1.0f);
    EXPECT_EQ(place.direction, Vector3(0.0f));
    // Straight behind at half blend: the two halves cancel, so no direction rather than a wrong one.
    place = Spatialize(Vector3(0.0f, 0.0f, -3.0f), Vector3(0.0f), identity, 0.5f, 1.0f, 10.0f);
    EXPECT_EQ(place.direction, Vector3(0.0f));
}

} // namespace
