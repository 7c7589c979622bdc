/*
 * Describes a box to the physics code from the component's fields and the object's scale.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/PhysicsSimulation.h"
#include "engine/physics/ShapeScale.h"

namespace engine {

void BoxCollider::Describe(TypeBuilder<BoxCollider>& type) {
    DescribeCollider(type);
    type.Field("size", &BoxCollider::size);
}

bool BoxCollider::BuildShape(ShapeSettings& out) const {
    const Vector3 scale = shape_scale::Of(transform());
    out.type = ShapeType::Box;
    // The absolute value keeps the extents from going negative; the centre below keeps its sign,
    // so a mirrored object mirrors the offset.
    out.halfExtents = 0.5f * glm::abs(size * scale);
    out.localPose.position = center * transform().lossyScale();
    return true;
}

}
