/*
 * Sets up the headless engine for animation tests: component types are registered before a test
 * can add them, tweens join on request, and the fixed seed keeps runs alike.
 */
#include "AnimWorld.h"

#include "engine/anim/AnimComponents.h"
#include "engine/anim/TweenSystem.h"

AnimWorld::AnimWorld(bool withTweens) {
    engine::EngineConfig config;
    config.dataDir = dataDir.path();
    config.headless = true;
    config.seed = 11;
    engine = std::make_unique<engine::Engine>(config);
    engine::RegisterAnimComponents(engine->registry());
    engine->registry().Register<FakeAlpha>("FakeAlpha");
    if (withTweens) {
        engine->AddSubsystem<engine::TweenSystem>(*engine);
    }
}

AnimWorld::~AnimWorld() {
    engine.reset();
}
