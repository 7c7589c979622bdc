/*
 * Checks particle emission, lifetimes, quality scaling and hand-over to the render scene, using a
 * headless engine with a NullRenderer. The tests advance time in one of two ways: RunFrames drives
 * the whole engine, while Simulate steps a single system by an exact number of seconds. Particle
 * counts are read from the system itself, but positions and colours are read from the renderer's
 * scene, and for that SyncRenderItems must run first.
 */
#include "engine/core/Engine.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ParticleSystem.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystemTest() : m_engine(Config(m_dir)) { m_renderer = &m_engine.AddSubsystem<NullRenderer>(); }
    // Static because the constructor calls it before m_engine exists.
    static EngineConfig Config(const testing_support::TempDir& dir) {
        EngineConfig config;
        config.dataDir = dir.path();
        config.headless = true;
        return config;
    }
    // A new system starts playing by itself, so it is stopped and cleared here. Tests then begin
    // with no particles and decide when emission starts.
    ParticleSystem* Make(const char* name = "Sparks") {
        auto* system = m_engine.CreateGameObject(name).AddComponent<ParticleSystem>();
        system->Stop(true);
        return system;
    }

    // Must stay declared before m_engine: members are built in this order, and the engine's
    // configuration reads the directory's path.
    testing_support::TempDir m_dir;
    Engine m_engine;
    NullRenderer* m_renderer = nullptr;
};

TEST_F(ParticleSystemTest, PlaysOnAwakeAndEmitsAtItsRate) {
    auto* system = m_engine.CreateGameObject("Dirt").AddComponent<ParticleSystem>();
    system->rateOverTime = 30.0f;
    // Lifetimes far longer than the run mean that no particle dies, so the count equals the number
    // emitted.
    system->startLifetime = {10.0f, 10.0f};
    EXPECT_TRUE(system->isPlaying());
    // Sixty frames count as one second here, which at 30 per second gives 30 particles, give or
    // take one at the frame boundary.
    m_engine.RunFrames(60);
    EXPECT_NEAR(system->particleCount(), 30, 1);
}

TEST_F(ParticleSystemTest, OneShotBurstsFinishAndStopPlaying) {
    ParticleSystem* system = Make();
    system->looping = false;
    system->duration = 0.5f;
    system->rateOverTime = 0.0f;
    system->startLifetime = {0.3f, 0.3f};
    system->bursts = {{0.0f, 40}, {0.2f, 10}};
    system->Play();
    system->Simulate(0.1f);
    EXPECT_EQ(system->particleCount(), 40);
    // The clock stands at 0.25 s: the burst at 0.2 s has fired, and the first 40 particles, which
    // live 0.3 s, are still there.
    system->Simulate(0.15f);
    EXPECT_EQ(system->particleCount(), 50);
    EXPECT_TRUE(system->isPlaying());
    // At 0.55 s the duration of 0.5 s is over. By 0.85 s even the particles born at 0.2 s are
    // gone, and the system counts as finished.
    system->Simulate(0.3f);
    EXPECT_FALSE(system->isEmitting());
    system->Simulate(0.3f);
    EXPECT_EQ(system->particleCount(), 0);
    EXPECT_FALSE(system->isPlaying());
}

TEST_F(ParticleSystemTest, StopKeepsLiveParticlesUnlessCleared) {
    ParticleSystem* system = Make();
    system->startLifetime = {5.0f, 5.0f};
    system->Play();
    system->Emit(12);
    system->Stop();
    EXPECT_FALSE(system->isPlaying());
    // Half a second is well within the five-second lifetime, so 12 means that none died and none
    // were added after Stop.
    system->Simulate(0.5f);
    EXPECT_EQ(system->particleCount(), 12);
    system->Stop(true);
    EXPECT_EQ(system->particleCount(), 0);
}

TEST_F(ParticleSystemTest, QualityScalesEmissionAndLimit) {
    ParticleSystem* system = Make();
    system->maxParticles = 100;
    system->startLifetime = {5.0f, 5.0f};
    m_renderer->quality().SetQualityLevel(0);
    const float scale = m_renderer->quality().current().particleScale;
    system->Emit(40);
    // The requested count is scaled and rounded, while the limit below is scaled and cut to a
    // whole number. A scale of 0.25 would give 10 particles here and a limit of 25.
    EXPECT_EQ(system->particleCount(), static_cast<int>(std::lround(40 * scale)));
    system->Emit(1000);
    EXPECT_EQ(system->particleCount(), static_cast<int>(100 * scale));
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindAMovingEmitter) {
    ParticleSystem* world = Make("World");
    world->simulationSpace = SimulationSpace::World;
    ParticleSystem* local = Make("Local");
    for (ParticleSystem* system : {world, local}) {
        // Without speed or radius the particle is born exactly at the emitter, which is still at
        // the origin, so the later move alone decides the result.
        system->startSpeed = {0.0f, 0.0f};
        system->startLifetime = {5.0f, 5.0f};
        system->radius = 0.0f;
        system->Emit(1);
        system->transform().SetPosition({10, 0, 0});
        system->SyncRenderItems();
    }
    // Drawn where they were born in world space; carried along in local space.
    const auto& items = m_renderer->scene().particles();
    ASSERT_EQ(items.size(), 2u);
    for (const ParticleItem* item : items) {
        ASSERT_EQ(item->particles.size(), 1u);
        // World-space positions are used as they are; local ones need the emitter's transform,
        // which now adds 10 to x.
        const Vector3 drawn = item->worldSpace ? item->particles[0].position
                                               : item->transform->TransformPoint(item->particles[0].position);
        EXPECT_NEAR(drawn.x, item->worldSpace ? 0.0f : 10.0f, 1e-4f);
    }
}

TEST_F(ParticleSystemTest, GravityPullsDownAndColoursBlendOverTheLifetime) {
    ParticleSystem* system = Make();
    system->startSpeed = {0.0f, 0.0f};
    system->startLifetime = {2.0f, 2.0f};
    system->gravityModifier = 1.0f;
    system->startColor = Color(1, 0, 0, 1);
    system->endColor = Color(0, 0, 1, 0);
    system->Emit(1);
    // One second is half of the two-second lifetime, so red and blue both reach 0.5. Free fall
    // covers about 4.9 units in that time at 9.8 per second squared, so the bound of -4 leaves
    // some room.
    system->Simulate(1.0f);
    system->SyncRenderItems();
    const Particle& p = m_renderer->scene().particles().front()->particles.front();
    EXPECT_LT(p.position.y, -4.0f);
    EXPECT_NEAR(p.color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(p.color.b, 0.5f, 1e-4f);
}

TEST_F(ParticleSystemTest, FrozenTimeFreezesParticles) {
    ParticleSystem* system = Make();
    system->rateOverTime = 100.0f;
    system->Play();
    m_engine.time().SetTimeScale(0.0f);
    m_engine.RunFrames(30);
    // At a rate of 100, thirty frames of running time would have emitted many particles, so zero
    // shows that emission follows the scaled time.
    EXPECT_EQ(system->particleCount(), 0);
}

}
}
