/*
 * Turns the capsule fields and the object's scale into shape settings, falling back to the y axis
 * when the direction is out of range.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsSimulation.h"
#include "engine/physics/ShapeScale.h"

namespace engine {

void CapsuleCollider::Describe(TypeBuilder<CapsuleCollider>& type) {
    DescribeCollider(type);
    type.Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

bool CapsuleCollider::BuildShape(ShapeSettings& out) const {
    if (direction < 0 || direction > 2) {
        Log::Warning("physics: the capsule on '" + gameObject().Path() + "' has direction " +
                     std::to_string(direction) + "; using 1 (y)");
    }
    // The field itself is left unchanged, so the warning repeats on each build until it is
    // corrected.
    const int axis = direction < 0 || direction > 2 ? 1 : direction;
    const Vector3 scale = shape_scale::Of(transform());
    out.type = ShapeType::Capsule;
    out.direction = axis;
    // Radius and height scale separately: the height follows the capsule's own axis, the radius is
    // given a factor for that axis by Across.
    out.radius = std::abs(radius) * shape_scale::Across(scale, axis);
    out.height = std::abs(height) * scale[axis];
    out.localPose.position = center * transform().lossyScale();
    return true;
}

}
