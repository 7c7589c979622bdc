/*
 * Moves a vehicle along a path by keeping one number, the distance travelled, and setting position
 * and rotation from it in each Update. With isRun off the distance stops growing, but the vehicle
 * is still held at it. Code that shifts the vehicle must therefore correct the distance too, or
 * the next Update puts the vehicle back.
 */
#include "game/menus/PathFollower.h"

#include "engine/anim/Animator.h"
#include "engine/anim/PathCreator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

namespace {

/// Metres: a closest point this near the end of a closed path is its start.
constexpr float kClosingTolerance = 1e-3f;

}

void PathFollower::Describe(engine::TypeBuilder<PathFollower>& type) {
    type.Field("path", &PathFollower::path)
        .Field("endOfPathInstruction", &PathFollower::endOfPathInstruction)
        .Field("speed", &PathFollower::speed)
        .Field("distanceTravelled", &PathFollower::distanceTravelled)
        .Field("isRun", &PathFollower::isRun)
        .Field("anim", &PathFollower::anim)
        .Method("OnPathChanged", &PathFollower::OnPathChanged);
}

void PathFollower::Start() {
    if (path) {
        path->AddChangeListener([this] { OnPathChanged(); }, lifetime());
    }
}

void PathFollower::Update() {
    if (path) {
        if (isRun) {
            distanceTravelled += speed * engine().time().deltaTime();
        }
        if (anim) {
            anim->SetEnabled(isRun);
        }
        const engine::Path& curve = path->path();
        transform().SetPosition(curve.GetPointAtDistance(distanceTravelled, endOfPathInstruction));
        transform().SetRotation(curve.GetRotationAtDistance(distanceTravelled, endOfPathInstruction));
    }
    // Runs after the block above, so a sleeping body switches the animation off even while isRun
    // is set.
    if (anim && anim->enabled()) {
        const auto* body = GetComponent<engine::Rigidbody>();
        if (body && body->IsSleeping()) {
            anim->SetEnabled(false);
        }
    }
}

void PathFollower::OnPathChanged() {
    if (!path) {
        return;
    }
    const engine::Path& curve = path->path();
    float distance = curve.GetClosestDistanceAlongPath(transform().position());
    // With a length of 40, a closest distance of 39.9995 becomes 0.
    if (curve.closed() && distance >= curve.length() - kClosingTolerance) {
        distance = 0.0f;
    }
    distanceTravelled = distance;
}

void PathFollower::PlaceShortOf(const engine::Vector3& point, float metres) {
    if (!path) {
        return;
    }
    const engine::Path& curve = path->path();
    float distance = curve.GetClosestDistanceAlongPath(point) - metres;
    if (distance < 0.0f) {
        // With a length of 100, a point at 3 and metres of 5 give -2, which becomes 98 on a closed
        // path and 0 on an open one.
        distance = curve.closed() ? distance + curve.length() : 0.0f;
    }
    distanceTravelled = distance;
    transform().SetPosition(curve.GetPointAtDistance(distanceTravelled, endOfPathInstruction));
    transform().SetRotation(curve.GetRotationAtDistance(distanceTravelled, endOfPathInstruction));
}

void PathFollower::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("StopBike")) {
        isRun = false;
        // Under Loop the distance may have grown past one lap; this brings it back within the
        // path, so 130 on a 100 metre path becomes about 30.
        OnPathChanged();
    }
}

}
