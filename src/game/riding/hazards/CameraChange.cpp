/*
 * Swaps the follow camera's settings on entry and restores them on exit. Both handlers reach the
 * camera through `FollowOf`, and the old values kept in the component link the two calls.
 */
#include "game/riding/hazards/CameraChange.h"

#include "game/riding/CameraFollow2D.h"
#include "game/riding/SmoothFollow.h"
#include "game/riding/hazards/HazardContacts.h"

namespace game {

namespace {

/// The height and wanted distance of the follow camera on the camera object, metres: the 3D follow's, or
/// the side view's of a level camera (which eases to them), so zones work with either.
struct FollowKnobs {
    // These point into the live camera component, so they are fetched anew for each contact and
    // not kept.
    float* height = nullptr;
    float* WantedDistance = nullptr;
    explicit operator bool() const { return height && WantedDistance; }
};

// The 3D follow is tried first and wins if both components are present. An empty result makes the
// zone do nothing.
FollowKnobs FollowOf(engine::GameObject* camera) {
    if (!camera) {
        return {};
    }
    if (auto* follow = camera->GetComponent<SmoothFollow>()) {
        return {&follow->height, &follow->WantedDistance};
    }
    if (auto* follow = camera->GetComponent<CameraFollow2D>()) {
        return {&follow->height, &follow->WantedDistance};
    }
    return {};
}

}

void CameraChange::Describe(engine::TypeBuilder<CameraChange>& type) {
    type.Field("heightNew", &CameraChange::heightNew)
        .Field("DistanceNew", &CameraChange::DistanceNew)
        .Field("IsHeight", &CameraChange::IsHeight)
        .Field("IsDistance", &CameraChange::IsDistance);
}

void CameraChange::Start() {
    MainCamera = engine().FindWithTag("MainCamera");
}

void CameraChange::OnTriggerEnter(engine::Collider& other) {
    const FollowKnobs follow = FollowOf(MainCamera);
    if (!hazards::EnteredBy(other, "MainBody") || !follow) {
        return;
    }
    if (IsHeight) {
        // The old value must be saved before it is overwritten: with a height of 2 and `heightNew`
        // 5, `heightOld` becomes 2 and the exit puts 2 back.
        heightOld = *follow.height;
        *follow.height = heightNew;
    }
    if (IsDistance) {
        DistanceOld = *follow.WantedDistance;
        *follow.WantedDistance = DistanceNew;
    }
}

void CameraChange::OnTriggerExit(engine::Collider& other) {
    const FollowKnobs follow = FollowOf(MainCamera);
    if (!hazards::EnteredBy(other, "MainBody") || !follow) {
        return;
    }
    if (IsHeight) {
        *follow.height = heightOld;
    }
    if (IsDistance) {
        *follow.WantedDistance = DistanceOld;
    }
}

}
