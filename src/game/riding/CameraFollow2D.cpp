#include "game/riding/CameraFollow2D.h"

#include "engine/physics/PhysicsWorld.h"
#include "game/riding/Motorcycle_Controller.h"

#include <algorithm>

namespace game {

namespace {

/// After a crash the followed hand can sink into the ground or fall down a pit; the camera keeps at least
/// this many metres above the ground under it, so the picture stays on the crash and not inside the grass.
constexpr float kCrashClearance = 0.6f;
/// The ground is looked for from this high above the followed point, metres.
constexpr float kGroundProbeHeight = 40.0f;
/// With no ground under it (a pit), the camera drops no further than this below where the crash began.
constexpr float kCrashDropLimit = 6.0f;

}

void CameraFollow2D::Describe(engine::TypeBuilder<CameraFollow2D>& type) {
    type.Field("target", &CameraFollow2D::target);
}

void CameraFollow2D::Start() {
    cam = &transform();
}

void CameraFollow2D::LateUpdate() {
    if (!target || !cam) {
        return;
    }
    const engine::Vector3 followed = target->transform().position();
    float y = followed.y;
    if (Motorcycle_Controller::crash) {
        if (!m_crashHeight) {
            m_crashHeight = cam->position().y;
        }
        y = std::max(y, CrashFloor(followed));
    } else {
        m_crashHeight.reset();
    }
    cam->SetPosition({followed.x, y, cam->position().z});
}

float CameraFollow2D::CrashFloor(const engine::Vector3& followed) const {
    float floor = *m_crashHeight - kCrashDropLimit;
    if (auto* physics = engine().GetSubsystem<engine::PhysicsWorld>()) {
        engine::RaycastHit hit;
        const engine::Vector3 above = followed + engine::Vector3(0.0f, kGroundProbeHeight, 0.0f);
        if (physics->Raycast(above, {0.0f, -1.0f, 0.0f}, hit, kGroundProbeHeight * 2.0f, engine::kAllLayers,
                             engine::QueryTriggerInteraction::Ignore)) {
            floor = std::max(floor, hit.point.y + kCrashClearance);
        }
    }
    return floor;
}

}
