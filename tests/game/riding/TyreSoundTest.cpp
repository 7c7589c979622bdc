/*
 * Feeds hand-made collisions straight to a tyre sound component and checks what its audio source
 * does. The fixture builds a headless engine with one wheel and two tagged surfaces, so no physics
 * contact is needed. The mapping from speed to pitch and volume is first tested alone as a table;
 * the collision tests then follow one hit through surface tag, clip, sound and the silent period
 * that both surfaces share.
 */
#include "game/riding/TyreSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace {

class TyreSoundTest : public ::testing::Test {
protected:
    TyreSoundTest() {
        engine::EngineConfig config;
        config.dataDir = dir.path();
        config.assetsDir = testing_support::AssetsDir();
        config.headless = true;
        world = std::make_unique<engine::Engine>(config);
        world->AddSubsystem<engine::AudioSystem>(*world);
        engine::GameObject& wheel = world->CreateGameObject("Wheel");
        source = wheel.AddComponent<engine::AudioSource>();
        // Keeps the source silent until the tyre starts it, so isPlaying() tells something about
        // the hit.
        source->playOnAwake = false;
        tyre = wheel.AddComponent<game::TyreSound>();
        tyre->Ground = engine::AudioClipRef("sounds/tyre_ground.ogg");
        tyre->wood = engine::AudioClipRef("sounds/tyre_wood.ogg");
        ground = &world->CreateGameObject("Track");
        ground->SetTag("Ground");
        plank = &world->CreateGameObject("Plank");
        plank->SetTag("wood");
        world->RunFrames(1);
    }

    // The velocity points straight down, so its length equals speed: HitAt(*ground, 3.0f) is an
    // impact of 3.
    void HitAt(engine::GameObject& surface, float speed) {
        engine::Collision collision;
        collision.gameObject = &surface;
        collision.relativeVelocity = {0.0f, -speed, 0.0f};
        tyre->OnCollisionEnter(collision);
    }

    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> world;
    engine::AudioSource* source;
    game::TyreSound* tyre;
    engine::GameObject* ground;
    engine::GameObject* plank;
};

TEST(ImpactSoundTest, BandsAreOpenIntervals) {
    struct Case {
        float speed;
        bool plays;
        float pitch, volume;
    };
    // The silent speeds are the band edges. 3 lies between the edges 2 and 5 and gives 0.6 and
    // 0.4, while 20 is above the last edge.
    const Case cases[] = {{0.0f, false, 0, 0}, {1.0f, true, 0.5f, 0.2f}, {2.0f, false, 0, 0}, {3.0f, true, 0.6f, 0.4f},
                          {5.0f, false, 0, 0}, {6.0f, true, 0.7f, 0.6f}, {8.0f, false, 0, 0}, {10.0f, true, 0.9f, 0.8f},
                          {12.0f, false, 0, 0}, {20.0f, true, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        auto sound = game::ImpactSoundFor(c.speed);
        ASSERT_EQ(sound.has_value(), c.plays) << c.speed;
        if (sound) {
            EXPECT_FLOAT_EQ(sound->pitch, c.pitch);
            EXPECT_FLOAT_EQ(sound->volume, c.volume);
        }
    }
}

TEST_F(TyreSoundTest, AGroundHitPlaysItsClipAndTheNextSecondStaysSilent) {
    engine::LogCapture log;
    HitAt(*ground, 3.0f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->pitch, 0.6f);
    EXPECT_FLOAT_EQ(source->volume, 0.4f);
    EXPECT_TRUE(log.Contains("magitude3"));
    source->Stop();

    world->RunFrames(30);
    HitAt(*plank, 20.0f);
    EXPECT_FALSE(source->isPlaying()) << "the cooldown is shared by both surfaces";
    EXPECT_EQ(source->clip(), tyre->wood) << "the clip is reassigned even while cooling down";

    // 30 + 31 frames have now passed since the first hit. Had the plank hit restarted the silence,
    // it would still be running here.
    world->RunFrames(31);
    EXPECT_FALSE(tyre->IsColide);
    HitAt(*ground, 20.0f);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FLOAT_EQ(source->pitch, 1.0f);
}

TEST_F(TyreSoundTest, AnImpactOnABandEdgePlaysNothingButStartsTheSilence) {
    // 5 is an edge between two bands, so the silence depends on the surface being hit, not on a
    // sound being heard.
    HitAt(*ground, 5.0f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(tyre->IsColide);
}

TEST_F(TyreSoundTest, OtherSurfacesDoNothing) {
    engine::GameObject& rock = world->CreateGameObject("Rock");
    HitAt(rock, 10.0f);
    EXPECT_FALSE(tyre->IsColide);
    EXPECT_FALSE(source->isPlaying());
}

}
