#pragma once

#include "engine/core/ComponentRegistry.h"
#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    /// Full size along the object's axes, metres before scale.
    Vector3 size{1.0f};

    static void Describe(TypeBuilder<BoxCollider>& type);
    bool BuildShape(ShapeSettings& out) const override;
};

}
