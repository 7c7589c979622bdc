#pragma once

#include "engine/core/Engine.h"

namespace game {

/// Gives a track drawn from a profile (a MeshRenderer of mesh "Track" on the same object) the matching
/// triangle collider, so that scene files describe each stretch of ground once.
class TrackCollider : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TrackCollider>& type);

protected:
    void Awake() override;
};

}
