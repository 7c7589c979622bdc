#pragma once

#include "engine/core/Engine.h"

namespace game {

/// On a limb of the rider or a part of the vehicle: touching anything tagged "Die", as a trigger or as a
/// solid, starts the rider-body trigger's crash routine, which acts once per run. So no deadly pit can hold
/// a vehicle that fell in wheels first.
class GameOver : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<GameOver>& type);

    /// The object that carries the rider-body trigger.
    engine::Ref<engine::GameObject> BodyTigger;

    void OnTriggerEnter(engine::Collider& other) override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void Touched(const engine::GameObject& other);
};

}
