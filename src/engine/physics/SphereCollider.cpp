/*
 * Registers the sphere's radius as a field and turns the component into shape settings, scaling
 * the radius by the largest scale axis and the centre by the object's lossy scale.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/PhysicsSimulation.h"
#include "engine/physics/ShapeScale.h"

namespace engine {

void SphereCollider::Describe(TypeBuilder<SphereCollider>& type) {
    DescribeCollider(type);
    type.Field("radius", &SphereCollider::radius);
}

bool SphereCollider::BuildShape(ShapeSettings& out) const {
    const Vector3 scale = shape_scale::Of(transform());
    out.type = ShapeType::Sphere;
    out.radius = std::abs(radius) * std::max({scale.x, scale.y, scale.z});
    out.localPose.position = center * transform().lossyScale();
    return true;
}

}
