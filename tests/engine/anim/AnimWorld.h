#pragma once

#include "TempDir.h"
#include "engine/anim/AlphaTarget.h"
#include "engine/core/Engine.h"

#include <memory>

// Something that can fade, as a canvas group or a material will: it records the alpha it is given.
class FakeAlpha : public engine::Component, public engine::AlphaTarget {
public:
    float alpha = 1.0f;
    int pokes = 0;

    static void Describe(engine::TypeBuilder<FakeAlpha>& type) {
        type.Field("alpha", &FakeAlpha::alpha).Method("Poke", &FakeAlpha::Poke);
    }
    void Poke() { ++pokes; }
    void SetAlpha(float value) override { alpha = value; }
    float GetAlpha() const override { return alpha; }
};

// A headless engine on a fresh data folder, with the module's components and the TweenSystem; frames last
// 1/60 s.
struct AnimWorld {
    explicit AnimWorld(bool withTweens = true);
    ~AnimWorld();

    engine::GameObject& Make(const char* name, engine::GameObject* parent = nullptr) {
        return engine->CreateGameObject(name, parent);
    }
    void Frames(int frames) { engine->RunFrames(frames); }

    testing_support::TempDir dataDir;
    std::unique_ptr<engine::Engine> engine;
};
