#include "game/riding/CameraFollow2D.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/riding/Motorcycle_Controller.h"
#include "game/run/TouchControlsReveal.h"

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
/// Above a deadly volume such as water the camera keeps higher, metres, so it looks over the pit's rims at
/// the rider going under instead of along the surface between the pit's walls.
constexpr float kWaterClearance = 2.5f;
/// Degrees the camera tilts further down while the touch buttons show: the coming track rises out of the
/// bottom corners' buttons. Measured on level 1: more tilt lifts it into the jump button at the right edge.
constexpr float kTouchTiltDegrees = 3.0f;
/// Gate and zone volumes stacked above the ground that the probe passes through before it gives up.
constexpr int kMaxTriggersLookedThrough = 8;
/// Metres the probe restarts below a trigger volume's top, so it starts inside it and passes through.
constexpr float kTriggerStepThrough = 0.01f;

}

void CameraFollow2D::Describe(engine::TypeBuilder<CameraFollow2D>& type) {
    type.Field("target", &CameraFollow2D::target)
        .Field("height", &CameraFollow2D::height)
        .Field("WantedDistance", &CameraFollow2D::WantedDistance)
        .Field("zoneDamping", &CameraFollow2D::zoneDamping);
}

void CameraFollow2D::Start() {
    cam = &transform();
    m_baseRotation = cam->rotation();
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
        if (crashFraming) {
            y = std::max(y, CrashFloor(followed));
        }
    } else {
        m_crashHeight.reset();
    }
    // The depth stays the camera's own until a zone asks for another distance, whatever the followed
    // point's z (the rider's hand after a crash is off the track's plane).
    cam->SetPosition({followed.x, y, m_startZ - (*m_distance - m_startDistance)});
    const float tilt = TouchControlsReveal::ButtonsShownIn(engine()) ? glm::radians(kTouchTiltDegrees) : 0.0f;
    cam->SetRotation(m_baseRotation * glm::angleAxis(tilt, engine::Vector3(1.0f, 0.0f, 0.0f)));
}

float CameraFollow2D::CrashFloor(const engine::Vector3& followed) const {
    float floor = *m_crashHeight - kCrashDropLimit;
    if (const std::optional<Surface> surface = SurfaceUnder(followed)) {
        floor = std::max(floor, surface->height + (surface->water ? kWaterClearance : kCrashClearance));
    }
    return floor;
}

std::optional<CameraFollow2D::Surface> CameraFollow2D::SurfaceUnder(const engine::Vector3& followed) const {
    auto* physics = engine().GetSubsystem<engine::PhysicsWorld>();
    if (!physics) {
        return std::nullopt;
    }
    // The fallen rider and the bike are no ground to stand the camera on.
    std::uint32_t mask = engine::kAllLayers;
    for (const char* own : {"Motorcycle", "Ragdoll"}) {
        if (const int layer = engine().scenes().LayerFromName(own); layer >= 0) {
            mask &= ~(1u << layer);
        }
    }
    engine::Vector3 from = followed + engine::Vector3(0.0f, kGroundProbeHeight, 0.0f);
    const float bottom = followed.y - kGroundProbeHeight;
    // Water is a deadly trigger volume: the camera stays above its surface too, or the frame is nothing but
    // water and the pit's walls. Other triggers (gates, zones) are looked through.
    for (int volume = 0; volume < kMaxTriggersLookedThrough && from.y > bottom; ++volume) {
        engine::RaycastHit hit;
        if (!physics->Raycast(from, {0.0f, -1.0f, 0.0f}, hit, from.y - bottom, mask,
                              engine::QueryTriggerInteraction::Collide) ||
            !hit.collider) {
            return std::nullopt;
        }
        if (!hit.collider->isTrigger) {
            return Surface{hit.point.y, false};
        }
        if (hit.collider->gameObject().CompareTag("Die")) {
            return Surface{hit.point.y, true};
        }
        from = hit.point - engine::Vector3(0.0f, kTriggerStepThrough, 0.0f);
    }
    return std::nullopt;
}

}
