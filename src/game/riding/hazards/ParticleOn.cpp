/*
 * Spawns the prefab copy on the rider's contact; the box goes off even when `Particle` is empty.
 */
#include "game/riding/hazards/ParticleOn.h"

#include "game/riding/hazards/HazardContacts.h"

namespace game {

void ParticleOn::Describe(engine::TypeBuilder<ParticleOn>& type) {
    type.Field("Particle", &ParticleOn::Particle)
        .Field("Pos", &ParticleOn::Pos)
        .Field("isScale", &ParticleOn::isScale)
        .Field("Scale", &ParticleOn::Scale);
}

void ParticleOn::OnTriggerEnter(engine::Collider& other) {
    if (!hazards::EnteredBy(other, "MainBody")) {
        return;
    }
    // With this object at (10, 2, 0) and `Pos` (0, 1, 0), the copy appears at (10, 3, 0).
    engine::GameObject* copy = Particle ? engine().Instantiate(Particle, transform().position() + Pos,
                                                               glm::identity<engine::Quaternion>(),
                                                               &gameObject())
                                        : nullptr;
    // The scale is local, so this object's own scale still multiplies it.
    if (copy && isScale) {
        copy->transform().SetLocalScale(Scale);
    }
    hazards::DisarmOwnBox(*this);
}

}
