/*
 * Builds a cylinder shape from the component's fields and the object's scale, falling back to the
 * y axis when the direction is out of range.
 */
#include "engine/physics/CylinderCollider.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsSimulation.h"
#include "engine/physics/ShapeScale.h"

namespace engine {

void CylinderCollider::Describe(TypeBuilder<CylinderCollider>& type) {
    DescribeCollider(type);
    type.Field("radius", &CylinderCollider::radius)
        .Field("height", &CylinderCollider::height)
        .Field("direction", &CylinderCollider::direction);
}

bool CylinderCollider::BuildShape(ShapeSettings& out) const {
    if (direction < 0 || direction > 2) {
        Log::Warning("physics: the cylinder on '" + gameObject().Path() + "' has direction " +
                     std::to_string(direction) + "; using 1 (y)");
    }
    // The field keeps its bad value, so a direction of 3 builds along y and warns again on every
    // build.
    const int axis = direction < 0 || direction > 2 ? 1 : direction;
    const Vector3 scale = shape_scale::Of(transform());
    out.type = ShapeType::Cylinder;
    out.direction = axis;
    out.radius = std::abs(radius) * shape_scale::Across(scale, axis);
    out.height = std::abs(height) * scale[axis];
    // The centre uses lossyScale directly, so a sign in it counts: with an x scale of -2, a centre
    // x of 1 lands at -2.
    out.localPose.position = center * transform().lossyScale();
    return true;
}

}
