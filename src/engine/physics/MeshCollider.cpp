#include "engine/physics/MeshCollider.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsSimulation.h"

namespace engine {

void MeshCollider::Describe(TypeBuilder<MeshCollider>& type) {
    DescribeCollider(type);
    type.Field("convex", &MeshCollider::convex)
        .Field("vertices", &MeshCollider::vertices)
        .Field("triangles", &MeshCollider::triangles);
}

void MeshCollider::SetMesh(std::vector<Vector3> newVertices, std::vector<int> newTriangles) {
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    ApplyChanges();
}

bool MeshCollider::BuildShape(ShapeSettings& out) const {
    if (vertices.empty() || (!convex && triangles.size() < 3)) {
        Log::Error("physics: the mesh collider on '" + gameObject().Path() + "' has no " +
                   (vertices.empty() ? "vertices" : "triangles"));
        return false;
    }
    // The scale is baked into the vertices; the shape sits at the object's origin.
    const Vector3 scale = transform().lossyScale();
    auto mesh = std::make_shared<CollisionMesh>();
    mesh->vertices.reserve(vertices.size());
    for (const Vector3& v : vertices) {
        mesh->vertices.push_back((v + center) * scale);
    }
    mesh->indices.reserve(triangles.size());
    for (int index : triangles) {
        // A negative index wraps to a huge one, which the simulation drops with a log line.
        mesh->indices.push_back(static_cast<std::uint32_t>(index));
    }
    out.type = convex ? ShapeType::ConvexHull : ShapeType::TriangleMesh;
    out.mesh = std::move(mesh);
    return true;
}

}
