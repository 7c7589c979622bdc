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
    type.Field("target", &CameraFollow2D::target)
        .Field("height", &CameraFollow2D::height)
        .Field("WantedDistance", &CameraFollow2D::WantedDistance)
        .Field("zoneDamping", &CameraFollow2D::zoneDamping);
}

void CameraFollow2D::Start() {
    cam = &transform();
}

void CameraFollow2D::LateUpdate() {
    if (!target || !cam) {
        return;
    }
    const engine::Vector3 followed = target->transform().position();
    if (!m_distance) {
        m_startZ = cam->position().z;
        m_startDistance = followed.z - m_startZ;
        m_distance = m_startDistance;
        m_height = height;
        if (WantedDistance <= 0.0f) {
            WantedDistance = *m_distance;
        }
    }
    const float ease = std::clamp(zoneDamping * engine().time().deltaTime(), 0.0f, 1.0f);
    *m_distance += (WantedDistance - *m_distance) * ease;
    m_height += (height - m_height) * ease;
    float y = followed.y + m_height;
    if (Motorcycle_Controller::crash) {
        if (!m_crashHeight) {
            m_crashHeight = cam->position().y;
        }
        y = std::max(y, CrashFloor(followed));
    } else {
        m_crashHeight.reset();
    }
    // The depth stays the camera's own until a zone asks for another distance, whatever the followed
    // point's z (the rider's hand after a crash is off the track's plane).
    cam->SetPosition({followed.x, y, m_startZ - (*m_distance - m_startDistance)});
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
