#pragma once

#include "engine/core/Engine.h"

namespace engine {
class Animator;
}

namespace game {

/// Starts an animation when a scene button or an animation event calls `EnableButtons()`.
class EnableButton : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<EnableButton>& type);

    engine::Ref<engine::Animator> Anim;

    void EnableButtons();
};

}
