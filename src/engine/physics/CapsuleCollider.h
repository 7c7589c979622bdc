#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider.h"

namespace engine {

/// A cylinder with round ends along one local axis.
class CapsuleCollider : public Collider {
public:
    /// Metres before scale.
    float radius = 0.5f;
    /// Full length, both round ends included, metres before scale.
    float height = 2.0f;
    /// Axis: 0 x, 1 y, 2 z.
    int direction = 1;

    static void Describe(TypeBuilder<CapsuleCollider>& type);
    bool BuildShape(ShapeSettings& out) const override;
};

}
