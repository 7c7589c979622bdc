#include "game/riding/hazards/CameraChange.h"

#include "game/riding/SmoothFollow.h"
#include "game/riding/hazards/HazardContacts.h"

namespace game {

namespace {

SmoothFollow* FollowOf(engine::GameObject* camera) {
    return camera ? camera->GetComponent<SmoothFollow>() : nullptr;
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
    SmoothFollow* follow = FollowOf(MainCamera);
    if (!hazards::EnteredBy(other, "MainBody") || !follow) {
        return;
    }
    if (IsHeight) {
        heightOld = follow->height;
        follow->height = heightNew;
    }
    if (IsDistance) {
        DistanceOld = follow->WantedDistance;
        follow->WantedDistance = DistanceNew;
    }
}

void CameraChange::OnTriggerExit(engine::Collider& other) {
    SmoothFollow* follow = FollowOf(MainCamera);
    if (!hazards::EnteredBy(other, "MainBody") || !follow) {
        return;
    }
    if (IsHeight) {
        follow->height = heightOld;
    }
    if (IsDistance) {
        follow->WantedDistance = DistanceOld;
    }
}

}
