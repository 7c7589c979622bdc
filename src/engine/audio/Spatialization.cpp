/*
 * Turns a source's position into a volume factor and a direction in the listener's frame, both
 * eased from plain 2D toward full 3D by the blend.
 */
#include "engine/audio/Spatialization.h"

#include <algorithm>

namespace engine {

namespace {

/// Below this, in metres, a source counts as being at the listener.
constexpr float kSameSpot = 1e-4f;

} // namespace

float LinearRolloff(float distance, float minDistance, float maxDistance) {
    if (distance <= minDistance) {
        return 1.0f;
    }
    // An empty range acts as a hard cut-off, and returning here avoids dividing by zero.
    if (maxDistance <= minDistance) {
        return 0.0f;
    }
    return std::clamp(1.0f - (distance - minDistance) / (maxDistance - minDistance), 0.0f, 1.0f);
}

Spatialization Spatialize(const Vector3& sourcePosition, const Vector3& listenerPosition,
                          const Quaternion& listenerRotation, float spatialBlend, float minDistance,
                          float maxDistance) {
    const float blend = std::clamp(spatialBlend, 0.0f, 1.0f);
    Spatialization result;
    if (blend <= 0.0f) {
        return result;
    }
    const Vector3 local = glm::inverse(listenerRotation) * (sourcePosition - listenerPosition);
    const float distance = glm::length(local);
    // A roll-off of 0.2 at blend 0.5 gives 1 + 0.5 * (0.2 - 1) = 0.6.
    result.attenuation = 1.0f + blend * (LinearRolloff(distance, minDistance, maxDistance) - 1.0f);
    if (distance > kSameSpot) {
        // Straight ahead (as a 2D sound) blended with the true direction.
        const Vector3 mixed = glm::mix(Vector3(0.0f, 0.0f, 1.0f), local / distance, blend);
        const float length = glm::length(mixed);
        // A source directly behind at blend 0.5 cancels the forward vector, leaving no direction
        // to normalise.
        result.direction = length > kSameSpot ? mixed / length : Vector3(0.0f);
    }
    return result;
}

} // namespace engine
