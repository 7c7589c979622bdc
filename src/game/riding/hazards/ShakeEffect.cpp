#include "game/riding/hazards/ShakeEffect.h"

#include "engine/anim/Tween.h"

namespace game {

void ShakeEffect::Describe(engine::TypeBuilder<ShakeEffect>& type) {
    type.Field("lifetime", &ShakeEffect::lifetime).Field("strength", &ShakeEffect::strength);
}

void ShakeEffect::Start() {
    if (engine::GameObject* camera = engine().FindWithTag("MainCamera")) {
        // The follow camera places the camera object every frame; its lens below it is free to shake.
        engine::GameObject* lens = camera->childCount() > 0 ? camera->GetChild(0) : camera;
        engine::Tween::ShakePosition(*lens, lifetime, strength, 12, 90.0f, true);
    }
    StartCoroutine(RemoveLater());
}

engine::Routine ShakeEffect::RemoveLater() {
    co_await engine::WaitForSeconds(lifetime);
    engine().Destroy(gameObject());
}

}
