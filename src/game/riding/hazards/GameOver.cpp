/*
 * Funnels trigger and solid contacts into `Touched`, which filters by tag before it looks for the
 * crash routine.
 */
#include "game/riding/hazards/GameOver.h"

#include "engine/physics/Collider.h"
#include "game/riding/BodyTrigger.h"

namespace game {

void GameOver::Describe(engine::TypeBuilder<GameOver>& type) {
    type.Field("BodyTigger", &GameOver::BodyTigger);
}

void GameOver::OnTriggerEnter(engine::Collider& other) {
    Touched(other.gameObject());
}

void GameOver::OnCollisionEnter(const engine::Collision& collision) {
    // A collision carries its object as a pointer that can be null, whereas a trigger's collider
    // yields a reference.
    if (collision.gameObject) {
        Touched(*collision.gameObject);
    }
}

void GameOver::Touched(const engine::GameObject& other) {
    if (!other.CompareTag("Die")) {
        return;
    }
    if (auto* trigger = BodyTigger ? BodyTigger->GetComponent<BodyTrigger>() : nullptr) {
        trigger->GameOverFn();
    }
}

}
