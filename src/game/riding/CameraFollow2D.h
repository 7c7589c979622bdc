#pragma once

#include "engine/core/Engine.h"

#include <optional>

namespace game {

/// Slides the camera in x and y to stay over the target, keeping its own z; after a crash it stays above
/// the ground so it frames the fallen rider. A camera zone may ask for another height above the target and
/// another distance from it; the camera eases to them, so a zone pulls the view back rather than cutting.
/// While the touch buttons show it looks a little further down, so the coming track sits above the
/// buttons in the bottom corners.
class CameraFollow2D : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<CameraFollow2D>& type);

    engine::Ref<engine::GameObject> target;
    /// Metres above the target the camera is asked to be; 0 keeps it level with the target.
    float height = 0.0f;
    /// Metres between the camera and the target along z the camera is asked to keep; 0 until the first
    /// frame with a target, which takes the camera's own distance.
    float WantedDistance = 0.0f;
    /// Per second: how fast the camera eases to a new height or distance.
    float zoneDamping = 1.5f;
    /// After a crash, keeps the camera above the ground under the fallen rider; off while something other
    /// than the live rider (a replay of the run) is followed.
    bool crashFraming = true;
    /// The camera's own placement, taken at start; it lives exactly as long as this component.
    engine::Transform* cam = nullptr;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    /// The lowest the camera goes while the rider lies after a crash: above the ground under the followed
    /// point, and not far below where the crash began.
    float CrashFloor(const engine::Vector3& followed) const;
    struct Surface {
        /// Metres, world y.
        float height = 0.0f;
        /// The top of a deadly trigger volume (water) rather than solid ground.
        bool water = false;
    };
    /// The first ground or water surface straight below a point high above `followed`; empty when there is
    /// none within reach.
    std::optional<Surface> SurfaceUnder(const engine::Vector3& followed) const;
    /// The camera's height when the crash began; empty while riding.
    std::optional<float> m_crashHeight;
    /// The camera's own turn as the scene placed it.
    engine::Quaternion m_baseRotation{1.0f, 0.0f, 0.0f, 0.0f};
    /// Metres; the height and distance the camera has eased to so far (empty before the first target).
    std::optional<float> m_distance;
    float m_height = 0.0f;
    /// The camera's z and its distance from the target on the first frame with a target, metres.
    float m_startZ = 0.0f;
    float m_startDistance = 0.0f;
};

}
