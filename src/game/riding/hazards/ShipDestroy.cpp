#include "game/riding/hazards/ShipDestroy.h"

#include "engine/render/MeshRenderer.h"
#include "game/riding/BodyTrigger.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/riding/SmoothFollow.h"
#include "game/riding/hazards/HazardContacts.h"

namespace game {

void ShipDestroy::Describe(engine::TypeBuilder<ShipDestroy>& type) {
    type.Field("Destroy", &ShipDestroy::Destroy).Field("a1", &ShipDestroy::a1).Field("a2", &ShipDestroy::a2);
}

void ShipDestroy::OnTriggerEnter(engine::Collider& other) {
    if (!hazards::EnteredBy(other, "SpaceObj")) {
        return;
    }
    if (Destroy) {
        Destroy->SetActive(true);
    }
    if (engine::GameObject* camera = engine().FindWithTag("MainCamera")) {
        camera->SetParent(nullptr, true);
        // Our camera follows the ship through its follow target rather than as a child, so that is let go
        // too: the view stops where the ship blew up.
        auto* follow = camera->GetComponent<SmoothFollow>();
        if (follow && follow->target && follow->target->IsChildOf(gameObject())) {
            follow->target = nullptr;
        }
    }
    // The ship is built of several meshes below its object; the vehicle riding in it and the explosion stay.
    for (auto* mesh : gameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
        engine::GameObject& owner = mesh->gameObject();
        const bool rider = owner.CompareTag("Player") || owner.GetComponentInParent<Motorcycle_Controller>();
        const bool blast = Destroy && (&owner == Destroy.get() || owner.IsChildOf(*Destroy));
        if (!rider && !blast) {
            mesh->SetEnabled(false);
        }
    }
    for (engine::GameObject* shown : {a1.get(), a2.get()}) {
        if (shown) {
            shown->SetActive(false);
        }
    }
    if (engine().FindWithTag("MainBody")) {
        StartCoroutine(Destruction());
    }
}

engine::Routine ShipDestroy::Destruction() {
    co_await engine::WaitForSeconds(1.0f);
    if (engine::GameObject* player = engine().FindWithTag("Player")) {
        player->SetParent(nullptr, true);
    }
    engine::GameObject* body = engine().FindWithTag("MainBody");
    if (auto* trigger = body ? body->GetComponent<BodyTrigger>() : nullptr) {
        trigger->GameOverFn();
    }
    co_await engine::WaitForSeconds(4.0f);
    engine().Destroy(gameObject());
}

}
