// Shapes, compounds and mass of PhysicsSimulation bodies.

#include "engine/core/Log.h"
#include "engine/physics/SimulationImpl.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btConvexPolyhedron.h>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

using namespace sim;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// Makes a size usable: negative values lose their sign, tiny ones rise to kMinExtent, and those
// that are not finite become kMinExtent with a warning.
float Extent(float value, const char* what) {
    if (!std::isfinite(value)) {
        Log::Warning(std::string("physics: a shape's ") + what + " is not finite; using " +
                     std::to_string(kMinExtent) + " m");
        return kMinExtent;
    }
    return std::max(std::abs(value), kMinExtent);
}

// Half extents with one value on the chosen axis and another on the other two: direction 1 gives
// (across, along, across).
btVector3 AxisVector(int direction, float along, float across) {
    btVector3 v(across, across, across);
    v[direction] = along;
    return v;
}

/// Volume and centre of a closed convex polyhedron, by tetrahedra from a point inside it.
void VolumeAndCentroid(const btConvexPolyhedron& polyhedron, float& volume, btVector3& centroid) {
    // The average of the vertices of a convex solid lies inside it, so the tetrahedra from it to
    // the faces fill the solid without overlapping.
    btVector3 inside(0, 0, 0);
    for (int i = 0; i < polyhedron.m_vertices.size(); ++i) {
        inside += polyhedron.m_vertices[i];
    }
    inside /= static_cast<btScalar>(std::max(1, polyhedron.m_vertices.size()));
    btScalar total = 0;
    btVector3 weighted(0, 0, 0);
    for (int f = 0; f < polyhedron.m_faces.size(); ++f) {
        const auto& indices = polyhedron.m_faces[f].m_indices;
        // Splits each face into a fan around its first vertex: five indices give the triangles
        // (0,1,2), (0,2,3) and (0,3,4).
        for (int k = 1; k + 1 < indices.size(); ++k) {
            const btVector3& a = polyhedron.m_vertices[indices[0]];
            const btVector3& b = polyhedron.m_vertices[indices[k]];
            const btVector3& c = polyhedron.m_vertices[indices[k + 1]];
            // A tetrahedron's volume is a sixth of the triple product of its edges. The absolute
            // value makes the winding of the face irrelevant.
            const btScalar v = std::abs((a - inside).dot((b - inside).cross(c - inside))) / 6;
            total += v;
            // A tetrahedron's centroid is the mean of its four corners; weighting by volume gives
            // the centroid of the whole.
            weighted += v * (inside + a + b + c) * 0.25f;
        }
    }
    volume = total;
    centroid = total > 0 ? weighted / total : inside;
}

/// The hull of the mesh's points, centred on its centre of mass (`centre`, in the shape's frame), so that a
/// body's mass sits where the hull's does.
std::unique_ptr<btConvexHullShape> BuildHull(const CollisionMesh& mesh, float& volume, btVector3& centre) {
    auto hull = std::make_unique<btConvexHullShape>();
    for (const Vector3& v : mesh.vertices) {
        if (std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) {
            // The false puts off the bounds update, which is done once after the last point
            // instead of for each one.
            hull->addPoint(ToBt(v), false);
        }
    }
    hull->recalcLocalAabb();
    if (hull->getNumPoints() < 4) {
        return nullptr;
    }
    // Reduces the points to the hull's own vertices, so the centred copy below carries no interior
    // points.
    hull->optimizeConvexHull();
    // Polyhedral features give the hull's faces (and steadier contacts); a flat set of points has none.
    if (!hull->initializePolyhedralFeatures() || !hull->getConvexPolyhedron() ||
        hull->getConvexPolyhedron()->m_faces.size() < 4) {
        return nullptr;
    }
    VolumeAndCentroid(*hull->getConvexPolyhedron(), volume, centre);
    // Refuses hulls smaller than a cube of side kMinExtent; the negated form rejects a NaN volume
    // too.
    if (!(volume > kMinExtent * kMinExtent * kMinExtent)) {
        return nullptr;
    }
    // The points are shifted by -centre into a second hull, whose faces must be computed anew.
    // BuildShape adds the centre to the shape's local pose, so the hull stays where the mesh was.
    auto centred = std::make_unique<btConvexHullShape>();
    for (int i = 0; i < hull->getNumPoints(); ++i) {
        centred->addPoint(hull->getUnscaledPoints()[i] - centre, false);
    }
    centred->recalcLocalAabb();
    centred->initializePolyhedralFeatures();
    centred->setMargin(kHullMargin);
    return centred;
}

}

// Turns the settings into a Bullet shape and a volume, which FlushBody uses to share out the
// body's mass. Corrections to direction and type are kept in locals, leaving the settings as
// given. False means that no shape was made.
bool PhysicsSimulation::Impl::BuildShape(ShapeRec& shape) {
    const ShapeSettings& s = shape.settings;
    int direction = s.direction;
    if (direction < 0 || direction > 2) {
        Log::Warning("physics: a shape's direction must be 0, 1 or 2; using 1 (y)");
        direction = 1;
    }
    ShapeType type = s.type;
    // Bullet's triangle mesh shape is meant for static objects only.
    if (type == ShapeType::TriangleMesh && !shape.body->isStatic()) {
        Log::Warning("physics: a triangle mesh on a moving body collides as its convex hull");
        type = ShapeType::ConvexHull;
    }
    switch (type) {
    case ShapeType::Box: {
        const btVector3 half(Extent(s.halfExtents.x, "size"), Extent(s.halfExtents.y, "size"),
                             Extent(s.halfExtents.z, "size"));
        auto box = std::make_unique<btBoxShape>(half);
        // The margin lies inside the box; a thin box needs a thin one.
        box->setMargin(std::min(kDefaultMargin, 0.25f * half[half.minAxis()]));
        // Half extents multiply to an eighth of the volume: halves of 1, 1 and 1 make a 2 m cube
        // of 8 cubic metres.
        shape.volume = 8.0f * half.x() * half.y() * half.z();
        shape.shape = std::move(box);
        break;
    }
    case ShapeType::Sphere: {
        const float r = Extent(s.radius, "radius");
        shape.shape = std::make_unique<btSphereShape>(r);
        shape.volume = 4.0f / 3.0f * kPi * r * r * r;
        break;
    }
    case ShapeType::Capsule: {
        const float r = Extent(s.radius, "radius");
        // The height includes both caps, while Bullet wants only the part between the cap centres:
        // height 2 and radius 0.5 leave 1. A height below twice the radius gives 0, which is a
        // sphere.
        const float cylinder = std::max(0.0f, Extent(s.height, "height") - 2.0f * r);
        if (direction == 0) {
            shape.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        } else if (direction == 1) {
            shape.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        } else {
            shape.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        }
        // The two caps together make one full sphere.
        shape.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
        break;
    }
    case ShapeType::Cylinder: {
        const float r = Extent(s.radius, "radius");
        const float h = Extent(s.height, "height");
        const btVector3 half = AxisVector(direction, 0.5f * h, r);
        std::unique_ptr<btCylinderShape> cylinder;
        if (direction == 0) {
            cylinder = std::make_unique<btCylinderShapeX>(half);
        } else if (direction == 1) {
            cylinder = std::make_unique<btCylinderShape>(half);
        } else {
            cylinder = std::make_unique<btCylinderShapeZ>(half);
        }
        cylinder->setMargin(std::min(kDefaultMargin, 0.25f * std::min(r, 0.5f * h)));
        shape.volume = kPi * r * r * h;
        shape.shape = std::move(cylinder);
        break;
    }
    case ShapeType::ConvexHull: {
        if (!s.mesh) {
            Log::Error("physics: a convex mesh shape has no mesh; left out");
            return false;
        }
        btVector3 centre(0, 0, 0);
        std::unique_ptr<btConvexHullShape> hull = BuildHull(*s.mesh, shape.volume, centre);
        if (!hull) {
            Log::Error("physics: a convex mesh shape needs at least 4 finite vertices not all in one plane; "
                       "left out");
            return false;
        }
        // Makes up for the hull having been moved onto its centre of mass. The local pose is
        // changed in place, so on entry it must not already contain this offset.
        shape.local = shape.local * btTransform(btQuaternion::getIdentity(), centre);
        shape.shape = std::move(hull);
        break;
    }
    case ShapeType::TriangleMesh: {
        if (!s.mesh) {
            Log::Error("physics: a triangle mesh shape has no mesh; left out");
            return false;
        }
        const CollisionMesh& mesh = *s.mesh;
        const std::size_t vertexCount = mesh.vertices.size();
        // Bullet's vertex array keeps pointers into these buffers instead of copying them, so they
        // live in the record and must not be resized while the shape exists. Unused vertices are
        // copied as well, which keeps the mesh's indices valid.
        shape.meshVertices.reserve(vertexCount * 3);
        for (const Vector3& v : mesh.vertices) {
            shape.meshVertices.insert(shape.meshVertices.end(), {v.x, v.y, v.z});
        }
        std::size_t dropped = 0;
        // Stops before an incomplete last triangle: 7 indices give 2 triangles and leave one index
        // over.
        for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            const std::uint32_t i0 = mesh.indices[t];
            const std::uint32_t i1 = mesh.indices[t + 1];
            const std::uint32_t i2 = mesh.indices[t + 2];
            // Must come before the indices are used to read vertices below.
            if (i0 >= vertexCount || i1 >= vertexCount || i2 >= vertexCount) {
                ++dropped;
                continue;
            }
            const Vector3 normal =
                glm::cross(mesh.vertices[i1] - mesh.vertices[i0], mesh.vertices[i2] - mesh.vertices[i0]);
            // The squared length of the cross product, that is, four times the squared area. The
            // threshold of 1e-12 equals an area of 5e-7 square metres. A vertex that is not finite
            // makes this value fail the test as well.
            const float area2 = glm::dot(normal, normal);
            if (!(area2 > 1e-12f) || !std::isfinite(area2)) {
                ++dropped;
                continue;
            }
            shape.meshIndices.insert(shape.meshIndices.end(),
                                     {static_cast<int>(i0), static_cast<int>(i1), static_cast<int>(i2)});
        }
        if (mesh.indices.size() % 3 != 0) {
            Log::Warning("physics: a triangle mesh has " + std::to_string(mesh.indices.size()) +
                         " indices, not a multiple of 3; the rest is left out");
        }
        if (dropped > 0) {
            Log::Warning("physics: a triangle mesh had " + std::to_string(dropped) +
                         " triangles with bad indices or no area; left out");
        }
        if (shape.meshIndices.empty()) {
            Log::Error("physics: a triangle mesh shape has no usable triangle; left out");
            return false;
        }
        // The strides are three ints per triangle and three btScalars per vertex, matching the
        // flat layout filled above.
        shape.meshInterface = std::make_unique<btTriangleIndexVertexArray>(
            static_cast<int>(shape.meshIndices.size() / 3), shape.meshIndices.data(),
            3 * static_cast<int>(sizeof(int)), static_cast<int>(vertexCount), shape.meshVertices.data(),
            3 * static_cast<int>(sizeof(btScalar)));
        auto triangles = std::make_unique<btBvhTriangleMeshShape>(shape.meshInterface.get(), true, true);
        // Edge information keeps wheels from catching on the seams between triangles.
        shape.edgeInfo = std::make_unique<btTriangleInfoMap>();
        // Also stores the map's pointer in the shape, so edgeInfo has to live as long as the shape
        // does.
        btGenerateInternalEdgeInfo(triangles.get(), shape.edgeInfo.get());
        // A surface encloses no volume, and only static bodies, which need no mass, get this far
        // with a triangle mesh.
        shape.volume = 0.0f;
        shape.shape = std::move(triangles);
        break;
    }
    }
    shape.shape->setUserPointer(&shape);
    return true;
}

// Gives a shape a collision object of its own instead of a place in the body's compound. The shape
// must already be built, and its record must stay at the same address, because Bullet keeps
// pointers to both the shape and the info.
void PhysicsSimulation::Impl::AddOwnObject(ShapeRec& shape) {
    BodyRec& body = *shape.body;
    shape.object = std::make_unique<btCollisionObject>();
    btCollisionObject& object = *shape.object;
    object.setCollisionShape(shape.shape.get());
    shape.info.body = &body;
    shape.info.single = &shape;
    shape.info.layerBits = LayerBit(shape.settings.layer);
    shape.info.trigger = shape.settings.isTrigger;
    object.setUserPointer(&shape.info);
    // Bullet calls the contact-added callback only when one of the two objects carries this flag.
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    flags |= body.isStatic() ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (shape.settings.isTrigger) {
        // Overlaps are still detected, but nothing is pushed apart.
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    object.setCollisionFlags(flags);
    object.setFriction(shape.settings.material.friction);
    object.setRestitution(shape.settings.material.bounciness);
    // The same reference pose and local offset that FlushBody uses for compound children, so
    // separate objects line up with the body.
    object.setWorldTransform(ReferenceTransform(body) * shape.local);
    object.setInterpolationWorldTransform(object.getWorldTransform());
    world->addCollisionObject(&object);
    // Static objects sleep so their bounds are not recomputed every step; triggers riding a body never do.
    object.forceActivationState(body.isStatic() ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
}

// Does nothing when the shape has no object, so it may be called more than once.
void PhysicsSimulation::Impl::RemoveOwnObject(ShapeRec& shape) {
    if (!shape.object) {
        return;
    }
    // A broadphase handle exists only while the object is in the world. It must leave the world
    // before being destroyed, as the world holds a plain pointer.
    if (shape.object->getBroadphaseHandle()) {
        world->removeCollisionObject(shape.object.get());
    }
    shape.object.reset();
}

// The body carries the union of its solid shapes' layers, since they collide as one compound. Each
// shape also gets its own bit for when it is looked up alone.
void PhysicsSimulation::Impl::UpdateLayerBits(BodyRec& body) {
    std::uint32_t bits = 0;
    for (ShapeRec* shape : body.solids) {
        bits |= LayerBit(shape->settings.layer);
    }
    body.info.layerBits = bits;
    for (auto& shape : body.shapes) {
        shape->info.layerBits = LayerBit(shape->settings.layer);
    }
}

// Turns the freeze flags into factors of 0 or 1 per axis, which Bullet applies to forces and
// impulses.
void PhysicsSimulation::Impl::ApplyFactors(BodyRec& body) {
    btRigidBody& rigid = *body.rigid;
    const RigidbodyConstraints c = body.settings.constraints;
    auto free = [&](RigidbodyConstraints flag) { return HasFlags(c, flag) ? 0.0f : 1.0f; };
    const btVector3 linear(free(RigidbodyConstraints::FreezePositionX),
                           free(RigidbodyConstraints::FreezePositionY),
                           free(RigidbodyConstraints::FreezePositionZ));
    const btVector3 angular(free(RigidbodyConstraints::FreezeRotationX),
                            free(RigidbodyConstraints::FreezeRotationY),
                            free(RigidbodyConstraints::FreezeRotationZ));
    rigid.setLinearFactor(linear);
    rigid.setAngularFactor(angular);
    // The factors do not stop motion already under way, so velocity along a newly frozen axis is
    // cleared here.
    if (body.isDynamic()) {
        const btVector3 v = rigid.getLinearVelocity();
        const btVector3 w = rigid.getAngularVelocity();
        rigid.setLinearVelocity(btVector3(v.x() * linear.x(), v.y() * linear.y(), v.z() * linear.z()));
        rigid.setAngularVelocity(btVector3(w.x() * angular.x(), w.y() * angular.y(), w.z() * angular.z()));
    }
}

// Applies the motion type, mass, gravity and frozen axes to the rigid body. FlushBody calls it
// after any shape rebuild, because it needs the current unitInertia.
void PhysicsSimulation::Impl::ApplyMotion(BodyRec& body) {
    if (!body.rigid) {
        return;
    }
    btRigidBody& rigid = *body.rigid;
    int flags = rigid.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (body.settings.motion == MotionType::Kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    }
    rigid.setCollisionFlags(flags);
    if (body.isDynamic()) {
        // Inertia grows in proportion to mass, so the inertia stored for 1 kg is simply scaled:
        // 0.1 at a mass of 5 gives 0.5.
        rigid.setMassProps(body.settings.mass, body.unitInertia * body.settings.mass);
    } else {
        // Zero mass tells Bullet that forces cannot move the body.
        rigid.setMassProps(0.0f, btVector3(0, 0, 0));
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
    }
    // Must follow setMassProps, as Bullet turns the acceleration into a force using the mass set
    // at that time.
    rigid.setGravity(body.isDynamic() && body.settings.useGravity ? ToBt(gravity) : btVector3(0, 0, 0));
    ApplyFactors(body);
    rigid.updateInertiaTensor();
}

// Brings a body up to date with its settings and shapes. The body is taken out of the world,
// changed and added again, because Bullet picks the default collision group when a body is added.
// A body that is clean and already in the world is left alone.
void PhysicsSimulation::Impl::FlushBody(BodyRec& body) {
    if (!body.rigid || (!body.shapesDirty && !body.motionDirty && body.inWorld)) {
        return;
    }
    btRigidBody& rigid = *body.rigid;
    if (body.inWorld) {
        world->removeRigidBody(&rigid);
        body.inWorld = false;
    }
    if (body.shapesDirty) {
        // Both are read before com and the rigid transform are overwritten: the body keeps its
        // reference pose while its centre of mass may move.
        const btTransform reference = ReferenceTransform(body);
        const btVector3 oldCenter = rigid.getCenterOfMassPosition();
        // Constraint frames are relative to the old centre of mass. Dropping them marks the joints
        // dirty, and Flush rebuilds them once the bodies are done.
        for (JointRec* joint : body.joints) {
            DropConstraint(*joint);
        }
        // The centre of mass is found on a compound without a bounding-volume tree; the real one then gets
        // its children once, already placed about that centre (moving thousands of children in a tree
        // one by one costs quadratic time).
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(body.solids.size()));
        float totalVolume = 0.0f;
        for (ShapeRec* shape : body.solids) {
            totalVolume += shape->volume;
        }
        std::vector<btScalar> masses;
        for (std::size_t i = 0; i < body.solids.size(); ++i) {
            ShapeRec& shape = *body.solids[i];
            compound->addChildShape(shape.local, shape.shape.get());
            // The second compound is filled in the same order, so this index holds there too.
            shape.childIndex = static_cast<int>(i);
            // The shares add up to 1, which makes the resulting inertia that of a 1 kg body.
            // Volumes of 6 and 2 give 0.75 and 0.25; with no volume at all, the shares are equal.
            masses.push_back(totalVolume > 0.0f ? shape.volume / totalVolume
                                                : 1.0f / static_cast<float>(body.solids.size()));
        }
        btTransform principal = btTransform::getIdentity();
        // Without shapes: the inertia of a 1 m ball.
        btVector3 inertia(0.1f, 0.1f, 0.1f);
        if (!body.solids.empty()) {
            // Sets principal to the centre of mass, turned to the axes about which the inertia is
            // diagonal.
            compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
            for (int axis = 0; axis < 3; ++axis) {
                // Bullet treats an inertia of 0 as unable to turn, so a small positive floor is
                // kept. The negated test also replaces NaN.
                if (!(inertia[axis] > 1e-6f) || !std::isfinite(inertia[axis])) {
                    inertia[axis] = 1e-6f;
                }
            }
        }
        // A given centre of mass replaces only the origin; the axes and inertia computed from the
        // shapes stay.
        if (body.settings.centerOfMass) {
            principal.setOrigin(ToBt(*body.settings.centerOfMass));
        }
        compound = std::make_unique<btCompoundShape>(body.solids.size() > 8, static_cast<int>(body.solids.size()));
        for (std::size_t i = 0; i < body.solids.size(); ++i) {
            // Children are stored relative to the centre of mass. As the rigid body is placed at
            // reference * com, the two cancel and each shape stays at reference * local.
            compound->addChildShape(principal.inverse() * body.solids[i]->local, body.solids[i]->shape.get());
        }
        body.com = principal;
        body.unitInertia = inertia;
        // The rigid body is pointed at its new shape before the old compound is destroyed by the
        // assignment below.
        rigid.setCollisionShape(body.solids.empty() ? static_cast<btCollisionShape*>(body.empty.get())
                                                    : compound.get());
        body.compound = std::move(compound);
        const btTransform placed = reference * body.com;
        // The centre moved within the body; keep the velocity of the material at the new centre.
        const btVector3 shift = placed.getOrigin() - oldCenter;
        // For a spin of (0,0,2) and a shift of (1,0,0), this adds (0,2,0).
        rigid.setLinearVelocity(rigid.getLinearVelocity() + rigid.getAngularVelocity().cross(shift));
        rigid.setWorldTransform(placed);
        rigid.setInterpolationWorldTransform(placed);
        body.shapesDirty = false;
        UpdateLayerBits(body);
    }
    ApplyMotion(body);
    if (body.settings.continuous && !body.solids.empty()) {
        btVector3 min;
        btVector3 max;
        body.compound->getAabb(btTransform::getIdentity(), min, max);
        const btVector3 half = (max - min) * 0.5f;
        // Uses the thinnest direction of the bounds. Half extents of 1, 0.2 and 0.5 give a radius
        // of 0.2, so sweeping starts at 0.1 m of motion per step, with a sphere of 0.18 m.
        const float radius = half[half.minAxis()];
        rigid.setCcdMotionThreshold(0.5f * radius);
        rigid.setCcdSweptSphereRadius(0.9f * radius);
    } else {
        rigid.setCcdMotionThreshold(0.0f);
        rigid.setCcdSweptSphereRadius(0.0f);
    }
    world->addRigidBody(&rigid);
    body.inWorld = true;
    // A kinematic body is kept from falling asleep. Any other starts awake with its sleep timer at
    // zero, so the change takes effect at once.
    if (body.settings.motion == MotionType::Kinematic) {
        rigid.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rigid.forceActivationState(ACTIVE_TAG);
        rigid.setDeactivationTime(0.0f);
    }
    body.motionDirty = false;
    MoveFollowers(body);
}

// Applies pending changes, bodies before joints: FlushBody can mark joints dirty, and BuildJoint
// reads the centre of mass that FlushBody sets.
void PhysicsSimulation::Impl::Flush() {
    for (BodyRec* body : moving) {
        if (body->shapesDirty || body->motionDirty || !body->inWorld) {
            FlushBody(*body);
        }
    }
    for (auto& joint : joints) {
        if (joint->dirty) {
            BuildJoint(*joint);
        }
    }
}

}
