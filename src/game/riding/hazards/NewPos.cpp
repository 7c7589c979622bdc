/*
 * Starts the chosen tweens on `obj`, from a contact or from a named call. Both routes share
 * `DoNewPos`, and only the contact disarms the box.
 */
#include "game/riding/hazards/NewPos.h"

#include "engine/anim/Tween.h"
#include "engine/audio/AudioSource.h"
#include "game/riding/hazards/HazardContacts.h"

namespace game {

void NewPos::Describe(engine::TypeBuilder<NewPos>& type) {
    type.Field("obj", &NewPos::obj)
        .Field("pos", &NewPos::pos)
        .Field("rot", &NewPos::rot)
        .Field("scale", &NewPos::scale)
        .Field("PosTime", &NewPos::PosTime)
        .Field("RotTime", &NewPos::RotTime)
        .Field("ScaleTime", &NewPos::ScaleTime)
        .Field("isMove", &NewPos::isMove)
        .Field("isRot", &NewPos::isRot)
        .Field("isScale", &NewPos::isScale)
        .Field("PlayAudio", &NewPos::PlayAudio)
        .Method("DoNewPos", &NewPos::DoNewPos);
}

void NewPos::DoNewPos() {
    if (!obj) {
        return;
    }
    // Each change has its own flag and duration, so a 1 s move can run alongside a 3 s turn.
    if (isMove) {
        engine::Tween::Move(*obj, pos, PosTime);
    }
    if (isRot) {
        engine::Tween::Rotate(*obj, rot, RotTime);
    }
    if (isScale) {
        engine::Tween::Scale(*obj, scale, ScaleTime);
    }
    if (PlayAudio) {
        // The sound comes from the moved object, not from the one that holds this trigger.
        if (auto* sound = obj->GetComponent<engine::AudioSource>()) {
            sound->Play();
        }
    }
}

void NewPos::OnTriggerEnter(engine::Collider& other) {
    if (!hazards::EnteredBy(other, "MainBody")) {
        return;
    }
    DoNewPos();
    // Done here and not in `DoNewPos`, so a button call does not use up the contact.
    hazards::DisarmOwnBox(*this);
}

}
