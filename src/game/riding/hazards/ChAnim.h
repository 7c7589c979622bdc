#pragma once

#include "engine/core/Engine.h"

namespace engine {
class Animator;
}

namespace game {

/// Runs an animation only while the rigid body on its own object is awake (a swinging sign that stops
/// once it comes to rest).
class ChAnim : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<ChAnim>& type);

    engine::Ref<engine::Animator> anim;

protected:
    void Update() override;
};

}
