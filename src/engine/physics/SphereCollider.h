#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    /// Metres before scale; the largest axis of the scale applies.
    float radius = 0.5f;

    static void Describe(TypeBuilder<SphereCollider>& type);
    bool BuildShape(ShapeSettings& out) const override;
};

}
