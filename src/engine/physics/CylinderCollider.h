#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider.h"

namespace engine {

/// A flat-ended cylinder along one local axis; a wheel is one along z.
class CylinderCollider : public Collider {
public:
    /// Metres before scale.
    float radius = 0.5f;
    /// Full length along the axis, metres before scale.
    float height = 1.0f;
    /// Axis: 0 x, 1 y, 2 z.
    int direction = 1;

    static void Describe(TypeBuilder<CylinderCollider>& type);
    bool BuildShape(ShapeSettings& out) const override;
};

}
